/*
 * Checks when one part of a staggered animation starts and ends, and how a time is placed against
 * that window.
 */
#include "effectlib/engine3d/animation_window.h"

#include <gtest/gtest.h>

namespace effectlib::engine3d {
namespace {

TEST(AnimationWindow, StartDurationAndPlace) {
  struct Case {
    // The rows fit duration = 1 / (1 + (n - 1)(1 - c)) and start = i (1 - c) duration: n = 3, i =
    // 2, c = 0.5 gives 0.5 for both.
    int32_t n, i;
    double c, start, duration;
  } cases[] = {{5, 3, 1, 0, 1}, {4, 0, 0, 0, 0.25}, {4, 3, 0, 0.75, 0.25}, {3, 2, 0.5, 2 * 0.5 * 0.5, 0.5}};
  for (const Case& c : cases) {
    const AnimationWindow w(c.n, c.i, c.c);
    EXPECT_DOUBLE_EQ(w.start, c.start);
    EXPECT_DOUBLE_EQ(w.duration, c.duration);
    double t = -1;
    // Both ends count as outside, so the start itself answers -1 and the end 1.
    EXPECT_EQ(w.Locate(w.start, t), -1);
    EXPECT_EQ(w.Locate(w.start + w.duration, t), 1);
    EXPECT_EQ(w.Locate(w.start + w.duration / 4, t), 0);
    EXPECT_DOUBLE_EQ(t, 0.25);
  }
}

TEST(AnimationWindow, ProgressIsTheFractionDone) {
  struct Case {
    // The index comes before the count here, the reverse of the constructor's order.
    int i, k;
    double c, t, done;
  };
  const Case cases[] = {{2, 4, 0, 0.5, 0},    {2, 4, 0, 0.625, 0.5}, {2, 4, 0, 0.75, 1},  // [0.5, 0.75]
                        {0, 1, 0, 0.3, 0.3},  {0, 1, 0.7, 0.3, 0.3},                     // one part: the whole
                        {9, 10, 1, 0.4, 0.4}, {0, 10, 1, 0.4, 0.4},                      // cohesion 1: together
                        {29, 30, 0, 29.0 / 30, 0}, {29, 30, 0, 1, 1}};
  for (const Case& c : cases)
    EXPECT_NEAR(AnimationWindow(c.k, c.i, c.c).Progress(c.t), c.done, 1e-12) << c.i << " " << c.t;
}

}  // namespace
}  // namespace effectlib::engine3d
