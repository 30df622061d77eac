/*
 * Builds one 7 x 5 test picture and encodes it in memory as BMP, TGA, PICT, PNG, JPEG and TIFF.
 * ReferenceIndex gives each pixel an index from 0 to 15, and Fill turns it into a colour or a gray
 * level; the palette writers store that index directly. BMP, TGA and PICT are put together byte by
 * byte, because odd variants such as alternating packet kinds are wanted there, while the rest go
 * through libpng, libjpeg and libtiff. Seeds runs the writers over a set of options and names the
 * results, and those names decide what the tests expect to see.
 */
#include "platform/picture/tests/fixtures.h"

#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "platform/base/le.h"

namespace fx::picture::test {
namespace {

// An odd width makes rows need padding: 7 pixels take 21 bytes at 24 bits, but a BMP row takes 24.
// It must stay at 3 or more, since BMP RLE reads smaller literal counts as escapes.
constexpr int kW = 7, kH = 5;
// Scaling 66 to 5 bits gives (66 * 31 + 127) / 255 = 8, and 8 * 255 / 31 rounds back to 66, so 15
// and 16 bit files can be compared without tolerance.
constexpr uint8_t kLevels[5] = {0, 66, 132, 197, 255};  // exact in 5 bits: 0, 8, 16, 24, 31

// Pixels are stored top row first, four bytes each. Gray spreads indices 0 to 15 over 0 to 255 in
// steps of 17.
Image Fill(bool gray) {
  Image img;
  img.width = kW;
  img.height = kH;
  img.pixels.resize(kW * kH * 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = &img.pixels[(y * kW + x) * 4];
      const int i = ReferenceIndex(x, y);
      if (gray) {
        p[0] = p[1] = p[2] = static_cast<uint8_t>(i * 17);
      } else {
        ReferenceColour(i, p);
      }
      p[3] = 255;
    }
  return img;
}

void Be16(Bytes& b, unsigned v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
void Be32(Bytes& b, uint32_t v) {
  Be16(b, v >> 16);
  Be16(b, v & 0xFFFF);
}
void Le16(Bytes& b, unsigned v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Le32(Bytes& b, uint32_t v) {
  Le16(b, v & 0xFFFF);
  Le16(b, v >> 16);
}

// Scales an 8-bit channel to the width of a contiguous mask, rounding to nearest, and moves it
// into place. For c = 66 and mask 0x03E0 the shift is 5 and max is 31, so the result is 8 << 5 =
// 0x100.
uint32_t MaskValue(uint8_t c, uint32_t mask) {
  // An absent channel adds no bits; without this return the search for the lowest set bit would
  // never find one.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  // 64 bits wide because c * max can pass 32 bits when a mask covers most of the pixel.
  const uint64_t max = mask >> shift;
  return static_cast<uint32_t>((c * max + 127) / 255) << shift;
}

}  // namespace

// Neighbours in a row differ by 3 modulo 16, so no two adjacent pixels share an index. Row 0 reads
// 0, 3, 6, 9, 12, 15, 2.
int ReferenceIndex(int x, int y) { return (x * 3 + y * 5) % 16; }

// Writes three bytes and leaves alpha to the caller. Blue holds index % 5 and green index / 5, so
// the 16 colours are all different; index 7 gives B 132, G 66, R 255.
void ReferenceColour(int index, uint8_t bgr[3]) {
  bgr[0] = kLevels[index % 5];
  bgr[1] = kLevels[(index / 5) % 5];
  bgr[2] = kLevels[(index * 2) % 5];
}

Image Reference() { return Fill(false); }
Image ReferenceGray() { return Fill(true); }

Image ReferenceBits1() {
  Image img = Reference();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint8_t* p = &img.pixels[(y * kW + x) * 4];
      // Odd indices are black and even ones white, matching the 1-bit palette in MakeBmp and the
      // set bits in MakePict.
      p[0] = p[1] = p[2] = (ReferenceIndex(x, y) & 1) ? 0 : 255;
    }
  return img;
}

// Compares and counts whole units, so 16-bit pixels are never split. The units A A A B become 254,
// A, 0, B; empty input gives empty output.
Bytes PackBits(const uint8_t* d, size_t units, size_t unit) {
  Bytes out;
  auto same = [&](size_t a, size_t b) { return std::memcmp(d + a * unit, d + b * unit, unit) == 0; };
  size_t i = 0;
  while (i < units) {
    size_t run = 1;
    while (i + run < units && run < 128 && same(i, i + run)) ++run;
    if (run >= 3) {
      // The count byte is 1 - run modulo 256: a run of 3 gives 254 and the longest, 128, gives
      // 129. The value 128 is never written.
      out.push_back(static_cast<uint8_t>(257 - run));
      out.insert(out.end(), d + i * unit, d + (i + 1) * unit);
      i += run;
      continue;
    }
    // A literal stops at 128 units or where three equal units begin. It takes at least one unit,
    // because three equal units at i were already handled as a run, so lit - 1 cannot wrap.
    size_t lit = 0;
    while (i + lit < units && lit < 128 && !(i + lit + 2 < units && same(i + lit, i + lit + 1) && same(i + lit, i + lit + 2)))
      ++lit;
    out.push_back(static_cast<uint8_t>(lit - 1));
    out.insert(out.end(), d + i * unit, d + (i + lit) * unit);
    i += lit;
  }
  return out;
}

// ---- BMP

Bytes MakeBmp(const BmpOptions& o) {
  const Image ref = Reference();
  const int bits = o.bits;
  Bytes pal;
  uint32_t used = 0;
  if (bits <= 8) {
    const int n = bits == 1 ? 2 : 16;
    // With 8 bits the table is shorter than 256 entries, so its length must be stated. At 1 and 4
    // bits it is full, and a count of 0 means just that.
    if (bits == 8) used = 16;
    for (int i = 0; i < (bits == 4 || bits == 1 ? (1 << bits) : n); ++i) {
      uint8_t c[3] = {0, 0, 0};
      if (bits == 1) {
        c[0] = c[1] = c[2] = i == 0 ? 255 : 0;
      } else if (i < 16) {
        ReferenceColour(i, c);
      }
      pal.insert(pal.end(), {c[0], c[1], c[2], 0});
    }
  }
  uint32_t masks[4];
  std::memcpy(masks, o.masks, sizeof masks);
  // Bit fields without R, G and B masks fall back to 5-5-5 or 8-8-8; the alpha mask stays as the
  // caller gave it.
  if (o.compression == 3 && !masks[0] && !masks[1] && !masks[2]) {
    if (bits == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    else masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  }
  // Uncompressed 16-bit BMP is 5-5-5 by definition, and the pixel loop below needs those masks to
  // pack it.
  if (o.compression == 0 && bits == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;

  auto index = [&](int x, int y) { return bits == 1 ? ReferenceIndex(x, y) & 1 : ReferenceIndex(x, y); };
  Bytes px;
  // Rows are rounded up to 4 bytes: 7 pixels at 4 bits give (28 + 31) / 32 * 4 = 4, at 8 bits 8.
  const size_t row_bytes = (kW * bits + 31) / 32 * 4;
  for (int i = 0; i < kH; ++i) {
    // y is the picture row and i the row in the file; without top_down the bottom row is written
    // first.
    const int y = o.top_down ? i : kH - 1 - i;
    if (o.compression == 1 || o.compression == 2) {
      const bool rle8 = o.compression == 1;
      // Alternating by row puts both kinds of RLE packet into every compressed file.
      if (i % 2 == 0) {  // literal run of the whole row
        px.insert(px.end(), {0, static_cast<uint8_t>(kW)});
        Bytes lit;
        for (int x = 0; x < kW; ++x) {
          if (rle8) lit.push_back(static_cast<uint8_t>(index(x, y)));
          else if (x % 2 == 0) lit.push_back(static_cast<uint8_t>(index(x, y) << 4));
          else lit.back() |= static_cast<uint8_t>(index(x, y));
        }
        // Literal data must end on a 16-bit boundary: 7 RLE8 bytes get one zero, while the 4 bytes
        // of RLE4 need none.
        if (lit.size() % 2) lit.push_back(0);
        px.insert(px.end(), lit.begin(), lit.end());
      } else {  // one encoded run per pixel
        for (int x = 0; x < kW; ++x) {
          const int v = index(x, y);
          // RLE4 repeats a pair of pixels, so the index goes into both halves even though a count
          // of 1 uses just the first.
          px.insert(px.end(), {1, static_cast<uint8_t>(rle8 ? v : (v << 4) | v)});
        }
      }
      // Zero, zero ends the line. The pair 0, 1 after the loop ends the picture.
      px.insert(px.end(), {0, 0});
      continue;
    }
    Bytes row(row_bytes, 0);
    for (int x = 0; x < kW; ++x) {
      const uint8_t* c = &ref.pixels[(y * kW + x) * 4];
      if (bits <= 8) {
        const int bit = x * bits;
        // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
        row[bit / 8] |= static_cast<uint8_t>(index(x, y) << (8 - bits - bit % 8));
      } else if (bits == 24) {
        std::memcpy(&row[x * 3], c, 3);
      } else if (bits == 32 && o.compression == 0) {
        // The fourth byte stays 0, so a decoder that took it for alpha would show a transparent
        // picture.
        std::memcpy(&row[x * 4], c, 3);
      } else {
        // Pixels are B, G, R, A but masks are R, G, B, A, hence the crossed subscripts. A zero
        // alpha mask leaves no trace of c[3].
        const uint32_t v = MaskValue(c[2], masks[0]) | MaskValue(c[1], masks[1]) | MaskValue(c[0], masks[2]) |
                           MaskValue(c[3], masks[3]);
        if (bits == 16) le::PutU16(&row[x * 2], static_cast<uint16_t>(v));
        else le::PutU32(&row[x * 4], v);
      }
    }
    px.insert(px.end(), row.begin(), row.end());
  }
  if (o.compression == 1 || o.compression == 2) px.insert(px.end(), {0, 1});

  Bytes info;
  Le32(info, o.header);
  Le32(info, kW);
  // A negative height marks top-down rows and is stored in two's complement.
  Le32(info, static_cast<uint32_t>(o.top_down ? -kH : kH));
  Le16(info, 1);
  Le16(info, bits);
  Le32(info, o.compression);
  Le32(info, static_cast<uint32_t>(px.size()));
  Le32(info, 2835);
  Le32(info, 2835);
  Le32(info, used);
  Le32(info, 0);
  Bytes after_header;
  // The larger headers hold the masks themselves, from byte 40. With a 40-byte header the three
  // colour masks follow it, ahead of the palette, and alpha is left out.
  if (o.header >= 52) {
    for (uint32_t m : masks) Le32(info, m);
  } else if (o.compression == 3) {
    for (int k = 0; k < 3; ++k) Le32(after_header, masks[k]);
  }
  // Zero fills the remaining V4 or V5 fields, so the header is as long as its first field says.
  info.resize(o.header, 0);
  Bytes out;
  // Counts everything before the pixels, and is stored only when there is a file header to hold
  // it.
  const uint32_t offset = (o.file ? 14 : 0) + o.header + after_header.size() + pal.size();
  if (o.file) {
    out.insert(out.end(), {'B', 'M'});
    Le32(out, offset + px.size());
    Le32(out, 0);
    Le32(out, offset);
  }
  out.insert(out.end(), info.begin(), info.end());
  out.insert(out.end(), after_header.begin(), after_header.end());
  out.insert(out.end(), pal.begin(), pal.end());
  out.insert(out.end(), px.begin(), px.end());
  return out;
}

// ---- TGA

Bytes MakeTga(const TgaOptions& o) {
  // The low three bits choose mapped, true colour or gray, and 8 adds run lengths: type 10 is 2 +
  // 8.
  const int base = o.type & 7;
  const bool rle = o.type & 8;
  const Image ref = base == 3 ? ReferenceGray() : Reference();
  // Mapped and gray pixels take one byte; for mapped files o.bits describes the map entries
  // instead.
  const int bits = base == 1 ? 8 : base == 3 ? 8 : o.bits;
  const int alpha_bits = o.bits == 32 ? 8 : o.bits == 16 ? 1 : 0;
  // The map starts at index 2, so pixel index 0 is stored as 2 and a decoder has to subtract the
  // start.
  const int map_first = 2;
  auto encode = [&](const uint8_t* c, int b, Bytes& out) {
    if (b == 15 || b == 16) {
      // 16-bit pixels set the top bit, their alpha, to stay opaque; 15-bit ones leave it clear.
      Le16(out, (MaskValue(c[2], 0x7C00) | MaskValue(c[1], 0x03E0) | MaskValue(c[0], 0x1F)) | (b == 16 ? 0x8000 : 0));
    } else {
      out.insert(out.end(), c, c + 3);
      if (b == 32) out.push_back(c[3]);
    }
  };
  Bytes out = {3, static_cast<uint8_t>(base == 1 ? 1 : 0), static_cast<uint8_t>(o.type)};
  Le16(out, base == 1 ? map_first : 0);
  Le16(out, base == 1 ? 16 : 0);
  out.push_back(static_cast<uint8_t>(base == 1 ? o.bits : 0));
  Le16(out, 0);
  Le16(out, 0);
  Le16(out, kW);
  Le16(out, kH);
  out.push_back(static_cast<uint8_t>(bits));
  // The low bits count alpha bits, 0x20 marks the top row first and 0x10 the right column first.
  out.push_back(static_cast<uint8_t>(alpha_bits | (o.top ? 0x20 : 0) | (o.right_to_left ? 0x10 : 0)));
  // The image ID is three bytes long, as the first header byte says, and pushes the colour map to
  // byte 21.
  out.insert(out.end(), {'f', 'x', '!'});
  if (base == 1) {
    for (int i = 0; i < 16; ++i) {
      uint8_t c[4] = {0, 0, 0, 255};
      ReferenceColour(i, c);
      encode(c, o.bits, out);
    }
  }
  for (int fy = 0; fy < kH; ++fy) {
    const int y = o.top ? fy : kH - 1 - fy;
    std::vector<Bytes> row;
    for (int fx = 0; fx < kW; ++fx) {
      const int x = o.right_to_left ? kW - 1 - fx : fx;
      const uint8_t* c = &ref.pixels[(y * kW + x) * 4];
      Bytes p;
      if (base == 1) p.push_back(static_cast<uint8_t>(ReferenceIndex(x, y) + map_first));
      else if (base == 3) p.push_back(c[0]);
      else encode(c, bits, p);
      row.push_back(p);
    }
    if (!rle) {
      for (auto& p : row) out.insert(out.end(), p.begin(), p.end());
    } else if (fy % 2) {  // one run packet per pixel
      for (auto& p : row) {
        // 0x80 is a run packet whose low seven bits hold the count less one, so it covers a single
        // pixel.
        out.push_back(0x80);
        out.insert(out.end(), p.begin(), p.end());
      }
    } else {  // one raw packet for the row
      // A raw packet also stores its count less one: 6 stands for the row's 7 pixels.
      out.push_back(kW - 1);
      for (auto& p : row) out.insert(out.end(), p.begin(), p.end());
    }
  }
  return out;
}

// ---- PICT

Bytes MakePict(PictKind kind, bool v1) {
  const Image ref = kind == PictKind::Bitmap1 ? ReferenceBits1() : Reference();
  // 512 bytes come before the picture, whose size word and frame follow. Rectangles are written as
  // top, left, bottom, right.
  Bytes out(512, 0);
  Be16(out, 0);
  for (int v : {0, 0, kH, kW}) Be16(out, v);
  auto op = [&](unsigned code) {
    if (v1) {
      out.push_back(static_cast<uint8_t>(code));
    } else {
      // Version 2 opcodes are words at even offsets, so data of odd length gets a pad byte here.
      // Version 1 opcodes are single bytes without alignment.
      if (out.size() % 2) out.push_back(0);
      Be16(out, code);
    }
  };
  auto rect = [&]() {
    for (int v : {0, 0, kH, kW}) Be16(out, v);
  };
  if (v1) {
    out.insert(out.end(), {0x11, 0x01});
  } else {
    Be16(out, 0x0011);
    Be16(out, 0x02FF);
    op(0x0C00);
    Be16(out, 0xFFFE);
    Be16(out, 0);
    Be32(out, 0x00480000);
    Be32(out, 0x00480000);
    rect();
    Be32(out, 0);
    op(0x001E);  // default highlight
  }
  op(0x0001);  // clip region
  // A region's size includes its own size word: 2 + 8 bytes for a plain rectangle.
  Be16(out, 10);
  rect();
  op(0x00A1);  // long comment
  Be16(out, 100);
  Be16(out, 3);
  // Three bytes of comment leave the offset odd in version 2, which exercises the padding before
  // the next opcode.
  out.insert(out.end(), {'f', 'x', '!'});
  op(0x00A0);  // short comment
  Be16(out, 101);

  auto pixmap = [&](unsigned row_bytes, unsigned pack_type, unsigned pixel_type, unsigned pixel_size, unsigned cmp_count,
                    unsigned cmp_size) {
    // The high bit tells a pixel map from a plain bitmap; Bitmap1 writes its row bytes without it.
    Be16(out, 0x8000 | row_bytes);
    rect();
    Be16(out, 0);
    Be16(out, pack_type);
    Be32(out, 0);
    Be32(out, 0x00480000);
    Be32(out, 0x00480000);
    Be16(out, pixel_type);
    Be16(out, pixel_size);
    Be16(out, cmp_count);
    Be16(out, cmp_size);
    Be32(out, 0);
    Be32(out, 0);
    Be32(out, 0);
  };
  auto rects_and_mode = [&]() {
    rect();
    rect();
    Be16(out, 0);
  };
  // One length byte is enough because the rows here are at most 21 bytes before packing.
  auto packed_row = [&](const Bytes& row, size_t unit) {
    const Bytes p = PackBits(row.data(), row.size() / unit, unit);
    out.push_back(static_cast<uint8_t>(p.size()));
    out.insert(out.end(), p.begin(), p.end());
  };
  switch (kind) {
    case PictKind::Indexed8: {
      op(0x0098);
      // Seven indices are padded to 8 bytes, the smallest row size that is stored packed.
      pixmap(8, 0, 0, 8, 1, 8);
      Be32(out, 0);
      Be16(out, 0);
      // The table stores its entry count less one.
      Be16(out, 15);
      for (int i = 0; i < 16; ++i) {
        uint8_t c[3];
        ReferenceColour(i, c);
        Be16(out, i);
        // Multiplying by 257 repeats the byte in both halves of the 16-bit channel, so 66 becomes
        // 0x4242.
        for (int k : {2, 1, 0}) Be16(out, c[k] * 257u);
      }
      rects_and_mode();
      for (int y = 0; y < kH; ++y) {
        Bytes row(8, 0);
        for (int x = 0; x < kW; ++x) row[x] = static_cast<uint8_t>(ReferenceIndex(x, y));
        packed_row(row, 1);
      }
      break;
    }
    case PictKind::Direct32: {
      op(0x009A);
      Be32(out, 0xFF);
      pixmap(kW * 4, 4, 16, 32, 3, 8);
      rects_and_mode();
      for (int y = 0; y < kH; ++y) {
        // The row is split into planes, all red, then green, then blue, which makes 21 bytes
        // although the map declares 28 with an unused fourth byte per pixel.
        Bytes row(kW * 3);
        for (int x = 0; x < kW; ++x)
          for (int k = 0; k < 3; ++k) row[k * kW + x] = ref.pixels[(y * kW + x) * 4 + 2 - k];
        packed_row(row, 1);
      }
      break;
    }
    case PictKind::Direct16: {
      op(0x009B);  // with a mask region
      Be32(out, 0xFF);
      pixmap(kW * 2, 3, 16, 16, 3, 5);
      rects_and_mode();
      Be16(out, 10);
      rect();
      for (int y = 0; y < kH; ++y) {
        Bytes row;
        for (int x = 0; x < kW; ++x) {
          const uint8_t* c = &ref.pixels[(y * kW + x) * 4];
          Be16(row, MaskValue(c[2], 0x7C00) | MaskValue(c[1], 0x03E0) | MaskValue(c[0], 0x1F));
        }
        // Packed in two-byte units, so counts are in pixels rather than bytes.
        packed_row(row, 2);
      }
      break;
    }
    case PictKind::Bitmap1: {
      // Seven pixels fit one byte, but row bytes must be even, hence 2.
      const unsigned row_bytes = v1 ? 2 : 8;  // under 8 bytes rows are stored unpacked
      op(v1 ? 0x0090 : 0x0098);
      Be16(out, row_bytes);
      rect();
      rects_and_mode();
      for (int y = 0; y < kH; ++y) {
        Bytes row(row_bytes, 0);
        for (int x = 0; x < kW; ++x)
          if (ReferenceIndex(x, y) & 1) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        if (v1) out.insert(out.end(), row.begin(), row.end());
        else packed_row(row, 1);
      }
      break;
    }
  }
  op(0x00FF);
  return out;
}

// ---- PNG through libpng's writer

namespace {

// The I/O pointer is the Bytes given to png_set_write_fn, and each call appends to it.
void PngWrite(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
void PngFlush(png_structp) {}

// Rows must hold kH buffers in the layout of color_type and depth. A palette is written only when
// one is passed.
Bytes WritePngRows(int color_type, int depth, bool interlace, const std::vector<Bytes>& rows,
                   const std::vector<png_color>& palette = {}) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here; the caller then gets an empty result.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, kW, kH, depth, color_type, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) {
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // The single entry covers palette index 0; entries beyond the chunk count as opaque.
    png_byte trns[1] = {255};  // a tRNS chunk that keeps the picture opaque
    png_set_tRNS(png, info, trns, 1, nullptr);
  }
  png_write_info(png, info);
  // png_write_image makes the passes of an interlaced file itself, so it needs all rows at once.
  std::vector<png_bytep> ptrs;
  for (auto& r : rows) ptrs.push_back(const_cast<png_bytep>(r.data()));
  png_write_image(png, ptrs.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace

Bytes MakePngPalette(bool interlace) {
  std::vector<png_color> pal(16);
  for (int i = 0; i < 16; ++i) {
    uint8_t c[3];
    ReferenceColour(i, c);
    // png_color is ordered red, green, blue, the reverse of the reference bytes.
    pal[i] = {c[2], c[1], c[0]};
  }
  std::vector<Bytes> rows(kH, Bytes(kW));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) rows[y][x] = static_cast<uint8_t>(ReferenceIndex(x, y));
  return WritePngRows(PNG_COLOR_TYPE_PALETTE, 8, interlace, rows, pal);
}

Bytes MakePngGray16() {
  std::vector<Bytes> rows(kH);
  // Samples are big-endian, so the gray level is the high byte. Index 15 gives 0xFF5A, which shows
  // 255 if the low byte is dropped but 254 if the sample is scaled.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) rows[y].insert(rows[y].end(), {static_cast<uint8_t>(ReferenceIndex(x, y) * 17), 0x5A});
  return WritePngRows(PNG_COLOR_TYPE_GRAY, 16, false, rows);
}

Bytes MakePngGrayAlpha() {
  std::vector<Bytes> rows(kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) rows[y].insert(rows[y].end(), {static_cast<uint8_t>(ReferenceIndex(x, y) * 17), 255});
  return WritePngRows(PNG_COLOR_TYPE_GRAY_ALPHA, 8, true, rows);
}

// ---- JPEG through libjpeg's writer

Bytes MakeJpeg(bool gray, bool cmyk) {
  const Image ref = gray ? ReferenceGray() : Reference();
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = kW;
  c.image_height = kH;
  // Gray takes precedence when both flags are set.
  c.input_components = gray ? 1 : cmyk ? 4 : 3;
  c.in_color_space = gray ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
  // The defaults depend on in_color_space, so it is set first; quality and sampling come after, or
  // they would be overwritten.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  // The defaults halve the chroma resolution, which would smear these one-pixel colours.
  for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  Bytes row(kW * 4);
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < kW; ++x) {
      const uint8_t* p = &ref.pixels[(c.next_scanline * kW + x) * 4];
      // Reverses B, G, R into R, G, B; for CMYK the same three values fill the first inks and the
      // fourth is 0.
      if (gray) row[x] = p[0];
      else for (int k = 0; k < c.input_components; ++k) row[x * c.input_components + k] = k < 3 ? p[2 - k] : 0;
    }
    JSAMPROW r[1] = {row.data()};
    jpeg_write_scanlines(&c, r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // The buffer and its size are final only after jpeg_finish_compress. libjpeg allocated it with
  // malloc, so it is copied and then freed here.
  Bytes out(mem, mem + size);
  std::free(mem);
  return out;
}

// ---- TIFF through libtiff's writer, into memory

namespace {

// A growing file in memory with one position, shared by the read, write and seek callbacks below.
struct TiffMem {
  Bytes data;
  toff_t pos = 0;
};
tmsize_t TRead(thandle_t h, void* b, tmsize_t n) {
  auto* m = static_cast<TiffMem*>(h);
  // Reads stop at the end of the data, and a position beyond it yields 0 bytes.
  const toff_t k = std::min<toff_t>(n, m->pos < m->data.size() ? m->data.size() - m->pos : 0);
  std::memcpy(b, m->data.data() + m->pos, k);
  m->pos += k;
  return static_cast<tmsize_t>(k);
}
tmsize_t TWrite(thandle_t h, void* b, tmsize_t n) {
  auto* m = static_cast<TiffMem*>(h);
  // Writing past the end grows the data, with zeros in any gap left by a seek.
  if (m->data.size() < m->pos + n) m->data.resize(m->pos + n);
  std::memcpy(m->data.data() + m->pos, b, n);
  m->pos += n;
  return n;
}
toff_t TSeek(thandle_t h, toff_t off, int whence) {
  auto* m = static_cast<TiffMem*>(h);
  m->pos = (whence == SEEK_CUR ? m->pos : whence == SEEK_END ? m->data.size() : 0) + off;
  return m->pos;
}
int TClose(thandle_t) { return 0; }
toff_t TSize(thandle_t h) { return static_cast<TiffMem*>(h)->data.size(); }
// Returning 0 refuses memory mapping, so libtiff goes through TRead.
int TMap(thandle_t, void**, toff_t*) { return 0; }
void TUnmap(thandle_t, void*, toff_t) {}

}  // namespace

Bytes MakeTiff(bool gray, bool bottom_up, bool alpha) {
  const Image ref = gray ? ReferenceGray() : Reference();
  TiffMem mem;
  TIFF* t = TIFFClientOpen("fixture", "wm", &mem, TRead, TWrite, TSeek, TClose, TSize, TMap, TUnmap);
  const int spp = gray ? 1 : alpha ? 4 : 3;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kW);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, kH);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, gray ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // Two rows per strip split the 5 rows into strips of 2, 2 and 1.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 2);
  TIFFSetField(t, TIFFTAG_ORIENTATION, bottom_up ? ORIENTATION_BOTLEFT : ORIENTATION_TOPLEFT);
  // The fourth sample has to be declared, as RGB accounts for just three.
  if (alpha) {
    uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  Bytes row(kW * spp);
  for (int i = 0; i < kH; ++i) {
    // The orientation tag says where the first stored row belongs, so for bottom_up the last
    // picture row is stored first.
    const int y = bottom_up ? kH - 1 - i : i;
    for (int x = 0; x < kW; ++x) {
      const uint8_t* p = &ref.pixels[(y * kW + x) * 4];
      for (int k = 0; k < spp; ++k) row[x * spp + k] = gray ? p[0] : k < 3 ? p[2 - k] : static_cast<uint8_t>(255 - x * 20);
    }
    TIFFWriteScanline(t, row.data(), i, 0);
  }
  // Closing writes out the last strip and the directory, so mem.data is complete only after it.
  TIFFClose(t);
  return mem.data;
}

// ---- seeds

std::vector<Seed> Seeds() {
  std::vector<Seed> s;
  // ExpectedFor in the tests goes by these names: rgb1.bmp, rgba.tif and the prefixes bitmap and
  // gray have a meaning there, so a rename can change the expected picture.
  for (int bits : {1, 4, 8, 16, 24, 32}) s.push_back({"bmp", "rgb" + std::to_string(bits) + ".bmp", MakeBmp({.bits = bits})});
  s.push_back({"bmp", "rle8.bmp", MakeBmp({.bits = 8, .compression = 1})});
  s.push_back({"bmp", "rle4.bmp", MakeBmp({.bits = 4, .compression = 2})});
  s.push_back({"bmp", "fields16.dib", MakeBmp({.bits = 16, .compression = 3, .file = false})});
  // Red in the lowest byte gives R, G, B, A order, so a decoder that ignores the masks would swap
  // red and blue.
  s.push_back({"bmp", "v5top32.bmp", MakeBmp({.bits = 32, .compression = 3, .top_down = true, .header = 124,
                                              .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000}})});
  for (int type : {1, 2, 3, 9, 10, 11}) {
    // For types 1 and 9 this is the size of a map entry; types 3 and 11 store 8-bit gray whatever
    // it says.
    const int bits = type == 1 ? 24 : type == 9 ? 16 : type == 2 ? 32 : 24;
    s.push_back({"tga", "type" + std::to_string(type) + ".tga", MakeTga({.type = type, .bits = bits, .top = type == 10})});
  }
  s.push_back({"tga", "type2_15.tga", MakeTga({.type = 2, .bits = 15})});
  s.push_back({"pict", "indexed8.pct", MakePict(PictKind::Indexed8)});
  s.push_back({"pict", "direct32.pct", MakePict(PictKind::Direct32)});
  s.push_back({"pict", "direct16.pct", MakePict(PictKind::Direct16)});
  s.push_back({"pict", "bitmap_v1.pct", MakePict(PictKind::Bitmap1, true)});
  s.push_back({"pict", "bitmap_v2.pct", MakePict(PictKind::Bitmap1)});
  s.push_back({"jpeg", "rgb.jpg", MakeJpeg(false)});
  s.push_back({"jpeg", "gray.jpg", MakeJpeg(true)});
  const Image ref = Reference();
  Bytes png;
  // Goes through EncodePng rather than WritePngRows, so the decoder also reads back that encoder's
  // output.
  EncodePng(ref.pixels.data(), ref.width, ref.height, ref.stride(), png);
  s.push_back({"png", "rgba.png", png});
  s.push_back({"png", "palette_interlaced.png", MakePngPalette(true)});
  s.push_back({"png", "gray16.png", MakePngGray16()});
  s.push_back({"png", "gray_alpha.png", MakePngGrayAlpha()});
  s.push_back({"tiff", "rgb.tif", MakeTiff(false, false)});
  s.push_back({"tiff", "gray_bottom_up.tif", MakeTiff(true, true)});
  s.push_back({"tiff", "rgba.tif", MakeTiff(false, false, true)});
  return s;
}

}  // namespace fx::picture::test
