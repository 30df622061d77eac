/*
 * Checks CFxImage pixel operations against values worked out by hand: turning a vector field,
 * shading it by a light, directional gradients and a centred zoom. The image cases build small
 * images with Make, link source and destination with SetSource or SetDest, run an operation and
 * read pixels back with GetPixel. An answer of 1 means the call was accepted, even where nothing
 * was done, and 0 means it was refused. The fast gradient rows have no fixed expected values and
 * are compared with the plain loop over random samples instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/image/gradient_rows.h"
#include "mapfx/core/image/image.h"
#include "mapfx/core/image/tests/image_fixture.h"

namespace {

using fxtest::GetPixel;
using fxtest::Make;
using V = std::vector<int>;

TEST(Shading, RotateVectors) {
  CFxImage x, y;
  Make(x, 2, 1, CFxImage::Gray, IPL_DEPTH_16S);
  Make(y, 2, 1, CFxImage::Gray, IPL_DEPTH_16S);
  fxtest::SetPixel<int16_t>(x, 0, 0, {1000});
  fxtest::SetPixel<int16_t>(y, 0, 0, {-300});
  ASSERT_EQ(x.RotateVectors(&y, 0), 1);
  EXPECT_EQ(GetPixel<int16_t>(x, 0, 0)[0], 1000);
  EXPECT_EQ(GetPixel<int16_t>(y, 0, 0)[0], -300);
  // Angles count in turns: 0.25 has cosine 0 and sine 1, so the new x is -y = 300 and the new y is
  // x = 1000. Both images are rewritten in place, and the tolerance of 1 leaves room for rounding.
  ASSERT_EQ(x.RotateVectors(&y, 0.25f), 1);
  EXPECT_NEAR(GetPixel<int16_t>(x, 0, 0)[0], 300, 1);
  EXPECT_NEAR(GetPixel<int16_t>(y, 0, 0)[0], 1000, 1);
  CFxImage y8;
  Make(y8, 2, 1, CFxImage::Gray, 8);
  EXPECT_EQ(x.RotateVectors(&y8, 0.1f), 1);  // nothing done
  EXPECT_EQ(x.RotateVectors(nullptr, 0.1f), 0);
}

TEST(Shading, ShadeByLightStaysInRange) {
  CFxImage x, y, out;
  Make(x, 64, 64, CFxImage::Gray, IPL_DEPTH_16S);
  Make(y, 64, 64, CFxImage::Gray, IPL_DEPTH_16S);
  fxtest::Noise(x, 1);
  fxtest::Noise(y, 2);
  Make(out, 64, 64, CFxImage::Gray, IPL_DEPTH_16S);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The fourth argument runs through ordinary, zero, large and NaN values, and the output must
  // keep its bounds for each of them. Only the diagonal is read, which touches each row and column
  // once.
  for (float r : {0.5f, 1.0f, 0.0f, 40.0f, nan}) {
    x.SetDest(&out);
    ASSERT_EQ(x.ShadeByLight(&y, 0.125f, 1, r, 1.3f, 0.2f, 0.5f), 1);
    for (int i = 0; i < 64; ++i) {
      int v = GetPixel<int16_t>(out, i, i)[0];
      EXPECT_GE(v, -2048);
      EXPECT_LE(v, 4096);
    }
  }
  // A vector on the light point (1024, 0) is lit most: L = E = 1048576,
  // scaled by strength / 0.5^1.75 / 256: 0.01 gives trunc(137.8...) = 137.
  Make(x, 2, 1, CFxImage::Gray, IPL_DEPTH_16S, 1024);
  Make(y, 2, 1, CFxImage::Gray, IPL_DEPTH_16S, 0);
  *fxtest::Px<int16_t>(x, 1, 0) = -1024;  // far side: L = E - 2048^2 < 0, shadow 1
  Make(out, 2, 1, CFxImage::Gray, IPL_DEPTH_16S);
  x.SetDest(&out);
  ASSERT_EQ(x.ShadeByLight(&y, 0, 0.01f, 0.5f, 1, 0, 1), 1);
  EXPECT_EQ(GetPixel<int16_t>(out, 0, 0)[0], 137);
  // The far vector is 2048 from the light: 0.01 x 0.0390625 x (1048576 - 4194304) is about
  // -1228.8, which the cast truncates toward zero to -1228.
  EXPECT_EQ(GetPixel<int16_t>(out, 1, 0)[0], static_cast<int>(0.01f * 1.0f * 0.0390625 * (1048576.0 - 4194304.0)));
}

TEST(Shading, GridGradient) {
  CFxImage img, out;
  Make(img, 3, 3, CFxImage::Gray, 8);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) *fxtest::Px<uint8_t>(img, x, y) = static_cast<uint8_t>(10 * y);
  Make(out, 3, 3, CFxImage::Gray, 8);
  out.SetSource(&img);
  ASSERT_EQ(out.DirectionalGradientGrid(1, 0.25f, 1), 1);  // above minus below
  // Row 0 minus row 2 is -20; -20 x 255 = -5100, and the shift rounds down to -20, so 108 is
  // expected. 128 stands for no slope.
  EXPECT_EQ(GetPixel<uint8_t>(out, 1, 1)[0], 128 + ((-20 * 255) >> 8));
  // The row above the first is the first row itself, so the difference is 0 - 10 and the result
  // 118.
  EXPECT_EQ(GetPixel<uint8_t>(out, 1, 0)[0], 128 + ((-10 * 255) >> 8));  // clamped row
  out.SetSource(&img);
  ASSERT_EQ(out.DirectionalGradientGrid(1, 0, 1), 1);  // flat along x
  EXPECT_EQ(GetPixel<uint8_t>(out, 1, 1)[0], 128);
  CFxImage s16, o16;
  Make(s16, 3, 3, CFxImage::Gray, IPL_DEPTH_16S, 0);
  *fxtest::Px<int16_t>(s16, 0, 1) = -100;
  Make(o16, 3, 3, CFxImage::Gray, IPL_DEPTH_16S);
  o16.SetSource(&s16);
  ASSERT_EQ(o16.DirectionalGradientGrid(1, 0, 1), 1);
  // Angle 0 takes left minus right, here -100 - 0; -12700 >> 7 rounds down to -100. Signed output
  // is centred on 0, not on 128.
  EXPECT_EQ(GetPixel<int16_t>(o16, 1, 1)[0], (-100 * 127) >> 7);
}

TEST(Shading, FreeGradientFlatAreasAndFields) {
  for (int depth : {8, 16}) {
    CFxImage img, out;
    Make(img, 6, 6, CFxImage::Color, depth, depth == 8 ? 90 : 9000);
    Make(out, 6, 6, CFxImage::Color, depth);
    out.SetSource(&img);
    ASSERT_EQ(out.DirectionalGradient(1, 0.1f, 0.5f, 2), 1);
    // A flat colour area gives 127 or 32767 in the three colour channels, while the fourth carries
    // the source value, 90 or 9000.
    int k = depth == 8 ? 127 : 32767, a = depth == 8 ? 90 : 9000;
    if (depth == 8) {
      EXPECT_EQ(GetPixel<uint8_t>(out, 3, 3), (V{k, k, k, a}));
    } else {
      EXPECT_EQ(GetPixel<uint16_t>(out, 3, 3), (V{k, k, k, a}));
    }
  }
  // Gray, a field: half the vertical offset. A vertical ramp of 20 a row,
  // distance 1 straight down: the difference of rows i - 1/2 and i + 1/2.
  CFxImage img, out;
  Make(img, 4, 8, CFxImage::Gray, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) *fxtest::Px<uint8_t>(img, x, y) = static_cast<uint8_t>(20 * y);
  Make(out, 4, 8, CFxImage::Gray, 8);
  out.SetScale(0x20000, 1);
  out.SetSource(&img);
  ASSERT_EQ(out.DirectionalGradient(1, 0.25f, 0, 1), 1);
  // Row 4 compares positions 3.5 and 4.5, so 70 - 90 = -20 and the result is again about 108.
  EXPECT_NEAR(GetPixel<uint8_t>(out, 2, 4)[0], 128 + ((-20 * 255) >> 8), 1);
}

// Fast gradient rows against the plain loop: random signed samples, padded
// rows, offsets that clamp at either side or leave no column unclamped,
// gains at the 32-bit bound and past it, every row (the clamped ones too).
TEST(Shading, GradientRowsMatchThePlainLoop) {
  struct Shape {
    int w, h, pad;
  };
  struct Offset {
    int64_t hx, hy;
  };
  const Shape shapes[] = {{1, 1, 0}, {8, 3, 1}, {9, 4, 0}, {17, 5, 3}, {40, 7, 0}, {67, 6, 5}};
  // Offsets are in 1/65536 of a pixel: 98304 is 1.5 pixels, and 40 x 65536 clamps each column of
  // shapes up to 40 wide.
  const Offset offsets[] = {{0, 0}, {98304, -40000}, {-98304, 40000}, {3 * 65536 + 123, 65535}, {-1, 1}, {-77777, -300000},
                            {40 * 65536, 0}, {65536 * 20 + 9, 65536 * 9}};
  uint32_t seed = 3;
  for (const Shape& s : shapes) {
    const int step = 2 * (s.w + s.pad);
    std::vector<uint8_t> pixels = fxtest::RandomBytes(seed, static_cast<size_t>(step) * s.h);
    IplImage h;
    h.nChannels = 1;
    h.depth = IPL_DEPTH_16S;
    h.width = s.w;
    h.height = s.h;
    h.widthStep = step;
    // The header only points into pixels, so the vector has to outlive the jobs built on it.
    h.imageData = h.imageDataOrigin = pixels.data();
    for (const Offset& o : offsets)
      for (int64_t g : {int64_t{255}, int64_t{-32768}, int64_t{32768}, int64_t{32769}, int64_t{1} << 24, int64_t{0}}) {
        const fxgradient::Gray16 job{&h, s.w, s.h, o.hx, o.hy, g};
        for (int i = 0; i < s.h; ++i) {
          // Both rows start with the same pattern and have one element more than the width, so a
          // fast row writing past its end shows up in the comparison.
          std::vector<uint16_t> fast(static_cast<size_t>(s.w) + 1, 0xBEEF), plain = fast;
          fxgradient::Gray16Row(job, i, fast.data());
          fxgradient::reference::Gray16Row(job, i, plain.data());
          ASSERT_EQ(fast, plain) << s.w << " x " << s.h << " H " << o.hx << ", " << o.hy << " g " << g << " row " << i;
        }
      }
  }
}

TEST(Zoom, IdentityAndMagnify) {
  CFxImage img, out;
  Make(img, 8, 8, CFxImage::Color, 8);
  fxtest::Noise(img, 4);
  Make(out, 8, 8, CFxImage::Color, 8);
  out.SetSource(&img);
  ASSERT_EQ(out.ZoomCenteredNoEdge(1, 1), 1);
  EXPECT_EQ(fxtest::Bytes(out), fxtest::Bytes(img));
  out.SetSource(&img);
  ASSERT_EQ(out.ZoomCenteredNoEdge(0.5f, 0.5f), 1);
  // Half the size is magnified about the centre: output (0, 0) reads position 4 - 2 = 2 on both
  // axes, and (2, 4) reads 2 + 2 x 0.5 = 3 and 2 + 4 x 0.5 = 4. These are whole positions, so no
  // blending enters.
  EXPECT_EQ(GetPixel<uint8_t>(out, 0, 0), GetPixel<uint8_t>(img, 2, 2));
  EXPECT_EQ(GetPixel<uint8_t>(out, 2, 4), GetPixel<uint8_t>(img, 3, 4));
  CFxImage gray, gout;
  Make(gray, 8, 8, CFxImage::Gray, 16);
  fxtest::Noise(gray, 5);
  Make(gout, 8, 8, CFxImage::Gray, 16);
  gout.SetSource(&gray);
  ASSERT_EQ(gout.ZoomCenteredNoEdge(1, 1), 1);
  EXPECT_EQ(fxtest::Bytes(gout), fxtest::Bytes(gray));
  gout.SetSource(&gray);
  EXPECT_EQ(gout.ZoomCentered(3, -2), 1);  // outside 0..1: positions kept inside
  EXPECT_EQ(gray.ZoomCentered(0.5f, 0.5f), 1);  // in place through a clone
  CFxImage other;
  Make(other, 8, 8, CFxImage::Gray, 8);
  gout.SetSource(&other);
  // Source and destination depths differ, 8 against 16 bits, and that is refused with 0.
  EXPECT_EQ(gout.ZoomCentered(1, 1), 0);
}

}  // namespace
