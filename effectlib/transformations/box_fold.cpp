#include <cmath>
#include <numbers>
#include <utility>

#include "effectlib/engine3d/box_mesh.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/transformations/effect_tables.h"
#include "effectlib/transformations/transitions.h"

namespace effectlib::kelvoran {
namespace {

constexpr double kPi = std::numbers::pi;
enum { kFront, kRight, kBack, kLeft, kTop, kBottom };

// A turn about the line through `at` along the x axis (about X) or the y
// axis (about Y).
Matrix4 TurnAbout(const Vec3& at, bool about_x, double angle) {
  return Matrix4::Translation(at.Scale(-1))
      .Then(about_x ? Matrix4::RotationX(angle) : Matrix4::RotationY(angle))
      .Then(Matrix4::Translation(at));
}

}  // namespace

D3DBoxInversion::D3DBoxInversion() : BaseEffect(kBoxInversionTable) {}

Matrix4 D3DBoxInversion::Swing(double s, double k, double c, double d, double aspect) {
  const double sigma = std::sin(kPi * s);
  const double r = sigma * kPi * 0.5 * k;
  const double beta = (2 * c - 1) * r * 0.3;
  const double gamma = (2 * d - 1) * r * 0.2;
  return Matrix4::RotationZ(beta)
      .Then(Matrix4::RotationX(gamma))
      .Then(Matrix4::RotationY(beta))
      .Then(Matrix4::Translation(0, -0.6 * k * sigma, -10 * k * sigma))
      .Then(Matrix4::Translation(0, 0, -2 * aspect * std::sin(kPi * s / 2)));
}

double D3DBoxInversion::FoldPhase(double s, double w) {
  const double z = (1 - w) / 2;
  if (s < z) return 0;
  if (s > 1 - z) return 1;
  return (s - z) / w;
}

void D3DBoxInversion::Fold(std::vector<QuadFace>& box, double theta) {
  if (box.size() != 6) return;
  const Vec3 right = box[kRight].Centroid(), left = box[kLeft].Centroid();
  const Vec3 top = box[kTop].Centroid(), bottom = box[kBottom].Centroid();
  const Vec3 hinge = box[kBack].vertices()[0];
  const Matrix4 top_turn = TurnAbout({0, top.y, 0}, true, -theta);
  box[kRight].Transform(TurnAbout({right.x, 0, 0}, false, theta));
  box[kLeft].Transform(TurnAbout({left.x, 0, 0}, false, -theta));
  box[kBottom].Transform(TurnAbout({0, bottom.y, 0}, true, theta));
  // The back turns about the edge it shares with the top, then with the top.
  box[kBack].Transform(TurnAbout({0, hinge.y, hinge.z}, true, -theta).Then(top_turn));
  box[kTop].Transform(top_turn);
}

bool D3DBoxInversion::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                             VideoFrame* destination, double progress, MemoryAllocator*) {
  enum { kSpeed, kDepth, kTilt, kReverse, kBackground };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const double w = (1 - ReadSlider(host, kSpeed)) * 0.9 + 0.1;
  const PointValue tilt = ReadPoint(host, kTilt);
  const double k = 1.5 * ReadSlider(host, kDepth) + 0.1;
  const bool reverse = ReadCheck(host, kReverse);
  const int32_t background = ReadMenu(host, kBackground);

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, static_cast<double>(0.05f), 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(background, 0);
  const double aspect = scene_.aspect();
  std::vector<QuadFace> box =
      BuildBoxMesh({scene_.TopLeftCorner(), scene_.TopRightCorner(), scene_.BottomRightCorner(),
                    scene_.BottomLeftCorner()},
                   -2 * aspect, &frame.a, &frame.b, 0)
          .GetFaces();
  // The builder gives front, back, right, ...; the fold takes front, right, back, ...
  std::swap(box[1], box[2]);
  const double s = EaseInOut(frame.p, 1.8, 0.4);
  scene_.SetWorldTransform(Swing(s, k, 1.0 - tilt.x, tilt.y, aspect));
  Fold(box, kPi * FoldPhase(s, w));
  frame.DrawByDepth(box);
  return true;
}

}  // namespace effectlib::kelvoran
