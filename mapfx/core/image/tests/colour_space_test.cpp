/*
 * Checks colour conversion at three levels: the plain three-channel HsvToRgb on IplImage headers,
 * ConvertColorSpace on images, and the four-channel row functions in fxhsv. In the image tests
 * pixels flow from the image given to SetSource into the one that converts. The row tests use the
 * plain conversions as their reference, with PlainRow repacking four-channel pixels to three and
 * back. ConvertColorSpace returns 0 for a conversion and for a refusal alike, so HasSource or the
 * pixels have to tell the two apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mapfx/core/image/colour_space.h"
#include "mapfx/core/image/image.h"
#include "mapfx/core/image/tests/image_fixture.h"
#include "platform/imaging/tests/vector_paths.h"

namespace {

using fxtest::GetPixel;
using fxtest::Make;
using V = std::vector<int>;

TEST(ColourSpace, HsvToRgbCases) {
  // Hue runs over 0..255 for the full circle, so 0 and 255 are both red, 85 is green and 170 blue.
  // Saturation 0 gives gray whatever the hue. Hue 128 is 6 x 128 / 255 = 3.01 sectors, just past
  // cyan, so green drops slightly below blue: 200 x (1 - 0.0118) rounds to 198.
  struct Case {
    int h, s, v;
    V want;
  } cases[] = {{0, 255, 255, {255, 0, 0}},   {255, 255, 255, {255, 0, 0}}, {77, 0, 99, {99, 99, 99}},
               {85, 255, 255, {0, 255, 0}},  {170, 255, 255, {0, 0, 255}}, {128, 255, 200, {0, 198, 200}}};
  for (const Case& c : cases) {
    // Eight bytes hold the one three-byte pixel plus the padding implied by the widthStep of 8 set
    // below.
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
      // Modes 0 to 3 are undone by 4 to 7, and mode 8 by 9. Colours may lose precision on the way,
      // so only channel 3 is compared, which has to survive both steps exactly.
      for (unsigned mode : {0u, 1u, 2u, 3u, 8u}) {
        CFxImage src, mid, back;
        Make(src, width, 3, CFxImage::Color, depth);
        fxtest::Noise(src, 11 + mode);
        Make(mid, width, 3, CFxImage::Color, depth);
        Make(back, width, 3, CFxImage::Color, depth);
        mid.SetSource(&src);
        EXPECT_EQ(mid.ConvertColorSpace(mode), 0);
        back.SetSource(&mid);
        // Indexed by the forward mode; entries 4 to 7 only fill the gap up to mode 8 and are not
        // read.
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
  // Mode 4 reads hue from channel 2 and writes red there, so full value and saturation at hue 0
  // become {0, 0, 255}, with the 9 in channel 3 carried over.
  rgb.SetSource(&hsv);
  EXPECT_EQ(rgb.ConvertColorSpace(4), 0);
  EXPECT_EQ(GetPixel<uint8_t>(rgb, 2, 0), (V{0, 0, 255, 9}));
  // A completed conversion drops the source.
  EXPECT_FALSE(rgb.HasSource());
  CFxImage gray, wide;
  Make(gray, 3, 1, CFxImage::Gray, 8, 4);
  // A gray destination cannot take the colour source. The call still returns 0, but the source
  // stays set, which is the visible sign that nothing was converted.
  gray.SetSource(&hsv);
  EXPECT_EQ(gray.ConvertColorSpace(0), 0);
  EXPECT_TRUE(gray.HasSource());
  // A 32-bit image with no source set gets the same return value.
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
  // The bytes promote to int before the subtraction, so negative differences are kept. With 16 x
  // 16 x 4 = 1024 bytes the limit is 1024 / 20 = 51, so at most 50 bytes may be off by more than
  // 8.
  for (size_t i = 0; i < a.size(); ++i) far += std::abs(a[i] - b[i]) > 8;
  EXPECT_LT(far, static_cast<int>(a.size()) / 20);
}

// A row of four-channel pixels through the plain three-channel conversion:
// bytes 2, 1, 0 of each pixel in, converted samples back to 2, 1, 0, byte 3 kept.
std::vector<uint8_t> PlainRow(void (*convert)(const IplImage*, IplImage*), const std::vector<uint8_t>& in) {
  const int width = static_cast<int>(in.size() / 4);
  // The output starts as a copy of the input, which is how byte 3 of each pixel is kept: the loop
  // at the end writes only bytes 0 to 2.
  std::vector<uint8_t> a(3 * in.size() / 4), b(a.size()), out(in);
  for (int x = 0; x < width; ++x)
    for (int c = 0; c < 3; ++c) a[3 * x + c] = in[4 * x + 2 - c];
  IplImage s, d;
  for (IplImage* h : {&s, &d}) {
    h->nChannels = 3;
    h->depth = IPL_DEPTH_8U;
    h->width = width;
    h->height = 1;
    h->widthStep = 3 * width;
    h->imageSize = 3 * width;
    // Four bytes, so that the terminating null is copied too.
    std::memcpy(h->colorModel, "RGB", 4);
    std::memcpy(h->channelSeq, "RGB", 4);
  }
  // The headers only point at the vectors, which therefore have to live until the conversion has
  // run.
  s.imageData = s.imageDataOrigin = a.data();
  d.imageData = d.imageDataOrigin = b.data();
  convert(&s, &d);
  for (int x = 0; x < width; ++x)
    for (int c = 0; c < 3; ++c) out[4 * x + 2 - c] = b[3 * x + c];
  return out;
}

// The cast gives this the same signature as HsvToRgb, so both fit the function pointer PlainRow
// takes.
void PlainHsv(const IplImage* s, IplImage* d) { iplRGB2HSV(const_cast<IplImage*>(s), d); }

// Every 8-bit colour through the row conversions, in place and apart, against the plain conversions.
TEST(ColourSpace, EightBitRowsMatchThePlainConversionsForEveryColour) {
  struct Way {
    const char* name;
    void (*fast)(const uint8_t*, uint8_t*, int);
    void (*plain)(const IplImage*, IplImage*);
  };
  const Way ways[] = {
#if defined(__SSE2__)
      {"to HSV", fxhsv::RgbToHsvRow8, PlainHsv},
#endif
      {"to RGB", fxhsv::HsvToRgbRow8, HsvToRgb}};
  // One row holds all 65536 pairs of bytes 1 and 0 for a fixed byte 2; the 256 values of top then
  // complete the 2^24 colours.
  std::vector<uint8_t> row(4 * 65536);
  fxi::testing::OnEveryPath([&] {
    for (const Way& way : ways) {
      int wrong = 0;
      for (int top = 0; top < 256 && wrong == 0; ++top) {
        for (int k = 0; k < 65536; ++k) {
          row[4 * k + 2] = static_cast<uint8_t>(top);
          row[4 * k + 1] = static_cast<uint8_t>(k >> 8);
          row[4 * k] = static_cast<uint8_t>(k);
          // The fourth byte varies along the row, so one taken from a neighbouring pixel or
          // overwritten shows up.
          row[4 * k + 3] = static_cast<uint8_t>(k * 7 + top);
        }
        const std::vector<uint8_t> want = PlainRow(way.plain, row);
        // The 0xA5 fill exposes bytes that the conversion fails to write.
        std::vector<uint8_t> apart(row.size(), 0xA5), in = row;
        // The separate output has to come first, since the in-place call overwrites its own input.
        way.fast(in.data(), apart.data(), 65536);
        way.fast(in.data(), in.data(), 65536);
        for (size_t i = 0; i < row.size(); ++i) {
          if (apart[i] == want[i] && in[i] == want[i]) continue;
          ADD_FAILURE() << way.name << " top " << top << " pixel " << i / 4 << " byte " << i % 4 << ": "
                        << int{apart[i]} << " / " << int{in[i]} << " want " << int{want[i]};
          // Stops at five reports; the loop over top then ends as well, because wrong is no longer
          // 0.
          if (++wrong == 5) break;
        }
      }
    }
  });
}

// Short and odd rows write exactly their pixels, also the last one on its own.
TEST(ColourSpace, EightBitRowsOfEveryShortWidth) {
  fxi::testing::OnEveryPath([&] {
    for (int width = 1; width <= 9; ++width) {
      uint32_t seed = 77u + static_cast<uint32_t>(width);
      // Two pixels beyond the width serve as a guard area. They start out equal in the output and
      // in row, so the tail comparisons catch a write past the last pixel.
      std::vector<uint8_t> row = fxtest::RandomBytes(seed, 4 * static_cast<size_t>(width) + 8);
      const std::vector<uint8_t> in(row.begin(), row.begin() + 4 * width);
#if defined(__SSE2__)
      std::vector<uint8_t> out = row;
      fxhsv::RgbToHsvRow8(in.data(), out.data(), width);
      EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 4 * width), PlainRow(PlainHsv, in)) << width;
      EXPECT_TRUE(std::equal(out.begin() + 4 * width, out.end(), row.begin() + 4 * width)) << width;
#endif
      std::vector<uint8_t> back = row;
      fxhsv::HsvToRgbRow8(in.data(), back.data(), width);
      EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + 4 * width), PlainRow(HsvToRgb, in)) << width;
      EXPECT_TRUE(std::equal(back.begin() + 4 * width, back.end(), row.begin() + 4 * width)) << width;
    }
  });
}

}  // namespace
