#include "lens/highlight.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "lens/lens_kernels.h"
#include "platform/imaging/simd.h"

namespace fx::lens {
namespace {

inline int ClampByte(double v) {
  const int i = static_cast<int>(v);
  return i < 0 ? 0 : (i > 255 ? 255 : i);
}

// First index i >= 0 with origin + i inside [0, limit), and one past the last
// index below `count` inside it (count compared as a real: i < count).
void ClipRange(int origin, double count, int limit, int64_t& first, int64_t& end) {
  first = origin < 0 ? -static_cast<int64_t>(origin) : 0;
  const int64_t inBuffer = static_cast<int64_t>(limit) - origin;  // origin + i < limit
  const double c = std::ceil(count);
  end = c < static_cast<double>(inBuffer) ? static_cast<int64_t>(c) : inBuffer;
}

// The star's weight at (ur, vr), the figure coordinates turned.
inline double StarWeight(double ur, double vr) {
  const double a = ur > 0 ? ur - 1 : ur + 1;
  const double b = vr > 0 ? vr - 1 : vr + 1;
  const double d = a * a + b * b;
  return d >= 1 ? (d - 1) * (d - 1) : 0;
}

double FigureWeight(int kind, double u, double v, double ct, double st, double inv) {
  switch (kind) {
    case kHighlightHotSpot: {
      const double q = std::pow(u * u + v * v, 0.2);
      return q < 1 ? 1 - q : 0;
    }
    case kHighlightStar1:
    case kHighlightStar2:
    case kHighlightStar3:
      return StarWeight(u * ct - v * st, u * st + v * ct);
    default: {  // kHighlightWindow
      constexpr double kMargin = 0.1f;  // held in single precision
      constexpr int kPanes[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (const auto& p : kPanes) {
        const double w = WindowPaneWeight(u, v, kMargin, p[0], p[1], inv);
        if (w != 0) return w;
      }
      return 0;
    }
  }
}

}  // namespace

void ShadeSquarePlain(uint8_t* buffer, int width, int height, int stride, double amount, int pointX, int pointY,
                      int halfSize) {
  if (halfSize <= 0) return;
  const int x0 = std::max(0, pointX - halfSize), x1 = std::min(width, pointX + halfSize);
  const int y0 = std::max(0, pointY - halfSize), y1 = std::min(height, pointY + halfSize);
  const double alphaAmount = std::fabs(amount);
  for (int y = y0; y < y1; ++y) {
    uint8_t* p = buffer + static_cast<size_t>(y) * stride + static_cast<size_t>(x0) * 4;
    for (int x = x0; x < x1; ++x, p += 4) {
      p[0] = static_cast<uint8_t>(ClampByte(p[0] + alphaAmount));
      for (int ch = 1; ch < 4; ++ch) p[ch] = static_cast<uint8_t>(ClampByte(p[ch] + amount));
    }
  }
}

void ShadeSquare(uint8_t* buffer, int width, int height, int stride, double amount, int pointX, int pointY,
                 int halfSize) {
  if (halfSize <= 0) return;
  const int x0 = std::max(0, pointX - halfSize), x1 = std::min(width, pointX + halfSize);
  const int y0 = std::max(0, pointY - halfSize), y1 = std::min(height, pointY + halfSize);
  if (x0 >= x1 || y0 >= y1) return;
  // A byte's new value depends on the byte alone: every one worked out once.
  const double alphaAmount = std::fabs(amount);
  uint8_t alpha[256], colour[256];
  for (int v = 0; v < 256; ++v) {
    alpha[v] = static_cast<uint8_t>(ClampByte(v + alphaAmount));
    colour[v] = static_cast<uint8_t>(ClampByte(v + amount));
  }
  for (int y = y0; y < y1; ++y) {
    uint8_t* p = buffer + static_cast<size_t>(y) * stride + static_cast<size_t>(x0) * 4;
    for (int x = x0; x < x1; ++x, p += 4) {
      p[0] = alpha[p[0]];
      p[1] = colour[p[1]];
      p[2] = colour[p[2]];
      p[3] = colour[p[3]];
    }
  }
}

void PlaceHighlight(uint8_t* buffer, int width, int height, int stride, double elevation, double strength,
                    double direction, double originX, double originY, double radius, double size, double extentX,
                    double extentY, uint32_t lightColor, int kind, double starAngle, int rowFirst, int rowEnd) {
  if (!(size > 0) || kind < kHighlightHotSpot || kind > kHighlightWindow) return;
  const double reach = std::cos(elevation) * radius;
  const double x = originX + std::cos(direction) * reach * extentX;
  const double y = originY + std::sin(direction) * reach * extentY;
  double turn = 0;
  switch (kind) {
    case kHighlightStar1: turn = starAngle - direction; break;
    case kHighlightStar2: turn = direction + starAngle; break;
    case kHighlightStar3: turn = starAngle; break;
    default: size *= 0.5; break;
  }
  DrawHighlight(size, lightColor, width, height, stride, buffer, x, y, turn, strength, kind, rowFirst, rowEnd);
}

namespace {

// Pixel columns whose star weights are worked out at once.
constexpr int kStarRun = 64;

// A star row's terms: u = uStart + i x inv, turned by (ct, st), the row's
// own products v x st and v x ct.
struct StarRow {
  double uStart, inv, ct, st, vst, vct, strength;
};

// The weight of column i clamped to 0 .. 1 (NaN: 0).
inline double StarColumnWeight(const StarRow& r, int i) {
  const double u = r.uStart + static_cast<double>(i) * r.inv;
  const double w = StarWeight(u * r.ct - r.vst, u * r.st + r.vct) * r.strength;
  return w > 0 ? (w < 1 ? w : 1) : 0;
}

#if defined(__SSE2__)
template <int N>
struct StarLanesOf;
template <>
struct StarLanesOf<2> {
  typedef double D __attribute__((vector_size(16)));
};
template <>
struct StarLanesOf<4> {
  typedef double D __attribute__((vector_size(32)));
};

// The same for columns from .. from + n - 1 on N lanes, each lane the scalar
// steps in order; the columns past the last whole group one by one.
template <int N>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void StarWeightsLanes(const StarRow& r, int from, int n, double* w) {
  typedef typename StarLanesOf<N>::D D;
  const D zero = D{} + 0, one = zero + 1;
  int k = 0;
  for (; k + N <= n; k += N) {
    D i;
    for (int l = 0; l < N; ++l) i[l] = static_cast<double>(from + k + l);
    const D u = r.uStart + i * r.inv;
    const D ur = u * r.ct - r.vst, vr = u * r.st + r.vct;
    const D a = ur > zero ? ur - 1 : ur + 1;
    const D b = vr > zero ? vr - 1 : vr + 1;
    const D d = a * a + b * b;
    const D x = (d >= one ? (d - 1) * (d - 1) : zero) * r.strength;
    const D c = x > zero ? (x < one ? x : one) : zero;
    for (int l = 0; l < N; ++l) w[k + l] = c[l];
  }
  for (; k < n; ++k) w[k] = StarColumnWeight(r, from + k);
}

#if defined(__i386__) || defined(__x86_64__)
FXI_WIDE [[gnu::noinline]] void StarWeightsWide(const StarRow& r, int from, int n, double* w) {
  StarWeightsLanes<4>(r, from, n, w);
}
#endif
#endif

// 2 on SSE2, 4 where the wider vectors run, 1 without SSE2.
int StarLanes() {
#if defined(__SSE2__)
  return fxi::WideVectors() ? 4 : 2;
#else
  return 1;
#endif
}

void StarWeights(int lanes, const StarRow& r, int from, int n, double* w) {
#if defined(__SSE2__)
  if (lanes == 4) return StarWeightsWide(r, from, n, w);
  if (lanes == 2) return StarWeightsLanes<2>(r, from, n, w);
#endif
  for (int k = 0; k < n; ++k) w[k] = StarColumnWeight(r, from + k);
}

// Adds the light colour times w (0 .. 1) to the pixel; alpha rises to its
// largest colour byte.
inline void LightPixel(uint8_t* p, int cr, int cg, int cb, double w) {
  const int r = std::min(static_cast<int>(p[1] + cr * w), 255);
  const int g = std::min(static_cast<int>(p[2] + cg * w), 255);
  const int b = std::min(static_cast<int>(p[3] + cb * w), 255);
  p[1] = static_cast<uint8_t>(r);
  p[2] = static_cast<uint8_t>(g);
  p[3] = static_cast<uint8_t>(b);
  const int m = std::max({r, g, b});
  if (m > p[0]) p[0] = static_cast<uint8_t>(m);
}

// DrawHighlight; `plain` works out every pixel's weight by its kind one by
// one (the reference of the star's vector runs).
void DrawFigure(double size, uint32_t colour, int width, int height, int stride, uint8_t* buffer, double x,
                double y, double turn, double strength, int kind, int rowFirst, int rowEnd, bool plain) {
  if (!(size > 0)) return;
  const double inv = 1 / size;
  const int cr = colour & 0xFF, cg = (colour >> 8) & 0xFF, cb = (colour >> 16) & 0xFF;
  const double ct = std::cos(turn), st = std::sin(turn);
  strength *= 0.01;
  const double x0 = x - size, y0 = y - size;
  const int cx0 = SaturatingTrunc(x0), cy0 = SaturatingTrunc(y0);
  const double uStart = -1 - (x0 - cx0) * inv, vStart = -1 - (y0 - cy0) * inv;
  // Only the part of the square inside the buffer is visited; the figure
  // coordinates of a pixel do not depend on the clipping.
  int64_t j0, j1, i0, i1;
  ClipRange(cy0, 2 * size, height, j0, j1);
  j0 = std::max<int64_t>(j0, int64_t{rowFirst} - cy0);
  j1 = std::min<int64_t>(j1, int64_t{rowEnd} - cy0);
  ClipRange(cx0, 2 * size, width, i0, i1);
  const bool star = kind == kHighlightStar1 || kind == kHighlightStar2 || kind == kHighlightStar3;
  const int lanes = plain || !star ? 1 : StarLanes();
  double weights[kStarRun];
  for (int64_t j = j0; j < j1; ++j) {
    const int64_t py = cy0 + j;
    const double v = vStart + j * inv;
    uint8_t* p = buffer + static_cast<size_t>(py) * stride + static_cast<size_t>(cx0 + i0) * 4;
    if (lanes == 1) {
      for (int64_t i = i0; i < i1; ++i, p += 4) {
        const double u = uStart + i * inv;
        double w = FigureWeight(kind, u, v, ct, st, inv) * strength;
        w = w > 0 ? (w < 1 ? w : 1) : 0;  // NaN (a NaN strength or turn) adds nothing
        LightPixel(p, cr, cg, cb, w);
      }
      continue;
    }
    // The row in runs: the weights of a run on vector lanes, then its pixels.
    const StarRow row{uStart, inv, ct, st, v * st, v * ct, strength};
    for (int64_t i = i0; i < i1; i += kStarRun) {
      const int n = static_cast<int>(std::min<int64_t>(kStarRun, i1 - i));
      StarWeights(lanes, row, static_cast<int>(i), n, weights);
      for (int k = 0; k < n; ++k, p += 4) LightPixel(p, cr, cg, cb, weights[k]);
    }
  }
}

}  // namespace

void DrawHighlight(double size, uint32_t colour, int width, int height, int stride, uint8_t* buffer, double x,
                   double y, double turn, double strength, int kind, int rowFirst, int rowEnd) {
  DrawFigure(size, colour, width, height, stride, buffer, x, y, turn, strength, kind, rowFirst, rowEnd, false);
}

void DrawHighlightPlain(double size, uint32_t colour, int width, int height, int stride, uint8_t* buffer, double x,
                        double y, double turn, double strength, int kind, int rowFirst, int rowEnd) {
  DrawFigure(size, colour, width, height, stride, buffer, x, y, turn, strength, kind, rowFirst, rowEnd, true);
}

double WindowPaneWeight(double u, double v, double margin, int column, int row, double edge) {
  const double xLow = column + margin - 1, xHigh = column - margin;
  const double yLow = row + margin - 1, yHigh = row - margin;
  if (u < xLow || u > xHigh || v < yLow || v > yHigh) return 0;
  double value = 0.7f;  // held in single precision
  if (u < xLow + edge)
    value *= 1 - std::fabs(xLow + edge - u) / edge;
  else if (u > xHigh - edge)
    value *= 1 - std::fabs(u - (xHigh - edge)) / edge;
  if (v < yLow + edge)
    value *= 1 - std::fabs(yLow + edge - v) / edge;
  else if (v > yHigh - edge)
    value *= 1 - std::fabs(v - (yHigh - edge)) / edge;
  return value;
}

}  // namespace fx::lens
