// Box explosion: a spinning box of source A bursts into pieces.
#include "effectlib/explosions/transitions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effectlib/engine3d/box_mesh.h"
#include "effectlib/engine3d/particle_system.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/explosions/texture_fade.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::kaboral {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr ParamSpec kParams[] = {
    Slider("Delay").Range(0, 100).Stored(0.51f).At(0, 0, 48, 30),
    Slider("Force").Range(0, 100).Stored(0.225f).At(66, 0, 48, 30),
    Slider("Rotation").Range(-100, 100).Stored(0.25f).At(132, 0, 48, 30),
    Slider("Fog").Range(0, 100).Stored(0).At(0, 120, 48, 30),
    Slider("Glow").Range(0, 100).Stored(0).At(66, 120, 48, 30),
    Check("Reverse", false).At(0, 90, 114, 10),
};
// The order here is the row order of kPresets, so the two arrays have to be edited together.
constexpr const char* kPresetNames[] = {
    "Alien Attack",
    "Assembled From Metal",
    "Break Apart",
    "Extreme Force",
    "Recede To Zero",
    "Slow Spin Right",
    "Smooth Reassemble",
    "Spinning Lights",
    "Spinning Out Of Control",
    "Zoom In",
};
// A row can be read through Render: "Recede To Zero" has delay 1, so no burst comes before the
// end, and rotation 0.5, which gives r = 0. The box then only moves away and shrinks by 1 - p^2,
// to 0.75 at p = 0.5. "Zoom In" differs from it in the reverse cell alone.
constexpr PresetCell kPresets[][6] = {
    {V(0.995f), V(0.47f), V(0), V(0), V(1), V(1)},
    {V(0.35f), V(0.12f), V(0.565f), V(1), V(1), V(1)},
    {V(0.235f), V(0), V(0.43f), V(0), V(0), V(0)},
    {V(0.55f), V(0.96f), V(0.315f), V(0), V(0), V(0)},
    {V(1), V(0.14f), V(0.5f), V(0), V(0), V(0)},
    {V(0.51f), V(0.225f), V(0.57f), V(0), V(0), V(0)},
    {V(0.51f), V(0), V(0.455f), V(0), V(0), V(1)},
    {V(0.35f), V(0.12f), V(0.695f), V(1), V(0), V(0)},
    {V(0.995f), V(0.47f), V(1), V(0), V(0), V(0)},
    {V(1), V(0.14f), V(0.5f), V(0), V(0), V(1)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Box Explosion", .flags = 10, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

constexpr double kPi = std::numbers::pi;

}  // namespace

D3DBoxExplode::D3DBoxExplode() : BaseEffect(kTable) {}

Matrix4 D3DBoxExplode::BoxTransform(double p, double r, double half_depth, double d) {
  const double m = std::min(p, d);
  // For a delay of 0.5 and p = 0.75 this is 0.2 pi, about 0.63, which r then multiplies for both
  // axes. A delay of 1 takes the zero branch and avoids dividing by zero.
  const double w = p > d && d < 1 ? 0.4 * kPi * (p - d) / (1 - d) : 0;
  const double z1 = p < d ? -15 * p * p : -15 * d - 15 * (p - d) * (1 - p) * (1 - p);
  // The steps apply from first to last. Turning and scaling must stay between the two half_depth
  // shifts, or the box would swing about its front face instead of its centre.
  return Matrix4::Translation(0, 0, half_depth)
      .Then(Matrix4::RotationX(r * (std::sin(static_cast<double>(3.14f) * m) + w)))
      .Then(Matrix4::RotationY(r * static_cast<double>(6.28f) * m + r * w))
      .Then(Matrix4::Scaling(1 - m * m))
      .Then(Matrix4::Translation(0, 0, -half_depth))
      .Then(Matrix4::Translation(0, 0, z1));
}

bool D3DBoxExplode::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  // The list follows kParams, which the preset cells follow too; all three change together.
  enum { kDelay, kForce, kRotation, kFog, kGlow, kReverse };
  const double d = ReadSlider(host, kDelay), force = ReadSlider(host, kForce);
  // The stored 0.25 gives (2.5 - 5) * 0.5 = -1.25, and 0.5 means no spin.
  const double r = (10.0 * ReadSlider(host, kRotation) - 5) * 0.5;
  const float fog = ReadSlider(host, kFog), glow = ReadSlider(host, kGlow);
  const bool reverse = ReadCheck(host, kReverse);
  if (!UsableFrames(source_a, source_b, destination)) return false;
  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, 0, 10, 0);
  if (frame.DrawEnd()) return true;
  scene_.DrawBackground(frame.b, 0);

  const ImageBuffer* texture = &frame.a;
  ImageBuffer g;
  // With both sliders at 0 the box is textured straight from image a and no copy is allocated.
  if (glow > 0 || fog > 0) {
    // The sine brings the effect up from nothing to its full amount at p = 0.5 and down again. On
    // failure the render stops with only the background drawn.
    if (!GlowingCopyOfA(frame, fog, glow, std::sin(frame.p * 3.1415), allocator, g)) return false;
    texture = &g;
  }
  const double aspect = scene_.aspect();
  QuadMesh box = BuildBoxMesh(scene_.ViewCorners(), -2 * aspect, texture, texture, 0);
  // The half depth of aspect is half the 2 * aspect the box was built with, and has to stay so.
  box.Transform(BoxTransform(frame.p, r, aspect * 1.0, d));
  const double burst = BurstTime(frame.p, d);
  // The burst time is negative until the delay is reached, so the same value both picks the branch
  // and drives the pieces.
  if (burst >= 0) {
    scene_.flags = Scene3D::kTwoSided;
    // The force term runs from 1 to 11, so pieces still get 1 at slider 0; the stored 0.225 gives
    // 3.25. They take 0.4 of the box's rotation, so r = -1.25 becomes -0.5.
    BuildBoxPieces(box, 10 * force + 1, 0.4 * r).Draw(scene_, burst, FaceInterpolation(), true);
  } else {
    scene_.flags = 0;
    scene_.DrawMesh(box, FaceInterpolation());
  }
  return true;
}

}  // namespace effectlib::kaboral
