#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "lens/arc_lenses.h"
#include "lens/outline_frame.h"

namespace fx::lens {
namespace {

// The sector angle's full turn is the single-precision 2 pi.
constexpr double kClamTurn = 6.283184f;

// A closed interval of reals.
struct Span {
  double lo, hi;
  Span operator*(const Span& o) const {
    const double p[4] = {lo * o.lo, lo * o.hi, hi * o.lo, hi * o.hi};
    return {std::min({p[0], p[1], p[2], p[3]}), std::max({p[0], p[1], p[2], p[3]})};
  }
  Span operator+(double v) const { return {lo + v, hi + v}; }
  Span operator*(double v) const { return {lo * v, hi * v}; }  // v >= 0
};

class ClamShape final : public OutlineShape {
 public:
  explicit ClamShape(const LensShapeArgs& a)
      : sectors_(a.clamVertexCount < 1 ? 1 : a.clamVertexCount),
        skew_(a.clamHinge * 0.001),
        opening_(a.clamOpening),
        cosDelta_(std::cos(kClamTurn / sectors_)) {}

  double OuterRadius(const LensShapeArgs& a) const override { return a.width * a.scale * 0.0013; }
  double RingStep() const override { return 1; }

  void TraceRing(const LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a, const RefractArgs& ring,
                 double r) const override {
    const RingTarget frame = MakeRingTarget(a.centerX, a.centerY, 0, a.rowFirst, a.width - 1, std::min(a.height, a.rowEnd) - 1);
    Trace(f, r, frame, state.wholeRings, [&](int x, int y) {
      RefractPixel(state, ring, x, y, a.width, a.height, a.stride, a.output, a.source);
    });
  }

  bool SmoothEdge(LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a) const override {
    const double R = f.outerRadius;
    const long long m = static_cast<long long>(R + 1);
    EdgeMaskBox box;
    if (!box.MakeAboutCentre(state, a, m)) return false;
    if (box.Empty()) return true;
    const RingTarget kept =
        MakeRingTarget(box.MaskCentreX(), box.MaskCentreY(), box.X0(), box.Y0(), box.X1() - 1, box.Y1() - 1);
    for (double r = 4 * R - 13; r >= 0; r -= 1)
      Trace(f, r, kept, state.wholeRings, [&](int x, int y) { box.Mark(x, y); });
    box.Blend(state, a);
    return true;
  }

 private:
  // Half a sector arc of ring r (half-pixels), deformed, in every sector,
  // about the target's centre. Unless whole, the sectors of a piece of the
  // arc that cannot reach the target are left out.
  template <class Plot>
  void Trace(const OutlineFrame& f, double r, const RingTarget& target, bool whole, Plot&& plot) const {
    const double h = r * cosDelta_;
    const int q = static_cast<int>(r + 0.5);
    if (q < h) return;
    // Sector angles: j x delta + phase, phase the turn with the Clam's sign.
    const double delta = kClamTurn / sectors_, phase = -f.turn;
    std::vector<double>& cosT = cos_, &sinT = sin_;
    if (cosT.empty()) {
      cosT.resize(sectors_);
      sinT.resize(sectors_);
      for (int j = 0; j < sectors_; ++j) {
        cosT[j] = std::cos(j * delta + phase);
        sinT[j] = std::sin(j * delta + phase);
      }
    }
    const double cx = target.centerX, cy = target.centerY;
    // Unless whole, a plot that repeats its sector's last is left out (it
    // would change nothing).
    std::vector<long long>& last = last_;
    last.assign(sectors_, LLONG_MIN);
    bool stop = false;
    auto visit = [&](int ia, int ib, uint32_t kept) {
      if (stop) return;
      const double a = ia, b = ib;
      const double d = std::sqrt((b - h) * (b - h) + a * a);
      if (d == 0) {
        stop = true;
        return;
      }
      const double A = (1 - ((b - h) / d) * skew_) * a * 0.5;
      const double B = ((1 - (a / d) * skew_) * (b * (1 - opening_) - h) + h) * 0.5;
      for (int j = 0; j < sectors_; ++j) {
        if (j < 32 && !(kept >> j & 1)) continue;
        const int x = SaturatingTrunc((A * cosT[j] - B * sinT[j]) * f.xScale + cx + 0.5);
        const int y = SaturatingTrunc((B * cosT[j] + A * sinT[j]) * f.yScale + cy + 0.5);
        if (!whole) {
          const long long key = static_cast<long long>(x) << 32 | static_cast<uint32_t>(y);
          if (key == last[j]) continue;
          last[j] = key;
        }
        plot(x, y);
      }
    };
    if (whole) {
      QuadrantWalk(q, [&](int ia, int ib) { visit(ia, ib, ~0u); }, [&](int, int y) { return !stop && y >= h; });
      return;
    }
    // The walk ends at once when its first point is (0, h), the only one that
    // can be; else at its first point below h.
    if (q == h) return;
    const QuadrantPath path(q);
    QuadrantWalkClipped(path, path.FirstAtRow(static_cast<long long>(std::ceil(h)) - 1), visit,
                        [&](int a0, int b0, int a1, int b1) { return SectorsReaching(f, target, h, a0, b0, a1, b1); });
  }

  // The sectors (bits) in which points of the arc in [a0, a1] x [b0, b1] can
  // reach the target: (A, B) bounded over the box, turned into each sector.
  QuadrantReach SectorsReaching(const OutlineFrame& f, const RingTarget& t, double h, int a0, int b0, int a1,
                                int b1) const {
    if (sectors_ > 32) return {~0u, true};
    // (b - h) / d and a / d are the cosine and sine of the direction w of
    // (a, b - h) from the b axis, which grows with a and falls with b.
    constexpr double kSlack = 1e-7;
    const double w0 = std::atan2(a0, b1 - h), w1 = std::atan2(a1, b0 - h);
    const double cosLo = std::cos(w1) - kSlack, cosHi = std::cos(w0) + kSlack;
    double sinLo = std::min(std::sin(w0), std::sin(w1)) - kSlack, sinHi = std::max(std::sin(w0), std::sin(w1)) + kSlack;
    if (w0 <= std::numbers::pi / 2 && w1 >= std::numbers::pi / 2) sinHi = 1 + kSlack;
    const Span A = Span{1 - skew_ * cosHi, 1 - skew_ * cosLo} * Span{a0 * 0.5, a1 * 0.5};
    const Span bend = Span{1 - skew_ * sinHi, 1 - skew_ * sinLo};
    const Span B = (bend * Span{b0 * (1 - opening_) - h, b1 * (1 - opening_) - h} + h) * 0.5;
    const double ac = (A.lo + A.hi) / 2, ah = (A.hi - A.lo) / 2, bc = (B.lo + B.hi) / 2, bh = (B.hi - B.lo) / 2;
    QuadrantReach reach{0, true};
    for (int j = 0; j < sectors_; ++j) {
      const double c = cos_[j], s = sin_[j];
      const double x = (ac * c - bc * s) * f.xScale + t.centerX + 0.5, xh = (std::fabs(c) * ah + std::fabs(s) * bh) * f.xScale;
      const double y = (bc * c + ac * s) * f.yScale + t.centerY + 0.5, yh = (std::fabs(c) * bh + std::fabs(s) * ah) * f.yScale;
      if (t.MissesBox(x - xh, y - yh, x + xh, y + yh)) continue;
      reach.images |= 1u << j;
      reach.settled = reach.settled && t.HoldsBox(x - xh, y - yh, x + xh, y + yh);
    }
    return reach;
  }

  std::unique_ptr<OutlineShape> CopyForBand() const override { return std::make_unique<ClamShape>(*this); }

  int sectors_;
  double skew_, opening_, cosDelta_;
  mutable std::vector<double> cos_, sin_;
  mutable std::vector<long long> last_;
};

}  // namespace

void RenderClamLens(LensRenderState& state, const LensShapeArgs& args) {
  RunOutlineFrame(state, args, ClamShape(args));
}

}  // namespace fx::lens
