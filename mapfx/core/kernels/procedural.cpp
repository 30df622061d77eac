/*
 * Reads values between the samples of a map at 16.16 positions, evaluates a repeating cell
 * gradient and fills transfer curves. A sampler first has ClampedCell or PlainCell turn the
 * position into two columns, two rows and their fractions, then Lerp16 or LerpChannels blends the
 * four samples, along both rows first and then between them. The signed sampler does that blend
 * itself with shorter fractions. No state is kept between calls, and the curve builders write only
 * to the caller's array, which must hold kCurveSize entries.
 */
#include "mapfx/core/kernels/procedural.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kInv4095 = 0.0002442002442002442;

struct Cell {
  int xi, yi, x1, y1;
  uint32_t fx, fy;
};

// Integer part by truncation toward zero, clamped; fraction from the low 16 bits.
Cell ClampedCell(int maxX, int maxY, int32_t x, int32_t y) {
  Cell c;
  c.xi = std::clamp(x / 65536, 0, std::max(maxX, 0));
  c.yi = std::clamp(y / 65536, 0, std::max(maxY, 0));
  // At or past the last column both columns are maxX, so the fraction no longer matters and no
  // sample beyond the row is read.
  c.x1 = c.xi < maxX ? c.xi + 1 : maxX;
  c.y1 = c.yi < maxY ? c.yi + 1 : maxY;
  c.fx = static_cast<uint32_t>(x) & 0xFFFF;
  c.fy = static_cast<uint32_t>(y) & 0xFFFF;
  return c;
}

// Takes the integer part from the caller and does not clamp it, so a position outside the map
// would index outside it.
Cell PlainCell(int maxX, int maxY, int xi, int yi, int32_t x, int32_t y) {
  Cell c{xi, yi, xi < maxX ? xi + 1 : maxX, yi < maxY ? yi + 1 : maxY, static_cast<uint32_t>(x) & 0xFFFF,
         static_cast<uint32_t>(y) & 0xFFFF};
  return c;
}

// The weights add up to 65536, so even 16-bit samples sum to at most 65536 * 65535, which still
// fits in uint32_t.
template <typename T>
uint32_t Lerp16(const Cell& c, const T* m, int stride) {
  const T* r0 = m + static_cast<int64_t>(c.yi) * stride;
  const T* r1 = m + static_cast<int64_t>(c.y1) * stride;
  uint32_t top = (c.fx * r0[c.x1] + (65536 - c.fx) * r0[c.xi]) >> 16;
  uint32_t bottom = (c.fx * r1[c.x1] + (65536 - c.fx) * r1[c.xi]) >> 16;
  return (c.fy * bottom + (65536 - c.fy) * top) >> 16;
}

// Blends each of the four packed channels apart, so no carry crosses into a neighbour. The weights
// add up to 256: samples 100 and 200 with fx = 64 give (64*200 + 192*100) >> 8 = 125.
template <typename P, int Bits>
P LerpChannels(const Cell& c, const P* m, int stride) {
  const uint32_t fx = (c.fx >> 8) & 0xFF, fy = (c.fy >> 8) & 0xFF;
  const P* r0 = m + static_cast<int64_t>(c.yi) * stride;
  const P* r1 = m + static_cast<int64_t>(c.y1) * stride;
  constexpr P kMask = (P(1) << Bits) - 1;
  P out = 0;
  for (int s = 0; s < 4 * Bits; s += Bits) {
    auto ch = [&](P p) { return static_cast<uint64_t>((p >> s) & kMask); };
    uint64_t top = (fx * ch(r0[c.x1]) + (256 - fx) * ch(r0[c.xi])) >> 8;
    uint64_t bottom = (fx * ch(r1[c.x1]) + (256 - fx) * ch(r1[c.xi])) >> 8;
    out |= static_cast<P>(((fy * bottom + (256 - fy) * top) >> 8) & kMask) << s;
  }
  return out;
}

}  // namespace

uint32_t SampleBilinear8(int maxX, int maxY, int32_t x, int32_t y, const uint8_t* map, int stride) {
  return Lerp16(PlainCell(maxX, maxY, x >> 16, y >> 16, x, y), map, stride);
}

uint32_t SampleBilinear8Clamped(int maxX, int maxY, int32_t x, int32_t y, const uint8_t* map, int stride) {
  return Lerp16(ClampedCell(maxX, maxY, x, y), map, stride);
}

uint32_t SampleBilinear16(int maxX, int maxY, int32_t x, int32_t y, const uint16_t* map, int stride) {
  return Lerp16(PlainCell(maxX, maxY, x / 65536, y / 65536, x, y), map, stride);
}

uint32_t SampleBilinear16Clamped(int maxX, int maxY, int32_t x, int32_t y, const uint16_t* map, int stride) {
  return Lerp16(ClampedCell(maxX, maxY, x, y), map, stride);
}

int32_t SampleBilinear16sClamped(int maxX, int maxY, int32_t x, int32_t y, const int16_t* map, int stride) {
  const Cell c = ClampedCell(maxX, maxY, x, y);
  // With 14 bits the products stay within 2^29; a full 16-bit weight times -32768 would reach the
  // limit of int32_t.
  const int32_t fx = static_cast<int32_t>(c.fx >> 2), fy = static_cast<int32_t>(c.fy >> 2);
  const int16_t* r0 = map + static_cast<int64_t>(c.yi) * stride;
  const int16_t* r1 = map + static_cast<int64_t>(c.y1) * stride;
  int32_t top = (fx * r0[c.x1] + (16384 - fx) * r0[c.xi]) >> 14;
  int32_t bottom = (fx * r1[c.x1] + (16384 - fx) * r1[c.xi]) >> 14;
  return (fy * bottom + (16384 - fy) * top) >> 14;
}

uint32_t SampleBilinearARGB(int maxX, int maxY, int32_t x, int32_t y, const uint32_t* map, int stride) {
  return LerpChannels<uint32_t, 8>(ClampedCell(maxX, maxY, x, y), map, stride);
}

uint64_t SampleBilinearARGB64(int maxX, int maxY, int32_t x, int32_t y, const uint64_t* map, int stride) {
  return LerpChannels<uint64_t, 16>(ClampedCell(maxX, maxY, x, y), map, stride);
}

double GradientValue(uint32_t x, uint32_t y, uint32_t w, uint32_t h, int type, uint32_t rx, uint32_t ry, bool mx,
                     bool my, bool inv, const uint32_t* a, const uint32_t* b) {
  if (w == 0 || h == 0) return 0;
  // The products wrap at 32 bits. The remainder is the place inside a cell, and the parity of the
  // quotient tells which cells are mirrored.
  const uint32_t X = x * rx, Y = y * ry;
  uint32_t l = X % w, hh = Y % h;
  const bool oddX = ((X / w) & 1) != 0, oddY = ((Y / h) & 1) != 0;
  const double W = w, H = h;
  double v = 0;
  if (type >= 0 && type <= 7) {
    const uint32_t* img = type < 4 ? a : b;
    // The low two bits of the type pick the byte: type 5 reads bits 8-15 of b. XOR with 255 is 255
    // - byte, so two mirrors cancel out.
    uint32_t byte = img ? (img[static_cast<uint64_t>(hh) * w + l] >> (8 * (type & 3))) & 0xFF : 0;
    if (oddX && mx) byte ^= 255;
    if (oddY && my) byte ^= 255;
    if (inv) byte ^= 255;
    return byte;
  }
  switch (type) {
    case 8: v = (double(l) + hh) * 255 / (W + H); break;
    case 10: v = (W - l + hh) * 255 / (W + H); break;
    case 12: v = double(l) * 255 / W; break;
    case 13: v = double(hh) * 255 / H; break;
    case 9:
    case 11:
      // These two types mirror the position instead of the value, so l may become w itself, one
      // past the usual largest offset.
      if (oddX && mx) l = w - l;
      if (oddY && my) hh = h - hh;
      v = type == 9 ? (double(l) + hh) * 255 / (W + H) : (W - l + hh) * 255 / (W + H);
      return inv ? 255 - v : v;
    case 14:
      v = oddX && mx ? 255 : 0;
      if (oddY && my) v = 255 - v;
      return inv ? 255 - v : v;
    default: return 0;
  }
  // Mirrors the value: type 12 with w = 4 and l = 1 gives 63.75, or 191.25 in an odd column of
  // cells when mx is set.
  if (oddX && mx) v = 255 - v;
  if (oddY && my) v = 255 - v;
  return inv ? 255 - v : v;
}

void BuildSoftnessCurve(double p, double s1, double s2, uint16_t* curve) {
  if (!curve) return;
  if (!(p >= 0)) p = 0;  // also NaN
  if (p > 1) p = 1;
  // The band is t - S..t. It starts below level 0 and ends above level 1 as p runs from 0 to 1,
  // and the ramp inside it runs from m to t - o, a width of s1. For p = 0.5, s1 = 0.2, s2 = 0.4: t
  // = 0.7, ramp 0.4 to 0.6.
  const double S = std::max(s1, s2), t = p * (S + 1);
  const double o = (s2 - s1) / 2, m = t - s1 - o;
  for (int i = 0; i < kCurveSize; ++i) {
    const double v = i * kInv4095;
    int e;
    // Both ends of the sweep are settled first: with p and S both 0, entry 0 meets v <= t - S but
    // still has to be 4095.
    if (v <= t - S || p == 0 || p == 1) {
      e = p == 0 ? 4095 : 0;
    } else if (v >= t) {
      e = 4095;
    } else if (S <= 0.001) {
      e = 0;
    } else if (v <= m) {
      e = 0;
    } else if (v >= t - o) {
      e = 4095;
    } else if (s1 <= 0) {
      // A zero-width side is a step at the band's edge.
      e = 4095;
    } else {
      e = std::clamp(static_cast<int>((v - m) / s1 * 4095), 0, 4095);
    }
    curve[i] = static_cast<uint16_t>(e);
  }
}

void BuildWaveCurve(double p, double f, double w, double k, double e1, double e2, uint16_t* curve) {
  if (!curve) return;
  // The band b..g has width w and lies just below the levels at p = 0 and just above them at p =
  // 1.
  const double g = (w + 1) * p, b = g - w;
  for (int i = 0; i < kCurveSize; ++i) {
    const double v = i * kInv4095;
    int e = 2048;
    if (v > b && v < g && p != 0 && p != 1 && w > 0.001) {
      const double u = (v - b) / w;
      double s = std::sin(u * f);
      // The envelope rises to 1 at u = k and falls again after it. Since u lies between 0 and 1,
      // neither divisor is zero in the branch that uses it.
      if (u < k) s *= std::pow(u / k, e1);
      if (u > k) s *= std::pow((1 - u) / (1 - k), e2);
      const double r = s * 2047 + 2048;
      // The range is tested before the cast, because converting an out-of-range double to int is
      // undefined; NaN ends as 0.
      e = r >= 0 && r <= 4095 ? static_cast<int>(r) : (r > 4095 ? 4095 : 0);
    }
    curve[i] = static_cast<uint16_t>(e);
  }
}
