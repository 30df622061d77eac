#include "platform/imaging/lib.h"
#include "platform/imaging/tests/random_bytes.h"
#include "platform/imaging/tests/vector_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/imaging/simd.h"
#include "platform/imaging/divide.h"
#include "platform/imaging/geometry.h"
#include "platform/imaging/ipp.h"

namespace {

using fxi::testing::Random;

}  // namespace

TEST(LibCopy, ReplicateBorderInPlaceAndRefusals) {
  // 5 × 4 gray, interior 3 × 2 at (1, 1) kept, margins repeat its edges.
  std::vector<uint8_t> p = {0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 4, 5, 6, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(fxi::CopyReplicateBorder_8u_C1R(p.data() + 6, 5, {3, 2}, p.data(), 5, {5, 4}, 1, 1));
  EXPECT_EQ(p, (std::vector<uint8_t>{1, 1, 2, 3, 3, 1, 1, 2, 3, 3, 4, 4, 5, 6, 6, 4, 4, 5, 6, 6}));
  std::vector<uint8_t> before = p;
  EXPECT_FALSE(fxi::CopyReplicateBorder_8u_C1R(p.data(), 5, {3, 2}, p.data(), 5, {5, 4}, 3, 3));  // does not fit
  EXPECT_FALSE(fxi::Copy_8u_C4R(p.data(), 4, p.data(), 8, {2, 2}));                              // short step
  EXPECT_FALSE(fxi::Set_8u_C1R(7, nullptr, 5, {1, 1}));
  EXPECT_EQ(p, before);
  uint8_t px[8] = {};
  ASSERT_TRUE(fxi::Set_8u_C4CR(9, px + 3, 4, {2, 1}));
  EXPECT_EQ(px[3], 9);
  EXPECT_EQ(px[7], 9);
  EXPECT_EQ(px[2], 0);
}

TEST(LibColour, YuvFormulasAndFastMatchesReference) {
  uint8_t px[8] = {255, 255, 255, 7, 255, 0, 0, 9};  // white, red (byte 0 = R)
  uint8_t out[8] = {};
  ASSERT_TRUE(fxi::RGBToYUV_8u_AC4R(px, 8, out, 8, {2, 1}));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{255, 128, 128, 0, 76, 90, 255, 0}));
  // Red: Y = 76.2, U = 0.492(0 − 76.2) + 128 = 90.5 − 0.01, V clamps.
  uint8_t back[8] = {};
  ASSERT_TRUE(fxi::YUVToRGB_8u_AC4R(out, 8, back, 8, {2, 1}));
  EXPECT_EQ(back[0], 255);
  EXPECT_EQ(back[1], 255);

  const int w = 37, h = 5;
  auto src = Random(w * 4 * h, 11);
  std::vector<uint8_t> a(src.size(), 1), b(src.size(), 1);
  ASSERT_TRUE(fxi::RGBToYUV_8u_AC4R(src.data(), w * 4, a.data(), w * 4, {w, h}));
  ASSERT_TRUE(fxi::reference::RGBToYUV_8u_AC4R(src.data(), w * 4, b.data(), w * 4, {w, h}));
  for (size_t i = 0; i < a.size(); i += 4) a[i + 3] = b[i + 3] = 0;
  EXPECT_EQ(a, b);
  // In place, alpha kept.
  auto in = src;
  ASSERT_TRUE(fxi::RGBToYUV_8u_AC4R(in.data(), w * 4, in.data(), w * 4, {w, h}));
  for (size_t i = 0; i < a.size(); i += 4) b[i + 3] = src[i + 3];
  EXPECT_EQ(in, b);
}

// A four-byte-pixel conversion against its plain loop on random pixels: odd
// widths around the vector steps, padded and bottom-up views (the padding
// and the alpha bytes of the destination untouched) and in place, on every
// vector path.
TEST(LibColour, FastConversionsMatchPlainLoopsOnEveryView) {
  using Convert = bool (*)(const uint8_t*, int, uint8_t*, int, fxi::Size);
  const struct {
    const char* name;
    Convert fast, plain;
  } conversions[] = {{"yuv", fxi::RGBToYUV_8u_AC4R, fxi::reference::RGBToYUV_8u_AC4R},
                     {"hsv", fxi::RGBToHSV_8u_AC4R, fxi::reference::RGBToHSV_8u_AC4R},
                     {"hsv to rgb", fxi::HSVToRGB_8u_AC4R, fxi::reference::HSVToRGB_8u_AC4R}};
  uint8_t px[8] = {};
  for (const auto& c : conversions) {
    EXPECT_FALSE(c.fast(nullptr, 8, px, 8, {2, 1})) << c.name;
    EXPECT_FALSE(c.fast(px, 8, nullptr, 8, {2, 1})) << c.name;
    EXPECT_FALSE(c.fast(px, 8, px, 4, {2, 1})) << c.name;
  }
  for (const auto& c : conversions)
    for (int w : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 37})
      for (int pad : {0, 12})
        for (bool up : {false, true}) {
          SCOPED_TRACE(testing::Message() << c.name << " width " << w << " pad " << pad << (up ? " bottom-up" : ""));
          const int h = 3, step = w * 4 + pad;
          const auto src = Random(step * h, w + pad), before = Random(step * h, 99);
          // The first byte of the view's first row: the last row of the buffer when bottom-up.
          const int first = up ? step * (h - 1) : 0, s = up ? -step : step;
          auto plain = before;
          ASSERT_TRUE(c.plain(src.data() + first, s, plain.data() + first, s, {w, h}));
          auto inPlain = src;
          ASSERT_TRUE(c.plain(inPlain.data() + first, s, inPlain.data() + first, s, {w, h}));
          fxi::testing::OnEveryPath([&] {
            auto fast = before;
            ASSERT_TRUE(c.fast(src.data() + first, s, fast.data() + first, s, {w, h}));
            EXPECT_EQ(fast, plain);
            auto inFast = src;
            ASSERT_TRUE(c.fast(inFast.data() + first, s, inFast.data() + first, s, {w, h}));
            EXPECT_EQ(inFast, inPlain);
          });
        }
}

TEST(LibColour, Ycbcr422AndHsv) {
  uint8_t rgb[9] = {255, 255, 255, 0, 0, 0, 255, 0, 0};  // white, black, red (odd width)
  uint8_t yc[8] = {};
  ASSERT_TRUE(fxi::RGBToYCbCr422_8u_C3C2R(rgb, 9, yc, 8, {3, 1}));
  EXPECT_EQ(std::vector<uint8_t>(yc, yc + 8), (std::vector<uint8_t>{235, 128, 16, 128, 81, 90, 81, 240}));
  uint8_t back[9] = {};
  ASSERT_TRUE(fxi::YCbCr422ToRGB_8u_C2C3R(yc, 8, back, 9, {3, 1}));
  EXPECT_EQ(back[0], 255);
  EXPECT_EQ(back[3], 0);
  EXPECT_EQ(back[6], 254);  // 1.164 · 65 + 1.596 · 112 = 254.4
  EXPECT_LE(back[7], 1);
  // One row still needs a step that spans it: three pixels pack into two
  // pairs (8 bytes), so a 6-byte row is refused, nothing written.
  uint8_t tight[10] = {};
  EXPECT_FALSE(fxi::RGBToYCbCr422_8u_C3C2R(rgb, 9, tight, 6, {3, 1}));
  EXPECT_FALSE(fxi::RGBToYCbCr422_8u_C3C2R(rgb, 8, tight, 8, {3, 1}));
  EXPECT_FALSE(fxi::YCbCr422ToRGB_8u_C2C3R(yc, 6, back, 9, {3, 1}));
  EXPECT_FALSE(fxi::Copy_8u_C4R(rgb, 4, tight, 4, {2, 1}));
  EXPECT_EQ(std::vector<uint8_t>(tight, tight + 10), std::vector<uint8_t>(10, 0));
  EXPECT_TRUE(fxi::RGBToYCbCr422_8u_C3C2R(rgb, -9, tight, -8, {3, 1}));

  // HSV: hue 255/6 × sector; ties go to blue, then green.
  uint8_t c[12] = {255, 0, 0, 1, 0, 255, 0, 2, 255, 255, 255, 3};
  uint8_t hsv[12] = {};
  ASSERT_TRUE(fxi::RGBToHSV_8u_AC4R(c, 12, hsv, 12, {3, 1}));
  EXPECT_EQ(std::vector<uint8_t>(hsv, hsv + 12), (std::vector<uint8_t>{0, 255, 255, 0, 85, 255, 255, 0, 0, 0, 255, 0}));
  // Round trip within 2 on saturated colours.
  auto src = Random(64 * 4, 5);
  std::vector<uint8_t> mid(src.size()), rt(src.size());
  fxi::RGBToHSV_8u_AC4R(src.data(), 256, mid.data(), 256, {64, 1});
  fxi::HSVToRGB_8u_AC4R(mid.data(), 256, rt.data(), 256, {64, 1});
  for (int i = 0; i < 64; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(src[4 * i + k], rt[4 * i + k], 3) << i;
}

TEST(LibFilter, RowColumnLowpassFloatAndDilation) {
  // Row filter 1 2 on 0 0 10 10 with anchor 1: dst(x) = 1·s(x+1) + 2·s(x), / 3 half up.
  uint8_t row[6] = {0, 0, 10, 10, 10, 10};
  uint8_t out[4] = {};
  const int32_t k[2] = {1, 2};
  ASSERT_TRUE(fxi::FilterRow_8u(row, 6, out, 4, {4, 1}, 1, k, 2, 1, 3));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0, 3, 10, 10}));
  EXPECT_FALSE(fxi::FilterRow_8u(row, 6, out, 4, {4, 1}, 1, k, 0, 0, 3));
  EXPECT_FALSE(fxi::FilterColumn_8u(row, 6, out, 4, {4, 1}, 1, k, 2, 0, 0));
  // Divisors past the fast dividers' range: sums beyond 32 bits, plain division.
  for (int32_t big : {(1 << 23) + 1, 1 << 25, 2147483647 / 100}) {
    const int32_t kb[1] = {big};
    ASSERT_TRUE(fxi::FilterRow_8u(row, 6, out, 4, {4, 1}, 1, kb, 1, 0, big));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0, 0, 10, 10})) << big;
  }

  std::vector<uint8_t> img(9 * 9, 0);
  img[4 * 9 + 4] = 250;
  uint8_t lp = 0;
  ASSERT_TRUE(fxi::FilterLowpass5x5_8u_C1R(img.data() + 4 * 9 + 4, 9, &lp, 1, {1, 1}));
  EXPECT_EQ(lp, (250 + 13) / 25);

  // Identity float kernel copies all four channels.
  auto src = Random(7 * 7 * 4, 2);
  std::vector<uint8_t> dst(5 * 5 * 4);
  const float id[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
  ASSERT_TRUE(fxi::Filter32f_8u_C4R(src.data() + 7 * 4 + 4, 28, dst.data(), 20, {5, 5}, id, 3, 1));
  for (int y = 0; y < 5; ++y)
    for (int i = 0; i < 20; ++i) ASSERT_EQ(dst[y * 20 + i], src[(y + 1) * 28 + 4 + i]);
  // On one-byte pixels the first weight takes the pixel a step right and down.
  const float corner[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(fxi::Filter32f_8u_C1R(src.data() + 7 + 1, 7, dst.data(), 5, {5, 5}, corner, 3, 1));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(dst[y * 5 + x], src[(y + 2) * 7 + x + 2]);

  // van Herk dilation against the plain window loop.
  const int w = 29, h = 17;
  auto im = Random(w * h * 4, 9);
  for (auto m : {std::pair{1, 1}, std::pair{3, 3}, std::pair{7, 2}, std::pair{40, 25}}) {
    std::vector<uint8_t> a(im.size()), b(im.size());
    ASSERT_TRUE(fxi::Dilate_8u_C4R(im.data(), w * 4, a.data(), w * 4, {w, h}, m.first, m.second, m.first / 2, m.second / 3));
    ASSERT_TRUE(fxi::reference::Dilate_8u_C4R(im.data(), w * 4, b.data(), w * 4, {w, h}, m.first, m.second, m.first / 2,
                                              m.second / 3));
    EXPECT_EQ(a, b) << m.first << "x" << m.second;
    std::vector<uint8_t> c = im;  // in place
    ASSERT_TRUE(fxi::Dilate_8u_C4R(c.data(), w * 4, c.data(), w * 4, {w, h}, m.first, m.second, m.first / 2, m.second / 3));
    EXPECT_EQ(c, b);
  }
  // Erosion is dilation of the complement.
  std::vector<uint8_t> inv(im.size()), e(im.size()), d(im.size());
  for (size_t i = 0; i < im.size(); ++i) inv[i] = static_cast<uint8_t>(255 - im[i]);
  ASSERT_TRUE(fxi::Erode_8u_C4R(im.data(), w * 4, e.data(), w * 4, {w, h}, 5, 4, 2, 1));
  ASSERT_TRUE(fxi::Dilate_8u_C4R(inv.data(), w * 4, d.data(), w * 4, {w, h}, 5, 4, 2, 1));
  for (size_t i = 0; i < im.size(); ++i) ASSERT_EQ(e[i], 255 - d[i]);
}

// The box dilation and erosion against the plain window loop over frames of
// several blocks, bands and column strips: padded and negative steps, in
// place, the SSE2 and the AVX2 rows.
TEST(LibFilter, MinMaxBoxesMatchPlainLoopAcrossBandsAndStrips) {
  struct Case { int w, h, mw, mh, ax, ay; } cases[] = {
      {70, 75, 31, 31, 15, 15}, {70, 75, 1, 9, 0, 8}, {250, 40, 5, 300, 2, 150}, {41, 67, 64, 3, 63, 0}};
  uint32_t seed = 30;
  for (bool avx2 : {true, false})
  for (auto c : cases)
    for (bool negative : {false, true}) {
      fxi::AllowWideVectors(avx2);
      const int step = c.w * 4 + 12, s = negative ? -step : step;
      auto im = Random(static_cast<size_t>(step) * c.h, seed++);
      const ptrdiff_t first = negative ? static_cast<ptrdiff_t>(c.h - 1) * step : 0;
      std::vector<uint8_t> inv(im.size()), a(im.size(), 5), b(im.size(), 5), e(im.size(), 5);
      for (size_t i = 0; i < im.size(); ++i) inv[i] = static_cast<uint8_t>(255 - im[i]);
      ASSERT_TRUE(fxi::Dilate_8u_C4R(im.data() + first, s, a.data() + first, s, {c.w, c.h}, c.mw, c.mh, c.ax, c.ay));
      ASSERT_TRUE(fxi::reference::Dilate_8u_C4R(im.data() + first, s, b.data() + first, s, {c.w, c.h}, c.mw, c.mh, c.ax, c.ay));
      ASSERT_EQ(a, b) << c.w << "x" << c.h << " mask " << c.mw << "x" << c.mh << " negative " << negative;
      std::vector<uint8_t> same = im;
      ASSERT_TRUE(fxi::Dilate_8u_C4R(same.data() + first, s, same.data() + first, s, {c.w, c.h}, c.mw, c.mh, c.ax, c.ay));
      for (int y = 0; y < c.h; ++y)
        ASSERT_TRUE(std::equal(same.begin() + y * step, same.begin() + y * step + c.w * 4, b.begin() + y * step)) << y;
      ASSERT_TRUE(fxi::Erode_8u_C4R(inv.data() + first, s, e.data() + first, s, {c.w, c.h}, c.mw, c.mh, c.ax, c.ay));
      for (int y = 0; y < c.h; ++y)
        for (int i = 0; i < c.w * 4; ++i) ASSERT_EQ(e[y * step + i], 255 - b[y * step + i]) << y << " " << i;
    }
  fxi::AllowWideVectors(true);
}

// Every pair of bytes, then odd widths, padded and negative steps and in
// place: the vector rows against the plain loop.
TEST(LibArith, FastAddMatchesPlainLoop) {
  fxi::testing::OnEveryPath([] {
  std::vector<uint8_t> a(256 * 256), b(256 * 256);
  for (int i = 0; i < 256 * 256; ++i) a[i] = static_cast<uint8_t>(i >> 8), b[i] = static_cast<uint8_t>(i);
  for (int scale : {0, 1}) {
    std::vector<uint8_t> x(a.size()), y(a.size());
    ASSERT_TRUE(fxi::AddScale_8u(a.data(), 256, b.data(), 256, x.data(), 256, {256, 256}, 1, scale));
    ASSERT_TRUE(fxi::reference::AddScale_8u(a.data(), 256, b.data(), 256, y.data(), 256, {256, 256}, 1, scale));
    ASSERT_EQ(x, y);
    const int w = 23, h = 5, step = w * 3 + 7;
    auto p = Random(step * h, 40 + scale), q = Random(step * h, 50 + scale), f = Random(step * h, 60);
    auto u = f, v = f;
    const int last = step * (h - 1);
    ASSERT_TRUE(fxi::AddScale_8u(p.data(), step, q.data() + last, -step, u.data(), step, {w, h}, 3, scale));
    ASSERT_TRUE(fxi::reference::AddScale_8u(p.data(), step, q.data() + last, -step, v.data(), step, {w, h}, 3, scale));
    ASSERT_EQ(u, v);
    auto in = p;
    ASSERT_TRUE(fxi::AddScale_8u(in.data(), step, q.data(), step, in.data(), step, {w, h}, 3, scale));
    ASSERT_TRUE(fxi::reference::AddScale_8u(p.data(), step, q.data(), step, p.data(), step, {w, h}, 3, scale));
    ASSERT_EQ(in, p);
  }
  });
}

// Fills of widths around the vector steps on every path: each pixel of the
// view gets the value, the padding and the rows' ends keep theirs.
TEST(LibCopy, SetFillsExactlyTheView) {
  const uint8_t value[4] = {1, 2, 3, 4};
  for (int w : {1, 7, 8, 9, 16, 17, 33})
    fxi::testing::OnEveryPath([&] {
      const int h = 3, step = w * 4 + 20;
      const auto before = Random(step * h, w);
      auto p = before;
      ASSERT_TRUE(fxi::Set_8u_C4R(value, p.data() + step * (h - 1), -step, {w, h}));
      for (int i = 0; i < step * h; ++i) ASSERT_EQ(p[i], i % step < w * 4 ? value[i % 4] : before[i]) << w << " " << i;
    });
}

TEST(LibArith, ScaleAddHalvingAndOver) {
  uint8_t a[4] = {255, 128, 1, 0}, out[4];
  ASSERT_TRUE(fxi::MulCScale_8u(a, 4, out, 4, {1, 1}, 4, 255));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{255, 128, 1, 0}));
  ASSERT_TRUE(fxi::MulCScale_8u(a, 4, out, 4, {1, 1}, 4, 128));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{128, 64, 0, 0}));
  uint8_t b[4] = {255, 1, 2, 3};
  ASSERT_TRUE(fxi::AddScale_8u(a, 4, b, 4, out, 4, {1, 1}, 4, 0));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{255, 129, 3, 3}));
  ASSERT_TRUE(fxi::AddScale_8u(a, 4, b, 4, out, 4, {1, 1}, 4, 1));  // 255, 64.5 → 64, 1.5 → 2, 1.5 → 2
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{255, 64, 2, 2}));
  EXPECT_FALSE(fxi::AddScale_8u(a, 4, b, 4, out, 4, {1, 1}, 4, 2));
  uint8_t fg[4] = {100, 0, 0, 128}, bg[4] = {200, 255, 10, 255};
  ASSERT_TRUE(fxi::AlphaOver_8u_AC4R(fg, 4, bg, 4, out, 4, {1, 1}));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{200, 127, 5, 255}));
}

// The alpha-over's vectorised rows against a plain pixel loop: random
// pictures, widths around the vector steps, drawn over the foreground.
TEST(LibArith, AlphaOverMatchesAPlainLoopOnEveryPath) {
  for (int w : {1, 7, 8, 9, 33, 64})
    for (bool inPlace : {false, true}) {
      const int h = 3;
      const auto fg = Random(w * h * 4, 41 + w), bg = Random(w * h * 4, 43 + w);
      std::vector<uint8_t> want(fg.size());
      for (size_t i = 0; i < fg.size(); i += 4)
        for (int c = 0; c < 4; ++c) {
          const unsigned v = fg[i + c] + (bg[i + c] * (255u - fg[i + 3]) + 127) / 255;
          want[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
      fxi::testing::OnEveryPath([&] {
        std::vector<uint8_t> a = fg, out(fg.size());
        uint8_t* d = inPlace ? a.data() : out.data();
        ASSERT_TRUE(fxi::AlphaOver_8u_AC4R(a.data(), w * 4, bg.data(), w * 4, d, w * 4, {w, h}));
        ASSERT_EQ(inPlace ? a : out, want) << "width " << w << (inPlace ? " in place" : "");
      });
    }
}

TEST(LibGeometry, ResizeIdentityUpscaleAndWarp) {
  const int w = 6, h = 4;
  auto src = Random(w * h * 4, 4);
  for (int mode : {0, 1, 2, 7}) {
    std::vector<uint8_t> dst(src.size());
    ASSERT_TRUE(fxi::Resize_8u_C4R(src.data(), {w, h}, w * 4, {0, 0, w, h}, dst.data(), w * 4, {w, h}, 1.0, 1.0, mode));
    EXPECT_EQ(dst, src) << mode;
  }
  // 2 × linear of 0 | 100: samples at −0.25, 0.25, 0.75, 1.25 → 0, 25, 75, 100.
  uint8_t two[8] = {0, 0, 0, 0, 100, 100, 100, 100}, up[16];
  ASSERT_TRUE(fxi::Resize_8u_C4R(two, {2, 1}, 8, {0, 0, 2, 1}, up, 16, {4, 1}, 2.0, 1.0, 1));
  EXPECT_EQ(up[0], 0);
  EXPECT_EQ(up[4], 25);
  EXPECT_EQ(up[8], 75);
  EXPECT_EQ(up[12], 100);
  // Constant images stay constant under cubic.
  std::vector<uint8_t> flat(w * h * 4, 77), big(13 * 9 * 4);
  ASSERT_TRUE(fxi::Resize_8u_C4R(flat.data(), {w, h}, w * 4, {0, 0, w, h}, big.data(), 13 * 4, {13, 9}, 13.0 / 6, 9.0 / 4, 2));
  for (uint8_t v : big) ASSERT_EQ(v, 77);
  EXPECT_FALSE(fxi::Resize_8u_C4R(src.data(), {w, h}, w * 4, {0, 0, w + 1, h}, big.data(), 52, {13, 9}, 2, 2, 1));

  // Warp by a shift of (1, 0): destination column 0 is outside and unwritten.
  std::vector<uint8_t> d(src.size(), 5);
  const double m[6] = {1, 0, 0, 1, 1, 0};
  ASSERT_TRUE(fxi::WarpAffine_8u_C4R(src.data(), {w, h}, w * 4, d.data(), w * 4, {w, h}, m));
  EXPECT_EQ(d[0], 5);
  EXPECT_EQ(d[4], src[0]);
  const double singular[6] = {1, 1, 1, 1, 0, 0};
  EXPECT_FALSE(fxi::WarpAffine_8u_C4R(src.data(), {w, h}, w * 4, d.data(), w * 4, {w, h}, singular));
}

// Random levels over random bytes, odd width, padded and negative steps,
// in place: every byte against the levels searched pixel by pixel.
TEST(Ipp, LutMatchesLevelSearch) {
  std::mt19937 g(77);
  std::vector<int32_t> levels{-5}, values;
  while (levels.back() < 300) levels.push_back(levels.back() + 1 + static_cast<int>(g() % 40));
  for (size_t k = 0; k + 1 < levels.size(); ++k) values.push_back(static_cast<int32_t>(g() % 300) - 20);
  const int w = 37, h = 5, step = w + 11, n = static_cast<int>(levels.size());
  const auto src = Random(static_cast<size_t>(step) * h, 78);
  auto expect = [&](Ipp8u v) {
    for (int k = 0; k + 1 < n; ++k)
      if (levels[k] <= v && v < levels[k + 1]) return static_cast<Ipp8u>(std::clamp(values[k], 0, 255));
    return v;
  };
  std::vector<Ipp8u> out(src.size(), 9), in = src;
  ASSERT_EQ(ippiLUT_8u_C1R(src.data() + step * (h - 1), -step, out.data(), step, {w, h}, values.data(), levels.data(), n),
            ippStsNoErr);
  ASSERT_EQ(ippiLUT_8u_C1R(in.data(), step, in.data(), step, {w, h}, values.data(), levels.data(), n), ippStsNoErr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < step; ++x) {
      const Ipp8u s = src[y * step + x];
      ASSERT_EQ(out[y * step + x], x < w ? expect(src[(h - 1 - y) * step + x]) : 9) << x << "," << y;
      ASSERT_EQ(in[y * step + x], x < w ? expect(s) : s) << x << "," << y;
    }
}

TEST(Ipp, StatusesAndExactResults) {
  int step = 0;
  Ipp8u* p = ippiMalloc_8u_C4(5, 3, &step);
  ASSERT_NE(p, nullptr);
  EXPECT_GE(step, 20);
  const Ipp8u colour[4] = {1, 2, 3, 4};
  EXPECT_EQ(ippiSet_8u_C4R(colour, p, step, {5, 3}), ippStsNoErr);
  EXPECT_EQ(p[step * 2 + 19], 4);
  EXPECT_EQ(ippiSet_8u_C4R(colour, p, step, {0, 3}), ippStsSizeErr);
  EXPECT_EQ(ippiCopy_8u_C4R(p, 8, p, step, {5, 3}), ippStsStepErr);
  EXPECT_EQ(ippStaticInit(), ippStsNoErr);

  // MulC: 3 × 5 / 2 = 7.5 → 8; 5 × 5 / 2 = 12.5 → 12; alpha untouched.
  Ipp8u px[4] = {3, 5, 255, 9};
  const Ipp8u v[3] = {5, 5, 5};
  EXPECT_EQ(ippiMulC_8u_AC4IRSfs(v, px, 4, {1, 1}, 1), ippStsNoErr);
  EXPECT_EQ(std::vector<Ipp8u>(px, px + 4), (std::vector<Ipp8u>{8, 12, 255, 9}));

  // LUT with levels: 0..99 → 10, 100..255 → 200.
  Ipp8u g[3] = {0, 99, 255}, o[3];
  const int32_t values[2] = {10, 200}, levels[3] = {0, 100, 256};
  EXPECT_EQ(ippiLUT_8u_C1R(g, 3, o, 3, {3, 1}, values, levels, 3), ippStsNoErr);
  EXPECT_EQ(std::vector<Ipp8u>(o, o + 3), (std::vector<Ipp8u>{10, 10, 200}));

  // Planes round trip.
  auto src = Random(5 * 3 * 4, 8);
  std::vector<Ipp8u> planes(4 * 5 * 3), back(src.size());
  Ipp8u* pl[4] = {&planes[0], &planes[15], &planes[30], &planes[45]};
  EXPECT_EQ(ippiCopy_8u_C4P4R(src.data(), 20, pl, 5, {5, 3}), ippStsNoErr);
  EXPECT_EQ(planes[15 + 5], src[5 * 4 + 1]);
  EXPECT_EQ(ippiCopy_8u_P4C4R(pl, 5, back.data(), 20, {5, 3}), ippStsNoErr);
  EXPECT_EQ(back, src);

  // Same seed, same grain; the seed advances.
  std::vector<Ipp8u> a(64 * 4, 128), b(64 * 4, 128);
  unsigned s1 = 5, s2 = 5;
  ippiAddRandGauss_Direct_8u_C4IR(a.data(), 256, {64, 1}, 128, 100, &s1);
  ippiAddRandGauss_Direct_8u_C4IR(b.data(), 256, {64, 1}, 128, 100, &s2);
  EXPECT_EQ(a, b);
  EXPECT_NE(s1, 5u);
  ippiFree(p);
}

TEST(Ipp, RotateShiftsAndSmoothEdges) {
  const int w = 4, h = 3;
  auto src = Random(w * h * 4, 3);
  std::vector<Ipp8u> dst(8 * 6 * 4, 50);
  // Angle 0, integer shift: an exact copy at (2, 1); the rest keeps the fill.
  EXPECT_EQ(ippiRotate_8u_C4R(src.data(), {w, h}, w * 4, {0, 0, w, h}, dst.data(), 32, {0, 0, 8, 6}, 0, 2, 1,
                              IPPI_INTER_CUBIC),
            ippStsNoErr);
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < w * 4; ++i) ASSERT_EQ(dst[(y + 1) * 32 + 8 + i], src[y * 16 + i]);
  EXPECT_EQ(dst[0], 50);
  EXPECT_EQ(dst[(h + 1) * 32 + 8], 50);

  double xs = 0, ys = 0;
  ippiGetRotateShift(2, 1.5, 90, &xs, &ys);
  // The centre stays where it was.
  const double a = 3.14159265358979323846 / 2;
  EXPECT_NEAR(2 * std::cos(a) + 1.5 * std::sin(a) + xs, 2, 1e-9);
  EXPECT_NEAR(-2 * std::sin(a) + 1.5 * std::cos(a) + ys, 1.5, 1e-9);

  // Half-pixel shift with smoothed edges: the edge column is half covered.
  std::vector<Ipp8u> white(w * h * 4, 250), out(8 * 6 * 4, 0);
  ippiRotate_8u_C4R(white.data(), {w, h}, w * 4, {0, 0, w, h}, out.data(), 32, {0, 0, 8, 6}, 0, 0.5, 0,
                    IPPI_INTER_LINEAR | IPPI_SMOOTH_EDGE);
  EXPECT_EQ(out[32 + 0], 125);
  EXPECT_EQ(out[32 + 8], 250);
  EXPECT_EQ(ippiRotate_8u_C4R(white.data(), {w, h}, w * 4, {0, 0, w, h}, out.data(), 32, {0, 0, 8, 6}, 0, 0, 0, 3),
            ippStsInterpolationErr);

  // Box 3 × 3 from a bordered copy equals the IPL blur's rounding: (sum + 4) / 9.
  std::vector<Ipp8u> bordered(6 * 5 * 4);
  EXPECT_EQ(ippiCopyReplicateBorder_8u_C4R(src.data(), 16, {w, h}, bordered.data(), 24, {6, 5}, 1, 1), ippStsNoErr);
  std::vector<Ipp8u> box(w * h * 4);
  EXPECT_EQ(ippiFilterBox_8u_C4R(bordered.data() + 24 + 4, 24, box.data(), 16, {w, h}, {3, 3}, {1, 1}), ippStsNoErr);
  int sum = 0;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) sum += bordered[(y + 1) * 24 + (x + 1) * 4];
  EXPECT_EQ(box[1 * 16 + 4], (sum + 4) / 9);
  EXPECT_EQ(ippiFilterBox_8u_C4R(bordered.data(), 24, box.data(), 16, {w, h}, {3, 3}, {3, 1}), ippStsAnchorErr);
}

// The angle-0 copy and column-filter paths and the SSE2 sampler against the
// plain loop, over odd sizes, padded and negative row steps, offset
// regions, shifts past the edges, every mode, with and without smoothed
// edges.
TEST(Ipp, RotateMatchesPlainLoop) {
  std::mt19937 g(31);
  const double yShifts[] = {0, 3, -2, 0.5, 0.25, -1.75, 2.3, 1e-9, 7.999, -40};
  const double xShifts[] = {0, 2, -3, 1, -11, 40, 0.5};
  const int modes[] = {IPPI_INTER_NN, IPPI_INTER_LINEAR, IPPI_INTER_CUBIC};
  for (int round = 0; round < 6; ++round) {
    const int w = 1 + static_cast<int>(g() % 29), h = 1 + static_cast<int>(g() % 13);
    const int pitch = w * 4 + static_cast<int>(g() % 3) * 4 + (round & 1) * 3;
    auto src = Random(static_cast<size_t>(pitch) * h, 100 + round);
    const bool flipSrc = round % 3 == 1, flipDst = round % 3 == 2;
    const Ipp8u* s0 = flipSrc ? src.data() + static_cast<size_t>(pitch) * (h - 1) : src.data();
    const int sStep = flipSrc ? -pitch : pitch;
    const IppiRect sr{static_cast<int>(g() % w), static_cast<int>(g() % h), 0, 0};
    const IppiRect srcRoi{sr.x, sr.y, w - sr.x - static_cast<int>(g() % (w - sr.x)),
                          h - sr.y - static_cast<int>(g() % (h - sr.y))};
    const IppiRect dr{static_cast<int>(g() % 3), static_cast<int>(g() % 3), 3 + static_cast<int>(g() % 35),
                      1 + static_cast<int>(g() % 17)};
    const int dPitch = (dr.x + dr.width) * 4 + 5, rows = dr.y + dr.height;
    const auto fill = Random(static_cast<size_t>(dPitch) * rows, 200 + round);
    for (double ys : yShifts)
      for (double xs : xShifts)
        for (double angle : {0.0, -0.0, 10.0, -33.3, 90.0, 181.5})
          for (int mode : modes)
          for (int smooth : {0, IPPI_SMOOTH_EDGE}) {
            auto b = fill;
            auto base = [&](std::vector<Ipp8u>& v) {
              return flipDst ? v.data() + static_cast<size_t>(dPitch) * (rows - 1) : v.data();
            };
            const int dStep = flipDst ? -dPitch : dPitch;
            ASSERT_EQ(fxi::reference::Rotate_8u_C4R(s0, {w, h}, sStep, srcRoi, base(b), dStep, dr, angle, xs, ys,
                                                    mode | smooth),
                      ippStsNoErr);
            fxi::testing::OnEveryPath([&] {
              auto a = fill;
              ASSERT_EQ(ippiRotate_8u_C4R(s0, {w, h}, sStep, srcRoi, base(a), dStep, dr, angle, xs, ys, mode | smooth),
                        ippStsNoErr);
              ASSERT_EQ(a, b) << w << "x" << h << " angle " << angle << " shift " << xs << "," << ys << " mode "
                              << mode << " smooth " << smooth;
            });
          }
  }
}

// Fast quotients (SSE2 lanes and the single-precision divider) against plain
// integer division, over every divisor shape the filters use.
TEST(LibFilter, FastQuotientsMatchIntegerDivision) {
  std::mt19937 g(12);
  for (uint32_t n : {1u, 2u, 3u, 7u, 9u, 16u, 25u, 255u, 59049u, 65535u}) {
    const int32_t limit = static_cast<int32_t>(256 * n), half = static_cast<int32_t>(n / 2);
    std::vector<int32_t> acc(203);
    for (size_t i = 0; i < acc.size(); ++i) {
      const int64_t span = int64_t{limit} + 2000;
      acc[i] = static_cast<int32_t>(static_cast<int64_t>(g() % (2 * span)) - span / 4);
    }
    acc[0] = 0, acc[1] = limit, acc[2] = static_cast<int32_t>(n) * 3 - half;  // exact tie
    for (bool keep : {false, true}) {
      std::vector<uint8_t> fast(acc.size(), 7), plain(acc.size(), 7);
      fxi::DivideToBytes(acc.data(), fast.data(), static_cast<int>(acc.size()), fxi::SmallDivider(n), half, limit, keep);
      for (size_t j = 0; j < acc.size(); ++j) {
        if (keep && (j & 3) == 3) continue;
        const int64_t s = acc[j];
        plain[j] = static_cast<uint8_t>(s <= 0 ? 0 : std::min<int64_t>(255, (std::min<int64_t>(s, limit) + half) / n));
      }
      ASSERT_EQ(fast, plain) << n;
    }
  }
  for (uint16_t n : {1, 2, 3, 7, 16, 255, 1000, 21844}) {
    std::vector<uint16_t> acc(203);
    const uint16_t half = static_cast<uint16_t>(n / 2);
    for (auto& a : acc) a = static_cast<uint16_t>(g() % (65536 - half));
    acc[0] = 0, acc[1] = static_cast<uint16_t>(65535 - half);
    for (bool keep : {false, true}) {
      std::vector<uint8_t> fast(acc.size(), 7), plain(acc.size(), 7);
      fxi::DivideToBytes16(acc.data(), fast.data(), static_cast<int>(acc.size()), n, half, keep);
      for (size_t j = 0; j < acc.size(); ++j)
        if (!(keep && (j & 3) == 3)) plain[j] = static_cast<uint8_t>(std::min(255, (acc[j] + half) / n));
      ASSERT_EQ(fast, plain) << n;
    }
  }
  // Window means, every sum of every listed box area, as differences of
  // offset running sums; the SSE2 loop and its AVX2 twin.
  for (bool avx2 : {true, false})
  for (uint32_t n : {1u, 2u, 3u, 9u, 255u, 961u, 16383u, 16384u, 16385u, 59049u, 65535u}) {
    fxi::AllowWideVectors(avx2);
    const int count = 4099;
    std::vector<uint32_t> p(2 * count);
    std::vector<uint8_t> fast(count), plain(count);
    for (uint32_t s0 = 0; s0 <= 255 * n; s0 += count) {
      for (int i = 0; i < count; ++i) {
        const uint32_t s = std::min(s0 + i, 255 * n);
        p[i] = static_cast<uint32_t>(g());
        p[i + count] = p[i] + s;
        plain[i] = static_cast<uint8_t>((s + n / 2) / n);
      }
      fxi::WindowMeans(p.data(), count, fast.data(), count, n);
      ASSERT_EQ(fast, plain) << avx2 << " " << n << " from " << s0;
    }
  }
  fxi::AllowWideVectors(true);
  for (uint32_t n : {1u, 3u, 59049u, 16777215u}) {
    const fxi::Divider d(n);
    for (uint32_t x : {0u, 1u, n - 1, n, n + 1, 4294967295u, 4294967295u - n, 123456789u})
      ASSERT_EQ(d(x), x / n) << n << " " << x;
  }
}

// The row and column filters against a plain loop of their formula, with AC4
// keeping alpha: mirrored, lone and zero taps, 16-bit and wider sums, short
// and long rows, positive and negative steps, the SSE2 and the AVX2 sums.
TEST(LibFilter, RowAndColumnFiltersMatchPlainLoop) {
  struct Kernel { std::vector<int32_t> k; int div; } kernels[] = {
      {{1, 2, 3, 4, 3, 2, 1}, 16}, {{1, 2, 1}, 4}, {{2, 2}, 3}, {{0, 3, 0, 5, 1}, 9}, {{1, 4, 6, 4, 1, 7, 7, 1, 2}, 33},
      {{-1, 5, -1}, 3},            {{300, 1, 300}, 601}, {{1, 2, 5, 3, 1}, 12}, {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 10},
      {{1, 1, 2, 2, 3, 2, 2, 1, 1}, 15}, {{1, 2, 3, 2, 1}, 9}, {{1, 2, 3, 4, 5, 4, 3, 2, 1}, 25}};
  const int h = 5;
  for (bool avx2 : {true, false}) {
    fxi::AllowWideVectors(avx2);
    for (const auto& kn : kernels)
      for (int w : {23, 41})
        for (bool negative : {false, true}) {
          const int n = static_cast<int>(kn.k.size()), anchor = n / 2, div = kn.div;
          const int32_t* k = kn.k.data();
          auto src = Random((w + 20) * (h + 20) * 4, 6 + w);
          const int step = (w + 20) * 4;
          // Pixel (0, 0) ten pixels in; with a negative step rows run up the buffer.
          const uint8_t* origin = src.data() + (negative ? (h + 9) * step : 10 * step) + 40;
          const int s = negative ? -step : step;
          for (int channels : {4, 3, 1}) {
            const int C = channels == 1 ? 1 : 4;
            for (bool rows : {true, false}) {
              std::vector<uint8_t> out(w * h * C, 9), plain(w * h * C, 9);
              ASSERT_TRUE(rows ? fxi::FilterRow_8u(origin, s, out.data(), w * C, {w, h}, channels, k, n, anchor, div)
                               : fxi::FilterColumn_8u(origin, s, out.data(), w * C, {w, h}, channels, k, n, anchor, div));
              for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                  for (int c = 0; c < (channels == 3 ? 3 : C); ++c) {
                    int sum = 0;
                    for (int i = 0; i < n; ++i)
                      sum += k[i] * (rows ? origin[y * s + (x + anchor - i) * C + c] : origin[(y + anchor - i) * s + x * C + c]);
                    plain[(y * w + x) * C + c] = static_cast<uint8_t>(sum <= 0 ? 0 : std::min(255, (sum + div / 2) / div));
                  }
              ASSERT_EQ(out, plain) << avx2 << " kernel " << n << " w " << w << " ch " << channels << " rows " << rows
                                    << " negative " << negative;
            }
          }
        }
  }
  fxi::AllowWideVectors(true);
}

// The float filter's vector sums against the plain loop, on four-byte and
// one-byte pixels: weights of mixed signs and magnitudes (where another
// order of the sums rounds differently), sums below 0 and past 255, widths
// around the vector steps and across the row's pieces, padded and negative
// steps, in place, every path.
TEST(LibFilter, FloatFilterMatchesPlainLoopBitForBit) {
  std::mt19937 g(41);
  std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
  auto weights = [&](int size, float scale) {
    std::vector<float> k(size * size);
    for (size_t i = 0; i < k.size(); ++i) k[i] = spread(g) * (i % 3 == 0 ? scale : 1.0f / scale);
    return k;
  };
  struct Kernel { std::vector<float> k; int size; } kernels[] = {
      {{1.0f}, 1}, {{-0.1f, -0.2f, -0.1f, -0.2f, 2.2f, -0.2f, -0.1f, -0.2f, -0.1f}, 3}, {weights(3, 700.0f), 3},
      {weights(5, 0.01f), 5}, {weights(7, 3.0f), 7}, {weights(2, 1.0f), 2}};
  using Filter = bool (*)(const uint8_t*, int, uint8_t*, int, fxi::Size, const float*, int, int);
  const struct { int pixel; Filter fast, plain; } forms[] = {
      {4, fxi::Filter32f_8u_C4R, fxi::reference::Filter32f_8u_C4R},
      {1, fxi::Filter32f_8u_C1R, fxi::reference::Filter32f_8u_C1R}};
  const int h = 4, pad = 8;
  for (const auto& form : forms)
    for (const auto& kn : kernels)
      for (int w : {1, 3, 5, 8, 11, 13, 17, 33, 300, 1100})
        for (bool negative : {false, true}) {
          const int step = (w + 2 * pad) * form.pixel + 3, rows = h + 2 * pad, s = negative ? -step : step;
          const auto src = Random(static_cast<size_t>(step) * rows, 7 + w);
          const size_t origin = static_cast<size_t>(negative ? rows - 1 - pad : pad) * step + pad * form.pixel;
          const int anchor = kn.size / 2;
          fxi::testing::OnEveryPath([&] {
            std::vector<uint8_t> fast(src.size(), 5), plain(src.size(), 5);
            ASSERT_TRUE(form.fast(src.data() + origin, s, fast.data() + origin, s, {w, h}, kn.k.data(), kn.size,
                                  anchor));
            ASSERT_TRUE(form.plain(src.data() + origin, s, plain.data() + origin, s, {w, h}, kn.k.data(), kn.size,
                                   anchor));
            ASSERT_EQ(fast, plain) << "pixel " << form.pixel << " size " << kn.size << " w " << w << " negative "
                                   << negative;
            std::vector<uint8_t> a = src, b = src;  // written over the source
            ASSERT_TRUE(form.fast(a.data() + origin, s, a.data() + origin, s, {w, h}, kn.k.data(), kn.size, anchor));
            ASSERT_TRUE(form.plain(b.data() + origin, s, b.data() + origin, s, {w, h}, kn.k.data(), kn.size, anchor));
            ASSERT_EQ(a, b) << "in place, pixel " << form.pixel << " size " << kn.size << " w " << w;
          });
        }
}

// Inner and whole-image windows (taps clamped at the edges), top-down and
// bottom-up sources, output widths around the vector steps, every path.
TEST(LibGeometry, FastResizeMatchesPlainLoops) {
  const int w = 37, h = 21;
  auto src = Random(w * h * 4, 17);
  for (int mode : {0, 1, 2})
    for (fxi::Rect r : {fxi::Rect{3, 2, 31, 17}, fxi::Rect{0, 0, w, h}})
      for (bool up : {false, true})
        for (auto out : {fxi::Size{61, 33}, fxi::Size{19, 11}, fxi::Size{37, 9}, fxi::Size{8, 5}, fxi::Size{9, 4}}) {
          const uint8_t* base = up ? src.data() + (h - 1) * w * 4 : src.data();
          const int step = up ? -w * 4 : w * 4;
          std::vector<uint8_t> b(out.width * out.height * 4);
          const double fx = double(out.width) / r.width, fy = double(out.height) / r.height;
          ASSERT_TRUE(fxi::reference::Resize_8u_C4R(base, {w, h}, step, r, b.data(), out.width * 4, out, fx, fy, mode));
          fxi::testing::OnEveryPath([&] {
            std::vector<uint8_t> a(b.size());
            ASSERT_TRUE(fxi::Resize_8u_C4R(base, {w, h}, step, r, a.data(), out.width * 4, out, fx, fy, mode));
            ASSERT_EQ(a, b) << mode << " " << r.width << " " << up << " " << out.width;
          });
        }
}

// What the warp must leave in a dw x dh destination that held `fill`: the
// plain sampler's bytes where the pixel maps inside the source; counts them.
int PlainWarp(const uint8_t* base, int step, int w, int h, const double m[6], int dw, int dh, uint8_t fill,
              std::vector<uint8_t>& out) {
  out.assign(static_cast<size_t>(dw) * dh * 4, fill);
  const double det = m[0] * m[3] - m[2] * m[1];
  int written = 0;
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      const double u = m[3] / det * (x - m[4]) + -m[2] / det * (y - m[5]);
      const double v = -m[1] / det * (x - m[4]) + m[0] / det * (y - m[5]);
      if (!(u >= 0 && v >= 0 && u <= w - 1 && v <= h - 1)) continue;
      float px[4];
      fxi::SamplePixel(base, step, w, h, u, v, fxi::kLinear, px);
      for (int k = 0; k < 4; ++k) out[(static_cast<size_t>(y) * dw + x) * 4 + k] = fxi::RoundByte(px[k]);
      ++written;
    }
  return written;
}

// The warp's four-channel sampling against the plain sampler, pixel by pixel.
// Maps that leave pixels outside, land on the last column and row
// exactly (identity, and shifted so that the last column pairs with the
// one before it) and shrink; odd and even widths, top-down and bottom-up
// sources, on every vector path.
TEST(LibGeometry, WarpMatchesPlainSampler) {
  const int w = 19, h = 13;
  auto src = Random(w * h * 4, 21);
  const double maps[][6] = {
      {0.83, 0.21, -0.17, 1.07, 2.3, -1.9}, {1, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 1, 0}, {0.6, 0, 0, 0.7, 1.5, 0.25}};
  for (const auto& m : maps)
    for (int dw : {23, 19, 8})
      for (bool up : {false, true})
        fxi::testing::OnEveryPath([&] {
          const uint8_t* base = up ? src.data() + (h - 1) * w * 4 : src.data();
          const int step = up ? -w * 4 : w * 4;
          std::vector<uint8_t> d(dw * 17 * 4, 3), expected;
          ASSERT_TRUE(fxi::WarpAffine_8u_C4R(base, {w, h}, step, d.data(), dw * 4, {dw, 17}, m));
          const int written = PlainWarp(base, step, w, h, m, dw, 17, 3, expected);
          ASSERT_EQ(d, expected) << m[0] << " " << dw;
          EXPECT_GT(written, 40);
        });
}

// Rows whose source row and weights stay the same along the row (no
// rotation), and whole-pixel steps along it (shifts by a fraction that
// stays put, or by one that is not a multiple of 2^-24 and so takes the
// general way: just above a float tie, x - e rounds onto it from x = 16 on):
// against the plain sampler over long rows, odd widths,
// padded and bottom-up sources, on every vector path. A shear along x
// (b != 0) shifts only the row where y = f.
TEST(LibGeometry, WarpLevelRowsAndShiftsMatchPlainSampler) {
  const int w = 61, h = 9, pad = 12;
  const double maps[][6] = {
      {1, 0, 0, 1, 7.5, 1.13246847e-06}, {1, 0, 0, 1, -7.5, -1.13e-06}, {1, 0, 0, 1, 0, 0},
      {1, 0, 0, 1, 3, 2},                {1, 0, 0, 1, 0.9375, -0.5},    {1, 0, 0, 1, -20.25, 0.75},
      {1, 0, 0, 1, 1e-6, 0},             {1, 0, 0, 1, 0.1, 0.3},        {1, 0, 0, 1, 1.0 / 3, 1},
      {1, 0, 0, 1, 33554432.5, 0},       {1, 0, 0, 1, -(0.5 + 0x1p-25 + 0x1p-50), 0}, {1, 0, 0.25, 1, 3.5, 0},       {1, 0, -0.5, 1, -2.5, 4},
      {1.5, 0, 0, 1.5, -4.5, -2},        {1.0625, 0, 0, 1.0625, -1.875, -0.25}, {0.7, 0, 0, 0.9, 2.3, 0.4},
      {-1, 0, 0, 1, 40.5, 0},            {1.25, 0, 0.3, -1, 3, 8}};
  const auto src = Random((w * 4 + pad) * h, 41);
  int64_t drawn = 0;
  for (const auto& m : maps)
    for (int dw : {67, 29})
      for (bool up : {false, true})
        fxi::testing::OnEveryPath([&] {
          const int rstep = w * 4 + pad;
          const uint8_t* base = up ? src.data() + (h - 1) * rstep : src.data();
          const int step = up ? -rstep : rstep, dh = 11;
          std::vector<uint8_t> d(dw * dh * 4, 3), expected;
          ASSERT_TRUE(fxi::WarpAffine_8u_C4R(base, {w, h}, step, d.data(), dw * 4, {dw, dh}, m));
          drawn += PlainWarp(base, step, w, h, m, dw, dh, 3, expected);
          ASSERT_EQ(d, expected) << m[0] << " " << m[2] << " " << m[4] << " " << m[5] << " " << dw << " " << up;
        });
  EXPECT_GT(drawn, 20000);
}

// Pictures at the ends of the byte range (all 255, and 255 beside 0), where
// the sums land next to 0 and 255: the warp against the plain sampler under
// rotations, shears, shifts and scales, on every vector path.
TEST(LibGeometry, WarpOfSaturatedPicturesMatchesPlainSampler) {
  const int w = 40, h = 12;
  std::vector<uint8_t> full(w * h * 4, 255), stripes(w * h * 4, 0);
  for (size_t i = 0; i < stripes.size(); ++i) stripes[i] = (i / 4 + i / (w * 4)) % 3 == 0 ? 0 : 255;
  const double maps[][6] = {{0.9994, 0.0349, -0.0349, 0.9994, 0.3, -0.2}, {1, 0.013, -0.021, 1, 0.1, 0.7},
                            {1, 0, 0, 1, 0.37, 0},  {1, 0, 0, 1, 0.37, 0.61}, {0.97, 0, 0, 0.97, 0.6, 0.2},
                            {0.7071, 0.7071, -0.7071, 0.7071, 8, -3}};
  for (const auto* picture : {&full, &stripes})
    for (const auto& m : maps)
      fxi::testing::OnEveryPath([&] {
        std::vector<uint8_t> d(w * h * 4, 3), expected;
        ASSERT_TRUE(fxi::WarpAffine_8u_C4R(picture->data(), {w, h}, w * 4, d.data(), w * 4, {w, h}, m));
        EXPECT_GT(PlainWarp(picture->data(), w * 4, w, h, m, w, h, 3, expected), w * h / 4);
        ASSERT_EQ(d, expected) << m[0] << " " << m[1] << " " << m[4] << " " << m[5];
      });
}

// The warp averaged as it is drawn against its three steps apart (clear,
// warp the rows, halving add with the source's rows): rotations, shears,
// scales, whole and fractional shifts, maps that leave most pixels outside,
// over odd widths, padded and bottom-up sources and destinations, several
// ranges of rows, on every vector path; refused where the steps would not run.
TEST(LibGeometry, WarpMeanRowsMatchStepsApart) {
  std::vector<std::array<double, 6>> maps = {
      {0.9998, 0.0175, -0.0175, 0.9998, 0.4, -0.3}, {1, 0, 0, 1, 3, 0},     {1, 0, 0, 1, 0.37, 0},
      {1, 0.01, -0.02, 1, 0.2, 0.1},                {1.03, 0, 0, 1.03, -0.5, -0.4}, {0, 1, -1, 0, 30, 0},
      {1, 0, 0, 1, 1e6, 0},                         {-1, 0, 0, 1, 40, 0.5}};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coefficient(-1.5, 1.5), shift(-6.0, 12.0);
  for (int i = 0; i < 24; ++i) {
    maps.push_back({coefficient(random), coefficient(random) * 0.3, coefficient(random) * 0.3, coefficient(random),
                    shift(random), shift(random)});
  }
  // Long rows, narrow and tiny pictures.
  for (auto [w, h, pad] : {std::array{43, 21, 12}, std::array{300, 37, 8}, std::array{36, 17, 0}, std::array{2, 3, 4},
                           std::array{1, 5, 0}})
    for (const auto& m : maps)
      for (int dw : {w, w - 1 > 0 ? w - 1 : 1})
        for (bool up : {false, true})
          fxi::testing::OnEveryPath([&, w = w, h = h, pad = pad] {
            const int rstep = w * 4 + pad;
            const auto src = Random(rstep * h, 3 + w);
            const uint8_t* base = up ? src.data() + (h - 1) * rstep : src.data();
            const int step = up ? -rstep : rstep;
            for (auto [first, count] : {std::pair{0, h}, std::pair{h / 2, h - h / 2}, std::pair{h - 1, 1}}) {
              const int dstep = dw * 4 + 8;
              std::vector<uint8_t> expected(static_cast<size_t>(dstep) * count, 9), got = expected;
              for (int r = 0; r < count; ++r) {
                uint8_t* row = expected.data() + static_cast<size_t>(dstep) * r;
                std::memset(row, 0, dw * 4);
                ASSERT_TRUE(fxi::WarpAffineRows_8u_C4R(base, {w, h}, step, row, dstep, {dw, 1}, first + r, m.data()));
                ASSERT_TRUE(fxi::AddScale_8u(base + static_cast<ptrdiff_t>(step) * (first + r), step, row, dstep, row,
                                             dstep, {dw, 1}, 4, 1));
              }
              uint8_t* last = got.data() + static_cast<size_t>(dstep) * (count - 1);
              ASSERT_TRUE(
                  fxi::WarpAffineMeanRows_8u_C4R(base, {w, h}, step, last, -dstep, {dw, count}, first, m.data()));
              for (int r = 0; r < count; ++r)
                ASSERT_EQ(0, std::memcmp(last - static_cast<ptrdiff_t>(dstep) * r,
                                         expected.data() + static_cast<size_t>(dstep) * r, dstep))
                    << w << "x" << h << " " << m[0] << " " << m[1] << " " << m[2] << " " << m[3] << " " << m[4]
                    << " rows from " << first << ", row " << r;
            }
          });
  // Singular, rows past the source's or wider than it, no map, drawn over
  // the source: refused, nothing written.
  const double singular[6] = {1, 2, 2, 4, 0, 0}, identity[6] = {1, 0, 0, 1, 0, 0};
  auto src = Random(8 * 4 * 6, 1);
  const auto src_before = src;
  EXPECT_FALSE(fxi::WarpAffineMeanRows_8u_C4R(src.data(), {8, 6}, 32, src.data() + 32 * 5, 32, {8, 1}, 1, identity));
  EXPECT_FALSE(fxi::WarpAffineMeanRows_8u_C4R(src.data() + 32, {8, 5}, 32, src.data(), 32, {8, 2}, 0, identity));
  EXPECT_EQ(src, src_before);
  std::vector<uint8_t> d(9 * 4 * 6, 3);
  EXPECT_FALSE(fxi::WarpAffineMeanRows_8u_C4R(src.data(), {8, 6}, 32, d.data(), 32, {8, 6}, 0, singular));
  EXPECT_FALSE(fxi::WarpAffineMeanRows_8u_C4R(src.data(), {8, 6}, 32, d.data(), 32, {8, 2}, 5, identity));
  EXPECT_FALSE(fxi::WarpAffineMeanRows_8u_C4R(src.data(), {8, 6}, 32, d.data(), 32, {8, 1}, -1, identity));
  EXPECT_FALSE(fxi::WarpAffineMeanRows_8u_C4R(src.data(), {8, 6}, 32, d.data(), 36, {9, 1}, 0, identity));
  EXPECT_FALSE(fxi::WarpAffineMeanRows_8u_C4R(src.data(), {8, 6}, 32, d.data(), 32, {8, 1}, 0, nullptr));
  EXPECT_EQ(d, std::vector<uint8_t>(9 * 4 * 6, 3));
}

// Every colour: the vector HSV (integers), YUV and the table-driven HSV to
// RGB against their plain loops, once as one long row (vector lanes) and once
// as a column of single pixels (the tail), on every vector path.
// Random maps, and the extremes smears give (a step nearly singular, huge
// scales and shifts, a mirror, a quarter turn that puts whole columns on
// the edges): the warp against the plain sampler, and any range of rows
// drawn alone against the whole warp's rows; singular maps refused by both.
TEST(LibGeometry, WarpRowsMatchPlainSamplerOverRandomMaps) {
  std::vector<std::array<double, 6>> maps = {
      {1e-7, 0, 0, 1e-7, 10, 7},   {1e4, 0, 0, 1e4, -3e4, 2e4}, {1, 0, 0, 1, 1e6, -3e5}, {-1, 0, 0, 1, 20, 0},
      {0, 1, -1, 0, 13, 0},        {1, 1e-9, -1e-9, 1, 0, 0},   {2e-6, 1e-6, 1e-6, 5e-7, 0, 0},
      {1, 2, 2, 4, 0, 0},          {1e-7, 0, 0, 1e-6, 0, 0}};
  std::mt19937 random(31);
  std::uniform_real_distribution<double> coefficient(-2.0, 2.0), shift(-4.0, 16.0);
  for (int i = 0; i < 40; ++i) {
    maps.push_back({coefficient(random), coefficient(random) * 0.3, coefficient(random) * 0.3, coefficient(random),
                    shift(random), shift(random)});
  }
  int64_t drawn = 0;
  // Sources one pixel high or wide, and 2 x 2, leave the four-pixel paths.
  for (auto [w, h] : {std::pair{21, 14}, std::pair{1, 9}, std::pair{9, 1}, std::pair{2, 2}})
  for (const auto& m : maps)
    for (int dw : {27, 5})
      for (bool up : {false, true})
        fxi::testing::OnEveryPath([&, w = w, h = h] {
          const auto src = Random(w * h * 4, 23);
          const uint8_t* base = up ? src.data() + (h - 1) * w * 4 : src.data();
          const int step = up ? -w * 4 : w * 4, dh = 19;
          const double det = m[0] * m[3] - m[2] * m[1];
          std::vector<uint8_t> whole(dw * dh * 4, 3), expected;
          const bool usable = std::fabs(det) >= 1e-12;
          ASSERT_EQ(fxi::WarpAffine_8u_C4R(base, {w, h}, step, whole.data(), dw * 4, {dw, dh}, m.data()), usable);
          if (!usable) {
            std::vector<uint8_t> rows(dw * 4, 3);
            EXPECT_FALSE(fxi::WarpAffineRows_8u_C4R(base, {w, h}, step, rows.data(), dw * 4, {dw, 1}, 2, m.data()));
            EXPECT_EQ(rows, std::vector<uint8_t>(dw * 4, 3));
            return;
          }
          drawn += PlainWarp(base, step, w, h, m.data(), dw, dh, 3, expected);
          ASSERT_EQ(whole, expected) << m[0] << " " << m[1] << " " << m[2] << " " << m[3] << " " << dw;
          for (auto [first, count] : {std::pair{0, dh}, std::pair{5, 1}, std::pair{7, 9}}) {
            // Drawn bottom-up into a padded block.
            const int rstep = dw * 4 + 8;
            std::vector<uint8_t> rows(static_cast<size_t>(rstep) * count, 3);
            uint8_t* last = rows.data() + static_cast<size_t>(rstep) * (count - 1);
            ASSERT_TRUE(fxi::WarpAffineRows_8u_C4R(base, {w, h}, step, last, -rstep, {dw, count}, first, m.data()));
            for (int r = 0; r < count; ++r)
              ASSERT_EQ(0, std::memcmp(last - static_cast<ptrdiff_t>(rstep) * r, &whole[(first + r) * dw * 4], dw * 4))
                  << "rows from " << first << ", row " << r;
          }
        });
  EXPECT_GT(drawn, 10000);  // the maps sample, not just miss
  // No map, no source or no rows to draw into: refused.
  const double identity[6] = {1, 0, 0, 1, 0, 0};
  std::vector<uint8_t> px(64, 3);
  EXPECT_FALSE(fxi::WarpAffineRows_8u_C4R(px.data(), {4, 4}, 16, px.data(), 16, {4, 1}, 0, nullptr));
  EXPECT_FALSE(fxi::WarpAffineRows_8u_C4R(nullptr, {4, 4}, 16, px.data(), 16, {4, 1}, 0, identity));
  EXPECT_FALSE(fxi::WarpAffineRows_8u_C4R(px.data(), {4, 4}, 16, nullptr, 16, {4, 1}, 0, identity));
  EXPECT_EQ(px, std::vector<uint8_t>(64, 3));
}

// The smears' steps (turns and shears about a centre, a step doubled pass
// by pass) over widths either side of the vector paths' groups of four and
// eight pixels and their chunks of 64: the warp against the plain sampler,
// and the warp averaged as it is drawn over ranges of rows against the plain
// sampler's rows averaged with the source's, padded and bottom-up sources,
// on every vector path.
TEST(LibGeometry, WarpOfSmearStepsMatchesPlainSamplerAcrossLaneGroups) {
  auto about = [](double a, double b, double c, double d, double cx, double cy) {
    return std::array<double, 6>{a, b, c, d, cx - a * cx - c * cy, cy - b * cx - d * cy};
  };
  int64_t drawn = 0;
  for (int w : {5, 8, 9, 12, 63, 64, 65, 68, 71, 76, 131, 200}) {
    const int h = 23, pad = 4 * (w % 3), rstep = w * 4 + pad;
    const auto src = Random(static_cast<size_t>(rstep) * h, 90 + w);
    const double cx = w * 0.4, cy = h * 0.6;
    std::vector<std::array<double, 6>> maps;
    for (double t : {0.0031, -0.0125, 0.05, 0.4, 1.6}) maps.push_back(about(std::cos(t), std::sin(t), -std::sin(t), std::cos(t), cx, cy));
    for (double k : {0.004, -0.03, 0.25}) maps.push_back(about(1, 0, k, 1, cx, cy)), maps.push_back(about(1, k, 0, 1, cx, cy));
    for (const auto& m : maps)
      for (bool up : {false, true})
        fxi::testing::OnEveryPath([&] {
          const uint8_t* base = up ? src.data() + static_cast<size_t>(h - 1) * rstep : src.data();
          const int step = up ? -rstep : rstep;
          std::vector<uint8_t> got(static_cast<size_t>(w) * h * 4, 3), expected;
          ASSERT_TRUE(fxi::WarpAffine_8u_C4R(base, {w, h}, step, got.data(), w * 4, {w, h}, m.data()));
          drawn += PlainWarp(base, step, w, h, m.data(), w, h, 3, expected);
          ASSERT_EQ(got, expected) << w << " " << m[0] << " " << m[1] << " " << m[2] << " " << up;
          // The mean with the source, over rows first.. first + count - 1.
          PlainWarp(base, step, w, h, m.data(), w, h, 0, expected);
          for (auto [first, count] : {std::pair{0, h}, std::pair{7, 9}, std::pair{h - 1, 1}}) {
            std::vector<uint8_t> mean(static_cast<size_t>(w) * count * 4, 9), plain = mean;
            ASSERT_TRUE(fxi::WarpAffineMeanRows_8u_C4R(base, {w, h}, step, mean.data(), w * 4, {w, count}, first, m.data()));
            ASSERT_TRUE(fxi::AddScale_8u(base + static_cast<ptrdiff_t>(step) * first, step, &expected[first * w * 4],
                                         w * 4, plain.data(), w * 4, {w, count}, 4, 1));
            ASSERT_EQ(mean, plain) << w << " " << m[0] << " " << m[1] << " " << m[2] << " " << up << " from " << first;
          }
        });
  }
  EXPECT_GT(drawn, 200000);
}

// Every colour: the vector HSV (integers) and YUV against their plain loops,
// once as one long row (vector lanes) and once as a column of single pixels
// (the tail), on every vector path.
TEST(LibColour, FastConversionsMatchPlainLoopsOnEveryColour) {
  using Convert = bool (*)(const uint8_t*, int, uint8_t*, int, fxi::Size);
  const Convert pairs[][2] = {{fxi::RGBToHSV_8u_AC4R, fxi::reference::RGBToHSV_8u_AC4R},
                              {fxi::RGBToYUV_8u_AC4R, fxi::reference::RGBToYUV_8u_AC4R},
                              {fxi::HSVToRGB_8u_AC4R, fxi::reference::HSVToRGB_8u_AC4R}};
  std::vector<uint8_t> px(256 * 256 * 4), a(px.size()), b(px.size());
  for (int r = 0; r < 256; ++r) {
    for (int i = 0; i < 256 * 256; ++i)
      px[4 * i] = static_cast<uint8_t>(r), px[4 * i + 1] = static_cast<uint8_t>(i >> 8), px[4 * i + 2] = static_cast<uint8_t>(i);
    for (const auto& c : pairs) {
      ASSERT_TRUE(c[1](px.data(), 256 * 256 * 4, b.data(), 256 * 256 * 4, {256 * 256, 1}));
      fxi::testing::OnEveryPath([&] {
        for (fxi::Size shape : {fxi::Size{256 * 256, 1}, fxi::Size{1, 256 * 256}}) {
          ASSERT_TRUE(c[0](px.data(), shape.width * 4, a.data(), shape.width * 4, shape));
          ASSERT_EQ(a, b) << r << " " << shape.width;
        }
      });
    }
  }
}
