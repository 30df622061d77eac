// Sample arithmetic of CFxImage with a mask, a map or a second colour image.
// Rows in bands. Per pixel every sample is read before the same sample is
// written, so the destination may be the source.
#include <cstdint>

#include "mapfx/core/image/combine_rows.h"
#include "mapfx/core/image/image.h"
#include "mapfx/core/image/image_rows.h"
#include "mapfx/core/image/ipl_bands.h"
#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/lanes.h"

using fxpix::ArgRow;
using fxpix::Clamp;
using fxpix::RowAt;

namespace {

// Clearing the sign bit lets one comparison with 8 accept both signed and unsigned 8-bit depths.
constexpr int kUnsigned = ~IPL_DEPTH_SIGN;

int Bytes(int depth) { return iplBytesPerSample(depth); }

// The source and destination advance by channels samples a pixel while the map advances by one, so
// f gets pointers to whole pixels but a single map value. Because s and d may point at the same
// pixel, f must read a sample before it writes that sample.
template <typename S, typename M, typename F>
void PixelRows(const IplImage& src, const IplImage& dst, const CFxImage& arg, int width, int channels, F f, int first,
               int end) {
  for (int y = first; y < end; ++y) {
    const S* s = RowAt<const S>(src, y);
    S* d = RowAt<S>(dst, y);
    const M* m = ArgRow<const M>(arg, y);
    for (int x = 0; x < width; ++x) f(s + x * channels, m[x], d + x * channels);
  }
}

// Calls f(s, m, d) for every pixel of the working area: s and d rows of the
// source and destination headers, m the argument image's row; rows in bands.
template <typename S, typename M, typename F>
void EachPixel(const IplImage& src, const IplImage& dst, const CFxImage& arg, int width, int rows, int channels,
               F f) {
  RunRowBands(rows, [&](int first, int end) { PixelRows<S, M>(src, dst, arg, width, channels, f, first, end); });
}

// Colour operations combining sample s with one further sample o.
enum class Op { Add, Cored, SoftCore, Folded, Darken, Lighten, Scale };

struct CombineArgs {
  Op op;
  int a;  // trunc(amount x 255) or the gain
  int t;  // threshold or offset, already on the sample scale
};

// Here d is how far the other image lies from the source, and most cases start from o rather than
// s. Right shifts of negative products round down: for Add with a = 255, s = 100 and o = 110 give
// 110 + 9 = 119, but s = 110 and o = 100 give 100 - 10 = 90.
int64_t CombineSample(const CombineArgs& k, int64_t s, int64_t o, int64_t hi) {
  int64_t d = o - s, t = k.t;
  switch (k.op) {
    case Op::Add:
      return Clamp(o + ((d * k.a) >> 8), 0, hi);
    case Op::Cored:
      // Differences within the threshold leave o as it is, and larger ones count only by their
      // excess: with t = 5, d = 8 adds 3.
      return Clamp(o + (d > t ? d - t : d < -t ? d + t : 0), 0, hi);
    case Op::SoftCore: {
      int64_t f;
      // The zero threshold is taken here with the full difference, which also keeps the divisions
      // by t below from seeing zero. Inside the threshold f has the opposite sign to d and pulls o
      // back toward s: t = 10 and d = 4 give -(6 * 4 / 10) = -2. The pull fades to 0 at d = 0 and
      // at d = t, so the pieces join without a step.
      if (t == 0 || d >= t) f = t == 0 ? d : d - t;
      else if (d <= -t) f = d + t;
      else if (d >= 0) f = -(((t - d) * d) / t);
      else f = -(((d + t) * d) / t);
      return Clamp(o + f, 0, hi);
    }
    case Op::Folded: {
      // Up to the threshold g equals d and the result is s itself. Between t and 2t the correction
      // shrinks, and from 2t on o passes unchanged: with t = 10, d = 15 subtracts 5 and d = 25
      // subtracts 0.
      int64_t g = d > t ? std::max<int64_t>(0, 2 * t - d) : d < -t ? std::min<int64_t>(0, -d - 2 * t) : d;
      return Clamp(o - g, 0, hi);
    }
    case Op::Darken:
      // This case starts from s and moves it only when o is darker. There is no clamp: the result
      // stays between o and s as long as a is in 0..256. With a = 255, s = 200 and o = 100 give
      // 200 - 99 = 101.
      return o < s ? s - ((k.a * (s - o)) >> 8) : s;
    case Op::Lighten:
      return o > s ? s + ((k.a * (o - s)) >> 8) : s;
    case Op::Scale:
      // Only the difference survives, centred on the offset: d = 10, a = 255 and t = 127 give 9 +
      // 127 = 136.
      return Clamp(((d * k.a) >> 8) + k.t, 0, hi);
  }
  return s;
}

// T is an unsigned sample type, and its size sets the upper clamp. The first three samples are
// combined, while the fourth comes from the other image and not from the source.
template <typename T>
void CombineRows(const IplImage& src, const IplImage& dst, const CFxImage& other, int width, int rows,
                 const CombineArgs& k) {
  const int64_t hi = sizeof(T) == 1 ? 255 : 65535;
  RunRowBands(rows, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const T* s = RowAt<const T>(src, y);
      const T* o = ArgRow<const T>(other, y);
      T* d = RowAt<T>(dst, y);
      if constexpr (sizeof(T) == 1) {
        // The row kernel covers just these two operations. When it answers false it has written
        // nothing, so the 64-bit loop below can do the complete row.
        if ((k.op == Op::Add || k.op == Op::Scale) &&
            fxcombine::DifferenceRow8({s, o, d, width}, k.op == Op::Scale, k.a, k.t))
          continue;
      }
      for (int x = 0; x < width * 4; x += 4) {
        for (int c = 0; c < 3; ++c) d[x + c] = static_cast<T>(CombineSample(k, s[x + c], o[x + c], hi));
        d[x + 3] = o[x + 3];
      }
    }
  });
}

}  // namespace

// The signed map value picks one of four cases: 0..15 copies the pixel, negative values darken it,
// 16..4095 blend it toward k, and 4096 or more replaces it with k. This is the scalar form that
// the vector version must match, and it also finishes that version's rows.
void fxcombine::reference::LightenDarkenRow8(const MapRow& r, const int* k) {
  for (int x = 0; x < r.width; ++x) {
    const uint8_t* s = r.s + 4 * x;
    uint8_t* d = r.d + 4 * x;
    const int m = r.m[x];
    uint8_t out[4];
    if (m >= 0 && m < 16) {
      for (int c = 0; c < 4; ++c) out[c] = s[c];
    } else if (m < 0) {
      // The shift rounds down, so even m = -1 darkens by v = 1. Below -4080 the shift would give
      // 256 or more, hence the cap at 255. For m = -1600, v is 100 and a sample of 200 becomes 200
      // * 155 >> 8 = 121.
      const int v = m < -4080 ? 255 : -(m >> 4);
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((s[c] * (255 - v)) >> 8);
      // Alpha moves toward 255 while the colours move toward 0, so at v = 255 the pixel is opaque
      // black.
      out[3] = static_cast<uint8_t>((s[3] * (255 - v) + 255 * (v + 1)) >> 8);
    } else if (m < 4096) {
      // The two weights add up to 256, and at u = 255 the result is exactly k, which joins the
      // branch for 4096 and above. For m = 2048, u is 128, so s = 0 and k = 200 give 200 * 129 >>
      // 8 = 100.
      const int u = m >> 4;
      for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>((s[c] * (255 - u) + k[c] * (u + 1)) >> 8);
    } else {
      for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(k[c]);
    }
    for (int c = 0; c < 4; ++c) d[c] = out[c];
  }
}

// Four pixels are done per step and the scalar form takes the remaining 0 to 3. The values in k
// must lie in 0..255, or the 16-bit products would wrap.
void fxcombine::LightenDarkenRow8(const MapRow& r, const int* k) {
  int x = 0;
#if defined(__SSE2__)
  // (s a + b) >> 8 in 16-bit lanes, a and b per pixel: keep a = 256; darken
  // a = 255 - v, b = 255 (v + 1) in alpha only; toward k a = 255 - u, b = k (u + 1);
  // k a = 0, b = 256 k. Every sum stays below 65536.
  const __m128i zero = _mm_setzero_si128();
  const __m128i kk = _mm_set_epi16(static_cast<short>(k[3]), static_cast<short>(k[2]), static_cast<short>(k[1]),
                                   static_cast<short>(k[0]), static_cast<short>(k[3]), static_cast<short>(k[2]),
                                   static_cast<short>(k[1]), static_cast<short>(k[0]));
  // Lanes 3 and 7 hold the fourth sample of the two pixels in a register.
  const __m128i alpha = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  // Lanes 0..3 of v into four lanes each: pixels 0, 1 and pixels 2, 3.
  auto spread = [](__m128i v, __m128i& lo, __m128i& hi) {
    const __m128i twice = _mm_unpacklo_epi16(v, v);
    lo = _mm_unpacklo_epi32(twice, twice);
    hi = _mm_unpackhi_epi32(twice, twice);
  };
  for (; x + 4 <= r.width; x += 4) {
    const __m128i m = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.m + x));
    const __m128i sh = _mm_srai_epi16(m, 4);
    // The masks neg, full, keep and toward are disjoint and together cover every map value. That
    // is why the weights below can be built by OR-ing masked terms.
    const __m128i neg = _mm_cmplt_epi16(m, zero), full = _mm_cmpgt_epi16(sh, _mm_set1_epi16(255));
    const __m128i keep = _mm_andnot_si128(neg, _mm_cmpeq_epi16(sh, zero));
    // This cap matches the scalar limit for m < -4080. For non-negative m the value is
    // meaningless, and neg masks it out wherever it is used.
    const __m128i v = _mm_min_epi16(_mm_sub_epi16(zero, sh), _mm_set1_epi16(255));
    const __m128i toward = _mm_andnot_si128(_mm_or_si128(_mm_or_si128(neg, full), keep), _mm_set1_epi16(-1));
    // Pixels in the full case get no term here, so their source weight stays 0.
    __m128i a = _mm_and_si128(neg, _mm_sub_epi16(_mm_set1_epi16(255), v));
    a = _mm_or_si128(a, _mm_and_si128(keep, _mm_set1_epi16(256)));
    a = _mm_or_si128(a, _mm_and_si128(toward, _mm_sub_epi16(_mm_set1_epi16(255), sh)));
    const __m128i f = _mm_or_si128(_mm_and_si128(toward, _mm_add_epi16(sh, _mm_set1_epi16(1))),
                                   _mm_and_si128(full, _mm_set1_epi16(256)));
    // The product reaches 255 * 256 = 65280, beyond the signed range, but its low 16 bits are
    // still the right unsigned value.
    const __m128i g = _mm_and_si128(neg, _mm_mullo_epi16(_mm_set1_epi16(255), _mm_add_epi16(v, _mm_set1_epi16(1))));
    __m128i a01, a23, f01, f23, g01, g23;
    spread(a, a01, a23);
    spread(f, f01, f23);
    spread(g, g01, g23);
    // All four source pixels are loaded before the store at the end of the step, so s and d may be
    // the same row. Rows overlapping at another offset would have later pixels overwritten before
    // they are read.
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.s + 4 * x));
    auto half = [&](__m128i s, __m128i av, __m128i fv, __m128i gv) {
      const __m128i b = _mm_add_epi16(_mm_mullo_epi16(kk, fv), _mm_and_si128(alpha, gv));
      // The shift has to be logical: sums above 32767 would look negative to an arithmetic shift,
      // and the pack would then turn them into 0.
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, av), b), 8);
    };
    const __m128i lo = half(_mm_unpacklo_epi8(px, zero), a01, f01, g01);
    const __m128i hi = half(_mm_unpackhi_epi8(px, zero), a23, f23, g23);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.d + 4 * x), _mm_packus_epi16(lo, hi));
  }
#endif
  if (x < r.width) reference::LightenDarkenRow8({r.s + 4 * x, r.m + x, r.d + 4 * x, r.width - x}, k);
}

void fxcombine::reference::DifferenceRow8(const DifferenceRow& r, bool scale, int a, int t) {
  const CombineArgs k{scale ? Op::Scale : Op::Add, a, t};
  for (int x = 0; x < r.width * 4; x += 4) {
    uint8_t out[4];
    for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(CombineSample(k, r.s[x + c], r.o[x + c], 255));
    out[3] = r.o[x + 3];
    for (int c = 0; c < 4; ++c) r.d[x + c] = out[c];
  }
}

// True means the complete row is done, tail included. False means nothing was written and the
// caller must use its own loop, as happens for factors outside the 32-bit range or in builds
// without SSE2.
bool fxcombine::DifferenceRow8(const DifferenceRow& r, bool scale, int a, int t) {
#if defined(__SSE2__)
  // |d a| <= 255 x 2^22 and |t| <= 2^30: every sum within 32 bits.
  if (a < -(1 << 22) || a > (1 << 22) || t < -(1 << 30) || t > (1 << 30)) return false;
  const __m128i av = _mm_set1_epi32(a), tv = _mm_set1_epi32(t);
  const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  // (d a) >> 8 plus o or t, for four samples in 32-bit lanes.
  auto one = [&](__m128i sv, __m128i ov) {
    // The arithmetic shift rounds negative products down, just as CombineSample does.
    const __m128i v = _mm_srai_epi32(fxpix::MulLow32(_mm_sub_epi32(ov, sv), av), 8);
    return _mm_add_epi32(v, scale ? tv : ov);
  };
  int x = 0;
  for (; x + 4 <= r.width; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.s + 4 * x));
    const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.o + 4 * x));
    const __m128i out = fxpix::MapPixels4(s, o, one);
    // The fourth byte of each pixel is taken from o, replacing whatever the arithmetic produced
    // there.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.d + 4 * x), _mm_or_si128(_mm_and_si128(alpha, o), _mm_andnot_si128(alpha, out)));
  }
  if (x < r.width) reference::DifferenceRow8({r.s + 4 * x, r.o + 4 * x, r.d + 4 * x, r.width - x}, scale, a, t);
  return true;
#else
  (void)r, (void)scale, (void)a, (void)t;
  return false;
#endif
}

// Scales a one-channel source by a gray mask of at least the same size. Depth pairs that match no
// branch write nothing but still finish through EndOperation.
int CFxImage::MultiplyMask(CFxImage* mask) {
  if (!BeginOperation()) return 0;
  int w = GetWidth(), h = GetRows();
  if (srcHeader_.depth != dstHeader_.depth || srcHeader_.nChannels != 1 || !fxpix::Covers(srcHeader_, w, h, 1) ||
      !fxpix::Covers(dstHeader_, w, h, dstHeader_.nChannels) || !fxpix::ArgCovers(mask, w, h, Gray))
    return 0;
  int depth = dstHeader_.depth, mdepth = mask->GetDepth();
  if ((depth & kUnsigned) == 8 && Bytes(mdepth) == 1) {
    // Dividing by 256 instead of 255 means a mask of 255 lowers slightly: 200 * 255 >> 8 = 199.
    EachPixel<uint8_t, uint8_t>(srcHeader_, dstHeader_, *mask, w, h, 1,
                                [](const uint8_t* s, uint8_t m, uint8_t* d) { *d = static_cast<uint8_t>((*s * m) >> 8); });
  } else if (depth == IPL_DEPTH_16U && Bytes(mdepth) == 2) {
    // The unsigned cast is needed because both factors would otherwise promote to int, and 65535 *
    // 65535 does not fit there.
    EachPixel<uint16_t, uint16_t>(
        srcHeader_, dstHeader_, *mask, w, h, 1,
        [](const uint16_t* s, uint16_t m, uint16_t* d) { *d = static_cast<uint16_t>((uint32_t{*s} * m) >> 16); });
  } else if (depth == IPL_DEPTH_16S && mdepth == IPL_DEPTH_16S) {
    // Halving both factors and shifting by 14 amounts to dividing the product by 65536. A sample
    // of 20000 with a mask of 16384 gives 10000 * 8192 >> 14 = 5000.
    EachPixel<int16_t, int16_t>(srcHeader_, dstHeader_, *mask, w, h, 1, [](const int16_t* s, int16_t m, int16_t* d) {
      *d = static_cast<int16_t>(((*s >> 1) * (m >> 1)) >> 14);
    });
  } else if (depth == IPL_DEPTH_16S && mdepth == IPL_DEPTH_16U) {
    EachPixel<int16_t, uint16_t>(srcHeader_, dstHeader_, *mask, w, h, 1,
                                 [](const int16_t* s, uint16_t m, int16_t* d) {
                                   *d = static_cast<int16_t>(((*s >> 1) * (m >> 1)) >> 14);
                                 });
  }
  return EndOperation();
}

namespace {

// The tests shared by the map operations: equal depths, four channels on
// both sides, a gray map covering the working area.
bool MapFits(const IplImage& src, const IplImage& dst, const CFxImage* map, int w, int h) {
  // ArgCovers also rejects a null map, so callers may dereference it once this test has passed.
  return src.depth == dst.depth && fxpix::Covers(src, w, h, 4) && fxpix::Covers(dst, w, h, 4) &&
         fxpix::ArgCovers(map, w, h, CFxImage::Gray);
}

// Runs f(s, m, d) with T the image sample type and m read signed (16-bit
// maps) or unsigned (8-bit maps); other sizes write nothing.
template <typename F>
void ByMap(const IplImage& src, const IplImage& dst, const CFxImage& map, int w, int h, F f) {
  // The sizes are also passed to f as numbers, since f picks its scaling from them. Two-byte
  // images are read as unsigned whatever their sign bit.
  int size = Bytes(dst.depth), msize = Bytes(map.GetDepth());
  if (size == 2 && msize == 2) EachPixel<uint16_t, int16_t>(src, dst, map, w, h, 4, [&](auto s, int m, auto d) { f(s, m, d, 2, 2); });
  if (size == 2 && msize == 1) EachPixel<uint16_t, uint8_t>(src, dst, map, w, h, 4, [&](auto s, int m, auto d) { f(s, m, d, 2, 1); });
  if (size == 1 && msize == 2) EachPixel<uint8_t, int16_t>(src, dst, map, w, h, 4, [&](auto s, int m, auto d) { f(s, m, d, 1, 2); });
  if (size == 1 && msize == 1) EachPixel<uint8_t, uint8_t>(src, dst, map, w, h, 4, [&](auto s, int m, auto d) { f(s, m, d, 1, 1); });
}

}  // namespace

int CFxImage::OffsetByMap(CFxImage* map) {
  if (!BeginOperation()) return 0;
  int w = GetWidth(), h = GetRows();
  if (!MapFits(srcHeader_, dstHeader_, map, w, h)) return 0;
  ByMap(srcHeader_, dstHeader_, *map, w, h, [](auto s, int m, auto d, int size, int msize) {
    using T = std::remove_cv_t<std::remove_pointer_t<decltype(d)>>;
    // The four scalings agree with each other. A 16-bit map is neutral at 0 and an 8-bit map at
    // 128, so map values 1024 and 160 both mean +64 on an 8-bit image and +16384 on a 16-bit one.
    int off = size == 2 ? (msize == 2 ? 16 * m : 512 * (m - 128)) : (msize == 2 ? m >> 4 : 2 * (m - 128));
    int64_t hi = size == 2 ? 65535 : 255;
    for (int c = 0; c < 3; ++c) d[c] = static_cast<T>(Clamp(int64_t{s[c]} + off, 0, hi));
    d[3] = s[3];
  });
  return EndOperation();
}

// Each colour sample is multiplied by the gain g / 2^n, and alpha is copied. The gain is 1 at map
// value 0 for 16-bit maps and at 128 for 8-bit maps, and it reaches 0 at -2048 and 64.
int CFxImage::ModulateByMap(CFxImage* map) {
  if (!BeginOperation()) return 0;
  int w = GetWidth(), h = GetRows();
  if (!MapFits(srcHeader_, dstHeader_, map, w, h)) return 0;
  ByMap(srcHeader_, dstHeader_, *map, w, h, [](auto s, int m, auto d, int size, int msize) {
    using T = std::remove_cv_t<std::remove_pointer_t<decltype(d)>>;
    int g, n;
    if (msize == 1) {
      g = m < 64 ? 0 : 2 * m - 128;
      n = 7;
    } else if (size == 2) {
      g = m < -2048 ? 0 : m + 2048;
      n = 11;
    } else {
      // This is the gain of the branch above with three fewer fraction bits: m = 1024 gives 384 /
      // 256 = 1.5 here and 3072 / 2048 = 1.5 there.
      g = m < -2048 ? 0 : (m >> 3) + 256;
      n = 8;
    }
    int64_t hi = size == 2 ? 65535 : 255;
    // The product needs 64 bits, because a gain of 34815 times a sample of 65535 exceeds the int
    // range.
    for (int c = 0; c < 3; ++c) d[c] = static_cast<T>(Clamp((int64_t{g} * s[c]) >> n, 0, hi));
    d[3] = s[3];
  });
  return EndOperation();
}

int CFxImage::LightenDarkenByMap(CFxImage* map, uint32_t colour) {
  if (!BeginOperation()) return 0;
  int w = GetWidth(), h = GetRows();
  if (!MapFits(srcHeader_, dstHeader_, map, w, h)) return 0;
  int k[4];
  // The lowest byte of the colour belongs to channel 0.
  for (int c = 0; c < 4; ++c) k[c] = static_cast<int>((colour >> (8 * c)) & 0xFF);
  // These 16-bit halves serve only 16-bit images with an 8-bit map, where they are the targets of
  // channels 0 and 1; channels 2 and 3 fade to 0.
  int64_t klo = colour & 0xFFFF, khi = colour >> 16;
  // The row kernel reads four pixels before storing them, so it is used only if both images share
  // one layout or do not overlap. Otherwise the per-pixel path below does the same arithmetic.
  if (Bytes(dstHeader_.depth) == 1 && Bytes(map->GetDepth()) == 2 && fxpix::SameRowsOrApart(srcHeader_, dstHeader_)) {
    RunRowBands(h, [&](int first, int end) {
      for (int y = first; y < end; ++y)
        fxcombine::LightenDarkenRow8({RowAt<const uint8_t>(srcHeader_, y), ArgRow<const int16_t>(*map, y),
                                      RowAt<uint8_t>(dstHeader_, y), w},
                                     k);
    });
    return EndOperation();
  }
  ByMap(srcHeader_, dstHeader_, *map, w, h, [&](auto s, int64_t m, auto d, int size, int msize) {
    using T = std::remove_cv_t<std::remove_pointer_t<decltype(d)>>;
    if (size == 2 && msize == 2) {
      if (m == 0) {
        for (int c = 0; c < 4; ++c) d[c] = s[c];
      } else if (m >= 4096) {
        for (int c = 0; c < 4; ++c) d[c] = static_cast<T>(0xFFFF);
      } else if (m > 0) {
        // The weights sum to 65536 and the target is full scale, not the colour argument. For m =
        // 2048 a sample of 0 becomes 65535 * 32769 >> 16 = 32768.
        int64_t wt = 65535 - 16 * m;
        for (int c = 0; c < 4; ++c) d[c] = static_cast<T>((s[c] * wt + 65535 * (16 * m + 1)) >> 16);
      } else {
        int64_t v = std::min<int64_t>(-16 * m, 65535);
        for (int c = 0; c < 3; ++c) d[c] = static_cast<T>((s[c] * (65535 - v)) >> 16);
        d[3] = static_cast<T>((s[3] * (65535 - v) + 65535 * (v + 1)) >> 16);
      }
    } else if (size == 1 && msize == 2) {
      // ByMap instantiates this lambda for 16-bit samples too, and those pointers would not fit
      // the 8-bit row function. The runtime size test alone would not keep that code from being
      // compiled.
      if constexpr (sizeof(T) == 1) {
        const int16_t m16 = static_cast<int16_t>(m);
        fxcombine::reference::LightenDarkenRow8({s, &m16, d, 1}, k);
      }
    } else if (size == 1) {
      // 8-bit map: weights and results kept inside the sample range.
      int64_t wt = Clamp(2 * m - 255, 0, 255);
      for (int c = 0; c < 4; ++c) d[c] = static_cast<T>(Clamp((s[c] * wt + k[c] * (256 - wt)) >> 8, 0, 255));
    } else {
      int64_t l = Clamp(512 * m - 65535, 0, 65535);
      d[0] = static_cast<T>(Clamp((s[0] * l + klo * (65536 - l)) >> 16, 0, 65535));
      d[1] = static_cast<T>(Clamp((s[1] * l + khi * (65536 - l)) >> 16, 0, 65535));
      for (int c = 2; c < 4; ++c) d[c] = static_cast<T>((s[c] * l) >> 16);
    }
  });
  return EndOperation();
}

namespace {

// Runs one combination with a second colour image; 0 when the tests fail.
int Combine(const IplImage& src, const IplImage& dst, const CFxImage* other, int w, int h, Op op, float amount,
            float threshold) {
  if (src.depth != dst.depth || !fxpix::Covers(src, w, h, 4) || !fxpix::Covers(dst, w, h, 4) ||
      !fxpix::ArgCovers(other, w, h, CFxImage::Color))
    return 0;
  int size = Bytes(op == Op::Scale ? src.depth : dst.depth);
  // Answers 1 although nothing is written, so the calling method still goes on to EndOperation.
  if (size != Bytes(other->GetDepth()) || size > 2) return 1;
  int hi = size == 2 ? 65535 : 255;
  // For Scale, amount is the gain and goes through the same factor of 255, so a gain of 1
  // multiplies by 255 / 256.
  CombineArgs k{op, fxpix::TruncAmount(double{amount} * 255), 0};
  if (op == Op::Cored || op == Op::SoftCore || op == Op::Folded)
    k.t = fxpix::TruncSat(double{threshold} * hi, 0, hi);
  if (op == Op::Scale) {
    // The offset is a fraction of the sample range, and for signed 16-bit images that range ends
    // at 32767.
    double scale = size == 1 ? 255 : src.depth == IPL_DEPTH_16S ? 32767 : 65535;
    k.t = fxpix::TruncAmount(double{threshold} * scale);
  }
  if (size == 1) CombineRows<uint8_t>(src, dst, *other, w, h, k);
  else if (op == Op::Scale && src.depth == IPL_DEPTH_16S) {
    // Signed samples: d from signed values, the result clamped to 0..65535.
    RunRowBands(h, [&](int first, int end) {
      for (int y = first; y < end; ++y) {
        const int16_t* s = RowAt<const int16_t>(src, y);
        const int16_t* o = ArgRow<const int16_t>(*other, y);
        uint16_t* d = RowAt<uint16_t>(dst, y);
        for (int x = 0; x < w * 4; x += 4) {
          for (int c = 0; c < 3; ++c) d[x + c] = static_cast<uint16_t>(CombineSample(k, s[x + c], o[x + c], 65535));
          d[x + 3] = static_cast<uint16_t>(o[x + 3]);
        }
      }
    });
  } else {
    // The remaining 16-bit cases read their samples as unsigned, signed depths included.
    CombineRows<uint16_t>(src, dst, *other, w, h, k);
  }
  return 1;
}

}  // namespace

// The name argument carries the complete parameter list, and the body relies on its image
// parameter being called other.
#define FX_COMBINE(name, op, arg1, arg2)                                                           \
  int CFxImage::name {                                                                             \
    if (!BeginOperation()) return 0;                                                               \
    if (!Combine(srcHeader_, dstHeader_, other, GetWidth(), GetRows(), op, arg1, arg2)) return 0; \
    return EndOperation();                                                                         \
  }

FX_COMBINE(AddDifference(CFxImage* other, float amount), Op::Add, amount, 0)
FX_COMBINE(AddDifferenceCored(CFxImage* other, float threshold), Op::Cored, 0, threshold)
FX_COMBINE(AddDifferenceSoftCore(CFxImage* other, float threshold), Op::SoftCore, 0, threshold)
FX_COMBINE(SubtractDifferenceFolded(CFxImage* other, float threshold), Op::Folded, 0, threshold)
FX_COMBINE(DarkenToward(CFxImage* other, float amount), Op::Darken, amount, 0)
FX_COMBINE(LightenToward(CFxImage* other, float amount), Op::Lighten, amount, 0)
FX_COMBINE(ScaleDifference(CFxImage* other, float gain, float offset), Op::Scale, gain, offset)

#undef FX_COMBINE
