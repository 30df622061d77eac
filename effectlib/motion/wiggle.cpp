// Wiggle: every column (vertical) or row (horizontal) shifted along its
// length by a sine across the picture, drifting with the clip time; edges by
// repetition, stretching or transparency. Blends two neighbouring pixels in
// integers.
#include <algorithm>
#include <cmath>

#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/image_operations.h"
#include "effectlib/motion/filters.h"
#include "effectlib/motion/frame_handling.h"
#include "effectlib/motion/motion_operations.h"
#include "platform/bands/bands.h"

namespace effectlib::gaspeth {

namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kWiggleEdges[] = {"Replicate", "Stretch", "Transparent"};
constexpr const char* kWiggleOrientation[] = {"Horizontal", "Vertical"};
constexpr ParamSpec kParams[] = {
    Slider("Rate").Range(0, 100).Stored(0.5f).At(0, 0, 48, 30),
    Slider("Strength").Range(0, 100).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Drift").Range(0, 100).Stored(0.5f).At(132, 0, 48, 30),
    Slider("Crop").Range(0, 100).Stored(0.1f).At(198, 0, 48, 30),
    Menu("Edges", kWiggleEdges, 1).At(0, 90, 114, 20),
    Menu("Orientation", kWiggleOrientation, 1).At(132, 90, 114, 20),
};
constexpr auto kCells = PresetCells(kParams, kTempPresetRows);
constexpr EffectTable kTable{.name = "Wiggle", .flags = kFlagsMotion, .params = Params(kParams),
                             .presets = Presets(kTempPresetNames, kCells)};

}  // namespace

const EffectTable& CWiggle::Table() { return kTable; }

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

bool CWiggle::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                      VideoFrame* destination_frame, const FrameInfo* info) {
  if (source_a == nullptr || destination_frame == nullptr || info == nullptr) return false;
  const float rate = ReadSlider(host, 0);
  const float strength = ReadSlider(host, 1);
  const float drift = ReadSlider(host, 2);
  const float crop = ReadSlider(host, 3);
  const int edges = ReadParam(host, 4).menu();
  const int orientation = ReadParam(host, 5).menu();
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
  auto run = [&](int first, int end) {
    for (int i = first; i < end; ++i) {
      const double e = std::sin(i * omega / lines + phase);
      if (vertical) {
        WiggleLine(source.pixels + 4 * i, source.stride, destination.pixels + 4 * i, destination.stride, length, d,
                   v * e, edges);
      } else {
        WiggleLine(source.Row(i), 4, destination.Row(i), 4, length, d, v * e, edges);
      }
    }
  };
  // A line reads only its own line of the source: in bands of lines unless
  // the destination lies partly over the source.
  if (effectlib::OwnRowsOnly(source, destination, w, h)) fxbands::RunRowBands(lines, run);
  else run(0, lines);
  return true;
}

}  // namespace effectlib::gaspeth
