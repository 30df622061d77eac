#include "dxtplugins/ball/ball.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ball {

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kDegree = 0.017453292519943295;
// Bounces are counted until one ends at or after the current time; a cap
// keeps extreme settings from counting for ever.
constexpr int kMaxBounces = 1 << 20;

// The centre's height after landing at t0: bounce n reaches q^n of the fall.
double BouncingY(double z, double t0, double fall, double g0, double g, int32_t jumping) {
  if (jumping <= 0) return g0;
  const double q = jumping * 0.02;
  double end = t0, height = fall, tn = 0;
  for (int n = 1; n <= kMaxBounces; ++n) {
    height = std::pow(q, n) * fall;
    tn = std::sqrt(height / g);
    end += 2 * tn;
    if (end >= z || height <= 0.5) break;
  }
  return height >= 0.5 ? g0 - height + g * (z - (end - tn)) * (z - (end - tn)) : g0;
}
}  // namespace

tBALLPROPS SanitizeBall(const tBALLPROPS& p) {
  tBALLPROPS s = p;
  s.startProgress = std::clamp(s.startProgress, 0, 100);
  s.xPosition = std::clamp(s.xPosition, 0, 100);
  s.yPosition = std::clamp(s.yPosition, 0, 100);
  s.radius = std::clamp(s.radius, 1, 50);
  s.angle = std::clamp(s.angle, -720, 720);
  s.ground = std::clamp(s.ground, -100, 100);
  s.gravity = std::clamp(s.gravity, -100, 100);
  s.jumping = std::clamp(s.jumping, 0, 100);
  s.wind = std::clamp(s.wind, -100, 100);
  s.rotations = std::clamp(s.rotations, 0, 100);
  s.perspective = std::clamp(s.perspective, 0, 100);
  s.reverse = s.reverse == 1 ? 1 : 0;
  return s;
}

BallPlacement PlaceBall(const tBALLPROPS& r, int w, int h, double p, double a) {
  if (!(a > 0) || !std::isfinite(a)) a = 1.0;
  p = std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 1.0);
  const double n = w * r.radius * 0.01;
  const double s = r.startProgress * 0.01;
  const double kx = w * r.xPosition * 0.01;
  const double oy = h * r.yPosition * 0.01;
  const double g0 = h - h * r.ground * 0.01 - n;
  BallPlacement at{};
  if (p < s) {
    const double wt = p / s;
    at.cx = (w / 2) - (w / 2.0 - kx) * wt;
    at.cy = (h / 2) - (h / 2.0 - oy) * wt;
    const double d = std::sqrt((w / 2.0) * (w / 2.0) + (h / 2.0) * (h / 2.0));
    at.rx = d - (d - n) * wt;
    at.ry = at.rx * a;
    at.rotation = wt * wt * r.angle * kDegree;
    at.k = wt;
    return at;
  }
  // startProgress 100 reaches the motion only at p = 1: its first moment.
  const double z = s < 1.0 ? (p - s) / (1.0 - s) : 0.0;
  const double g = r.gravity * h * 0.1736111111111111;
  at.cx = kx + r.wind * z * w * 0.04;
  const double fall = g0 - oy;
  const double t0 = g > 0 && fall >= 0.0001 ? std::sqrt(fall / g) : -1.0;
  if (t0 < 0 || z < t0) at.cy = oy + g * z * z;
  else at.cy = BouncingY(z, t0, fall, g0, g, r.jumping);
  at.rotation = z * r.rotations * 0.3141592653589793 + r.angle * kDegree;
  at.k = 1;
  at.rx = n / a;
  at.ry = n;
  double share = z;
  if (t0 >= 0) share = z >= t0 && t0 < 1.0 ? (z - t0) / (1.0 - t0) : 0.0;
  const double keep = 1.0 - share * r.perspective * 0.01;
  at.rx *= keep;
  at.ry *= keep;
  at.cy *= keep;
  return at;
}

void RenderBallSphere(const fx::ConstPixelView& ball, const fx::PixelView& out, const BallPlacement& at) {
  const int w = out.width, h = out.height;
  if (w <= 0 || h <= 0) return;
  const double half_w = w / 2.0, half_h = h / 2.0;
  const int centre_x = w / 2, centre_y = h / 2;
  auto bulge = [&](double x) { return x - (std::sin(x * kPi / 2) - x) * at.k; };
  const bool by_e_x = at.rx < half_w, by_e_y = at.ry < half_h;
  // With a radius of sane size, columns more than two pixels past the
  // ellipse's chord fail the test by far more than its rounding.
  const bool spans = at.rx > 0 && at.rx < 1e6 && at.ry > 0 && std::isfinite(at.ry) && std::isfinite(at.cx);
  // A row's source pixels are found (and asked of the cache) first and
  // fetched after, in the same order: the fetches, scattered over the
  // source, then overlap.
  std::vector<int> to(static_cast<size_t>(w));
  std::vector<const uint32_t*> from(static_cast<size_t>(w));
  for (int i = 0; i < h; ++i) {
    uint32_t* row = out.Row(i);
    const double dy = i - at.cy;
    const double across = dy * dy / (at.ry * at.ry);
    if (across > 1.0) continue;  // adding dx's share can only raise it
    int first = 0, last = w - 1;
    if (spans) {
      const double chord = at.rx * std::sqrt(std::max(0.0, 1.0 - across)) + 2.0;
      first = static_cast<int>(std::clamp(std::ceil(at.cx - chord), 0.0, static_cast<double>(w)));
      last = static_cast<int>(std::clamp(std::floor(at.cx + chord), -1.0, w - 1.0));
    }
    int taken = 0;
    for (int j = first; j <= last; ++j) {
      const double dx = j - at.cx;
      const double inside = dx * dx / (at.rx * at.rx) + across;
      if (!(inside <= 1.0)) continue;  // NaN for a zero radius: outside
      const double u = std::sqrt(dx * dx + dy * dy);
      double t = 0;  // the centre maps to the source centre
      if (u > 0) {
        t = std::atan((at.cy - i) / std::fabs(dx));
        if (dx < 0) t = (t >= 0 ? kPi : -kPi) - t;
      }
      const double cos_t = std::cos(t), sin_t = std::sin(t);
      const double e = std::sqrt((at.rx * cos_t) * (at.rx * cos_t) + (at.ry * sin_t) * (at.ry * sin_t));
      const double tr = t + at.rotation;
      const double cos_tr = std::cos(tr);
      const double by_e = by_e_x || by_e_y ? bulge(u / e) : 0.0;
      const double x = by_e_x ? half_w * by_e * cos_tr : at.rx * bulge(u / at.rx) * cos_tr;
      const double y = by_e_y ? half_h * by_e : at.ry * bulge(u / at.ry);
      const double col = centre_x + x;
      const double y_at = centre_y - y * std::sin(tr);
      // Truncation toward zero, so (-1, 0) still lands on column 0.
      if (!(col > -1.0 && col < w && y_at > -1.0 && y_at < h)) continue;
      to[taken] = j;
      from[taken] = ball.Row(static_cast<int>(y_at)) + static_cast<int>(col);
      __builtin_prefetch(from[taken++]);
    }
    for (int k = 0; k < taken; ++k) row[to[k]] = *from[k];
  }
}

namespace reference {

void RenderBallSphere(const fx::ConstPixelView& ball, const fx::PixelView& out, const BallPlacement& at) {
  const int w = out.width, h = out.height;
  if (w <= 0 || h <= 0) return;
  const double half_w = w / 2.0, half_h = h / 2.0;
  const int centre_x = w / 2, centre_y = h / 2;
  auto bulge = [&](double x) { return x - (std::sin(x * kPi / 2) - x) * at.k; };
  for (int i = 0; i < h; ++i) {
    uint32_t* row = out.Row(i);
    const double dy = i - at.cy;
    for (int j = 0; j < w; ++j) {
      const double dx = j - at.cx;
      const double inside = dx * dx / (at.rx * at.rx) + dy * dy / (at.ry * at.ry);
      if (!(inside <= 1.0)) continue;  // NaN for a zero radius: outside
      const double u = std::sqrt(dx * dx + dy * dy);
      double t = 0;  // the centre maps to the source centre
      if (u > 0) {
        t = std::atan((at.cy - i) / std::fabs(dx));
        if (dx < 0) t = (t >= 0 ? kPi : -kPi) - t;
      }
      const double e = std::sqrt((at.rx * std::cos(t)) * (at.rx * std::cos(t)) + (at.ry * std::sin(t)) * (at.ry * std::sin(t)));
      const double tr = t + at.rotation;
      const double x = at.rx < half_w ? half_w * bulge(u / e) * std::cos(tr) : at.rx * bulge(u / at.rx) * std::cos(tr);
      const double y = at.ry < half_h ? half_h * bulge(u / e) : at.ry * bulge(u / at.ry);
      const double col = centre_x + x;
      const double y_at = centre_y - y * std::sin(tr);
      // Truncation toward zero, so (-1, 0) still lands on column 0.
      if (!(col > -1.0 && col < w && y_at > -1.0 && y_at < h)) continue;
      row[j] = ball.Row(static_cast<int>(y_at))[static_cast<int>(col)];
    }
  }
}

}  // namespace reference

void RenderBallTransition(const fx::ConstPixelView& a, const fx::ConstPixelView& b, const fx::PixelView& out,
                          double progress, double aspect, const tBALLPROPS& props) {
  if (out.width <= 0 || out.height <= 0) return;
  const bool reverse = props.reverse == 1;
  fx::CopyPixels(reverse ? a : b, out);
  const double p = reverse ? 1.0 - progress : progress;
  RenderBallSphere(reverse ? b : a, out, PlaceBall(props, out.width, out.height, p, aspect));
}

}  // namespace ball
