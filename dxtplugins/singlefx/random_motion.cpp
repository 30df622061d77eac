/*
 * Turns a seeded record and a frame time into a gamma change, shift, rotation or blur of the
 * loaded frame. RenderRandom has MotionCurve place random knots and sample a spline through them,
 * then reads that curve at the place MotionPosition gives. The curve is rebuilt on each call and
 * nothing is kept between frames, so frames can be rendered in any order. Within the spline, knots
 * must be set before Sample, and Sample must run before GetSample has anything to return.
 */
#include "dxtplugins/singlefx/random_motion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dxtplugins/singlefx/interpolation.h"
#include "platform/base/crt_rand.h"

namespace singlefx {

//                                                  amount probability speed seed style
const tRANDOMPROPS kRandomPresets[kRandomPresetCount] = {
    {0, 0, 0, 0, 0, 0, 0},                          // (Default)
    {10, 100, 100, 4321, 0, 0, 0},                  // Old Movie Projector
    {0.30000001192092896, 50, 1, 1114, 1, 0, 0},    // Gate Weave
    {2, 10, 20, 901, 2, 0, 0},                      // Up and Down
    {2, 60, 100, 480, 3, 0, 0},                     // Jumpy Text
    {5, 40, 5, 724, 4, 0, 0},                       // On a Boat
    {45, 5, 30, 40, 5, 0, 0},                       // Bad Projector
};

const char* const kRandomPresetNames[kRandomPresetCount] = {
    "(Default)", "Old Movie Projector", "Gate Weave", "Up and Down", "Jumpy Text", "On a Boat", "Bad Projector",
};

void InterpolateRandom(tRANDOMPROPS& out, const tRANDOMPROPS& a, const tRANDOMPROPS& b, double t) {
  out.amount = LerpDouble(a.amount, b.amount, t);
  out.probability = LerpDouble(a.probability, b.probability, t);
  out.speed = LerpDouble(a.speed, b.speed, t);
  // A seed between two others would give an unrelated curve, so it is taken from a and not
  // blended.
  out.seed = a.seed;
  out.style = a.style;
  out.renderSettings = a.renderSettings;
}

tRANDOMPROPS SanitizeRandom(const tRANDOMPROPS& s) {
  const tRANDOMPROPS& d = kRandomPresets[0];
  tRANDOMPROPS p = s;
  p.amount = ClampField(s.amount, 0, 100, d.amount);
  p.probability = ClampField(s.probability, 0, 100, d.probability);
  p.speed = ClampField(s.speed, 0, 100, d.speed);
  return p;
}

// x_ and y_ are sized from n_, which therefore has to stay declared before them.
CCubicSpline::CCubicSpline(int knots) : n_(std::max(knots, 0)), x_(n_, 0.0), y_(n_, 0.0) {}

void CCubicSpline::SetKnotX(int index, double value, double low, double high) {
  if (index < 0 || index >= n_) return;
  // Equal limits switch the clamp off.
  x_[index] = low != high ? std::clamp(value, low, high) : value;
}

void CCubicSpline::SetKnotY(int index, double value, double low, double high) {
  if (index < 0 || index >= n_) return;
  y_[index] = low != high ? std::clamp(value, low, high) : value;
}

// Forward elimination, then back substitution, with the solution overwriting r. There is no
// pivoting and the first division is unguarded, so b[0] must not be zero; ComputeSlopes ensures
// this by accepting only positive knot gaps.
void CCubicSpline::SolveTridiagonal(const std::vector<double>& a, const std::vector<double>& b,
                                    const std::vector<double>& c, std::vector<double>& r) {
  const size_t n = r.size();
  if (n == 0) return;
  std::vector<double> gamma(n, 0.0);
  double beta = b[0];
  r[0] /= beta;
  for (size_t j = 1; j < n; ++j) {
    gamma[j] = c[j - 1] / beta;
    beta = b[j] - a[j] * gamma[j];
    if (beta != 0)
      r[j] = (r[j] - a[j] * r[j - 1]) / beta;
    else
      beta = 1;
  }
  for (size_t j = n - 1; j-- > 0;) r[j] -= gamma[j + 1] * r[j + 1];
}

std::vector<double> CCubicSpline::ComputeSlopes() const {
  const int n = n_;
  std::vector<double> s(n, 0.0);
  // The end conditions need four knots. With fewer, or with knots out of order, all slopes stay 0
  // and the curve flattens at each knot.
  if (n < 4) return s;
  std::vector<double> h(n - 1), d(n - 1);
  for (int i = 0; i + 1 < n; ++i) {
    h[i] = x_[i + 1] - x_[i];
    if (!(h[i] > 0)) return s;  // knots must be distinct and ascending
    d[i] = (y_[i + 1] - y_[i]) / h[i];
  }
  std::vector<double> lower(n, 0.0), diag(n, 0.0), upper(n, 0.0);
  // The first and last rows make the cubic continue unchanged across the second and last-but-one
  // knots. Both are scaled to avoid a division: with unit gaps and a rise of 1 per gap, the first
  // row reads 2 s0 + 4 s1 = 6, which slopes of 1 satisfy.
  diag[0] = h[1] * (h[0] + h[1]);
  upper[0] = (h[0] + h[1]) * (h[0] + h[1]);
  s[0] = d[0] * h[1] * (2 * h[1] + 3 * h[0]) + h[0] * h[0] * d[1];
  for (int i = 1; i + 1 < n; ++i) {
    lower[i] = h[i];
    diag[i] = 2 * (h[i - 1] + h[i]);
    upper[i] = h[i - 1];
    s[i] = 3 * (h[i] * d[i - 1] + h[i - 1] * d[i]);
  }
  const double ha = h[n - 3], hb = h[n - 2];
  lower[n - 1] = (ha + hb) * (ha + hb);
  diag[n - 1] = ha * (ha + hb);
  s[n - 1] = d[n - 2] * ha * (3 * hb + 2 * ha) + hb * hb * d[n - 3];
  SolveTridiagonal(lower, diag, upper, s);
  return s;
}

void CCubicSpline::Evaluate() {
  results_.assign(positions_.size(), 0.0);
  if (n_ < 2) return;
  const std::vector<double> s = ComputeSlopes();
  // The interval index only moves forward, so positions must ascend, as Sample's do. It stops at
  // the last interval, whose cubic also serves positions beyond the final knot.
  int i = 0;
  for (size_t k = 0; k < positions_.size(); ++k) {
    const double p = positions_[k];
    while (i + 2 < n_ && p >= x_[i + 1]) ++i;
    const double width = x_[i + 1] - x_[i];
    if (!(width > 0)) continue;
    const double hh = 1 / width;
    const double dd = hh * (y_[i + 1] - y_[i]);
    const double c = hh * (3 * dd - 2 * s[i] - s[i + 1]);
    const double e = hh * hh * (s[i] + s[i + 1] - 2 * dd);
    const double q = p - x_[i];
    results_[k] = y_[i] + q * (s[i] + q * (c + q * e));
  }
}

void CCubicSpline::Sample(int count, int first, double low, double high) {
  first_ = first;
  positions_.resize(std::max(count, 0));
  for (size_t k = 0; k < positions_.size(); ++k) positions_[k] = first + static_cast<double>(k);
  Evaluate();
  for (double& r : results_) r = std::clamp(r, low, high);
}

double CCubicSpline::GetSample(int position) const {
  // In 64 bits the subtraction cannot overflow.
  const int64_t k = static_cast<int64_t>(position) - first_;
  return k >= 0 && k < static_cast<int64_t>(results_.size()) ? results_[k] : 0.0;
}

CCubicSpline MotionCurve(const tRANDOMPROPS& p) {
  fx::CrtRand rand(static_cast<uint32_t>(p.seed));
  // The floor of 4 meets the spline's minimum. Speed 0 gives a step of 750 and knots at 0, 750,
  // 1500 and 3000; at speed 100 the step is 1.2, so truncated places still differ.
  const double kf = std::max(25 * p.speed, 4.0);
  const int n = static_cast<int>(kf);
  const double step = 3000 / kf;
  CCubicSpline spline(n);
  for (int i = 0; i + 1 < n; ++i) {
    spline.SetKnotX(i, std::trunc(i * step), 0, 3000);
    double value = 0;
    // The second draw happens only when the first passes, so changing the probability also changes
    // the values of later knots. Values run from -100 to 99.
    if (rand.Next() % 100 < p.probability) value = rand.Next() % 200 - 100;
    spline.SetKnotY(i, value, -10000, 10000);
  }
  spline.SetKnotX(n - 1, 3000, 0, 3000);
  spline.SetKnotY(n - 1, 0, -10000, 10000);
  // The wide limits keep the spline's overshoot past 100; CurveValue cuts it off when reading.
  spline.Sample(3000, 0, -10000, 10000);
  return spline;
}

double MotionPosition(int64_t time_100ns) {
  if (time_100ns < 0) return 0;
  // The remainder is at most 999999998, which keeps the result below 3000 and its whole part a
  // valid sample. One second, 10000000 units, lands on sample 30.
  const int64_t r = time_100ns % 999999999;
  return static_cast<double>(r) * 1.000000001e-9 * 3000;
}

namespace {
double CurveValue(const CCubicSpline& curve, double position) {
  return std::clamp(curve.GetSample(static_cast<int>(position)), -100.0, 100.0) * 0.01;
}
}  // namespace

void RenderRandom(CImageBuffer& buffer, const tRANDOMPROPS& p, int64_t time_100ns) {
  const CCubicSpline curve = MotionCurve(p);
  const double tt = MotionPosition(time_100ns);
  const double m = CurveValue(curve, tt);
  const int W = buffer.width(), H = buffer.height();
  const Rect whole{0, 0, W, H};
  double dx = 0, dy = 0;
  switch (p.style) {
    case 0: {
      // Upward swings count triple: at amount 50, m 1 gives gamma 2.5 and m -1 gives 0.5.
      const double v = m > 0 ? 3 * m : m;
      const double g = v * p.amount * 0.01 + 1;
      if (g != 1) buffer.ApplyGamma(g);
      return;
    }
    case 1:
      // With W 720, amount 10 and m 0.5 the shift is 18 pixels.
      dx = W * 0.5 * p.amount * m * 0.01;
      break;
    case 2:
      dy = H * 0.5 * p.amount * m * 0.01;
      break;
    case 3:
      dx = W * 0.5 * p.amount * m * 0.01;
      // Reading the same curve from its far end gives y a different path from x without a second
      // curve. At time 0 this asks for position 3000, outside the samples, and gets 0.
      dy = H * 0.5 * p.amount * CurveValue(curve, std::trunc(3000 - tt)) * 0.01;
      break;
    case 4:
      buffer.WarpRect(whole, whole, 0, 0, 0, 0, 0, 0, m * p.amount * 1.8);
      return;
    case 5:
      // Either sign of m blurs, so the blur fades out wherever the curve crosses 0.
      if (m != 0) buffer.Blur(std::abs(m * p.amount));
      return;
    default:
      return;
  }
  if (dx != 0 || dy != 0) buffer.WarpRect(whole, whole, 0, 0, 0, 0, dx, dy, 0);
}

std::string RandomSettingsText(const tRANDOMPROPS& p) {
  static const char* const kStyles[] = {"Gamma", "X Position", "Y Position", "X & Y Position", "Rotation", "Blur"};
  char text[200];
  std::snprintf(text, sizeof text, "Calvora Random\n\nAmount: %.2f\nProbability: %.2f\nSpeed: %.2f\nStyle: ", p.amount,
                p.probability, p.speed);
  std::string s = text;
  // SanitizeRandom does not limit the style, so the index is checked here; an unknown one leaves
  // the name blank.
  if (p.style >= 0 && p.style < 6) s += kStyles[p.style];
  return s;
}

}  // namespace singlefx
