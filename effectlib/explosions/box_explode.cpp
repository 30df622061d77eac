/*
 * Draws source A as a solid box or a tilted plane over source B and, once progress reaches the
 * delay, breaks it into pieces. Both renders follow the same path: read the parameters, check the
 * frames, draw the ends directly, lay down the background, move the mesh, then draw it whole or
 * hand it to a piece system. The plane's Process puts a motion blur around its Render, so the work
 * of reversing is split between the two: Process exchanges the sources and Render turns the
 * progress.
 */
#include "effectlib/explosions/box_explode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effectlib/engine3d/box_mesh.h"
#include "effectlib/engine3d/dream_glow.h"
#include "effectlib/engine3d/motion_blur.h"
#include "effectlib/engine3d/particle_system.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/explosions/effect_tables.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::kaboral {
namespace {

constexpr double kPi = std::numbers::pi;

// Clockwise from the top left, the order in which both mesh builders receive them.
std::array<Vec3, 4> FrameCorners(const Scene3D& scene) {
  return {scene.TopLeftCorner(), scene.TopRightCorner(), scene.BottomRightCorner(), scene.BottomLeftCorner()};
}

// The burst's time once the delay is over, or -1 before it.
double BurstTime(double p, double delay) { return delay <= p && delay < 1 ? (p - delay) / (1 - delay) : -1; }

}  // namespace

D3DBoxExplode::D3DBoxExplode() : BaseEffect(kBoxExplodeTable) {}
D3DPlaneExplode::D3DPlaneExplode() : BaseEffect(kPlaneExplodeTable) {}

Matrix4 D3DBoxExplode::BoxTransform(double p, double r, double half_depth, double d) {
  // Holding m at the delay stops the shrinking and the main spin there; with a delay of 0.5 the
  // scale stays at 1 - 0.25 = 0.75.
  const double m = std::min(p, d);
  // The extra turn grows from 0 to 0.4 pi between the delay and the end. The test d < 1 keeps the
  // division from meeting zero.
  const double w = p > d && d < 1 ? 0.4 * kPi * (p - d) / (1 - d) : 0;
  const double z1 = p < d ? -15 * p * p : -15 * d - 15 * (p - d) * (1 - p) * (1 - p);
  return Matrix4::Translation(0, 0, half_depth)
      .Then(Matrix4::RotationX(r * (std::sin(static_cast<double>(3.14f) * m) + w)))
      .Then(Matrix4::RotationY(r * static_cast<double>(6.28f) * m + r * w))
      .Then(Matrix4::Scaling(1 - m * m))
      .Then(Matrix4::Translation(0, 0, -half_depth))
      .Then(Matrix4::Translation(0, 0, z1));
}

bool D3DBoxExplode::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  enum { kDelay, kForce, kRotation, kFog, kGlow, kReverse };
  const double d = ReadSlider(host, kDelay), force = ReadSlider(host, kForce);
  // Gives -2.5..2.5 with no rotation at slider 0.5; below that the box spins the other way.
  const double r = (10.0 * ReadSlider(host, kRotation) - 5) * 0.5;
  const float fog = ReadSlider(host, kFog), glow = ReadSlider(host, kGlow);
  const bool reverse = ReadCheck(host, kReverse);
  if (!UsableFrames(source_a, source_b, destination)) return false;
  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, 0, 10, 0);
  if (frame.DrawEnd()) return true;
  scene_.DrawBackground(frame.b, 0);

  const ImageBuffer* texture = &frame.a;
  // Declared outside the block because the mesh is textured from it by pointer, so it must live
  // until the drawing is done.
  ImageBuffer g;
  if (glow > 0 || fog > 0) {
    const ImageBuffer& dst = frame.destination;
    if (!g.Allocate(dst.width, dst.height, dst.bytes_per_pixel, allocator, frame.a.tag)) return false;
    CopyImage(frame.a, g);
    // Close to 0 at both ends and 1 halfway, so the effect fades in and out. Fog sets both radius
    // and strength while glow sets only the tint: fog 0.5 on a height of 480 gives a radius of 48
    // at the middle.
    const double s = std::sin(frame.p * 3.1415);
    PRDreamGlowEffect effect;
    effect.radius = static_cast<int32_t>(g.height * fog * s * static_cast<double>(0.2f));
    effect.glowStrength = static_cast<float>(fog * s);
    effect.tint = static_cast<float>(glow * s);
    effect.allocator = allocator;
    effect.Apply(g);
    texture = &g;
  }
  const double aspect = scene_.aspect();
  // The depth of 2 * aspect belongs with the half depth of aspect passed below; if they part, the
  // box no longer turns about its centre.
  QuadMesh box = BuildBoxMesh(FrameCorners(scene_), -2 * aspect, texture, texture, 0);
  box.Transform(BoxTransform(frame.p, r, aspect * 1.0, d));
  const double burst = BurstTime(frame.p, d);
  if (burst >= 0) {
    // Loose pieces can turn their backs to the viewer, so both sides are drawn; the closed box
    // goes without this flag.
    scene_.flags = Scene3D::kTwoSided;
    BuildBoxPieces(box, 10 * force + 1, 0.4 * r).Draw(scene_, burst, FaceInterpolation(), true);
  } else {
    scene_.flags = 0;
    scene_.DrawMesh(box, FaceInterpolation());
  }
  return true;
}

// With b = 1, as Render passes it, a tilt point in the middle gives no turn. At a = 0.5 and e = 1
// the turn about X is 1.5 radians, the scale 0.75 and the shift -5.
Matrix4 D3DPlaneExplode::TiltTransform(double a, double b, double c, double e) {
  return Matrix4::RotationX(3 * a * (2 * e - 1) * (2 * b - 1))
      .Then(Matrix4::RotationY(3 * a * (2 * b - 1) * (2 * c - 1)))
      .Then(Matrix4::Scaling(1 - a * a))
      .Then(Matrix4::Translation(0, 0, -10 * a));
}

bool D3DPlaneExplode::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                              VideoFrame* destination, const FrameInfo* info) {
  // These positions must agree with the longer list in Render.
  enum { kTrailCount = 4, kTrailSpacing = 5, kReverse = 7 };
  if (info == nullptr) return false;
  MemoryAllocator allocator(host);
  // The allocator is a local, so the scene's pointer to it is reset before returning.
  scene_.allocator = &allocator;
  MotionBlurEffect blur;
  blur.trailCount = ReadSlider(host, kTrailCount);
  blur.trailSpacing = 2 * ReadSlider(host, kTrailSpacing);
  blur.effect = this;
  const bool reverse = ReadCheck(host, kReverse);
  const bool result = blur.Apply(host, reverse ? source_b : source_a, reverse ? source_a : source_b, destination,
                                 info->progress, &allocator);
  scene_.allocator = nullptr;
  return result;
}

bool D3DPlaneExplode::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                             VideoFrame* destination, double progress, MemoryAllocator*) {
  enum { kColumns, kRows, kDelay, kSpeed, kTrailCount, kTrailSpacing, kTilt, kReverse };
  const int32_t columns = 1 + static_cast<int32_t>(19.0 * ReadSlider(host, kColumns));
  const int32_t rows = 1 + static_cast<int32_t>(19.0 * ReadSlider(host, kRows));
  const double d = ReadSlider(host, kDelay), speed = ReadSlider(host, kSpeed);
  const PointValue tilt = ReadPoint(host, kTilt);
  // The sources come exchanged from Process; only the progress turns here.
  if (ReadCheck(host, kReverse)) progress = 1 - progress;
  if (!UsableFrames(source_a, source_b, destination)) return false;
  // Swap is false because sources and progress are both already reversed; passing reverse would
  // undo that.
  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, false, 0.4, 6, Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  scene_.DrawBackground(frame.b, 0);

  // The tilt stops at the delay, so the pieces start from where the plane last stood.
  const Matrix4 plane = TiltTransform(std::min(frame.p, d), 1.0, 1.0 - tilt.x, tilt.y);
  const std::array<Vec3, 4> c = FrameCorners(scene_);
  const double burst = BurstTime(frame.p, d);
  const bool cut = burst >= 0;
  // A flat plane needs a single face until the burst; only then is it cut into columns x rows.
  QuadMesh grid = BuildGridMesh(c[0], c[1], c[2], c[3], cut ? columns : 1, cut ? rows : 1, &frame.a, &frame.a, 0);
  grid.Transform(plane);
  if (cut)
    BuildRadialPieces(grid, 10 * speed + 1).Draw(scene_, burst, FaceInterpolation(), true);
  else
    scene_.DrawMesh(grid, FaceInterpolation());
  return true;
}

}  // namespace effectlib::kaboral
