/*
 * Checks the picture decoders against files that the fixtures build in memory. Each seed goes
 * through its format's own decoder and through Decode, which has to recognise the content, and the
 * result is compared with the reference picture by MaxDiff. Other tests cut the seeds short or
 * patch single header fields, then expect a given Result code and, for the patched ones, an
 * untouched output image. The patches use fixed byte offsets, so a change to the layout the
 * writers produce means changing the offsets here too. The last tests build tiny files by hand for
 * alpha, palette, pattern and scaling rules, and check the codes of LoadFile.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/base/le.h"
#include "platform/picture/picture.h"
#include "platform/picture/tests/fixtures.h"

namespace fx::picture {
namespace {

using test::Bytes;
using Decoder = Result (*)(const uint8_t*, size_t, Image&);

// Takes the corpus folder of a seed; a name not listed here, tiff included, gets the TIFF decoder.
Decoder DecoderFor(const std::string& format) {
  if (format == "bmp") return DecodeBmp;
  if (format == "tga") return DecodeTga;
  if (format == "pict") return DecodePict;
  if (format == "jpeg") return DecodeJpeg;
  if (format == "png") return DecodePng;
  return DecodeTiff;
}

// Largest difference of any channel; -1 when the sizes differ.
int MaxDiff(const Image& a, const Image& b) {
  // Returning -1 lets a size mismatch pass a plain upper bound, so callers compare with 0 or also
  // require the result to be at least 0.
  if (a.width != b.width || a.height != b.height || a.channels != b.channels || a.pixels.size() != b.pixels.size())
    return -1;
  int d = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) d = std::max(d, std::abs(a.pixels[i] - b.pixels[i]));
  return d;
}

// What each seed shows, and how far a lossy format may stray.
struct Expected {
  Image image;
  int tolerance = 0;
};
// Chooses by seed name and format, so a new seed whose picture is not the colour reference needs a
// rule here.
Expected ExpectedFor(const test::Seed& s) {
  // Must come before the gray test and returns early: the 1-bit files show black and white by odd
  // and even index.
  if (s.name == "rgb1.bmp" || s.name.starts_with("bitmap")) return {test::ReferenceBits1()};
  const bool gray = s.name.starts_with("gray") || s.name == "type3.tga" || s.name == "type11.tga";
  Expected e{gray ? test::ReferenceGray() : test::Reference()};
  if (s.format == "jpeg") e.tolerance = 4;  // quality 100, no subsampling
  if (s.name == "rgba.tif") {  // alpha 255 - 20 x; colours round-trip through premultiplying
    for (int y = 0; y < e.image.height; ++y)
      for (int x = 0; x < e.image.width; ++x) e.image.pixels[(y * e.image.width + x) * 4 + 3] = uint8_t(255 - 20 * x);
    // Premultiplying rounds, and dividing by alpha again can miss a channel by one; alpha runs
    // from 255 in column 0 down to 135 in column 6.
    e.tolerance = 1;
  }
  return e;
}

TEST(Picture, EveryFormatShowsTheSamePicture) {
  for (const auto& s : test::Seeds()) {
    SCOPED_TRACE(s.name);
    const Expected e = ExpectedFor(s);
    Image direct, chosen;
    // Stops the whole test at the first seed that does not decode, since the comparisons below
    // need both images.
    ASSERT_EQ(DecoderFor(s.format)(s.bytes.data(), s.bytes.size(), direct), Result::Ok);
    ASSERT_EQ(Decode(s.bytes.data(), s.bytes.size(), chosen), Result::Ok);
    // Decode must give exactly the picture of the direct decoder, even for the lossy formats.
    EXPECT_EQ(MaxDiff(direct, chosen), 0);
    const int d = MaxDiff(direct, e.image);
    // Catches the -1 of a size mismatch, which the upper bound alone would accept.
    EXPECT_GE(d, 0);
    EXPECT_LE(d, e.tolerance);
  }
}

TEST(Picture, RowOrdersAndHeaderVariants) {
  // Variants that the seeds leave out, each showing the colour reference exactly. The 10-bit
  // fields store 66 as 265, which scales back to 66; the V4 case has red in the lowest bits.
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"bmp top-down 24", test::MakeBmp({.bits = 24, .top_down = true})},
      {"bmp top-down 4 dib", test::MakeBmp({.bits = 4, .top_down = true, .file = false})},
      {"bmp v4 16 fields", test::MakeBmp({.bits = 16, .compression = 3, .header = 108, .masks = {0x1F, 0x3E0, 0x7C00}})},
      {"bmp 32 fields in 40", test::MakeBmp({.bits = 32, .compression = 3})},
      {"bmp 32 wide fields", test::MakeBmp({.bits = 32, .compression = 3, .header = 124,
                                            .masks = {0xFFC00000, 0x003FF000, 0x00000FFC, 0}})},
      {"tga right-to-left rle", test::MakeTga({.type = 10, .bits = 24, .right_to_left = true})},
      {"tga top right-to-left", test::MakeTga({.type = 2, .bits = 16, .top = true, .right_to_left = true})},
      {"tga map 32", test::MakeTga({.type = 1, .bits = 32})},
      {"tga map 15 rle", test::MakeTga({.type = 9, .bits = 15})},
      {"tiff bottom-up rgb", test::MakeTiff(false, true)},
      {"png palette", test::MakePngPalette(false)},
  };
  const Image ref = test::Reference();
  for (const auto& c : cases) {
    Image img;
    ASSERT_EQ(Decode(c.bytes.data(), c.bytes.size(), img), Result::Ok) << c.name;
    EXPECT_EQ(MaxDiff(img, ref), 0) << c.name;
  }
}

// Every prefix of every seed, in a buffer of exactly its length: a failure code
// or (PNG without its closing chunk only) a whole picture.
TEST(Picture, TruncatedSeedsFailCleanly) {
  for (const auto& s : test::Seeds()) {
    const Decoder decode = DecoderFor(s.format);
    for (size_t n = 0; n < s.bytes.size(); ++n) {
      // A fresh vector of exactly n bytes, so a memory checker can notice a read past the prefix.
      // The full length is left to the tests above.
      const Bytes prefix(s.bytes.begin(), s.bytes.begin() + n);
      Image direct, chosen;
      const Result r = decode(prefix.data(), prefix.size(), direct);
      const Result rc = Decode(prefix.data(), prefix.size(), chosen);
      // The closing IEND chunk is 12 bytes: length, type and CRC of 4 each. A prefix that loses no
      // more than these still holds all pixel data, so both outcomes are accepted.
      const bool may_succeed = s.format == "png" && n + 12 >= s.bytes.size();
      if (!may_succeed) {
        EXPECT_NE(r, Result::Ok) << s.name << " " << n;
        EXPECT_NE(rc, Result::Ok) << s.name << " " << n;
      } else if (r == Result::Ok) {
        EXPECT_EQ(direct.pixels.size(), size_t(direct.width) * direct.height * 4);
      }
    }
  }
}

// ---- malformed headers

void Patch32(Bytes& b, size_t at, uint32_t v) { le::PutU32(&b[at], v); }
void Patch16(Bytes& b, size_t at, uint16_t v) { le::PutU16(&b[at], v); }
// PICT and JPEG fields are big-endian, unlike the BMP, TGA and TIFF fields that Patch16 and
// Patch32 write.
void PatchBe16(Bytes& b, size_t at, unsigned v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}
// Returns the first match at or after from. A miss marks the test as failed and returns 0, so the
// caller goes on with a wrong offset but the failure is recorded.
size_t Find(const Bytes& b, std::initializer_list<uint8_t> pat, size_t from = 0) {
  for (size_t i = from; i + pat.size() <= b.size(); ++i)
    if (std::equal(pat.begin(), pat.end(), b.begin() + i)) return i;
  ADD_FAILURE() << "pattern not found";
  return 0;
}

// A PNG's IHDR width and height, with the chunk's CRC made right again.
Bytes PngWithSize(Bytes b, uint32_t w, uint32_t h) {
  // IHDR data starts at byte 16, after the 8-byte signature, the chunk length and the type; width
  // and height are big-endian.
  for (int k = 0; k < 4; ++k) b[16 + k] = uint8_t(w >> (24 - 8 * k)), b[20 + k] = uint8_t(h >> (24 - 8 * k));
  // The CRC covers the 4 type bytes and 13 data bytes, 12 to 28, and is stored at 29. Left stale,
  // it could make the file fail as damaged before its size is judged.
  const uint32_t crc = crc32(crc32(0, nullptr, 0), &b[12], 17);
  for (int k = 0; k < 4; ++k) b[29 + k] = uint8_t(crc >> (24 - 8 * k));
  return b;
}

// A little-endian TIFF whose one 8-bit gray strip is w x h, its data past the end of the file.
Bytes TiffHeaderOnly(uint32_t w, uint32_t h) {
  // Little-endian mark, the number 42, and the directory offset 8, right behind this header.
  Bytes b = {'I', 'I', 42, 0, 8, 0, 0, 0};
  // TIFF wants tags in ascending order. Tag 273 places the strip at 5000, while the file is 8 + 2
  // + 9 * 12 + 4 = 122 bytes long.
  const std::pair<uint16_t, uint32_t> tags[] = {{256, w}, {257, h}, {258, 8}, {259, 1}, {262, 1},
                                                {273, 5000}, {277, 1}, {278, h}, {279, w}};
  // The four zero bytes at the end say that no further directory follows.
  b.resize(8 + 2 + 12 * std::size(tags) + 4);
  Patch16(b, 8, uint16_t(std::size(tags)));
  size_t p = 10;
  for (auto [tag, value] : tags) {
    Patch16(b, p, tag);
    Patch16(b, p + 2, 4);  // LONG
    Patch32(b, p + 4, 1);
    Patch32(b, p + 8, value);
    p += 12;
  }
  return b;
}

TEST(Picture, MalformedHeadersFailCleanly) {
  const Bytes bmp8 = test::MakeBmp({.bits = 8});
  const Bytes rle8 = test::MakeBmp({.bits = 8, .compression = 1});
  const Bytes tga = test::MakeTga({.type = 2, .bits = 24});
  const Bytes tga_map = test::MakeTga({.type = 9, .bits = 24});
  const Bytes pict = test::MakePict(test::PictKind::Indexed8);
  const Bytes jpeg = test::MakeJpeg(false);
  Bytes png;
  const Image ref = test::Reference();
  ASSERT_TRUE(EncodePng(ref.pixels.data(), ref.width, ref.height, ref.stride(), png));
  // Skips the 512 leading bytes, size word and frame (10), version (4), the header opcode (2) and
  // 12 bytes of its data, which gives 540. Bottom is at +4 and right at +6.
  const size_t pict_rect = 512 + 10 + 4 + 2 + 12;  // the frame in the extended header
  // From the opcode this passes the opcode, row bytes, bounds, the other 36 bytes of the pixel
  // map, then the table's seed and flags. The word there holds the entry count less one.
  const size_t pict_ctab = Find(pict, {0x00, 0x98}, 540) + 2 + 2 + 8 + 36 + 4 + 2;  // colour table size word
  // File header, info header and 16 palette entries put the first RLE byte at 118. The data starts
  // with 0, 7, the literal for the bottom row.
  const size_t rle_start = 14 + 40 + 16 * 4;

  // Each case changes a valid file in one respect, so the result can be traced to that change.
  // Offsets below 54 in the BMP cases are header fields: 18 width, 22 height, 28 bits, 30
  // compression, 46 palette count.
  struct Case {
    const char* name;
    Bytes base;
    // Edits that capture by reference use the offsets computed above, so those must outlive the
    // table.
    std::function<void(Bytes&)> edit;
    // Dimensions beyond the limits give OutOfMemory; other damage gives Bad. Large sizes within
    // the limits but with too little data, such as the 11000 x 11000 PNG, are also Bad.
    Result expected;
  } cases[] = {
      {"bmp side above limit", bmp8, [](Bytes& b) { Patch32(b, 18, 40000); }, Result::OutOfMemory},
      {"bmp area above limit", bmp8, [](Bytes& b) { Patch32(b, 18, 20000), Patch32(b, 22, 20000); }, Result::OutOfMemory},
      {"bmp most negative height", bmp8, [](Bytes& b) { Patch32(b, 22, 0x80000000u); }, Result::OutOfMemory},
      {"bmp zero width", bmp8, [](Bytes& b) { Patch32(b, 18, 0); }, Result::Bad},
      {"bmp 7 bits", bmp8, [](Bytes& b) { Patch16(b, 28, 7); }, Result::Bad},
      {"bmp two planes", bmp8, [](Bytes& b) { Patch16(b, 26, 2); }, Result::Bad},
      {"bmp os/2 header", bmp8, [](Bytes& b) { Patch32(b, 14, 12); }, Result::Bad},
      {"bmp os/2 2.x header", bmp8, [](Bytes& b) { Patch32(b, 14, 64); }, Result::Bad},
      {"bmp palette count 300", bmp8, [](Bytes& b) { Patch32(b, 46, 300); }, Result::Bad},
      {"bmp palette past the end", bmp8, [](Bytes& b) { Patch32(b, 46, 256), b.resize(14 + 40 + 100); }, Result::Bad},
      {"bmp pixels offset past the end", bmp8, [](Bytes& b) { Patch32(b, 10, 0xFFFFFF00u); }, Result::Bad},
      {"bmp rows missing", bmp8, [](Bytes& b) { b.pop_back(); }, Result::Bad},
      {"bmp bit fields on 24 bits", bmp8, [](Bytes& b) { Patch16(b, 28, 24), Patch32(b, 30, 3); }, Result::Bad},
      {"bmp jpeg inside", bmp8, [](Bytes& b) { Patch32(b, 30, 4); }, Result::Bad},
      {"bmp scattered mask", test::MakeBmp({.bits = 16, .compression = 3}), [](Bytes& b) { Patch32(b, 54, 0x5001); },
       Result::Bad},
      {"bmp rle top-down", rle8, [](Bytes& b) { Patch32(b, 22, uint32_t(-5)); }, Result::Bad},
      {"bmp rle run past row end", rle8, [&](Bytes& b) { b[rle_start + 1] = 8; }, Result::Bad},
      {"bmp rle encoded run past row end", rle8, [&](Bytes& b) { b[rle_start] = 8; b[rle_start + 1] = 1; }, Result::Bad},
      {"bmp rle move past the picture", rle8, [&](Bytes& b) { b[rle_start + 1] = 2, b[rle_start + 2] = 0, b[rle_start + 3] = 9; },
       Result::Bad},
      {"bmp rle without end", rle8, [](Bytes& b) { b.erase(b.end() - 2, b.end()); }, Result::Bad},
      {"tga side above limit", tga, [](Bytes& b) { Patch16(b, 12, 65535), Patch16(b, 14, 65535); }, Result::OutOfMemory},
      {"tga large rle and short", test::MakeTga({.type = 10}), [](Bytes& b) { Patch16(b, 12, 10000), Patch16(b, 14, 10000); },
       Result::Bad},
      {"tga zero height", tga, [](Bytes& b) { Patch16(b, 14, 0); }, Result::Bad},
      {"tga type 4", tga, [](Bytes& b) { b[2] = 4; }, Result::Bad},
      {"tga 12 bits", tga, [](Bytes& b) { b[16] = 12; }, Result::Bad},
      {"tga interleaved", tga, [](Bytes& b) { b[17] |= 0x40; }, Result::Bad},
      {"tga empty map", tga_map, [](Bytes& b) { Patch16(b, 5, 0); }, Result::Bad},
      {"tga index below the map", tga_map, [](Bytes& b) { Patch16(b, 3, 200); }, Result::Bad},
      {"tga packet crossing the row", tga_map, [](Bytes& b) { b[18 + 3 + 16 * 3] = 7; }, Result::Bad},
      {"tga run past the picture", test::MakeTga({.type = 11}), [](Bytes& b) { b[b.size() - 8] = 0x87; }, Result::Bad},
      {"pict frame above limit", pict, [&](Bytes& b) { PatchBe16(b, pict_rect + 4, 32767), PatchBe16(b, pict_rect + 6, 32767); },
       Result::OutOfMemory},
      {"pict empty frame", pict, [&](Bytes& b) { PatchBe16(b, pict_rect + 4, 0); }, Result::Bad},
      {"pict colour table of 300", pict, [&](Bytes& b) { PatchBe16(b, pict_ctab, 299); }, Result::Bad},
      {"pict pixel size 3", pict, [&](Bytes& b) { PatchBe16(b, pict_ctab - 6 - 14 - 4, 3); }, Result::Bad},
      {"pict opcode length past the end", pict, [](Bytes& b) { PatchBe16(b, 512 + 10 + 4 + 26, 0x00FE); }, Result::Bad},
      {"pict version 1 pixel pattern", test::MakePict(test::PictKind::Bitmap1, true), [](Bytes& b) { b[512 + 12] = 0x12; },
       Result::Bad},
      {"pict unknown version", pict, [](Bytes& b) { b[512 + 13] = 0xFE; }, Result::Bad},
      {"pict no pixels", pict, [](Bytes& b) { PatchBe16(b, 512 + 10 + 4 + 26, 0x00FF); }, Result::Bad},
      {"png side above limit", PngWithSize(png, 40000, 1), [](Bytes&) {}, Result::OutOfMemory},
      {"png area above limit", PngWithSize(png, 20000, 20000), [](Bytes&) {}, Result::OutOfMemory},
      {"png large and short", PngWithSize(png, 11000, 11000), [](Bytes&) {}, Result::Bad},
      {"png bad header crc", png, [](Bytes& b) { b[29] ^= 1; }, Result::Bad},
      {"jpeg side above limit", jpeg, [&](Bytes& b) { PatchBe16(b, Find(b, {0xFF, 0xC0}) + 7, 40000); }, Result::OutOfMemory},
      {"jpeg cmyk", test::MakeJpeg(false, true), [](Bytes&) {}, Result::Bad},
      {"jpeg no frame", jpeg, [&](Bytes& b) { b[Find(b, {0xFF, 0xC0}) + 1] = 0xCF; }, Result::Bad},
      {"tiff side above limit", TiffHeaderOnly(40000, 1), [](Bytes&) {}, Result::OutOfMemory},
      {"tiff area above limit", TiffHeaderOnly(20000, 20000), [](Bytes&) {}, Result::OutOfMemory},
      {"tiff strip past the end", TiffHeaderOnly(7, 5), [](Bytes&) {}, Result::Bad},
  };
  for (auto& c : cases) {
    Bytes b = c.base;
    c.edit(b);
    Image img;
    // A marker that no fixture has as its width: if it survives, the decoder did not write a
    // half-finished picture into the caller's image.
    img.width = 99;
    EXPECT_EQ(Decode(b.data(), b.size(), img), c.expected) << c.name;
    EXPECT_EQ(img.width, 99) << c.name << ": failure changed the output";
  }
}

// ---- details of single formats

Image Pixels(int w, int h, std::initializer_list<uint32_t> bgra) {
  Image img;
  img.width = w;
  img.height = h;
  // Each value reads 0xAARRGGBB, and taking it lowest byte first gives the B, G, R, A order of
  // Image. Rows are listed from the top.
  for (uint32_t v : bgra) img.pixels.insert(img.pixels.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
  return img;
}

TEST(Bmp, RleMovesLeaveBlackAndIndicesPastThePaletteAreBlack) {
  // 4 x 2 RLE8, palette of 2 (white, red): bottom row "1 1, move 1 right, 5",
  // then end of line, top row "0", end of picture.
  Bytes b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 14 + 40 + 8, 0, 0, 0};
  // A 40-byte header: width 4, height 2, one plane, 8 bits, compression 1 and 2 palette entries.
  Bytes info(40, 0);
  le::PutU32(&info[0], 40);
  le::PutU32(&info[4], 4);
  le::PutU32(&info[8], 2);
  le::PutU16(&info[12], 1);
  le::PutU16(&info[14], 8);
  le::PutU32(&info[16], 1);
  le::PutU32(&info[32], 2);
  b.insert(b.end(), info.begin(), info.end());
  b.insert(b.end(), {255, 255, 255, 0, 0, 0, 255, 0});
  // In order: 2, 1 is two red pixels; 0, 2, 1, 0 moves one right; 1, 5 uses an index the palette
  // lacks; 0, 0 ends the line; 1, 0 is one white pixel; 0, 1 ends the picture.
  b.insert(b.end(), {2, 1, 0, 2, 1, 0, 1, 5, 0, 0, 1, 0, 0, 1});
  Image img;
  ASSERT_EQ(DecodeBmp(b.data(), b.size(), img), Result::Ok);
  // The height is positive, so the first line of data is the bottom row, listed second here.
  // Pixels that the data skips or never reaches come out as opaque black.
  const Image want = Pixels(4, 2, {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000,  //
                                   0xFFFF0000, 0xFFFF0000, 0xFF000000, 0xFF000000});
  EXPECT_EQ(MaxDiff(img, want), 0);
}

TEST(Bmp, AlphaOnlyFromAnAlphaMask) {
  // Builds a packed DIB without the BM file header: the info header, then one 4-byte pixel
  // straight after it.
  auto one_pixel = [](uint32_t header, uint32_t compression, uint32_t px) {
    Bytes b(header, 0);
    le::PutU32(&b[0], header);
    le::PutU32(&b[4], 1);
    le::PutU32(&b[8], 1);
    le::PutU16(&b[12], 1);
    le::PutU16(&b[14], 32);
    le::PutU32(&b[16], compression);
    // Only headers of 56 bytes or more have room for the four masks at 40 to 55; the 40-byte
    // header is used without compression and needs none.
    if (header >= 56) le::PutU32(&b[40], 0xFF0000), le::PutU32(&b[44], 0xFF00), le::PutU32(&b[48], 0xFF), le::PutU32(&b[52], 0xFF000000);
    b.resize(header + 4);
    le::PutU32(&b[header], px);
    return b;
  };
  Image img;
  // The pixel is stored as 30 20 10 80, and the alpha mask picks out the 0x80.
  Bytes v5 = one_pixel(124, 3, 0x80102030);
  ASSERT_EQ(DecodeBmp(v5.data(), v5.size(), img), Result::Ok);
  EXPECT_EQ(MaxDiff(img, Pixels(1, 1, {0x80102030})), 0);
  Bytes plain = one_pixel(40, 0, 0x80102030);  // the fourth byte of plain 32 bits is not alpha
  ASSERT_EQ(DecodeBmp(plain.data(), plain.size(), img), Result::Ok);
  EXPECT_EQ(MaxDiff(img, Pixels(1, 1, {0xFF102030})), 0);
}

TEST(Tga, AlphaOnlyWhenTheDescriptorCountsIt) {
  // A bare 18-byte header for an uncompressed true-colour picture of 1 x 1, with no image ID and
  // no map, so the pixel starts at byte 18.
  auto one_pixel = [](int bits, int alpha_bits, Bytes px) {
    Bytes b(18, 0);
    b[2] = 2;
    b[12] = b[14] = 1;
    b[16] = uint8_t(bits);
    // The low four bits of the descriptor give the number of alpha bits. The 32 and 16 bit cases
    // run the same pixel with and without them, and only alpha may differ.
    b[17] = uint8_t(alpha_bits);
    b.insert(b.end(), px.begin(), px.end());
    return b;
  };
  const struct {
    Bytes file;
    uint32_t want;
  } cases[] = {
      {one_pixel(32, 8, {1, 2, 3, 4}), 0x04030201},
      {one_pixel(32, 0, {1, 2, 3, 4}), 0xFF030201},
      {one_pixel(16, 1, {0x1F, 0x00}), 0x000000FF},  // alpha bit clear
      {one_pixel(16, 0, {0x1F, 0x00}), 0xFF0000FF},
      {one_pixel(15, 0, {0x00, 0xFC}), 0xFFFF0000},
  };
  // The 15-bit pixel is 0xFC00, full red with the top bit set; that bit is no alpha at this depth
  // and must not matter.
  for (const auto& c : cases) {
    Image img;
    ASSERT_EQ(DecodeTga(c.file.data(), c.file.size(), img), Result::Ok);
    EXPECT_EQ(MaxDiff(img, Pixels(1, 1, {c.want})), 0) << std::hex << c.want;
  }
}

TEST(Pict, SmallerDestinationLeavesWhiteAndLargerOneScales) {
  Bytes b = test::MakePict(test::PictKind::Direct32);
  // The destination rectangle follows the source rectangle after the pixel map.
  const size_t dst = Find(b, {0x00, 0x9A}, 540) + 2 + 4 + 2 + 8 + 36 + 8;
  // Bottom and right become 1, so the whole 7 x 5 map is scaled into one pixel.
  PatchBe16(b, dst + 4, 1), PatchBe16(b, dst + 6, 1);  // top-left pixel only, from the whole map
  Image img;
  ASSERT_EQ(DecodePict(b.data(), b.size(), img), Result::Ok);
  const Image ref = test::Reference();
  // That pixel must equal the reference's top-left one, which is black, so it stands out from the
  // white around it.
  EXPECT_EQ(0, std::memcmp(&img.pixels[0], &ref.pixels[0], 4));
  // Everything outside the destination stays at 255 in all four channels, which is opaque white.
  for (size_t i = 4; i < img.pixels.size(); ++i) ASSERT_EQ(img.pixels[i], 255) << i;
}

TEST(Pict, CopiesPastFourFramesAreBad) {
  const Bytes one = test::MakePict(test::PictKind::Direct32);  // one copy of the whole frame
  // Cuts out one pixel opcode with its data and leaves off the final two-byte end opcode. The
  // writer aligns opcodes to even offsets, so the piece has even length and repeats stay aligned.
  const size_t start = Find(one, {0x00, 0x9A}, 540), end = one.size() - 2;
  // Four copies draw 4 * 35 pixels and are accepted; the fifth goes over the limit.
  for (int copies : {4, 5}) {
    Bytes b(one.begin(), one.begin() + start);
    for (int i = 0; i < copies; ++i) b.insert(b.end(), one.begin() + start, one.begin() + end);
    b.insert(b.end(), {0x00, 0xFF});
    Image img;
    EXPECT_EQ(DecodePict(b.data(), b.size(), img), copies == 4 ? Result::Ok : Result::Bad) << copies;
  }
}

// Pen and fill pixel patterns before the pixels: an RGB one and one with its own pixel map.
Bytes PictWithPatterns(unsigned rgb_type) {
  Bytes b = test::MakePict(test::PictKind::Indexed8);
  Bytes p;
  auto be16 = [&](unsigned v) { p.insert(p.end(), {uint8_t(v >> 8), uint8_t(v)}); };
  be16(0x0012), be16(rgb_type);
  // Eight bytes of plain pattern and six of RGB colour.
  p.insert(p.end(), 8 + 6, 0x33);
  be16(0x0013), be16(1);
  p.insert(p.end(), 8, 0x33);
  // The high bit marks a pixel map, with 2 bytes per row. Rows under 8 bytes are stored unpacked,
  // so the single row is just one word.
  be16(0x8002);
  for (unsigned v : {0, 0, 1, 2, 0, 0, 0, 0, 72, 0, 72, 0, 0, 8, 1, 8, 0, 0, 0, 0, 0, 0}) be16(v);  // map fields
  for (unsigned v : {0, 0, 0, 0, 0, 0xFFFF, 0, 0}) be16(v);  // colour table of one entry
  be16(0x0000);                                             // the one row of two indices
  // The patterns go in before further opcodes, so an odd length would knock every later one off
  // its even offset.
  EXPECT_EQ(p.size() % 2, 0u);
  // Lands at 552, between the extended header and the highlight opcode, so both patterns come
  // before the pixels.
  b.insert(b.begin() + 512 + 10 + 4 + 26, p.begin(), p.end());
  return b;
}

TEST(Pict, PixelPatternsAreSkipped) {
  Image img;
  const Bytes ok = PictWithPatterns(2);
  ASSERT_EQ(DecodePict(ok.data(), ok.size(), img), Result::Ok);
  EXPECT_EQ(MaxDiff(img, test::Reference()), 0);
  // Type 7 is not a known pattern type, so the decoder must give up rather than guess how much to
  // skip.
  const Bytes unknown = PictWithPatterns(7);
  EXPECT_EQ(DecodePict(unknown.data(), unknown.size(), img), Result::Bad);
}

TEST(Dispatch, UnknownContentIsBad) {
  // Twenty bytes are enough for an 18-byte TGA header, and TGA has no leading signature, so the
  // file must be refused on its fields; the third byte, the letter l, is no valid type.
  const Bytes junk = {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', '!', '!', '!', '!', '!', '!', '!'};
  Image img;
  EXPECT_EQ(Decode(junk.data(), junk.size(), img), Result::Bad);
  EXPECT_EQ(Decode(junk.data(), 0, img), Result::Bad);
  // A null pointer with length 0 must be handled like any other empty input.
  EXPECT_EQ(Decode(nullptr, 0, img), Result::Bad);
}

TEST(LoadFile, ResultCodes) {
  Image img;
  EXPECT_EQ(LoadFile("", img), Result::EmptyPath);
  // The random number keeps test runs at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("fx_picture_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  EXPECT_EQ(LoadFile((dir / "missing.bmp").string(), img), Result::CannotOpen);
  const Bytes bmp = test::MakeBmp({.bits = 24});
  const auto write = [&](const char* name, const Bytes& bytes) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the path is handed to LoadFile.
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return (dir / name).string();
  };
  ASSERT_EQ(LoadFile(write("ok.bmp", bmp), img), Result::Ok);
  EXPECT_EQ(MaxDiff(img, test::Reference()), 0);
  // Sixty bytes keep the 54 bytes of headers and 6 of the 120 pixel bytes, so the file opens but
  // does not decode.
  EXPECT_EQ(LoadFile(write("short.bmp", Bytes(bmp.begin(), bmp.begin() + 60)), img), Result::Bad);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fx::picture
