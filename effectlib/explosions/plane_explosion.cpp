// Plane explosion: a tilted plane of source A bursts into pieces, with trails.
#include "effectlib/explosions/transitions.h"

#include <algorithm>

#include "effectlib/engine3d/box_mesh.h"
#include "effectlib/engine3d/motion_blur.h"
#include "effectlib/engine3d/particle_system.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/framework/fail_softly.h"

namespace effectlib::kaboral {
namespace {

// Descriptors and presets, as stored: sliders 0..1, menus item numbers, check boxes 0 or 1.
constexpr ParamSpec kParams[] = {
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.4f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.3f).At(66, 0, 48, 30),
    Slider("Delay").Range(0, 100).Decimals(1).Stored(0.25f).At(132, 0, 48, 30),
    Slider("Speed").Range(0, 100).Decimals(1).Stored(0.26f).At(198, 0, 48, 30),
    Slider("Trail count").Range(0, 5).Decimals(0).Stored(1.0f).At(264, 0, 48, 30),
    Slider("Trail spacing").Range(0, 100).Decimals(1).Stored(1.0f).At(0, 90, 48, 30),
    Point("Tilt", 0.5f, 0.5f).At(66, 90, 180, 30),
    Check("Reverse", false).At(264, 140, 60, 10),
};
constexpr const char* kPresetNames[] = {
    "Angled Explosion",
    "Big Blast",
    "Explode with Trails",
    "Five by Five",
    "Grow from Corners",
    "Grow from Sides",
    "Grow from Top and Bottom",
    "Materialize",
    "Quad Assemble",
    "Recede to Corners",
    "Six Falling Pillars",
    "Ten Fingers",
    "Zoom In",
};
// Rows follow kPresetNames and cells follow kParams, so a parameter or preset that is added or
// moved has to change in step here. The first row cuts the plane into 4 by 4 pieces: 1 + trunc(19
// times 0.165) is 4 columns and 1 + trunc(19 times 0.17) is 4 rows.
constexpr PresetCell kPresets[][8] = {
    {V(0.165f), V(0.17f), V(0.39f), V(0.485f), V(0.385f), V(0.37f), P(0.802f, 0.186f), V(0)},
    {V(1), V(1), V(0), V(0.485f), V(0), V(0), P(0.5f, 0.5f), V(0)},
    {V(0.315f), V(0.25f), V(0.25f), V(0.26f), V(0.535f), V(0.46f), P(0.5f, 0.5f), V(0)},
    {V(0.255f), V(0.26f), V(0), V(0), V(0.205f), V(1), P(0.802f, 0.186f), V(0)},
    {V(0.09f), V(0.08f), V(0), V(0), V(0), V(0), P(0.5f, 0.5f), V(1)},
    {V(0.07f), V(0.01f), V(0), V(0), V(0), V(0), P(0.5f, 0.5f), V(1)},
    {V(0.03f), V(0.055f), V(0), V(0), V(0), V(0), P(0.5f, 0.5f), V(1)},
    {V(0.845f), V(0.785f), V(0), V(0.485f), V(0.2f), V(0.135f), P(0.5f, 0.5f), V(1)},
    {V(0.085f), V(0.065f), V(0.39f), V(0.485f), V(0.385f), V(0.37f), P(0.907f, 0.791f), V(1)},
    {V(0.105f), V(0.085f), V(0), V(0), V(0.22f), V(0.45f), P(0.5f, 0.5f), V(0)},
    {V(0.27f), V(0), V(0), V(0), V(0.715f), V(0.63f), P(0.5f, 0.5f), V(0)},
    {V(0.075f), V(0.26f), V(0), V(0), V(0), V(0), P(0.5f, 0.5f), V(1)},
    {V(0), V(0.01f), V(0.39f), V(0.485f), V(1), V(0.695f), P(0.5f, 0.5f), V(1)},
};
constexpr auto kCells = PresetCells(kParams, kPresets);
constexpr EffectTable kTable{.name = "3D Plane Explosion", .flags = 10, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

D3DPlaneExplode::D3DPlaneExplode() : BaseEffect(kTable) {}

// At a = 0 this is the identity, so the transition starts from the untouched picture. As a grows
// the plane turns, shrinks by 1 - a squared and moves back. With a = 0.25, b = 1 and e = 1 the
// turn about X is 0.75 radians, the scale 0.9375 and the push 2.5. The translation comes last so
// that neither the turns nor the scale alter it.
Matrix4 D3DPlaneExplode::TiltTransform(double a, double b, double c, double e) {
  return Matrix4::RotationX(3 * a * (2 * e - 1) * (2 * b - 1))
      .Then(Matrix4::RotationY(3 * a * (2 * b - 1) * (2 * c - 1)))
      .Then(Matrix4::Scaling(1 - a * a))
      .Then(Matrix4::Translation(0, 0, -10 * a));
}

// Drawing goes through the blur, which is given this effect to render, and Render then draws the
// plane for the progress it is handed.
bool D3DPlaneExplode::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                              VideoFrame* destination, const FrameInfo* info) {
  enum { kTrailCount = 4, kTrailSpacing = 5, kReverse = 7 };
  if (info == nullptr) return false;
  MemoryAllocator allocator(host);
  // The scene borrows a local object here, so the pointer has to be cleared again before this
  // method returns.
  scene_.allocator = &allocator;
  MotionBlurEffect blur;
  blur.trailCount = ReadSlider(host, kTrailCount);
  blur.trailSpacing = 2 * ReadSlider(host, kTrailSpacing);
  blur.effect = this;
  // Reverse is split in two: the sources change places here and Render turns the progress. At
  // progress 0 Render then gets B as its first source and progress 1, whose end picture is its
  // second source, A, so the transition still runs from A to B. Doing one half alone would start
  // it from the wrong picture.
  const bool reverse = ReadCheck(host, kReverse);
  const bool result = FailSoftly(false, [&] {
    return blur.Apply(host, reverse ? source_b : source_a, reverse ? source_a : source_b, destination, info->progress,
                      &allocator);
  });
  scene_.allocator = nullptr;
  return result;
}

bool D3DPlaneExplode::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                             VideoFrame* destination, double progress, MemoryAllocator*) {
  // The order must match kParams, since these values index the settings. Process repeats three of
  // them with explicit numbers, which have to move along.
  enum { kColumns, kRows, kDelay, kSpeed, kTrailCount, kTrailSpacing, kTilt, kReverse };
  const int32_t columns = 1 + static_cast<int32_t>(19.0 * ReadSlider(host, kColumns));
  const int32_t rows = 1 + static_cast<int32_t>(19.0 * ReadSlider(host, kRows));
  const double d = ReadSlider(host, kDelay), speed = ReadSlider(host, kSpeed);
  const PointValue tilt = ReadPoint(host, kTilt);
  // The sources come exchanged from Process; only the progress turns here.
  if (ReadCheck(host, kReverse)) progress = 1 - progress;
  if (!UsableFrames(source_a, source_b, destination)) return false;
  // The progress has already been turned above, so the frame is told not to invert it again.
  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, false, 0.4, 6, Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  scene_.DrawBackground(frame.b, 0);

  // The tilt stops growing once progress reaches the delay, and the plane keeps that pose while it
  // bursts. The centre point (0.5, 0.5) gives no rotation, because both 2c - 1 and 2e - 1 are then
  // 0.
  const Matrix4 plane = TiltTransform(std::min(frame.p, d), 1.0, 1.0 - tilt.x, tilt.y);
  const std::array<Vec3, 4> c = scene_.ViewCorners();
  const double burst = BurstTime(frame.p, d);
  const bool cut = burst >= 0;
  // Until the burst begins, one quad is enough for the flat plane; the cells are needed once the
  // pieces part.
  QuadMesh grid = BuildGridMesh(c[0], c[1], c[2], c[3], cut ? columns : 1, cut ? rows : 1, &frame.a, &frame.a, 0);
  // The tilt must be applied before the pieces are built, so that they start from the tilted
  // plane.
  grid.Transform(plane);
  // The speed factor runs from 1 to 11, so it stays above zero even with the slider at 0; the
  // default 0.26 gives 3.6.
  if (cut)
    BuildRadialPieces(grid, 10 * speed + 1).Draw(scene_, burst, FaceInterpolation(), true);
  else
    scene_.DrawMesh(grid, FaceInterpolation());
  return true;
}

}  // namespace effectlib::kaboral
