#include <cmath>
#include <numbers>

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

}  // namespace effectlib::kelvoran
