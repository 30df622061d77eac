#include "effectlib/motion/waves.h"

#include <algorithm>
#include <cmath>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/motion/frame_handling.h"
#include "effectlib/motion/motion_operations.h"

namespace effectlib::gaspeth {

using effectlib::MemoryAllocator;

namespace {

float NewtonSqrt(float q) {
  float x = (q + 1.0f) / 2.0f;
  for (int i = 0; i < 5; ++i) x = (x + q / x) / 2.0f;
  return x;
}

float WrapIfOutside(float angle) { return angle > kTwoPi || angle < 0.0f ? WrapAngle(angle) : angle; }

// Circular waves about (cx, cy) of the map; unit a per pixel (2a down when doubled).
void RippleMap(ImageBuffer& g, float a, float cx, float cy, float phase, float fade, bool doubling) {
  const int px = TruncToInt(cx * g.width + 0.5), py = TruncToInt(cy * g.height + 0.5);
  const float ay = doubling ? 2.0f * a : a;
  const float x0 = -px * a, y0 = -py * ay;
  const float mx = std::max(std::fabs(x0), a * g.width + x0), my = std::max(std::fabs(y0), ay * g.height + y0);
  const float rmax = 10.0f * NewtonSqrt(0.01f * (mx * mx + my * my));
  const float k = rmax <= 0.0001f ? fade * 1000.0f : fade / rmax;
  float y = y0;
  for (int j = 0; j < g.height; ++j, y += ay) {
    uint8_t* row = g.Row(j);
    const float yy = 0.01f * y * y;
    float x = x0;
    for (int i = 0; i < g.width; ++i, x += a) {
      const float dist = 10.0f * NewtonSqrt(0.01f * x * x + yy);
      float s = SineTable(WrapIfOutside(phase * 6.283f + dist));
      if (fade > 0.0f) s = std::clamp(s * std::max(1.0f - dist * k, 0.0f), -1.0f, 1.0f);
      row[i] = static_cast<uint8_t>(ClampFloat(255.0f * (s + 1.0f) * 0.5f, 0.0f, 255.0f) + 0.5f);
    }
  }
}

// Straight waves running along direction d (turns) through the map's centre.
void WaveMap(ImageBuffer& g, float a, float d, float phase, bool doubling) {
  const int px = TruncToInt((g.width + 1) * 0.5), py = TruncToInt((g.height + 1) * 0.5);
  const float ay = doubling ? 2.0f * a : a;
  const float theta = d * 6.2831855f;
  const float c = std::cos(theta), s = std::sin(theta);
  const float offset = phase * 6.2831855f;
  for (int j = 0; j < g.height; ++j) {
    uint8_t* row = g.Row(j);
    const float y = -py * ay + j * ay;
    const float ys = y * s;
    float x = -px * a;
    for (int i = 0; i < g.width; ++i, x += a) {
      const float angle = WrapIfOutside(x * c + ys + offset);
      row[i] = static_cast<uint8_t>(ClampFloat(255.0f * 0.5f * (SineTable(angle) + 1.0f), 0.0f, 255.0f));
    }
  }
}

}  // namespace

bool RenderWaves(IVideoHost* host, const VideoFrame* source_a, VideoFrame* destination_frame, const FrameInfo& info,
                 const WaveSettings& c) {
  MemoryAllocator allocator(host);
  FramePair frames;
  if (!frames.Attach(*source_a, *destination_frame)) return false;
  ImageBuffer& source = frames.source;
  ImageBuffer& destination = frames.destination;
  const int w = frames.width, h = frames.height;
  // The samplers read a pixel's right and lower neighbours: too small a frame keeps the picture.
  if (w < 2 || h < 2) return effectlib::CopyImage(source, destination);

  const bool doubling = FieldDoubling(info);
  const float phase = static_cast<float>(WavePhase(info, c.sp));
  ImageBuffer g, k, p;
  if (!g.Allocate(w, h, 1, &allocator, 0)) return false;
  float vu = g.height * 0.004166667f;
  if (doubling) vu *= 2.0f;
  if (c.circular) {
    RippleMap(g, (c.fq + 0.05f) / vu, c.cx, c.cy, phase, c.fade, doubling);
  } else {
    WaveMap(g, (c.fq + 0.05f) / vu, c.d, phase, doubling);
  }
  if (!k.Allocate(w, h, 4, &allocator, 0)) return false;
  if (c.warp > 0.0f) {
    const float n = 2.0f * std::trunc(FloorFloat(h * (0.5f * c.warp) * 0.0033333334f * 30.0f));
    TentBlur(source, destination, n, n, &allocator);
    TentBlur(destination, k, n, n, &allocator);
  } else {
    effectlib::CopyImage(source, k);
  }
  if (!p.Allocate(w, h, 4, &allocator, 0)) return false;
  ConvertToHsv(source, p);
  ConvertToHsv(k, k);
  float lift[256];
  for (int i = 0; i < 256; ++i) lift[i] = i * 0.019608f * c.warp;

  const float along = 0.1f * c.amp;
  const float wave_cos = std::cos(c.d * 6.283f), wave_sin = std::sin(c.d * 6.283f);
  const float step_u = 1.0f / w, step_v = 1.0f / h;
  float v = 0.0f;
  for (int y = 0; y < h; ++y, v += step_v) {
    const uint8_t* map = g.Row(y);
    const uint8_t* blur = k.Row(y);
    uint8_t* out = destination.Row(y);
    float u = 0.0f;
    for (int x = 0; x < w; ++x, u += step_u, out += 4) {
      const int gv = map[x];
      const float t = gv * vu * along;
      float ex, ey;
      if (c.circular) {
        float dx = c.cx - u, dy = c.cy - v;
        const float dd = NewtonSqrt(dx * dx + dy * dy);
        if (dd > 0.00001f) {
          dx = dx / dd;
          dy = dy / dd;
        }
        ex = dx * t;
        ey = dy * t;
        if (c.warp > 0.0f) {
          const float factor = 1.0f + lift[blur[4 * x + 2]] * (gv * 0.007843137f - 1.0f) * vu;
          ex *= factor;
          ey *= factor;
        }
      } else {
        const float r = (SineTable(gv * 0.012319608f) + 1.0f) * 0.5f;
        ex = t * r * wave_cos;
        ey = t * r * wave_sin;
        if (c.warp > 0.0f) {
          const float factor = 1.0f + lift[blur[4 * x + 2]];
          ex *= factor;
          ey *= factor;
        }
      }
      const float sx = ClampFloat(x + ex, 0.0f, static_cast<float>(w - 2));
      const float sy = ClampFloat(y + ey, 0.0f, static_cast<float>(h - 2));
      const int ix = static_cast<int>(FloorFloat(sx)), iy = static_cast<int>(FloorFloat(sy));
      SampleBilinear(p.PixelAt(ix, iy, 0), p.stride_pixels, out, sx - ix, sy - iy);
      if (c.sh > 0.0f) {
        const float value = out[2], saturation = out[1];
        if (gv < 128) {
          out[2] = static_cast<uint8_t>(value - c.sh * value * (1.0f - gv * 0.007874016f));
        } else {
          const float lightening = (gv - 128) * 0.007874016f;
          out[2] = static_cast<uint8_t>(value + c.sh * lightening * (255.0f - value));
          out[1] = static_cast<uint8_t>(saturation - c.sh * saturation * lightening);
        }
      }
    }
  }
  ImageBuffer area = destination;
  area.owned = false;
  area.width = w;
  area.height = h;
  ConvertToRgb(area);
  return true;
}

}  // namespace effectlib::gaspeth
