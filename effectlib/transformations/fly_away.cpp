// Fly away: the first picture flies away as one card towards a target point.
#include "effectlib/transformations/transitions.h"

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::kelvoran {
namespace {

// Descriptors and presets, in shown units: sliders as their range shows them, menus item numbers, check boxes 0 or 1.
constexpr ParamSpec kParams[] = {
    Slider("Distance").Range(0, 100).Decimals(1).Shown(35).At(0, 0, 48, 30),
    Point("Flight target", 0.5f, 0.5f).At(66, 0, 180, 30),
    Slider("Fog").Range(0, 100).Decimals(1).Shown(69.5f).At(0, 90, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Shown(80.5f).At(66, 90, 48, 30),
    Check("Reverse", false).At(165, 130, 114, 10),
    Check("Vanish", true).At(165, 100, 114, 10),
};
constexpr const char* kPresetNames[] = {
    "Bottom Left In",
    "Bottom Left Out",
    "Bottom Right In",
    "Bottom Right Out",
    "Fog In",
    "Fog Out",
    "Reset To None",
    "Shimmer In",
    "Shimmer Out",
    "Top Left In",
    "Top Left Out",
    "Top Right In",
    "Top Right Out",
};
// The fifth cell is Reverse, which is what separates the corner \"In\" rows from their \"Out\"
// partners. Points have y growing downwards: P(0, 1) is the bottom left corner.
constexpr PresetCell kPresets[][6] = {
    {V(75), P(0, 1), V(0), V(0), V(1), V(1)},
    {V(75), P(0, 1), V(0), V(0), V(0), V(1)},
    {V(75), P(1, 1), V(0), V(0), V(1), V(1)},
    {V(75), P(1, 1), V(0), V(0), V(0), V(1)},
    {V(0), P(0.5f, 0.5f), V(100), V(0), V(1), V(0)},
    {V(0), P(0.5f, 0.5f), V(100), V(0), V(0), V(0)},
    {V(0), P(0.5f, 0.5f), V(0), V(0), V(0), V(0)},
    {V(14.5f), P(0.5f, 0.5f), V(44.5f), V(100), V(1), V(0)},
    {V(14.5f), P(0.5f, 0.5f), V(55), V(100), V(0), V(0)},
    {V(75), P(0, 0), V(0), V(0), V(1), V(1)},
    {V(75), P(0, 0), V(0), V(0), V(0), V(1)},
    {V(75), P(1, 0), V(0), V(0), V(1), V(1)},
    {V(75), P(1, 0), V(0), V(0), V(0), V(1)},
};
constexpr auto kCells = PresetCells(kParams, kPresets, Units::kShown);
constexpr EffectTable kTable{.name = "3D Fly Away", .flags = 2, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;
enum { kDistance, kTarget, kFog, kGlow, kReverse, kVanish };

}  // namespace

D3DFlyAway::D3DFlyAway() : BaseEffect(kTable) {}

// The turns come before the translation, so the card spins about its own centre instead of
// circling the origin. Both sideways offsets are proportional to d, which keeps the flight on a
// straight line. At t = 1 and v = 0.75, d is 0.775 * 100 = 77.5, and even v = 0 ends 10 units
// away.
Matrix4 D3DFlyAway::WorldTransform(double t, double v, double x, double y_up, double aspect) {
  // Slows the first half and meets the constant 1 without a step, since sqrt(2 * 0.5) = 1.
  const double e = t < 0.5 ? std::sqrt(2 * t) : 1;
  const double d = t * (0.9 * v + 0.1) * 100 * e;
  // Truncation gives 0, 1 or 2 extra half turns for v in 0..1: v = 0.35 gives 1 and v = 0.75 gives
  // 2. The factor 2.9 keeps v = 1 from reaching 3.
  const int turns = static_cast<int>(2.9 * v);
  // With extra half turns the tumble about X follows t * t and so starts later. Either way it ends
  // at half a turn.
  const double spin = turns < 1 ? 1 : t;
  // The added quarter turn leaves the card side-on to the z axis at t = 1, whatever the number of
  // half turns.
  return Matrix4::RotationY(t * (turns * kPi + kPi / 2) * e)
      .Then(Matrix4::RotationX(spin * e * t * kPi))
      .Then(Matrix4::Translation(0.3 * (x - 0.5) * aspect * d, -0.3 * (y_up - 0.5) * d, -d));
}

bool D3DFlyAway::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                        VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const double distance = ReadSlider(host, kDistance);
  const PointValue target = ReadPoint(host, kTarget);
  const bool reverse = ReadCheck(host, kReverse);
  const bool vanish = ReadCheck(host, kVanish);
  const double fog = ReadSlider(host, kFog), glow = ReadSlider(host, kGlow);

  // Reverse goes into the frame, so the code below works with frame.a, frame.b and frame.p and not
  // with the raw sources and progress.
  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, static_cast<double>(0.3f),
                        5.2, 0);
  if (frame.DrawEnd()) return true;
  const double t = frame.p;
  scene_.DrawBackground(frame.b, 0);
  const QuadFace card = ViewCard(scene_, &frame.a, nullptr, 0);
  // Turns the downward y of the point into the upward y that WorldTransform takes: a target of (0,
  // 0) arrives as y_up = 1.
  scene_.SetWorldTransform(WorldTransform(t, distance, target.x, 1 - target.y, scene_.aspect()));
  // Has to be set before DrawFace, because the spinning card turns its back to the viewer. The |=
  // keeps the flags already set.
  scene_.flags |= Scene3D::kTwoSided;
  // Rises to full strength at the middle and stays there, unlike the flip, where the effect fades
  // again.
  const double g = t < 0.5 ? std::sin(3.1415 * t) : 1;
  // The extra t makes the first amount grow for the whole flight: at t = 0.5 with full fog and a
  // height of 1000 it is about 100.
  AddDreamGlow(scene_, g * fog * frame.a.height * 0.2 * t, g * fog, g * glow, allocator);
  scene_.DrawFace(card, FaceInterpolation(), false);
  // The card still has a finite distance at the end, so this fades the finished image into the
  // second picture. It must follow DrawFace, as it reads and rewrites the destination. The weights
  // add up to 1: at t = 0.5 they are 0.25 and 0.75.
  if (vanish) {
    const double q = t * t;
    BlendImages(frame.b, frame.destination, frame.destination, static_cast<float>(q), static_cast<float>(1 - q));
  }
  return true;
}

}  // namespace effectlib::kelvoran
