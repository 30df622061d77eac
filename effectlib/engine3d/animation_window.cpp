/*
 * Maps overall progress to one part's local progress, through a window fixed at construction.
 */
#include "effectlib/engine3d/animation_window.h"

namespace effectlib::engine3d {

// The last window ends at 1: n = 3 and c = 0.5 give duration 0.5 and starts 0, 0.25, 0.5.
AnimationWindow::AnimationWindow(int32_t n, int32_t i, double c)
    : duration(1 / (c + n * (1 - c))), start(i * (1 - c) * duration) {}

int AnimationWindow::Locate(double p, double& t) const {
  if (p <= start) return -1;
  if (p >= start + duration) return 1;
  t = (p - start) / duration;
  return 0;
}

double AnimationWindow::Progress(double p) const {
  double t = 0;
  const int where = Locate(p, t);
  return where < 0 ? 0 : (where > 0 ? 1 : t);
}

}  // namespace effectlib::engine3d
