/*
 * Moves single faces towards their targets and draws them in depth order. Each leaf's pose is
 * computed from its untouched source face and the time alone, so times may be asked for in any
 * order. Draw poses the leaves that have not vanished, sorts them by their moved positions and
 * passes the scene the faces with an index order. A separate helper sorts faces by keys the caller
 * supplies.
 */
#include "effectlib/engine3d/leaf_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "effectlib/engine3d/scene.h"

namespace effectlib::engine3d {

Leave3D::Leave3D(const QuadFace& face, double x, double y, double z, double spin, double shrink, double start_time,
                 double end_time, double vanish_time, double axis_mode)
    : face(face), target{x, y, z}, spin(spin), shrink(shrink), startTime(std::clamp(start_time, 0.0, 1.0)),
      endTime(std::clamp(end_time, 0.0, 1.0)), vanishTime(vanish_time), axisMode(axis_mode) {}

// For mode 0 the flight direction is turned onto the x axis, the flutter turns about Y, and the
// first turn is undone. An upward flight gives m = -pi/2, so the leaf flutters about a horizontal
// axis.
Matrix4 Leave3D::Flutter(double a) const {
  if (axisMode == 0) {
    Vec3 d = target.Subtract(face.Centroid());
    d.Normalize();
    // Rounding can push d.x just past 1, where acos would return NaN; hence the clamp.
    double m = std::acos(std::clamp(d.x, -1.0, 1.0));
    if (d.y >= 0) m = -m;
    return Matrix4::RotationZ(-m).Then(Matrix4::RotationY(a)).Then(Matrix4::RotationZ(m));
  }
  const double x = axisMode;
  return Matrix4::RotationY(x * a).Then(Matrix4::RotationX(-0.5 * x * a * (0.5 - x)));
}

Matrix4 Leave3D::GetTransform(double t) const {
  t = std::clamp(t, 0.0, 1.0);
  // Requiring startTime <= t < endTime also guarantees a non-zero divisor for e below. After
  // endTime the leaf is back at its starting place unless it has vanished.
  if (!(startTime <= t && t < endTime) || (vanishTime > 0 && t >= vanishTime) || vanishTime < 0) return Matrix4();
  const Vec3 s = face.Centroid();
  Vec3 heading = target.Subtract(s);
  heading.Normalize();
  const double sign = heading.x < 0 ? -1 : 1;
  // In a window of 0.2 to 0.6, t = 0.3 gives e = 0.25.
  const double e = (t - startTime) / (endTime - startTime);
  // The centroid goes to the origin first so that shrinking and fluttering leave it in place; the
  // flight must come last or it would be scaled and turned too.
  return Matrix4::Translation(s.Scale(-1))
      .Then(Matrix4::Scaling(1 - shrink * e))
      .Then(Flutter(e * spin * sign))
      .Then(Matrix4::Translation(s))
      .Then(Matrix4::Translation(target.Subtract(s).Scale(e)));
}

QuadFace Leave3D::FaceAt(double t) const {
  QuadFace moved = face;
  moved.Transform(GetTransform(t));
  return moved;
}

void LeaveSystem::Draw(Scene3D& scene, double t, int interpolation) const {
  std::vector<QuadFace> faces;
  for (const Leave3D& leaf : leaves_)
    if (leaf.vanishTime == 0 || leaf.vanishTime > t) faces.push_back(leaf.FaceAt(t));
  std::vector<int> order;
  for (int i : SortFacesByDepth(faces)) {
    const double z = faces[i].Centroid().z;
    // Only indices are filtered, so they stay valid for faces. A negative window lets nothing
    // through.
    if (depthWindow == 0 || (z > -depthWindow && z < depthWindow)) order.push_back(i);
  }
  scene.DrawFaces(faces, order, interpolation);
}

void SortFacesByKey(std::vector<QuadFace>& faces, std::vector<double>& keys, bool ascending) {
  if (faces.size() != keys.size()) return;
  // Each pass carries the last key in sort order to the end, so the next can stop one earlier. The
  // strict comparison leaves equal keys in their order.
  for (size_t pass = keys.size(); pass > 1; --pass) {
    bool swapped = false;
    for (size_t j = 0; j + 1 < pass; ++j)
      if (ascending ? keys[j] > keys[j + 1] : keys[j] < keys[j + 1]) {
        std::swap(keys[j], keys[j + 1]);
        std::swap(faces[j], faces[j + 1]);
        swapped = true;
      }
    if (!swapped) break;
  }
}

}  // namespace effectlib::engine3d
