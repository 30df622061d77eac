// Warp: every pixel displaced by its own colour in a smoothed copy of the
// picture (optionally in HSV): one channel along a chosen angle, one across
// and one down; a pixel whose channels are all 128 stays in place.
#include <algorithm>
#include <cmath>

#include "effectlib/framework/filter_steps.h"
#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/motion/filters.h"
#include "effectlib/motion/frame_handling.h"
#include "effectlib/motion/motion_operations.h"
#include "platform/bands/bands.h"

namespace effectlib::gaspeth {

namespace {

// A slider cell that also carries 0.5 in its second float, which sliders do not use.
constexpr PresetCell SH(float v) { return Raw(ParamValue::Point(v, 0.5f)); }

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kDistortionItems[] = {"RGB 1", "RGB 2", "RGB 3", "HSV 1", "HSV 2", "HSV 3"};
constexpr ParamSpec kParams[] = {
    Slider("Amplitude").Range(0, 100).Decimals(1).Stored(0.805f).At(0, 0, 48, 30),
    Slider("Angle").Range(0, 360).Decimals(1).Stored(0.26f).At(66, 0, 48, 30),
    Slider("Smooth").Range(0, 100).Decimals(1).Stored(1.0f).At(132, 0, 48, 30),
    Menu("Distortion Control", kDistortionItems, 0).At(0, 90, 176, 20),
};
constexpr const char* kPresetNames[] = {"Double Vision", "Harsh", "Molten", "Mutant", "Reset to None", "Subtle",
    "Ugly!", "Weird Artifacts"};
constexpr PresetCell kPresets[][4] = {
    // Amplitude   Angle      Smooth     Distortion Control
    {V(1),       V(0.65f),  V(0.345f), V(0)},  // Double Vision
    {SH(1),      V(0.435f), V(0),      V(3)},  // Harsh
    {SH(1),      V(0.435f), V(0.705f), V(5)},  // Molten
    {SH(1),      V(0.505f), V(0.695f), V(1)},  // Mutant
    {SH(0),      V(0),      V(0),      V(0)},  // Reset to None
    {SH(0.175f), V(0.505f), V(0.695f), V(1)},  // Subtle
    {V(0.9f),    V(0),      V(1),      V(4)},  // Ugly!
    {SH(0.175f), V(0.505f), V(0),      V(4)},  // Weird Artifacts
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "Warp", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CSelfDisplace::Table() { return kTable; }

using effectlib::MemoryAllocator;

namespace {

struct Channels {
  int shared, across, down;
};
// By Distortion Control item; other items take item 2's channels.
constexpr Channels kChannels[6] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}, {0, 1, 2}, {1, 0, 2}, {2, 1, 0}};

}  // namespace

bool CSelfDisplace::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                            VideoFrame* destination_frame, const FrameInfo* info) {
  if (source_a == nullptr || destination_frame == nullptr || info == nullptr) return false;
  MemoryAllocator allocator(host);
  const float amplitude = ReadSlider(host, 0);
  const float angle = ReadSlider(host, 1);
  const float smooth = ReadSlider(host, 2);
  const int item = ReadParam(host, 3).menu();

  const float theta = -kTwoPi * angle;
  const float u = 0.5f * smooth;
  FramePair frames;
  if (!frames.Attach(*source_a, *destination_frame)) return false;
  ImageBuffer& source = frames.source;
  ImageBuffer& destination = frames.destination;
  const int w = frames.width, h = frames.height;
  const float sx = source.height * amplitude * 0.1f;
  const float sy = FieldDoubling(*info) ? 2.0f * sx : sx;

  effectlib::CopyImage(source, destination);
  // Too small a frame for the sampler's neighbours keeps the copy.
  if (!(amplitude > 0.0f) || w < 2 || h < 2) return true;
  ImageBuffer r;
  if (!r.Allocate(w, h, source.bytes_per_pixel, &allocator, 0)) return false;
  if (!(u > 0.0f) || !TentBlur(source, r, u * sx + 1.0f, u * sy + 1.0f, &allocator)) effectlib::CopyImage(source, r);
  if (item > 2) {
    fxbands::RunRowBands(h, [&](int first, int end) {
      ImageBuffer rows = effectlib::RowSlice(r, first, end);
      ConvertToHsv(rows, rows);
    });
  }

  const Channels ch = kChannels[item >= 0 && item < 6 ? item : 2];
  const Displacement displacement{ch.shared, ch.across, ch.down, std::cos(theta), std::sin(theta), sx, sy};
  auto rows = [&](int first, int end) {
    for (int i = first; i < end; ++i) DisplaceRow(displacement, r.Row(i), source, i, w, h, destination.Row(i));
  };
  // A row samples other rows of the source: in bands only when the
  // destination is not written over it.
  if (effectlib::AreasApart(source, destination, w, h)) fxbands::RunRowBands(h, rows);
  else rows(0, h);
  return true;
}

}  // namespace effectlib::gaspeth
