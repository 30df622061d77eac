// Comb: strips of the first picture tip over one after another and fly off sideways.
#include "effectlib/transformations/transitions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effectlib/engine3d/animation_window.h"
#include "effectlib/engine3d/transition_frame.h"

namespace effectlib::kelvoran {
namespace {

// Descriptors and presets, in shown units: sliders as their range shows them, menus item numbers, check boxes 0 or 1.
constexpr const char* kOrientationItems[] = {"Horizontal", "Vertical"};
// The order is shared three ways: the enum below numbers these entries for the Read calls in
// Render, and the columns of kPresets follow it. Inserting or moving an entry means changing all
// three together.
constexpr ParamSpec kParams[] = {
    Slider("Slices").Range(1, 30).Decimals(0).Shown(1).At(0, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Shown(0).At(66, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Shown(0).At(132, 0, 48, 30),
    Menu("Orientation", kOrientationItems, 0).At(198, 0, 114, 20),
    Check("Reverse", false).At(198, 60, 66, 10),
    Check("Stretch", false).At(264, 60, 60, 10),
    Slider("Flight speed").Range(-100, 100).Decimals(1).Shown(-100).At(0, 90, 48, 30),
    Slider("Flight delay").Range(0, 100).Decimals(1).Shown(0).At(66, 90, 48, 30),
    Slider("Angle").Range(0, 90).Decimals(1).Shown(0).At(132, 90, 48, 30),
    Slider("Fog").Range(0, 100).Decimals(1).Shown(0).At(198, 90, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Shown(0).At(264, 90, 48, 30),
};
constexpr const char* kPresetNames[] = {
    "Aluminum Sticks",
    "Closing Horizontal Combs",
    "Closing Vertical Combs",
    "Dagwood Sandwich",
    "Fly Away",
    "Fly In",
    "Knitting",
    "Lincoln Logs",
    "Metal Shades",
    "Opening Horizontal Combs",
    "Opening Vertical Combs",
    "Paint Roller Left Right",
    "Paint Roller Up Down",
    "Painted Sticks",
    "Pastels Right",
    "Pastels Right",
    "Picket Fence",
    "Robot Jaws",
    "Slide Left",
    "Unravelling",
};
// Each row belongs to the name at the same position in kPresetNames. The two Pastels Right rows
// are equal, so it does not matter which of the two is chosen.
constexpr PresetCell kPresets[][11] = {
    {V(30), V(65.5f), V(0), V(1), V(1), V(0), V(28), V(7), V(20.25f), V(100), V(51)},
    {V(10.57f), V(100), V(0), V(0), V(1), V(0), V(24), V(0), V(0), V(0), V(0)},
    {V(10.57f), V(100), V(0), V(1), V(1), V(0), V(24), V(0), V(0), V(0), V(0)},
    {V(12.31f), V(47), V(18), V(0), V(1), V(1), V(28), V(18), V(63.9f), V(28), V(31)},
    {V(1), V(0), V(0), V(0), V(0), V(0), V(-100), V(14), V(59.85f), V(0), V(0)},
    {V(1), V(0), V(0), V(0), V(1), V(0), V(-100), V(14), V(59.85f), V(0), V(0)},
    {V(28.405f), V(33), V(36.5f), V(0), V(1), V(0), V(100), V(47), V(68.85f), V(0), V(0)},
    {V(28.405f), V(100), V(100), V(0), V(1), V(0), V(100), V(47), V(68.85f), V(0), V(0)},
    {V(20.575f), V(0), V(0), V(0), V(1), V(0), V(-100), V(0), V(90), V(68), V(94.5f)},
    {V(10.57f), V(100), V(0), V(0), V(0), V(0), V(24), V(0), V(0), V(0), V(0)},
    {V(10.57f), V(100), V(0), V(1), V(0), V(0), V(24), V(0), V(0), V(0), V(0)},
    {V(4.335f), V(0), V(0), V(0), V(1), V(0), V(-100), V(0), V(0), V(25), V(30.5f)},
    {V(4.335f), V(0), V(0), V(1), V(1), V(0), V(-100), V(0), V(0), V(29), V(20)},
    {V(17.675f), V(65.5f), V(46), V(1), V(0), V(1), V(28), V(7), V(20.25f), V(28), V(31)},
    {V(30), V(65.5f), V(0), V(1), V(0), V(0), V(28), V(7), V(20.25f), V(100), V(0)},
    {V(30), V(65.5f), V(0), V(1), V(0), V(0), V(28), V(7), V(20.25f), V(100), V(0)},
    {V(8.54f), V(0), V(100), V(1), V(0), V(1), V(-4), V(0), V(20.25f), V(28), V(34.5f)},
    {V(14.05f), V(100), V(0), V(1), V(1), V(1), V(28), V(7), V(20.25f), V(28), V(100)},
    {V(1), V(0), V(0), V(0), V(0), V(0), V(-100), V(14), V(0), V(0), V(0)},
    {V(28.405f), V(33), V(49.5f), V(1), V(0), V(0), V(-45), V(47), V(68.85f), V(0), V(0)},
};
// The ranges in kParams turn the shown values into slider positions, which Render then scales
// back: 10.57 slices become (10.57 - 1) / 29 = 0.33, and 1 + 29 * 0.33 is truncated to 10 strips.
constexpr auto kCells = PresetCells(kParams, kPresets, Units::kShown);
constexpr EffectTable kTable{.name = "3D Comb", .flags = 2, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;
enum { kSlices, kCohesion, kDepth, kOrientation, kReverse, kStretch, kFlight, kDelay, kAngle, kFog, kGlow };

}  // namespace

D3DComb::D3DComb() : BaseEffect(kTable) {}

// Splits a strip's own progress o at u: up to u it only tips, after that it only flies. With u =
// 0.5, o = 0.25 gives tip 0.5 and flight 0, while o = 0.75 gives tip 1 and flight 0.5. The early
// returns give exact rest and end poses.
D3DComb::Motion D3DComb::StripMotion(int i, int n, double g, double u, double t) {
  const double o = AnimationWindow(n, i, g).Progress(t);
  if (o <= 0) return {0, 0};
  if (o >= 1) return {1, 1};
  return {std::min(1.0, o / u), std::max(0.0, (o - u) / (1 - u))};
}

bool D3DComb::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                     VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const int n = static_cast<int>(1 + 29 * ReadSlider(host, kSlices));
  const double g = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const bool vertical = ReadMenu(host, kOrientation) == 1;
  const bool reverse = ReadCheck(host, kReverse);
  const double depth = ReadSlider(host, kDepth);
  const bool stretch = ReadCheck(host, kStretch);
  const double flight = (ReadSlider(host, kFlight) - 0.5) * 10;
  // Maps the slider to 0.05 .. 0.95, so neither o / u nor the division by 1 - u in StripMotion can
  // divide by zero.
  const double delay = 0.9 * ReadSlider(host, kDelay) + 0.05;
  // A full slider gives 0.5, which times pi is a quarter turn, matching the 90 of the shown range.
  const double angle = ReadSlider(host, kAngle) / 2.0;
  const double fog = ReadSlider(host, kFog), glow = ReadSlider(host, kGlow);

  // Built after the settings because it takes reverse. From here on the code uses frame.p, frame.a
  // and frame.b instead of progress and the sources.
  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, static_cast<double>(0.6f), 5,
                        Scene3D::kTwoSided);
  const double t = frame.p;
  // At exactly 0 the strips lie at rest over the second picture.
  if ((t < 0 || t >= 1) && frame.DrawEnd()) return true;
  scene_.DrawBackground(frame.b, 0);

  // Declared outside the condition because texture may point to it until the strips are drawn.
  ImageBuffer glowing;
  const ImageBuffer* texture =
      (fog > 0 || glow > 0) && GlowingCopy(frame.a, t, fog, glow, allocator, glowing) ? &glowing : &frame.a;
  std::vector<QuadFace> strips =
      frame.Grid(vertical ? n : 1, vertical ? 1 : n, texture, texture, vertical ? 1 : 0, true).GetFaces();
  // A frame under 2 pixels a side cuts into no strips; at rest they are A itself.
  if (strips.empty() && t <= 0) scene_.DrawBackground(frame.a, 0);
  // The pull-back is zero at both ends and largest, 5 * depth, at t = 0.5. With no depth the
  // identity is set explicitly, replacing any earlier world transform.
  scene_.SetWorldTransform(depth > 0 ? Matrix4::Translation(0, 0, -5 * depth * std::sin(kPi * t)) : Matrix4());
  for (size_t i = 0; i < strips.size(); ++i) {
    const Motion m = StripMotion(static_cast<int>(i), n, g, delay, t);
    // Neighbouring strips tip and fly in opposite directions, like two combs drawn apart.
    const double side = i % 2 == 0 ? 1 : -1;
    const double tip = side * m.tip * kPi * angle;
    const double offset = side * m.flight * flight;
    const Vec3 c = strips[i].Centroid();
    // The order matters: the strip shrinks about its own centre, slides along its length, and only
    // then turns about an axis through the origin, so a tipped strip flies along the tilted
    // direction. At flight 0.5 its scale is 0.875, at 1 it is 0.
    Matrix4 move = Matrix4::Translation(c.Scale(-1))
                       .Then(Matrix4::Scaling(1 - m.flight * m.flight * m.flight))
                       .Then(Matrix4::Translation(c))
                       .Then(vertical ? Matrix4::Translation(0, offset, 0) : Matrix4::Translation(offset, 0, 0))
                       .Then(vertical ? Matrix4::RotationX(tip) : Matrix4::RotationY(tip));
    // Spreads the strips across their length using the common t, so they part and close together.
    // At t = 0.5 each centre is twice as far from the middle.
    if (stretch) {
      const double s = std::sin(kPi * t);
      move = move.Then(vertical ? Matrix4::Translation(c.x * s, 0, 0) : Matrix4::Translation(0, c.y * s, 0));
    }
    strips[i].Transform(move);
  }
  frame.DrawByDepth(strips);
  return true;
}

}  // namespace effectlib::kelvoran
