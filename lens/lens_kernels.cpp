/*
 * Computes refracted pixels: each colour channel scales the pixel's distance from an origin by its
 * own factor, samples the source there and adds a tint. RefractPixel, RefractMeshPixel and
 * RefractMeshGroups choose a lane count at run time, and force-inlined templates carry it down
 * through ComposePixel to the samplers. The lane counts differ only in speed and must store the
 * same bytes, so the arithmetic keeps one order in all of them. Settings arrive through
 * LensRenderState and RefractArgs, whose optional drawn bitmap is updated along with the pixels.
 * Banded row helpers, a line drawer and rounding and angle functions complete the set.
 */
#include "lens/lens_kernels.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lens/edge_coverage.h"
#include "platform/bands/bands.h"
#include "platform/imaging/simd.h"

namespace fx::lens {
namespace {

inline int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
inline int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Stores the pixel's four bytes with one write (read back whole at once
// without waiting on four byte stores).
inline void StorePixel(uint8_t* dst, const uint8_t* px) {
  // Both branches put px[0] at the lowest address. The byte shifted by 24 is made unsigned first,
  // since 128 or more would otherwise run into the sign bit of an int.
  uint32_t word;
  if constexpr (std::endian::native == std::endian::little)
    word = px[0] | px[1] << 8 | px[2] << 16 | static_cast<uint32_t>(px[3]) << 24;
  else
    word = static_cast<uint32_t>(px[0]) << 24 | px[1] << 16 | px[2] << 8 | px[3];
  std::memcpy(dst, &word, 4);
}

// The filtered sampler's four source bytes of one channel around (ix, iy),
// clamped to the frame: (x0, y0), (x1, y0), (x0, y1), (x1, y1). Returns the
// base tap's byte offset.
inline int ReadTaps(int ix, int iy, int channel, int width, int height, int stride, const uint8_t* src, int* t) {
  // The neighbours are taken from the clamped base tap, not from ix + 1. With width 10, ix = -3
  // reads columns 0 and 1, while ix = 9 reads column 9 twice.
  const int x0 = ClampInt(ix, 0, width - 1), y0 = ClampInt(iy, 0, height - 1);
  const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
  const int base = y0 * stride + x0 * 4;
  t[0] = src[base + channel];
  t[1] = src[y0 * stride + x1 * 4 + channel];
  t[2] = src[y1 * stride + x0 * 4 + channel];
  t[3] = src[y1 * stride + x1 * 4 + channel];
  return base;
}

// The filtered sampler, inline in both kernels (so that the three channels'
// independent steps overlap).
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline int Sample(double x, double y, int channel, int width, int height, int stride, uint8_t* dst,
                  const uint8_t* src, int dstOffset, int add) {
  // The conversion truncates toward zero, so a negative position has a negative remainder; fabs
  // turns it into a usable fraction. For x = -0.25, ix is 0 and fx is 0.25.
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  const double fx = std::fabs(x - ix), fy = std::fabs(y - iy);
  // Each weight is the square of a term that shrinks with distance from its tap. For fx = 0.5, fy
  // = 0 they are 2.25, 2.25, 0.25, 0.25, or 0.45, 0.45, 0.05, 0.05 after division by 5. A whole
  // position still blends: 4, 1, 1, 0 over 6.
  double w00 = (2 - fx - fy) * (2 - fx - fy);
  double w10 = (1 + fx - fy) * (1 + fx - fy);
  double w01 = (1 - fx + fy) * (1 - fx + fy);
  double w11 = (fx + fy) * (fx + fy);
  // The sum never falls below 4, its value at fx = fy = 0.5, so the divisions need no test for
  // zero. The order of the additions is repeated in SampleLanes, because another order could round
  // differently.
  const double sum = ((w10 + w01) + w11) + w00;
#if defined(__SSE2__)
  // Two quotients an instruction; each is the correctly rounded one.
  const __m128d s = _mm_set1_pd(sum);
  const __m128d q0 = _mm_div_pd(_mm_set_pd(w10, w00), s), q1 = _mm_div_pd(_mm_set_pd(w11, w01), s);
  w00 = _mm_cvtsd_f64(q0);
  w10 = _mm_cvtsd_f64(_mm_unpackhi_pd(q0, q0));
  w01 = _mm_cvtsd_f64(q1);
  w11 = _mm_cvtsd_f64(_mm_unpackhi_pd(q1, q1));
#else
  w00 /= sum;
  w10 /= sum;
  w01 /= sum;
  w11 /= sum;
#endif
  int t[4];
  const int base = ReadTaps(ix, iy, channel, width, height, stride, src, t);
  const double s00 = t[0], s10 = t[1], s01 = t[2], s11 = t[3];
  const double value = ((w11 * s11 + w10 * s10) + w01 * s01) + w00 * s00 + add;
  // The tint is already in the value when it is truncated, and clamping comes last: 99.7 with a
  // tint of 0 stores 99, with a tint of -120 it stores 0.
  dst[dstOffset + channel] = static_cast<uint8_t>(ClampByte(static_cast<int>(value)));
  return base;
}

// Ties a colour's byte position in the pixel to its factor and tint in RefractArgs through member
// pointers, so that one loop can serve all three colours.
struct Channel {
  int index;
  double RefractArgs::*k;
  int RefractArgs::*add;
};
// Evaluation order blue, red, green is part of the result.
constexpr Channel kChannels[3] = {{kChannelBlue, &RefractArgs::kB, &RefractArgs::addB},
                                  {kChannelRed, &RefractArgs::kR, &RefractArgs::addR},
                                  {kChannelGreen, &RefractArgs::kG, &RefractArgs::addG}};

#if defined(__SSE2__)
// Without SSE2 the two-lane branch of SampleLanes is not compiled, and a two-lane call would hit
// the static_assert there; SampleChannels tests this flag to go one by one instead.
constexpr bool kPairLanes = true;
#else
constexpr bool kPairLanes = false;
#endif

// N doubles, their bits as 64-bit integers, four 32-bit integers.
template <int N>
struct DoubleLanes;
template <>
struct DoubleLanes<2> {
  typedef double D __attribute__((vector_size(16)));
  typedef int64_t L __attribute__((vector_size(16)));
};
template <>
struct DoubleLanes<4> {
  typedef double D __attribute__((vector_size(32)));
  typedef int64_t L __attribute__((vector_size(32)));
  // __builtin_convertvector needs equal element counts, so four doubles pair with this 128-bit
  // integer vector.
  typedef int32_t I __attribute__((vector_size(16)));
};

// Sample() for N channels at once, one channel a lane (positions x, y, the
// lanes' channel indices and tints): each lane does the scalar steps in the
// same order, so the same bytes. N = 2 runs on SSE2; N = 4 (blue, red, green
// and green again, the last lane written nowhere) only inside functions
// compiled for AVX2. Writes the first `used` lanes' channels and their base
// taps. Everything stays in registers (no lanes stored and loaded whole).
template <int N>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void SampleLanes(const typename DoubleLanes<N>::D& x, const typename DoubleLanes<N>::D& y,
                        const int* channels, const int* adds, int used, int width, int height, int stride,
                        uint8_t* dst, const uint8_t* src, int dstOffset, int* taps) {
  using D = typename DoubleLanes<N>::D;
  using L = typename DoubleLanes<N>::L;
  using I = DoubleLanes<4>::I;
  // Lambdas pass lanes by reference: 256-bit values by value would need AVX
  // in the function that holds them.
  auto fraction = [](const D& v, const D& t, D& f) { f = reinterpret_cast<D>(reinterpret_cast<L>(v - t) & INT64_MAX); };
  D fx, fy, s00, s10, s01, s11, value;
  // Reads fx, fy and the four tap lanes through the capture, so both branches below must fill them
  // before calling it; the result is left in value. The grouping of the terms copies Sample step
  // by step.
  auto weighted = [&](const D& add) {
    const D a = 2.0 - fx - fy, b = 1.0 + fx - fy, c = 1.0 - fx + fy, d = fx + fy;
    D w00 = a * a, w10 = b * b, w01 = c * c, w11 = d * d;
    const D sum = ((w10 + w01) + w11) + w00;
    w00 = w00 / sum;
    w10 = w10 / sum;
    w01 = w01 / sum;
    w11 = w11 / sum;
    value = ((w11 * s11 + w10 * s10) + w01 * s01) + w00 * s00 + add;
  };
#if defined(__SSE2__)
  if constexpr (N == 2) {
    // Truncations toward zero, as the scalar conversion.
    const __m128i tx = _mm_cvttpd_epi32(reinterpret_cast<__m128d>(x));
    const __m128i ty = _mm_cvttpd_epi32(reinterpret_cast<__m128d>(y));
    // fraction clears the sign bit of the remainder with INT64_MAX, which does for a lane what
    // fabs does in Sample.
    fraction(x, reinterpret_cast<D>(_mm_cvtepi32_pd(tx)), fx);
    fraction(y, reinterpret_cast<D>(_mm_cvtepi32_pd(ty)), fy);
    // The low integer is one lane's position; shifting the register right by 4 bytes brings down
    // the other's.
    const int ix[2] = {_mm_cvtsi128_si32(tx), _mm_cvtsi128_si32(_mm_srli_si128(tx, 4))};
    const int iy[2] = {_mm_cvtsi128_si32(ty), _mm_cvtsi128_si32(_mm_srli_si128(ty, 4))};
    int t[2][4];
    for (int l = 0; l < 2; ++l) taps[l] = ReadTaps(ix[l], iy[l], channels[l], width, height, stride, src, t[l]);
    auto pair = [](int a, int b) { return reinterpret_cast<D>(_mm_cvtepi32_pd(_mm_setr_epi32(a, b, 0, 0))); };
    // ReadTaps fills t by lane and then by tap, while the weights work on one tap across all
    // lanes, so the table is turned round here.
    s00 = pair(t[0][0], t[1][0]);
    s10 = pair(t[0][1], t[1][1]);
    s01 = pair(t[0][2], t[1][2]);
    s11 = pair(t[0][3], t[1][3]);
    weighted(pair(adds[0], adds[1]));
    const __m128i v = _mm_cvttpd_epi32(reinterpret_cast<__m128d>(value));
    const int out[2] = {_mm_cvtsi128_si32(v), _mm_cvtsi128_si32(_mm_srli_si128(v, 4))};
    // Only the stored bytes depend on `used`; both entries of taps have been written by now
    // whatever its value.
    for (int l = 0; l < used; ++l) dst[dstOffset + channels[l]] = static_cast<uint8_t>(ClampByte(out[l]));
    return;
  } else
#endif
  {
    static_assert(N == 4);
    const I ix = __builtin_convertvector(x, I), iy = __builtin_convertvector(y, I);
    fraction(x, __builtin_convertvector(ix, D), fx);
    fraction(y, __builtin_convertvector(iy, D), fy);
    const I zero = {}, lastX = zero + (width - 1), lastY = zero + (height - 1);
    const I ch = {channels[0], channels[1], channels[2], channels[3]};
    // Comparisons and selections work lane by lane, giving the same clamped taps as ReadTaps
    // without branches.
    const I x0 = ix < zero ? zero : (ix > lastX ? lastX : ix), y0 = iy < zero ? zero : (iy > lastY ? lastY : iy);
    const I x1 = lastX < x0 + 1 ? lastX : x0 + 1, y1 = lastY < y0 + 1 ? lastY : y0 + 1;
    // col1 already holds the channel index and col0 does not, because base has to be the offset of
    // the pixel's first byte, its alpha, which ComposePixel reads through taps.
    const I row0 = y0 * stride, row1 = y1 * stride, col0 = x0 * 4, col1 = x1 * 4 + ch;
    const I base = row0 + col0, o00 = base + ch, o10 = row0 + col1, o01 = row1 + col0 + ch, o11 = row1 + col1;
    // Each lane loads a single byte. A 32-bit gather would also read the three bytes after it,
    // which for a colour of the last pixel lie beyond the buffer.
    auto read = [&](const I& o, D& s) { s = __builtin_convertvector((I{src[o[0]], src[o[1]], src[o[2]], src[o[3]]}), D); };
    read(o00, s00);
    read(o10, s10);
    read(o01, s01);
    read(o11, s11);
    weighted(__builtin_convertvector((I{adds[0], adds[1], adds[2], adds[3]}), D));
    I v = __builtin_convertvector(value, I);
    const I top = zero + 255;
    // Clamped while still 32 bits wide; narrowing to a byte first would wrap 256 to 0.
    v = v < zero ? zero : (v > top ? top : v);
    taps[0] = base[0];
    taps[1] = base[1];
    dst[dstOffset + channels[0]] = static_cast<uint8_t>(v[0]);
    dst[dstOffset + channels[1]] = static_cast<uint8_t>(v[1]);
    // With three lanes in use the fourth, a second green, gets neither a stored byte nor a tap, so
    // taps needs only three entries.
    if (used > 2) {
      taps[2] = base[2];
      dst[dstOffset + channels[2]] = static_cast<uint8_t>(v[2]);
    }
  }
}

// The filtered sampler's three channels at positions position(k) of their
// factors: one by one (Lanes 1, the plain sampler), blue and red in an SSE2
// pair then green (2; one by one without SSE2), or all three in one 256-bit
// register (4).
template <int Lanes, class Position>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void SampleChannels(Position&& position, const RefractArgs& a, int width, int height, int stride,
                           uint8_t* dst, const uint8_t* src, int off, int* taps) {
  if constexpr (Lanes == 1 || (Lanes == 2 && !kPairLanes)) {
    for (int c = 0; c < 3; ++c) {
      double sx, sy;
      position(a.*kChannels[c].k, sx, sy);
      taps[c] = Sample(sx, sy, kChannels[c].index, width, height, stride, dst, src, off, a.*kChannels[c].add);
    }
  } else if constexpr (Lanes == 2) {
    constexpr int channels[2] = {kChannelBlue, kChannelRed};
    // The tints, the channel indices and the factors passed to position must list the colours in
    // the same order, since a lane takes the same entry of each.
    const int adds[2] = {a.addB, a.addR};
    typename DoubleLanes<2>::D sx, sy;
    position(typename DoubleLanes<2>::D{a.kB, a.kR}, sx, sy);
    SampleLanes<2>(sx, sy, channels, adds, 2, width, height, stride, dst, src, off, taps);
    double gx, gy;
    position(a.kG, gx, gy);
    taps[2] = Sample(gx, gy, kChannelGreen, width, height, stride, dst, src, off, a.addG);
  } else {
    constexpr int channels[4] = {kChannelBlue, kChannelRed, kChannelGreen, kChannelGreen};
    const int adds[4] = {a.addB, a.addR, a.addG, a.addG};
    typename DoubleLanes<4>::D sx, sy;
    position(typename DoubleLanes<4>::D{a.kB, a.kR, a.kG, a.kG}, sx, sy);
    SampleLanes<4>(sx, sy, channels, adds, 3, width, height, stride, dst, src, off, taps);
  }
}

// The colour channels by mode and the alpha rule shared by both kernels.
// filtered(k) and nearest(k) give the sample position for a channel's factor:
// a double pair for the filtered mode (k a double or lanes of doubles), a
// clamped integer pair for the nearest.
template <int Lanes, class Filtered, class Nearest>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void ComposePixel(int mode, const RefractArgs& a, int off, uint8_t* dst, const uint8_t* src, int srcWidth,
                         int srcHeight, int srcStride, Filtered&& filtered, Nearest&& nearest) {
  // The pixel is put together here and stored whole (each channel reads only
  // its own bytes of src, so an output that is its source reads the same).
  uint8_t px[4];
  // Byte offsets of the three pixels whose alpha feeds the rule after the switch; a mode that
  // breaks out of the switch must have filled all of them.
  int taps[3];
  switch (mode) {
    case LensModeFiltered:
      // px stands in for the destination with offset 0, so the samplers write their channels into
      // the local pixel.
      SampleChannels<Lanes>(filtered, a, srcWidth, srcHeight, srcStride, px, src, 0, taps);
      break;
    case LensModeNearest:
      for (int c = 0; c < 3; ++c) {
        int sx, sy;
        nearest(a.*kChannels[c].k, sx, sy);
        // nearest has already clamped sx and sy to the source, so the offset needs no further
        // test.
        taps[c] = sx * 4 + sy * srcStride;
        const int ch = kChannels[c].index;
        px[ch] = static_cast<uint8_t>(ClampByte(src[taps[c] + ch] + a.*kChannels[c].add));
      }
      break;
    case LensModeSilhouette:
      // This mode never reads the source and stores the tints unclamped. Alpha is the larger of
      // the destination's present alpha and the strongest tint, so redrawing cannot lower it:
      // alpha 40 with tints 10, 90, 30 gives 90.
      px[kChannelRed] = static_cast<uint8_t>(a.addR);
      px[kChannelGreen] = static_cast<uint8_t>(a.addG);
      px[kChannelBlue] = static_cast<uint8_t>(a.addB);
      px[kChannelAlpha] = static_cast<uint8_t>(std::max({static_cast<int>(dst[off]), a.addR, a.addG, a.addB}));
      StorePixel(dst + off, px);
      return;
    default:  // LensModeTintOnly
      for (int c = 0; c < 3; ++c) {
        // No factor is applied here; the source is read at the destination pixel's own byte
        // offset.
        taps[c] = off;
        const int ch = kChannels[c].index;
        px[ch] = static_cast<uint8_t>(ClampByte(src[off + ch] + a.*kChannels[c].add));
      }
      break;
  }
  // The magnitude of the tint counts, so a darkening tint raises alpha as much as a brightening
  // one. Tap alphas 200, 180, 190 with tints -30, 10, 0 give 200 + 30 = 230.
  const int alpha = std::max({src[taps[0]], src[taps[1]], src[taps[2]]}) +
                    std::max({std::abs(a.addR), std::abs(a.addG), std::abs(a.addB)});
  px[kChannelAlpha] = static_cast<uint8_t>(ClampByte(alpha));
  StorePixel(dst + off, px);
}

template <int Lanes>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void RefractPixelLanes(const LensRenderState& state, const RefractArgs& a, int x, int y, int width,
                              int height, int stride, uint8_t* dst, const uint8_t* src) {
  const int tx = static_cast<int>(a.originX), ty = static_cast<int>(a.originY);
  // Besides the frame, the pixel must lie in rows rowFirst .. rowEnd - 1, so a caller can draw one
  // band of rows at a time.
  if (x < 0 || y < 0 || x >= width || y >= height || y < a.rowFirst || y >= a.rowEnd) return;
  const int off = y * stride + x * 4;
  const double fx = state.centerFracX, fy = state.centerFracY;
  ComposePixel<Lanes>(
      state.renderMode, a, off, dst, src, width, height, stride,
      [&](auto k, auto& sx, auto& sy) {
        // Scales the distance from the centre tx + fx and adds the centre back. With tx = 100, fx
        // = 0.5 and k = 0.5, x = 120 samples 110.25; k = 1 returns x itself. The expression must
        // stay valid for k as a double and as a vector.
        sx = (x - tx - fx) * k + fx + static_cast<double>(tx);
        sy = (y - ty - fy) * k + fy + static_cast<double>(ty);
      },
      [&](double k, int& sx, int& sy) {
        // Works from the whole part of the origin alone. Adding 0.5 before truncation rounds to
        // the nearest pixel, and the clamp takes care of what falls outside.
        sx = ClampInt(static_cast<int>((x - tx) * k + tx + 0.5), 0, width - 1);
        sy = ClampInt(static_cast<int>((y - ty) * k + ty + 0.5), 0, height - 1);
      });
}

template <int Lanes>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void RefractMeshPixelLanes(const LensRenderState& state, const RefractArgs& a, double offsetX,
                                  double offsetY, int x, int y, int u, int v, int dstWidth, int dstHeight,
                                  int dstStride, uint8_t* dst, int srcWidth, int srcHeight, int srcStride,
                                  const uint8_t* src) {
  const int tx = static_cast<int>(a.originX), ty = static_cast<int>(a.originY);
  // Only the target pixel (x, y) is tested; in the sampling modes a point (u, v) outside the
  // source is brought back by clamping. The row range in RefractArgs plays no part here.
  if (x < 0 || y < 0 || x >= dstWidth || y >= dstHeight) return;
  const int off = y * dstStride + x * 4;
  ComposePixel<Lanes>(
      state.renderMode, a, off, dst, src, srcWidth, srcHeight, srcStride,
      [&](auto k, auto& sx, auto& sy) {
        // The offset is added after scaling, so the factor does not stretch it: u = 30, tx = 20, k
        // = 2 and offsetX = 3 give 20 + 3 + 20 = 43.
        sx = static_cast<double>(u - tx) * k + offsetX + static_cast<double>(tx);
        sy = static_cast<double>(v - ty) * k + offsetY + static_cast<double>(ty);
      },
      [&](double k, int& sx, int& sy) {
        sx = ClampInt(static_cast<int>((u - tx) * k + offsetX + tx + 0.5), 0, srcWidth - 1);
        sy = ClampInt(static_cast<int>((v - ty) * k + offsetY + ty + 0.5), 0, srcHeight - 1);
      });
}

template <int Lanes>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void RefractMeshGroupsLanes(const LensRenderState& state, const RefractArgs& a, double offsetX,
                                   double offsetY, int from, int to, int windowX, double originU, double offsetU,
                                   int y, int v, int dstWidth, int dstHeight, int dstStride, uint8_t* dst,
                                   int srcWidth, int srcHeight, int srcStride, const uint8_t* src) {
  uint8_t* line = dst + static_cast<size_t>(y) * dstStride;
  for (int x = from; x <= to;) {
    const int u = SaturatingTrunc(x / 4 + originU + offsetU);
    // Groups are aligned to multiples of 4 in x, not to `from` or the window. A run of 6 .. 13
    // splits into 6 .. 7, 8 .. 11 and 12 .. 13, with u built from 1, 2 and 3, so a column takes
    // its sample from the same u however the run is cut.
    const int groupEnd = std::min(to, x / 4 * 4 + 3);
    RefractMeshPixelLanes<Lanes>(state, a, offsetX, offsetY, x - windowX, y, u, v, dstWidth, dstHeight, dstStride,
                                 dst, srcWidth, srcHeight, srcStride, src);
    const uint8_t* value = line + static_cast<size_t>(x - windowX) * 4;
    // The group's first pixel is copied to the rest with no bounds test, so from .. to, less
    // windowX, must lie within the destination row, and y within its height.
    for (int k = x + 1; k <= groupEnd; ++k) std::memcpy(line + static_cast<size_t>(k - windowX) * 4, value, 4);
    x = groupEnd + 1;
  }
}

#if defined(__i386__) || defined(__x86_64__)
// Kept out of line so that 256-bit instructions stay behind the WideVectors() test in the callers;
// the force-inlined template is compiled with this function's instruction set.
FXI_WIDE [[gnu::noinline]] void RefractPixelWide(const LensRenderState& state, const RefractArgs& a, int x, int y,
                                                 int width, int height, int stride, uint8_t* dst,
                                                 const uint8_t* src) {
  RefractPixelLanes<4>(state, a, x, y, width, height, stride, dst, src);
}

FXI_WIDE [[gnu::noinline]] void RefractMeshPixelWide(const LensRenderState& state, const RefractArgs& a,
                                                     double offsetX, double offsetY, int x, int y, int u, int v,
                                                     int dstWidth, int dstHeight, int dstStride, uint8_t* dst,
                                                     int srcWidth, int srcHeight, int srcStride,
                                                     const uint8_t* src) {
  RefractMeshPixelLanes<4>(state, a, offsetX, offsetY, x, y, u, v, dstWidth, dstHeight, dstStride, dst, srcWidth,
                           srcHeight, srcStride, src);
}

// The loop over groups runs inside the wide function, so the choice of path is made once a run
// rather than once a group.
FXI_WIDE [[gnu::noinline]] void RefractMeshGroupsWide(const LensRenderState& state, const RefractArgs& a,
                                                      double offsetX, double offsetY, int from, int to, int windowX,
                                                      double originU, double offsetU, int y, int v, int dstWidth,
                                                      int dstHeight, int dstStride, uint8_t* dst, int srcWidth,
                                                      int srcHeight, int srcStride, const uint8_t* src) {
  RefractMeshGroupsLanes<4>(state, a, offsetX, offsetY, from, to, windowX, originU, offsetU, y, v, dstWidth,
                            dstHeight, dstStride, dst, srcWidth, srcHeight, srcStride, src);
}
#endif

}  // namespace

// Rows are taken as packed, rowBytes apart in both buffers, and the buffers must not overlap, as
// memcpy requires.
void CopyRowsInBands(uint8_t* dst, const uint8_t* src, int rows, size_t rowBytes) {
  fxbands::RunRowBands(rows, [&](int first, int end) {
    std::memcpy(dst + first * rowBytes, src + first * rowBytes, (end - first) * rowBytes);
  });
}

void ZeroRowsInBands(uint8_t* dst, int rows, size_t rowBytes) {
  fxbands::RunRowBands(rows, [&](int first, int end) { std::memset(dst + first * rowBytes, 0, (end - first) * rowBytes); });
}

// One instance for the process, built on the first call. The drawing functions here do not fetch
// it themselves; they use the state they are handed.
LensRenderState& ModuleLensState() {
  static LensRenderState state;
  return state;
}

// Gives other units the scalar sampler. It writes the one channel and returns the base tap's byte
// offset, not the sampled value.
int SampleSource8(double x, double y, int channel, int width, int height, int stride, uint8_t* dst,
                  const uint8_t* src, int dstOffset, int add) {
  return Sample(x, y, channel, width, height, stride, dst, src, dstOffset, add);
}

void RefractPixel(const LensRenderState& state, const RefractArgs& a, int x, int y, int width, int height,
                  int stride, uint8_t* dst, const uint8_t* src) {
  if (a.drawn) {
    // The bounds are tested here as well as in RefractPixelLanes, because the bitmap is indexed
    // before that function runs.
    if (x < 0 || y < 0 || x >= width || y >= height || y < a.rowFirst || y >= a.rowEnd) return;
    // One bit a pixel, with rows counted from rowFirst: x = 13 in row rowFirst + 2 is bit 5 of
    // byte 2 * drawnRowBytes + 1.
    uint8_t& bits = a.drawn[static_cast<size_t>(y - a.rowFirst) * a.drawnRowBytes + x / 8];
    const uint8_t bit = static_cast<uint8_t>(1u << (x % 8));
    // With a bitmap the first draw of a pixel stands and later ones are skipped; without one, each
    // later draw stores the pixel again.
    if (bits & bit) return;
    bits |= bit;
  }
  // Tested before the processor check, so the plain sampler is used even where wide vectors are
  // available.
  if (state.plainSampler) return RefractPixelLanes<1>(state, a, x, y, width, height, stride, dst, src);
#if defined(__i386__) || defined(__x86_64__)
  if (fxi::WideVectors()) return RefractPixelWide(state, a, x, y, width, height, stride, dst, src);
#endif
  RefractPixelLanes<2>(state, a, x, y, width, height, stride, dst, src);
}

void RefractMeshPixel(const LensRenderState& state, const RefractArgs& a, double offsetX, double offsetY, int x,
                      int y, int u, int v, int dstWidth, int dstHeight, int dstStride, uint8_t* dst, int srcWidth,
                      int srcHeight, int srcStride, const uint8_t* src) {
  // Unlike RefractPixel, this does not consult the drawn bitmap, so repeated calls for a pixel
  // store it again.
  if (state.plainSampler)
    return RefractMeshPixelLanes<1>(state, a, offsetX, offsetY, x, y, u, v, dstWidth, dstHeight, dstStride, dst,
                                    srcWidth, srcHeight, srcStride, src);
#if defined(__i386__) || defined(__x86_64__)
  if (fxi::WideVectors())
    return RefractMeshPixelWide(state, a, offsetX, offsetY, x, y, u, v, dstWidth, dstHeight, dstStride, dst,
                                srcWidth, srcHeight, srcStride, src);
#endif
  RefractMeshPixelLanes<2>(state, a, offsetX, offsetY, x, y, u, v, dstWidth, dstHeight, dstStride, dst, srcWidth,
                           srcHeight, srcStride, src);
}

void RefractMeshGroups(const LensRenderState& state, const RefractArgs& a, double offsetX, double offsetY,
                       int from, int to, int windowX, double originU, double offsetU, int y, int v, int dstWidth,
                       int dstHeight, int dstStride, uint8_t* dst, int srcWidth, int srcHeight, int srcStride,
                       const uint8_t* src) {
  if (state.plainSampler)
    return RefractMeshGroupsLanes<1>(state, a, offsetX, offsetY, from, to, windowX, originU, offsetU, y, v, dstWidth,
                                     dstHeight, dstStride, dst, srcWidth, srcHeight, srcStride, src);
#if defined(__i386__) || defined(__x86_64__)
  if (fxi::WideVectors())
    return RefractMeshGroupsWide(state, a, offsetX, offsetY, from, to, windowX, originU, offsetU, y, v, dstWidth,
                                 dstHeight, dstStride, dst, srcWidth, srcHeight, srcStride, src);
#endif
  RefractMeshGroupsLanes<2>(state, a, offsetX, offsetY, from, to, windowX, originU, offsetU, y, v, dstWidth,
                            dstHeight, dstStride, dst, srcWidth, srcHeight, srcStride, src);
}

void DrawRefractedLine(const LensRenderState& state, const RefractArgs& args, uint8_t* dst, const uint8_t* src,
                       int width, int height, int stride, int x0, int y0, int x1, int y1, int lineCode) {
  // The sign of lineCode picks the job: zero or more refracts the pixels along the line, while a
  // negative code only marks coverage in dst and leaves args, src and stride unused.
  if (lineCode >= 0)
    WalkTwoPixelLine(x0, y0, x1, y1,
                     [&](int x, int y) { RefractPixel(state, args, x, y, width, height, stride, dst, src); });
  else
    WalkTwoPixelLine(x0, y0, x1, y1, [&](int x, int y) { MarkCoverageSample(x, y, dst, width, height); });
}

// Rounds to the nearest integer with exact halves going toward zero, unlike std::round: 2.5 gives
// 2, 2.6 gives 3, -2.5 gives -2 and -2.6 gives -3.
int LensRound(double v) {
  const double t = std::trunc(v);
  const double frac = v - t;
  if (frac > 0.5) return SaturatingTrunc(t + 1);
  if (frac < -0.5) return SaturatingTrunc(t - 1);
  return SaturatingTrunc(t);
}

// Angle of the way from the first point to the second, from +x toward +y. Each quadrant takes acos
// of a ratio of absolute lengths, 0 to pi / 2, and adds its quarter turns: (0, 0) to (-1, 1) gives
// pi / 4 + pi / 2.
double LensDirection(double x0, double y0, double x1, double y1) {
  constexpr double pi = std::numbers::pi;
  const double dx = std::fabs(x1 - x0), dy = std::fabs(y1 - y0);
  // Equal points have no direction, and without this return h would be 0 and the quotients NaN.
  if (dx == 0 && dy == 0) return 0;
  const double h = std::sqrt(dx * dx + dy * dy);
  if (x1 >= x0 && y1 > y0) return std::acos(dx / h);
  if (x1 < x0 && y1 > y0) return std::acos(dy / h) + pi / 2;
  // The tests depend on their order: only y1 <= y0 is left by now, so straight left gives acos(1)
  // + pi = pi.
  if (x1 < x0) return std::acos(dx / h) + pi;
  // Straight right ends up here and gives pi / 2 + 3 * pi / 2, a full turn rather than 0; 0 is
  // returned only for equal points.
  return std::acos(dy / h) + 3 * pi / 2;
}

}  // namespace fx::lens
