/*
 * Checks the image allocator's row padding, its refusal of bad sizes and that null can be freed.
 */
#include "platform/imaging/alloc.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(Alloc, StepAlignedAndSizesChecked) {
  int step = -1;
  uint8_t* p = fxi::AllocImage(3, 2, 4, &step);
  ASSERT_NE(p, nullptr);
  // A row holds 3 * 4 = 12 bytes; the rest is padding.
  EXPECT_EQ(step, 32);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % fxi::kRowAlign, 0u);
  p[step * 2 - 1] = 1;
  fxi::FreeImage(p);
  EXPECT_EQ(fxi::AllocImage(0, 2, 4, &step), nullptr);
  EXPECT_EQ(step, 0);
  EXPECT_EQ(fxi::AllocImage(4, -1, 4, &step), nullptr);
  EXPECT_EQ(fxi::AllocImage(1 << 20, 1 << 20, 4, &step), nullptr);
  fxi::FreeImage(nullptr);
}
