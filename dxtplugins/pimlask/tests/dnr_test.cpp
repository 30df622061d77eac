#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dxtplugins/pimlask/dnr.h"
#include "platform/base/tests/test_frames.h"

namespace pimlask {
namespace {

using fx::test::View;


// One byte through the filter: previous p, current c.
int Filter(int p, int c, int threshold) {
  uint8_t out[4] = {static_cast<uint8_t>(c), 0, 0, 0}, prev[4] = {static_cast<uint8_t>(p), 0, 0, 0};
  DnrFilterRows({out, 4, 1, 1}, prev, threshold / 2 + 1, threshold);
  EXPECT_EQ(out[0], prev[0]);
  return out[0];
}

// Worked by hand. threshold 1: L = H = 1; threshold 10: L = 6, H = 10; threshold 4: L = 3.
TEST(DnrFilter, HandWorkedValues) {
  EXPECT_EQ(Filter(100, 100, 1), 100);  // (300 + 100 + 2) >> 2
  EXPECT_EQ(Filter(100, 101, 1), 100);  // 403 >> 2
  EXPECT_EQ(Filter(101, 100, 1), 101);  // 405 >> 2
  EXPECT_EQ(Filter(100, 102, 1), 102);  // d 2 > H passes
  EXPECT_EQ(Filter(100, 106, 10), 102);  // d 6 <= L: 408 >> 2
  EXPECT_EQ(Filter(100, 107, 10), 104);  // L < d <= H: (314 * 21845) >> 16
  EXPECT_EQ(Filter(100, 110, 10), 106);  // (320 * 21845) >> 16
  EXPECT_EQ(Filter(100, 111, 10), 111);  // d 11 > H
  EXPECT_EQ(Filter(255, 250, 10), 254);  // 1017 >> 2
  EXPECT_EQ(Filter(0, 3, 4), 1);         // 5 >> 2
  EXPECT_EQ(Filter(0, 4, 4), 2);         // (8 * 21845) >> 16
  EXPECT_EQ(Filter(255, 255, 31), 255);
}

TEST(DnrEngine, ThresholdZeroPassesAndKeepsThePreviousFrame) {
  DnrEngine e;
  ASSERT_TRUE(e.Init(3, 2, 24));
  std::vector<uint32_t> in(6, 0x40404040u), out(6);
  e.threshold = 0;
  e.Process(View(in, 3, 2), View(out, 3, 2));
  EXPECT_EQ(out, in);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(e.previous()[i], 0);
}

TEST(DnrEngine, StillPictureConvergesAndCutsPass) {
  DnrEngine e;
  ASSERT_TRUE(e.Init(4, 3, 48));
  e.threshold = 31;
  std::vector<uint32_t> still(12, 0x0a0a0a0au), out(12);
  // Compared with black at first: 10 is within L = 16, so (0 + 10 + 2) >> 2 = 3.
  e.Process(View(still, 4, 3), View(out, 4, 3));
  EXPECT_EQ(out[0], 0x03030303u);
  uint32_t last = out[0];
  for (int i = 0; i < 30; ++i) {
    e.Process(View(still, 4, 3), View(out, 4, 3));
    EXPECT_GE(out[0] & 0xff, last & 0xff);
    last = out[0];
  }
  EXPECT_GE(out[0] & 0xff, 8u);  // (3p + c + 2) >> 2 settles within a level or two of 10
  // A cut: bytes that differ by more than the threshold pass unchanged.
  std::vector<uint32_t> cut(12, 0xc8c8c8c8u);
  e.Process(View(cut, 4, 3), View(out, 4, 3));
  EXPECT_EQ(out, cut);
  for (int i = 0; i < 48; ++i) EXPECT_EQ(e.previous()[i], 0xc8);
}

TEST(DnrEngine, PitchesSizesAndAllocation) {
  DnrEngine e;
  EXPECT_FALSE(e.Ready(2, 2));
  EXPECT_FALSE(e.Init(2, 2, 15));  // size must match
  EXPECT_FALSE(e.Init(0, 2, 0));
  EXPECT_FALSE(e.Init(1 << 30, 1 << 30, static_cast<size_t>(-1) & ~static_cast<size_t>(3)));
  // Without a buffer frames pass unchanged.
  std::vector<uint32_t> in(4, 0x12345678u), out(4);
  e.threshold = 10;
  e.Process(View(in, 2, 2), View(out, 2, 2));
  EXPECT_EQ(out, in);
  // Bottom-up output through a negative pitch; the previous frame is packed.
  ASSERT_TRUE(e.Init(2, 2, 16));
  std::vector<uint32_t> frame = {0x04040404u, 0x08080808u, 0x0c0c0c0cu, 0x10101010u}, down(4), up(4);
  e.Process(View(frame, 2, 2), View(down, 2, 2));
  DnrEngine f;
  ASSERT_TRUE(f.Init(2, 2, 16));
  f.threshold = 10;
  f.Process(View(frame, 2, 2), {up.data() + 2, -8, 2, 2});
  EXPECT_EQ(down[0], up[2]);
  EXPECT_EQ(down[3], up[1]);
  EXPECT_EQ(0, std::memcmp(e.previous(), f.previous(), 16));
  // 1 x 1.
  ASSERT_TRUE(e.Init(1, 1, 4));
  uint32_t one = 0x80808080u, o = 0;
  e.Process({&one, 4, 1, 1}, {&o, 4, 1, 1});
  EXPECT_EQ(o, 0x80808080u);  // 128 from black passes at threshold 10
  e.Free();
  EXPECT_FALSE(e.Ready(1, 1));
}

TEST(DnrPresets, Table) {
  EXPECT_EQ(kDnrPresets[0].threshold, 10);
  EXPECT_EQ(kDnrPresets[1].threshold, 5);
  EXPECT_EQ(kDnrPresets[2].threshold, 20);
}

}  // namespace
}  // namespace pimlask
