/*
 * Checks the per-pixel operations of CFxImage: tone curves, copying, channel extraction, fixed
 * filters, bit shifts and colouring by table. An operation works in place, or reads the image
 * given to SetSource, or writes to the one given to SetDest. Most tests compare single pixels with
 * values worked out by hand, while the CurveRows test compares whole buffers with
 * iplContrastStretch. A return of 1 does not prove that pixels changed, because ApplyCurve also
 * returns 1 when it leaves an image alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "mapfx/core/image/image.h"
#include "mapfx/core/image/tests/image_fixture.h"
#include "mapfx/core/kernels/tests/workers.h"

namespace {

using fxtest::GetPixel;
using fxtest::Make;
using fxtest::SetPixel;
using V = std::vector<int>;

// Four straight-line curves in which entry i is i * unit. Unit 1 maps 8-bit samples to themselves,
// and unit 256 gives the same line on the 16-bit scale.
struct Curves {
  int c[4][257];
  explicit Curves(int unit) {
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < 257; ++i) c[k][i] = i * unit;
  }
  int Apply(CFxImage& img) { return img.ApplyCurve(c[0], c[1], c[2], c[3]); }
};

TEST(Curves, IdentityAndChannelOrder) {
  CFxImage img;
  Make(img, 3, 2, CFxImage::Color, 8);
  fxtest::Noise(img, 3);
  auto before = fxtest::Bytes(img);
  Curves id(1);
  ASSERT_EQ(id.Apply(img), 1);
  EXPECT_EQ(fxtest::Bytes(img), before);
  // Curves 0 and 2 are crossed over to channels 2 and 0, while curves 1 and 3 drive the channels
  // of their own number. Curve 1 stays the identity here, so channel 1 must keep its old value.
  Curves k(1);
  for (int i = 0; i < 256; ++i) {
    k.c[0][i] = 10;  // drives channel 2
    k.c[2][i] = 30;  // drives channel 0
    k.c[3][i] = 40;
  }
  ASSERT_EQ(k.Apply(img), 1);
  // Pixel (2, 1) of a three-pixel-wide image is number 1 x 3 + 2 = 5, hence the byte offset 4 * 5
  // + 1.
  EXPECT_EQ(GetPixel<uint8_t>(img, 2, 1), (V{30, before[4 * 5 + 1], 10, 40}));
}

TEST(Curves, SixteenBitKeysAndLevelMode) {
  CFxImage img;
  Make(img, 4, 1, CFxImage::Gray, 16);
  SetPixel<uint16_t>(img, 0, 0, {0x1234});
  SetPixel<uint16_t>(img, 1, 0, {65535});
  // A 16-bit sample picks its entry by its high byte: 0x1234 picks entry 0x12, which holds 0x12 in
  // one set and 0x1200 in the other. The entry is stored as it stands, without scaling to the
  // image's depth.
  Curves eight(1), wide(256);
  ASSERT_EQ(eight.Apply(img), 1);
  EXPECT_EQ(GetPixel<uint16_t>(img, 0, 0)[0], 0x12);
  // The curve was applied in place, so the samples have to be set again before the next one.
  SetPixel<uint16_t>(img, 0, 0, {0x1234});
  SetPixel<uint16_t>(img, 1, 0, {65535});
  ASSERT_EQ(wide.Apply(img), 1);
  EXPECT_EQ(GetPixel<uint16_t>(img, 0, 0)[0], 0x1200);
  EXPECT_EQ(GetPixel<uint16_t>(img, 1, 0)[0], 0xFF00);
  // Level mode 1 interpolates between entries by the top four bits of the low byte. For 0x1234 the
  // low byte 0x34 gives step 3, and 3 x 16 = 0x30 is added to 0x1200.
  img.SetLevelMode(1);
  SetPixel<uint16_t>(img, 0, 0, {0x1234});
  SetPixel<uint16_t>(img, 1, 0, {65535});
  ASSERT_EQ(wide.Apply(img), 1);
  EXPECT_EQ(GetPixel<uint16_t>(img, 0, 0)[0], 0x1230);  // 16 steps per entry
  EXPECT_EQ(GetPixel<uint16_t>(img, 1, 0)[0], 0xFF00);  // the last entry is not interpolated
  CFxImage s16;
  Make(s16, 2, 1, CFxImage::Gray, IPL_DEPTH_16S, 5);
  EXPECT_EQ(wide.Apply(s16), 1);
  EXPECT_EQ(GetPixel<int16_t>(s16, 0, 0)[0], 5);  // refused silently
  // Null curves are accepted and also return 1.
  EXPECT_EQ(img.ApplyCurve(nullptr, nullptr, nullptr, nullptr), 1);
}

TEST(Curves, CopyPixelsLayouts) {
  CFxImage a, b;
  Make(a, 3, 2, CFxImage::Color, 8);
  fxtest::Noise(a, 9);
  Make(b, 3, 2, CFxImage::Color, 8);
  b.SetSource(&a);
  EXPECT_EQ(b.CopyPixels(), 1);
  EXPECT_EQ(fxtest::Bytes(b), fxtest::Bytes(a));
  // A field view of a frame: the other field stays as it was.
  std::vector<uint8_t> frame(4 * 16, 1);
  CFxImage field;
  // The frame has four rows of 16 bytes, three pixels and 4 bytes of padding. Starting at byte 16
  // with a step of 32 makes the view cover rows 1 and 3. The view uses the frame's memory
  // directly.
  field.Attach(3, 2, frame.data() + 16, 32, CFxImage::Color, 0, 8);
  field.SetSource(&a);
  EXPECT_EQ(field.CopyPixels(), 1);
  // Bytes 32 to 47 are row 2, which belongs to the other field.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(frame[32 + i], 1);
  // Byte 11 is the last pixel byte of a row. The source rows are 12 bytes long, so its second row
  // ends at byte 23, which lands in frame row 3.
  EXPECT_EQ(frame[16 + 11], fxtest::Bytes(a)[11]);
  EXPECT_EQ(frame[48 + 11], fxtest::Bytes(a)[23]);
  // Other sizes: nothing copied.
  CFxImage small, tall;
  Make(small, 2, 2, CFxImage::Color, 8);
  small.SetSource(&a);
  EXPECT_EQ(small.CopyPixels(), 0);
  // The same width with more rows is refused too, rather than filled in part, so the 7s remain
  // everywhere.
  Make(tall, 3, 9, CFxImage::Color, 8, 7);
  tall.SetSource(&a);
  EXPECT_EQ(tall.CopyPixels(), 0);
  EXPECT_EQ(fxtest::Bytes(tall), std::vector<uint8_t>(4 * 3 * 9, 7));
}

TEST(Curves, ExtractChannels) {
  CFxImage src, gray;
  Make(src, 2, 2, CFxImage::Color, 8);
  SetPixel<uint8_t>(src, 1, 1, {0, 255, 0, 77});
  Make(gray, 2, 2, CFxImage::Gray, 8);
  gray.SetSource(&src);
  ASSERT_EQ(gray.ExtractChannel(3, 0), 1);
  EXPECT_EQ(GetPixel<uint8_t>(gray, 1, 1)[0], 77);
  gray.SetSource(&src);
  // Channel 4 is not a stored channel but a weighted sum of the colours, in 16-bit fixed point
  // with a rounding half. With only channel 1 set, 46869 x 255 + 32768 shifted right by 16 gives
  // 182; the 77 in channel 3 adds nothing.
  ASSERT_EQ(gray.ExtractChannel(4, 0), 1);
  EXPECT_EQ(GetPixel<uint8_t>(gray, 1, 1)[0], (46869 * 255 + 32768) >> 16);
  gray.SetSource(&src);
  ASSERT_EQ(gray.ExtractChannel(1, 0), 1);
  EXPECT_EQ(GetPixel<uint8_t>(gray, 1, 1)[0], 255);
  CFxImage dst;
  Make(dst, 2, 2, CFxImage::Color, 8);
  dst.SetSource(&src);
  // The second argument is the destination channel, and 4 is out of range there. The refusal keeps
  // the source, so the next call needs no new SetSource.
  EXPECT_EQ(dst.ExtractChannel(0, 4), 0);
  ASSERT_EQ(dst.ExtractChannel(3, 2), 1);
  EXPECT_EQ(GetPixel<uint8_t>(dst, 1, 1), (V{0, 0, 77, 0}));
  CFxImage w16, a16;
  Make(w16, 2, 1, CFxImage::Color, 16);
  // 60000 exceeds the signed 16-bit range and has to come through whole, not narrowed to 8 bits.
  SetPixel<uint16_t>(w16, 1, 0, {1, 2, 3, 60000});
  Make(a16, 2, 1, CFxImage::Gray, 16);
  a16.SetSource(&w16);
  ASSERT_EQ(a16.ExtractChannel(3, 0), 1);
  EXPECT_EQ(GetPixel<uint16_t>(a16, 1, 0)[0], 60000);
}

TEST(Curves, FixedFiltersAndShifts) {
  CFxImage img, out;
  Make(img, 6, 6, CFxImage::Gray, 8);
  for (int y = 0; y < 6; ++y)
    for (int x = 3; x < 6; ++x) *fxtest::Px<uint8_t>(img, x, y) = 255;
  Make(out, 6, 6, CFxImage::Gray, 8);
  out.SetSource(&img);
  ASSERT_EQ(out.FixedFilterSigned(2, 1), 1);
  // The results are even and reach at most 2 x 127 = 254. The flat dark side gives 0, and the
  // bright side of the edge gives the maximum.
  for (uint8_t v : fxtest::Bytes(out)) {
    EXPECT_EQ(v % 2, 0);
    EXPECT_LE(v, 254);
  }
  EXPECT_EQ(GetPixel<uint8_t>(out, 3, 2)[0], 254);
  EXPECT_EQ(GetPixel<uint8_t>(out, 0, 2)[0], 0);
  out.SetSource(&img);
  ASSERT_EQ(out.FixedFilter(6), 1);
  // Of the 3 x 3 neighbourhood around column 2 only the right-hand column is lit. Its weights add
  // up to 4 of 16, so the result is 1020 >> 4 = 63.
  EXPECT_EQ(GetPixel<uint8_t>(out, 2, 2)[0], (255 * 4) >> 4);
  out.SetSource(&img);
  ASSERT_EQ(out.ShiftRight(3), 1);
  EXPECT_EQ(GetPixel<uint8_t>(out, 5, 5)[0], 31);
  // No source is set again, so this shifts the image's own 31 to 62. The bits lost in the right
  // shift do not come back.
  ASSERT_EQ(out.ShiftLeft(1), 1);
  EXPECT_EQ(GetPixel<uint8_t>(out, 5, 5)[0], 62);
}

TEST(Curves, ColorizeByTable) {
  CFxImage img, map;
  Make(img, 3, 2, CFxImage::Color, 8);
  Make(map, 3, 2, CFxImage::Gray, 8, 0);
  std::vector<int32_t> table(256);
  // Entry i repeats i in all four bytes. The product is formed unsigned because it passes the
  // signed range from i = 128 on.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<int32_t>(static_cast<uint32_t>(i) * 0x01010101u);
  ASSERT_EQ(img.ColorizeByTable(&map, table.data(), 256), 1);
  EXPECT_EQ(GetPixel<uint8_t>(img, 2, 1), (V{0, 0, 0, 0}));
  *fxtest::Px<uint8_t>(map, 1, 1) = 200;
  // The count decides the limit, not the storage: entry 200 exists in the vector, yet with a count
  // of 100 the index is held at 99.
  ASSERT_EQ(img.ColorizeByTable(&map, table.data(), 100), 1);  // beyond the table: its last entry
  EXPECT_EQ(GetPixel<uint8_t>(img, 1, 1), (V{99, 99, 99, 99}));
  CFxImage wide, map16;
  Make(wide, 2, 1, CFxImage::Color, 16);
  Make(map16, 2, 1, CFxImage::Gray, 16, 1);
  // For 16-bit colour one entry takes two integers, low half first, and the count of 2 means
  // entries. Map value 1 therefore reads the third and fourth integers, giving 5, 6, 7, 8.
  const int32_t pairs[4] = {0x00020001, 0x00040003, 0x00060005, 0x00080007};
  ASSERT_EQ(wide.ColorizeByTable(&map16, pairs, 2), 1);
  EXPECT_EQ(GetPixel<uint16_t>(wide, 1, 0), (V{5, 6, 7, 8}));
  EXPECT_EQ(img.ColorizeByTable(&map, nullptr, 256), 0);
  // A colour image cannot serve as the map.
  EXPECT_EQ(img.ColorizeByTable(&img, table.data(), 256), 0);
}

// 8-bit curves by their byte tables against iplContrastStretch over the
// tables ApplyCurve hands it (keys 0..256, every curve's entries as values):
// random curves reaching below 0 and past 255, gray and colour, odd widths,
// in place, apart and on a field's rows (two rows apart), the rows' padding
// left alone, on 1 and 4 workers.
class CurveRows : public fxtest::WithWorkers {};

TEST_F(CurveRows, ByteTablesGiveTheBytesOfTheLookUp) {
  uint32_t seed = 23;
  for (int kind : {CFxImage::Gray, CFxImage::Color})
    for (const auto& [w, h] : {std::pair{1, 1}, {5, 3}, {37, 11}, {64, 40}})
      for (int layout = 0; layout < 3; ++layout)
        for (int workers : {1, 4}) {
          Workers(workers);
          // Rows are rounded up to a multiple of 4 bytes, so gray rows of 37 pixels take 40.
          // Colour rows need no padding.
          const int ch = kind == CFxImage::Gray ? 1 : 4, row = (w * ch + 3) / 4 * 4;  // padded rows
          int curves[4][256];
          const std::vector<uint8_t> values = fxtest::RandomBytes(seed, 4 * 256 * 2);
          // The products run from -64 x 2 = -128 to 191 x 2 = 382, so both ends of the byte range
          // have to be clamped; a factor of 0 gives plain zeros.
          for (int c = 0; c < 4; ++c)
            for (int v = 0; v < 256; ++v) curves[c][v] = (values[2 * (c * 256 + v)] - 64) * (values[2 * (c * 256 + v) + 1] % 3);
          // Twice the rows are allocated so that layout 2 can step over every second one.
          const std::vector<uint8_t> picture = fxtest::RandomBytes(seed, static_cast<size_t>(2 * row * h));
          std::vector<uint8_t> got = picture, want = picture, out(static_cast<size_t>(row * h), 0x5A), wantOut = out;
          const int step = layout == 2 ? 2 * row : row;
          CFxImage img, dst;
          img.Attach(w, h, got.data() + (layout == 2 ? row : 0), step, kind, 0, 8);
          if (layout == 1) {
            dst.Attach(w, h, out.data(), row, kind, 0, 8);
            img.SetDest(&dst);
          }
          ASSERT_EQ(img.ApplyCurve(curves[0], curves[1], curves[2], curves[3]), 1);
          // The look-up as ApplyCurve made it before: IPL channels 1..4 take curves 2, 1, 0, 3.
          const int* order[4] = {curves[2], curves[1], curves[0], curves[3]};
          if (ch == 1) order[0] = curves[0];
          // The 257 keys bound 256 intervals, one for each 8-bit value, so each table needs only
          // 256 entries.
          int keys[257], table[4][256];
          for (int i = 0; i < 257; ++i) keys[i] = i;
          IplLUT luts[4];
          IplLUT* lutPtrs[4];
          for (int c = 0; c < 4; ++c) {
            std::copy_n(order[c], 256, table[c]);
            luts[c] = IplLUT{257, keys, table[c]};
            lutPtrs[c] = &luts[c];
          }
          CFxImage plain, plainOut;
          plain.Attach(w, h, want.data() + (layout == 2 ? row : 0), step, kind, 0, 8);
          plainOut.Attach(w, h, wantOut.data(), row, kind, 0, 8);
          IplImage s, d;
          plain.BuildIplHeader(&s);
          (layout == 1 ? plainOut : plain).BuildIplHeader(&d);
          // With no channel marked as alpha, the reference stretches the fourth channel by curve 3
          // like the others.
          s.alphaChannel = d.alphaChannel = 0;
          iplContrastStretch(&s, &d, lutPtrs);
          // The full buffers are compared, so changes to padding, to the skipped field or, in
          // layout 1, to the source would show.
          EXPECT_EQ(got, want) << kind << " " << w << " x " << h << " layout " << layout;
          EXPECT_EQ(out, wantOut) << kind << " " << w << " x " << h << " layout " << layout;
        }
}

}  // namespace
