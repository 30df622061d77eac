/*
 * Converts the pixels of a four-channel image between RGB and HSV, HLS, YUV, XYZ or YCrCb, picked
 * by a mode number. CFxImage::ConvertColorSpace checks the headers and runs ConvertKernel over
 * bands of rows. Where the layout and build allow, 8-bit RGB and HSV go through row converters
 * that work directly on four-channel pixels, with lookups in the shared Tables8. The rest is
 * packed to three channels in scratch, converted into the destination by IPL or HsvToRgb, and
 * unpacked with its alpha. The first component ends in channel 2, so HSV lies as V, S, H, alpha.
 */
#include "mapfx/core/image/colour_space.h"

#include <cstdlib>
#include <cstring>

#include "mapfx/core/image/image.h"
#include "mapfx/core/image/ipl_bands.h"
#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/pixel.h"
#include "platform/imaging/simd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Sector i and fraction f of hue h (h >= M counts as 0).
template <uint32_t M>
inline void HueSector(uint32_t h, int& i, uint32_t& f) {
  // In exact arithmetic the fraction is the whole number 6h - iM; in doubles it can land just
  // below, and the cast then drops one. Rearranging these steps can therefore change results by 1.
  // Hue 100 of 255 lies at about 2.35, which is sector 2 with a fraction of about 90.
  const double sixth = 6.0 / M;
  // A hue of M is the full circle, the same as 0. This also keeps the sector at 5 or below.
  if (h >= M) h = 0;
  double u = h * sixth;
  i = static_cast<int>(u);
  f = static_cast<uint32_t>((u - i) * M);
}

// The three samples of one pixel from its sector, fraction, saturation and value.
template <typename T, uint32_t M, int n>
inline void FromSector(int i, uint32_t f, uint32_t sat, uint32_t v, T* d) {
  if (sat == 0) {
    d[0] = d[1] = d[2] = static_cast<T>(v);
    return;
  }
  // The shifts divide by 256 or 65536 where the scale is M, so results can fall slightly low: at 8
  // bits f = 0 and sat = v = 255 give p = 0, q = 254, t = 0. The largest 16-bit product, 65535 x
  // 65535 = 4294836225, still fits uint32_t.
  uint32_t p = ((M - sat) * v) >> n;
  uint32_t q = ((M - ((f * sat) >> n)) * v) >> n;
  uint32_t t = ((M - (((M - f) * sat) >> n)) * v) >> n;
  uint32_t out[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  // The rows of out are r, g, b for sectors 0 to 5; a sector outside that range is held to the
  // nearest.
  const uint32_t* o = out[i < 0 ? 0 : i > 5 ? 5 : i];
  for (int c = 0; c < 3; ++c) d[c] = static_cast<T>(o[c]);
}

template <typename T>
void HsvRows(const IplImage& hsv, const IplImage& rgb) {
  constexpr uint32_t M = sizeof(T) == 1 ? 255 : 65535;
  constexpr int n = sizeof(T) == 1 ? 8 : 16;
  for (int y = 0; y < hsv.height; ++y) {
    const T* s = fxpix::RowAt<const T>(hsv, y);
    T* d = fxpix::RowAt<T>(rgb, y);
    for (int x = 0; x < 3 * hsv.width; x += 3) {
      int i = 0;
      uint32_t f = 0;
      if (s[x + 1] != 0) HueSector<M>(s[x], i, f);
      FromSector<T, M, n>(i, f, s[x + 1], s[x + 2], d + x);
    }
  }
}

// Per 8-bit sample: its value / 255 and, as a hue, its sector and fraction.
struct Tables8 {
  double unit[256];
  int sector[256];
  uint32_t fraction[256];
  Tables8() {
    for (int k = 0; k < 256; ++k) {
      unit[k] = k / 255.0;
      HueSector<255>(static_cast<uint32_t>(k), sector[k], fraction[k]);
    }
  }
};

// Built on the first call. C++ runs this initialization once even when bands arrive here together,
// and the tables are only read afterwards.
const Tables8& Eight() {
  static const Tables8 tables;
  return tables;
}

#if defined(__SSE2__)

inline __m128d Select(__m128d m, __m128d a, __m128d b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }

// Hue, saturation and value of two pixels, each lane by the scalar steps
// (max, min, the hue's division by the spread and by 6, the saturation's by
// the maximum), then x 255 + 0.5 truncated, as the pixels' words.
inline __m128i HsvWords(__m128d r, __m128d g, __m128d b) {
  const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd(1.0);
  const __m128d mx = _mm_max_pd(r, _mm_max_pd(g, b)), mn = _mm_min_pd(r, _mm_min_pd(g, b));
  const __m128d d = _mm_sub_pd(mx, mn);
  // Red is tested before green, so a tie for the maximum counts as red, then as green.
  const __m128d isR = _mm_cmpeq_pd(mx, r), isG = _mm_cmpeq_pd(mx, g);
  const __m128d num = Select(isR, _mm_sub_pd(g, b), Select(isG, _mm_sub_pd(b, r), _mm_sub_pd(r, g)));
  const __m128d spread = _mm_cmpgt_pd(d, zero), lit = _mm_cmpgt_pd(mx, zero);
  // Gray pixels have no spread; they divide by one here and have their hue cleared below.
  const __m128d q = _mm_div_pd(num, Select(spread, d, one));
  // The hue in sixths: green is centred on 2, blue on 4, and red can go negative and wraps by
  // adding 1 after the division. For r = 1, g = 0, b = 0.5 that is -0.5 / 6 + 1 = 0.9167, which
  // becomes 234 of 255.
  __m128d h = Select(isR, q, _mm_add_pd(Select(isG, _mm_set1_pd(2.0), _mm_set1_pd(4.0)), q));
  h = _mm_div_pd(h, _mm_set1_pd(6.0));
  h = Select(_mm_cmplt_pd(h, zero), _mm_add_pd(h, one), h);
  h = _mm_and_pd(spread, h);
  const __m128d s = _mm_and_pd(lit, _mm_div_pd(d, Select(lit, mx, one)));
  const __m128d scale = _mm_set1_pd(255.0), half = _mm_set1_pd(0.5);
  auto level = [&](__m128d x) { return _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(x, scale), half)); };
  // Value goes to byte 0, saturation to byte 1, hue to byte 2. Each is at most 255, so none spills
  // into the next, and byte 3 stays 0 for the caller to add the alpha.
  return _mm_or_si128(_mm_or_si128(level(mx), _mm_slli_epi32(level(s), 8)), _mm_slli_epi32(level(h), 16));
}

#if defined(__i386__) || defined(__x86_64__)

FXI_WIDE inline __m256d Select4(__m256d m, __m256d a, __m256d b) {
  return _mm256_or_pd(_mm256_and_pd(m, a), _mm256_andnot_pd(m, b));
}

// x 255 + 0.5, truncated.
FXI_WIDE inline __m128i Level4(__m256d x) {
  return _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(x, _mm256_set1_pd(255.0)), _mm256_set1_pd(0.5)));
}

// The values of channel c of four pixels.
FXI_WIDE inline __m256d Channel4(const double* u, const uint8_t* p, int c) {
  return _mm256_set_pd(u[p[12 + c]], u[p[8 + c]], u[p[4 + c]], u[p[c]]);
}

// HsvWords on four pixels: each lane the same steps in the same order.
FXI_WIDE inline __m128i HsvWords4(__m256d r, __m256d g, __m256d b) {
  // One row can be converted partly here and partly by HsvWords, so a change to either has to be
  // made in both, or pixels at the end of the row would differ.
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0);
  const __m256d mx = _mm256_max_pd(r, _mm256_max_pd(g, b)), mn = _mm256_min_pd(r, _mm256_min_pd(g, b));
  const __m256d d = _mm256_sub_pd(mx, mn);
  const __m256d isR = _mm256_cmp_pd(mx, r, _CMP_EQ_OQ), isG = _mm256_cmp_pd(mx, g, _CMP_EQ_OQ);
  const __m256d num =
      Select4(isR, _mm256_sub_pd(g, b), Select4(isG, _mm256_sub_pd(b, r), _mm256_sub_pd(r, g)));
  const __m256d spread = _mm256_cmp_pd(d, zero, _CMP_GT_OS), lit = _mm256_cmp_pd(mx, zero, _CMP_GT_OS);
  const __m256d q = _mm256_div_pd(num, Select4(spread, d, one));
  __m256d h = Select4(isR, q, _mm256_add_pd(Select4(isG, _mm256_set1_pd(2.0), _mm256_set1_pd(4.0)), q));
  h = _mm256_div_pd(h, _mm256_set1_pd(6.0));
  h = Select4(_mm256_cmp_pd(h, zero, _CMP_LT_OS), _mm256_add_pd(h, one), h);
  h = _mm256_and_pd(spread, h);
  const __m256d s = _mm256_and_pd(lit, _mm256_div_pd(d, Select4(lit, mx, one)));
  return _mm_or_si128(_mm_or_si128(Level4(mx), _mm_slli_epi32(Level4(s), 8)), _mm_slli_epi32(Level4(h), 16));
}

// Four pixels at a time; answers the pixels done.
FXI_WIDE int RgbToHsvRow8Wide(const uint8_t* in, uint8_t* out, int width) {
  const double* u = Eight().unit;
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const uint8_t* p = in + 4 * x;
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i w = HsvWords4(Channel4(u, p, 2), Channel4(u, p, 1), Channel4(u, p, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_or_si128(w, _mm_and_si128(px, alpha)));
  }
  return x;
}

// HsvToRgbRow8's eight-pixel steps on sixteen pixels. The packs work in
// 128-bit halves, so the 16-bit lanes hold pixels 0-3, 8-11, 4-7, 12-15;
// the fractions and sectors are gathered and packed in the same order, and
// the unpacks at the end give pixels 0-7 and 8-15 back in order.
FXI_WIDE int HsvToRgbRow8Wide(const uint8_t* in, uint8_t* out, int width) {
  const Tables8& t = Eight();
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255), low = _mm256_set1_epi32(0xFF);
  const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    const uint8_t* p = in + 4 * x;
    const __m256i w0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i w1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i h0 = _mm256_and_si256(_mm256_srli_epi32(w0, 16), low), h1 = _mm256_and_si256(_mm256_srli_epi32(w1, 16), low);
    const __m256i v = _mm256_packs_epi32(_mm256_and_si256(w0, low), _mm256_and_si256(w1, low));
    const __m256i s = _mm256_packs_epi32(_mm256_and_si256(_mm256_srli_epi32(w0, 8), low),
                                         _mm256_and_si256(_mm256_srli_epi32(w1, 8), low));
    const int* fraction = reinterpret_cast<const int*>(t.fraction);
    const __m256i fr = _mm256_packs_epi32(_mm256_i32gather_epi32(fraction, h0, 4), _mm256_i32gather_epi32(fraction, h1, 4));
    const __m256i sectors = _mm256_packs_epi32(_mm256_i32gather_epi32(t.sector, h0, 4), _mm256_i32gather_epi32(t.sector, h1, 4));
    const __m256i held = _mm256_min_epi16(_mm256_max_epi16(sectors, zero), _mm256_set1_epi16(5));
    const __m256i gray = _mm256_cmpeq_epi16(s, zero);
    // Index 6 marks s = 0, where r, g and b are v.
    const __m256i sector = _mm256_or_si256(_mm256_and_si256(gray, _mm256_set1_epi16(6)), _mm256_andnot_si256(gray, held));
    // Products reach 255 x 255 = 65025, past the signed range of a 16-bit lane but not the
    // unsigned one, so the shift has to be the logical srli.
    const __m256i pv = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(full, s), v), 8);
    const __m256i fs = _mm256_srli_epi16(_mm256_mullo_epi16(fr, s), 8);
    const __m256i qv = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(full, fs), v), 8);
    const __m256i gs = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(full, fr), s), 8);
    const __m256i tv = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(full, gs), v), 8);
    __m256i is[7];
    for (int i = 0; i < 7; ++i) is[i] = _mm256_cmpeq_epi16(sector, _mm256_set1_epi16(static_cast<short>(i)));
    // Sectors 0..5 as FromSector lists them ({v, t, p}, {q, v, p}, ...), then s = 0.
    const __m256i rFrom[7] = {v, qv, pv, pv, tv, v, v}, gFrom[7] = {tv, v, v, qv, pv, pv, v},
                  bFrom[7] = {pv, pv, tv, v, v, qv, v};
    __m256i r = zero, g = zero, b = zero;
    // Each lane matches exactly one of the seven masks, so OR-ing the masked candidates picks one
    // of them.
    for (int i = 0; i < 7; ++i) {
      r = _mm256_or_si256(r, _mm256_and_si256(is[i], rFrom[i]));
      g = _mm256_or_si256(g, _mm256_and_si256(is[i], gFrom[i]));
      b = _mm256_or_si256(b, _mm256_and_si256(is[i], bFrom[i]));
    }
    // b and g share a 16-bit lane as bytes 0 and 1. Interleaved with r they form the bytes b, g,
    // r, 0, and the old alpha is OR-ed into the empty byte.
    const __m256i bg = _mm256_or_si256(b, _mm256_slli_epi16(g, 8));
    const __m256i o0 = _mm256_or_si256(_mm256_unpacklo_epi16(bg, r), _mm256_andnot_si256(colour, w0));
    const __m256i o1 = _mm256_or_si256(_mm256_unpackhi_epi16(bg, r), _mm256_andnot_si256(colour, w1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), o0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x + 32), o1);
  }
  return x;
}

#endif

#endif

}  // namespace

namespace fxhsv {

#if defined(__SSE2__)
// Converts one row of b, g, r, alpha bytes to v, s, h, alpha: four pixels at a time where wide
// vectors are available, then pairs, then a last odd pixel. The two rows may be the same, since
// each step reads its pixels before writing them.
void RgbToHsvRow8(const uint8_t* in, uint8_t* out, int width) {
  const double* u = Eight().unit;
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
#if defined(__SSE2__) && (defined(__i386__) || defined(__x86_64__))
  if (fxi::WideVectors()) x = RgbToHsvRow8Wide(in, out, width);
#endif
  for (; x + 2 <= width; x += 2) {
    const uint8_t* p = in + 4 * x;
    const __m128i px = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    const __m128i w = HsvWords(_mm_set_pd(u[p[6]], u[p[2]]), _mm_set_pd(u[p[5]], u[p[1]]), _mm_set_pd(u[p[4]], u[p[0]]));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * x), _mm_or_si128(w, _mm_and_si128(px, alpha)));
  }
  if (x < width) {
    const uint8_t* p = in + 4 * x;
    const int word = _mm_cvtsi128_si32(HsvWords(_mm_set1_pd(u[p[2]]), _mm_set1_pd(u[p[1]]), _mm_set1_pd(u[p[0]])));
    // Read before the copy, which would overwrite it when in and out are the same row.
    const uint8_t a = p[3];
    std::memcpy(out + 4 * x, &word, 4);
    out[4 * x + 3] = a;
  }
}
#endif

// The reverse of RgbToHsvRow8, in steps of sixteen, eight and one. The three use the same integer
// arithmetic as FromSector, so the point where one hands over to the next doesn't show. Without
// SSE2 the final loop does the whole row.
void HsvToRgbRow8(const uint8_t* in, uint8_t* out, int width) {
  const Tables8& t = Eight();
  int x = 0;
#if defined(__SSE2__) && (defined(__i386__) || defined(__x86_64__))
  if (fxi::WideVectors()) x = HsvToRgbRow8Wide(in, out, width);
#endif
#if defined(__SSE2__)
  // Eight pixels in 16-bit lanes: p, q, t as FromSector makes them (every
  // product below 65536), each channel picked by the sector, 6 where s is 0.
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), low = _mm_set1_epi32(0xFF);
  for (; x + 8 <= width; x += 8) {
    const uint8_t* p = in + 4 * x;
    const __m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    auto channel = [&](int c) {
      return _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(w0, 8 * c), low), _mm_and_si128(_mm_srli_epi32(w1, 8 * c), low));
    };
    const __m128i v = channel(0), s = channel(1);
    int16_t f[8], k[8];
    // The table lookups are done pixel by pixel, with the same clamp and the same 6 for s = 0 as
    // the gathers of the wide path.
    for (int i = 0; i < 8; ++i) {
      f[i] = static_cast<int16_t>(t.fraction[p[4 * i + 2]]);
      const int sector = t.sector[p[4 * i + 2]];
      k[i] = static_cast<int16_t>(p[4 * i + 1] == 0 ? 6 : sector < 0 ? 0 : sector > 5 ? 5 : sector);
    }
    const __m128i fr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f));
    const __m128i sector = _mm_loadu_si128(reinterpret_cast<const __m128i*>(k));
    auto times = [&](__m128i a, __m128i b) { return _mm_srli_epi16(_mm_mullo_epi16(a, b), 8); };
    const __m128i pv = times(_mm_sub_epi16(full, s), v);
    const __m128i qv = times(_mm_sub_epi16(full, times(fr, s)), v);
    const __m128i tv = times(_mm_sub_epi16(full, times(_mm_sub_epi16(full, fr), s)), v);
    __m128i is[7];
    for (int i = 0; i < 7; ++i) is[i] = _mm_cmpeq_epi16(sector, _mm_set1_epi16(static_cast<short>(i)));
    auto pick = [&](const __m128i (&from)[7]) {
      __m128i r = zero;
      for (int i = 0; i < 7; ++i) r = _mm_or_si128(r, _mm_and_si128(is[i], from[i]));
      return r;
    };
    // Sectors 0..5 as FromSector lists them ({v, t, p}, {q, v, p}, ...), then s = 0.
    const __m128i r = pick({v, qv, pv, pv, tv, v, v});
    const __m128i g = pick({tv, v, v, qv, pv, pv, v});
    const __m128i b = pick({pv, pv, tv, v, v, qv, v});
    const __m128i a0 = _mm_andnot_si128(_mm_set1_epi32(0x00FFFFFF), w0), a1 = _mm_andnot_si128(_mm_set1_epi32(0x00FFFFFF), w1);
    // Bytes 0, 1, 2 of each pixel: b, g, r.
    const __m128i bg = _mm_or_si128(b, _mm_slli_epi16(g, 8));
    const __m128i o0 = _mm_or_si128(_mm_unpacklo_epi16(bg, r), a0), o1 = _mm_or_si128(_mm_unpackhi_epi16(bg, r), a1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), o0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x + 16), o1);
  }
#endif
  for (; x < width; ++x) {
    const uint8_t* p = in + 4 * x;
    const uint32_t h = p[2], s = p[1], v = p[0];
    const uint8_t a = p[3];
    uint8_t rgb[3];
    FromSector<uint8_t, 255, 8>(t.sector[h], t.fraction[h], s, v, rgb);
    uint8_t* o = out + 4 * x;
    o[0] = rgb[2], o[1] = rgb[1], o[2] = rgb[0], o[3] = a;
  }
}

}  // namespace fxhsv

// Null or mismatched images are left alone without notice, as are depths other than unsigned 8 and
// 16 bits. Both images need three channels and equal sizes.
void HsvToRgb(const IplImage* hsv, IplImage* rgb) {
  if (!hsv || !rgb || !hsv->imageData || !rgb->imageData || hsv->nChannels != 3 || rgb->nChannels != 3) return;
  if (hsv->depth != rgb->depth || hsv->width != rgb->width || hsv->height != rgb->height) return;
  if (hsv->depth == IPL_DEPTH_8U) HsvRows<uint8_t>(*hsv, *rgb);
  else if (hsv->depth == IPL_DEPTH_16U) HsvRows<uint16_t>(*hsv, *rgb);
}

namespace {

// Four bytes are copied, three letters and their terminator, so model has to be a string of three
// letters. The pixels aren't touched.
void Describe(IplImage& h, const char* model) {
  h.nChannels = 3;
  h.alphaChannel = 0;
  std::memcpy(h.colorModel, model, 4);
  std::memcpy(h.channelSeq, model, 4);
}

// Channels 2, 1, 0 of each pixel into the RGB part of a scratch row, alpha
// into its alpha part (at byte 3t/4); Unpack puts the three converted
// samples back into channels 2, 1, 0 from the last pixel to the first.
template <typename T>
void Pack(const IplImage& src, uint8_t* scratch, int t) {
  for (int y = 0; y < src.height; ++y) {
    const T* s = fxpix::RowAt<const T>(src, y);
    T* rgb = reinterpret_cast<T*>(scratch + static_cast<size_t>(y) * t);
    // t is 4 x width x bytes rounded up to a multiple of 8, so 3t/4 lies at or past the end of the
    // colour samples and is even, as uint16_t needs. With 5 pixels of one byte t is 24: colour
    // takes bytes 0 to 14 and alpha 18 to 22.
    T* alpha = reinterpret_cast<T*>(scratch + static_cast<size_t>(y) * t + 3 * t / 4);
    for (int x = 0; x < src.width; ++x) {
      rgb[3 * x] = s[4 * x + 2];
      rgb[3 * x + 1] = s[4 * x + 1];
      rgb[3 * x + 2] = s[4 * x];
      alpha[x] = s[4 * x + 3];
    }
  }
}

template <typename T>
void Unpack(const IplImage& dst, const uint8_t* scratch, int t, int w, int h) {
  for (int y = 0; y < h; ++y) {
    T* d = fxpix::RowAt<T>(dst, y);
    const T* alpha = reinterpret_cast<const T*>(scratch + static_cast<size_t>(y) * t + 3 * t / 4);
    // The three-channel samples lie packed at the start of the same row they are spread over.
    // Pixel x is written at 4x to 4x + 3, and going backwards the samples still to be read lie
    // below 3x.
    for (int x = w - 1; x >= 0; --x) {
      // Held in locals because near the row's start a pixel overlaps its own samples: pixel 1
      // reads 3 to 5 and writes 4 to 7.
      T c0 = d[3 * x], c1 = d[3 * x + 1], c2 = d[3 * x + 2];
      d[4 * x + 2] = c0;
      d[4 * x + 1] = c1;
      d[4 * x] = c2;
      d[4 * x + 3] = alpha[x];
    }
  }
}

// One conversion over rows first..end-1: each row is packed, converted and
// unpacked on its own, so bands of rows run apart.
struct ConvertJob {
  IplImage src, dst;  // the operation's headers, four channels
  uint8_t* scratch;   // t bytes a row
  int t, bytes;
  unsigned mode;
  void (*row)(const uint8_t*, uint8_t*, int);  // converts the pixels where they stand, or null
};

// The conversion of rows where they stand, for 8-bit RGB to HSV and back over the same rows or apart.
auto RowConversion(const IplImage& src, const IplImage& dst, int bytes, unsigned mode) -> void (*)(const uint8_t*, uint8_t*, int) {
  // Null sends the rows through scratch: other depths, other modes, rows that overlap in a
  // different layout, and RGB to HSV when built without SSE2.
  if (bytes != 1 || !fxpix::SameRowsOrApart(src, dst)) return nullptr;
#if defined(__SSE2__)
  if (mode == 0) return fxhsv::RgbToHsvRow8;
#endif
  return mode == 4 ? fxhsv::HsvToRgbRow8 : nullptr;
}

// Runs on one band, from first up to but not including end. Both paths have to call FinishBand
// before returning.
unsigned ConvertKernel(BandWork* work) {
  const ConvertJob& j = *static_cast<const ConvertJob*>(work->params);
  if (j.row) {
    for (int y = work->first; y < work->end; ++y)
      j.row(fxpix::RowAt<const uint8_t>(j.src, y), fxpix::RowAt<uint8_t>(j.dst, y), j.src.width);
    FinishBand(work);
    return 0;
  }
  const int rows = work->end - work->first;
  IplImage src = j.src, dst = j.dst;
  src.imageData = src.imageDataOrigin = j.src.imageData + static_cast<ptrdiff_t>(work->first) * j.src.widthStep;
  dst.imageData = dst.imageDataOrigin = j.dst.imageData + static_cast<ptrdiff_t>(work->first) * j.dst.widthStep;
  src.height = dst.height = rows;
  src.imageSize = src.widthStep * rows;
  dst.imageSize = dst.widthStep * rows;
  // Row y of the image owns row y of the scratch, so bands don't meet there.
  uint8_t* scratch = j.scratch + static_cast<size_t>(work->first) * j.t;
  if (j.bytes == 1) Pack<uint8_t>(src, scratch, j.t);
  else Pack<uint16_t>(src, scratch, j.t);
  Describe(src, "RGB");
  // The destination now counts as three-channel with its old stride, so the conversion leaves
  // packed samples at the start of each row for Unpack to spread.
  Describe(dst, "RGB");
  src.imageData = src.imageDataOrigin = scratch;
  src.widthStep = j.t;
  src.imageSize = j.t * rows;
  // Colour model of the input by mode: 0 to 3 and 8 start from RGB, the others convert back to it.
  static const char* const kFrom[10] = {"RGB", "RGB", "RGB", "RGB", "HSV", "HLS", "YUV", "XYZ", "RGB", "YCr"};
  if (j.mode < 10) Describe(src, kFrom[j.mode]);
  switch (j.mode) {
    case 0: iplRGB2HSV(&src, &dst); break;
    case 1: iplRGB2HLS(&src, &dst); break;
    case 2: iplRGB2YUV(&src, &dst); break;
    case 3: iplRGB2XYZ(&src, &dst); break;
    case 4: HsvToRgb(&src, &dst); break;
    case 5: iplHLS2RGB(&src, &dst); break;
    case 6: iplYUV2RGB(&src, &dst); break;
    case 7: iplXYZ2RGB(&src, &dst); break;
    case 8: iplRGB2YCrCb(&src, &dst); break;
    case 9: iplYCrCb2RGB(&src, &dst); break;
    default: break;
  }
  if (j.bytes == 1) Unpack<uint8_t>(dst, scratch, j.t, dst.width, rows);
  else Unpack<uint16_t>(dst, scratch, j.t, dst.width, rows);
  FinishBand(work);
  return 0;
}

}  // namespace

// Answers 0 whether the conversion ran or was refused. Gray images are refused, as are headers
// without four channels and samples of other than one or two bytes.
int CFxImage::ConvertColorSpace(unsigned mode) {
  if (GetKind() == Gray || !BeginOperation()) return 0;
  const int bytes = iplBytesPerSample(srcHeader_.depth);
  if ((bytes != 1 && bytes != 2) || srcHeader_.nChannels != 4 || dstHeader_.nChannels != 4) return 0;
  const int w = srcHeader_.width, h = srcHeader_.height;
  if (!fxpix::Covers(dstHeader_, w, h, 4) || iplBytesPerSample(dstHeader_.depth) != bytes) return 0;
  const int t = (4 * w * bytes + 7) / 8 * 8;
  IplImage dst = dstHeader_;
  dst.width = w;
  dst.height = h;  // the source's rows, as the conversion reads them
  const auto row = RowConversion(srcHeader_, dst, bytes, mode);
  uint8_t* scratch = row ? nullptr : KeptScratch(static_cast<size_t>(t) * h);
  if (!row && !scratch) return 0;
  ConvertJob job{srcHeader_, dst, scratch, t, bytes, mode, row};
  // The bands reach job through a pointer into this stack frame, so RunBands has to be done with
  // them before it returns.
  RunBands(h, ConvertKernel, &job);
  EndOperation();
  return 0;
}
