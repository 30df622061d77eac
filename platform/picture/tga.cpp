// TGA: types 1, 2, 3 and their RLE forms 9, 10, 11.
#include <vector>

#include "platform/base/le.h"
#include "platform/picture/decode_common.h"

namespace fx::picture {
namespace {

using detail::PutBgra;

// One stored pixel of `bits` bits to BGRA; alpha only when the descriptor counts attribute bits.
void ToBgra(const uint8_t* p, int bits, bool alpha, uint8_t* o) {
  switch (bits) {
    case 8: PutBgra(o, p[0], p[0], p[0]); break;
    case 15:
    case 16: {
      const unsigned v = le::U16(p);
      // Five bits per channel, blue lowest: 0x7C00 is pure red. Bit 15 counts as alpha only for
      // 16-bit pixels with attribute bits; otherwise the pixel is opaque.
      PutBgra(o, detail::Expand5(v & 31), detail::Expand5((v >> 5) & 31), detail::Expand5((v >> 10) & 31),
              bits == 16 && alpha && !(v & 0x8000) ? 0 : 255);
      break;
    }
    case 24: PutBgra(o, p[0], p[1], p[2]); break;
    default: PutBgra(o, p[0], p[1], p[2], alpha ? p[3] : 255);
  }
}

}  // namespace

// TGA has no signature at its start, so the header is judged by whether its fields agree with each
// other. DecodeTga relies on this for the 18 readable bytes, the nonzero sizes it divides by and
// the bit depths ToBgra handles.
bool detail::TgaHeaderPlausible(const uint8_t* d, size_t size) {
  if (size < 18) return false;
  const unsigned map_type = d[1], type = d[2], map_bits = d[7], bits = d[16], desc = d[17];
  const bool map_bits_ok = map_bits == 15 || map_bits == 16 || map_bits == 24 || map_bits == 32;
  if (map_type > 1 || (map_type == 1 && !map_bits_ok) || (desc & 0xC0)) return false;
  if (le::U16(d + 12) == 0 || le::U16(d + 14) == 0) return false;
  switch (type) {
    case 1:
    case 9: return map_type == 1 && bits == 8 && le::U16(d + 5) > 0;
    case 2:
    case 10: return bits == 15 || bits == 16 || bits == 24 || bits == 32;
    case 3:
    case 11: return bits == 8;
  }
  return false;
}

Result DecodeTga(const uint8_t* d, size_t size, Image& out) {
  if (!detail::TgaHeaderPlausible(d, size)) return Result::Bad;
  const unsigned id_len = d[0], map_type = d[1], type = d[2], map_bits = d[7], bits = d[16], desc = d[17];
  const unsigned map_first = le::U16(d + 3), map_len = le::U16(d + 5);
  const int64_t width = le::U16(d + 12), height = le::U16(d + 14);
  const bool alpha = (desc & 15) != 0, top = desc & 0x20, right_to_left = desc & 0x10;
  // Bit 3 of the type marks RLE and the low three bits give the kind: 9 & 7 is 1, so type 9 is
  // mapped like type 1.
  const bool mapped = (type & 7) == 1, rle = type & 8;
  if (Result r = detail::CheckSize(width, height); r != Result::Ok) return r;

  size_t pos = 18 + id_len;
  if (pos > size) return Result::Bad;
  std::vector<uint8_t> map;
  if (map_type == 1) {
    const size_t entry = (map_bits + 7) / 8, bytes = entry * map_len;
    // pos is at most size here, so the subtraction cannot wrap.
    if (size - pos < bytes) return Result::Bad;
    // A true-colour or grey file may still carry a map; it is stepped over without being decoded.
    if (mapped) {
      map.resize(size_t{map_len} * 4);
      for (size_t i = 0; i < map_len; ++i) ToBgra(d + pos + i * entry, map_bits, alpha, &map[i * 4]);
    }
    pos += bytes;
  }

  // A packet of 1 + pb bytes gives at most 128 pixels: refuse what the data cannot fill
  // before allocating for it.
  const size_t pb = (bits + 7) / 8;
  // For RLE at 24 bits, 40 bytes left hold at most 10 packets of 4 bytes, so 1280 pixels. Without
  // RLE this is the only bounds check on the pixel data: the plain loop below reads unchecked.
  if (static_cast<uint64_t>(width * height) > (size - pos) / (rle ? 1 + pb : pb) * (rle ? 128 : 1)) return Result::Bad;
  Image img;
  if (Result r = detail::Allocate(img, width, height); r != Result::Ok) return r;
  bool ok = true;
  // Decodes one stored pixel into the picture's pixel number i (file order).
  auto put = [&](const uint8_t* p, int64_t i) {
    // In a bottom-up 4 by 3 picture, i = 1 is file row 0, column 1, and lands in row 2 at byte (2
    // * 4 + 1) * 4 = 36.
    const int64_t fy = i / width, fx = i % width;
    const int64_t y = top ? fy : height - 1 - fy, x = right_to_left ? width - 1 - fx : fx;
    uint8_t* o = &img.pixels[static_cast<size_t>((y * width + x) * 4)];
    if (!mapped) return ToBgra(p, bits, alpha, o);
    const int64_t k = int64_t{p[0]} - map_first;
    // The lambda cannot return from DecodeTga, so a bad index clears ok, which stops both loops.
    if (k < 0 || k >= map_len) {
      ok = false;
      return;
    }
    std::copy(&map[k * 4], &map[k * 4] + 4, o);
  };

  const int64_t total = width * height;
  if (!rle) {
    for (int64_t i = 0; i < total && ok; ++i) put(d + pos + i * pb, i);
  } else {
    for (int64_t i = 0; i < total && ok;) {
      if (pos >= size) return Result::Bad;
      const unsigned head = d[pos++];
      const int64_t n = (head & 0x7F) + 1;
      // This also keeps i + k below total, so put stays inside the picture.
      if (i % width + n > width) return Result::Bad;  // packets end at the row end
      // Head 0x82 repeats one stored pixel three times; head 0x02 is followed by three stored
      // pixels.
      const size_t bytes = head & 0x80 ? pb : pb * n;
      if (size - pos < bytes) return Result::Bad;
      for (int64_t k = 0; k < n; ++k) put(d + pos + (head & 0x80 ? 0 : k * pb), i + k);
      pos += bytes;
      i += n;
    }
  }
  if (!ok) return Result::Bad;
  out = std::move(img);
  return Result::Ok;
}

}  // namespace fx::picture
