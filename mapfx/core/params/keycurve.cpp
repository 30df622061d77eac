/*
 * Evaluates, integrates and splits the eased curve between two keys, a cubic Bezier whose handles
 * are packed as bytes into the words w0 and w1. HandlesOf unpacks them first; then a curve
 * parameter s is found at which the time coordinate equals the requested time, either by
 * SolveCubic or by bisection in SolveX. The value polynomial is then evaluated or integrated at
 * that s. SplitKeyCurve uses the same s to cut the curve in two and packs the new handles back
 * into bytes. No state is kept between calls.
 */
#include "mapfx/core/params/keycurve.h"

#include <algorithm>
#include <cmath>

#include "mapfx/core/params/param.h"

namespace {

constexpr double kInv255 = 0.00392156862745098;

// A and Y1 are time and value of the first handle, B and Y2 those of the second, as fractions of
// the span between the keys.
struct Handles {
  double A, Y1, B, Y2;
};

// The first handle is measured from the start, the second backwards from the end. Bytes of 85 in
// all four places give handles at 1/3 and 2/3, which is a straight line. The low half of w0 and
// the high half of w1 are not used.
Handles HandlesOf(uint32_t w0, uint32_t w1) {
  return {((w0 >> 16) & 0xFF) * kInv255, ((w0 >> 24) & 0xFF) * kInv255, 1 - (w1 & 0xFF) * kInv255,
          1 - ((w1 >> 8) & 0xFF) * kInv255};
}

// The end points are 0 and 1, so the first Bernstein term vanishes. With both handles in 0..1 the
// result never falls as s grows, which the bisection in SolveX relies on.
double BezierX(const Handles& h, double s) {
  double r = 1 - s;
  return 3 * h.A * s * r * r + 3 * h.B * s * s * r + s * s * s;
}

// Curve parameter s with X(s) = t, by at most 33 bisection steps.
double SolveX(const Handles& h, double t) {
  // Steps of 0.25, 0.125 and so on keep s strictly inside 0..1. On a straight line with t = 0.25
  // the first step already lands on s = 0.25 and the loop ends.
  double s = 0.5, step = 0.25;
  for (int i = 0; i < 33; ++i) {
    double c = t - BezierX(h, s);
    if (c > 1e-9)
      s += step;
    else if (c < -1e-9)
      s -= step;
    else
      break;
    step *= 0.5;
  }
  return s;
}

bool InUnit(double x) { return x >= 0 && x <= 1; }

// A handle byte from a ratio; out-of-range ratios (a degenerate span) stay within 0..255.
uint32_t HandleByte(double ratio) {
  double v = ratio * 255;
  // Written as a negation so that NaN, from 0 / 0 for example, also becomes 0 and never reaches
  // the integer conversion.
  if (!(v >= 0)) return 0;
  if (v > 255) return 255;
  return static_cast<uint32_t>(v);
}

}  // namespace

double MinDouble(double a, double b) { return a < b ? a : b; }
double MaxDouble(double a, double b) { return a > b ? a : b; }
double SignOf(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }
// std::pow returns NaN for a negative base with a fractional exponent, so the sign is split off
// and put back.
double CubeRoot(double x) { return SignOf(x) * std::pow(std::fabs(x), 1.0 / 3.0); }

// a[k] is the coefficient of x to the power k. Real roots are stored in ascending order; entries
// of roots beyond count are left as they were.
void SolveCubic(const double a[4], double roots[3], int& count) {
  const double a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3];
  count = 0;
  if (a3 != 0) {
    // Substituting x = y - d removes the square term and leaves y^3 + 3qy - 2h = 0. The sign of
    // h^2 + q^3 then tells one real root from three.
    double d = a2 / (3 * a3);
    double q = a1 / (3 * a3) - d * d;
    double m = q * q * q;
    double h = -(2 * d * d * d - (d * a1 - a0) / a3) / 2;
    double disc = h * h + m;
    if (disc >= 0) {
      double sq = std::sqrt(disc);
      roots[0] = CubeRoot(h - sq) + CubeRoot(h + sq) - d;
      count = 1;
    } else {
      // Rounding can push the quotient slightly past 1, where acos would return NaN.
      double c = std::clamp(h / std::sqrt(-m), -1.0, 1.0);
      double phi = std::acos(c);
      double r = std::pow(-m, 1.0 / 6.0);
      const double kPi = 3.141592653589793;
      for (int i = 0; i < 3; ++i) roots[i] = 2 * r * std::cos((2 * kPi * i + phi) / 3) - d;
      std::sort(roots, roots + 3);
      count = 3;
    }
  } else if (a2 != 0) {
    // Halving the linear term gives roots -e -+ sqrt(f): for x^2 - 3x + 2, e is -1.5 and f is
    // 0.25, so the roots are 1 and 2.
    double e = a1 / (2 * a2), f = e * e - a0 / a2;
    if (f > 0) {
      roots[0] = -e - std::sqrt(f);
      roots[1] = -e + std::sqrt(f);
      if (roots[0] > roots[1]) std::swap(roots[0], roots[1]);
      count = 2;
    }
  } else if (a1 != 0) {
    roots[0] = -a0 / a1;
    count = 1;
  }
  // One Newton step per root removes rounding error of the closed forms; it is skipped where the
  // slope is 0 to avoid dividing by it.
  for (int i = 0; i < count; ++i) {
    double x = roots[i];
    double p = a0 + x * (a1 + x * (a2 + x * a3));
    double dp = a1 + x * (2 * a2 + 3 * a3 * x);
    if (dp != 0) roots[i] = x - p / dp;
  }
}

double EvalKeyCurveValue(double u, double va, uint32_t w0, double vb, uint32_t w1) {
  u = std::clamp(u, 0.0, 1.0);
  if (std::fabs(vb - va) < 1e-9 || u < 0.0001) return va;
  if (u > 0.9999) return vb;
  Handles h = HandlesOf(w0, w1);
  // These are the coefficients of BezierX(s) - u by rising power of s, so a root is the parameter
  // at time u.
  double c[4] = {-u, 3 * h.A, 3 * h.B - 6 * h.A, 3 * h.A + 1 - 3 * h.B};
  double r[3] = {0, 0, 0};
  int n = 0;
  SolveCubic(c, r, n);
  double s = 0.5;
  // Only a root within 0..1 lies on the curve. Of three, the middle one is tried first, which
  // depends on the ascending order from SolveCubic.
  if (n == 3) {
    if (InUnit(r[1]))
      s = r[1];
    else if (InUnit(r[2]))
      s = r[2];
    else if (InUnit(r[0]))
      s = r[0];
    else
      s = std::fabs(r[1]) < 0.01 ? 0 : 0.5;
  } else if (n == 1) {
    s = InUnit(r[0]) ? r[0] : 0.5;
  } else if (n == 2) {
    s = InUnit(r[0]) ? r[0] : (InUnit(r[1]) ? r[1] : 0.5);
  }
  // The value handles are fractions of the span: from 10 to 20, a Y1 of 0.5 puts the control value
  // at 15.
  double W1 = va + (vb - va) * h.Y1, W2 = va + (vb - va) * h.Y2;
  double q = 1 - s;
  return q * q * q * va + 3 * s * q * q * W1 + 3 * s * s * q * W2 + s * s * s * vb;
}

// Same curve as EvalKeyCurveValue, but s comes from bisection, and there is no shortcut for u
// close to 0 or 1.
double EvalKeyCurveValueBySearch(double u, double va, uint32_t w0, double vb, uint32_t w1) {
  u = std::clamp(u, 0.0, 1.0);
  if (std::fabs(vb - va) < 1e-9) return va;
  Handles h = HandlesOf(w0, w1);
  double W1 = va + (vb - va) * h.Y1, W2 = va + (vb - va) * h.Y2;
  double s = SolveX(h, u), q = 1 - s;
  return q * q * q * va + 3 * s * q * q * W1 + 3 * s * s * q * W2 + s * s * s * vb;
}

// Uses the antiderivative of the value polynomial in s, taken from 0 to the s that belongs to t.
// The variable of integration is s, not time. A constant 10 on a straight line gives 5 at t = 0.5.
double IntegrateKeyCurve(double t, double va, uint32_t w0, double vb, uint32_t w1) {
  t = std::clamp(t, 0.0, 1.0);
  Handles h = HandlesOf(w0, w1);
  double W1 = va + (vb - va) * h.Y1, W2 = va + (vb - va) * h.Y2;
  double s = SolveX(h, t);
  double s2 = s * s;
  return va * s + 1.5 * (W1 - va) * s2 + (va - 2 * W1 + W2) * s2 * s + 0.25 * (vb - va + 3 * W1 - 3 * W2) * s2 * s2;
}

// Cuts the curve at time t by repeated interpolation between control points (de Casteljau). A t
// outside the open range 0..1, or NaN, returns kFxInterpStraight and leaves w0 and w1 alone.
uint32_t SplitKeyCurve(double t, uint32_t& w0, uint32_t& w1) {
  if (!(t > 0) || !(t < 1)) return kFxInterpStraight;
  Handles h = HandlesOf(w0, w1);
  double s = SolveX(h, t), r = 1 - s;
  double p1x = h.A, p1y = h.Y1, p2x = h.B, p2y = h.Y2;
  double p01x = s * p1x, p01y = s * p1y;
  double p12x = r * p1x + s * p2x, p12y = r * p1y + s * p2y;
  double p23x = r * p2x + s, p23y = r * p2y + s;
  double p012x = r * p01x + s * p12x, p012y = r * p01y + s * p12y;
  double p123x = r * p12x + s * p23x, p123y = r * p12y + s * p23y;
  double ex = BezierX(h, s);
  double ey = 3 * h.Y1 * s * r * r + 3 * h.Y2 * s * s * r + s * s * s;
  // ex and 1 - ex are divisors below, so a cut that rounds onto either end is refused before w0 or
  // w1 changes.
  if (!(ex > 0) || !(ex < 1)) return kFxInterpStraight;
  // Holding the point at or above the cut keeps the ratios for the right half from exceeding 1.
  auto fit = [](double v, double lo) { return MaxDouble(std::clamp(v, 0.0, 1.0), lo); };
  // The left half ends at (ex, ey), so its points are divided by these to span 0..1 again. Its
  // second handle is stored as a distance from the end, hence 1 - ratio.
  uint32_t in0 = HandleByte(1 - MinDouble(p012x, ex) / ex);
  uint32_t in1 = HandleByte(1 - MinDouble(p012y, ey) / ey);
  uint32_t out2 = HandleByte(1 - (1 - fit(p123x, ex)) / (1 - ex));
  uint32_t out3 = HandleByte(1 - (1 - fit(p123y, ey)) / (1 - ey));
  uint32_t a2 = HandleByte(MinDouble(p01x, ex) / ex);
  uint32_t a3 = HandleByte(MinDouble(p01y, ey) / ey);
  uint32_t b0 = HandleByte((1 - fit(p23x, ex)) / (1 - ex));
  uint32_t b1 = HandleByte((1 - fit(p23y, ey)) / (1 - ey));
  // Only the handle bytes that HandlesOf reads are replaced; the other half of each word belongs
  // to the neighbouring spans and is kept.
  w0 = (w0 & 0xFFFF) | (a2 << 16) | (a3 << 24);
  w1 = (w1 & 0xFFFF0000u) | b0 | (b1 << 8);
  // The returned word is for the new key: its low half acts as w1 of the left part, its high half
  // as w0 of the right part.
  return in0 | (in1 << 8) | (out2 << 16) | (out3 << 24);
}
