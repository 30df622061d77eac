/*
 * Staggers n equal time windows across progress 0 to 1 and places a given progress within one of
 * them.
 */
#include "effectlib/explosions/animation_window.h"

namespace effectlib::kaboral {

// start reads duration, so duration must stay declared first; n = 4, c = 0.5 gives 0.4, and face 3
// runs from 0.6 to 1.
AnimationWindow::AnimationWindow(int32_t n, int32_t i, double c)
    : duration(1 / (c + n * (1 - c))), start(i * (1 - c) * duration) {}

int AnimationWindow::Locate(double p, double& t) const {
  // t is written only when 0 is returned.
  if (p <= start) return -1;
  if (p >= start + duration) return 1;
  t = (p - start) / duration;
  return 0;
}

}  // namespace effectlib::kaboral
