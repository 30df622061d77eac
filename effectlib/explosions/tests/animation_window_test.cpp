/*
 * Checks which part of a transition's progress from 0 to 1 belongs to item i of n, and how Locate
 * places a time against it.
 */
#include "effectlib/explosions/animation_window.h"

#include <gtest/gtest.h>

namespace effectlib::kaboral {
namespace {

TEST(AnimationWindow, StartDurationAndPlace) {
  struct Case {
    int32_t n, i;
    double c, start, duration;
  } cases[] = {{5, 3, 1, 0, 1}, {4, 0, 0, 0, 0.25}, {4, 3, 0, 0.75, 0.25}, {3, 2, 0.5, 2 * 0.5 * 0.5, 0.5}};
  for (const Case& c : cases) {
    const AnimationWindow w(c.n, c.i, c.c);
    EXPECT_DOUBLE_EQ(w.start, c.start);
    EXPECT_DOUBLE_EQ(w.duration, c.duration);
    double t = -1;
    // Both edges lie outside the window: its start still gives -1, its end already 1.
    EXPECT_EQ(w.Locate(w.start, t), -1);
    EXPECT_EQ(w.Locate(w.start + w.duration, t), 1);
    EXPECT_EQ(w.Locate(w.start + w.duration / 4, t), 0);
    EXPECT_DOUBLE_EQ(t, 0.25);
  }
}

}  // namespace
}  // namespace effectlib::kaboral
