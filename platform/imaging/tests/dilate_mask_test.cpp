#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/imaging/lib.h"
#include "platform/imaging/tests/random_bytes.h"
#include "platform/imaging/tests/vector_paths.h"

namespace {

using fxi::testing::Random;

// The disc of diameter m: (x - c)^2 + (y - c)^2 <= c^2, c = m / 2.
std::vector<uint8_t> Disc(int m) {
  std::vector<uint8_t> mask(static_cast<size_t>(m) * m);
  const int c = m / 2;
  for (int y = 0; y < m; ++y)
    for (int x = 0; x < m; ++x) mask[static_cast<size_t>(y) * m + x] = (x - c) * (x - c) + (y - c) * (y - c) <= c * c;
  return mask;
}

TEST(DilateMask, SmallCaseByHand) {
  // 4 x 1 pixels, one byte varying; a mask of the left neighbour only
  // (anchor on the unset element): each pixel takes its left neighbour, the
  // first one its own value (edge replicated).
  std::vector<uint8_t> src = {1, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0, 7, 0, 0, 200};
  const uint8_t mask[2] = {1, 0};
  std::vector<uint8_t> out(16, 0xEE);
  ASSERT_TRUE(fxi::DilateMask_8u_C4R(src.data(), 16, out.data(), 16, {4, 1}, mask, {2, 1}, 1, 0));
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0, 0}));
}

TEST(DilateMask, MatchesTheReferenceLoopBitForBit) {
  struct Case {
    int w, h;
    std::vector<uint8_t> mask;
    int mw, mh, ax, ay;
  };
  std::vector<Case> cases = {
      {1, 1, Disc(5), 5, 5, 2, 2},
      {13, 7, Disc(1), 1, 1, 0, 0},
      {17, 11, Disc(3), 3, 3, 1, 1},
      {40, 23, Disc(9), 9, 9, 4, 4},
      {9, 30, Disc(21), 21, 21, 10, 10},  // mask larger than the image
      {31, 17, Disc(12), 12, 12, 6, 6},   // even diameter
      // rows with several runs and an empty row, anchored off the centre
      {25, 19, {1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0}, 6, 3, 5, 0},
      {83, 9, Disc(15), 15, 15, 7, 7},  // rows past the vector steps, odd tails
  };
  uint32_t seed = 1;
  for (const Case& c : cases) {
    const auto src = Random(static_cast<size_t>(c.w) * c.h * 4, seed++);
    fxi::testing::OnEveryPath([&] {
      std::vector<uint8_t> fast(src.size() + 8, 0x5A), slow(src.size(), 0);
      ASSERT_TRUE(fxi::DilateMask_8u_C4R(src.data(), c.w * 4, fast.data(), c.w * 4, {c.w, c.h}, c.mask.data(),
                                         {c.mw, c.mh}, c.ax, c.ay));
      ASSERT_TRUE(fxi::reference::DilateMask_8u_C4R(src.data(), c.w * 4, slow.data(), c.w * 4, {c.w, c.h},
                                                    c.mask.data(), {c.mw, c.mh}, c.ax, c.ay));
      EXPECT_TRUE(std::equal(slow.begin(), slow.end(), fast.begin())) << c.w << "x" << c.h << " mask " << c.mw;
      for (size_t i = src.size(); i < fast.size(); ++i) EXPECT_EQ(fast[i], 0x5A);  // nothing past the rows
    });
  }
}

TEST(DilateMask, RowsWiderThanAPieceAndPaddedStepsMatchTheReference) {
  // Rows of several pieces with odd tails, heights that are no whole number
  // of row blocks, padded steps (the padding left alone), on every path.
  struct Case {
    int w, h, pad_in, pad_out;
    std::vector<uint8_t> mask;
    int mw, mh, ax, ay;
  };
  const std::vector<uint8_t> runs = {1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
  const std::vector<Case> cases = {
      {257, 11, 0, 12, Disc(7), 7, 7, 3, 3},
      {301, 9, 4, 0, Disc(15), 15, 15, 7, 7},
      {519, 17, 20, 8, Disc(5), 5, 5, 2, 2},
      {263, 13, 8, 4, runs, 10, 2, 9, 1},  // rows of several runs, anchored at a corner
      {3, 21, 4, 4, Disc(9), 9, 9, 4, 4},
      // runs of 3 and 5 first: each of their two windows holds a pixel the other lacks
      {270, 11, 4, 8, {0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0}, 5, 3, 2, 1},
  };
  uint32_t seed = 40;
  for (const Case& c : cases) {
    const int in = c.w * 4 + c.pad_in, out = c.w * 4 + c.pad_out;
    const auto src = Random(static_cast<size_t>(in) * c.h, seed++);
    fxi::testing::OnEveryPath([&] {
      std::vector<uint8_t> fast(static_cast<size_t>(out) * c.h, 0x5A), slow(fast.size(), 0x5A);
      ASSERT_TRUE(fxi::DilateMask_8u_C4R(src.data(), in, fast.data(), out, {c.w, c.h}, c.mask.data(), {c.mw, c.mh},
                                         c.ax, c.ay));
      ASSERT_TRUE(fxi::reference::DilateMask_8u_C4R(src.data(), in, slow.data(), out, {c.w, c.h}, c.mask.data(),
                                                    {c.mw, c.mh}, c.ax, c.ay));
      for (size_t i = 0; i < fast.size(); ++i)
        ASSERT_EQ(fast[i], slow[i]) << c.w << "x" << c.h << " mask " << c.mw << " at " << i % out << "," << i / out;
    });
  }
}

TEST(DilateMask, BorderedBlockIsTheDilationOfTheReplicatedCopy) {
  // A block placed in a larger picture at every corner and inside it, one
  // pixel wide or high, in rows of several pieces; its padded steps and the
  // destination's differ.
  struct Case {
    int bw, bh, w, h, top, left, m;
  };
  const Case cases[] = {{5, 4, 13, 12, 4, 4, 5},   {1, 1, 9, 7, 3, 2, 5},      {7, 1, 11, 9, 8, 0, 3},
                        {1, 6, 10, 10, 0, 9, 7},   {280, 9, 288, 17, 4, 4, 9}, {300, 12, 300, 12, 0, 0, 11},
                        {20, 15, 40, 31, 16, 20, 21}};
  uint32_t seed = 60;
  for (const Case& c : cases) {
    const int in = c.bw * 4 + 12, out = c.w * 4 + 4;
    const auto src = Random(static_cast<size_t>(in) * c.bh, seed++);
    const std::vector<uint8_t> mask = Disc(c.m);
    std::vector<uint8_t> bordered(static_cast<size_t>(c.w) * c.h * 4), want(static_cast<size_t>(out) * c.h, 0x5A);
    ASSERT_TRUE(fxi::CopyReplicateBorder_8u_C4R(src.data(), in, {c.bw, c.bh}, bordered.data(), c.w * 4, {c.w, c.h},
                                                c.top, c.left));
    ASSERT_TRUE(fxi::reference::DilateMask_8u_C4R(bordered.data(), c.w * 4, want.data(), out, {c.w, c.h}, mask.data(),
                                                  {c.m, c.m}, c.m / 2, c.m / 2));
    fxi::testing::OnEveryPath([&] {
      std::vector<uint8_t> got(want.size(), 0x5A);
      ASSERT_TRUE(fxi::DilateMaskBordered_8u_C4R(src.data(), in, {c.bw, c.bh}, got.data(), out, {c.w, c.h}, c.top,
                                                 c.left, mask.data(), {c.m, c.m}, c.m / 2, c.m / 2));
      EXPECT_EQ(got, want) << c.bw << "x" << c.bh << " in " << c.w << "x" << c.h << " at " << c.left << "," << c.top;
    });
  }
  // A block that does not fit at its place is refused, nothing written.
  std::vector<uint8_t> src(64, 1), dst(64, 9);
  const uint8_t one[1] = {1};
  EXPECT_FALSE(fxi::DilateMaskBordered_8u_C4R(src.data(), 8, {2, 2}, dst.data(), 16, {4, 4}, 3, 0, one, {1, 1}, 0, 0));
  EXPECT_FALSE(fxi::DilateMaskBordered_8u_C4R(src.data(), 8, {2, 2}, dst.data(), 16, {4, 4}, 0, 3, one, {1, 1}, 0, 0));
  EXPECT_FALSE(fxi::DilateMaskBordered_8u_C4R(src.data(), 8, {2, 2}, dst.data(), 16, {4, 4}, -1, 0, one, {1, 1}, 0, 0));
  EXPECT_EQ(dst, std::vector<uint8_t>(64, 9));
}

TEST(DilateMask, BottomUpRowsAndAFullBoxAgreeWithTheBoxDilation) {
  const int w = 23, h = 14;
  const auto src = Random(static_cast<size_t>(w) * h * 4, 77);
  const std::vector<uint8_t> box(7 * 5, 1);
  std::vector<uint8_t> a(src.size()), b(src.size());
  // Bottom-up: the last row first, negative steps.
  const size_t last = static_cast<size_t>(h - 1) * w * 4;
  ASSERT_TRUE(fxi::DilateMask_8u_C4R(src.data() + last, -w * 4, a.data() + last, -w * 4, {w, h}, box.data(), {7, 5}, 3, 1));
  ASSERT_TRUE(fxi::reference::Dilate_8u_C4R(src.data() + last, -w * 4, b.data() + last, -w * 4, {w, h}, 7, 5, 3, 1));
  EXPECT_EQ(a, b);
}

TEST(DilateMask, RefusalsWriteNothing) {
  std::vector<uint8_t> src(64, 1), out(64, 9);
  const uint8_t empty[4] = {0, 0, 0, 0}, one[1] = {1};
  EXPECT_FALSE(fxi::DilateMask_8u_C4R(src.data(), 16, out.data(), 16, {4, 4}, empty, {2, 2}, 0, 0));
  EXPECT_FALSE(fxi::reference::DilateMask_8u_C4R(src.data(), 16, out.data(), 16, {4, 4}, empty, {2, 2}, 0, 0));
  EXPECT_FALSE(fxi::DilateMask_8u_C4R(src.data(), 16, out.data(), 16, {4, 4}, one, {1, 1}, 1, 0));
  EXPECT_FALSE(fxi::DilateMask_8u_C4R(src.data(), 16, out.data(), 16, {4, 4}, nullptr, {1, 1}, 0, 0));
  EXPECT_FALSE(fxi::DilateMask_8u_C4R(src.data(), 8, out.data(), 16, {4, 4}, one, {1, 1}, 0, 0));
  EXPECT_FALSE(fxi::DilateMask_8u_C4R(src.data(), 16, out.data(), 16, {0, 4}, one, {1, 1}, 0, 0));
  EXPECT_EQ(out, std::vector<uint8_t>(64, 9));
  // A one-element mask is the identity.
  const auto pic = Random(64, 3);
  ASSERT_TRUE(fxi::DilateMask_8u_C4R(pic.data(), 16, out.data(), 16, {4, 4}, one, {1, 1}, 0, 0));
  EXPECT_EQ(out, pic);
}

}  // namespace
