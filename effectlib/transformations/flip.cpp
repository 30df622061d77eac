// Flip: the picture turns over like a card about an axis, possibly off centre.
#include "effectlib/transformations/transitions.h"

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/transition_frame.h"

namespace effectlib::kelvoran {
namespace {

// Descriptors and presets, in shown units: sliders as their range shows them, menus item numbers, check boxes 0 or 1.
constexpr const char* kOrientationItems[] = {"Horizontal", "Vertical"};
constexpr const char* kBackgroundItems[] = {"First image", "Second image", "Transparent"};
// The order here is a contract: the enum below indexes these entries by position, and the cells of
// a preset row follow the same order. Moving or inserting an entry means changing all three
// together.
constexpr ParamSpec kParams[] = {
    Slider("Distance").Range(0, 100).Decimals(1).Shown(0).At(0, 0, 48, 30),
    Slider("Displacement").Range(-100, 100).Decimals(1).Shown(-100).At(66, 0, 48, 30),
    Slider("Shading").Range(0, 100).Decimals(1).Shown(100).At(132, 0, 48, 30),
    Menu("Orientation", kOrientationItems, 0).At(198, 0, 114, 20),
    Check("Clockwise", false).At(198, 60, 114, 10),
    Slider("Fog").Range(0, 100).Decimals(1).Shown(100).At(0, 90, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Shown(0).At(66, 90, 48, 30),
    Menu("Background", kBackgroundItems, 2).At(198, 110, 114, 20),
};
constexpr const char* kPresetNames[] = {
    "Alien Abduction",
    "Flip Over",
    "Flip Under",
    "Glowing Turnstile",
    "Revolve In Bottom",
    "Revolve In Left",
    "Revolve In Right",
    "Revolve In Top",
};
// One row per name in kPresetNames, matched by position. Displacement is in shown units, so -100
// is stored as 0 and becomes (0 - 0.5) * 4 = -2 in Render, while -2 is stored as 0.49 and becomes
// -0.04, a turn almost about the centre.
constexpr PresetCell kPresets[][8] = {
    {V(0), V(100), V(44), V(1), V(0), V(76.5f), V(100), V(2)},
    {V(0), V(-2), V(33.5f), V(1), V(0), V(0), V(45.5f), V(0)},
    {V(0), V(-2), V(33.5f), V(1), V(1), V(0), V(45.5f), V(0)},
    {V(0), V(1), V(0), V(0), V(0), V(100), V(22.5f), V(2)},
    {V(0), V(-100), V(42.5f), V(1), V(0), V(0), V(0), V(0)},
    {V(0), V(-100), V(44), V(0), V(0), V(0), V(0), V(0)},
    {V(0), V(100), V(46), V(0), V(1), V(0), V(0), V(0)},
    {V(0), V(100), V(37), V(1), V(1), V(0), V(0), V(0)},
};
constexpr auto kCells = PresetCells(kParams, kPresets, Units::kShown);
constexpr EffectTable kTable{.name = "3D Flip", .flags = 6, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;
enum { kDistance, kDisplacement, kShading, kOrientation, kClockwise, kFog, kGlow, kBackground };

}  // namespace

D3DHalfRotate::D3DHalfRotate() : BaseEffect(kTable) {}

// At t = 0 every factor is the identity. At t = 1 the vertical case takes y to -(y + d) - d = -y -
// 2d, and the slide of 2d leaves -y, so the card covers the view again, mirrored, for any d. The
// slide grows with t * t, so halfway through the turn only a quarter of it is done.
Matrix4 D3DHalfRotate::WorldTransform(double t, double d, double c, double distance, bool vertical,
                                      bool clockwise) {
  const double theta = clockwise ? kPi * t : -kPi * t;
  // The sine is zero at both ends, so the push never disturbs the start or landing position. It
  // peaks at t = 0.5, where distance 1 gives 100 units along negative z.
  const Matrix4 push = Matrix4::Translation(0, 0, -100 * distance * std::sin(kPi * t));
  // The axis moved to the origin, the turn, the axis back, the push away and
  // the slide that lands the turned card on the view.
  if (vertical)
    return Matrix4::Translation(0, d, 0)
        .Then(Matrix4::RotationX(theta))
        .Then(Matrix4::Translation(0, -d, 0))
        .Then(push)
        .Then(Matrix4::Translation(0, 2 * d * t * t, 0));
  // The axis stands at x = c * d, whereas the vertical case has it at y = -d, hence the opposite
  // signs. Render passes the aspect ratio as c, which scales the offset to the width of the view.
  return Matrix4::Translation(-c * d, 0, 0)
      .Then(Matrix4::RotationY(theta))
      .Then(Matrix4::Translation(c * d, 0, 0))
      .Then(push)
      .Then(Matrix4::Translation(-2 * c * d * t * t, 0, 0));
}

bool D3DHalfRotate::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const double distance = ReadSlider(host, kDistance);
  const float shading = ReadSlider(host, kShading);
  const int32_t background = ReadMenu(host, kBackground);
  const bool vertical = ReadMenu(host, kOrientation) == 1;
  // Maps the stored 0..1 to -2..2, with 0.5 putting the axis through the centre.
  const double displacement = (ReadSlider(host, kDisplacement) - 0.5) * 4;
  const bool clockwise = ReadCheck(host, kClockwise);
  const double fog = ReadSlider(host, kFog), glow = ReadSlider(host, kGlow);

  // Two-sided drawing is needed because the card shows its back after a quarter turn.
  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, false, ShadingAmbient(shading), 10,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(background, 0);
  double t = frame.p;
  // Without a push the turn stays linear in progress. With one it is eased, and the first shape
  // argument itself grows from 2.5 to 3.5 as t runs.
  if (distance > 0) t = EaseInOut(t, 2.5 + t, static_cast<double>(0.45f));
  // The last argument follows the turn axis: a turn about X mirrors y and a turn about Y mirrors
  // x, so the picture on the back needs a different orientation in each case.
  const QuadFace card = ViewCard(scene_, &frame.a, &frame.b, vertical ? 1 : 0);
  scene_.SetWorldTransform(WorldTransform(t, displacement, scene_.aspect(), distance, vertical, clockwise));
  // Uses the uneased progress, so fog and glow peak at the middle of the transition even when the
  // turn is eased.
  const double s = std::sin(3.1415 * frame.p);
  AddDreamGlow(scene_, s * fog * frame.a.height * 0.2, s * fog, s * glow, allocator);
  scene_.DrawFace(card, FaceInterpolation(), false);
  return true;
}

}  // namespace effectlib::kelvoran
