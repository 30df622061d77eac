// Shear Energy: the picture smeared along a shear about a centre.
#include "effectlib/motion/smear.h"

#include <algorithm>
#include <cmath>

namespace effectlib::gaspeth {

namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kEdgesImage[] = {"Blank", "Original Image"};
// An entry's position is the index that RenderShearenergy and Render read it by: the point must
// stay at 4 and the menu at 6, or those reads have to change too.
constexpr ParamSpec kParams[] = {
    Slider("H Shear").Range(0, 100).Stored(0.5f).At(0, 0, 48, 30),
    Slider("V Shear").Range(0, 100).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Angle").Range(0, 360).Stored(0.5f).At(132, 0, 48, 30),
    Slider("Direction").Range(-100, 100).Stored(0.5f).At(198, 0, 48, 30),
    Point("Center", 0.5f, 0.5f).At(0, 90, 180, 30),
    Slider("Blend").Range(0, 100).Stored(0.5f).At(198, 90, 48, 30),
    Menu("Edges", kEdgesImage, 1).At(0, 180, 114, 20),
};
constexpr auto kCells = PresetCells(kParams, kTempPresetRows);
constexpr EffectTable kTable{.name = "Shear Energy", .flags = kFlagsMotion, .params = Params(kParams),
                             .presets = Presets(kTempPresetNames, kCells)};

}  // namespace

const EffectTable& CShearenergy::Table() { return kTable; }

namespace {

bool RenderShearenergy(IVideoHost* host, const VideoFrame& source, VideoFrame& destination, const FrameInfo*) {
  const float hs = CShearenergy::ReadSlider(host, 0);
  const float vs = CShearenergy::ReadSlider(host, 1);
  const float angle = CShearenergy::ReadSlider(host, 2);
  const float direction = CShearenergy::ReadSlider(host, 3);
  const effectlib::ParamValue centre = CShearenergy::ReadParam(host, 4);
  const float blend = CShearenergy::ReadSlider(host, 5);
  const int edges = CShearenergy::ReadParam(host, 6).menu();
  FramePair frames;
  if (!frames.Attach(source, destination)) return false;
  const int w = frames.width, h = frames.height;
  // With w = 720 and both shears 0.5 this is log2(216.5) = 7.76, cut to 7 passes. The + 0.5 keeps
  // the argument above zero when both shears are 0: log2(0.5) = -1, and no pass runs.
  const int f = PassCount(0.3 * w * (static_cast<double>(hs) + vs) + 0.5);
  // Steps scale the shears (h, v): 1 / 2^(F+1), doubled per pass.
  const float first = static_cast<float>(1.0 / std::exp2(f + 1));
  // Both halves run the same passes with opposite steps, for 7 passes 1/256 up to 64/256.
  // Direction acts through the weight alone: 0 keeps only the forward half, 1 only the backward
  // one.
  const Passes passes{f, first, f, -first, 255.0f * (1.0f - direction)};
  // The centre's y runs against the picture's rows: 0.25 at h = 480 gives 360.
  Smear smear{Smear::kShear, angle * 6.283185f, centre.x() * w, (1.0f - centre.y()) * h};
  smear.shear_h = hs;
  smear.shear_v = vs;
  return RenderSmear(host, frames, smear, passes, blend, edges);
}

}  // namespace

bool CShearenergy::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame*, VideoFrame* destination,
                           const FrameInfo* info) {
  // Edges item 0 (blank) has YUV frames converted around the render; with the other item they are
  // drawn as they come.
  const bool convert = ReadParam(host, 6).menu() == 0;
  return ProcessConvertingYuv(host, source_a, destination, info, convert, RenderShearenergy);
}

}  // namespace effectlib::gaspeth
