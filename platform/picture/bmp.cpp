// BMP files and packed DIBs.
#include <algorithm>
#include <array>
#include <bit>

#include "platform/base/le.h"
#include "platform/picture/decode_common.h"

namespace fx::picture {
namespace {

using detail::PutBgra;

// The values are the codes stored in the header; DecodeBmp refuses a code not listed here.
enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// One channel of a bit-field mask: its position and its largest value.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  // 64 bits wide so that max + 1 and v * 255 cannot wrap when the mask covers all 32 bits.
  uint64_t max = 0;

  // False for a mask whose bits are not contiguous.
  bool Set(uint32_t m) {
    mask = m;
    // An empty mask is accepted and marks an absent channel, for which Get returns its fallback.
    if (m == 0) return true;
    shift = std::countr_zero(m);
    max = m >> shift;
    // A run of ones plus one shares no bit with it: 0x03E0 gives shift 5 and max 31, and 31 & 32
    // is 0. A mask of binary 101 leaves 100 and fails.
    return (max & (max + 1)) == 0;
  }
  uint8_t Get(uint32_t px, uint8_t none) const {
    if (!mask) return none;
    const uint64_t v = (px & mask) >> shift;
    // Scales to 0..255 with rounding: 16 of 31 becomes (4080 + 15) / 31 = 132.
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
  }
};

using Palette = std::array<std::array<uint8_t, 4>, 256>;

// RLE8 / RLE4 into a reserved out. Rows are appended (black, opaque) as the stream
// reaches them, bottom row first, and turned over at the end mark: a stream that
// fails early has touched only the rows it reached.
Result DecodeRle(const uint8_t* d, size_t size, size_t p, bool rle8, const Palette& pal, Image& out) {
  const int64_t w = out.width, h = out.height;
  int64_t x = 0, y = 0;  // y counts rows from the bottom
  int64_t rows = 0;
  // Must run before put writes to a row. Rows already present are left alone, so repeated calls
  // for the same row do no harm.
  auto reach = [&](int64_t last) {
    for (; rows <= last; ++rows) {
      uint8_t* row = detail::AppendRow(out);
      for (int64_t i = 0; i < w; ++i) row[i * 4 + 3] = 255;
    }
  };
  // Does no checks; the callers first make sure that the whole run fits in the row and that the
  // row exists.
  auto put = [&](unsigned idx) {
    const auto& c = pal[idx];
    PutBgra(&out.pixels[static_cast<size_t>((y * w + x) * 4)], c[0], c[1], c[2], 255);
    ++x;
  };
  while (true) {
    // p never passes size, since each advance follows a check of the bytes left; the unsigned
    // subtraction relies on that.
    if (size - p < 2) return Result::Bad;
    const unsigned n = d[p], c = d[p + 1];
    p += 2;
    if (n > 0) {
      if (y >= h || x + n > w) return Result::Bad;
      reach(y);
      // An RLE4 run alternates the two halves of c: n = 5 with 0x37 gives 3, 7, 3, 7, 3.
      for (unsigned i = 0; i < n; ++i) put(rle8 ? c : (i % 2 == 0 ? c >> 4 : c & 15));
      continue;
    }
    switch (c) {
      case 0:  // end of line
        x = 0;
        // y may equal h, as a line end may follow the last row before the end mark; pixels there
        // are refused.
        if (++y > h) return Result::Bad;
        break;
      case 1:  // end of picture
        // Adds the rows the stream never reached, so that the swap below finds all h of them.
        reach(h - 1);
        for (int64_t i = 0; i < h / 2; ++i)
          std::swap_ranges(&out.pixels[static_cast<size_t>(i * w * 4)], &out.pixels[static_cast<size_t>((i + 1) * w * 4)],
                           &out.pixels[static_cast<size_t>((h - 1 - i) * w * 4)]);
        return Result::Ok;
      case 2:  // move right and up
        if (size - p < 2) return Result::Bad;
        // Skipped pixels keep the black that reach gives a new row.
        x += d[p];
        y += d[p + 1];
        p += 2;
        if (x > w || y > h) return Result::Bad;
        break;
      default: {  // c literal pixels, padded to a 16-bit boundary
        // Five RLE4 pixels take 3 bytes and are padded to 4.
        const size_t bytes = rle8 ? c : (c + 1) / 2;
        const size_t padded = (bytes + 1) & ~size_t{1};
        if (size - p < padded || y >= h || x + c > w) return Result::Bad;
        reach(y);
        for (unsigned i = 0; i < c; ++i) put(rle8 ? d[p + i] : (i % 2 == 0 ? d[p + i / 2] >> 4 : d[p + i / 2] & 15));
        p += padded;
      }
    }
  }
}

}  // namespace

Result DecodeBmp(const uint8_t* d, size_t size, Image& out) {
  size_t base = 0;  // the info header
  bool file = false;
  uint64_t bits_at = 0;
  if (size >= 2 && d[0] == 'B' && d[1] == 'M') {
    if (size < 14) return Result::Bad;
    bits_at = le::U32(d + 10);
    base = 14;
    file = true;
  }
  if (size - base < 4) return Result::Bad;
  const uint32_t hsize = le::U32(d + base);
  // 40 INFO, 52/56 the INFO variants with masks, 108 V4, 124 V5; 12 and 16..64 are OS/2.
  if (hsize != 40 && hsize != 52 && hsize != 56 && hsize != 108 && hsize != 124) return Result::Bad;
  if (size - base < hsize) return Result::Bad;
  const uint8_t* h = d + base;
  // Held in 64 bits so that negating the lowest 32-bit height does not overflow.
  const int64_t width = le::I32(h + 4);
  const int64_t signed_height = le::I32(h + 8);
  const unsigned planes = le::U16(h + 12), bits = le::U16(h + 14);
  const uint32_t compression = le::U32(h + 16), colours_used = le::U32(h + 32);
  const bool top_down = signed_height < 0;
  const int64_t height = top_down ? -signed_height : signed_height;
  if (planes != 1) return Result::Bad;
  const bool masked = compression == kBitFields || compression == kAlphaBitFields;
  const bool rle = compression == kRle8 || compression == kRle4;
  bool valid = false;
  switch (compression) {
    case kRgb: valid = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; break;
    case kRle8: valid = bits == 8; break;
    case kRle4: valid = bits == 4; break;
    case kBitFields:
    case kAlphaBitFields: valid = bits == 16 || bits == 32; break;
  }
  // DecodeRle builds its rows from the bottom up, so a top-down picture is refused.
  if (!valid || (rle && top_down)) return Result::Bad;
  if (Result r = detail::CheckSize(width, height); r != Result::Ok) return r;

  size_t pos = base + hsize;
  uint32_t masks[4] = {0, 0, 0, 0};  // R, G, B, A
  // These masks serve files that bring none. Alpha stays empty, which makes the pixels opaque.
  if (bits == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (masked) {
    const int count = compression == kAlphaBitFields ? 4 : 3;
    const uint8_t* m = h + 40;
    if (hsize == 40) {  // masks follow the header
      if (size - pos < size_t(count) * 4) return Result::Bad;
      m = d + pos;
      pos += count * 4;
    }
    for (int i = 0; i < count; ++i) masks[i] = le::U32(m + 4 * i);
    // Headers of 56 bytes or more hold an alpha mask of their own, read even when the compression
    // names three masks.
    if (hsize >= 56) masks[3] = le::U32(h + 52);
  }
  Channel ch[4];
  for (int i = 0; i < 4; ++i)
    if (!ch[i].Set(masks[i])) return Result::Bad;

  Palette pal{};
  // Entries the file does not supply stay opaque black, so a pixel may index past the given
  // colours.
  for (auto& c : pal) c = {0, 0, 0, 255};
  if (bits <= 8) {
    // Also keeps the count within the 256 entries of pal.
    if (colours_used > (1u << bits)) return Result::Bad;
    const size_t n = colours_used ? colours_used : (1u << bits);
    if ((size - pos) / 4 < n) return Result::Bad;
    for (size_t i = 0; i < n; ++i) pal[i] = {d[pos + 4 * i], d[pos + 4 * i + 1], d[pos + 4 * i + 2], 255};
    pos += 4 * n;
  } else if (!file) {
    if ((size - pos) / 4 < colours_used) return Result::Bad;
    pos += size_t{colours_used} * 4;
  }
  if (file) {
    // The stored offset replaces the computed position, and must not exceed size because size -
    // pos is taken later.
    if (bits_at > size) return Result::Bad;
    pos = static_cast<size_t>(bits_at);
  }

  Image img;
  if (rle) {
    if (Result r = detail::Reserve(img, width, height); r != Result::Ok) return r;
    if (Result r = DecodeRle(d, size, pos, compression == kRle8, pal, img); r != Result::Ok) return r;
    out = std::move(img);
    return Result::Ok;
  }

  // Rows are padded to 32 bits: 5 pixels of 4 bits are 20 bits and take 4 bytes.
  const uint64_t row_bytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  // Dividing avoids a product that could wrap for huge dimensions.
  if ((size - pos) / row_bytes < static_cast<uint64_t>(height)) return Result::Bad;
  if (Result r = detail::Allocate(img, width, height); r != Result::Ok) return r;
  for (int64_t i = 0; i < height; ++i) {
    const uint8_t* s = d + pos + i * row_bytes;
    uint8_t* o = &img.pixels[static_cast<size_t>((top_down ? i : height - 1 - i) * width * 4)];
    for (int64_t x = 0; x < width; ++x, o += 4) {
      if (bits <= 8) {
        const int64_t bit = x * bits;
        // The leftmost pixel sits in the highest bits: with 4 bits, x = 2 reads the upper half of
        // byte 1 and x = 3 the lower.
        const unsigned idx = (s[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        PutBgra(o, pal[idx][0], pal[idx][1], pal[idx][2]);
      } else if (bits == 24) {
        PutBgra(o, s[x * 3], s[x * 3 + 1], s[x * 3 + 2]);
      } else {
        const uint32_t v = bits == 16 ? le::U16(s + x * 2) : le::U32(s + x * 4);
        PutBgra(o, ch[2].Get(v, 0), ch[1].Get(v, 0), ch[0].Get(v, 0), ch[3].Get(v, 255));
      }
    }
  }
  // out is replaced only here or after a complete RLE picture, so a failure leaves it as it was.
  out = std::move(img);
  return Result::Ok;
}

}  // namespace fx::picture
