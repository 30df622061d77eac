// Motion Blur: the picture smeared along a line.
#include "effectlib/motion/smear.h"

#include <algorithm>
#include <cmath>

namespace effectlib::gaspeth {

namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kEdgesImage[] = {"Blank", "Original Image"};
constexpr ParamSpec kParams[] = {
    Slider("Blur").Range(0, 100).Stored(0.5f).At(0, 0, 48, 30),
    Slider("Angle").Range(0, 360).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Direction").Range(-100, 100).Stored(0.5f).At(132, 0, 48, 30),
    Slider("Blend").Range(-100, 100).Stored(0.5f).At(198, 0, 48, 30),
    Menu("Edges", kEdgesImage, 1).At(0, 90, 114, 20),
};
constexpr auto kCells = PresetCells(kParams, kTempPresetRows);
constexpr EffectTable kTable{.name = "Motion Blur", .flags = kFlagsMotion, .params = Params(kParams),
                             .presets = Presets(kTempPresetNames, kCells)};

}  // namespace

const EffectTable& CMotionblur::Table() { return kTable; }

namespace {

// Runs under ProcessConvertingYuv, so the source may be its RGB copy rather than the host's frame.
// The settings are read here because a RenderRoutine is a plain function pointer and carries no
// state.
bool RenderMotionblur(IVideoHost* host, const VideoFrame& source, VideoFrame& destination, const FrameInfo*) {
  const float blur = CMotionblur::ReadSlider(host, 0);
  const float angle = CMotionblur::ReadSlider(host, 1);
  const float direction = CMotionblur::ReadSlider(host, 2);
  const float blend = CMotionblur::ReadSlider(host, 3);
  const int edges = CMotionblur::ReadParam(host, 4).menu();
  FramePair frames;
  if (!frames.Attach(source, destination)) return false;
  const int w = frames.width;
  // c is the whole reach, split by direction into d one way and k the other: a width of 720 with
  // blur and direction at 0.5 gives c = 180 and d = k = 90.
  const double c = 0.5 * w * blur, d = c * direction, k = c - d;
  const int f = PassCount(d + 0.5), fb = PassCount(k + 0.5);
  // Each side's step is its reach halved once more than it has passes; k is negated to smear the
  // opposite way.
  const Passes passes{f, static_cast<float>(d / std::exp2(f + 1)), fb, static_cast<float>(-k / std::exp2(fb + 1)),
                      255.0f * direction};
  // Turns the slider's 0..1 into radians: 0.25 is a quarter turn.
  const Smear smear{Smear::kShift, angle * 6.283185f, 0.0f, 0.0f};
  return RenderSmear(host, frames, smear, passes, blend, edges);
}

}  // namespace

bool CMotionblur::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame*, VideoFrame* destination,
                          const FrameInfo* info) {
  // Item 0 is Blank; with the other item a YUV frame is smeared unconverted.
  const bool convert = ReadParam(host, 4).menu() == 0;
  return ProcessConvertingYuv(host, source_a, destination, info, convert, RenderMotionblur);
}

}  // namespace effectlib::gaspeth
