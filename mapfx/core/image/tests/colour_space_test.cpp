#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "mapfx/core/image/colour_space.h"
#include "mapfx/core/image/image.h"
#include "mapfx/core/image/tests/image_fixture.h"

namespace {

using fxtest::GetPixel;
using fxtest::Make;
using V = std::vector<int>;

TEST(ColourSpace, HsvToRgbCases) {
  struct Case {
    int h, s, v;
    V want;
  } cases[] = {{0, 255, 255, {255, 0, 0}},   {255, 255, 255, {255, 0, 0}}, {77, 0, 99, {99, 99, 99}},
               {85, 255, 255, {0, 255, 0}},  {170, 255, 255, {0, 0, 255}}, {128, 255, 200, {0, 198, 200}}};
  for (const Case& c : cases) {
    uint8_t in[8] = {static_cast<uint8_t>(c.h), static_cast<uint8_t>(c.s), static_cast<uint8_t>(c.v)}, out[8] = {};
    IplImage a, b;
    for (IplImage* h : {&a, &b}) {
      h->nChannels = 3;
      h->depth = 8;
      h->width = h->height = 1;
      h->widthStep = 8;
    }
    a.imageData = in;
    b.imageData = out;
    HsvToRgb(&a, &b);
    EXPECT_EQ((V{out[0], out[1], out[2]}), c.want) << c.h << " " << c.s << " " << c.v;
  }
}

TEST(ColourSpace, RoundTripsKeepAlpha) {
  for (int width : {5, 6}) {
    for (int depth : {8, 16}) {
      for (unsigned mode : {0u, 1u, 2u, 3u, 8u}) {
        CFxImage src, mid, back;
        Make(src, width, 3, CFxImage::Color, depth);
        fxtest::Noise(src, 11 + mode);
        Make(mid, width, 3, CFxImage::Color, depth);
        Make(back, width, 3, CFxImage::Color, depth);
        mid.SetSource(&src);
        EXPECT_EQ(mid.ConvertColorSpace(mode), 0);
        back.SetSource(&mid);
        const unsigned inverse[] = {4, 5, 6, 7, 0, 0, 0, 0, 9};
        EXPECT_EQ(back.ConvertColorSpace(inverse[mode]), 0);
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < width; ++x) {
            V s = depth == 8 ? GetPixel<uint8_t>(src, x, y) : GetPixel<uint16_t>(src, x, y);
            V m = depth == 8 ? GetPixel<uint8_t>(mid, x, y) : GetPixel<uint16_t>(mid, x, y);
            V b = depth == 8 ? GetPixel<uint8_t>(back, x, y) : GetPixel<uint16_t>(back, x, y);
            EXPECT_EQ(m[3], s[3]);
            EXPECT_EQ(b[3], s[3]);
          }
      }
    }
  }
}

TEST(ColourSpace, PureRedAndRefusals) {
  CFxImage hsv, rgb;
  Make(hsv, 3, 1, CFxImage::Color, 8);
  for (int x = 0; x < 3; ++x) fxtest::SetPixel<uint8_t>(hsv, x, 0, {255, 255, 0, 9});  // v, s, h in 0, 1, 2
  Make(rgb, 3, 1, CFxImage::Color, 8);
  rgb.SetSource(&hsv);
  EXPECT_EQ(rgb.ConvertColorSpace(4), 0);
  EXPECT_EQ(GetPixel<uint8_t>(rgb, 2, 0), (V{0, 0, 255, 9}));
  EXPECT_FALSE(rgb.HasSource());
  CFxImage gray, wide;
  Make(gray, 3, 1, CFxImage::Gray, 8, 4);
  gray.SetSource(&hsv);
  EXPECT_EQ(gray.ConvertColorSpace(0), 0);
  EXPECT_TRUE(gray.HasSource());
  Make(wide, 3, 1, CFxImage::Color, 32, 4);
  EXPECT_EQ(wide.ConvertColorSpace(0), 0);
}

TEST(ColourSpace, EightBitRgbToHsvToRgbIsClose) {
  CFxImage src, mid, back;
  Make(src, 16, 16, CFxImage::Color, 8);
  fxtest::Noise(src, 2);
  Make(mid, 16, 16, CFxImage::Color, 8);
  Make(back, 16, 16, CFxImage::Color, 8);
  mid.SetSource(&src);
  mid.ConvertColorSpace(0);
  back.SetSource(&mid);
  back.ConvertColorSpace(4);
  auto a = fxtest::Bytes(src), b = fxtest::Bytes(back);
  int far = 0;
  for (size_t i = 0; i < a.size(); ++i) far += std::abs(a[i] - b[i]) > 8;
  EXPECT_LT(far, static_cast<int>(a.size()) / 20);
}

}  // namespace
