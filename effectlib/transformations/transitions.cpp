#include <algorithm>

#include "effectlib/transformations/transitions.h"

namespace effectlib::kelvoran {

double StaggeredProgress(int i, int k, double c, double t) {
  const double w = 1 / (c + (1 - c) * k);
  const double o = i * (1 - c) * w;
  if (t <= o) return 0;
  if (t >= o + w) return 1;
  return (t - o) / w;
}

QuadFace ViewCard(const Scene3D& scene, const ImageBuffer* front, const ImageBuffer* back, int32_t back_mode) {
  return QuadFace({scene.TopLeftCorner(), scene.TopRightCorner(), scene.BottomRightCorner(), scene.BottomLeftCorner()},
                  TexRect{}, TexRect{}, front, back, back_mode);
}

double ShadingAmbient(float v) {
  const double a = 1 - static_cast<double>(v);
  return a >= 0 && a <= 1 ? a : 0;
}

}  // namespace effectlib::kelvoran
