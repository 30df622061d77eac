/*
 * Checks bilinear sampling at fixed-point positions, gradient values by type number, the two curve
 * builders and the grid gradient rows. The samplers, gradients and curves are called directly and
 * compared with values worked out by hand or from a short formula. The grid gradient is run twice
 * from one job description, by the fast rows and by the plain reference, into separate buffers
 * that must match byte for byte, padding included.
 */
#include "mapfx/core/kernels/procedural.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mapfx/core/kernels/header_ops.h"

namespace {

// Positions have 16 fraction bits, and the first two arguments are the last valid column and row.
// 0x18000 is column 1.5, halfway between 20 and 30. At 2.5 the right neighbour would be column 3,
// so it is held at column 2 and the result stays 30.
TEST(Samplers, InterpolateAndClampTheSecondColumn) {
  const uint8_t row[3] = {10, 20, 30};
  EXPECT_EQ(SampleBilinear8(2, 0, 0x18000, 0, row, 3), 25u);
  EXPECT_EQ(SampleBilinear8(2, 0, 0x28000, 0, row, 3), 30u);
  // Negative x: column 0 with the low 16 bits (0x8000) as fraction: 10 + (20 - 10) / 2.
  EXPECT_EQ(SampleBilinear8Clamped(2, 0, -0x8000, 0, row, 3), 15u);
  EXPECT_EQ(SampleBilinear8Clamped(2, 0, 0x50000, 0, row, 3), 30u);
  const uint16_t wide[2] = {0, 65535};
  EXPECT_EQ(SampleBilinear16(1, 0, 0x8000, 0, wide, 2), 32767u);
  // The largest positive position lies far past the last column; the clamped sampler must still
  // return that column and not overflow when it looks for the neighbour.
  EXPECT_EQ(SampleBilinear16Clamped(1, 0, 0x7FFFFFFF, 0, wide, 2), 65535u);
  const int16_t s[2] = {-100, 100};
  EXPECT_EQ(SampleBilinear16sClamped(1, 0, 0x8000, 0, s, 2), 0);
  EXPECT_EQ(SampleBilinear16sClamped(1, 0, 0x4000, 0, s, 2), -50);
  const int16_t col[2] = {-100, 100};  // two rows
  // One column and two rows move the interpolation to y: 0xC000 is 0.75, and -100 + 200 * 0.75 =
  // 50.
  EXPECT_EQ(SampleBilinear16sClamped(0, 1, 0, 0xC000, col, 1), 50);
}

TEST(Samplers, PixelChannelsTruncateSeparately) {
  const uint32_t px[2] = {0xFF0000FFu, 0x00FF0000u};
  // Each channel is halved and truncated by itself, 0xFF to 0x7F. Averaging the packed words as
  // whole numbers would let bits cross channels and give 0x7FFF807F.
  EXPECT_EQ(SampleBilinearARGB(1, 0, 0x8000, 0, px, 2), 0x7F7F007Fu);
  const uint64_t px64[2] = {0xFFFF00000000FFFFull, 0x0000FFFF00000000ull};
  EXPECT_EQ(SampleBilinearARGB64(1, 0, 0x8000, 0, px64, 2), 0x7FFF7FFF00007FFFull);
}

TEST(GradientValue, TypesByTable) {
  const uint32_t W = 16, H = 8;
  EXPECT_EQ(GradientValue(0, 0, W, H, 12, 1, 1, false, false, false, nullptr, nullptr), 0);
  // The ramp divides by the width, not by width - 1, so the last column reaches 255 * 15 / 16 =
  // 239 and never 255. Both sides are cut to int to hide floating-point noise.
  EXPECT_EQ(static_cast<int>(GradientValue(W - 1, 0, W, H, 12, 1, 1, false, false, false, nullptr, nullptr)),
            static_cast<int>(255.0 * (W - 1) / W));
  // The last flag inverts the vertical ramp: 255 - 223.125 = 31.875 in the bottom row.
  EXPECT_EQ(GradientValue(0, H - 1, W, H, 13, 1, 1, false, false, true, nullptr, nullptr), 255 - 255.0 * 7 / 8);
  // Diamond fallback: 0 at the centre, 255 at the corners.
  EXPECT_EQ(GradientValue(W / 2, H / 2, W, H, 9, 2, 2, true, true, true, nullptr, nullptr), 0);
  EXPECT_EQ(GradientValue(0, 0, W, H, 9, 2, 2, true, true, true, nullptr, nullptr), 255);
  // Checkerboard of 8 x 8 cells.
  const uint32_t S = 64;
  for (uint32_t cy = 0; cy < 8; ++cy)
    for (uint32_t cx = 0; cx < 8; ++cx) {
      // 64 pixels over 8 cells make cells of 8, and offsets 3 and 4 probe well inside them. Cells
      // whose column and row numbers differ in parity are 255.
      double v = GradientValue(cx * 8 + 3, cy * 8 + 4, S, S, 14, 8, 8, true, true, false, nullptr, nullptr);
      EXPECT_EQ(v, ((cx ^ cy) & 1) ? 255 : 0) << cx << "," << cy;
    }
  // Image channels, inverted in odd cells.
  std::vector<uint32_t> img(W * H, 0x11223344u);
  EXPECT_EQ(GradientValue(1, 1, W, H, 2, 1, 1, false, false, false, img.data(), nullptr), 0x22);
  // Column 9 falls into the second of two cells of 8 pixels, an odd one, so the low byte of the
  // second image comes out inverted: 0xFF ^ 0x44 = 0xBB.
  EXPECT_EQ(GradientValue(W / 2 + 1, 1, W, H, 4, 2, 1, true, false, false, nullptr, img.data()), 0xFF ^ 0x44);
  // A width of zero has to give 0, as there is no cell to divide by.
  EXPECT_EQ(GradientValue(1, 1, 0, H, 12, 1, 1, false, false, false, nullptr, nullptr), 0);
}

TEST(Curves, SoftnessSweepsTheBand) {
  std::vector<uint16_t> c(kCurveSize);
  BuildSoftnessCurve(0.5, 0.2, 0.2, c.data());
  for (int i = 0; i < kCurveSize; ++i) {
    // The factor is 1 / 4095, so the index runs over 0..1. Entries up to 0.4 must be 0 and those
    // from 0.6 on 4095; the ramp between them is checked only at its middle.
    double v = i * 0.0002442002442002442;
    if (v <= 0.4) {
      EXPECT_EQ(c[i], 0) << i;
    }
    if (v >= 0.6) {
      EXPECT_EQ(c[i], 4095) << i;
    }
  }
  int mid = static_cast<int>(0.5 * 4095);
  EXPECT_NEAR(c[mid], 2047, 3);
  // Positions at or beyond the ends leave no ramp: 0 and below give 4095 throughout, 1 gives 0.
  struct Case { double p; int all; } cases[] = {{0, 4095}, {-1, 4095}, {1, 0}};
  for (auto k : cases) {
    BuildSoftnessCurve(k.p, 0.3, 0.1, c.data());
    for (int i = 0; i < kCurveSize; i += 97) EXPECT_EQ(c[i], k.all) << k.p;
  }
  BuildSoftnessCurve(0.5, 0.0, 0.2, c.data());  // zero side: no division by zero
  BuildSoftnessCurve(0.5, 0.2, 0.2, nullptr);
}

TEST(Curves, WaveIsFlatWithoutBand) {
  std::vector<uint16_t> c(kCurveSize);
  // A band of 0.001 is too narrow to make a wave, so the curve must stay at the neutral level
  // 2048.
  BuildWaveCurve(0.5, 6, 0.001, 0.5, 1, 1, c.data());
  for (uint16_t e : c) EXPECT_EQ(e, 2048);
  BuildWaveCurve(0.5, 3.14159, 0.5, 0.5, 1, 1, c.data());
  // Band from 0.25 to 0.75: the peak in the middle lies above 2048.
  EXPECT_GT(c[2047], 2048);
  // Entry 100 is at about 0.024, well outside the band, and must remain neutral.
  EXPECT_EQ(c[100], 2048);
}

}  // namespace

namespace {

// The fast grid gradient rows against the plain loop: both sample sizes,
// padded and bottom-up rows, every direction, offsets up to past the plane,
// gains at the 32-bit bounds and past them.
TEST(GridGradient, FastRowsMatchThePlainLoop) {
  struct Shape {
    int w, h, pad;
    bool bottomUp;
  };
  const Shape shapes[] = {{1, 1, 0, false}, {9, 4, 1, true}, {16, 3, 0, false}, {37, 9, 3, true}, {70, 5, 0, false}};
  // dx and dy are read in pairs as unit steps in eight directions, diagonals included, and are
  // scaled by the distance below.
  const int64_t dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  uint32_t seed = 9;
  for (const Shape& s : shapes)
    for (int bytes : {1, 2}) {
      const int step = bytes * (s.w + s.pad);
      std::vector<uint8_t> pixels(static_cast<size_t>(step) * s.h), fast(pixels.size()), plain(pixels.size());
      for (uint8_t& b : pixels) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
      IplImage src, a, b;
      for (IplImage* h : {&src, &a, &b}) {
        h->nChannels = 1;
        h->depth = bytes == 2 ? IPL_DEPTH_16S : IPL_DEPTH_8U;
        h->width = s.w;
        h->height = s.h;
        h->widthStep = s.bottomUp ? -step : step;
      }
      // For bottom-up images the header points at the last stored row, so that the negative step
      // stays within the buffer.
      const size_t last = s.bottomUp ? static_cast<size_t>(step) * (s.h - 1) : 0;
      src.imageData = pixels.data() + last;
      a.imageData = fast.data() + last;
      b.imageData = plain.data() + last;
      for (int k = 0; k < 8; ++k)
        for (int64_t distance : {0, 1, 3, 8, 40, 100})
          for (int64_t g : {int64_t{255}, int64_t{-127}, int64_t{32768}, int64_t{-32768}, int64_t{32769},
                            int64_t{1} << 22, (int64_t{1} << 22) + 1})
            for (int n : {7, 8}) {
              // Both outputs are refilled on each round; otherwise results of the previous job
              // could hide a row that was never written.
              std::fill(fast.begin(), fast.end(), 0xA5);
              std::fill(plain.begin(), plain.end(), 0xA5);
              const fxgrid::GridJob job{&src, &a, s.w, s.h, bytes, n, distance * dx[k], distance * dy[k], g};
              fxgrid::GridGradientRows(job, 0, s.h);
              // The copy differs in its destination alone, so both loops read the same source with
              // the same offsets and gain.
              fxgrid::GridJob other = job;
              other.dst = &b;
              fxgrid::reference::GridGradientRows(other, 0, s.h);
              ASSERT_EQ(fast, plain) << s.w << " x " << s.h << " bytes " << bytes << " direction " << k << " distance "
                                     << distance << " g " << g << " n " << n;
            }
    }
}

}  // namespace
