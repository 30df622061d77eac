// Blurs and smoothing of CFxImage.
#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/image/image.h"
#include "mapfx/core/image/tests/image_fixture.h"
#include "mapfx/core/kernels/tests/workers.h"

namespace {

using fxtest::GetPixel;
using fxtest::Make;
using V = std::vector<int>;

// A 9 x 9 gray image, 0 but for one bright pixel at (4, 4).
void Impulse(CFxImage& img, int depth, int v) {
  Make(img, 9, 9, CFxImage::Gray, depth, 0);
  if (depth == 8) *fxtest::Px<uint8_t>(img, 4, 4) = static_cast<uint8_t>(v);
  else *fxtest::Px<uint16_t>(img, 4, 4) = static_cast<uint16_t>(v);
}

TEST(Blur, BoxBlurAmountZeroCrossfadesTheThreeByThreeMean) {
  CFxImage src, dst;
  Impulse(src, 8, 255);
  Make(dst, 9, 9, CFxImage::Gray, 8);
  dst.SetSource(&src);
  ASSERT_EQ(dst.BoxBlur(0), 1);
  EXPECT_FALSE(dst.HasSource());
  // A = 3 x 3 mean (28 next to the impulse), B = source: (A x 1 + B x 255) >> 8.
  EXPECT_EQ(GetPixel<uint8_t>(dst, 3, 3)[0], (28 * 1 + 0 * 255) >> 8);
  EXPECT_EQ(GetPixel<uint8_t>(dst, 4, 4)[0], (28 * 1 + 255 * 255) >> 8);
}

TEST(Blur, BoxBlurFractionAndFieldBoxes) {
  // Amount 0.05: R = 1.5, r = 1: boxes 3 and 5, u = trunc(0.5 x 255) = 127.
  CFxImage src, dst;
  Impulse(src, 8, 255);
  Make(dst, 9, 9, CFxImage::Gray, 8);
  dst.SetSource(&src);
  ASSERT_EQ(dst.BoxBlur(0.05f), 1);
  EXPECT_EQ(GetPixel<uint8_t>(dst, 4, 4)[0], (10 * 128 + 28 * 128) >> 8);  // 255/25 = 10, 255/9 = 28
  EXPECT_EQ(GetPixel<uint8_t>(dst, 2, 2)[0], (10 * 128) >> 8);
  // Field: R = 0.75, r = 0, boxes 1 x 1 and 5 x 3: u = 191.
  CFxImage f;
  Make(f, 9, 9, CFxImage::Gray, 8);
  f.SetScale(0x20000, 1);
  f.SetSource(&src);
  ASSERT_EQ(f.BoxBlur(0.05f), 1);
  EXPECT_EQ(GetPixel<uint8_t>(f, 4, 4)[0], (17 * 192 + 255 * 64) >> 8);  // 255/15 = 17
  EXPECT_EQ(GetPixel<uint8_t>(f, 2, 3)[0], (17 * 192) >> 8);
  EXPECT_EQ(GetPixel<uint8_t>(f, 4, 2)[0], 0);
}

TEST(Blur, BoxBlurKeepsAlphaAndWorksOnSixteenBits) {
  CFxImage src, dst;
  Make(src, 6, 6, CFxImage::Color, 16, 1000);
  fxtest::Px<uint16_t>(src, 2, 2)[3] = 50000;
  Make(dst, 6, 6, CFxImage::Color, 16);
  dst.SetSource(&src);
  ASSERT_EQ(dst.BoxBlur(4), 1);  // boxes of 241 and 243: flat everywhere
  EXPECT_EQ(GetPixel<uint16_t>(dst, 2, 2), (V{1000, 1000, 1000, 50000}));
  EXPECT_EQ(GetPixel<uint16_t>(dst, 0, 0), (V{1000, 1000, 1000, 1000}));
  CFxImage empty;
  EXPECT_EQ(empty.BoxBlur(1), 0);
  EXPECT_EQ(empty.BoxBlurSmall(1), 0);
}

TEST(Blur, BoxBlurSmallRadii) {
  struct Case {
    float amount;
    int scale;
    int centre;
  } cases[] = {{0.005f, 0x10000, 255}, {0.05f, 0x10000, 255}, {0.11f, 0x10000, 28}, {0.11f, 0x20000, 255},
               {0.2f, 0x20000, 17}};
  for (const Case& c : cases) {
    CFxImage src, dst;
    Impulse(src, 8, 255);
    Make(dst, 9, 9, CFxImage::Gray, 8, 3);
    dst.SetScale(c.scale, 1);
    dst.SetSource(&src);
    ASSERT_EQ(dst.BoxBlurSmall(c.amount), 1);
    EXPECT_EQ(GetPixel<uint8_t>(dst, 4, 4)[0], c.centre) << c.amount;
    EXPECT_EQ(dst.HasSource(), c.amount < 0.01f) << c.amount;
  }
}

TEST(Blur, SmoothingAndGaussianResults) {
  CFxImage img;
  const float rates[4] = {0, 0, 0, 0};
  EXPECT_EQ(img.SmoothRows(rates), 1);  // not ready
  EXPECT_EQ(img.GaussianBlurRows(rates, 1), 1);
  CFxImage gray8, out;
  Impulse(gray8, 8, 200);
  Make(out, 9, 9, CFxImage::Gray, 8, 9);
  out.SetSource(&gray8);
  EXPECT_EQ(out.GaussianBlurRows(rates, 1), 0);
  EXPECT_EQ(GetPixel<uint8_t>(out, 4, 4)[0], 9);  // 8-bit gray: left as it was
  out.SetSource(&gray8);
  EXPECT_EQ(out.SmoothRows(rates), 0);  // rate 0 copies
  EXPECT_EQ(fxtest::Bytes(out), fxtest::Bytes(gray8));
  const float strong[4] = {0.9f, 0, 0, 0};
  out.SetSource(&gray8);
  EXPECT_EQ(out.SmoothColumns(strong), 0);
  EXPECT_EQ(GetPixel<uint8_t>(out, 4, 3)[0], GetPixel<uint8_t>(out, 4, 5)[0]);
  EXPECT_GT(GetPixel<uint8_t>(out, 4, 3)[0], 0);
  EXPECT_EQ(GetPixel<uint8_t>(out, 3, 4)[0], 0);
}

TEST(Blur, GaussianOfOddLinesOf16BitGray) {
  // Line lengths that leave the scratch line at an odd number of samples.
  for (int w : {7, 9, 13}) {
    CFxImage src, out;
    Make(src, w, 5, CFxImage::Gray, 16, 0);
    fxtest::SetPixel<uint16_t>(src, w / 2, 2, {4000});
    Make(out, w, 5, CFxImage::Gray, 16);
    const float sizes[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    out.SetSource(&src);
    out.GaussianBlurRows(sizes, 1);
    EXPECT_GT(GetPixel<uint16_t>(out, w / 2 - 1, 2)[0], 0) << w;
    out.SetSource(&src);
    out.GaussianBlurColumns(sizes, 1);
    EXPECT_GT(GetPixel<uint16_t>(out, w / 2, 1)[0], 0) << w;
  }
}

TEST(Blur, SelectiveBlurOfColourKeepsEdges) {
  CFxImage img;
  Make(img, 8, 2, CFxImage::Color, 8, 0);
  for (int x = 4; x < 8; ++x)
    for (int y = 0; y < 2; ++y) fxtest::SetPixel<uint8_t>(img, x, y, {250, 250, 250, 255});
  const float sizes[4] = {0.1f, 0, 0, 0};  // 3 pixels
  CFxImage out;
  Make(out, 8, 2, CFxImage::Color, 8);
  out.SetSource(&img);
  EXPECT_EQ(out.SelectiveBlurRows(sizes, 0.1f), 0);
  EXPECT_EQ(GetPixel<uint8_t>(out, 3, 0), (V{0, 0, 0, 0}));
  EXPECT_EQ(GetPixel<uint8_t>(out, 4, 1), (V{250, 250, 250, 255}));
  out.SetSource(&img);
  EXPECT_EQ(out.GaussianBlurRows(sizes, 1), 0);
  EXPECT_GT(GetPixel<uint8_t>(out, 3, 0)[0], 0);
}

TEST(Blur, ConvolveKeepsTheSource) {
  CFxImage src, dst;
  Impulse(src, 8, 100);
  Make(dst, 9, 9, CFxImage::Gray, 8);
  dst.SetSource(&src);
  const int k[3] = {1, 0, 1};
  EXPECT_EQ(dst.Convolve(3, 1, 1, 0, k, 1), 1);
  EXPECT_TRUE(dst.HasSource());
  EXPECT_EQ(GetPixel<uint8_t>(dst, 3, 4)[0], 50);
  EXPECT_EQ(GetPixel<uint8_t>(dst, 4, 4)[0], 0);
  EXPECT_EQ(dst.Convolve(3, 1, 5, 0, k, 1), 0);  // anchor outside: no kernel
  EXPECT_EQ(dst.Convolve(3, 1, 1, 0, nullptr, 1), 0);
}

class BlurThreads : public fxtest::WithWorkers {};

TEST_F(BlurThreads, FieldViewsAndWorkerCounts) {
  // Smoothing of one field of a 16-bit colour frame leaves the other field.
  auto run = [&](int workers) {
    Workers(workers);
    std::vector<uint16_t> frame(4 * 24 * 20);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(i * 7919u);
    std::vector<uint16_t> before = frame;
    CFxImage field;
    field.Attach(24, 10, frame.data() + 4 * 24, 2 * 24 * 8, CFxImage::Color, 0, 16);
    const float rates[4] = {0.5f, 0.7f, 0.9f, 0.1f};
    EXPECT_EQ(field.SmoothRows(rates), 0);
    EXPECT_EQ(field.GaussianBlurColumns(rates, 1), 0);
    for (int y = 0; y < 20; y += 2)
      for (int i = 0; i < 4 * 24; ++i) EXPECT_EQ(frame[y * 96 + i], before[y * 96 + i]);
    return frame;
  };
  EXPECT_EQ(run(1), run(8));
}

}  // namespace
