/*
 * Checks single operations of CFxImage against hand-worked samples: inversion, dilation and
 * erosion, depth conversion, fills and noise. Make gives an image whose samples are all known,
 * SetPixel plants a few, and GetPixel reads the result back with a sample type that has to match
 * the depth. A return of 1 means the work was done and 0 that it was refused; some refusals are
 * followed by a look at what the image kept.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/image/image.h"
#include "mapfx/core/image/tests/image_fixture.h"

namespace {

using fxtest::GetPixel;
using fxtest::Make;
using fxtest::SetPixel;
using V = std::vector<int>;

TEST(ImageOps, InvertEveryBitAlphaIncluded) {
  CFxImage img;
  Make(img, 2, 1, CFxImage::Color, 8);
  SetPixel<uint8_t>(img, 1, 0, {10, 20, 30, 255});
  EXPECT_EQ(img.Invert(), 1);
  EXPECT_EQ(GetPixel<uint8_t>(img, 1, 0), (V{245, 235, 225, 0}));
  CFxImage other;
  Make(other, 2, 1, CFxImage::Color, 16);
  img.SetSource(&other);
  EXPECT_EQ(img.Invert(), 0);
  EXPECT_EQ(img.DilateErode(1, 1), 0);
}

TEST(ImageOps, DilateAndErode) {
  CFxImage img, out;
  Make(img, 5, 5, CFxImage::Gray, 8, 10);
  *fxtest::Px<uint8_t>(img, 2, 2) = 200;
  Make(out, 5, 5, CFxImage::Gray, 8);
  img.SetDest(&out);
  EXPECT_EQ(img.DilateErode(1, 1), 1);
  EXPECT_EQ(GetPixel<uint8_t>(out, 1, 1)[0], 200);
  EXPECT_EQ(GetPixel<uint8_t>(out, 0, 0)[0], 10);
  // Reads img again, not the dilated out: there 200 fills the 3 x 3 block around (2, 2), so its
  // minimum would be 200 and not 10.
  EXPECT_EQ(img.DilateErode(0, 1), 1);
  EXPECT_EQ(GetPixel<uint8_t>(out, 2, 2)[0], 10);
}

TEST(ImageOps, ConvertDepthKeepsValues) {
  CFxImage img;
  Make(img, 3, 2, CFxImage::Color, 8);
  SetPixel<uint8_t>(img, 2, 1, {1, 2, 255, 0});
  ASSERT_EQ(img.ConvertDepth(16), 1);
  // 3 pixels x 4 channels x 2 bytes.
  EXPECT_EQ(img.GetRowStep(), 24);
  EXPECT_EQ(img.GetDepth(), 16);
  EXPECT_EQ(GetPixel<uint16_t>(img, 2, 1), (V{1, 2, 255, 0}));
  SetPixel<uint16_t>(img, 0, 0, {300, 0, 0, 0});
  ASSERT_EQ(img.ConvertDepth(8), 1);
  EXPECT_EQ(GetPixel<uint8_t>(img, 0, 0)[0], 255);  // saturated
  EXPECT_EQ(img.ConvertDepth(12), 0);
  EXPECT_EQ(img.GetDepth(), 8);
}

TEST(ImageOps, ConvertDepthRefusals) {
  std::vector<uint8_t> pixels(16, 7);
  CFxImage attached, bound, other, empty;
  attached.Attach(2, 2, pixels.data(), 8, CFxImage::Color, 0, 8);
  EXPECT_EQ(attached.ConvertDepth(16), 0);
  EXPECT_EQ(attached.GetDepth(), 8);
  Make(bound, 2, 2, CFxImage::Gray, 8, 3);
  Make(other, 2, 2, CFxImage::Gray, 8, 3);
  bound.SetSource(&other);
  EXPECT_EQ(bound.ConvertDepth(16), 0);
  EXPECT_EQ(bound.GetRowStep(), 8);
  // Create sets the format only; with no pixels allocated there is nothing to convert.
  empty.Create(2, 2, CFxImage::Gray, 0, 8);
  EXPECT_EQ(empty.ConvertDepth(16), 0);
}

TEST(ImageOps, FillAndNoise) {
  CFxImage img;
  Make(img, 4, 4, CFxImage::Color, 16);
  EXPECT_EQ(img.Fill(1234), 1);
  EXPECT_EQ(GetPixel<uint16_t>(img, 3, 3), (V{1234, 1234, 1234, 1234}));
  CFxImage src;
  Make(src, 4, 4, CFxImage::Color, 16);
  img.SetSource(&src);
  // Even a refused call drops the source binding.
  EXPECT_EQ(img.AddNoise(2, 1, 0, 10), 0);
  EXPECT_FALSE(img.HasSource());
  CFxImage a, b;
  Make(a, 8, 8, CFxImage::Gray, 8, 100);
  Make(b, 8, 8, CFxImage::Gray, 8, 100);
  EXPECT_EQ(a.AddNoise(1, 42, -5, 5), 1);
  EXPECT_EQ(b.AddNoise(1, 42, -5, 5), 1);
  // Equal arguments on equal images have to give equal bytes, and 100 with noise of -5 to 5 stays
  // within 95 to 105.
  EXPECT_EQ(fxtest::Bytes(a), fxtest::Bytes(b));
  for (uint8_t v : fxtest::Bytes(a)) {
    EXPECT_GE(v, 95);
    EXPECT_LE(v, 105);
  }
  EXPECT_EQ(a.AddNoise(0, 7, 0, 20), 1);
}

// The second colour goes where x & mx and y & my are both zero or both nonzero. With masks of 8,
// (8, 7) gives 8 and 0, so the first colour; (8, 8) gives 8 and 8, so the second.
TEST(ImageOps, FillPattern) {
  struct Case {
    uint32_t mx, my;
    int x, y;
    bool second;
  } cases[] = {{0, 0, 5, 3, true},  {1, 1, 0, 0, true},  {1, 1, 1, 0, false}, {1, 1, 1, 1, true},
               {8, 8, 7, 7, true},  {8, 8, 8, 7, false}, {8, 8, 8, 8, true},  {8, 8, 15, 0, false}};
  for (const Case& c : cases) {
    CFxImage img;
    Make(img, 16, 16, CFxImage::Color, 8);
    EXPECT_EQ(img.FillPattern(c.mx, c.my, 0x11223344, 0xAABBCCDD), 1);
    // Reads the four 8-bit channels of the pixel as one 32-bit colour.
    EXPECT_EQ(*reinterpret_cast<uint32_t*>(fxtest::Px<uint8_t>(img, c.x, c.y)), c.second ? 0xAABBCCDD : 0x11223344)
        << c.mx << " " << c.x << "," << c.y;
  }
  CFxImage gray;
  Make(gray, 4, 4, CFxImage::Gray, 8);
  EXPECT_EQ(gray.FillPattern(0, 0, 0, 0), 0);
}

}  // namespace
