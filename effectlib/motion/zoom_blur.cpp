// Zoom Blur: the picture smeared outwards from a centre.
#include "effectlib/motion/smear.h"

#include <algorithm>
#include <cmath>

#include "effectlib/framework/filter_steps.h"
#include "effectlib/framework/image_operations.h"
#include "platform/bands/bands.h"

namespace effectlib::gaspeth {

namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr ParamSpec kParams[] = {
    Slider("Zoom").Range(0, 100).Stored(0.5f).At(0, 0, 48, 30),
    Slider("Position").Range(0, 100).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Blend").Range(0, 100).Stored(0.5f).At(132, 0, 48, 30),
    Point("Center", 0.5f, 0.5f).At(0, 90, 180, 30),
};
constexpr auto kCells = PresetCells(kParams, kTempPresetRows);
constexpr EffectTable kTable{.name = "Zoom Blur", .flags = kFlagsMotion, .params = Params(kParams),
                             .presets = Presets(kTempPresetNames, kCells)};

}  // namespace

const EffectTable& CZoomblur::Table() { return kTable; }

bool CZoomblur::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame*, VideoFrame* destination_frame,
                        const FrameInfo*) {
  if (source_a == nullptr || destination_frame == nullptr) return false;
  MemoryAllocator allocator(host);
  const float zoom = ReadSlider(host, 0);
  const float position = ReadSlider(host, 1);
  const float blend = ReadSlider(host, 2);
  const effectlib::ParamValue centre = ReadParam(host, 3);
  FramePair frames;
  if (!frames.Attach(*source_a, *destination_frame)) return false;
  ImageBuffer& source = frames.source;
  ImageBuffer& destination = frames.destination;
  const int w = frames.width, h = frames.height;
  const float cx = centre.x() * w, cy = (1.0f - centre.y()) * h;
  auto enlarge = [&](float s) { return Chain(Translation(-cx, -cy), Scaling(s), Translation(cx, cy)); };

  const float bl = 255.0f * (1.0f - (1.0f - blend) * (1.0f - blend));
  const float zp = zoom * position;
  const int passes = std::clamp(TruncToInt(std::log2(0.6 * h * zoom + 0.5) + 1.0), 0, 64);
  float z = static_cast<float>(2.0 * zoom / std::exp2(passes));

  // Picture to picture through a second work image where one can be had and
  // the destination is just the frame's size and apart from the source; the
  // destination then gets the last pass's warped picture, as in place.
  ImageBuffer k, partner;
  if (!k.Allocate(w, h, 4, &allocator, 0)) return true;
  const bool plain = destination.width != w || destination.height != h ||
                     !effectlib::AreasApart(source, destination, w, h) || !partner.Allocate(w, h, 4, &allocator, 0);
  SmearPasses(source, w, h, passes, z, [&](float s) { return enlarge(1.0f + s); }, k, plain ? destination : partner,
              &destination, plain);
  const Mat3 sharp = enlarge(1.0f + zp);
  const int weight_d = static_cast<int>(255.0f - bl), weight_k = static_cast<int>(bl);
  if (plain) {
    WarpAffine(sharp, destination, source);
    MixImages(destination, weight_d, weight_k, k);
    return true;
  }
  // Picture to picture, a row of the sharp copy reads only the source and
  // its mix only its own rows: both on a few rows at a time, while in cache.
  fxbands::RunRowShares(h, [&](int first, int end) {
    constexpr int kRows = 4;
    for (int y = first; y < end; y += kRows) {
      const int last = std::min(y + kRows, end);
      ImageBuffer rows = RowSlice(destination, y, last), mix = RowSlice(k, y, last);
      WarpAffineRows(sharp, rows, source, w, h, y);
      MixImages(rows, weight_d, weight_k, mix);
    }
  });
  return true;
}

}  // namespace effectlib::gaspeth
