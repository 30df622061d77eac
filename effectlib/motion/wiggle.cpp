// Wiggle: every column (vertical) or row (horizontal) shifted along its
// length by a sine across the picture, drifting with the clip time; edges by
// repetition, stretching or transparency. Blends two neighbouring pixels in
// integers.
#include <algorithm>
#include <cmath>

#include "effectlib/framework/image_buffer.h"
#include "effectlib/motion/filters.h"
#include "effectlib/motion/frame_handling.h"
#include "effectlib/motion/motion_operations.h"

namespace effectlib::gaspeth {

namespace {

enum Edges { kReplicate = 0, kStretch = 1, kTransparent = 2 };

// One line of `n` pixels (source and destination steps in bytes between
// neighbours): the line's shift, crop margin d and edge rule.
void WiggleLine(const uint8_t* in, intptr_t in_step, uint8_t* out, intptr_t out_step, int n, int d, double v_e,
                int edges) {
  const int last = n - d - 1;
  const double c = 0.5 - v_e;
  const double shift = v_e * n;
  const double whole = std::floor(shift);
  const int f_shift = TruncToInt((shift - whole) * 256.0);
  const int offset = TruncToInt(whole);
  for (int y = 0; y < n; ++y, out += out_step) {
    int r, f = f_shift;
    if (edges == kStretch) {
      const double k = static_cast<double>(y) / n;
      const double position = c > k ? n * (k * 0.5 / c) : n * ((k - c) * 0.5 / (1.0 - c) + 0.5);
      const double base = std::floor(position);
      r = TruncToInt(base);
      f = TruncToInt((position - base) * 256.0);
    } else {
      r = y + offset;
    }
    if (r >= d && r < last) {
      const uint8_t* p = in + r * in_step;
      const int a = 255 - f;
      for (int b = 0; b < 4; ++b) out[b] = static_cast<uint8_t>(((p[b] * a) >> 8) + ((p[b + in_step] * f) >> 8));
    } else if (edges == kTransparent) {
      std::fill(out, out + 4, uint8_t{0});
    } else {
      const uint8_t* p = in + (r < d ? d : last) * in_step;
      std::copy(p, p + 4, out);
    }
  }
}

}  // namespace

bool CWiggle::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                      VideoFrame* destination_frame, const FrameInfo* info) {
  if (source_a == nullptr || destination_frame == nullptr || info == nullptr) return false;
  const float rate = ReadSliderOf(host, kWiggleTable, 0);
  const float strength = ReadSliderOf(host, kWiggleTable, 1);
  const float drift = ReadSliderOf(host, kWiggleTable, 2);
  const float crop = ReadSliderOf(host, kWiggleTable, 3);
  const int edges = ReadCellOf(host, kWiggleTable, 4).menu();
  const int orientation = ReadCellOf(host, kWiggleTable, 5).menu();
  double t = info->time;
  if (!std::isfinite(t)) t = 0.0;

  FramePair frames;
  if (!frames.Attach(*source_a, *destination_frame)) return false;
  ImageBuffer& source = frames.source;
  ImageBuffer& destination = frames.destination;
  const int w = frames.width, h = frames.height;

  const double v = static_cast<double>(strength) * strength * 0.3;
  const double phase = static_cast<double>(drift) * 30.0 * t;
  const double omega = static_cast<double>(rate) * rate * 20.0 * 6.283;
  const bool vertical = orientation == 1;
  // Vertical: lines are columns, running down; horizontal: rows, running across.
  const int lines = vertical ? w : h, length = vertical ? h : w;
  const int d = static_cast<int>(crop * 0.499 * length);
  for (int i = 0; i < lines; ++i) {
    const double e = std::sin(i * omega / lines + phase);
    if (vertical) {
      WiggleLine(source.pixels + 4 * i, source.stride, destination.pixels + 4 * i, destination.stride, length, d, v * e,
                 edges);
    } else {
      WiggleLine(source.Row(i), 4, destination.Row(i), 4, length, d, v * e, edges);
    }
  }
  return true;
}

}  // namespace effectlib::gaspeth
