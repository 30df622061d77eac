#include <gtest/gtest.h>

#include <vector>

#include "platform/imaging/lib.h"
#include "platform/imaging/tests/random_bytes.h"

namespace {

using fxi::testing::Random;

std::vector<int32_t> Triangle(int n) {
  std::vector<int32_t> k(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) k[static_cast<size_t>(i)] = i < (n + 1) / 2 ? i + 1 : k[static_cast<size_t>(n - 1 - i)];
  return k;
}

// Triangle kernels take the running-sum path: bytes equal to the tap loop's
// for both directions, every channel layout, odd and even lengths, anchors
// off the centre, divisors other than the kernel's sum and a large one.
TEST(TriangleFilter, MatchesTheTapLoopBitForBit) {
  const int w = 37, h = 23, margin = 152;  // the longest kernel reaches 150 pixels out
  const int W = w + 2 * margin, H = h + 2 * margin;
  uint32_t seed = 5;
  for (int channels : {1, 3, 4}) {
    const int bpp = channels == 1 ? 1 : 4;
    for (int n : {8, 9, 16, 31, 64, 151}) {
      const std::vector<int32_t> k = Triangle(n);
      int sum = 0;
      for (int v : k) sum += v;
      for (int divisor : {sum, sum / 3 + 1, sum * 7 + 3, 70000}) {
        for (int anchor : {n / 2, n - 1, 0}) {
          const auto src = Random(static_cast<size_t>(W) * H * bpp, seed++);
          const uint8_t* at = src.data() + (static_cast<size_t>(margin) * W + margin) * bpp;
          for (bool rows : {true, false}) {
            std::vector<uint8_t> fast(static_cast<size_t>(w) * h * bpp, 0x3C), slow = fast;
            const auto run = rows ? fxi::FilterRow_8u : fxi::FilterColumn_8u;
            const auto ref = rows ? fxi::reference::FilterRow_8u : fxi::reference::FilterColumn_8u;
            ASSERT_TRUE(run(at, W * bpp, fast.data(), w * bpp, {w, h}, channels, k.data(), n, anchor, divisor));
            ASSERT_TRUE(ref(at, W * bpp, slow.data(), w * bpp, {w, h}, channels, k.data(), n, anchor, divisor));
            ASSERT_EQ(fast, slow) << channels << " n " << n << " d " << divisor << " a " << anchor << " rows " << rows;
          }
        }
      }
    }
  }
}

TEST(TriangleFilter, OneRowOneColumnAndBottomUp) {
  const int n = 12, margin = 12;
  const std::vector<int32_t> k = Triangle(n);
  for (auto [w, h] : {std::pair{1, 1}, {1, 9}, {9, 1}}) {
    const int W = w + 2 * margin, H = h + 2 * margin;
    const auto src = Random(static_cast<size_t>(W) * H * 4, 99);
    // Bottom-up: the last row first.
    const uint8_t* last = src.data() + (static_cast<size_t>(H - 1 - margin) * W + margin) * 4;
    for (bool rows : {true, false}) {
      std::vector<uint8_t> fast(static_cast<size_t>(w) * h * 4), slow(fast.size());
      const auto run = rows ? fxi::FilterRow_8u : fxi::FilterColumn_8u;
      const auto ref = rows ? fxi::reference::FilterRow_8u : fxi::reference::FilterColumn_8u;
      ASSERT_TRUE(run(last, -W * 4, fast.data(), w * 4, {w, h}, 4, k.data(), n, 6, 42));
      ASSERT_TRUE(ref(last, -W * 4, slow.data(), w * 4, {w, h}, 4, k.data(), n, 6, 42));
      EXPECT_EQ(fast, slow) << w << "x" << h << " rows " << rows;
    }
  }
}

}  // namespace
