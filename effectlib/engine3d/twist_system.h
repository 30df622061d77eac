// Turns the strips of a flat mesh one after another through half a turn about
// their own centres, so that their fronts give way to their backs.
#pragma once

#include "effectlib/engine3d/quad_mesh.h"

namespace effectlib::engine3d {

class Scene3D;

class TwistSystem {
 public:
  // Copies the strips; their order is the turning order.
  explicit TwistSystem(const QuadMesh& mesh) : strips_(mesh) {}
  virtual ~TwistSystem() = default;

  // Strip i of n turns during [s_i, s_i + h] with h = 1 / (g + (1 - g) n)
  // and s_i = (1 - g) h i: by pi (t - s_i) / h, negated when reverse, about
  // the vertical axis or else the horizontal one through its centroid. The
  // turned strips are drawn back to front.
  void Draw(Scene3D& scene, double t, int interpolation, double cohesion, bool vertical_axis, bool reverse) const;
  // The strips turned for progress t, in turning order.
  std::vector<QuadFace> Turn(double t, double cohesion, bool vertical_axis, bool reverse) const;

 private:
  QuadMesh strips_;
};

}  // namespace effectlib::engine3d
