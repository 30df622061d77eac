/*
 * Reads maps and images between pixels, turns maps about the frame's centre and fills the softness
 * tables. Rotate reduces angle, offsets and mirroring to one start position and two constant 16.16
 * steps, stores them in a Rotation job, and RunBands runs RotationKernel over the output rows. The
 * Q12 samplers stand apart and share CellQ12 and Lerp8. Both table builders use one template,
 * differing in table size and entry spacing.
 */
#include "mapwipe/core/sampling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/pixel.h"
#include "mapfx/core/kernels/procedural.h"
#include "mapfx/core/vesker/placement.h"

namespace mapwipe {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegree = 0.017453292519943295;

// trunc toward zero, held in the int32 range (NaN gives 0).
int64_t Trunc32(double v) {
  if (!(v == v)) return 0;
  return static_cast<int64_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Saturates, so a position far outside the map stays on its own side instead of wrapping to the
// opposite edge.
int32_t Narrow(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

struct Q12Cell {
  int x0, x1, y0, y1;
  uint32_t fx, fy;
};

// With x = 10240 and mx = 9 the cell is columns 2 and 3 with weight 128. At the last column both
// neighbours coincide, so nothing past the plane is read whatever the weight.
Q12Cell CellQ12(int mx, int my, int32_t x, int32_t y) {
  Q12Cell c;
  c.x0 = x < 0 ? 0 : std::min(x >> 12, std::max(mx, 0));
  c.y0 = y < 0 ? 0 : std::min(y >> 12, std::max(my, 0));
  c.x1 = c.x0 < mx ? c.x0 + 1 : c.x0;
  c.y1 = c.y0 < my ? c.y0 + 1 : c.y0;
  c.fx = static_cast<uint32_t>(x >> 4) & 0xFF;
  c.fy = static_cast<uint32_t>(y >> 4) & 0xFF;
  return c;
}

inline uint32_t Lerp8(uint32_t v0, uint32_t v1, uint32_t f) { return (v1 * f + v0 * (256 - f)) >> 8; }

template <typename T>
struct Rotation {
  int w, h, step;
  const T* map;
  int ow, ostep;
  T* out;
  uint32_t invert;  // 8-bit: nonzero complements; 12-bit: the XOR value
  // (x0, y0) is where output pixel (0, 0) samples; 64 bits keep row times step from overflowing.
  int64_t x0, y0, colDx, colDy, rowDx, rowDy;
};

uint32_t Sample(const Rotation<uint8_t>& r, int32_t x, int32_t y) {
  const uint32_t v = SampleBilinear8Clamped(r.w - 1, r.h - 1, x, y, r.map, r.step);
  return r.invert ? 255 - v : v;
}
uint32_t Sample(const Rotation<uint16_t>& r, int32_t x, int32_t y) {
  return SampleBilinear16Clamped(r.w - 1, r.h - 1, x, y, r.map, r.step) ^ r.invert;
}

template <typename T>
unsigned RotationKernel(BandWork* work) {
  const auto& r = *static_cast<const Rotation<T>*>(work->params);
  for (int row = work->first; row < work->end; ++row) {
    // Each row's start is computed from its number, not carried over from the row before, so the
    // result does not depend on how the rows are split into bands.
    int64_t x = r.x0 + row * r.rowDx, y = r.y0 + row * r.rowDy;
    T* o = r.out + static_cast<ptrdiff_t>(row) * r.ostep;
    for (int c = 0; c < r.ow; ++c, x += r.colDx, y += r.colDy) o[c] = static_cast<T>(Sample(r, Narrow(x), Narrow(y)));
  }
  FinishBand(work);
  return 0;
}

template <typename T>
int Rotate(int W, int H, int step, const T* map, int OW, int OH, int ostep, T* out, double ox, double oy,
           double angle, int fit, int flags, uint32_t invert) {
  if (!map || !out || W <= 0 || H <= 0 || OW <= 0 || OH <= 0) return 1;
  if (!std::isfinite(angle)) angle = 0;
  if (!std::isfinite(ox)) ox = 0;
  if (!std::isfinite(oy)) oy = 0;
  double a = std::fmod(angle * kDegree, kTwoPi);
  if (a < 0) a += kTwoPi;
  const double diag = std::sqrt(static_cast<double>(int64_t{W} * W + int64_t{H} * H));
  const int hw = W / 2, hh = std::max(H / 2, 1);  // a one-row map keeps a half height of 1
  const double b = std::atan2(static_cast<double>(H / 2), static_cast<double>(hw));
  // Folds the angle into the first quarter turn: 120 degrees become 60, 200 become 20. An angle of
  // 0 takes the last branch as a full turn, which the sine below sees as 0.
  double a1;
  if (a > 0 && a <= kPi / 2)
    a1 = a;
  else if (a > kPi / 2 && a <= kPi)
    a1 = kPi - a;
  else if (a > kPi && a < 3 * kPi / 2)
    a1 = a - kPi;
  else
    a1 = kTwoPi - a;
  // The zoom that keeps the turned frame within the map's height: about 1 for a square at 0
  // degrees, 1.414 at 45.
  const double r = (diag / 2) * std::sin(b + a1) / hh;
  const double c = std::cos(a), s = std::sin(a);
  const double D = (W * c * ox - s * H * oy) / W;
  const double F = (oy * H * c + ox * W * s) / H;
  const double l = fit ? diag / std::min(W, H) : r;
  // J is the zoom beyond 1 plus room for the larger offset; k is the share of the map the output
  // spans, K the margin on each side. A square at 45 degrees without offsets gives k = 0.707.
  const double J = l - 1 + std::max(std::fabs(D), std::fabs(F));
  const double k = 1 / (J + 1), K = (1 - k) / 2;
  double P, O;
  const double R = -H * k / 2;
  // J is a divisor in this branch, so zero needs formulas without the offset terms.
  if (J != 0) {
    const double Q = -W * k / 2;
    P = K - F * K / J + k / 2 + (Q * s + c * R) / H;
    O = K - D * K / J + k / 2 + (c * Q - R * s) / W;
  } else {
    const double N = (K - 0.5) * W;
    P = K + k / 2 + (s * N + c * R) / H;
    O = 0.5 + (c * N - s * R) / W;
  }
  // Each mirrored axis negates the angle, reverses its step and starts from the opposite side; two
  // mirrors bring the angle back to a.
  const bool m = (flags & 1) == 0, down = (flags & 2) != 0;
  double a3 = m ? a : -a;
  if (down) a3 = -a3;
  // A one-sample output along an axis samples only the start there.
  const double Rs = OH > 1 ? (down ? -k : k) * (H - 1) * 65536 / (OH - 1) : 0;
  // Dividing by OW - 1 puts the last column on the far end of the span: W = 101, OW = 51 and k = 1
  // step by 131072, two map pixels.
  const double Ws = OW > 1 ? (m ? k : -k) * (W - 1) * 65536 / (OW - 1) : 0;
  Rotation<T> job{W, H, step, map, OW, ostep, out, invert, 0, 0, 0, 0, 0, 0};
  job.rowDx = -Trunc32(Rs * std::sin(a3));
  job.rowDy = Trunc32(Rs * std::cos(a3));
  job.colDx = Trunc32(std::cos(a3) * Ws);
  job.colDy = Trunc32(std::sin(a3) * Ws);
  job.x0 = Trunc32((m ? O : 1 - O) * (W - 1) * 65536);
  job.y0 = Trunc32((down ? 1 - P : P) * (H - 1) * 65536);
  return RunBands(OH, RotationKernel<T>, &job);
}

template <int Size>
void SoftnessCurve(double p, double s1, double s2, uint8_t* table, double unit) {
  if (!table) return;
  if (!(p >= 0)) p = 0;  // NaN too
  if (p > 1) p = 1;
  // The factor m + 1 lets the band clear the whole range: at p = 1 its lower edge h - m is 1. With
  // p = 0.5 and s1 = s2 = 0.2, h is 0.6 and q is 0.4, so x = 0.5 gives 127.
  const double m = std::max(s1, s2), h = p * (m + 1);
  const double o = (s2 - s1) / 2, q = h - s1 - o;
  for (int i = 0; i < Size; ++i) {
    const double x = i * unit;
    // With s1 = 0 the ramp has no width: q equals h - o, so the tests x <= q and x >= h - o take
    // every x before the division by s1.
    int v;
    if (p == 0)
      v = 255;
    else if (p == 1 || x <= h - m)
      v = 0;
    else if (x >= h)
      v = 255;
    else if (m <= 0.001 || x <= q)
      v = 0;
    else if (x >= h - o)
      v = 255;
    else
      v = fxpix::TruncSat((x - q) / s1 * 255, 0, 255);
    table[i] = static_cast<uint8_t>(v);
  }
}

}  // namespace

uint32_t SampleBilinear8Q12(int mx, int my, int32_t x, int32_t y, const uint8_t* p, int step) {
  const Q12Cell c = CellQ12(mx, my, x, y);
  const uint8_t* r0 = p + static_cast<ptrdiff_t>(c.y0) * step;
  const uint8_t* r1 = p + static_cast<ptrdiff_t>(c.y1) * step;
  return Lerp8(Lerp8(r0[c.x0], r0[c.x1], c.fx), Lerp8(r1[c.x0], r1[c.x1], c.fx), c.fy);
}

uint32_t SampleBilinearARGBQ12(int mx, int my, int32_t x, int32_t y, const uint32_t* p, int step) {
  const Q12Cell c = CellQ12(mx, my, x, y);
  const uint32_t* r0 = p + static_cast<ptrdiff_t>(c.y0) * step;
  const uint32_t* r1 = p + static_cast<ptrdiff_t>(c.y1) * step;
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) {
    auto ch = [&](uint32_t px) { return (px >> s) & 0xFF; };
    const uint32_t top = Lerp8(ch(r0[c.x0]), ch(r0[c.x1]), c.fx), bottom = Lerp8(ch(r1[c.x0]), ch(r1[c.x1]), c.fx);
    out |= Lerp8(top, bottom, c.fy) << s;
  }
  return out;
}

int32_t SampleBilinear16S(int mx, int my, int32_t x, int32_t y, const int16_t* p, int step) {
  auto cell = [](int32_t v, int max) {
    const int i = v / 65536;
    return i < 0 ? 0 : std::min(i, std::max(max, 0));
  };
  const int x0 = cell(x, mx), y0 = cell(y, my);
  const int x1 = x0 < mx ? x0 + 1 : x0, y1 = y0 < my ? y0 + 1 : y0;
  const int64_t fx = x & 0xFFFF, fy = y & 0xFFFF;
  const int16_t* r0 = p + static_cast<ptrdiff_t>(y0) * step;
  const int16_t* r1 = p + static_cast<ptrdiff_t>(y1) * step;
  // The arithmetic shift rounds down, so halfway between -1 and 0 gives -1.
  const int64_t top = (fx * r0[x1] + r0[x0] * (65536 - fx)) >> 16;
  const int64_t bottom = (fx * r1[x1] + r1[x0] * (65536 - fx)) >> 16;
  return static_cast<int32_t>((fy * bottom + top * (65536 - fy)) >> 16);
}

int RotateMap8(int w, int h, int step, const uint8_t* map, int ow, int oh, int ostep, uint8_t* out, double ox,
               double oy, double angle, int fit, int flags, int invert) {
  return Rotate<uint8_t>(w, h, step, map, ow, oh, ostep, out, ox, oy, angle, fit, flags, invert ? 1u : 0u);
}

int RotateMap12(int w, int h, int step, const uint16_t* map, int ow, int oh, int ostep, uint16_t* out, double ox,
                double oy, double angle, int fit, int flags, uint16_t xorValue) {
  return Rotate<uint16_t>(w, h, step, map, ow, oh, ostep, out, ox, oy, angle, fit, flags, xorValue);
}

int OffsetZoomMap12(int w, int h, int step, const uint16_t* map, int ow, int oh, int ostep, uint16_t* out, float ox,
                    float oy, int flags, uint16_t xorValue) {
  return PlaceMap16(w, h, step, map, ow, oh, ostep, out, ox, oy, flags, xorValue);
}

void BuildSoftnessCurve8(double p, double s1, double s2, uint8_t* table) {
  SoftnessCurve<256>(p, s1, s2, table, 0.00392156862745098);
}

void BuildSoftnessCurve12to8(double p, double s1, double s2, uint8_t* table) {
  SoftnessCurve<4096>(p, s1, s2, table, 0.0002442002442002442);
}

}  // namespace mapwipe
