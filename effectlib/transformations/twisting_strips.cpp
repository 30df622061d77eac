// Louvers, louver grid and twist: grids of the twisting strip system.
#include <cmath>
#include <numbers>

#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/engine3d/twist_system.h"
#include "effectlib/transformations/effect_tables.h"
#include "effectlib/transformations/transitions.h"

namespace effectlib::kelvoran {
namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

D3DJalousie::D3DJalousie() : BaseEffect(kJalousieTable) {}

bool D3DJalousie::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                         VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  enum { kShading, kSlices, kCohesion, kOrientation, kReverse, kFog, kGlow, kBackground };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const float shading = ReadSlider(host, kShading);
  const int n = static_cast<int>(1 + 29 * ReadSlider(host, kSlices));
  const double g = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const bool vertical = ReadMenu(host, kOrientation) == 1;
  const bool reverse = ReadCheck(host, kReverse);
  const int32_t background = ReadMenu(host, kBackground);
  const double fog = 1 - std::pow(1 - static_cast<double>(ReadSlider(host, kFog)), 2);
  const double glow = ReadSlider(host, kGlow);

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, ShadingAmbient(shading), 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(background, 0);
  const GlowingPair pictures(frame.a, frame.b, fog > 0 || glow > 0, frame.p, fog, glow, allocator);
  QuadMesh grid = frame.Grid(vertical ? n : 1, vertical ? 1 : n, pictures.a, pictures.b, vertical ? 0 : 1, true);
  grid.FlipTextureX(vertical);
  TwistSystem(grid).Draw(scene_, frame.p, FaceInterpolation(), g, vertical, false);
  return true;
}

D3DMNJalousie::D3DMNJalousie() : BaseEffect(kMNJalousieTable) {}

bool D3DMNJalousie::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator*) {
  enum { kShading, kColumns, kRows, kCohesion, kDepth, kRotation, kTilt, kReverse, kBackground };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const float shading = ReadSlider(host, kShading);
  const int columns = static_cast<int>(1 + 19 * ReadSlider(host, kColumns));
  const int rows = static_cast<int>(1 + 19 * ReadSlider(host, kRows));
  const double g = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const bool horizontal = ReadMenu(host, kRotation) == 1;
  const bool reverse = ReadCheck(host, kReverse);
  const int32_t background = ReadMenu(host, kBackground);
  const PointValue tilt = ReadPoint(host, kTilt);
  const double depth = ReadSlider(host, kDepth);

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, ShadingAmbient(shading), 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(background, 0);
  QuadMesh grid = frame.Grid(columns, rows, &frame.a, &frame.b, horizontal ? 0 : 1, true);
  grid.FlipTextureX(horizontal);
  scene_.SetWorldTransform(MakeSwingTransform(frame.p, depth, tilt.x, 1 - tilt.y));
  TwistSystem(grid).Draw(scene_, frame.p, FaceInterpolation(), g, horizontal, false);
  return true;
}

D3DTwist::D3DTwist() : BaseEffect(kTwistTable) {}

bool D3DTwist::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                      VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  enum { kShading, kSlices, kCohesion, kDepth, kAxis, kRotate, kFlip, kReverse, kFog, kGlow, kBackground };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const float shading = ReadSlider(host, kShading);
  const int n = static_cast<int>(1 + 39 * ReadSlider(host, kSlices));
  const double g = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const double depth = ReadSlider(host, kDepth);
  const bool vertical = ReadMenu(host, kAxis) == 0;
  const bool rotate = ReadCheck(host, kRotate);
  const bool flip = ReadCheck(host, kFlip);
  const bool reverse = ReadCheck(host, kReverse);
  const double fog = ReadSlider(host, kFog), glow = ReadSlider(host, kGlow);
  const int32_t background = ReadMenu(host, kBackground);

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, ShadingAmbient(shading), 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  const double t = frame.p;
  // Items past the menu clear like the transparent one.
  frame.DrawBackgroundItem(background == 0 || background == 1 ? background : 2, 0);
  const GlowingPair pictures(frame.a, frame.b, fog > 0, t, fog, glow, allocator);
  const QuadMesh grid = frame.Grid(vertical ? 1 : n, vertical ? n : 1, pictures.a, pictures.b, vertical ? 0 : 1, true);
  Matrix4 world;
  if (rotate) world = world.Then(Matrix4::RotationZ(t * kPi));
  if (flip) world = world.Then(Matrix4::RotationX(2 * t * kPi));
  if (depth > 0) world = world.Then(Matrix4::Translation(0, 0, std::sin(t * kPi) * -5 * depth));
  scene_.SetWorldTransform(world);
  TwistSystem(grid).Draw(scene_, t, FaceInterpolation(), g, vertical, false);
  return true;
}

}  // namespace effectlib::kelvoran
