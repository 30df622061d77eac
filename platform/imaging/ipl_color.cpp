// iplColorToGray and the colour-space conversions (formulas in ipl.h).
#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "platform/imaging/ipl.h"
#include "platform/imaging/ipl_region.h"
#include "platform/imaging/simd.h"

using fxi::Region;

namespace {

// Gray of one row of 8-bit 4-channel pixels, weights (w0, wg, w2) on bytes
// 0, 1, 2; SSE2 16-bit multiply-adds four pixels at a time (the green weight
// above 2^15 is taken as wg − 65536 plus g << 16), the same sums as the plain loop.
[[gnu::noinline]] void GrayRow4(const uint8_t* __restrict in, uint8_t* __restrict out, int width, uint32_t w0, uint32_t wg,
                                uint32_t w2) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi32(32768);
  // As a signed 16-bit value the green weight 46869 becomes −18667; the 65536 × g taken away here
  // is put back by the shift of g by 16 below. The fourth weight is 0, so byte 3 never counts.
  const auto a = static_cast<int16_t>(w0), b = static_cast<int16_t>(static_cast<int32_t>(wg) - 65536),
             c = static_cast<int16_t>(w2);
  const __m128i k = _mm_setr_epi16(a, b, c, 0, a, b, c, 0);
  for (; x + 4 <= width; x += 4) {
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
    // The multiply-add leaves two partial sums per pixel, bytes 0 and 1 in the even lane and byte
    // 2 in the odd one. The two shuffles gather even and odd lanes so that one addition completes
    // four pixels.
    const __m128 lo = _mm_castsi128_ps(_mm_madd_epi16(_mm_unpacklo_epi8(px, zero), k));
    const __m128 hi = _mm_castsi128_ps(_mm_madd_epi16(_mm_unpackhi_epi8(px, zero), k));
    __m128i sum = _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0))),
                                _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))));
    const __m128i g = _mm_and_si128(_mm_srli_epi32(px, 8), _mm_set1_epi32(0xFF));
    // With g × 65536 restored the sum is non-negative and below 2^24, so the logical shift gives
    // 0..255 and the packs below never clamp.
    sum = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(sum, _mm_slli_epi32(g, 16)), round), 16);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(sum, zero), zero);
    const int32_t four = _mm_cvtsi128_si32(bytes);
    std::memcpy(out + x, &four, 4);
  }
#endif
  // Takes the last width % 4 pixels, or the whole row without SSE2.
  for (; x < width; ++x)
    out[x] = static_cast<uint8_t>((w0 * in[4 * x] + wg * in[4 * x + 1] + w2 * in[4 * x + 2] + 32768u) >> 16);
}

// The same sums eight pixels at a time in 32-bit lanes (AVX2 multiplies them directly).
FXI_WIDE [[gnu::noinline]] void GrayRow4Wide(const uint8_t* __restrict in, uint8_t* __restrict out, int width, uint32_t w0,
                                             uint32_t wg, uint32_t w2) {
  using I = fxi::Lanes<8>::I;
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    I px;
    std::memcpy(&px, in + 4 * x, sizeof px);
    // Sums below 2^31: the weights add up to 2^16.
    const I sum = static_cast<int32_t>(w0) * (px & 0xFF) + static_cast<int32_t>(wg) * ((px >> 8) & 0xFF) +
                  static_cast<int32_t>(w2) * ((px >> 16) & 0xFF) + 32768;
    // Bytes 0..3 of each 128-bit half: the eight grays.
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(__m256i(sum >> 16), __m256i{}), __m256i{});
    // The packs work within each 128-bit half, so pixels 4..7 have to be fetched from the upper
    // half and stored separately.
    const int32_t lo = _mm_cvtsi128_si32(_mm256_castsi256_si128(bytes)), hi = _mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1));
    std::memcpy(out + x, &lo, 4), std::memcpy(out + x + 4, &hi, 4);
  }
  for (; x < width; ++x)
    out[x] = static_cast<uint8_t>((w0 * in[4 * x] + wg * in[4 * x + 1] + w2 * in[4 * x + 2] + 32768u) >> 16);
}

}  // namespace

void iplColorToGray(IplImage* src, IplImage* dst) {
  Region s, d;
  // The source needs at least three channels and no selected channel; the destination has a single
  // channel, which may be selected as 1 or left unselected. Anything else returns with the
  // destination untouched.
  if (!fxi::SameType(src, dst, s, d) || s.channels < 3 || d.channels != 1 || d.coi > 1 || s.coi) return;
  if (s.type != fxi::Sample::U8 && s.type != fxi::Sample::U16) return;
  // Any sequence that does not start with RGB is taken as blue first.
  const bool rgb = std::memcmp(src->channelSeq, "RGB", 3) == 0;
  // Weights in 1/65536, close to the middle row of ToXyz (0.2127, 0.7152, 0.0722). They add up to
  // exactly 65536, so white stays white: (255 × 65536 + 32768) >> 16 = 255. Changing one means
  // adjusting another.
  const uint32_t wr = 13938, wg = 46869, wb = 4729;
  const uint32_t w0 = rgb ? wr : wb, w2 = rgb ? wb : wr;
  if (s.type == fxi::Sample::U8 && s.channels == 4) {
    const auto row = fxi::WideVectors() ? GrayRow4Wide : GrayRow4;
    for (int y = 0; y < d.height; ++y) row(s.Row<const uint8_t>(y), d.Row<uint8_t>(y), d.width, w0, wg, w2);
    return;
  }
  // The remaining formats take the plain loop. Unsigned 32 bits just hold the 16-bit case: 65535 ×
  // 65536 + 32768 = 4294934528, below 2^32.
  fxi::DispatchSample16(s.type, [&](auto t) {
    using T = decltype(t);
    const int C = s.channels;
    for (int y = 0; y < d.height; ++y) {
      const T* in = s.Row<const T>(y);
      T* out = d.Row<T>(y);
      for (int x = 0; x < d.width; ++x)
        out[x] = static_cast<T>((w0 * in[x * C] + wg * in[x * C + 1] + w2 * in[x * C + 2] + 32768u) >> 16);
    }
  });
}

namespace {

struct Rgb {
  double r, g, b;
};

// Each conversion maps three values in 0..1 to three values in 0..1.
using Convert = Rgb (*)(Rgb);

// The largest component picks the base (red 0, green 2, blue 4) and the other two give an offset
// of −1..1, scaled to a turn of 1. Grays have no hue and return 0. For (1, 0, 0.5) the offset is
// −0.5, so −0.0833 wraps to 0.9167.
double Hue(double r, double g, double b, double mx, double mn) {
  double d = mx - mn;
  if (d <= 0) return 0;
  double h = mx == r ? (g - b) / d : mx == g ? 2 + (b - r) / d : 4 + (r - g) / d;
  h /= 6;
  return h < 0 ? h + 1 : h;
}

Rgb FromHue(double h, double mx, double mn) {
  // Hexcone: position h (0..1) between the primaries at level mx over mn.
  double hh = (h >= 1 ? 0 : h) * 6;
  // A hue of 1 has been wrapped to 0, so i is 0..5 and the default case is sector 5. Hue 0.9167
  // gives i = 5 and f = 0.5, which at mx 1, mn 0 returns (1, 0, 0.5), undoing Hue.
  int i = static_cast<int>(hh);
  double f = hh - i, up = mn + (mx - mn) * f, down = mx - (mx - mn) * f;
  switch (i) {
    case 0: return {mx, up, mn};
    case 1: return {down, mx, mn};
    case 2: return {mn, mx, up};
    case 3: return {mn, down, mx};
    case 4: return {up, mn, mx};
    default: return {mx, mn, down};
  }
}

// The result carries hue, saturation and value in r, g and b. Black has mx = 0 and gets saturation
// 0 instead of a division by zero.
Rgb ToHsv(Rgb c) {
  double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  return {Hue(c.r, c.g, c.b, mx, mn), mx > 0 ? (mx - mn) / mx : 0, mx};
}

Rgb ToHls(Rgb c) {
  double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  double l = (mx + mn) / 2, d = mx - mn, s = 0;
  // The divisor is the largest spread possible at this lightness, which keeps s in 0..1. With mx 1
  // and mn 0.5, l is 0.75 and s = 0.5 / 0.5 = 1. A positive d also rules out a zero divisor.
  if (d > 0) s = l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
  return {Hue(c.r, c.g, c.b, mx, mn), l, s};
}

Rgb FromHls(Rgb c) {
  double h = c.r, l = c.g, s = c.b;
  // Solves the ToHls formulas for the extremes: l 0.75 and s 1 give mx 1 and mn 0.5. With s = 0
  // both equal l, so the hue has no effect.
  double mx = l <= 0.5 ? l * (1 + s) : l + s - l * s, mn = 2 * l - mx;
  return FromHue(h, mx, mn);
}

double Luma(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

Rgb ToYuv(Rgb c) {
  double y = Luma(c);
  // The 0.5 offset makes room for negative differences. Pure red gives 0.877 × 0.701 + 0.5 =
  // 1.115, which Run saturates to the top code.
  return {y, 0.492 * (c.b - y) + 0.5, 0.877 * (c.r - y) + 0.5};
}

Rgb FromYuv(Rgb c) {
  double y = c.r, u = c.g - 0.5, v = c.b - 0.5;
  // The factors 1.140 and 2.032 are the reciprocals of 0.877 and 0.492 in ToYuv. Results may leave
  // 0..1 and are saturated by Run.
  return {y + 1.140 * v, y - 0.394 * u - 0.581 * v, y + 2.032 * u};
}

Rgb ToXyz(Rgb c) {
  // The middle row adds up to 1, but the last to 1.088754, so the third value of white is stored
  // as the top code.
  return {0.412453 * c.r + 0.357580 * c.g + 0.180423 * c.b, 0.212671 * c.r + 0.715160 * c.g + 0.072169 * c.b,
          0.019334 * c.r + 0.119193 * c.g + 0.950227 * c.b};
}

Rgb FromXyz(Rgb c) {
  return {3.240479 * c.r - 1.537150 * c.g - 0.498535 * c.b, -0.969256 * c.r + 1.875992 * c.g + 0.041556 * c.b,
          0.055648 * c.r - 0.204043 * c.g + 1.057311 * c.b};
}

Rgb ToYCrCb(Rgb c) {
  double y = Luma(c);
  // Cr comes second and Cb third, and FromYCrCb reads them in that order. The factors keep both
  // differences just within ±0.5.
  return {y, 0.713 * (c.r - y) + 0.5, 0.564 * (c.b - y) + 0.5};
}

Rgb FromYCrCb(Rgb c) {
  double y = c.r, cr = c.g - 0.5, cb = c.b - 0.5;
  return {y + 1.403 * cr, y - 0.714 * cr - 0.344 * cb, y + 1.773 * cb};
}

// 8u or 16u, three or four channels; the first three samples of a pixel are
// converted, a fourth is left as it is. "Half" of the range is (M + 1) / 2 / M.
void Run(IplImage* src, IplImage* dst, Convert f) {
  Region s, d;
  // The channel counts may differ, 3 to 4 for example, because source and destination pixels are
  // stepped separately.
  if (!fxi::SameType(src, dst, s, d) || s.channels < 3 || d.channels < 3 || s.coi || d.coi) return;
  if (s.type != fxi::Sample::U8 && s.type != fxi::Sample::U16) return;
  fxi::DispatchSample16(s.type, [&](auto t) {
    using T = decltype(t);
    const double M = std::numeric_limits<T>::max();
    // Offsets of 0.5 land on the middle code (128 or 32768).
    const double half = (M + 1) / 2 / M - 0.5;
    // Rounds to the nearest code and saturates. The extra half equals 0.5 / M, so a neutral 0.5
    // scales to 128 in 8 bits, rather than to 127.5, where a tiny error would decide the rounding.
    auto out = [&](double v, bool centred) { return fxi::Saturate<T>(std::floor((v + (centred ? half : 0)) * M + 0.5)); };
    const bool centred = f == ToYuv || f == ToYCrCb;
    const bool uncentre = f == FromYuv || f == FromYCrCb;
    for (int y = 0; y < d.height; ++y) {
      const T* in = s.Row<const T>(y);
      T* o = d.Row<T>(y);
      for (int x = 0; x < d.width; ++x) {
        const T* p = in + x * s.channels;
        Rgb c{p[0] / M, p[1] / M, p[2] / M};
        // Takes off the same half that out adds, so code 128 reads back as 0.5 and a gray stays
        // neutral.
        if (uncentre) c.g -= half, c.b -= half;
        Rgb r = f(c);
        T* q = o + x * d.channels;
        // The source pixel is already held in c, so converting an image onto itself works.
        q[0] = out(r.r, false), q[1] = out(r.g, centred), q[2] = out(r.b, centred);
      }
    }
  });
}

}  // namespace

// Run does not look at channelSeq, so these functions take the samples in the order their names
// give, red first for RGB, unlike iplColorToGray.
void iplRGB2HSV(IplImage* src, IplImage* dst) { Run(src, dst, ToHsv); }
void iplRGB2HLS(IplImage* src, IplImage* dst) { Run(src, dst, ToHls); }
void iplHLS2RGB(IplImage* src, IplImage* dst) { Run(src, dst, FromHls); }
void iplRGB2YUV(IplImage* src, IplImage* dst) { Run(src, dst, ToYuv); }
void iplYUV2RGB(IplImage* src, IplImage* dst) { Run(src, dst, FromYuv); }
void iplRGB2XYZ(IplImage* src, IplImage* dst) { Run(src, dst, ToXyz); }
void iplXYZ2RGB(IplImage* src, IplImage* dst) { Run(src, dst, FromXyz); }
void iplRGB2YCrCb(IplImage* src, IplImage* dst) { Run(src, dst, ToYCrCb); }
void iplYCrCb2RGB(IplImage* src, IplImage* dst) { Run(src, dst, FromYCrCb); }
