/*
 * Checks CFxImage on small pictures whose results can be worked out by hand. Pixel arrays are
 * attached to images, a destination is bound to its source with SetSource, and the operation is
 * called on the destination; an image without a source is changed in place. Picture and Pixels
 * make and read back tightly packed colour rows, so whole results compare as vectors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mapwipe/core/image.h"

namespace mapwipe {
namespace {

uint32_t Px(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// A colour picture of distinct opaque pixels.
std::vector<uint32_t> Picture(int w, int h) {
  std::vector<uint32_t> p(static_cast<size_t>(w) * h);
  // Neighbours differ in colour, so a pixel taken from the wrong place shows up in a comparison.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = Px(255, x * 20 % 256, y * 30 % 256, (x + y) * 9 % 256);
  return p;
}

std::vector<uint32_t> Pixels(const CFxImage& img) {
  std::vector<uint32_t> out;
  for (int y = 0; y < img.GetRows(); ++y) {
    // Rows are reached through the image's step in bytes, since they may be padded; the cast needs
    // 32-bit pixels, so grey results are read directly in the tests.
    const auto* row = reinterpret_cast<const uint32_t*>(img.GetFirstRow() + y * img.GetRowStep());
    out.insert(out.end(), row, row + img.GetWidth());
  }
  return out;
}

TEST(WipeImage, OffsetByMap) {
  uint32_t px[3] = {Px(9, 100, 100, 100), Px(9, 100, 100, 100), Px(9, 100, 100, 100)};
  int16_t map16[3] = {15, 16, -1};
  CFxImage img, map;
  img.Attach(3, 1, px, 12, CFxImage::Color, 0, 8);
  map.Attach(3, 1, map16, 8, CFxImage::Gray, 0, IPL_DEPTH_16S);
  ASSERT_EQ(img.OffsetByMap(&map), 1);
  EXPECT_EQ(px[0], Px(9, 100, 100, 100));  // 0..15 copy the pixel
  EXPECT_EQ(px[1], Px(9, 101, 101, 101));
  EXPECT_EQ(px[2], Px(9, 99, 99, 99));  // -1 >> 4 is -1
  uint32_t out[2] = {Px(77, 0, 0, 0), Px(77, 0, 0, 0)};
  uint32_t in[2] = {Px(200, 10, 20, 250), Px(200, 10, 20, 250)};
  // An 8-bit map value v adds 2v - 256: 128 changes nothing, while 255 adds 254 and takes even 10
  // to 264, held at 255.
  uint8_t map8[2] = {128, 255};
  CFxImage src, dst, m8;
  src.Attach(2, 1, in, 8, CFxImage::Color, 0, 8);
  dst.Attach(2, 1, out, 8, CFxImage::Color, 0, 8);
  m8.Attach(2, 1, map8, 8, CFxImage::Gray, 0, 8);
  dst.SetSource(&src);
  ASSERT_EQ(dst.OffsetByMap(&m8), 1);
  EXPECT_EQ(out[0], Px(77, 10, 20, 250));  // colour copied, the destination's alpha kept
  EXPECT_EQ(out[1], Px(77, 255, 255, 255));  // + 2 x 255 - 256, held at 255
  // The range 16..238 applies to the colours alone: 10 rises to 16, 20 stays, 250 drops to 238,
  // and alpha is still 77.
  dst.SetLevelRange(1, 16, 238);
  dst.SetSource(&src);
  dst.OffsetByMap(&m8);
  EXPECT_EQ(out[0], Px(77, 16, 20, 238));
}

TEST(WipeImage, ZoomIntoAtSizeOne) {
  const int w = 12, h = 9;
  auto src = Picture(w, h);
  CFxImage s, d;
  s.Attach(w, h, src.data(), w * 4, CFxImage::Color, 0, 8);
  d.Create(w, h, CFxImage::Color, 0, 8);
  d.SetSource(&s);
  // Offset 0 at size 1 maps each pixel onto itself, so differences can come from the edge weights
  // alone.
  ASSERT_EQ(d.ZoomInto(0, 0, 1), 1);
  const auto out = Pixels(d);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = src[y * w + x];
      // The top row and the left column take the edge weight 255: alpha x 255 >> 8.
      const uint32_t expect = x == 0 || y == 0 ? (v & 0x00FFFFFF) | (254u << 24) : v;
      ASSERT_EQ(out[y * w + x], expect) << x << "," << y;
    }
  CFxImage e;
  // The second image takes over d's format, so the two results can be compared pixel by pixel.
  e.CopyFormat(&d);
  e.SetSource(&s);
  ASSERT_EQ(e.ZoomIntoDecimate(0.1, -0.2, 2), 1);
  d.SetSource(&s);
  d.ZoomInto(0.1, -0.2, 2);
  EXPECT_EQ(Pixels(e), Pixels(d));  // above size 1 the decimating zoom is ZoomInto
}

TEST(WipeImage, ZoomIntoEmptyWindowsGiveZeros) {
  const int w = 10, h = 8;
  auto src = Picture(w, h);
  // A size of 0.0005 leaves no window, and an offset of 1 moves the picture a whole width out;
  // both calls still report 1 and leave the destination zero.
  for (auto [dx, size] : {std::pair{0.0, 0.0005}, std::pair{1.0, 1.0}}) {
    CFxImage s, d;
    s.Attach(w, h, src.data(), w * 4, CFxImage::Color, 0, 8);
    d.Create(w, h, CFxImage::Color, 0, 8);
    d.SetSource(&s);
    ASSERT_EQ(d.ZoomInto(dx, 0, size), 1);
    EXPECT_EQ(Pixels(d), std::vector<uint32_t>(w * h, 0u)) << dx << " " << size;
    d.SetSource(&s);
    ASSERT_EQ(d.ZoomIntoDecimate(dx, 0, size), 1);
    EXPECT_EQ(Pixels(d), std::vector<uint32_t>(w * h, 0u)) << dx << " " << size;
  }
}

TEST(WipeImage, ZoomIntoDecimateShrinksIntoTheWindow) {
  const int w = 16, h = 16;
  // One even grey level hides any averaging, so the window's position is what gets tested.
  std::vector<uint8_t> src(w * h, 200);
  CFxImage s, d;
  s.Attach(w, h, src.data(), w, CFxImage::Gray, 0, 8);
  d.Create(w, h, CFxImage::Gray, 0, 8);
  d.SetSource(&s);
  ASSERT_EQ(d.ZoomIntoDecimate(0, 0, 0.5), 1);
  int inside = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t v = d.GetFirstRow()[y * d.GetRowStep() + x];
      // Half size shrinks 16 pixels to 8, centred: 4..11 each way, hence the 64 counted below.
      const bool in = x >= 4 && x < 12 && y >= 4 && y < 12;
      EXPECT_EQ(v, in ? 200 : 0) << x << "," << y;
      inside += in;
    }
  EXPECT_EQ(inside, 64);
}

TEST(WipeImage, DisplaceTaperedNeutralMapsReturnTheSource) {
  const int w = 9, h = 7;
  auto src = Picture(w, h);
  // No displacement is 0 in a signed 16-bit map and 128 in an 8-bit one.
  std::vector<int16_t> zero16(w * h, 0);
  std::vector<uint8_t> mid8(w * h, 128);
  CFxImage s, d, x16, y16, x8, y8;
  s.Attach(w, h, src.data(), w * 4, CFxImage::Color, 0, 8);
  x16.Attach(w, h, zero16.data(), w * 2, CFxImage::Gray, 0, IPL_DEPTH_16S);
  y16.Attach(w, h, zero16.data(), w * 2, CFxImage::Gray, 0, IPL_DEPTH_16S);
  x8.Attach(w, h, mid8.data(), w, CFxImage::Gray, 0, 8);
  y8.Attach(w, h, mid8.data(), w, CFxImage::Gray, 0, 8);
  d.Create(w, h, CFxImage::Color, 0, 8);
  d.SetSource(&s);
  ASSERT_EQ(d.DisplaceTapered(&x16, &y16, 0.3f, 0.5f, 0.3f, 0.5f, 0, nullptr), 1);
  EXPECT_EQ(Pixels(d), src);
  d.SetSource(&s);
  ASSERT_EQ(d.DisplaceTapered(&x8, &y8, 0.3f, 0.5f, 0.3f, 0.5f, 0, nullptr), 1);
  EXPECT_EQ(Pixels(d), src);
  // Taper 1: the weight is 0 in the first column, so a strong horizontal map
  // leaves it where it is and moves the columns inside.
  std::vector<uint8_t> strong(w * h, 255);
  x8.Attach(w, h, strong.data(), w, CFxImage::Gray, 0, 8);
  d.SetSource(&s);
  ASSERT_EQ(d.DisplaceTapered(&x8, &y8, 0.5f, 0.5f, 0.5f, 0.5f, 1, nullptr), 1);
  const auto out = Pixels(d);
  for (int y = 0; y < h; ++y) EXPECT_EQ(out[y * w], src[y * w]) << y;
  // Column 4, row 3 is the centre of the 9 x 7 picture, away from the tapered edges.
  EXPECT_NE(out[3 * w + 4], src[3 * w + 4]);
}

TEST(WipeImage, AlphaOperations) {
  uint32_t px[2] = {Px(255, 1, 2, 3), Px(100, 4, 5, 6)};
  CFxImage img;
  img.Attach(2, 1, px, 8, CFxImage::Color, 0, 8);
  // The factor first becomes trunc(0.5 x 255) = 127, and (127 x 255 x 258) >> 16 is 127 again.
  ASSERT_EQ(img.ScaleAlpha(0.5), 1);
  EXPECT_EQ(px[0], Px((127u * 255 * 258) >> 16, 1, 2, 3));
  EXPECT_EQ(px[0] >> 24, 127u);
  img.ScaleAlpha(0);
  EXPECT_EQ(px[1], Px(0, 4, 5, 6));
  img.InvertAlpha();
  EXPECT_EQ(px[1], Px(255, 4, 5, 6));
  uint8_t gray[2];
  CFxImage a;
  a.Attach(2, 1, gray, 8, CFxImage::Gray, 0, 8);
  a.SetSource(&img);
  // Channel 3 reads alpha, which the inversion above brought from 0 to 255.
  ASSERT_EQ(a.ExtractChannel(3, 0), 1);
  EXPECT_EQ(gray[1], 255);
  a.SetSource(&img);
  EXPECT_EQ(a.ExtractChannel(4, 4), 1);  // gray destination: allowed
  img.SetSource(&img);
  EXPECT_EQ(img.ExtractChannel(4, 4), 0);  // a colour destination refuses with check 4
}

TEST(WipeImage, BoxBlurAtZeroKeepsTheImage) {
  const int w = 8, h = 6;
  auto src = Picture(w, h);
  // An alpha of 17 among neighbours of 255 would rise if it were blurred, so finding 17 again
  // shows that alpha comes from the source.
  src[9] = Px(17, 200, 0, 0);
  CFxImage s, d;
  s.Attach(w, h, src.data(), w * 4, CFxImage::Color, 0, 8);
  d.Create(w, h, CFxImage::Color, 0, 8);
  d.SetSource(&s);
  ASSERT_EQ(d.BoxBlur(0), 1);
  EXPECT_EQ(Pixels(d), src);
  d.SetSource(&s);
  ASSERT_EQ(d.BoxBlur(0.1f), 1);  // r = 3: blurred, alpha taken back from the source
  EXPECT_EQ(Pixels(d)[9] >> 24, 17u);
  EXPECT_NE(Pixels(d)[9], src[9]);
}

TEST(WipeImage, FormatsBindingsAndDepth) {
  uint32_t px[4] = {};
  CFxImage a, b;
  a.Attach(2, 2, px, 8, CFxImage::Color, 0, 8);
  b.SetSource(&a);
  // Free, Create, Attach and CopyFormat act on b's own pixels and format; the source binding must
  // outlive them.
  b.Free();
  b.Create(3, 3, CFxImage::Gray, 0, 8);
  b.Attach(2, 2, px, 8, CFxImage::Color, 0, 8);
  b.CopyFormat(&a);
  EXPECT_EQ(b.GetSourcePixels(), a.GetFirstRow());  // the binding survives all of them
  a.Free();
  EXPECT_EQ(a.GetFirstRow(), reinterpret_cast<uint8_t*>(px));  // attached pixels stay
  CFxImage c;
  c.Create(5, 2, CFxImage::Color, 0, 8);
  c.Fill(3);
  // Samples are widened without scaling: 3 stays 3. Five pixels x 4 samples x 2 bytes make the 40.
  ASSERT_EQ(c.ConvertDepth(IPL_DEPTH_16U), 1);
  EXPECT_EQ(c.GetRowStep(), 40);  // four 16-bit samples a pixel, padded to 8 bytes
  EXPECT_EQ(reinterpret_cast<uint16_t*>(c.GetFirstRow())[3], 3);
  EXPECT_EQ(c.ConvertDepth(12), 0);
  EXPECT_EQ(a.ConvertDepth(IPL_DEPTH_16U), 0);  // attached pixels are not the image's to change
}

TEST(WipeImage, MultiplyMaskAndTables) {
  uint8_t s[3] = {255, 128, 10}, m[3] = {255, 128, 0};
  CFxImage img, mask;
  img.Attach(3, 1, s, 8, CFxImage::Gray, 0, 8);
  mask.Attach(3, 1, m, 8, CFxImage::Gray, 0, 8);
  // With (s x m) >> 8 a full mask turns 255 into 254, and 128 x 128 gives 64.
  ASSERT_EQ(img.MultiplyMask(&mask), 1);
  EXPECT_EQ(s[0], (255 * 255) >> 8);
  EXPECT_EQ(s[1], (128 * 128) >> 8);
  EXPECT_EQ(s[2], 0);
  uint32_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | static_cast<uint32_t>(i);
  CFxImage out;
  out.Create(3, 1, CFxImage::Color, 0, 8);
  // Runs on the masked pixels, so the table index is 64 and not the original 128.
  ASSERT_EQ(out.ColorizeByTable(&img, table), 1);
  EXPECT_EQ(reinterpret_cast<uint32_t*>(out.GetFirstRow())[1], 0xFF000000u | 64);
}

}  // namespace
}  // namespace mapwipe
