// Spin Blur: the picture smeared around a centre.
#include "effectlib/motion/smear.h"

#include <algorithm>
#include <cmath>

namespace effectlib::gaspeth {

namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kEdgesPicture[] = {"Blank", "Original Picture"};
// RenderSpinblur and Render read these by position, so the point must stay at 3 and the menu at 4.
constexpr ParamSpec kParams[] = {
    Slider("Spin").Range(0, 100).Stored(0.5f).At(0, 0, 48, 30),
    Slider("Direction").Range(-100, 100).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Blend").Range(0, 100).Stored(0.5f).At(132, 0, 48, 30),
    Point("Center", 0.5f, 0.5f).At(0, 90, 180, 30),
    Menu("Edges", kEdgesPicture, 1).At(0, 180, 114, 20),
};
constexpr auto kCells = PresetCells(kParams, kTempPresetRows);
constexpr EffectTable kTable{.name = "Spin Blur", .flags = kFlagsMotion, .params = Params(kParams),
                             .presets = Presets(kTempPresetNames, kCells)};

}  // namespace

const EffectTable& CSpinblur::Table() { return kTable; }

namespace {

bool RenderSpinblur(IVideoHost* host, const VideoFrame& source, VideoFrame& destination, const FrameInfo*) {
  const float spin = CSpinblur::ReadSlider(host, 0);
  const float direction = CSpinblur::ReadSlider(host, 1);
  const float blend = CSpinblur::ReadSlider(host, 2);
  const effectlib::ParamValue centre = CSpinblur::ReadParam(host, 3);
  const int edges = CSpinblur::ReadParam(host, 4).menu();
  FramePair frames;
  if (!frames.Attach(source, destination)) return false;
  const int w = frames.width, h = frames.height;
  // The angle in radians, shared between the halves: spin 0.5 gives z = 2, and direction 0.5 then
  // gives 1 each way.
  const double z = 4.0 * spin, zf = z * (1.0 - direction), zb = z * direction;
  // Passes follow the arc at radius 0.3 * w: at w = 720, 1 radian gives log2(216.5), cut to 7. A
  // half with no angle gets -1 and does not run.
  const int f = PassCount(0.3 * w * zf + 0.5), fb = PassCount(0.3 * w * zb + 0.5);
  // For 7 passes the first step is 1/256 radian, under a pixel at that radius, and the steps add
  // up to 127/256. The backward step is negated to turn the other way.
  const Passes passes{f, static_cast<float>(zf / std::exp2(f + 1)), fb, static_cast<float>(-zb / std::exp2(fb + 1)),
                      255.0f * (1.0f - direction)};
  // The 0 fills the angle, which kSpin does not read; y is flipped to match the rows.
  const Smear smear{Smear::kSpin, 0.0f, centre.x() * w, (1.0f - centre.y()) * h};
  return RenderSmear(host, frames, smear, passes, blend, edges);
}

}  // namespace

bool CSpinblur::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame*, VideoFrame* destination,
                        const FrameInfo* info) {
  // Edges item 0 (blank) asks for YUV frames to be converted around the render.
  const bool convert = ReadParam(host, 4).menu() == 0;
  return ProcessConvertingYuv(host, source_a, destination, info, convert, RenderSpinblur);
}

}  // namespace effectlib::gaspeth
