#include "lens/lens_kernels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lens/edge_coverage.h"
#include "platform/bands/bands.h"

namespace fx::lens {
namespace {

inline int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
inline int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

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
template <class Filtered, class Nearest>
inline void ComposePixel(int mode, const RefractArgs& a, int off, uint8_t* dst, const uint8_t* src, int srcWidth,
                         int srcHeight, int srcStride, Filtered&& filtered, Nearest&& nearest) {
  int taps[3];
  switch (mode) {
    case LensModeFiltered:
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

void CopyRowsInBands(uint8_t* dst, const uint8_t* src, int rows, size_t rowBytes) {
  fxbands::RunRowBands(rows, [&](int first, int end) {
    std::memcpy(dst + first * rowBytes, src + first * rowBytes, (end - first) * rowBytes);
  });
}

void ZeroRowsInBands(uint8_t* dst, int rows, size_t rowBytes) {
  fxbands::RunRowBands(rows, [&](int first, int end) { std::memset(dst + first * rowBytes, 0, (end - first) * rowBytes); });
}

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
  ComposePixel(
      state.renderMode, a, off, dst, src, width, height, stride,
      [&](double k, double& sx, double& sy) {
        sx = (x - tx - fx) * k + fx + tx;
        sy = (y - ty - fy) * k + fy + ty;
      },
      [&](double k, int& sx, int& sy) {
        sx = ClampInt(static_cast<int>((x - tx) * k + tx + 0.5), 0, width - 1);
        sy = ClampInt(static_cast<int>((y - ty) * k + ty + 0.5), 0, height - 1);
      });
}

void RefractMeshPixel(const LensRenderState& state, const RefractArgs& a, double offsetX, double offsetY, int x,
                      int y, int u, int v, int dstWidth, int dstHeight, int dstStride, uint8_t* dst, int srcWidth,
                      int srcHeight, int srcStride, const uint8_t* src) {
  const int tx = static_cast<int>(a.originX), ty = static_cast<int>(a.originY);
  if (x < 0 || y < 0 || x >= dstWidth || y >= dstHeight) return;
  const int off = y * dstStride + x * 4;
  ComposePixel(
      state.renderMode, a, off, dst, src, srcWidth, srcHeight, srcStride,
      [&](double k, double& sx, double& sy) {
        sx = (u - tx) * k + offsetX + tx;
        sy = (v - ty) * k + offsetY + ty;
      },
      [&](double k, int& sx, int& sy) {
        sx = ClampInt(static_cast<int>((u - tx) * k + offsetX + tx + 0.5), 0, srcWidth - 1);
        sy = ClampInt(static_cast<int>((v - ty) * k + offsetY + ty + 0.5), 0, srcHeight - 1);
      });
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
