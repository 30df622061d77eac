// The twisting strip system of the louvers, the louver grid and the twist:
// the strips of a flat mesh turn one after another through half a turn about
// their own centres, so that their fronts give way to their backs.
#pragma once

#include <vector>

#include "effectlib/engine3d/quad_mesh.h"
#include "effectlib/engine3d/scene.h"

namespace effectlib::kelvoran {

class TwistSystem {
 public:
  // Copies the strips; their order is the turning order.
  explicit TwistSystem(const engine3d::QuadMesh& mesh) : strips_(mesh) {}
  virtual ~TwistSystem() = default;

  // Strip i of n turns during [s_i, s_i + h] with h = 1 / (g + (1 - g) n)
  // and s_i = (1 - g) h i: by pi (t - s_i) / h, negated when reverse, about
  // the vertical axis or else the horizontal one through its centroid. The
  // turned strips are drawn back to front.
  void Draw(engine3d::Scene3D& scene, double t, int interpolation, double cohesion, bool vertical_axis,
            bool reverse) const;
  // The strips turned for progress t, in turning order.
  std::vector<engine3d::QuadFace> Turn(double t, double cohesion, bool vertical_axis, bool reverse) const;

 private:
  engine3d::QuadMesh strips_;
};

}  // namespace effectlib::kelvoran
