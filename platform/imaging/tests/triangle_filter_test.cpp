#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/imaging/lib.h"
#include "platform/imaging/triangle.h"
#include "platform/imaging/tests/random_bytes.h"
#include "platform/imaging/tests/vector_paths.h"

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
  fxi::testing::OnEveryPath([] {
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
              ASSERT_EQ(fast, slow) << channels << " n " << n << " d " << divisor << " a " << anchor << " rows "
                                    << rows;
            }
          }
        }
      }
    }
  });
}

// Pictures wider than one column block of the column pass (2048 bytes), with
// widths that leave a ragged last block and tails the eight-lane byte writer
// leaves to the plain one; padded and bottom-up steps; a kernel longer than
// the picture is high.
TEST(TriangleFilter, WidePicturesMatchTheTapLoop) {
  struct Case {
    int w, h, channels, n, pad;
    bool flipped;
  };
  const Case cases[] = {{601, 13, 4, 8, 0, false},
                        {523, 11, 3, 151, 12, true},
                        {2111, 9, 1, 31, 5, false},
                        {1031, 7, 4, 64, 4, true},
                        {777, 6, 3, 9, 0, false}};
  fxi::testing::OnEveryPath([&] {
    for (const Case& c : cases) {
      const int bpp = c.channels == 1 ? 1 : 4, margin = c.n;
      const std::vector<int32_t> k = Triangle(c.n);
      int sum = 0;
      for (int v : k) sum += v;
      const int W = c.w + 2 * margin, H = c.h + 2 * margin, step = W * bpp + c.pad;
      const auto src = Random(static_cast<size_t>(step) * H, static_cast<uint32_t>(c.w));
      const uint8_t* top = src.data() + static_cast<size_t>(margin) * step + margin * bpp;
      const uint8_t* at = c.flipped ? top + static_cast<ptrdiff_t>(step) * (c.h - 1) : top;
      const int srcStep = c.flipped ? -step : step;
      for (bool rows : {true, false}) {
        const int dstStep = c.w * bpp + c.pad;
        std::vector<uint8_t> fast = Random(static_cast<size_t>(dstStep) * c.h, 3), slow = fast;
        const auto run = rows ? fxi::FilterRow_8u : fxi::FilterColumn_8u;
        const auto ref = rows ? fxi::reference::FilterRow_8u : fxi::reference::FilterColumn_8u;
        ASSERT_TRUE(run(at, srcStep, fast.data(), dstStep, {c.w, c.h}, c.channels, k.data(), c.n, c.n / 2, sum));
        ASSERT_TRUE(ref(at, srcStep, slow.data(), dstStep, {c.w, c.h}, c.channels, k.data(), c.n, c.n / 2, sum));
        ASSERT_EQ(fast, slow) << c.w << "x" << c.h << " C" << c.channels << " n " << c.n << " rows " << rows;
      }
    }
  });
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


// The clamped filter against the tap loop over the same source laid out
// with its nearest pixels repeated all round: sources placed inside,
// beside and beyond the output, pictures of one pixel, kernels from 1 tap
// to longer than the picture, padded and bottom-up steps; the output's
// bytes outside the colour channels (the fourth for 3) untouched.
TEST(TriangleFilterClamped, MatchesTheTapLoopOverARepeatedBorder) {
  struct Case {
    int sw, sh, w, h, ox, oy, pad;
    bool flipped;
  };
  const Case cases[] = {{1, 1, 1, 1, 0, 0, 0, false},  {2, 1, 2, 1, 0, 0, 0, false},   {1, 3, 1, 3, 0, 0, 3, true},
                        {33, 19, 33, 19, 0, 0, 0, false}, {33, 19, 37, 23, 2, 2, 4, true}, {61, 7, 65, 11, 2, 2, 0, false},
                        {9, 5, 20, 9, -3, 6, 8, false},  {9, 5, 6, 4, 12, -9, 0, true},   {700, 5, 704, 9, 2, 2, 5, false}};
  fxi::testing::OnEveryPath([&] {
    uint32_t seed = 40;
    for (const Case& c : cases)
      for (int channels : {1, 3, 4})
        for (int n : {1, 2, 5, 8, 9, 31, 64}) {
          const int bpp = channels == 1 ? 1 : 4, m = n + 1;
          const std::vector<int32_t> k = Triangle(n);
          int sum = 0;
          for (int v : k) sum += v;
          const int step = c.sw * bpp + c.pad;
          const auto src = Random(static_cast<size_t>(step) * c.sh, seed++);
          const uint8_t* at = c.flipped ? src.data() + static_cast<ptrdiff_t>(step) * (c.sh - 1) : src.data();
          const int srcStep = c.flipped ? -step : step;
          // The output's coordinates with m pixels more all round.
          const int W = c.w + 2 * m, H = c.h + 2 * m;
          std::vector<uint8_t> wide(static_cast<size_t>(W) * H * bpp);
          for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
              const int sx = std::clamp(x - m - c.ox, 0, c.sw - 1), sy = std::clamp(y - m - c.oy, 0, c.sh - 1);
              for (int b = 0; b < bpp; ++b)
                wide[(static_cast<size_t>(y) * W + x) * bpp + b] = at[static_cast<ptrdiff_t>(srcStep) * sy + sx * bpp + b];
            }
          for (int anchor : {n / 2, n - 1}) {
            for (bool rows : {true, false}) {
              const int dstStep = c.w * bpp + c.pad;
              std::vector<uint8_t> fast = Random(static_cast<size_t>(dstStep) * c.h, seed++), slow = fast;
              fxi::TriangleFilterClamped(at, srcStep, {c.sw, c.sh}, c.ox, c.oy, fast.data(), dstStep, {c.w, c.h},
                                         channels, n, anchor, sum, rows);
              const auto ref = rows ? fxi::reference::FilterRow_8u : fxi::reference::FilterColumn_8u;
              ASSERT_TRUE(ref(wide.data() + (static_cast<size_t>(m) * W + m) * bpp, W * bpp, slow.data(), dstStep,
                              {c.w, c.h}, channels, k.data(), n, anchor, sum));
              ASSERT_EQ(fast, slow) << c.sw << "x" << c.sh << " at " << c.ox << "," << c.oy << " C" << channels
                                    << " n " << n << " a " << anchor << " rows " << rows;
            }
          }
        }
  });
}


// One sweep of both passes gives the bytes of the two clamped passes apart:
// different kernels down and across, intermediate pictures placed inside,
// beside and beyond the output (none of its pixels read as itself).
TEST(TriangleFilterClamped, BothPassesInOneSweep) {
  struct Case {
    int sw, sh, w, h, ox, oy, ny, nx;
  };
  const Case cases[] = {{1, 1, 1, 1, 0, 0, 1, 1},     {1, 3, 5, 7, 2, 2, 4, 9},       {33, 19, 37, 23, 2, 2, 31, 8},
                        {61, 7, 65, 11, 2, 2, 9, 64}, {9, 5, 20, 9, -3, 6, 5, 2},     {9, 5, 6, 4, 40, -9, 8, 8},
                        {9, 5, 6, 4, -30, 1, 3, 8},   {700, 5, 704, 9, 2, 2, 16, 151}};
  fxi::testing::OnEveryPath([&] {
    uint32_t seed = 90;
    for (const Case& c : cases)
      for (int channels : {1, 3, 4}) {
        const int bpp = channels == 1 ? 1 : 4;
        auto sum = [](int n) {
          int s = 0;
          for (int v : Triangle(n)) s += v;
          return s;
        };
        const auto src = Random(static_cast<size_t>(c.sw) * c.sh * bpp + 7, seed++);
        const int dstStep = c.w * bpp + 5;
        std::vector<uint8_t> fast = Random(static_cast<size_t>(dstStep) * c.h, seed++), slow = fast;
        std::vector<uint8_t> mid(static_cast<size_t>(c.sw) * c.sh * 4);
        fxi::TriangleFilterClamped(src.data(), c.sw * bpp, {c.sw, c.sh}, 0, 0, mid.data(), c.sw * bpp, {c.sw, c.sh},
                                   channels == 1 ? 1 : 4, c.ny, c.ny / 2, sum(c.ny), false);
        fxi::TriangleFilterClamped(mid.data(), c.sw * bpp, {c.sw, c.sh}, c.ox, c.oy, slow.data(), dstStep, {c.w, c.h},
                                   channels, c.nx, c.nx / 2, sum(c.nx), true);
        fxi::TriangleColumnsThenRows(src.data(), c.sw * bpp, {c.sw, c.sh}, c.ox, c.oy, fast.data(), dstStep,
                                     {c.w, c.h}, channels, c.ny, c.nx, c.ny / 2, c.nx / 2, sum(c.ny), sum(c.nx));
        ASSERT_EQ(fast, slow) << c.sw << "x" << c.sh << " at " << c.ox << "," << c.oy << " C" << channels << " n "
                              << c.ny << "," << c.nx;
      }
  });
}

}  // namespace
