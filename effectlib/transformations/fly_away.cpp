#include <cmath>
#include <numbers>

#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/framework/image_operations.h"
#include "effectlib/transformations/effect_tables.h"
#include "effectlib/transformations/transitions.h"

namespace effectlib::kelvoran {
namespace {

constexpr double kPi = std::numbers::pi;
enum { kDistance, kTarget, kFog, kGlow, kReverse, kVanish };

}  // namespace

D3DFlyAway::D3DFlyAway() : BaseEffect(kFlyAwayTable) {}

Matrix4 D3DFlyAway::WorldTransform(double t, double v, double x, double y_up, double aspect) {
  const double e = t < 0.5 ? std::sqrt(2 * t) : 1;
  const double d = t * (0.9 * v + 0.1) * 100 * e;
  const int turns = static_cast<int>(2.9 * v);
  const double spin = turns < 1 ? 1 : t;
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

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, static_cast<double>(0.3f),
                        5.2, 0);
  if (frame.DrawEnd()) return true;
  const double t = frame.p;
  scene_.DrawBackground(frame.b, 0);
  const QuadFace card = ViewCard(scene_, &frame.a, nullptr, 0);
  scene_.SetWorldTransform(WorldTransform(t, distance, target.x, 1 - target.y, scene_.aspect()));
  scene_.flags |= Scene3D::kTwoSided;
  const double g = t < 0.5 ? std::sin(3.1415 * t) : 1;
  AddDreamGlow(scene_, g * fog * frame.a.height * 0.2 * t, g * fog, g * glow, allocator);
  scene_.DrawFace(card, FaceInterpolation(), false);
  if (vanish) {
    const double q = t * t;
    BlendImages(frame.b, frame.destination, frame.destination, static_cast<float>(q), static_cast<float>(1 - q));
  }
  return true;
}

}  // namespace effectlib::kelvoran
