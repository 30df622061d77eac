/*
 * Maps a pixel range linearly to a value range and works out tidy tick positions and labels from
 * it without drawing. Set has to come first, since the ticks need the ends and the slope.
 * ComputeTicks then scales the ends to a handy decade and takes a step from AxisNiceStep, and
 * GenerateTicks walks that step across the range. The ruler functions turn the ticks into marks,
 * measuring text through the caller's function.
 */
#include "mapfx/editor/graph/axis_scale.h"

#include <cmath>

#include "platform/base/number_text.h"

namespace fxgraph {

namespace {
constexpr double kPixelLimit = 134217728.0;  // 2^27
constexpr int kMaxScaleSteps = 40;           // decades the step search may descend

// The ends may come in either order; a NaN in any place gives false.
bool Between(double t, double a, double b) { return a <= b ? (t >= a && t <= b) : (t >= b && t <= a); }
}  // namespace

int PixelOf(double p) {
  // Negated so that NaN is caught too; converting NaN or a value outside int's range would be
  // undefined.
  if (!(p >= -kPixelLimit)) return static_cast<int>(-kPixelLimit);
  if (p > kPixelLimit) return static_cast<int>(kPixelLimit);
  return static_cast<int>(p);
}

void AxisScale::Set(double ps_, double pe_, double vs_, double ve_) {
  ps = ps_, pe = pe_, vs = vs_, ve = ve_;
  slope = ps == pe ? 0 : (ve - vs) / (pe - ps);
}

double AxisScale::ValueToPixel(double v) const {
  if (ps == pe || slope == 0) return ps;
  return ps + (v - vs) / slope;
}

double AxisScale::PixelToValue(double p) const {
  if (vs == ve) return vs;
  return vs + (p - ps) * slope;
}

// The decade of x: 250 gives 2. For 0.05 the logarithm is about -1.3, so 1 + 1.3 truncates to 2
// and the result is -2.
int AxisExponent(double x) {
  double a = std::fabs(x);
  if (a == 0 || !std::isfinite(a)) return 0;
  double l = std::log(a) / std::log(10.0);
  if (a >= 1) return static_cast<int>(std::trunc(l));
  return -static_cast<int>(std::trunc(1 - l));
}

// Returns the first step of a 1-2-5 series that is no smaller than an n-th of the span: a span of
// 10 with n = 4 asks for 2.5 and gets 5.
double AxisNiceStep(int n, double a, double b) {
  if (n == 0) return kStepF1;
  double d = std::fabs(a - b) / n;
  if (!(d > kStepF1)) return kStepF1;
  for (double k = 1; std::isfinite(k); k *= 10) {
    const double pass[] = {k * kStepF1, k * kStepF2, k * 0.5, k, 2 * k, 5 * k};
    for (int i = k == 1 ? 1 : 0; i < 6; ++i)
      if (pass[i] >= d) return pass[i];
  }
  return kStepF1;  // d beyond every finite step
}

AxisScale::Ticks AxisScale::ComputeTicks(int n) const {
  if (vs == ve || !std::isfinite(vs) || !std::isfinite(ve)) return {};
  double x = std::fabs(ve) > std::fabs(vs) ? ve : vs;
  int e = AxisExponent(x);
  double a = vs * std::pow(10.0, -e), b = ve * std::pow(10.0, -e);
  // Close ends are scaled up until they lie at least 0.2 apart or one reaches 100: 100 and 100.5
  // start as 1 and 1.005 and end unscaled, with exponent 0.
  for (int i = 0; i < kMaxScaleSteps && std::fabs(a - b) < kStepF2 && a < 100 && b < 100; ++i) {
    --e;
    a = vs * std::pow(10.0, -e), b = ve * std::pow(10.0, -e);
  }
  if (!std::isfinite(a) || !std::isfinite(b)) return {};
  return GenerateTicks(AxisNiceStep(n, a, b), e);
}

AxisScale::Ticks AxisScale::GenerateTicks(double step, int e) const {
  Ticks out;
  out.exponent = e;
  out.step = step;
  double f = std::pow(10.0, -e), a = vs * f, b = ve * f;
  if (!(std::fabs(a - b) >= step)) return out;
  // Truncation goes toward zero, which can be on either side of a, so five multiples around it are
  // tried. With a = 1.3, b = 9 and a step of 0.5, m is 2, the candidates run from 0 to 2, and 1.5
  // is the nearest inside.
  double m = std::trunc(a / step);
  double first = 0;
  bool found = false;
  for (int i = 0; i < 5; ++i) {
    double c = (m - 2 + i) * step;
    if (Between(c, a, b) && (!found || std::fabs(c - a) < std::fabs(first - a))) first = c, found = true;
  }
  if (!found) return out;
  double unit = std::pow(10.0, e);
  for (double t = first; Between(t, a, b) && static_cast<int>(out.values.size()) < kMaxTicks;) {
    double v = t * unit;
    out.values.push_back(v);
    out.pixels.push_back(ValueToPixel(v));
    double next = vs < ve ? t + step : t - step;
    if (next == t) break;  // the step vanished at this magnitude
    t = next;
  }
  return out;
}

double AxisScale::ValueStep(const Ticks& t) { return t.step * std::pow(10.0, t.exponent); }

int RulerLabelCount(int span, int reserve, int width) {
  if (width <= 0) return 0;
  int d = span - reserve;
  return d / width + (d % width != 0 ? 1 : 0);
}

namespace {

// The half-step ticks of one labelled tick, kept within the scale's pixels.
void AddHalfTicks(const AxisScale& s, double value, double step, std::vector<RulerMark>& out) {
  // Neighbouring ticks both add the mark halfway between them, so the list holds that place twice.
  for (double v : {value - step / 2, value + step / 2}) {
    double p = s.ValueToPixel(v);
    if (!Between(p, s.ps, s.pe)) continue;
    RulerMark m;
    m.pos = PixelOf(p);
    m.half = true;
    out.push_back(m);
  }
}

}  // namespace

std::vector<RulerMark> TimeRulerMarks(double vmin, double vmax, int left, int right, int bottom, int textHeight,
                                      int reserve, int tickCount, const TextWidth& width) {
  constexpr int r = 32;  // the value ruler's thickness beside the zoom corner
  std::vector<RulerMark> out;
  AxisScale s;
  s.Set(left, right - r, vmin, vmax == 1.0 ? 0.99999 : vmax);  // no tick at 100 %
  AxisScale::Ticks t = s.ComputeTicks(tickCount);
  double step = AxisScale::ValueStep(t);
  int decimals = vmax - vmin > 0.02 ? 0 : 1;
  for (size_t i = 0; i < t.values.size(); ++i) {
    RulerMark m;
    m.pos = PixelOf(t.pixels[i]);
    m.text = fx::FormatFixed(t.values[i] * 100, decimals);
    if (t.values[i] == 0) m.text += "%";
    int w = width(m.text), half = w / 2;
    m.labelled = m.pos - half > left && m.pos + half < right - reserve;
    // A label reaching into the 32-pixel corner moves left of it. Since a drawn label ends before
    // right - reserve, this shows only with a reserve below 32.
    m.labelX = m.pos + half > right - r ? right - w - r : m.pos - half;
    m.labelY = bottom - static_cast<int>(1.1 * textHeight);
    out.push_back(m);
    AddHalfTicks(s, t.values[i], step, out);
  }
  return out;
}

// The bounds are exclusive: 150 gives 0 decimals, but exactly 100 gives 1, 10 gives 2 and 1 gives
// 3.
int ValueLabelDecimals(double vmin, double vmax) {
  double m = std::fmax(std::fabs(vmin), std::fabs(vmax));
  return m > 100 ? 0 : m > 10 ? 1 : m > 1 ? 2 : 3;
}

std::vector<RulerMark> ValueRulerMarks(double vmin, double vmax, int top, int right, int bottom, int textHeight,
                                       int tickCount, const TextWidth& width) {
  std::vector<RulerMark> out;
  AxisScale s;
  // Pixels grow downward, so the axis starts at the lower edge and a rising range gets smaller y
  // positions.
  s.Set(bottom - 13, top, vmin, vmax);  // the minimum level with the plot's bottom
  AxisScale::Ticks t = s.ComputeTicks(tickCount + 2);
  double step = AxisScale::ValueStep(t);
  int decimals = ValueLabelDecimals(vmin, vmax);
  for (size_t i = 0; i < t.values.size(); ++i) {
    RulerMark m;
    m.pos = PixelOf(t.pixels[i]);
    m.text = fx::FormatFixed(t.values[i], decimals);
    int w = width(m.text);
    m.labelled = m.pos + textHeight / 2 < bottom;
    m.labelX = right - w - 4;
    m.labelY = m.pos - textHeight / 2;
    out.push_back(m);
    AddHalfTicks(s, t.values[i], step, out);
  }
  return out;
}

}  // namespace fxgraph
