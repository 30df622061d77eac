// Jumping frames: square rings vibrate and change from the outside in.
#include "effectlib/explosions/transitions.h"

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/ring_system.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/explosions/texture_fade.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::kaboral {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr const char* kRotationItems[] = {
    "None", "Z clockwise", "Z counter-clockwise", "X clockwise", "X counter-clockwise", "Y clockwise",
    "Y counter-clockwise"};
// "Cross-fade" has to stay at position 3, the value of kCrossFadeItem.
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent", "Cross-fade"};
// The enum below names these positions, so an entry added or moved here needs the same change
// there and in every preset row.
constexpr ParamSpec kParams[] = {
    Slider("Frames (rings)").Range(1, 15).Decimals(0).Stored(0.4f).At(0, 0, 48, 30),
    Slider("Amplitude").Range(0, 100).Decimals(1).Stored(0.915f).At(66, 0, 48, 30),
    Slider("Vibration").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.725f).At(198, 0, 48, 30),
    Point("Tilt", 0.291f, 0.837f).At(0, 90, 180, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.335f).At(264, 0, 48, 30),
    Menu("Rotation", kRotationItems, 0).At(198, 105, 114, 20),
    Slider("Fog").Range(0, 100).Decimals(1).Stored(0.435f).At(0, 180, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Stored(0.455f).At(66, 180, 48, 30),
    Menu("Background", kBackgroundItems, 2).At(198, 180, 114, 20),
    Check("Invert", false).At(198, 240, 60, 10),
};
constexpr const char* kPresetNames[] = {
    "Iris Out",
    "Light Tunnel",
    "Maladjusted Revolving Door ",
    "Migraine",
    "Photon Torpedo",
    "Ripple Out",
    "Rotation Facing Left",
    "Rotation Facing Right",
    "Shake It Out",
    "Spin Out",
    "Time Space Warp",
};
// Presets 2, 6, 7 and 10 hold 204 in every byte of their invert cell.
constexpr ParamValue kFilled{{0xCCCCCCCCu, 0xCCCCCCCCu}};
// Each row has its cells in the order of kParams. "Iris Out" and "Spin Out" differ only in the
// rotation cell, 0 against 1; both hold 0.765 for the rings, which Render turns into 14 * 0.765 +
// 1 = 11.71, cut to 11.
constexpr PresetCell kPresets[][11] = {
    {V(0.765f), V(0), V(0), V(0), P(0.5f, 0.5f), V(0.52f), V(0), V(0), V(0), V(3), V(1)},
    {V(0.48f), V(0.33f), V(0.365f), V(0), P(0.291f, 0.837f), V(0.335f), V(0), V(0.98f), V(0.455f), V(3), V(1)},
    {V(0), V(0.375f), V(0.42f), V(0.235f), P(0.5f, 0.5f), V(0), V(5), V(0), V(0), V(0), Raw(kFilled)},
    {V(0), V(0.34f), V(1), V(0), P(0.5f, 0.5f), V(0.52f), V(0), V(0.935f), V(0.38f), V(3), V(0)},
    {V(0.55f), V(0.34f), V(0.74f), V(0), P(0.5f, 0.5f), V(0.52f), V(0), V(0.41f), V(0), V(3), V(0)},
    {V(0.55f), V(0.34f), V(0.56f), V(0), P(0.5f, 0.5f), V(0.3f), V(0), V(0), V(0), V(3), V(1)},
    {V(0.265f), V(0.375f), V(0.42f), V(0.62f), P(0.035f, 1), V(0.43f), V(4), V(0), V(0), V(0), Raw(kFilled)},
    {V(0.22f), V(0.375f), V(0.42f), V(0.62f), P(1, 1), V(0.43f), V(4), V(0), V(0), V(3), Raw(kFilled)},
    {V(0.38f), V(0.33f), V(0), V(0.515f), P(0.326f, 0.209f), V(0.27f), V(0), V(0), V(0), V(3), V(1)},
    {V(0.765f), V(0), V(0), V(0), P(0.5f, 0.5f), V(0.52f), V(1), V(0), V(0), V(3), V(1)},
    {V(0.56f), V(0.375f), V(0.42f), V(0.05f), P(0.349f, 0.698f), V(0.755f), V(0), V(0), V(0), V(3), Raw(kFilled)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Jumping Frames", .flags = 14, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;

enum {
  kRings, kAmplitude, kVibration, kDepth, kTilt, kCohesion, kRotation, kFog, kGlow, kBackground, kInvert,
};

// Render draws this item itself; the other items go to DrawBackgroundItem.
constexpr int32_t kCrossFadeItem = 3;

}  // namespace

D3DRingsVibration::D3DRingsVibration() : BaseEffect(kTable) {}

// Joins a full turn chosen by item with a tilt and a push along z. The turn grows evenly with p
// and reaches 2 pi at p = 1, while tilt and push follow sin(pi p), so the picture faces the viewer
// squarely at both ends.
Matrix4 D3DRingsVibration::SwingTransform(double p, double strength, double x, double y, int32_t item) {
  const double s = std::sin(kPi * p);
  const double a = s * kPi * 0.5 * strength;
  // A point at 0.5 gives no tilt. With strength 1 at mid-transition, x = 0.75 gives 0.5 * pi / 2,
  // or 45 degrees, and x = 1 gives 90 degrees, which is edge-on.
  const double ay = (2 * x - 1) * a, ax = (2 * y - 1) * a;
  const double turn = 2 * kPi * p;
  Matrix4 h;
  // Odd items turn by a positive angle and even ones by a negative angle, in the order of
  // kRotationItems. Item 0 and unknown items add no turn.
  switch (item) {
    case 1: h = Matrix4::RotationZ(turn); break;
    case 2: h = Matrix4::RotationZ(-turn); break;
    case 3: h = Matrix4::RotationX(turn); break;
    case 4: h = Matrix4::RotationX(-turn); break;
    case 5: h = Matrix4::RotationY(turn); break;
    case 6: h = Matrix4::RotationY(-turn); break;
    default: break;
  }
  // The chosen turn comes first, so it acts about the picture's own axes. The push comes last;
  // placed earlier, it would be rotated along with the picture and no longer run straight back.
  return h.Then(Matrix4::RotationZ(0.1 * ay))
      .Then(Matrix4::RotationX(ax))
      .Then(Matrix4::RotationY(ay))
      .Then(Matrix4::Translation(0, 0, -2 * strength * s));
}

bool D3DRingsVibration::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                               VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  const int32_t n = static_cast<int32_t>(14.0 * ReadSlider(host, kRings) + 1);
  const double amplitude = ReadSlider(host, kAmplitude);
  // The cast leaves three steps: a slider at 0 gives 2, at 0.5 gives 3 (from 3.45) and at 1 gives
  // 4 (from 4.9).
  const int32_t k = static_cast<int32_t>(2 + 2.9 * ReadSlider(host, kVibration));
  const double depth = ReadSlider(host, kDepth);
  const PointValue tilt = ReadPoint(host, kTilt);
  const double c = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const int32_t rotation = ReadMenu(host, kRotation);
  const float fog = ReadSlider(host, kFog), glow = ReadSlider(host, kGlow);
  const int32_t background = ReadMenu(host, kBackground);
  const bool invert = ReadCheck(host, kInvert);
  if (!UsableFrames(source_a, source_b, destination)) return false;

  // Invert is handed to the frame here, so the code below works with frame.p, frame.a and frame.b
  // and not with progress and the sources.
  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, invert, 0.4, 6, Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  const ImageBuffer& dst = frame.destination;
  const ImageBuffer* texture = &frame.a;
  // Both buffers live to the end of the function because texture may point at g until the rings
  // are drawn.
  ImageBuffer g, fade;
  if (glow > 0 || fog > 0) {
    // The sine lets fog and glow rise from nothing to full strength at mid-transition and fade
    // again, so the ends join the plain picture. If the copy cannot be made, the render fails.
    if (!GlowingCopyOfA(frame, fog, glow, std::sin(3.1415 * frame.p), allocator, g)) return false;
    texture = &g;
  }
  if (background == kCrossFadeItem) {
    if (!fade.Allocate(dst.width, dst.height, dst.bytes_per_pixel, allocator, frame.a.tag)) return false;
    // The squared weight holds B back: at p = 0.5 the background is still 75 percent A, at p = 0.8
    // it is 64 percent B.
    const float w = static_cast<float>(frame.p * frame.p);
    BlendImages(frame.a, frame.b, fade, 1 - w, w);
    ImageBuffer view;  // as a plain frame: tag 0
    view.Attach(fade.pixels, fade.width, fade.height, fade.stride, fade.bytes_per_pixel, 0);
    scene_.DrawBackground(view, 0);
  } else {
    frame.DrawBackgroundItem(background, TransparentColour(*source_a));
  }
  // An odd count leaves a single tile in the middle, with square rings around it. For n = 3 the
  // grid is 5 by 5: rings of 16 and 8 tiles and the centre tile as the third.
  const QuadMesh grid = frame.Grid(2 * n - 1, 2 * n - 1, texture, texture, 0, false);
  // The x of the tilt point is mirrored and y is passed as it is, so a point at the left edge
  // gives SwingTransform x = 1.
  scene_.SetWorldTransform(SwingTransform(frame.p, depth, 1.0 - tilt.x, tilt.y, rotation));
  // The ring count n must be the one the grid was sized with. B is passed separately because the
  // grid carries only the texture made from A.
  RingSystem(grid).Draw(scene_, frame.p, FaceInterpolation(), c, n, amplitude, k, texture, &frame.b, allocator);
  return true;
}

}  // namespace effectlib::kaboral
