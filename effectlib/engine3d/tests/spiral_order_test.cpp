/*
 * Compares the clockwise inward walk over small grids with hand-written lists of cell indices.
 */
#include "effectlib/engine3d/spiral_order.h"

#include <gtest/gtest.h>

namespace effectlib::engine3d {
namespace {

TEST(SpiralOrder, ClockwiseFromTheTopLeft) {
  struct Case {
    int32_t columns, rows;
    // Cells are numbered row by row: in 3 x 3, 5 lies under 2.
    std::vector<int32_t> order;
  } cases[] = {
      {3, 3, {0, 1, 2, 5, 8, 7, 6, 3, 4}}, {4, 1, {0, 1, 2, 3}}, {1, 3, {0, 1, 2}},
      {3, 2, {0, 1, 2, 5, 4, 3}},          {1, 1, {0}},          {0, 4, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SpiralOrder(c.columns, c.rows, nullptr), c.order) << c.columns;
}

}  // namespace
}  // namespace effectlib::engine3d
