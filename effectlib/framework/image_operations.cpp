// Copies, fills, blends, level operations and resizing.
#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/luma_sse2.h"
#include "effectlib/framework/pixel_loops.h"
#include "platform/bands/bands.h"
#include "platform/imaging/lib.h"
#include "platform/imaging/spans.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace effectlib {

namespace {

using detail::Usable;

fxi::Size SizeOf(int w, int h) { return fxi::Size{w, h}; }

// Clamps a weight to 0..255 after truncating w * 255; NaN gives 0.
int Weight255(float w) {
  // The bounds are tested before the cast, because converting an infinite or huge double to int is
  // undefined. A weight of 0.5 gives 127.5 and so 127.
  const double v = static_cast<double>(w) * 255.0;
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<int>(v);
}

// The w x h areas of 4-byte pixels at p and q (either step, up or down)
// share no byte.
bool BytesApart(const uint8_t* p, int p_stride, const uint8_t* q, int q_stride, int w, int h) {
  // Offset of the last byte in a row, inclusive like the h - 1 beside it: w = 2 gives 7.
  const int64_t last = int64_t{w} * 4 - 1;
  return !fxi::SpansMeet(fxi::ByteSpan(p, p_stride, 0, h - 1, 0, last), fxi::ByteSpan(q, q_stride, 0, h - 1, 0, last));
}

// A w x h block of 4-byte pixels, in bands of rows when the two areas lie apart.
bool CopyBlock(const uint8_t* from, int from_stride, uint8_t* to, int to_stride, int w, int h) {
  // Overlapping areas go through one call on the whole block; split into bands, one band could
  // overwrite rows that another has yet to read.
  if (!BytesApart(from, from_stride, to, to_stride, w, h))
    return fxi::Copy_8u_C4R(from, from_stride, to, to_stride, SizeOf(w, h));
  // Bands may run on several threads, so the flag is atomic. One failed band makes the result
  // false, but the rows other bands copied stay written.
  std::atomic<bool> failed{false};
  fxbands::RunRowBands(h, [&](int first, int end) {
    // The offsets are widened before multiplying, since stride times row can pass 32 bits on a
    // large image.
    const intptr_t f = static_cast<intptr_t>(from_stride) * first, t = static_cast<intptr_t>(to_stride) * first;
    if (!fxi::Copy_8u_C4R(from + f, from_stride, to + t, to_stride, SizeOf(w, end - first))) failed = true;
  });
  return !failed;
}

// One row of BlendImages over n bytes, weights 0..255; `fast` (each byte of
// the destination is its own pair's byte or lies apart from both) takes
// sixteen bytes at a time, with the plain loop's bytes.
void BlendRow(const uint8_t* pa, const uint8_t* pb, uint8_t* pd, int n, int wa, int wb, bool fast) {
  int i = 0;
#if defined(__SSE2__)
  if (fast) {
    // Each 32-bit lane holds wa in its low half and wb in its high half, matching the a, b order
    // the unpacking in sums produces; swapping either one alone would exchange the weights. For a
    // = 200, b = 100, wa = 127, wb = 128 a lane becomes 38200 >> 8 = 149.
    const __m128i zero = _mm_setzero_si128(), weights = _mm_set1_epi32(wb << 16 | wa);
    // wa a + wb b for four byte pairs, >> 8, as 32-bit lanes.
    const auto sums = [&](__m128i a16, __m128i b16, bool high) {
      const __m128i pairs = high ? _mm_unpackhi_epi16(a16, b16) : _mm_unpacklo_epi16(a16, b16);
      return _mm_srai_epi32(_mm_madd_epi16(pairs, weights), 8);
    };
    for (; i + 16 <= n; i += 16) {
      // Both inputs are loaded before the store, so pd may equal pa or pb. A destination shifted
      // by a few bytes would change input of the next step, which is why the caller must rule that
      // out through fast.
      const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + i));
      const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + i));
      const __m128i al = _mm_unpacklo_epi8(va, zero), ah = _mm_unpackhi_epi8(va, zero);
      const __m128i bl = _mm_unpacklo_epi8(vb, zero), bh = _mm_unpackhi_epi8(vb, zero);
      const __m128i low = _mm_packs_epi32(sums(al, bl, false), sums(al, bl, true));
      const __m128i high = _mm_packs_epi32(sums(ah, bh, false), sums(ah, bh, true));
      // A lane reaches at most (255 * 255 * 2) >> 8 = 508, so the signed packing to 16 bits loses
      // nothing and only this unsigned packing clamps.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pd + i), _mm_packus_epi16(low, high));  // min(255, sum)
    }
  }
#else
  (void)fast;
#endif
  // Takes up where the vector loop stopped, or does the whole row when that loop did not run. The
  // shift divides by 256 while weights end at 255, so weights 255 and 0 turn a byte of 255 into
  // 254.
  for (; i < n; ++i) pd[i] = static_cast<uint8_t>(std::min(255, (wa * pa[i] + wb * pb[i]) >> 8));
}

}  // namespace

bool CopyImage(const ImageBuffer& source, ImageBuffer& destination) {
  if (!Usable(source) || !Usable(destination)) return false;
  if (source.bytes_per_pixel != 4 || destination.bytes_per_pixel != 4) return false;
  const fxi::Size region = SizeOf(std::min(source.width, destination.width), std::min(source.height, destination.height));
  return CopyBlock(source.pixels, source.stride, destination.pixels, destination.stride, region.width, region.height);
}

bool CopyImageRect(const ImageBuffer& source, int sx, int sy, int w, int h, ImageBuffer& destination, int dx, int dy) {
  if (!Usable(source) || !Usable(destination)) return false;
  if (source.bytes_per_pixel != 4 || destination.bytes_per_pixel != 4) return false;
  // Negative positions shift the block: what lies before 0 is dropped.
  auto clip = [](int& s, int& d, int& n) {
    // Moving one start to 0 moves the other by the same amount, so pixels stay paired: s = -3, d =
    // 5, n = 10 becomes s = 0, d = 8, n = 7.
    if (s < 0) { n += s; d -= s; s = 0; }
    // Works on d as the line above left it. With s = -3, d = -5, n = 10 the first step gives d =
    // -2, n = 7 and this one s = 2, d = 0, n = 5.
    if (d < 0) { n += d; s -= d; d = 0; }
  };
  clip(sx, dx, w);
  clip(sy, dy, h);
  if (sx >= source.width || dx >= destination.width || sy >= source.height || dy >= destination.height) return false;
  w = std::min({w, source.width - sx, destination.width - dx});
  h = std::min({h, source.height - sy, destination.height - dy});
  // Clipping can leave a size of zero or less when the block lay wholly before 0, and this catches
  // it before any pointer is formed.
  if (w < 1 || h < 1) return false;
  return CopyBlock(source.PixelAt(sx, sy, 0), source.stride, destination.PixelAt(dx, dy, 0), destination.stride, w, h);
}

bool CopyReplicateBorder(const ImageBuffer& source, ImageBuffer& destination, int bx, int by) {
  if (!Usable(source) || !Usable(destination)) return false;
  const int bpp = source.bytes_per_pixel;
  if (destination.bytes_per_pixel != bpp || (bpp != 4 && bpp != 1)) return false;
  if (bx < 0 || by < 0) return false;
  // Width 10 with bx = 3 leaves a block of 4, columns 3 to 6. The destination needs room only for
  // the block at the same position; if it is wider than the source, its right border simply grows.
  const int iw = source.width - 2 * bx;
  const int ih = source.height - 2 * by;
  if (iw < 1 || ih < 1 || bx + iw > destination.width || by + ih > destination.height) return false;
  const fxi::Size block = SizeOf(iw, ih), whole = SizeOf(destination.width, destination.height);
  const uint8_t* from = source.PixelAt(bx, by, 0);
  // The border sizes are passed rows first, by before bx, the reverse of this function's own
  // parameters.
  return bpp == 4 ? fxi::CopyReplicateBorder_8u_C4R(from, source.stride, block, destination.pixels, destination.stride,
                                                    whole, by, bx)
                  : fxi::CopyReplicateBorder_8u_C1R(from, source.stride, block, destination.pixels, destination.stride,
                                                    whole, by, bx);
}

bool SetChannel(ImageBuffer& image, int channel, uint8_t value) {
  if (!Usable(image) || image.bytes_per_pixel != 4 || channel < 0 || channel > 3) return false;
  // Shifting the start by channel makes the one byte written in each pixel the wanted one, while
  // the step stays 4 bytes.
  return fxi::Set_8u_C4CR(value, image.pixels + channel, image.stride, SizeOf(image.width, image.height));
}

bool AreasApart(const ImageBuffer& a, const ImageBuffer& b, int w, int h) {
  return BytesApart(a.pixels, a.stride, b.pixels, b.stride, w, h);
}

bool OwnRowsOnly(const ImageBuffer& image, const ImageBuffer& destination, int w, int h) {
  // With equal start and stride each pixel coincides with itself, so an in-place step reads only
  // what it is about to replace. The same start with another stride makes rows drift across each
  // other and must pass the overlap test.
  if (image.pixels == destination.pixels && image.stride == destination.stride) return true;
  return AreasApart(image, destination, w, h);
}

bool BlendImages(const ImageBuffer& a, const ImageBuffer& b, ImageBuffer& destination, float weight_a, float weight_b) {
  if (!Usable(a) || !Usable(b) || !Usable(destination)) return false;
  if (a.bytes_per_pixel != 4 || b.bytes_per_pixel != 4 || destination.bytes_per_pixel != 4) return false;
  const int wa = Weight255(weight_a);
  const int wb = Weight255(weight_b);
  const int w = std::min({a.width, b.width, destination.width});
  const int h = std::min({a.height, b.height, destination.height});
  // Sixteen bytes at a time, and in bands, when each row reads only its own rows of a and b.
  const bool own = OwnRowsOnly(a, destination, w, h) && OwnRowsOnly(b, destination, w, h);
  auto rows = [&](int first, int end) {
    for (int y = first; y < end; ++y) BlendRow(a.Row(y), b.Row(y), destination.Row(y), w * 4, wa, wb, own);
  };
  // Otherwise one thread goes top to bottom, byte by byte. A shifted source may then read bytes
  // already blended, but the fixed order keeps the result the same on every run.
  if (own) fxbands::RunRowBands(h, rows);
  else rows(0, h);
  return true;
}

bool MixWithWeights(ImageBuffer& destination, int weight_d, ImageBuffer& other, int weight_o) {
  if (!Usable(destination) || !Usable(other)) return false;
  if (destination.bytes_per_pixel != 4 || other.bytes_per_pixel != 4) return false;
  // Clamping here is what makes the narrowing casts to uint8_t below lossless.
  const int d = std::clamp(weight_d, 0, 255), o = std::clamp(weight_o, 0, 255);
  const int w = std::min(destination.width, other.width), h = std::min(destination.height, other.height);
  // Row by row, all three steps on a band before the next.
  std::atomic<bool> refused{false};
  // Both scalings must precede the addition, which reads their results in place. With d = 51 and o
  // = 204, a destination byte of 100 becomes 20, the other image's 50 becomes 40, and the
  // destination ends at 60.
  RunOwnRows(other, destination, w, h, [&](int first, int end) {
    uint8_t* to = destination.Row(first);
    uint8_t* from = other.Row(first);
    const fxi::Size size = SizeOf(w, end - first);
    fxi::MulCScale_8u(from, other.stride, from, other.stride, size, 4, static_cast<uint8_t>(o));
    fxi::MulCScale_8u(to, destination.stride, to, destination.stride, size, 4, static_cast<uint8_t>(d));
    if (!fxi::AddScale_8u(to, destination.stride, from, other.stride, to, destination.stride, size, 4, 0))
      refused.store(true, std::memory_order_relaxed);
  });
  return !refused.load();
}

bool ScaleImageLevels(ImageBuffer& image, double factor) {
  if (!Usable(image)) return false;
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) {
    double v = factor * i + 0.5;
    // Written as a negated test so that NaN, such as an infinite factor times 0, also becomes 0.
    if (!(v > 0.0)) v = 0.0;
    // The cap keeps the integer conversion defined; the capped value ends in 0xFF, so such entries
    // become 255.
    if (v > 2147483647.0) v = 2147483647.0;
    // Results above 255 wrap instead of saturating: factor 2 at level 200 gives 400, stored as
    // 144.
    table[i] = static_cast<uint8_t>(static_cast<int64_t>(v) & 0xFF);
  }
  const int bpp = image.bytes_per_pixel;
  // Taking at most three bytes spares byte 3 of a 4-byte pixel and stays inside narrower ones; for
  // tag 2 only the luma is scaled.
  const int channels = image.tag == 2 ? 1 : std::min(3, bpp);
  for (int y = 0; y < image.height; ++y) {
    uint8_t* p = image.Row(y);
    for (int x = 0; x < image.width; ++x, p += bpp) {
      for (int c = 0; c < channels; ++c) p[c] = table[p[c]];
    }
  }
  return true;
}

uint8_t AverageLuma(const ImageBuffer& image, int x, int y, int w, int h) {
  if (!Usable(image) || w < 1 || h < 1) return 0;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // The right and bottom ends are summed in 64 bits, since x + w may overflow an int before the
  // image size limits it. A rectangle outside the image leaves an end at or below its start, and
  // the loops add nothing.
  const int x1 = static_cast<int>(std::min<int64_t>(int64_t{x} + w, image.width));
  const int y1 = static_cast<int>(std::min<int64_t>(int64_t{y} + h, image.height));
  const int bpp = image.bytes_per_pixel;
  // Pixels under 3 bytes lack the bytes the weighted sum reads, so byte 0 stands for the luma
  // there too.
  const bool luma_only = image.tag == 2 || bpp < 3;
  int64_t sum = 0;
  for (int r = y0; r < y1; ++r) {
    const uint8_t* p = image.PixelAt(x0, r, 0);
    int c = x0;
#if defined(__SSE2__)
    if (!luma_only && bpp == 4) {
      // Four lumas at a time, in runs of up to 2^24 pixels whose lane totals stay below 2^32.
      while (c + 4 <= x1) {
        const int run_end = static_cast<int>(std::min<int64_t>(x1, int64_t{c} + (1 << 24)));
        __m128i lanes = _mm_setzero_si128();
        for (; c + 4 <= run_end; c += 4, p += 16)
          lanes = _mm_add_epi32(lanes, detail::LumasOfFour(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
        uint32_t part[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(part), lanes);
        sum += int64_t{part[0]} + part[1] + part[2] + part[3];
      }
    }
#endif
    // Finishes the pixels left over from the groups of four, or the whole row when those did not
    // apply. The weights add up to 255 and the shift divides by 256, so a pixel of three 255s
    // counts as 254.
    for (; c < x1; ++c, p += bpp) sum += luma_only ? p[0] : (30 * p[0] + 149 * p[1] + 76 * p[2]) >> 8;
  }
  // Divides by the requested area, not the clipped one, so parts outside the image count as 0: a 4
  // x 4 rectangle half outside, over luma 100, gives 800 / 16 = 50.
  return static_cast<uint8_t>(sum / (int64_t{w} * h));
}

bool ResizeImage(const ImageBuffer& source, ImageBuffer& destination, int mode) {
  if (!Usable(source) || !Usable(destination) || source.bytes_per_pixel != 4 || destination.bytes_per_pixel != 4) {
    return false;
  }
  // Unknown modes, negative ones included, fall through to linear and are not refused.
  const int interpolation = mode == 0 ? fxi::kNearest : mode == 2 ? fxi::kCubic : fxi::kLinear;
  return fxi::Resize_8u_C4R(source.pixels, SizeOf(source.width, source.height), source.stride,
                            fxi::Rect{0, 0, source.width, source.height}, destination.pixels, destination.stride,
                            SizeOf(destination.width, destination.height),
                            static_cast<double>(destination.width) / source.width,
                            static_cast<double>(destination.height) / source.height, interpolation);
}

}  // namespace effectlib
