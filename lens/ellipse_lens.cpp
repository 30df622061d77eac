#include "lens/ellipse_lens.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include "lens/edge_coverage.h"
#include "lens/highlight.h"
#include "lens/outline_frame.h"

namespace fx::lens {
namespace {

// Add 0.5, then truncate toward zero.
inline double RoundUp(double v) { return std::trunc(v + 0.5); }

// Farthest a plotted point strays from the true ellipse, in doubled-grid
// units; the walk keeps within about one unit, this is a wide margin.
constexpr double kWalkSlack = 4;

// True when no point within kWalkSlack of the ellipse lies in the doubled-grid
// rectangle [lx, hx] x [ly, hy] (relative to the centre): the ellipse's box
// misses it, or the rectangle lies deep inside the ellipse. The normalised
// radius is a norm whose unit ball holds the disc of radius min(a, b), so a
// point within slack of the curve has a radius of at least 1 - slack / min.
bool MissesTarget(double a, double b, double c, double s, double lx, double hx, double ly, double hy) {
  const double ex = std::sqrt(a * a * c * c + b * b * s * s) + kWalkSlack;
  const double ey = std::sqrt(a * a * s * s + b * b * c * c) + kWalkSlack;
  if (ex < lx || -ex > hx || ey < ly || -ey > hy) return true;
  const double m = std::min(a, b);
  if (m <= kWalkSlack) return false;
  const double limit = (1 - kWalkSlack / m) * (1 - kWalkSlack / m);
  const double xs[2] = {lx, hx}, ys[2] = {ly, hy};
  for (double dx : xs)
    for (double dy : ys) {
      const double u = (dx * c + dy * s) / a, v = (dy * c - dx * s) / b;
      if (!(u * u + v * v < limit)) return false;
    }
  return true;
}

template <class Plot>
void TraceConic(double centerX, double centerY, double a, double b, double rotSin, double rotCos,
                const ConicTarget& t, bool cull, Plot&& plot) {
  const double X0 = std::trunc(2 * centerX), Y0 = std::trunc(2 * centerY);
  // A pixel plotted again at once would get the same value: skipped.
  int lastX = INT_MIN, lastY = INT_MIN;
  auto put = [&](double x, double y) {
    const int px = static_cast<int>((X0 + x) * 0.5), py = static_cast<int>((Y0 + y) * 0.5);
    if (px == lastX && py == lastY) return;
    lastX = px;
    lastY = py;
    plot(px, py);
  };
  const double s = rotSin, c = rotCos;
  const double A = c * c * b * b + s * s * a * a;
  const double C = s * s * b * b + c * c * a * a;
  const double H = (b * b - a * a) * s * c;
  const double F = (c * c + s * s) * a * a * b * b;
  const double D = A * C - H * H;
  if (!(a > 0) || !(b > 0) || !(D > 0) || !(F > 0)) {
    put(0, 0);
    return;
  }
  // Plotted rows that can change the target: [rowLo, rowHi].
  const long long rowLo = std::max<long long>(t.offsetY, t.rowFirst);
  const long long rowHi = std::min<long long>(static_cast<long long>(t.offsetY) + t.height, t.rowEnd) - 1;
  if (cull) {
    const double len = std::sqrt(c * c + s * s);
    const double lx = 2.0 * (t.offsetX) - 2 - X0, hx = 2.0 * (t.offsetX + t.width) - X0;
    const double ly = 2.0 * rowLo - 2 - Y0, hy = 2.0 * (rowHi + 1) - Y0;
    if (rowLo > rowHi || MissesTarget(a, b, c / len, s / len, lx, hx, ly, hy)) return;
  }
  // The plotted row of walk ordinate y in quarter my.
  auto rowOf = [&](int my, double y) { return static_cast<long long>((Y0 + my * y) * 0.5); };
  // Quarter q runs in the frame x' = mx x, y' = my y, in which the conic has
  // the cross term hq; it walks from the point of largest y' to that of
  // largest x'.
  constexpr int kMirror[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (int q = 0; q < 4; ++q) {
    const int mx = kMirror[q][0], my = kMirror[q][1];
    const double hq = (q % 2 == 0) ? H : -H;
    const double p = H == 0 ? 0 : RoundUp(hq * std::sqrt(F / (A * D)));
    const double qy = H == 0 ? b : RoundUp(std::sqrt(F * A / D));
    const double d2 = RoundUp(std::sqrt((C - hq) * (C - hq) * F / ((A + C - 2 * hq) * D)));
    const double e = RoundUp(hq * std::sqrt(F * C / D) / C);
    // The residual E and its steps to (x + 1, y) and (x, y - 1), kept up to
    // date by their first and second differences.
    double x = -p, y = qy;
    // Every step of the quarter moves y down by 0 or 1: the first run by at
    // most steps1, the second ends at -e, or at 2 y + e when y + e < 0. Its
    // rows are therefore monotonic, from rowOf(my, qy) toward rowOf(my, low).
    const long long steps1 = std::llabs(static_cast<long long>(-p - d2));
    if (cull) {
      const double low = std::min({-e, qy - steps1, 2 * (qy - steps1) + e});
      const long long r0 = rowOf(my, qy), r1 = rowOf(my, low);
      if (std::max(r0, r1) < rowLo || std::min(r0, r1) > rowHi) continue;
    }
    // True once the walk has passed the rows for good.
    auto past = [&] {
      if (!cull) return false;
      const long long row = rowOf(my, y);
      return my > 0 ? row < rowLo : row > rowHi;
    };
    double E = F - (A * x * x + 2 * hq * x * y + C * y * y);
    double stepX = -(A * (2 * x + 1) + 2 * hq * y);
    double stepY = -(C * (1 - 2 * y) - 2 * hq * x);
    auto moveX = [&] {
      E += stepX;
      stepX -= 2 * A;
      stepY += 2 * hq;
      x += 1;
    };
    auto moveY = [&] {
      E += stepY;
      stepY -= 2 * C;
      stepX += 2 * hq;
      y -= 1;
    };
    put(mx * x, my * y);
    for (long long i = 0; i < steps1; ++i) {
      const double e1 = E + stepX;  // straight: (x + 1, y)
      bool diagonal = false;
      if (e1 < 0) {
        const double e2 = e1 + stepY + 2 * hq;  // diagonal: (x + 1, y - 1)
        diagonal = e2 <= 0 || e1 + e2 < 0;
      }
      moveX();
      if (diagonal) moveY();
      put(mx * x, my * y);
      if (diagonal && past()) break;
    }
    if (past()) continue;
    const long long steps2 = std::llabs(static_cast<long long>(y + e));
    for (long long i = 0; i < steps2; ++i) {
      const double e1 = E + stepY;  // straight: (x, y - 1)
      bool diagonal = false;
      if (e1 > 0) {
        const double e2 = e1 + stepX + 2 * hq;  // diagonal: (x + 1, y - 1)
        diagonal = e2 >= 0 || e1 + e2 > 0;
      }
      moveY();
      if (diagonal) moveX();
      put(mx * x, my * y);
      if (past()) break;
    }
  }
}

// Ellipse and Torus share everything but the ring range, the profile base
// and the placing of the figures.
class ConicShape : public OutlineShape {
 public:
  double OuterRadius(const LensShapeArgs& a) const override { return a.width * a.scale * 0.0013; }
  double RingStep() const override { return 1; }

  void TraceRing(const LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a, const RefractArgs& ring,
                 double r) const override {
    ConicTarget t;
    t.plotCode = 250;
    t.width = a.width;
    t.height = a.height;
    t.stride = a.stride;
    t.pixels = a.output;
    t.source = a.source;
    t.rowFirst = a.rowFirst;
    t.rowEnd = a.rowEnd;
    RenderConicCore(state, ring, a.centerX, a.centerY, r * f.xScale, r * f.yScale, f.outerRadius * f.turnSin,
                    f.outerRadius * f.turnCos, t);
  }

  bool SmoothEdge(LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a) const override;
  bool SmoothsOnCaller() const override { return true; }

 protected:
  // Mask rings run down from 4R - 19 while r' >= 0 and r' > this.
  virtual double MaskInnerRadius(const OutlineFrame&) const { return -1; }
};

bool ConicShape::SmoothEdge(LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a) const {
  const double R = f.outerRadius;
  // The box: n x n pixels (the lens's diameter).
  const long long n = static_cast<long long>(R + 1);
  const long long m = static_cast<long long>(R) / 2;
  EdgeMaskBox box;
  if (!box.Make(state, a, static_cast<long long>(a.centerX - m), static_cast<long long>(a.centerY - m), n, n))
    return false;
  if (box.Empty()) return true;

  ConicTarget t;
  t.plotCode = -250;
  t.width = box.X1() - box.X0();
  t.height = box.Y1() - box.Y0();
  t.stride = t.width / 8;
  t.offsetX = box.X0();
  t.offsetY = box.Y0();
  // Mask centre in subsamples of the whole box.
  const double maskX = static_cast<double>(4 * m) + std::trunc(4 * state.centerFracX);
  const double maskY = static_cast<double>(4 * m) + std::trunc(4 * state.centerFracY);
  const double inner = MaskInnerRadius(f);
  std::vector<double> rings;
  try {
    for (double r = 4 * R - 19; r >= 0 && r > inner; r -= 1) rings.push_back(r);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const RefractArgs unused;
  const bool marked = box.MarkRingsShared(static_cast<int>(rings.size()), [&](int i, uint8_t* mask) {
    ConicTarget own = t;
    own.pixels = mask;
    const double r = rings[i];
    RenderConicCore(state, unused, maskX, maskY, r * f.xScale, r * f.yScale, R * f.turnSin, R * f.turnCos, own);
  });
  if (!marked) return false;
  box.BlendInBands(state, a);
  return true;
}

class EllipseShape final : public ConicShape {};

class TorusShape final : public ConicShape {
 public:
  explicit TorusShape(const LensShapeArgs& a)
      : innerRadius_((1 - a.ringWidth * 0.001) * a.width * a.scale * 0.0013) {}

  double InnerRadius() const override { return innerRadius_; }

  // 0 on the ring's middle line, close to 1 at its edges.
  double ProfileBase(const OutlineFrame& f, double r) const override {
    const double R = f.outerRadius, Ri = innerRadius_;
    return 2 * std::fabs((Ri + R) / 2 - r) / ((R - Ri) + 1);
  }

  // Each figure twice, about the ring's middle line on both sides along the
  // light direction.
  void PlaceHighlights(const OutlineFrame& f, const LensShapeArgs& a) const override {
    const double R = f.outerRadius, Ri = innerRadius_;
    const double phis[2] = {a.lightDirection, a.lightDirection + kFramePi};
    for (double phi : phis)
      PlaceHighlight(a.source, a.width, a.height, a.stride, a.lightElevation, a.shine * 0.5,
                     a.lightDirection + kFramePi, a.centerX + std::cos(phi) * (Ri + R) * 0.25,
                     a.centerY + std::sin(phi) * (Ri + R) * 0.25, R, R * a.highlightSize * 0.01, f.extentX,
                     f.extentY, a.lightColor, f.figureKind, a.starAngle, a.rowFirst, a.rowEnd);
    for (double phi : phis)
      PlaceHighlight(a.source, a.width, a.height, a.stride, a.lightElevation, a.shine, a.lightDirection,
                     a.centerX + std::cos(phi) * (Ri + R) * 0.25, a.centerY + std::sin(phi) * (Ri + R) * 0.25,
                     (R - Ri) * 0.5, (R - Ri) * 0.25 * a.highlightSize * 0.01, f.extentX, f.extentY, a.lightColor,
                     f.figureKind, a.starAngle, a.rowFirst, a.rowEnd);
  }

 protected:
  double MaskInnerRadius(const OutlineFrame&) const override { return (innerRadius_ + 1) * 4; }

 private:
  double innerRadius_;
};

}  // namespace

void RenderConicCore(const LensRenderState& state, const RefractArgs& ring, double centerX, double centerY,
                     double radiusX, double radiusY, double rotSin, double rotCos, const ConicTarget& t, bool cull) {
  if (t.plotCode >= 0) {
    TraceConic(centerX, centerY, radiusX, radiusY, rotSin, rotCos, t, cull, [&](int x, int y) {
      RefractPixel(state, ring, x, y, t.width, t.height, t.stride, t.pixels, t.source);
    });
  } else {
    TraceConic(centerX, centerY, radiusX, radiusY, rotSin, rotCos, t, cull, [&](int x, int y) {
      MarkCoverageSample(x - t.offsetX, y - t.offsetY, t.pixels, t.stride, t.height);
    });
  }
}

void RenderEllipseLens(LensRenderState& state, const LensShapeArgs& args) {
  RunOutlineFrame(state, args, EllipseShape());
}

void RenderTorusLens(LensRenderState& state, const LensShapeArgs& args) {
  RunOutlineFrame(state, args, TorusShape(args));
}

}  // namespace fx::lens
