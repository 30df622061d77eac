#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "effectlib/framework/filter_steps.h"
#include "effectlib/framework/image_filters.h"
#include "effectlib/framework/image_operations.h"
#include "platform/bands/tests/workers.h"
#include "platform/imaging/simd.h"

namespace effectlib {
namespace {

struct Image {
  ImageBuffer buffer;
  Image(int w, int h, int fill) {
    buffer.Allocate(w, h, 4, nullptr, 0);
    for (int y = 0; y < h; ++y) {
      for (int i = 0; i < w * 4; ++i) buffer.Row(y)[i] = static_cast<uint8_t>(fill);
    }
  }
  uint8_t* at(int x, int y, int c = 0) { return buffer.PixelAt(x, y, c); }
};

TEST(FilterColumns, ConvolvesWithTheKernelReversedAndRoundsHalfUp) {
  Image src(1, 4, 0), dst(1, 2, 9);
  const uint8_t column[4] = {10, 20, 31, 100};
  for (int y = 0; y < 4; ++y) *src.at(0, y, 0) = column[y];
  const int32_t kernel[3] = {1, 0, 0};  // tap 0 reads y + anchor
  ASSERT_TRUE(FilterColumns(src.buffer, 0, 1, dst.buffer, 0, 0, 1, 2, kernel, 3, 1, 1));
  EXPECT_EQ(*dst.at(0, 0), 31);  // row 1 + 1
  EXPECT_EQ(*dst.at(0, 1), 100);
  EXPECT_EQ(*dst.at(0, 0, 3), 9);  // alpha not written
  const int32_t blur[3] = {1, 2, 1};
  ASSERT_TRUE(FilterColumns(src.buffer, 0, 1, dst.buffer, 0, 0, 1, 1, blur, 3, 1, 4));
  EXPECT_EQ(*dst.at(0, 0), 20);  // (10 + 40 + 31) / 4 = 20.25
  const int32_t half[2] = {1, 1};
  ASSERT_TRUE(FilterColumns(src.buffer, 0, 1, dst.buffer, 0, 0, 1, 1, half, 2, 1, 2));
  EXPECT_EQ(*dst.at(0, 0), 26);  // (31 + 20) / 2 = 25.5 rounds up
  const int32_t negative[1] = {-1};
  ASSERT_TRUE(FilterColumns(src.buffer, 0, 0, dst.buffer, 0, 0, 1, 1, negative, 1, 0, 1));
  EXPECT_EQ(*dst.at(0, 0), 0);
}

TEST(FilterRows, RefusesEmptyKernelsAndWindowsOutside) {
  Image src(4, 1, 50), dst(4, 1, 0);
  const int32_t k[3] = {1, 1, 1};
  EXPECT_FALSE(FilterRows(src.buffer, 0, 0, dst.buffer, 0, 0, 2, 1, k, 3, 1, 3));  // reads column -1
  EXPECT_FALSE(FilterRows(src.buffer, 1, 0, dst.buffer, 0, 0, 2, 1, k, 0, 0, 3));
  EXPECT_FALSE(FilterRows(src.buffer, 1, 0, dst.buffer, 0, 0, 2, 1, k, 3, 1, 0));
  EXPECT_EQ(*dst.at(0, 0), 0);
  ASSERT_TRUE(FilterRows(src.buffer, 1, 0, dst.buffer, 0, 0, 2, 1, k, 3, 1, 3));
  EXPECT_EQ(*dst.at(1, 0, 2), 50);
  const int32_t huge[1] = {INT32_MAX / 100};  // sums beyond 32 bits
  ASSERT_TRUE(FilterRows(src.buffer, 0, 0, dst.buffer, 0, 0, 4, 1, huge, 1, 0, INT32_MAX / 100));
  EXPECT_EQ(*dst.at(3, 0, 1), 50);
}

TEST(FilterImage, TurnsTheKernelAndKeepsTheMargins) {
  Image src(3, 3, 0), dst(3, 3, 7);
  *src.at(0, 0, 3) = 100;  // top-left alpha
  float kernel[9] = {};
  kernel[8] = 0.5f;  // the last entry weights the window's top-left pixel
  ASSERT_TRUE(FilterImage(src.buffer, dst.buffer, kernel, 3));
  EXPECT_EQ(*dst.at(1, 1, 3), 50);
  EXPECT_EQ(*dst.at(1, 1, 0), 0);
  EXPECT_EQ(*dst.at(0, 0, 3), 7);  // margin
  kernel[8] = 0.255f;             // 25.5 + 0.5 cut
  ASSERT_TRUE(FilterImage(src.buffer, dst.buffer, kernel, 3));
  EXPECT_EQ(*dst.at(1, 1, 3), 26);
  kernel[8] = -1.0f;
  ASSERT_TRUE(FilterImage(src.buffer, dst.buffer, kernel, 3));
  EXPECT_EQ(*dst.at(1, 1, 3), 0);
}


// The triangle blur as the bordered copies give it: the picture copied into
// a bordered image, its ring of n / 2 + 2 replicated, one pass into a
// second bordered image, its ring refilled, the other pass into `out`.
BlurResult BorderedBlur(const ImageBuffer& source, ImageBuffer& out, int w, int h, int n, BlurOrder order) {
  n = std::max(1, n);
  const int half = n / 2, margin = half + 2;
  std::vector<int32_t> kernel(static_cast<size_t>(n));
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += kernel[static_cast<size_t>(i)] = i < (n + 1) / 2 ? i + 1 : n - i;
  ImageBuffer p, q;
  if (!p.Allocate(n + w, n + h, 4, nullptr, 0) || !q.Allocate(n + w, n + h, 4, nullptr, 0)) {
    return BlurResult::kNoScratch;
  }
  const bool columns = order == BlurOrder::kColumnsFirst;
  const auto pass = columns ? FilterColumns : FilterRows;
  const auto second = columns ? FilterRows : FilterColumns;
  CopyImageRect(source, 0, 0, w, h, p, half, half);
  if (!CopyReplicateBorder(p, p, margin, margin)) {
    CopyImageRect(source, 0, 0, w, h, out, 0, 0);
    return BlurResult::kDone;
  }
  pass(p, half, half, q, half, half, w, h, kernel.data(), n, half, sum);
  CopyReplicateBorder(q, q, margin, margin);
  second(q, half, half, out, 0, 0, w, h, kernel.data(), n, half, sum);
  return BlurResult::kDone;
}

class TriangleBlurTest : public fxtest::WithWorkers {};

// The blur without bordered copies gives the bordered copies' bytes on one
// worker and on four: random pictures inside larger images, odd sizes down
// to one pixel, kernels from 1 tap to longer than the picture, both orders,
// and over its own picture; out's alpha stays what it was.
TEST_F(TriangleBlurTest, GivesTheBorderedCopiesBytes) {
  const int sizes[][2] = {{1, 1}, {2, 1}, {1, 3}, {3, 3}, {4, 5}, {5, 4}, {5, 5}, {6, 6},
                          {7, 3}, {37, 23}, {23, 37}, {64, 9}, {131, 67}};
  std::mt19937 random(3);
  auto fill = [&](ImageBuffer& image) {
    for (int y = 0; y < image.height; ++y)
      for (int i = 0; i < image.width * 4; ++i) image.Row(y)[i] = static_cast<uint8_t>(random());
  };
  auto bytes = [](const ImageBuffer& image) {
    std::vector<uint8_t> all;
    for (int y = 0; y < image.height; ++y) all.insert(all.end(), image.Row(y), image.Row(y) + image.width * 4);
    return all;
  };
  for (const auto& [w, h] : sizes)
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 31, 64, 150})
      for (BlurOrder order : {BlurOrder::kColumnsFirst, BlurOrder::kRowsFirst})
        for (bool in_place : {false, true}) {
          Image picture(w + 3, h + 2, 0), start(w + 1, h + 1, 0);
          fill(picture.buffer);
          fill(start.buffer);
          auto run = [&](bool bordered) {
            Image d(w + 1, h + 1, 0);
            if (in_place) CopyImageRect(picture.buffer, 0, 0, w + 1, h + 1, d.buffer, 0, 0);
            else CopyImage(start.buffer, d.buffer);
            const ImageBuffer& from = in_place ? d.buffer : picture.buffer;
            const BlurResult result = bordered ? BorderedBlur(from, d.buffer, w, h, n, order)
                                               : TriangleBlur(from, d.buffer, w, h, n, nullptr, order);
            EXPECT_EQ(result, BlurResult::kDone);
            return bytes(d.buffer);
          };
          const std::vector<uint8_t> want = run(true);
          for (int workers : {1, 4}) {
            Workers(workers);
            ASSERT_EQ(run(false), want) << w << "x" << h << " n " << n << " rows first "
                                        << (order == BlurOrder::kRowsFirst) << " workers " << workers
                                        << (in_place ? " in place" : "");
          }
        }
}


// One sweep of both passes against the tap loops written out with clamped
// indices: kernels of other lengths down and across, the whole picture or
// its pixels 2 inside the edges, areas down to one pixel; alpha untouched,
// and refusals write nothing.
TEST(ColumnsThenRowsBlur, MatchesTheTapLoopsOverClampedPixels) {
  std::mt19937 random(8);
  auto tri = [](int n, int i) { return i < (n + 1) / 2 ? i + 1 : n - i; };
  auto quotient = [](int64_t s, int64_t d) { return s <= 0 ? 0 : static_cast<int>(std::min<int64_t>(255, (s + d / 2) / d)); };
  for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {5, 5}, {6, 9}, {37, 23}})
    for (auto [nx, ny] : {std::pair{1, 1}, {2, 7}, {8, 3}, {31, 64}, {100, 100}})
      for (int inset : {0, 2}) {
        if (w <= 2 * inset || h <= 2 * inset) continue;
        Image picture(w + 2, h + 1, 0), out(w, h, 0);
        for (int y = 0; y < h + 1; ++y)
          for (int i = 0; i < (w + 2) * 4; ++i) picture.buffer.Row(y)[i] = static_cast<uint8_t>(random());
        for (int y = 0; y < h; ++y)
          for (int i = 0; i < w * 4; ++i) out.buffer.Row(y)[i] = static_cast<uint8_t>(random());
        std::vector<uint8_t> want(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w * 4; ++x) want[static_cast<size_t>(y) * w * 4 + x] = out.buffer.Row(y)[x];
        auto cx = [&](int x) { return std::clamp(x, inset, w - 1 - inset); };
        auto cy = [&](int y) { return std::clamp(y, inset, h - 1 - inset); };
        int sx = 0, sy = 0;
        for (int i = 0; i < nx; ++i) sx += tri(nx, i);
        for (int i = 0; i < ny; ++i) sy += tri(ny, i);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
              int64_t across = 0;
              for (int i = 0; i < nx; ++i) {
                int64_t down = 0;
                for (int j = 0; j < ny; ++j)
                  down += int64_t{tri(ny, j)} * *picture.at(cx(x + nx / 2 - i), cy(cy(y) + ny / 2 - j), c);
                across += int64_t{tri(nx, i)} * quotient(down, sy);
              }
              want[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(quotient(across, sx));
            }
        ASSERT_TRUE(ColumnsThenRowsBlur(picture.buffer, out.buffer, w, h, nx, ny, inset, inset, w - 2 * inset,
                                        h - 2 * inset));
        std::vector<uint8_t> got;
        for (int y = 0; y < h; ++y) got.insert(got.end(), out.buffer.Row(y), out.buffer.Row(y) + w * 4);
        ASSERT_EQ(got, want) << w << "x" << h << " n " << nx << "," << ny << " inset " << inset;
      }
  Image picture(8, 8, 7), other(8, 8, 9);
  EXPECT_FALSE(ColumnsThenRowsBlur(picture.buffer, picture.buffer, 8, 8, 3, 3, 2, 2, 4, 4));  // over itself
  EXPECT_FALSE(ColumnsThenRowsBlur(picture.buffer, other.buffer, 9, 8, 3, 3, 2, 2, 4, 4));    // area outside
  EXPECT_FALSE(ColumnsThenRowsBlur(picture.buffer, other.buffer, 8, 8, 3, 3, 5, 2, 4, 4));    // inner block outside
  EXPECT_FALSE(ColumnsThenRowsBlur(picture.buffer, other.buffer, 8, 8, 3, 3, 2, 5, 4, 4));
  EXPECT_FALSE(ColumnsThenRowsBlur(picture.buffer, other.buffer, 8, 8, 3, 3, 2, 2, 0, 4));    // empty inner block
  EXPECT_FALSE(ColumnsThenRowsBlur(picture.buffer, other.buffer, 8, 8, 4097, 3, 2, 2, 4, 4));
  EXPECT_EQ(*other.at(3, 3), 9);
}

}  // namespace
}  // namespace effectlib

namespace effectlib {
namespace {

// A large picture takes the shine from a table made once; a small one
// computes every pixel. The same picture shone whole and in small tiles
// (each tile too small for the table) gives the same bytes, in place and
// into another image, over settings from faint to strong and beyond range.
TEST(Shine, TheTableGivesTheBytesOfThePixelByPixelPath) {
  const int w = 640, h = 480, tile = 80;  // tiles that divide both sides
  Image picture(w, h, 0);
  uint32_t state = 7;
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * 4; ++i) {
      state = state * 1103515245u + 12345u;
      picture.buffer.Row(y)[i] = static_cast<uint8_t>(state >> 23);
    }
  const ShineParams settings[] = {
      {0.9, 0.1, 0.2, 0.1, 0.3, 0.5, 0.7, 0.9},
      {0.0, 1.0, 1.0, 1.0, 0.95, 0.72, 0.0, 0.28},
      {1.3, 2.5, 3.0, -1.5, -0.25, 1.1, -0.4, 0.6},
  };
  auto bytes = [&](const ImageBuffer& image) {
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y) out.insert(out.end(), image.Row(y), image.Row(y) + w * 4);
    return out;
  };
  for (const ShineParams& p : settings) {
    for (bool in_place : {false, true}) {
      Image whole(w, h, 0), tiled(w, h, 0);
      if (in_place) CopyImage(picture.buffer, whole.buffer);
      Shine(in_place ? whole.buffer : picture.buffer, whole.buffer, w, h, p);
      if (in_place) CopyImage(picture.buffer, tiled.buffer);
      for (int y = 0; y < h; y += tile)
        for (int x = 0; x < w; x += tile) {
          ImageBuffer from = RowSlice(in_place ? tiled.buffer : picture.buffer, y, y + tile);
          ImageBuffer to = RowSlice(tiled.buffer, y, y + tile);
          from.pixels += 4 * x;
          to.pixels += 4 * x;
          Shine(from, to, tile, tile, p);
        }
      EXPECT_EQ(bytes(whole.buffer), bytes(tiled.buffer)) << "a " << p.a << (in_place ? " in place" : "");
    }
  }
}

// The vectorised rows give the plain rows' bytes: widths around the vector
// steps, gains that lift and that do not, glow written over its picture.
TEST(GlowCombine, IsTheSameOnEveryPath) {
  for (int w : {1, 7, 8, 9, 37})
    for (int gain : {0, 380, 570})
      for (bool in_place : {false, true}) {
        const int h = 3;
        Image picture(w, h, 0), glow(w, h, 0);
        uint32_t state = 11;
        for (int y = 0; y < h; ++y)
          for (int i = 0; i < w * 4; ++i) {
            state = state * 1103515245u + 12345u;
            picture.buffer.Row(y)[i] = static_cast<uint8_t>(state >> 23);
            glow.buffer.Row(y)[i] = static_cast<uint8_t>(state >> 15);
          }
        std::vector<uint8_t> out[2];
        for (bool wide : {false, true}) {
          fxi::AllowWideVectors(wide);
          Image d(w, h, 0);
          CopyImage(glow.buffer, d.buffer);
          if (in_place) CopyImage(picture.buffer, d.buffer);
          GlowCombine(in_place ? d.buffer : picture.buffer, d.buffer, w, h, gain, Rgb{200, 120, 255});
          for (int y = 0; y < h; ++y) out[wide].insert(out[wide].end(), d.buffer.Row(y), d.buffer.Row(y) + w * 4);
        }
        fxi::AllowWideVectors(true);
        ASSERT_EQ(out[0], out[1]) << "width " << w << " gain " << gain << (in_place ? " in place" : "");
      }
}

}  // namespace
}  // namespace effectlib
