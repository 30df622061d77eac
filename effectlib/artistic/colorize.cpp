// Colorize: in HSV (the imaging layer's 8-bit conversion, byte 0 read as
// red), the hue plane is smoothed by 5 x 5 box passes; a pixel whose smoothed
// hue lies within a colour's strength of that colour's hue takes the nearest
// such hue and a saturation falling off with the distance, others turn grey.
#include <algorithm>
#include <cstdlib>

#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"
#include "effectlib/framework/image_operations.h"
#include "platform/imaging/lib.h"

namespace effectlib::pictova {

namespace {

fxi::Size SizeOf(int w, int h) { return fxi::Size{w, h}; }

// `passes` 5 x 5 box averages of the hue plane P (Q is scratch); each pass
// keeps P's 3-pixel margin from the edge of Q's area inset by 3. Planes under
// 7 pixels a side keep their hues.
void SmoothHues(ImageBuffer& p, ImageBuffer& q, int w, int h, int passes) {
  if (w < 7 || h < 7) return;
  for (int i = 0; i < passes; ++i) {
    fxi::FilterLowpass5x5_8u_C1R(p.PixelAt(2, 2, 0), p.stride, q.PixelAt(2, 2, 0), q.stride, SizeOf(w - 5, h - 5));
    effectlib::CopyReplicateBorder(q, p, 3, 3);
  }
}

}  // namespace

bool CColorize::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                        VideoFrame* destination, const FrameInfo* /*info*/) {
  MemoryAllocator allocator(host);
  const uint32_t colours[3] = {ReadColour(host, Table(), 0), ReadColour(host, Table(), 2),
                               ReadColour(host, Table(), 4)};
  const float strengths[3] = {ReadSlider(host, 1), ReadSlider(host, 3), ReadSlider(host, 5)};
  const float smoothing = ReadSlider(host, 6);
  const float saturation = ReadSlider(host, 7);
  FramePair f;
  if (!AttachFrames(source_a, destination, f)) return false;
  const int w = f.w, h = f.h;

  // The cells laid out as pixels (byte 0 = BB), so hues are measured as the frames' are.
  uint8_t palette[3][4] = {};
  for (int i = 0; i < 3; ++i) {
    palette[i][0] = static_cast<uint8_t>(colours[i] >> 16);
    palette[i][1] = static_cast<uint8_t>(colours[i] >> 8);
    palette[i][2] = static_cast<uint8_t>(colours[i]);
  }
  fxi::RGBToHSV_8u_AC4R(&palette[0][0], 12, &palette[0][0], 12, SizeOf(3, 1));
  const unsigned k = static_cast<unsigned>(saturation * 512);
  const int passes = static_cast<int>(smoothing * 13);
  int hue[3], reach[3];
  for (int i = 0; i < 3; ++i) {
    hue[i] = palette[i][0];
    reach[i] = static_cast<int>(strengths[i] * 128);
  }

  effectlib::CopyImageRect(f.source, 0, 0, w, h, f.out, 0, 0);
  fxi::RGBToHSV_8u_AC4R(f.out.pixels, f.out.stride, f.out.pixels, f.out.stride, SizeOf(w, h));
  ImageBuffer p, q;
  if (p.Allocate(w, h, 1, &allocator, 0) && q.Allocate(w, h, 1, &allocator, 0)) {
    for (int y = 0; y < h; ++y) {
      const uint8_t* d = f.out.Row(y);
      for (int x = 0; x < w; ++x) p.Row(y)[x] = d[4 * x];
    }
    SmoothHues(p, q, w, h, passes);
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = f.source.Row(y);
      uint8_t* d = f.out.Row(y);
      for (int x = 0; x < w; ++x, s += 4, d += 4) {
        const int smoothed = p.Row(y)[x];
        int best = 255, new_hue = smoothed;
        unsigned new_saturation = 0;
        for (int i = 0; i < 3; ++i) {
          const int diff = std::abs(smoothed - hue[i]);
          const int distance = std::min(diff, 256 - diff);
          if (distance < reach[i] && distance < best) {
            const unsigned r = static_cast<unsigned>(reach[i]);
            new_hue = hue[i];
            new_saturation = std::min(255u, (r - distance) * d[1] * k / (r * 256));
            best = distance;
          }
        }
        d[0] = static_cast<uint8_t>(new_hue);
        d[1] = static_cast<uint8_t>(new_saturation);
        d[3] = s[3];
      }
    }
  }
  fxi::HSVToRGB_8u_AC4R(f.out.pixels, f.out.stride, f.out.pixels, f.out.stride, SizeOf(w, h));
  return true;
}

}  // namespace effectlib::pictova
