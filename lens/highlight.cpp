#include "lens/highlight.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

double FigureWeight(int kind, double u, double v, double ct, double st, double inv) {
  switch (kind) {
    case kHighlightHotSpot: {
      const double q = std::pow(u * u + v * v, 0.2);
      return q < 1 ? 1 - q : 0;
    }
    case kHighlightStar1:
    case kHighlightStar2:
    case kHighlightStar3: {
      const double ur = u * ct - v * st, vr = u * st + v * ct;
      const double a = ur > 0 ? ur - 1 : ur + 1;
      const double b = vr > 0 ? vr - 1 : vr + 1;
      const double d = a * a + b * b;
      return d >= 1 ? (d - 1) * (d - 1) : 0;
    }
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

// True when table[v] is v + shift clamped to 0 .. 255 for every byte v.
bool SaturatedShift(const uint8_t (&table)[256], int& shift) {
  // Only a shift of 0 keeps both ends in place.
  shift = table[255] < 255 ? table[255] - 255 : table[0];
  for (int v = 0; v < 256; ++v)
    if (table[v] != std::clamp(v + shift, 0, 255)) return false;
  return true;
}

// Adds the figure's light of weight w (the strength applied, unclamped) to
// pixel p and raises its alpha to its largest colour byte.
inline void AddLight(uint8_t* p, double w, int cr, int cg, int cb) {
  w = w > 0 ? (w < 1 ? w : 1) : 0;  // NaN (a NaN strength or turn) adds nothing
  const int r = std::min(static_cast<int>(p[1] + cr * w), 255);
  const int g = std::min(static_cast<int>(p[2] + cg * w), 255);
  const int b = std::min(static_cast<int>(p[3] + cb * w), 255);
  p[1] = static_cast<uint8_t>(r);
  p[2] = static_cast<uint8_t>(g);
  p[3] = static_cast<uint8_t>(b);
  const int m = std::max({r, g, b});
  if (m > p[0]) p[0] = static_cast<uint8_t>(m);
}

#if defined(__i386__) || defined(__x86_64__)
// The star's pixels i of one row from `first`, p the first one's bytes, four
// at a time while four are left before `end`: each lane the steps of
// FigureWeight and AddLight in their order (v ct and v st are the same for
// every pixel of the row). Returns the first pixel left.
FXI_WIDE int64_t StarRowWide(uint8_t* p, int64_t first, int64_t end, double uStart, double inv, double v, double ct,
                             double st, double strength, int cr, int cg, int cb) {
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1);
  const __m256d start = _mm256_set1_pd(uStart), step = _mm256_set1_pd(inv), lanes = _mm256_set_pd(3, 2, 1, 0);
  const __m256d cosT = _mm256_set1_pd(ct), sinT = _mm256_set1_pd(st);
  const __m256d vSin = _mm256_set1_pd(v * st), vCos = _mm256_set1_pd(v * ct), scale = _mm256_set1_pd(strength);
  const __m256d red = _mm256_set1_pd(cr), green = _mm256_set1_pd(cg), blue = _mm256_set1_pd(cb);
  const __m128i byte = _mm_set1_epi32(255);
  int64_t i = first;
  for (; end - i >= 4; i += 4, p += 16) {
    const __m256d index = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(i)), lanes);
    const __m256d u = _mm256_add_pd(start, _mm256_mul_pd(index, step));
    const __m256d ur = _mm256_sub_pd(_mm256_mul_pd(u, cosT), vSin), vr = _mm256_add_pd(_mm256_mul_pd(u, sinT), vCos);
    const __m256d a =
        _mm256_blendv_pd(_mm256_add_pd(ur, one), _mm256_sub_pd(ur, one), _mm256_cmp_pd(ur, zero, _CMP_GT_OQ));
    const __m256d b =
        _mm256_blendv_pd(_mm256_add_pd(vr, one), _mm256_sub_pd(vr, one), _mm256_cmp_pd(vr, zero, _CMP_GT_OQ));
    const __m256d d = _mm256_add_pd(_mm256_mul_pd(a, a), _mm256_mul_pd(b, b)), dm = _mm256_sub_pd(d, one);
    const __m256d fw = _mm256_and_pd(_mm256_cmp_pd(d, one, _CMP_GE_OQ), _mm256_mul_pd(dm, dm));
    __m256d w = _mm256_mul_pd(fw, scale);
    w = _mm256_and_pd(_mm256_cmp_pd(w, zero, _CMP_GT_OQ), _mm256_blendv_pd(one, w, _mm256_cmp_pd(w, one, _CMP_LT_OQ)));
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i p1 = _mm_and_si128(_mm_srli_epi32(px, 8), byte), p2 = _mm_and_si128(_mm_srli_epi32(px, 16), byte);
    const __m128i p3 = _mm_srli_epi32(px, 24), p0 = _mm_and_si128(px, byte);
    const __m128i r =
        _mm_min_epi32(_mm256_cvttpd_epi32(_mm256_add_pd(_mm256_cvtepi32_pd(p1), _mm256_mul_pd(red, w))), byte);
    const __m128i g =
        _mm_min_epi32(_mm256_cvttpd_epi32(_mm256_add_pd(_mm256_cvtepi32_pd(p2), _mm256_mul_pd(green, w))), byte);
    const __m128i bl =
        _mm_min_epi32(_mm256_cvttpd_epi32(_mm256_add_pd(_mm256_cvtepi32_pd(p3), _mm256_mul_pd(blue, w))), byte);
    const __m128i alpha = _mm_max_epi32(p0, _mm_max_epi32(_mm_max_epi32(r, g), bl));
    const __m128i out = _mm_or_si128(_mm_or_si128(alpha, _mm_slli_epi32(r, 8)),
                                     _mm_or_si128(_mm_slli_epi32(g, 16), _mm_slli_epi32(bl, 24)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), out);
  }
  return i;
}
#endif

// DrawHighlight, the star's rows four pixels at a time where `wide` and the
// processor allow.
void DrawFigure(bool wide, double size, uint32_t colour, int width, int height, int stride, uint8_t* buffer, double x,
                double y, double turn, double strength, int kind, int rowFirst, int rowEnd) {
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
#if defined(__i386__) || defined(__x86_64__)
  wide = wide && kind >= kHighlightStar1 && kind <= kHighlightStar3 && fxi::WideVectors();
#else
  wide = false;
#endif
  for (int64_t j = j0; j < j1; ++j) {
    const int64_t py = cy0 + j;
    const double v = vStart + j * inv;
    uint8_t* p = buffer + static_cast<size_t>(py) * stride + static_cast<size_t>(cx0 + i0) * 4;
    int64_t i = i0;
#if defined(__i386__) || defined(__x86_64__)
    if (wide) {
      i = StarRowWide(p, i0, i1, uStart, inv, v, ct, st, strength, cr, cg, cb);
      p += (i - i0) * 4;
    }
#endif
    for (; i < i1; ++i, p += 4) {
      const double u = uStart + i * inv;
      AddLight(p, FigureWeight(kind, u, v, ct, st, inv) * strength, cr, cg, cb);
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
#if defined(__SSE2__)
  // Where both tables are a byte moved by a whole number, saturated, four
  // pixels a step: per byte one of the add and the subtract is zero.
  int shift[2];
  const bool saturating = SaturatedShift(alpha, shift[0]) && SaturatedShift(colour, shift[1]);
  auto bytes = [](int a, int c) {
    const uint32_t ua = static_cast<uint32_t>(a), uc = static_cast<uint32_t>(c);
    return _mm_set1_epi32(static_cast<int>(ua | uc << 8 | uc << 16 | uc << 24));
  };
  const __m128i up = bytes(std::max(shift[0], 0), std::max(shift[1], 0));
  const __m128i down = bytes(std::max(-shift[0], 0), std::max(-shift[1], 0));
#endif
  for (int y = y0; y < y1; ++y) {
    uint8_t* p = buffer + static_cast<size_t>(y) * stride + static_cast<size_t>(x0) * 4;
    int x = x0;
#if defined(__SSE2__)
    if (saturating)
      for (; x1 - x >= 4; x += 4, p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_subs_epu8(_mm_adds_epu8(v, up), down));
      }
#endif
    for (; x < x1; ++x, p += 4) {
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

void DrawHighlight(double size, uint32_t colour, int width, int height, int stride, uint8_t* buffer, double x,
                   double y, double turn, double strength, int kind, int rowFirst, int rowEnd) {
  DrawFigure(true, size, colour, width, height, stride, buffer, x, y, turn, strength, kind, rowFirst, rowEnd);
}

void DrawHighlightPlain(double size, uint32_t colour, int width, int height, int stride, uint8_t* buffer, double x,
                        double y, double turn, double strength, int kind, int rowFirst, int rowEnd) {
  DrawFigure(false, size, colour, width, height, stride, buffer, x, y, turn, strength, kind, rowFirst, rowEnd);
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
