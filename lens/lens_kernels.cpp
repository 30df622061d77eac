#include "lens/lens_kernels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lens/edge_coverage.h"

namespace fx::lens {
namespace {

inline int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
inline int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// True when the byte ranges [a, a + na) and [b, b + nb) do not meet.
inline bool Apart(const uint8_t* a, size_t na, const uint8_t* b, size_t nb) {
  const uintptr_t pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
  return pa + na <= pb || pb + nb <= pa;
}

// The filtered sampler, inline in both kernels (so that the three channels'
// independent steps overlap).
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline int Sample(double x, double y, int channel, int width, int height, int stride, uint8_t* dst,
                  const uint8_t* src, int dstOffset, int add) {
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  const double fx = std::fabs(x - ix), fy = std::fabs(y - iy);
  double w00 = (2 - fx - fy) * (2 - fx - fy);
  double w10 = (1 + fx - fy) * (1 + fx - fy);
  double w01 = (1 - fx + fy) * (1 - fx + fy);
  double w11 = (fx + fy) * (fx + fy);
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
  const int x0 = ClampInt(ix, 0, width - 1), y0 = ClampInt(iy, 0, height - 1);
  const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
  const int base = y0 * stride + x0 * 4;
  const double s00 = src[base + channel];
  const double s10 = src[y0 * stride + x1 * 4 + channel];
  const double s01 = src[y1 * stride + x0 * 4 + channel];
  const double s11 = src[y1 * stride + x1 * 4 + channel];
  const double value = ((w11 * s11 + w10 * s10) + w01 * s01) + w00 * s00 + add;
  dst[dstOffset + channel] = static_cast<uint8_t>(ClampByte(static_cast<int>(value)));
  return base;
}

#if defined(__SSE2__)
// Sample for two channels at once, lane by lane the same operations in the
// same order: channel ch[i] sampled at (x[i], y[i]), base taps into base[i].
// src must not overlap dst (all taps are read before the bytes are written).
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void SamplePair(__m128d x, __m128d y, const int* ch, int width, int height, int stride, uint8_t* dst,
                       const uint8_t* src, int dstOffset, __m128d add, int* base) {
  const __m128i ix = _mm_cvttpd_epi32(x), iy = _mm_cvttpd_epi32(y);
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d fx = _mm_andnot_pd(sign, _mm_sub_pd(x, _mm_cvtepi32_pd(ix)));
  const __m128d fy = _mm_andnot_pd(sign, _mm_sub_pd(y, _mm_cvtepi32_pd(iy)));
  const __m128d one = _mm_set1_pd(1), two = _mm_set1_pd(2);
  const __m128d a00 = _mm_sub_pd(_mm_sub_pd(two, fx), fy);
  const __m128d a10 = _mm_sub_pd(_mm_add_pd(one, fx), fy);
  const __m128d a01 = _mm_add_pd(_mm_sub_pd(one, fx), fy);
  const __m128d a11 = _mm_add_pd(fx, fy);
  const __m128d w00 = _mm_mul_pd(a00, a00), w10 = _mm_mul_pd(a10, a10);
  const __m128d w01 = _mm_mul_pd(a01, a01), w11 = _mm_mul_pd(a11, a11);
  const __m128d sum = _mm_add_pd(_mm_add_pd(_mm_add_pd(w10, w01), w11), w00);
  const __m128d q00 = _mm_div_pd(w00, sum), q10 = _mm_div_pd(w10, sum);
  const __m128d q01 = _mm_div_pd(w01, sum), q11 = _mm_div_pd(w11, sum);
  alignas(16) int32_t cx[4], cy[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(cx), ix);
  _mm_store_si128(reinterpret_cast<__m128i*>(cy), iy);
  int32_t s00[2], s10[2], s01[2], s11[2];
  for (int i = 0; i < 2; ++i) {
    const int x0 = ClampInt(cx[i], 0, width - 1), y0 = ClampInt(cy[i], 0, height - 1);
    const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    base[i] = y0 * stride + x0 * 4;
    s00[i] = src[base[i] + ch[i]];
    s10[i] = src[y0 * stride + x1 * 4 + ch[i]];
    s01[i] = src[y1 * stride + x0 * 4 + ch[i]];
    s11[i] = src[y1 * stride + x1 * 4 + ch[i]];
  }
  auto pair = [](const int32_t* v) { return _mm_cvtepi32_pd(_mm_set_epi32(0, 0, v[1], v[0])); };
  const __m128d value = _mm_add_pd(
      _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(q11, pair(s11)), _mm_mul_pd(q10, pair(s10))),
                            _mm_mul_pd(q01, pair(s01))),
                 _mm_mul_pd(q00, pair(s00))),
      add);
  // Truncated, then clamped to 0..255 by the two saturating packs.
  const __m128i t = _mm_cvttpd_epi32(value);
  const uint32_t bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(t, t), t)));
  dst[dstOffset + ch[0]] = static_cast<uint8_t>(bytes);
  dst[dstOffset + ch[1]] = static_cast<uint8_t>(bytes >> 8);
}
#endif

struct Channel {
  int index;
  double RefractArgs::*k;
  int RefractArgs::*add;
};
// Evaluation order blue, red, green is part of the result.
constexpr Channel kChannels[3] = {{kChannelBlue, &RefractArgs::kB, &RefractArgs::addB},
                                  {kChannelRed, &RefractArgs::kR, &RefractArgs::addR},
                                  {kChannelGreen, &RefractArgs::kG, &RefractArgs::addG}};

// The colour channels by mode and the alpha rule shared by both kernels.
// filtered(k) and nearest(k) give the sample position for a channel's factor:
// a double pair for the filtered mode, a clamped integer pair for the nearest.
// Paired: blue and red sampled together (src and dst must not overlap).
template <bool Paired, class Filtered, class Nearest>
inline void ComposePixel(int mode, const RefractArgs& a, int off, uint8_t* dst, const uint8_t* src, int srcWidth,
                         int srcHeight, int srcStride, Filtered&& filtered, Nearest&& nearest) {
  int taps[3];
  switch (mode) {
    case LensModeFiltered:
#if defined(__SSE2__)
      if constexpr (Paired) {
        double sx[3], sy[3];
        for (int c = 0; c < 3; ++c) filtered(a.*kChannels[c].k, sx[c], sy[c]);
        constexpr int pairChannels[2] = {kChannels[0].index, kChannels[1].index};
        SamplePair(_mm_set_pd(sx[1], sx[0]), _mm_set_pd(sy[1], sy[0]), pairChannels, srcWidth, srcHeight, srcStride,
                   dst, src, off, _mm_set_pd(a.*kChannels[1].add, a.*kChannels[0].add), taps);
        taps[2] = Sample(sx[2], sy[2], kChannels[2].index, srcWidth, srcHeight, srcStride, dst, src, off,
                         a.*kChannels[2].add);
        break;
      }
#endif
      for (int c = 0; c < 3; ++c) {
        double sx, sy;
        filtered(a.*kChannels[c].k, sx, sy);
        taps[c] = Sample(sx, sy, kChannels[c].index, srcWidth, srcHeight, srcStride, dst, src, off,
                                a.*kChannels[c].add);
      }
      break;
    case LensModeNearest:
      for (int c = 0; c < 3; ++c) {
        int sx, sy;
        nearest(a.*kChannels[c].k, sx, sy);
        taps[c] = sx * 4 + sy * srcStride;
        const int ch = kChannels[c].index;
        dst[off + ch] = static_cast<uint8_t>(ClampByte(src[taps[c] + ch] + a.*kChannels[c].add));
      }
      break;
    case LensModeSilhouette:
      dst[off + kChannelRed] = static_cast<uint8_t>(a.addR);
      dst[off + kChannelGreen] = static_cast<uint8_t>(a.addG);
      dst[off + kChannelBlue] = static_cast<uint8_t>(a.addB);
      dst[off] = static_cast<uint8_t>(std::max({static_cast<int>(dst[off]), a.addR, a.addG, a.addB}));
      return;
    default:  // LensModeTintOnly
      for (int c = 0; c < 3; ++c) {
        taps[c] = off;
        const int ch = kChannels[c].index;
        dst[off + ch] = static_cast<uint8_t>(ClampByte(src[off + ch] + a.*kChannels[c].add));
      }
      break;
  }
  const int alpha = std::max({src[taps[0]], src[taps[1]], src[taps[2]]}) +
                    std::max({std::abs(a.addR), std::abs(a.addG), std::abs(a.addB)});
  dst[off] = static_cast<uint8_t>(ClampByte(alpha));
}

}  // namespace

LensRenderState& ModuleLensState() {
  static LensRenderState state;
  return state;
}

int SampleSource8(double x, double y, int channel, int width, int height, int stride, uint8_t* dst,
                  const uint8_t* src, int dstOffset, int add) {
  return Sample(x, y, channel, width, height, stride, dst, src, dstOffset, add);
}

void RefractPixel(const LensRenderState& state, const RefractArgs& a, int x, int y, int width, int height,
                  int stride, uint8_t* dst, const uint8_t* src) {
  const int tx = static_cast<int>(a.originX), ty = static_cast<int>(a.originY);
  if (x < 0 || y < 0 || x >= width || y >= height || y < a.rowFirst || y >= a.rowEnd) return;
  const int off = y * stride + x * 4;
  const double fx = state.centerFracX, fy = state.centerFracY;
  auto compose = [&](auto paired) {
    ComposePixel<decltype(paired)::value>(
        state.renderMode, a, off, dst, src, width, height, stride,
        [&](double k, double& sx, double& sy) {
          sx = (x - tx - fx) * k + fx + tx;
          sy = (y - ty - fy) * k + fy + ty;
        },
        [&](double k, int& sx, int& sy) {
          sx = ClampInt(static_cast<int>((x - tx) * k + tx + 0.5), 0, width - 1);
          sy = ClampInt(static_cast<int>((y - ty) * k + ty + 0.5), 0, height - 1);
        });
  };
  const size_t bytes = static_cast<size_t>(height) * stride;
  if (state.pairedSamples && Apart(dst, bytes, src, bytes))
    compose(std::true_type{});
  else
    compose(std::false_type{});
}

void RefractMeshPixel(const LensRenderState& state, const RefractArgs& a, double offsetX, double offsetY, int x,
                      int y, int u, int v, int dstWidth, int dstHeight, int dstStride, uint8_t* dst, int srcWidth,
                      int srcHeight, int srcStride, const uint8_t* src) {
  const int tx = static_cast<int>(a.originX), ty = static_cast<int>(a.originY);
  if (x < 0 || y < 0 || x >= dstWidth || y >= dstHeight) return;
  const int off = y * dstStride + x * 4;
  auto compose = [&](auto paired) {
    ComposePixel<decltype(paired)::value>(
        state.renderMode, a, off, dst, src, srcWidth, srcHeight, srcStride,
        [&](double k, double& sx, double& sy) {
          sx = (u - tx) * k + offsetX + tx;
          sy = (v - ty) * k + offsetY + ty;
        },
        [&](double k, int& sx, int& sy) {
          sx = ClampInt(static_cast<int>((u - tx) * k + offsetX + tx + 0.5), 0, srcWidth - 1);
          sy = ClampInt(static_cast<int>((v - ty) * k + offsetY + ty + 0.5), 0, srcHeight - 1);
        });
  };
  if (state.pairedSamples && Apart(dst, static_cast<size_t>(dstHeight) * dstStride, src,
                                   static_cast<size_t>(srcHeight) * srcStride))
    compose(std::true_type{});
  else
    compose(std::false_type{});
}

void DrawRefractedLine(const LensRenderState& state, const RefractArgs& args, uint8_t* dst, const uint8_t* src,
                       int width, int height, int stride, int x0, int y0, int x1, int y1, int lineCode) {
  if (lineCode >= 0)
    WalkTwoPixelLine(x0, y0, x1, y1,
                     [&](int x, int y) { RefractPixel(state, args, x, y, width, height, stride, dst, src); });
  else
    WalkTwoPixelLine(x0, y0, x1, y1, [&](int x, int y) { MarkCoverageSample(x, y, dst, width, height); });
}

int LensRound(double v) {
  const double t = std::trunc(v);
  const double frac = v - t;
  if (frac > 0.5) return SaturatingTrunc(t + 1);
  if (frac < -0.5) return SaturatingTrunc(t - 1);
  return SaturatingTrunc(t);
}

double LensDirection(double x0, double y0, double x1, double y1) {
  constexpr double pi = std::numbers::pi;
  const double dx = std::fabs(x1 - x0), dy = std::fabs(y1 - y0);
  if (dx == 0 && dy == 0) return 0;
  const double h = std::sqrt(dx * dx + dy * dy);
  if (x1 >= x0 && y1 > y0) return std::acos(dx / h);
  if (x1 < x0 && y1 > y0) return std::acos(dy / h) + pi / 2;
  if (x1 < x0) return std::acos(dx / h) + pi;
  return std::acos(dy / h) + 3 * pi / 2;
}

}  // namespace fx::lens
