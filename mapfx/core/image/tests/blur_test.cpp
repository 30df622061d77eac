// Blurs and smoothing of CFxImage.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "mapfx/core/image/image.h"
#include "mapfx/core/image/tests/image_fixture.h"
#include "mapfx/core/kernels/mix.h"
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
    int reach;  // columns either side of the impulse that the box centred on them takes in
  } cases[] = {{0.005f, 0x10000, 255, 0}, {0.05f, 0x10000, 255, 0}, {0.11f, 0x10000, 28, 1}, {0.11f, 0x20000, 255, 0},
               {0.2f, 0x20000, 17, 2}};
  for (const Case& c : cases) {
    CFxImage src, dst;
    Impulse(src, 8, 255);
    Make(dst, 9, 9, CFxImage::Gray, 8, 3);
    dst.SetScale(c.scale, 1);
    dst.SetSource(&src);
    ASSERT_EQ(dst.BoxBlurSmall(c.amount), 1);
    EXPECT_EQ(GetPixel<uint8_t>(dst, 4, 4)[0], c.centre) << c.amount;
    for (int side : {-1, 1}) {
      EXPECT_EQ(GetPixel<uint8_t>(dst, 4 + side * c.reach, 4)[0], c.centre) << c.amount << " side " << side;
      EXPECT_EQ(GetPixel<uint8_t>(dst, 4 + side * (c.reach + 1), 4)[0], 0) << c.amount << " side " << side;
    }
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

// The operations whose IPL calls and loops run in bands of rows, each on
// noise: into a separate image, in place, and in place on one field of a
// frame (scaled as a field). Eight workers give the bits of one, and the
// other field stays as it was.
TEST_F(BlurThreads, BandedOperationsGiveTheBitsOfOneWorker) {
  struct Op {
    const char* name;
    bool gray, colour, deep;  // kinds and 16-bit samples it takes
    std::function<void(CFxImage&, CFxImage&)> run;  // on the working image, with a second colour image
  };
  static const int kKernel[9] = {1, -2, 1, 3, 5, -1, 0, 2, -4};
  static int curve[256];
  for (int i = 0; i < 256; ++i) curve[i] = (i * 7 + 13) % 256;
  const Op ops[] = {
      {"box blur", true, true, true, [](CFxImage& d, CFxImage&) { d.BoxBlur(0.2f); }},
      {"box blur below one", true, true, true, [](CFxImage& d, CFxImage&) { d.BoxBlur(0.02f); }},
      {"small box blur", true, true, true, [](CFxImage& d, CFxImage&) { d.BoxBlurSmall(0.5f); }},
      {"curve", true, true, true, [](CFxImage& d, CFxImage&) { d.ApplyCurve(curve, curve, curve, curve); }},
      {"gaussian 3 x 3", true, true, true, [](CFxImage& d, CFxImage&) { d.FixedFilter(IPL_GAUSSIAN_3x3); }},
      {"sobel", true, true, true, [](CFxImage& d, CFxImage&) { d.FixedFilter(IPL_SOBEL_3x3_H); }},
      {"signed sobel", true, true, true, [](CFxImage& d, CFxImage&) { d.FixedFilterSigned(IPL_SOBEL_3x3_V, 1); }},
      {"shifts", true, true, true,
       [](CFxImage& d, CFxImage&) {
         d.ShiftRight(1);
         d.ShiftLeft(2);
       }},
      {"convolution", true, true, true, [](CFxImage& d, CFxImage&) { d.Convolve(3, 3, 1, 1, kKernel, 2); }},
      {"dilation", true, true, true, [](CFxImage& d, CFxImage&) { d.DilateErode(1, 1); }},
      {"two erosions", true, true, true, [](CFxImage& d, CFxImage&) { d.DilateErode(0, 2); }},
      {"invert", true, true, true, [](CFxImage& d, CFxImage&) { d.Invert(); }},
      {"copy", false, true, true,
       [](CFxImage& d, CFxImage& o) {
         d.SetSource(&o);
         d.CopyPixels();
       }},
      {"scaled difference", false, true, true, [](CFxImage& d, CFxImage& o) { d.ScaleDifference(&o, 1.5f, 0.25f); }},
      {"folded difference", false, true, true,
       [](CFxImage& d, CFxImage& o) { d.SubtractDifferenceFolded(&o, 0.05f); }},
      {"laplacian blend", false, true, false, [](CFxImage& d, CFxImage&) { d.LaplacianBlend(255.0f, -2.001f); }},
      {"laplacian weights", false, true, false, [](CFxImage& d, CFxImage&) { d.LaplacianBlend(90.0f, 1.0f); }},
      {"directional gradient", true, true, true,
       [](CFxImage& d, CFxImage&) { d.DirectionalGradient(0.7f, 0.3f, 0.5f, 3.0f); }},
  };
  const int w = 37, h = 29;
  for (const Op& op : ops)
    for (int kind : {CFxImage::Gray, CFxImage::Color})
      for (int depth : {8, 16}) {
        if ((kind == CFxImage::Gray ? !op.gray : !op.colour) || (depth == 16 && !op.deep)) continue;
        const uint32_t seed = static_cast<uint32_t>(kind * 31 + depth);
        CFxImage source, other;
        Make(source, w, h, kind, depth);
        fxtest::Noise(source, seed);
        Make(other, w, h, CFxImage::Color, depth);
        fxtest::Noise(other, seed + 1);
        // Into a separate image, or in place on a copy of the source.
        auto render = [&](int workers, bool inPlace) {
          Workers(workers);
          CFxImage d;
          Make(d, w, h, kind, depth, 0);
          d.SetSource(&source);
          if (inPlace) d.CopyPixels();
          op.run(d, other);
          return fxtest::Bytes(d);
        };
        // In place on the second field of a frame of 2h rows.
        auto field = [&](int workers) {
          Workers(workers);
          const int ch = kind == CFxImage::Gray ? 1 : 4, row = w * ch * depth / 8;
          std::vector<uint8_t> frame(static_cast<size_t>(2 * h) * row);
          for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
          const std::vector<uint8_t> before = frame;
          CFxImage f;
          f.Attach(w, h, frame.data() + row, 2 * row, kind, 0, depth);
          f.SetScale(0x8000, 1);
          op.run(f, other);
          for (int y = 0; y < 2 * h; y += 2)
            EXPECT_TRUE(std::equal(frame.begin() + y * row, frame.begin() + (y + 1) * row, before.begin() + y * row))
                << op.name << ": row " << y << " of the other field";
          return frame;
        };
        for (bool inPlace : {false, true})
          EXPECT_EQ(render(8, inPlace), render(1, inPlace)) << op.name << " in place " << inPlace << ", kind " << kind
                                                            << " depth " << depth;
        EXPECT_EQ(field(8), field(1)) << op.name << " on a field, kind " << kind << " depth " << depth;
      }
}

// The box blur against its steps over the whole image (the two boxes, their
// crossfade, the source's alpha), on 1 and 4 workers: random 8- and 16-bit
// colour of one strip of rows, a strip and a row and many, into a separate
// image and in place.
TEST_F(BlurThreads, BoxBlurGivesItsWholeImageSteps) {
  uint32_t seed = 41;
  for (int depth : {8, 16})
    for (const auto& [w, h] : {std::pair{7, 1}, {13, 16}, {21, 17}, {40, 53}})
      for (float amount : {0.52f, 0.2f})
        for (bool inPlace : {false, true})
          for (int workers : {1, 4}) {
            Workers(workers);
            CFxImage src, dst, small, large;
            for (CFxImage* m : {&src, &dst, &small, &large}) Make(*m, w, h, CFxImage::Color, depth);
            const int row = w * 4 * depth / 8;
            const std::vector<uint8_t> noise = fxtest::RandomBytes(seed, static_cast<size_t>(row) * h);
            for (int y = 0; y < h; ++y) std::copy_n(noise.data() + y * row, row, src.GetFirstRow() + y * src.GetRowStep());
            // The steps, over the whole image.
            const float radius = amount * 30;
            const int r = static_cast<int>(radius);
            const int u = static_cast<int>((radius - static_cast<float>(r)) * (depth == 16 ? 65535 : 255));
            IplImage s, a, b;
            src.BuildIplHeader(&s);
            small.BuildIplHeader(&b);
            large.BuildIplHeader(&a);
            iplBlur(&s, &b, 2 * r + 1, 2 * r + 1, r, r);
            iplBlur(&s, &a, 2 * r + 3, 2 * r + 3, r + 1, r + 1);
            if (depth == 8)
              CrossfadeARGB(w, h, reinterpret_cast<uint32_t*>(a.imageData), a.widthStep / 4,
                            reinterpret_cast<uint32_t*>(b.imageData), b.widthStep / 4,
                            reinterpret_cast<uint32_t*>(a.imageData), a.widthStep / 4, u);
            else
              CrossfadeARGB64(w, h, reinterpret_cast<uint16_t*>(a.imageData), a.widthStep,
                              reinterpret_cast<uint16_t*>(b.imageData), b.widthStep,
                              reinterpret_cast<uint16_t*>(a.imageData), a.widthStep, u);
            // In place the alpha read back is the crossfade's own.
            IplROI alpha{4, 0, 0, w, h};
            s.roi = a.roi = &alpha;
            if (!inPlace) iplCopy(&s, &a);
            // The operation.
            dst.SetSource(&src);
            if (inPlace) {
              dst.CopyPixels();
              ASSERT_EQ(dst.BoxBlur(amount), 1);
            } else {
              ASSERT_EQ(dst.BoxBlur(amount), 1);
            }
            EXPECT_EQ(fxtest::Bytes(dst), fxtest::Bytes(large))
                << depth << "-bit " << w << " x " << h << " amount " << amount << " in place " << inPlace << ", "
                << workers << " workers";
          }
}

}  // namespace
