/*
 * Staggers the progress of several items within one transition and turns a shading slider into an
 * ambient level, giving 0 outside the range 0..1.
 */
#include <algorithm>

#include "effectlib/transformations/transitions.h"

namespace effectlib::kelvoran {

// Item k - 1 ends exactly at t = 1. With c = 1 all items run together, with c = 0 one after
// another; k = 4 and c = 0.5 give w = 0.4, so item 1 runs from 0.2 to 0.6.
double StaggeredProgress(int i, int k, double c, double t) {
  const double w = 1 / (c + (1 - c) * k);
  const double o = i * (1 - c) * w;
  if (t <= o) return 0;
  if (t >= o + w) return 1;
  return (t - o) / w;
}

double ShadingAmbient(float v) {
  const double a = 1 - static_cast<double>(v);
  return a >= 0 && a <= 1 ? a : 0;
}

}  // namespace effectlib::kelvoran
