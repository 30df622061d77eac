/*
 * Stateless helpers that exchange textures, centre transforms, and turn progress and sliders into
 * usable values.
 */
#include "effectlib/explosions/spiral_tiles.h"

#include <utility>

namespace effectlib::kaboral {

void SwapTextures(QuadFace& face) { std::swap(face.texture1, face.texture2); }

Matrix4 About(const Vec3& c, const Matrix4& m) {
  return Matrix4::Translation(c.Scale(-1)).Then(m).Then(Matrix4::Translation(c));
}

double RemapProgress(double p, double depth) {
  const double a = 0.2 * depth;
  // With depth 1, a is 0.2 and p = 0.35 gives 0.15 / 0.6 = 0.25.
  return p < a ? 0 : (p > 1 - a ? 1 : (p - a) / (1 - 2 * a));
}

int32_t Cells(IVideoHost* host, const BaseEffect& e, int index, double span) {
  return static_cast<int32_t>(span * e.ReadSlider(host, index) + 1);
}

}  // namespace effectlib::kaboral
