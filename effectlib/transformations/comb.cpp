#include <algorithm>
#include <cmath>
#include <numbers>

#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/transformations/effect_tables.h"
#include "effectlib/transformations/transitions.h"

namespace effectlib::kelvoran {
namespace {

constexpr double kPi = std::numbers::pi;
enum { kSlices, kCohesion, kDepth, kOrientation, kReverse, kStretch, kFlight, kDelay, kAngle, kFog, kGlow };

}  // namespace

D3DComb::D3DComb() : BaseEffect(kCombTable) {}

D3DComb::Motion D3DComb::StripMotion(int i, int n, double g, double u, double t) {
  const double o = StaggeredProgress(i, n, g, t);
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
  const double delay = 0.9 * ReadSlider(host, kDelay) + 0.05;
  const double angle = ReadSlider(host, kAngle) / 2.0;
  const double fog = ReadSlider(host, kFog), glow = ReadSlider(host, kGlow);

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, static_cast<double>(0.6f), 5,
                        Scene3D::kTwoSided);
  const double t = frame.p;
  // At exactly 0 the strips lie at rest over the second picture.
  if ((t < 0 || t >= 1) && frame.DrawEnd()) return true;
  scene_.DrawBackground(frame.b, 0);

  ImageBuffer glowing;
  const ImageBuffer* texture =
      (fog > 0 || glow > 0) && GlowingCopy(frame.a, t, fog, glow, allocator, glowing) ? &glowing : &frame.a;
  std::vector<QuadFace> strips =
      frame.Grid(vertical ? n : 1, vertical ? 1 : n, texture, texture, vertical ? 1 : 0, true).GetFaces();
  scene_.SetWorldTransform(depth > 0 ? Matrix4::Translation(0, 0, -5 * depth * std::sin(kPi * t)) : Matrix4());
  for (size_t i = 0; i < strips.size(); ++i) {
    const Motion m = StripMotion(static_cast<int>(i), n, g, delay, t);
    const double side = i % 2 == 0 ? 1 : -1;
    const double tip = side * m.tip * kPi * angle;
    const double offset = side * m.flight * flight;
    const Vec3 c = strips[i].Centroid();
    Matrix4 move = Matrix4::Translation(c.Scale(-1))
                       .Then(Matrix4::Scaling(1 - m.flight * m.flight * m.flight))
                       .Then(Matrix4::Translation(c))
                       .Then(vertical ? Matrix4::Translation(0, offset, 0) : Matrix4::Translation(offset, 0, 0))
                       .Then(vertical ? Matrix4::RotationX(tip) : Matrix4::RotationY(tip));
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
