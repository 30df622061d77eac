/*
 * Provides the vector and matrix arithmetic that poses faces, along with easing, camera swing and
 * coordinate snapping. Transforms are built by chaining Then, which lists steps in the order they
 * act on a point, although the matrix product is written the other way round. Nothing here keeps
 * shared state.
 */
#include "effectlib/engine3d/math3d.h"

#include <cmath>
#include <numbers>

namespace effectlib::engine3d {

Vec3& Vec3::Normalize() {
  const double length = std::sqrt(x * x + y * y + z * z);
  // The negated test also sends a NaN length to the zero vector.
  if (!(length >= 1e-6)) {
    x = y = z = 0;
  } else {
    x /= length, y /= length, z /= length;
  }
  return *this;
}

Vec3 Vec3::TriangleNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
  // The order of the corners sets the sign: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
  Vec3 n = b.Subtract(a).Cross(c.Subtract(a));
  n.Normalize();
  return n;
}

void Matrix4::SetZero() {
  for (auto& row : m)
    for (double& v : row) v = 0;
}

void Matrix4::SetIdentity() {
  SetZero();
  m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1;
}

// In all three rotations a positive angle turns clockwise seen from the positive end of the axis;
// here +y moves towards -z. Callers rely on these signs.
void Matrix4::SetRotationX(double angle) {
  SetIdentity();
  const double c = std::cos(angle), s = std::sin(angle);
  m[1][1] = c, m[1][2] = s, m[2][1] = -s, m[2][2] = c;
}

void Matrix4::SetRotationY(double angle) {
  SetIdentity();
  const double c = std::cos(angle), s = std::sin(angle);
  m[0][0] = c, m[0][2] = -s, m[2][0] = s, m[2][2] = c;
}

void Matrix4::SetRotationZ(double angle) {
  SetIdentity();
  const double c = std::cos(angle), s = std::sin(angle);
  m[0][0] = c, m[0][1] = s, m[1][0] = -s, m[1][1] = c;
}

void Matrix4::SetTranslation(double x, double y, double z) {
  SetIdentity();
  m[0][3] = x, m[1][3] = y, m[2][3] = z;
}

void Matrix4::SetScale(double s) {
  SetIdentity();
  m[0][0] = m[1][1] = m[2][2] = s;
}

void Matrix4::TransformPoint(Vec3& out, double x, double y, double z) const {
  double r[4];
  for (int i = 0; i < 4; ++i) r[i] = m[i][0] * x + m[i][1] * y + m[i][2] * z + m[i][3];
  const double w = r[3];
  // A w near zero leaves the coordinates undivided instead of blowing them up.
  if (w != 1 && std::fabs(w) > 1e-6) {
    r[0] /= w, r[1] /= w, r[2] /= w;
  }
  out = {r[0], r[1], r[2]};
}

void Matrix4::Multiply(Matrix4& out, const Matrix4& other) const {
  Matrix4 product;  // out may be this or other
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      // The other matrix stands on the left, so this one reaches the column vector first.
      for (int k = 0; k < 4; ++k) sum += other.m[r][k] * m[k][c];
      product.m[r][c] = sum;
    }
  out = product;
}

Matrix4 Matrix4::RotationX(double angle) {
  Matrix4 r;
  r.SetRotationX(angle);
  return r;
}

Matrix4 Matrix4::RotationY(double angle) {
  Matrix4 r;
  r.SetRotationY(angle);
  return r;
}

Matrix4 Matrix4::RotationZ(double angle) {
  Matrix4 r;
  r.SetRotationZ(angle);
  return r;
}

Matrix4 Matrix4::Translation(double x, double y, double z) {
  Matrix4 r;
  r.SetTranslation(x, y, z);
  return r;
}

Matrix4 Matrix4::Scaling(double s) {
  Matrix4 r;
  r.SetScale(s);
  return r;
}

double EaseInOut(double t, double exponent, double edge) {
  // The floor keeps 1 / exponent finite in the upper branch.
  if (exponent < 0.01) exponent = 0.01;
  if (edge > 0.5) edge = 0.5;
  if (edge <= 0 || exponent == 1) return t;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  if (t <= edge) {
    const double f = t / edge;
    // Fades from the power curve to the straight line, so the two meet at the edge. With exponent
    // 2 and edge 0.2, t = 0.1 gives f = 0.5 and 0.2 * 0.25 * 0.5 + 0.1 * 0.5 = 0.075.
    return edge * std::pow(f, exponent) * (1 - f) + t * f;
  }
  if (t >= 1 - edge) {
    const double f = (t - (1 - edge)) / edge;
    // Uses the inverse exponent and fades from the line to the curve, ending at 1.
    return (edge * std::pow(f, 1 / exponent) + (1 - edge)) * f + t * (1 - f);
  }
  return t;
}

Matrix4 MakeSwingTransform(double progress, double strength, double x, double y) {
  // The sine is zero at both ends (up to rounding), so the swing starts and finishes at rest and
  // peaks at progress 0.5.
  const double s = std::sin(progress * std::numbers::pi);
  const double a = s * std::numbers::pi * 0.6 * strength;
  // A centred point, 0.5, gives no turn; 0 and 1 swing in opposite directions.
  const double ay = (2 * x - 1) * a;
  const double ax = (2 * y - 1) * a;
  const double az = 0.2 * ay;
  const Matrix4 push = Matrix4::Translation(0, 0, -10 * strength * s);
  return Matrix4::RotationZ(az).Then(Matrix4::RotationX(ax)).Then(Matrix4::RotationY(ay)).Then(push);
}

double SnapNearInteger(double v) {
  constexpr double kNear = 0.00001;
  if (v > 0) {
    const double i = std::trunc(v);
    const double above = std::trunc(v + kNear);
    // Catches values just below an integer: 2.999995 becomes 3. The next test catches those just
    // above: 3.000005 also becomes 3.
    if (above > i) return above;
    if (std::trunc(v - kNear) < i) return i;
    return v - kNear > 0 ? v : 0;
  }
  return (v == 0 || v < -kNear) ? v : 0;  // NaN becomes 0
}

}  // namespace effectlib::engine3d
