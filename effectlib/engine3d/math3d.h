// Points, directions and 4 x 4 transforms of the 3-D engine, in doubles.
//
// Scene space: x to the right, y up, the view plane at z = 0. Matrices are
// stored row by row and act on column vectors (x, y, z, 1): the translation
// is m[0][3], m[1][3], m[2][3] and w comes from row 3. In a product A x B the
// right-hand factor acts first.
#pragma once

namespace effectlib::engine3d {

struct Vec3 {
  double x = 0, y = 0, z = 0;

  Vec3 Add(const Vec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
  Vec3 Subtract(const Vec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
  Vec3 Scale(double s) const { return {x * s, y * s, z * s}; }
  double Dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
  Vec3 Cross(const Vec3& v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
  // Divides by the length in place; shorter than 1e-6 becomes (0, 0, 0).
  Vec3& Normalize();
  // Normalised (b - a) x (c - a); zero for a degenerate triangle.
  static Vec3 TriangleNormal(const Vec3& a, const Vec3& b, const Vec3& c);
};

struct Matrix4 {
  double m[4][4];

  Matrix4() { SetIdentity(); }
  void SetZero();
  void SetIdentity();
  // Angles in radians.
  void SetRotationX(double angle);  // m11 = cos, m12 = sin, m21 = -sin, m22 = cos
  void SetRotationY(double angle);  // m00 = cos, m02 = -sin, m20 = sin, m22 = cos
  void SetRotationZ(double angle);  // m00 = cos, m01 = sin, m10 = -sin, m11 = cos
  void SetTranslation(double x, double y, double z);
  void SetScale(double s);  // uniform in x, y and z
  // Divides by w only when w is not exactly 1 and |w| > 1e-6.
  void TransformPoint(Vec3& out, double x, double y, double z) const;
  Vec3 TransformPoint(const Vec3& p) const {
    Vec3 out;
    TransformPoint(out, p.x, p.y, p.z);
    return out;
  }
  // out = other x this: transforming by out is this first, then other.
  void Multiply(Matrix4& out, const Matrix4& other) const;
  // This first, then next (next x this).
  Matrix4 Then(const Matrix4& next) const {
    Matrix4 out;
    Multiply(out, next);
    return out;
  }

  static Matrix4 RotationX(double angle);
  static Matrix4 RotationY(double angle);
  static Matrix4 RotationZ(double angle);
  static Matrix4 Translation(double x, double y, double z);
  static Matrix4 Translation(const Vec3& v) { return Translation(v.x, v.y, v.z); }
  static Matrix4 Scaling(double s);
};

// Ramp that bends t near both ends within `edge` and is linear between.
// An edge of 0 or below, or an exponent of exactly 1 (after raising it to at
// least 0.01), returns t unchanged and unclamped; otherwise t is clamped to
// 0..1 and the edge to at most 0.5.
double EaseInOut(double t, double exponent, double edge);

// Camera swing of a transition: T x RotationY(ay) x RotationX(ax) x
// RotationZ(0.2 ay) with A = sin(progress pi) pi 0.6 strength,
// ay = (2x - 1) A, ax = (2y - 1) A and T pushing back by 10 strength
// sin(progress pi) along -z. x and y are a point parameter in 0..1.
Matrix4 MakeSwingTransform(double progress, double strength, double x, double y);

// Screen coordinates within 0.00001 of a positive integer become that
// integer, those within 0.00001 of 0 become 0; others are kept.
double SnapNearInteger(double v);

}  // namespace effectlib::engine3d
