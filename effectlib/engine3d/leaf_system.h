// Leaves: single faces that fly to a target point within their own time
// windows while they flutter and shrink.
#pragma once

#include <vector>

#include "effectlib/engine3d/math3d.h"
#include "effectlib/engine3d/quad_mesh.h"

namespace effectlib::engine3d {

class Scene3D;

class Leave3D {
 public:
  // Start and end times are clamped to 0..1.
  Leave3D(const QuadFace& face, double target_x, double target_y, double target_z, double spin, double shrink,
          double start_time, double end_time, double vanish_time, double axis_mode);
  virtual ~Leave3D() = default;
  Leave3D(const Leave3D&) = default;
  Leave3D& operator=(const Leave3D&) = default;

  // Axis mode 0: a turn by `angle` about the axis across the flight
  // direction; otherwise x = axisMode turns about Y by x angle, then about X
  // by -0.5 x angle (0.5 - x).
  Matrix4 Flutter(double angle) const;
  // The identity outside [startTime, endTime) and from vanishTime on (when
  // it is above 0); inside, with e the window's local time: about the
  // face's centroid s, shrink by shrink e and flutter by e spin (negated
  // when the flight goes left), then move by e (target - s).
  Matrix4 GetTransform(double t) const;
  QuadFace FaceAt(double t) const;

  QuadFace face;
  Vec3 target;
  double spin, shrink, startTime, endTime, vanishTime, axisMode;
};

class LeaveSystem {
 public:
  virtual ~LeaveSystem() = default;
  void Add(const Leave3D& leaf) { leaves_.push_back(leaf); }
  // The leaves not yet vanished at t, farthest first; with a depth window
  // above 0 only faces whose centroid z lies strictly within it.
  void Draw(Scene3D& scene, double t, int interpolation) const;
  const std::vector<Leave3D>& leaves() const { return leaves_; }

  double depthWindow = 0;

 private:
  std::vector<Leave3D> leaves_;
};

// Sorts faces and keys together by key with a stable bubble sort (smallest
// first when ascending); nothing when the lists differ in length.
void SortFacesByKey(std::vector<QuadFace>& faces, std::vector<double>& keys, bool ascending);

}  // namespace effectlib::engine3d
