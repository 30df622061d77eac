// PICT version 1 and 2: the bitmap and pixel-map copy opcodes.
#include <algorithm>
#include <array>
#include <vector>

#include "platform/picture/decode_common.h"

namespace fx::picture {
namespace {

using detail::PutBgra;

constexpr size_t kPreamble = 512;

// Big-endian reader that never reads past its end; a failed read yields 0.
class BeReader {
 public:
  BeReader(const uint8_t* data, size_t size) : begin_(data), p_(data), end_(data + size) {}
  bool ok() const { return ok_; }
  size_t offset() const { return static_cast<size_t>(p_ - begin_); }
  const uint8_t* pos() const { return p_; }
  bool Skip(size_t n) {
    if (!ok_ || static_cast<size_t>(end_ - p_) < n) return ok_ = false;
    p_ += n;
    return true;
  }
  unsigned U8() { return Skip(1) ? p_[-1] : 0; }
  unsigned U16() { return Skip(2) ? (p_[-2] << 8) | p_[-1] : 0; }
  int I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32() {
    const uint32_t hi = U16();
    return (hi << 16) | U16();
  }

 private:
  const uint8_t* begin_;
  const uint8_t* p_;
  const uint8_t* end_;
  bool ok_ = true;
};

struct Rect {
  int top = 0, left = 0, bottom = 0, right = 0;
  int64_t width() const { return int64_t{right} - left; }
  int64_t height() const { return int64_t{bottom} - top; }
};

Rect ReadRect(BeReader& r) {
  Rect rc;
  rc.top = r.I16();
  rc.left = r.I16();
  rc.bottom = r.I16();
  rc.right = r.I16();
  return rc;
}

// A region or polygon: a size word that counts itself.
bool SkipSized(BeReader& r) {
  const unsigned n = r.U16();
  return n >= 2 && r.Skip(n - 2);
}

// Skips the data of an opcode other than the copy opcodes; false when its length is unknown.
bool SkipOpcode(unsigned op, bool v2, BeReader& r) {
  if (op >= 0x8100) return r.Skip(r.U32());
  if (op >= 0x8000) return true;
  if (op >= 0x0100) return r.Skip((op >> 8) * 2);
  static constexpr std::array<int8_t, 0x30> kFixed = {
      0,  -1, 8,  2,  1,  2,  4,  4,  2,  8,  8,  4,  4,  2,  4,  4,   // 0x00..0x0F
      8,  -2, -3, -3, -3, 2,  2,  0,  0,  0,  6,  6,  0,  6,  0,  6,   // 0x10..0x1F
      8,  4,  6,  2,  -4, -4, -4, -4, -5, -6, -6, -7, -4, -4, -4, -4,  // 0x20..0x2F
  };
  if (op < kFixed.size()) {
    switch (const int n = kFixed[op]) {
      case -1: return SkipSized(r);                  // clip region
      case -2: return r.Skip(v2 ? 2 : 1);            // version
      case -3: return false;                         // pixel patterns: not in version 1
      case -4: return r.Skip(r.U16());               // length word
      case -5: return r.Skip(4) && r.Skip(r.U8());   // long text
      case -6: return r.Skip(1) && r.Skip(r.U8());   // horizontal or vertical text
      case -7: return r.Skip(2) && r.Skip(r.U8());   // text moved both ways
      default: return r.Skip(static_cast<size_t>(n));
    }
  }
  const unsigned group = op & 0xF8;
  if (op <= 0x6F) {  // rectangle, rounded rectangle, oval, arc: shape or "same shape"
    if (op & 0x08) return r.Skip(op >= 0x60 ? 4 : 0);
    return r.Skip(op >= 0x60 ? 12 : 8);
  }
  if (group == 0x70 || group == 0x80) return SkipSized(r);  // polygon, region
  if (group == 0x78 || group == 0x88) return true;          // same polygon, same region
  if ((op >= 0x92 && op <= 0x97) || (op >= 0x9C && op <= 0x9F) || (op >= 0xA2 && op <= 0xAF)) return r.Skip(r.U16());
  if (op == 0xA0) return r.Skip(2);
  if (op == 0xA1) return r.Skip(2) && r.Skip(r.U16());
  if (op >= 0xB0 && op <= 0xCF) return true;
  if (op >= 0xD0 && op <= 0xFE) return r.Skip(r.U32());
  return false;
}

// PackBits into out: n >= 0 copies n + 1 units, n in -127..-1 repeats one unit 1 - n times.
// Output past out's end is dropped; a short row keeps its zeros.
void UnpackBits(const uint8_t* s, size_t n, size_t unit, std::vector<uint8_t>& out) {
  std::fill(out.begin(), out.end(), 0);
  size_t o = 0;
  auto emit = [&](const uint8_t* u) {
    for (size_t k = 0; k < unit; ++k, ++o)
      if (o < out.size()) out[o] = u[k];
  };
  for (size_t i = 0; i < n && o < out.size();) {
    const int c = static_cast<int8_t>(s[i++]);
    if (c >= 0) {
      const size_t count = static_cast<size_t>(c) + 1;
      if ((n - i) / unit < count) return;
      for (size_t k = 0; k < count; ++k, i += unit) emit(s + i);
    } else if (c != -128) {
      if (n - i < unit) return;
      for (int k = 0; k < 1 - c; ++k) emit(s + i);
      i += unit;
    }
  }
}

class PictDecoder {
 public:
  PictDecoder(const uint8_t* data, size_t size) : r_(data, size) {}

  Result Run(Image& out) {
    r_.U16();  // picture size: the low 16 bits of the length, unreliable
    frame_ = ReadRect(r_);
    const unsigned a = r_.U8(), b = r_.U8();
    if (a == 0x11 && b == 0x01) {
      v2_ = false;
    } else if (a == 0x00 && b == 0x11 && r_.U16() == 0x02FF) {
      v2_ = true;
    } else {
      return Result::Bad;
    }
    while (r_.ok()) {
      if (v2_ && (r_.offset() & 1)) r_.Skip(1);
      const unsigned op = v2_ ? r_.U16() : r_.U8();
      if (!r_.ok()) break;
      if (op == 0x00FF) {
        if (!drawn_) return Result::Bad;
        out = std::move(img_);
        return Result::Ok;
      }
      Result res = Result::Ok;
      if (op == 0x0090 || op == 0x0091 || op == 0x0098 || op == 0x0099) {
        res = CopyBits(op, false);
      } else if (v2_ && (op == 0x009A || op == 0x009B)) {
        res = CopyBits(op, true);
      } else if (v2_ && op == 0x0C00) {
        Header();
      } else if (v2_ && op >= 0x0012 && op <= 0x0014) {
        res = SkipPixPat();
      } else if (!SkipOpcode(op, v2_, r_)) {
        return Result::Bad;
      }
      if (res != Result::Ok) return res;
    }
    return Result::Bad;
  }

 private:
  // Extended version 2 headers give the frame at the picture's own resolution.
  void Header() {
    const int version = r_.I16();
    r_.U16();
    if (version == -2) {
      r_.Skip(8);  // resolution
      frame_ = ReadRect(r_);
      r_.Skip(4);
    } else {
      r_.Skip(20);
    }
  }

  // A bitmap or pixel map before its rows.
  struct Map {
    bool pixmap = false;
    size_t row_bytes = 0;
    Rect bounds;
    unsigned pack_type = 0, pixel_size = 1, cmp_count = 1;
    std::array<std::array<uint8_t, 3>, 256> pal{};  // B, G, R
  };

  // The map's header and, for indexed pixel maps, its colour table.
  Result ReadMap(bool direct, Map& m) {
    const unsigned rb = r_.U16();
    m.pixmap = rb & 0x8000;
    m.row_bytes = rb & 0x3FFF;
    m.bounds = ReadRect(r_);
    if (direct && !m.pixmap) return Result::Bad;
    if (!m.pixmap) m.pal[0] = {255, 255, 255};  // bitmaps: 0 white, 1 black
    if (m.pixmap) {
      r_.U16();  // version
      m.pack_type = r_.U16();
      r_.Skip(12);  // pack size, resolution
      r_.U16();     // pixel type
      m.pixel_size = r_.U16();
      m.cmp_count = r_.U16();
      r_.Skip(14);  // component size, plane bytes, table, reserved
      if (!direct) {
        r_.Skip(4);  // seed
        const bool by_order = r_.U16() & 0x8000;
        const unsigned n = r_.U16() + 1u;
        if (n > 256) return Result::Bad;
        for (unsigned i = 0; i < n; ++i) {
          const unsigned value = r_.U16();
          const unsigned red = r_.U16() >> 8, green = r_.U16() >> 8, blue = r_.U16() >> 8;
          const unsigned idx = by_order ? i : value;
          if (idx < 256) m.pal[idx] = {uint8_t(blue), uint8_t(green), uint8_t(red)};
        }
      }
    }
    return r_.ok() ? Result::Ok : Result::Bad;
  }

  // The map's rows, as BGRA of the map's bounds.
  Result ReadRows(bool direct, Map& m, Image& pixels) {
    const bool indexed = !direct && (m.pixel_size == 1 || m.pixel_size == 2 || m.pixel_size == 4 || m.pixel_size == 8);
    const bool rgb16 = direct && m.pixel_size == 16;
    const bool rgb32 = direct && m.pixel_size == 32 && (m.cmp_count == 3 || m.cmp_count == 4);
    if (!indexed && !rgb16 && !rgb32) return Result::Bad;
    const int64_t w = m.bounds.width(), h = m.bounds.height();
    if (Result res = detail::CheckSize(w, h); res != Result::Ok) return res;
    const size_t row_bytes = m.row_bytes;
    const unsigned pixel_size = m.pixel_size, cmp_count = m.cmp_count;
    if (row_bytes * 8 < static_cast<uint64_t>(w) * pixel_size) return Result::Bad;
    if (Result res = detail::Allocate(pixels, w, h); res != Result::Ok) return res;

    // Stored row layouts: 1 unpacked, 2 32-bit without the pad byte, 3 PackBits of 16-bit words,
    // 4 PackBits of component planes; rows under 8 bytes are never packed.
    const unsigned pack_type = m.pack_type == 0 ? (rgb32 ? 4 : rgb16 ? 3 : 0) : m.pack_type;
    const bool packed = row_bytes >= 8 && pack_type != 1 && pack_type != 2;
    const bool planar = rgb32 && packed;
    const bool no_pad = rgb32 && pack_type == 2 && row_bytes >= 8;
    const auto& pal = m.pal;
    std::vector<uint8_t> row(planar ? static_cast<size_t>(w) * cmp_count : no_pad ? static_cast<size_t>(w) * 3 : row_bytes);
    for (int64_t y = 0; y < h; ++y) {
      if (packed) {
        const size_t n = row_bytes > 250 ? r_.U16() : r_.U8();
        const uint8_t* s = r_.pos();
        if (!r_.Skip(n)) return Result::Bad;
        UnpackBits(s, n, rgb16 ? 2 : 1, row);
      } else {
        const uint8_t* s = r_.pos();
        if (!r_.Skip(row.size())) return Result::Bad;
        std::copy(s, s + row.size(), row.begin());
      }
      uint8_t* o = &pixels.pixels[static_cast<size_t>(y * w * 4)];
      for (int64_t x = 0; x < w; ++x, o += 4) {
        if (indexed) {
          const int64_t bit = x * pixel_size;
          const unsigned idx = (row[bit / 8] >> (8 - pixel_size - bit % 8)) & ((1u << pixel_size) - 1);
          PutBgra(o, pal[idx][0], pal[idx][1], pal[idx][2]);
        } else if (rgb16) {
          const unsigned v = (row[x * 2] << 8) | row[x * 2 + 1];
          PutBgra(o, detail::Expand5(v & 31), detail::Expand5((v >> 5) & 31), detail::Expand5((v >> 10) & 31));
        } else if (planar) {
          const size_t off = cmp_count == 4 ? static_cast<size_t>(w) : 0;  // skip the alpha plane
          PutBgra(o, row[off + 2 * w + x], row[off + w + x], row[off + x]);
        } else if (no_pad) {
          PutBgra(o, row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
        } else {
          PutBgra(o, row[x * 4 + 3], row[x * 4 + 2], row[x * 4 + 1]);
        }
      }
    }
    return Result::Ok;
  }

  // BitsRect, BitsRgn, PackBitsRect, PackBitsRgn; with `direct` DirectBitsRect, DirectBitsRgn.
  Result CopyBits(unsigned op, bool direct) {
    if (direct) r_.Skip(4);  // base address
    Map m;
    if (Result res = ReadMap(direct, m); res != Result::Ok) return res;
    const Rect src = ReadRect(r_), dst = ReadRect(r_);
    r_.U16();  // transfer mode
    if (op & 1 && !SkipSized(r_)) return Result::Bad;  // mask region
    if (!r_.ok()) return Result::Bad;
    Image pixels;
    if (Result res = ReadRows(direct, m, pixels); res != Result::Ok) return res;
    if (!drawn_) {
      if (Result res = detail::Allocate(img_, frame_.width(), frame_.height(), 0xFFFFFFFFu); res != Result::Ok)
        return res;
    }
    if (!Blit(pixels, m.bounds, src, dst)) return Result::Bad;
    drawn_ = true;
    return Result::Ok;
  }

  // BkPixPat, PnPixPat, FillPixPat: an old pattern, then an RGB colour or a whole pixel map.
  Result SkipPixPat() {
    const unsigned type = r_.U16();
    r_.Skip(8);
    if (type == 2) return r_.Skip(6) ? Result::Ok : Result::Bad;
    if (type != 1) return Result::Bad;
    Map m;
    if (Result res = ReadMap(false, m); res != Result::Ok) return res;
    if (!m.pixmap) return Result::Bad;
    Image pixels;
    return ReadRows(false, m, pixels);
  }

  // Source rectangle of the pixel map onto the destination rectangle of the frame, nearest
  // pixel, clipped to the frame. False once the copies of one picture have written more than
  // kBlitBudget frames' worth of pixels (a few bytes of opcodes could otherwise scale a tiny
  // map over a huge frame again and again).
  static constexpr int64_t kBlitBudget = 4;
  bool Blit(const Image& pixels, const Rect& bounds, const Rect& src, const Rect& dst) {
    const int64_t sw = src.width(), sh = src.height(), dw = dst.width(), dh = dst.height();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return true;
    const int64_t y0 = std::max<int64_t>(0, int64_t{frame_.top} - dst.top);
    const int64_t y1 = std::min<int64_t>(dh, int64_t{frame_.top} - dst.top + img_.height);
    const int64_t x0 = std::max<int64_t>(0, int64_t{frame_.left} - dst.left);
    const int64_t x1 = std::min<int64_t>(dw, int64_t{frame_.left} - dst.left + img_.width);
    if (y1 <= y0 || x1 <= x0) return true;
    blitted_ += (y1 - y0) * (x1 - x0);
    if (blitted_ > kBlitBudget * img_.width * img_.height) return false;
    for (int64_t dy = y0; dy < y1; ++dy) {
      const int64_t fy = dst.top + dy - frame_.top;
      const int64_t by = src.top + dy * sh / dh - bounds.top;
      if (by < 0 || by >= pixels.height) continue;
      for (int64_t dx = x0; dx < x1; ++dx) {
        const int64_t fx = dst.left + dx - frame_.left;
        const int64_t bx = src.left + dx * sw / dw - bounds.left;
        if (bx < 0 || bx >= pixels.width) continue;
        const uint8_t* s = &pixels.pixels[static_cast<size_t>((by * pixels.width + bx) * 4)];
        std::copy(s, s + 4, &img_.pixels[static_cast<size_t>((fy * img_.width + fx) * 4)]);
      }
    }
    return true;
  }

  BeReader r_;
  Rect frame_;
  bool v2_ = false;
  bool drawn_ = false;
  int64_t blitted_ = 0;
  Image img_;
};

}  // namespace

bool detail::PictHeaderPresent(const uint8_t* d, size_t size) {
  if (size < kPreamble + 14) return false;
  const uint8_t* v = d + kPreamble + 10;
  return (v[0] == 0x11 && v[1] == 0x01) || (v[0] == 0x00 && v[1] == 0x11 && v[2] == 0x02 && v[3] == 0xFF);
}

Result DecodePict(const uint8_t* data, size_t size, Image& out) {
  if (size < kPreamble) return Result::Bad;
  return PictDecoder(data + kPreamble, size - kPreamble).Run(out);
}

}  // namespace fx::picture
