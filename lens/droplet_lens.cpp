#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>
#include <vector>

#include "lens/arc_lenses.h"
#include "lens/outline_frame.h"

namespace fx::lens {

Span CosOver(double a0, double a1) {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  double lo = std::min(std::cos(a0), std::cos(a1)), hi = std::max(std::cos(a0), std::cos(a1));
  if (std::ceil(a0 / kTwoPi) <= std::floor(a1 / kTwoPi)) hi = 1;  // a peak inside
  if (std::ceil(a0 / kTwoPi - 0.5) <= std::floor(a1 / kTwoPi - 0.5)) lo = -1;
  return {lo, hi};
}

Span SinOver(double a0, double a1) {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  double lo = std::min(std::sin(a0), std::sin(a1)), hi = std::max(std::sin(a0), std::sin(a1));
  if (std::ceil(a0 / kTwoPi - 0.25) <= std::floor(a1 / kTwoPi - 0.25)) hi = 1;
  if (std::ceil(a0 / kTwoPi + 0.25) <= std::floor(a1 / kTwoPi + 0.25)) lo = -1;
  return {lo, hi};
}

namespace {

// Head: half circles on the drop's head side (y <= 0 before the turn). Tail:
// pairs of arcs of circles centred L - Ri either side of the head's centre,
// meeting in a tip bent sideways by `tip`.
class DropletShape final : public OutlineShape {
 public:
  explicit DropletShape(const LensShapeArgs& a)
      : stretch_(1 + a.dropletStretch / 300), tip_(a.dropletTip * 0.001) {}

  double OuterRadius(const LensShapeArgs& a) const override { return a.width * a.scale * 0.5 * 0.0013; }
  double RingStep() const override { return 0.5; }

  void TraceRing(const LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a, const RefractArgs& ring,
                 double r) const override {
    const int cx = static_cast<int>(a.centerX), cy = static_cast<int>(a.centerY);
    if (!state.wholeRings && HeadMisses(f, cx, cy, r, 0, a.rowFirst, a.width, std::min(a.height, a.rowEnd))) return;
    const RingTarget frame = MakeRingTarget(a.centerX, a.centerY, 0, a.rowFirst, a.width - 1, std::min(a.height, a.rowEnd) - 1);
    TraceHead(f, static_cast<int>(2 * r), state.wholeRings ? nullptr : &frame, [&](double x, double y) {
      RefractPixel(state, ring, static_cast<int>(x) + cx, static_cast<int>(y) + cy, a.width, a.height, a.stride,
                   a.output, a.source);
    });
  }

  void TraceMoreRings(const LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a, RefractArgs& ring,
                      bool innerFirst) const override {
    const double Ri = std::trunc(f.outerRadius);
    const double L = std::trunc(f.outerRadius * stretch_ + 0.5);
    const bool silhouette = state.renderMode == LensModeSilhouette;
    const RingTarget frame = MakeRingTarget(a.centerX, a.centerY, 0, a.rowFirst, a.width - 1, std::min(a.height, a.rowEnd) - 1);
    auto draw = [&](double r) {
      const double e = Ri - (L - r);
      RingFactors(f, e / Ri, 2 * r - L, ring.kB, ring.kR, ring.kG);
      TraceTail(f, r, L, Ri, state.wholeRings ? nullptr : &frame, [&](double x, double y) {
        RefractPixel(state, ring, SaturatingTrunc(std::trunc(x) + a.centerX),
                     SaturatingTrunc(std::trunc(y) + a.centerY), a.width, a.height, a.stride, a.output, a.source);
      });
    };
    if (!innerFirst) {
      for (double r = L - 1; r >= L - Ri; r -= 0.5) {
        if (silhouette && r < L - 1) break;
        draw(r);
      }
      return;
    }
    // Ring k lies at L - 1 - k / 2, exactly (the frame draws inner first only
    // for radii far below 2^50).
    long long count = 0;
    for (double r = L - 1; r >= L - Ri; r -= 0.5) {
      if (silhouette && r < L - 1) break;
      ++count;
    }
    for (long long k = count - 1; k >= 0; --k) draw((L - 1) - 0.5 * static_cast<double>(k));
  }

  bool SmoothEdge(LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a) const override {
    const double R = f.outerRadius;
    const long long L = static_cast<long long>(R * stretch_ + 0.5);
    EdgeMaskBox box;
    if (!box.MakeAboutCentre(state, a, L)) return false;
    if (box.Empty()) return true;
    const int mx = box.MaskCentreX(), my = box.MaskCentreY();
    const double Ri4 = 4 * R - 13;
    const double L4 = std::trunc(Ri4 * stretch_ + 0.5);
    const RingTarget kept = MakeRingTarget(mx, my, box.X0(), box.Y0(), box.X1() - 1, box.Y1() - 1);
    // The rings of list 0 are the head's, of the others the tail's.
    auto mark = [&](const std::vector<double>& rings, bool head) {
      return box.MarkRingsShared(static_cast<int>(rings.size()), [&](int i, uint8_t* mask) {
        const double r = rings[i];
        // Each walk point gives two plots, one a side; unless the rings are
        // traced whole, a plot that repeats its side's last is left out (it
        // would change nothing).
        long long last[2] = {LLONG_MIN, LLONG_MIN};
        int side = 0;
        auto plot = [&](int x, int y) {
          const long long key = static_cast<long long>(x) << 32 | static_cast<uint32_t>(y);
          if (state.wholeRings || key != last[side]) box.MarkInto(mask, x, y);
          last[side] = key;
          side ^= 1;
        };
        if (head)
          TraceHead(f, static_cast<int>(2 * r + 0.5), nullptr, [&](double x, double y) {
            plot(SaturatingTrunc(x) + mx, SaturatingTrunc(y) + my);
          });
        else
          TraceTail(f, r, L4, Ri4, state.wholeRings ? nullptr : &kept, [&](double x, double y) {
            plot(SaturatingTrunc(std::trunc(x) + mx), SaturatingTrunc(std::trunc(y) + my));
          });
      });
    };
    // The head's rings and every second ring of the tail, then the tail's
    // rings between only where they may still set a subsample (all at once
    // for the reference). The mask is a union: the order changes nothing.
    std::vector<double> heads, tails[2];
    try {
      for (double r = 4 * R - 13; r >= 0; r -= 1)
        if (state.wholeRings || !HeadMisses(f, mx, my, r, box.X0(), box.Y0(), box.X1(), box.Y1())) heads.push_back(r);
      int i = 0;
      if (L4 > 0)
        for (double r = L4; r >= L4 - Ri4; r -= 0.5) tails[state.MaskPass(i++)].push_back(r);
      if (!mark(heads, true) || !mark(tails[0], false)) return false;
      if (!tails[1].empty() && !box.KeepRingsLeftToMark(tails[1], [&](long long x, long long y, double& lo, double& hi) {
            return TailKeys(f, L4, Ri4, x - mx, y - my, lo, hi);
          }))
        return false;
    } catch (const std::bad_alloc&) {
      return false;
    }
    const bool marked = mark(tails[1], false);
    if (!marked) return false;
    box.BlendInBands(state, a);
    return true;
  }
  bool SmoothsOnCaller() const override { return true; }

 private:
  // Scaled along the shape's axes, then turned.
  static void Place(const OutlineFrame& f, double& x, double& y) {
    if (f.xScale < 1) x *= f.xScale;
    if (f.yScale < 1) y *= f.yScale;
    const double tx = x * f.turnCos - y * f.turnSin, ty = x * f.turnSin + y * f.turnCos;
    x = tx;
    y = ty;
  }

  // Head ring of walk radius d. With a target, the pieces of the ring that
  // cannot reach it are left out.
  template <class Plot>
  static void TraceHead(const OutlineFrame& f, int d, const RingTarget* target, Plot&& plot) {
    auto visit = [&](int u, int v, uint32_t) {
      const double pts[2][2] = {{-u / 2.0, -v / 2.0}, {u / 2.0, -v / 2.0}};
      for (const auto& p : pts) {
        double x = p[0], y = p[1];
        Place(f, x, y);
        plot(x, y);
      }
    };
    if (!target) {
      QuadrantWalk(d, [&](int u, int v) { visit(u, v, 0); }, [](int, int y) { return y >= 0; });
      return;
    }
    const QuadrantPath path(d);
    QuadrantWalkClipped(path, path.FirstAtRow(-1), visit, [&](int u0, int v0, int u1, int v1) {
      const Span x{u0 / 2.0, u1 / 2.0}, y{-v1 / 2.0, -v0 / 2.0};
      const bool misses = PlacedMisses(f, *target, x * -1.0, y) && PlacedMisses(f, *target, x, y);
      return misses ? QuadrantReach{0, true} : QuadrantReach{~0u, false};
    });
  }

  // True when no point of [x.lo, x.hi] x [y.lo, y.hi], placed, lands in the
  // target (which is widened for the plots' truncation).
  static bool PlacedMisses(const OutlineFrame& f, const RingTarget& t, Span x, Span y) {
    if (f.xScale < 1) x = x * f.xScale;
    if (f.yScale < 1) y = y * f.yScale;
    const Span tx = x * f.turnCos - y * f.turnSin, ty = x * f.turnSin + y * f.turnCos;
    return t.MissesBox(tx.lo + t.centerX, ty.lo + t.centerY, tx.hi + t.centerX, ty.hi + t.centerY);
  }

  // Ring r of the tail whose outermost circle has radius L, the head's radius
  // being Ri. With a target, the pieces of the ring that cannot reach it are
  // left out.
  template <class Plot>
  void TraceTail(const OutlineFrame& f, double r, double L, double Ri, const RingTarget* target, Plot&& plot) const {
    const double s = std::trunc(2 * (r - r / stretch_) + 0.5);
    const double D = std::trunc(2 * r);
    if (D < s || D < 0) return;
    const double offset = L - Ri;
    auto visit = [&](int u, int v, uint32_t) {
      if (v / 2.0 < offset) return;
      const double x0 = v / 2.0 - offset, y0 = u / 2.0;
      const double alpha = y0 * tip_ / L;
      const double pts[2][2] = {{x0, y0}, {-x0, y0}};
      double ca = 1, sa = 0;
      if (alpha != 0) {
        ca = std::cos(alpha);
        sa = std::sin(alpha);
      }
      for (const auto& p : pts) {
        double x = p[0], y = p[1];
        if (alpha != 0) {
          const double bx = x * ca - y * sa, by = x * sa + y * ca;
          x = bx;
          y = by;
        }
        Place(f, x, y);
        plot(x, y);
      }
    };
    const int d = static_cast<int>(D);
    if (!target) {
      QuadrantWalk(d, [&](int u, int v) { visit(u, v, 0); }, [&](int, int y) { return y >= s; });
      return;
    }
    // Bending and placing keep the distance from the head's centre, shrunk
    // by the outline scale at most.
    const double shrink = std::min(f.xScale, f.yScale);
    const QuadrantPath path(d);
    QuadrantWalkClipped(path, path.FirstAtRow(static_cast<long long>(s) - 1), visit,
                        [&](int u0, int v0, int u1, int v1) {
                          if (v1 / 2.0 < offset) return QuadrantReach{0, true};
                          const double near = std::hypot(std::max(0.0, v0 / 2.0 - offset), u0 / 2.0);
                          const double far = std::hypot(v1 / 2.0 - offset, u1 / 2.0);
                          if (target->Misses(near * shrink, far)) return QuadrantReach{0, true};
                          if (target->Holds(far)) return QuadrantReach{~0u, true};
                          // Each side's box, bent by the piece's angles.
                          const Span x{std::max(0.0, v0 / 2.0 - offset), v1 / 2.0 - offset}, y{u0 / 2.0, u1 / 2.0};
                          Span c{1, 1}, s{0, 0};
                          if (tip_ != 0) {
                            const double a0 = y.lo * tip_ / L, a1 = y.hi * tip_ / L;
                            c = CosOver(std::min(a0, a1), std::max(a0, a1));
                            s = SinOver(std::min(a0, a1), std::max(a0, a1));
                          }
                          for (const double side : {1.0, -1.0}) {
                            const Span sx = x * side;
                            if (!PlacedMisses(f, *target, sx * c - y * s, sx * s + y * c)) return QuadrantReach{~0u, false};
                          }
                          return QuadrantReach{0, true};
                        });
  }

  // Bounds [lo, hi] on the radii r of the tail's rings (outermost circle
  // L, head radius Ri) whose plots can land in the 8 x 8 subsamples from
  // (x, y) relative to the mask centre. Unbent and unplaced, a point p of
  // ring r has hypot(|p.x| + L - Ri, p.y) within a unit of r; placing
  // shrinks distances by min scale at most, and the plot's truncation moves
  // a point by under a unit along each axis. A tip turns p by up to k = |p|
  // |tip| / L (kept small), which moves that measure by at most |p| k^2 about
  // the turn of p's own row, whose measure changes by (1 + k) per unit (and
  // so does p.y).
  bool TailKeys(const OutlineFrame& f, double L, double Ri, long long x, long long y, double& lo, double& hi) const {
    const double shrink = std::min(f.xScale, f.yScale);
    if (!(shrink > 0) || !(L > 0)) return false;
    double qx = x + 3.5, qy = y + 3.5;
    // Unplace: turn back, then undo the scales.
    const double ux = qx * f.turnCos + qy * f.turnSin, uy = -qx * f.turnSin + qy * f.turnCos;
    qx = f.xScale < 1 ? ux / f.xScale : ux;
    qy = f.yScale < 1 ? uy / f.yScale : uy;
    const double half = (3.5 * std::sqrt(2.0) + std::sqrt(2.0)) / shrink;  // the block and the truncation
    const double far = std::hypot(qx, qy) + half, k = far * std::fabs(tip_) / L;
    if (!(k <= 0.5)) {
      lo = -HUGE_VAL;
      hi = HUGE_VAL;
      return true;
    }
    double px = qx, py = qy;
    if (tip_ != 0) {
      const double alpha = qy * tip_ / L, c = std::cos(alpha), s = std::sin(alpha);
      px = qx * c + qy * s;
      py = -qx * s + qy * c;
    }
    const double n = std::hypot(std::fabs(px) + (L - Ri), py);
    const double reach = (1 + k) * half + far * k * k + 2;
    // The tail lies on the side y >= 0 before it is bent.
    if (py + reach < 0) return false;
    lo = n - reach;
    hi = n + reach;
    return true;
  }

  // Points of head ring r lie between r x min scale and r from the centre.
  static bool HeadMisses(const OutlineFrame& f, double cx, double cy, double r, double x0, double y0, double x1,
                         double y1) {
    return AnnulusMisses(cx, cy, r * std::min(f.xScale, f.yScale) - 3, r + 3, x0 - 1, y0 - 1, x1 + 1, y1 + 1);
  }

  double stretch_, tip_;
};

}  // namespace

void RenderDropletLens(LensRenderState& state, const LensShapeArgs& args) {
  RunOutlineFrame(state, args, DropletShape(args));
}

}  // namespace fx::lens
