#include <algorithm>
#include <array>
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

// Pieces the mask's walk splits down to for the probe's blocks.
constexpr long long kProbeLeaf = 16;

// Bands of this many rows or more are not read.
constexpr long long kBandRows = 64;

// Where the images of a piece of a ring land, to within a bound: (A, B) over
// a box about a centre C from their tangent planes. With p = (a, b - h),
// d = |p|, (c, s) = p / d and g = b (1 - o) - h: A = (1 - k c) a / 2 and
// B = ((1 - k s) g + h) / 2. The parts of p / d have gradients at most 1 / d
// and second derivatives at most 6 / d^2, so along any line |A''| <= 4 |k| / d
// and |B''| <= |k| (3 |g| / d^2 + |1 - o| / d); a turned and scaled coordinate
// lies within half their sum times |P - C|^2 times the larger scale of its
// tangent plane's value.
class ClamWindow {
 public:
  ClamWindow(double h, double skew, double opening, const OutlineFrame& f, const RingTarget& t, const double* cosT,
             const double* sinT, int sectors)
      : h_(h), skew_(skew), open_(1 - opening), xScale_(f.xScale), yScale_(f.yScale), cx_(t.centerX + 0.5),
        cy_(t.centerY + 0.5), cosT_(cosT), sinT_(sinT), sectors_(sectors) {}

  // The sectors in `images` in which no point of the box [a0, a1] x [b0, b1]
  // can change the mask: the box's blocks are all settled. `splitMayHelp`
  // tells whether any other sector's box holds a settled block.
  uint32_t SettledSectors(int ia0, int ib0, int ia1, int ib1, uint32_t images, const CoverageProbe& probe,
                          bool& splitMayHelp) const {
    splitMayHelp = true;
    const double ca = (ia0 + ia1) * 0.5, cb = (ib0 + ib1) * 0.5, ha = (ia1 - ia0) * 0.5, hb = (ib1 - ib0) * 0.5;
    const double reach = std::sqrt(ha * ha + hb * hb);
    const double pb = cb - h_, d = std::sqrt(ca * ca + pb * pb), dMin = d - reach;
    if (!(dMin > 0) || !(d < 1e8) || !(std::fabs(cb) < 1e8) || !(reach < 1e4)) return 0;
    const double k = std::fabs(skew_), open = std::fabs(open_), g = cb * open_ - h_;
    const double curveA = 4 * k / dMin, curveB = k * (3 * (std::fabs(g) + open * hb) / (dMin * dMin) + open / dMin);
    double A, B, aa, ab, ba, bb;
    Tangent(ca, cb, d, A, B, aa, ab, ba, bb);
    const double margin = 1e-6 + 1e-12 * (std::fabs(ca) + std::fabs(cb) + std::fabs(h_) + std::fabs(cx_) + std::fabs(cy_));
    const double spanA = std::fabs(aa) * ha + std::fabs(ab) * hb + curveA * reach * reach / 2 + margin;
    const double spanB = std::fabs(ba) * ha + std::fabs(bb) * hb + curveB * reach * reach / 2 + margin;
    uint32_t settled = 0;
    bool any = false;
    for (int j = 0; j < sectors_; ++j) {
      if (!(images >> j & 1)) continue;
      const double c = cosT_[j], s = sinT_[j];
      const double x = (A * c - B * s) * xScale_ + cx_, xh = (std::fabs(c) * spanA + std::fabs(s) * spanB) * xScale_ + margin;
      const double y = (B * c + A * s) * yScale_ + cy_, yh = (std::fabs(c) * spanB + std::fabs(s) * spanA) * yScale_ + margin;
      const long long x0 = static_cast<long long>(x - xh), y0 = static_cast<long long>(y - yh);
      const long long x1 = static_cast<long long>(x + xh), y1 = static_cast<long long>(y + yh);
      if (probe.BlocksSettled(x0, y0, x1, y1))
        settled |= 1u << j;
      else
        any = any || probe.AnyBlockSettled(x0, y0, x1, y1);
    }
    splitMayHelp = any;
    return settled;
  }

  // The band that the images of the walk of radius q from (a0, b1) to
  // (a1, b0) lie in. The points lie on the annulus that the walk's rows and
  // columns keep (QuadrantRadiiBounds) within the directions of the piece's
  // ends; (A, B) over it lies within a band about the tangent line at its
  // middle, t along it in [-ht, ht], hs across it, eA, eB the curvature's.
  struct Band {
    bool valid = false;
    double A, B, tA, tB, sA, sB, hs, ht, eA, eB, margin;
  };
  Band BandOf(int ia0, int ib0, int ia1, int ib1, int q) const {
    Band band;
    if (ib0 < 0 || q >= (1 << 24)) return band;
    double lo2, hi2;
    QuadrantRadiiBounds(q, ia0, ib0, ia1, ib1, lo2, hi2);
    const double rho0 = std::sqrt(std::max(0.0, lo2)) - 1e-9 * q, rho1 = std::sqrt(hi2) + 1e-9 * q;
    // The ends' directions from the b axis, and the middle one.
    const double n0 = std::sqrt(double(ia0) * ia0 + double(ib1) * ib1), n1 = std::sqrt(double(ia1) * ia1 + double(ib0) * ib0);
    if (!(n0 > 0) || !(n1 > 0)) return band;
    double na = ia0 / n0 + ia1 / n1, nb = ib1 / n0 + ib0 / n1;
    const double nn = std::sqrt(na * na + nb * nb);
    if (!(nn > 1e-3)) return band;
    na /= nn;
    nb /= nn;
    const double cosHalf = (ia0 * na + ib1 * nb) / n0;
    if (!(cosHalf > 0)) return band;
    const double sinHalf = std::sqrt(std::max(0.0, 1 - cosHalf * cosHalf)) + 1e-12;
    // Along the middle direction s in [rho0 cosHalf, rho1], across it |t| <= rho1 sinHalf.
    const double sMid = (rho0 * cosHalf + rho1) / 2, ca = sMid * na, cb = sMid * nb;
    band.hs = (rho1 - rho0 * cosHalf) / 2;
    band.ht = rho1 * sinHalf;
    const double reach = std::sqrt(band.hs * band.hs + band.ht * band.ht);
    const double d = std::sqrt(ca * ca + (cb - h_) * (cb - h_)), dMin = d - reach;
    if (!(dMin > 0) || !(d < 1e8) || !(std::fabs(cb) < 1e8) || !(reach < 1e4)) return band;
    const double k = std::fabs(skew_), open = std::fabs(open_), g = cb * open_ - h_;
    const double curveA = 4 * k / dMin, curveB = k * (3 * (std::fabs(g) + open * reach) / (dMin * dMin) + open / dMin);
    double aa, ab, ba, bb;
    Tangent(ca, cb, d, band.A, band.B, aa, ab, ba, bb);
    band.margin = 1e-6 + 1e-12 * (std::fabs(ca) + std::fabs(cb) + std::fabs(h_) + std::fabs(cx_) + std::fabs(cy_));
    band.eA = curveA * reach * reach / 2 + band.margin;
    band.eB = curveB * reach * reach / 2 + band.margin;
    // The tangent direction (nb, -na) and the middle one (na, nb) in (A, B).
    band.tA = aa * nb - ab * na;
    band.tB = ba * nb - bb * na;
    band.sA = aa * na + ab * nb;
    band.sB = ba * na + bb * nb;
    band.valid = true;
    return band;
  }

  // Hands row(y, x0, x1) the subsamples x0 .. x1 of each row y that sector j's
  // images in the band can truncate into, while it returns true; false
  // without a call when the band spans kBandRows rows or more.
  template <class Row>
  bool BandRows(const Band& band, int j, Row&& row) const {
    const double c = cosT_[j], s = sinT_[j];
    const double x = (band.A * c - band.B * s) * xScale_ + cx_, y = (band.B * c + band.A * s) * yScale_ + cy_;
    const double ux = (band.tA * c - band.tB * s) * xScale_, uy = (band.tB * c + band.tA * s) * yScale_;
    const double ex =
        (std::fabs(band.sA * c - band.sB * s) * band.hs + std::fabs(c) * band.eA + std::fabs(s) * band.eB) * xScale_ +
        band.margin;
    const double ey =
        (std::fabs(band.sB * c + band.sA * s) * band.hs + std::fabs(c) * band.eB + std::fabs(s) * band.eA) * yScale_ +
        band.margin;
    const double ht = band.ht, yh = std::fabs(uy) * ht + ey;
    if (!(std::fabs(x) < 1e12) || !(std::fabs(y) < 1e12) || !(2 * yh < kBandRows)) return false;
    const long long r0 = static_cast<long long>(y - yh), r1 = static_cast<long long>(y + yh);
    // Each row's span of t, then of x: the values that truncate into the row
    // (into row 0 from both sides).
    const double inv = std::fabs(uy) > 1e-12 ? 1 / uy : 0;
    for (long long y0 = r0; y0 <= r1; ++y0) {
      const double lo = y0 > 0 ? double(y0) : y0 - 1.0, hi = y0 < 0 ? double(y0) : y0 + 1.0;
      double t0 = -ht, t1 = ht;
      if (inv != 0) {
        double p = (lo - ey - y) * inv, r = (hi + ey - y) * inv;
        if (inv < 0) std::swap(p, r);
        t0 = std::max(t0, p);
        t1 = std::min(t1, r);
        if (t0 > t1) continue;
      }
      const double xa = x + (ux >= 0 ? t0 : t1) * ux - ex, xb = x + (ux >= 0 ? t1 : t0) * ux + ex;
      if (!row(y0, static_cast<long long>(xa), static_cast<long long>(xb))) break;
    }
    return true;
  }

  // The sectors in `images` in which no point of the walk's piece can change
  // the mask: every subsample of its band is set.
  uint32_t BandSettledSectors(int ia0, int ib0, int ia1, int ib1, int q, uint32_t images,
                              const CoverageProbe& probe) const {
    const Band band = BandOf(ia0, ib0, ia1, ib1, q);
    if (!band.valid) return 0;
    uint32_t settled = 0;
    for (int j = 0; j < sectors_; ++j) {
      if (!(images >> j & 1)) continue;
      bool all = true;
      const bool read = BandRows(band, j, [&](long long y, long long x0, long long x1) {
        return all = probe.RowSettled(x0, x1, y);
      });
      if (read && all) settled |= 1u << j;
    }
    return settled;
  }

 private:
  // (A, B) at (a, b), d = |(a, b - h)| > 0, and their partial derivatives.
  void Tangent(double a, double b, double d, double& A, double& B, double& aa, double& ab, double& ba,
               double& bb) const {
    const double c = (b - h_) / d, s = a / d, g = b * open_ - h_;
    A = (1 - c * skew_) * a * 0.5;
    B = ((1 - s * skew_) * g + h_) * 0.5;
    aa = (1 - skew_ * c + skew_ * a * c * s / d) * 0.5;
    ab = -skew_ * a * s * s / d * 0.5;
    ba = -skew_ * c * c * g / d * 0.5;
    bb = (skew_ * s * c * g / d + (1 - skew_ * s) * open_) * 0.5;
  }

  double h_, skew_, open_, xScale_, yScale_, cx_, cy_;
  const double *cosT_, *sinT_;
  int sectors_;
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
    auto refract = [&](int x, int y) { RefractPixel(state, ring, x, y, a.width, a.height, a.stride, a.output, a.source); };
    if (!ring.drawn) return Trace(f, r, frame, state.wholeRings, refract);
    // Drawn inner first: a plot onto a drawn pixel changes nothing.
    const CoverageProbe drawn(ring.drawn, ring.drawnRowBytes, ring.rowEnd - ring.rowFirst, 0, -ring.rowFirst, false);
    Trace(f, r, frame, state.wholeRings, refract, &drawn);
  }

  bool SmoothEdge(LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a) const override {
    const double R = f.outerRadius;
    const long long m = static_cast<long long>(R + 1);
    EdgeMaskBox box;
    if (!box.MakeAboutCentre(state, a, m)) return false;
    if (box.Empty()) return true;
    const RingTarget kept =
        MakeRingTarget(box.MaskCentreX(), box.MaskCentreY(), box.X0(), box.Y0(), box.X1() - 1, box.Y1() - 1);
    const double outer = 4 * R - 13;
    std::vector<double> rings;
    try {
      for (double r = outer; r >= 0; r -= 1) rings.push_back(r);
    } catch (const std::bad_alloc&) {
      return false;
    }
    // Each worker marks its share of the rings into a mask of its own, read
    // back by its own probe, with its own copy of the trace's scratch.
    const bool marked = box.MarkRingListsShared(static_cast<int>(rings.size()), [&](const int* ids, int n, uint8_t* mask) {
      std::vector<double> radii;
      if (!RadiiOf(rings, ids, n, radii)) return false;
      std::unique_ptr<ClamShape> own;
      try {
        own = std::make_unique<ClamShape>(*this);
      } catch (const std::bad_alloc&) {
        return false;
      }
      CoverageProbe probe(mask, (box.X1() - box.X0()) / 8, box.Y1() - box.Y0(), -box.X0(), -box.Y0());
      ForEachMaskRing(outer, radii.data(), n, !state.wholeRings, &probe, [&](double r, int part, int parts) {
        own->Trace(f, r, kept, state.wholeRings, [&](int x, int y) { box.MarkInto(mask, x, y); }, &probe,
                   WalkPart{part, parts});
      });
      return true;
    });
    if (!marked) return false;
    box.BlendInBands(state, a);
    return true;
  }
  bool SmoothsOnCaller() const override { return true; }

 private:
  // Half a sector arc of ring r (half-pixels), deformed, in every sector,
  // about the target's centre. Unless whole, the sectors of a piece of the
  // arc that cannot reach the target are left out, and, with a probe of the
  // mask plot marks, the sectors whose pieces ClamWindow shows to land on
  // settled blocks; only `part` of the walk is traced.
  template <class Plot>
  void Trace(const OutlineFrame& f, double r, const RingTarget& target, bool whole, Plot&& plot,
             const CoverageProbe* probe = nullptr, WalkPart part = {}) const {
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
    ClamWindow window(h, skew_, opening_, f, target, cosT.data(), sinT.data(), sectors_);
    const bool useWindow = !whole && probe && sectors_ <= 32;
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
    const QuadrantWalkPoint end = path.FirstAtRow(static_cast<long long>(std::ceil(h)) - 1);
    const long long t1 = static_cast<long long>(end.x) - end.y;
    auto bound = [&](int j) { return path.FirstOnDiagonal(WalkPart::Diagonal(-q, t1, j, part.count)); };
    QuadrantWalkClipped(path, bound(part.index), bound(part.index + 1), visit,
                        [&](int a0, int b0, int a1, int b1) {
                          QuadrantReach reach = SectorsReaching(f, target, h, a0, b0, a1, b1);
                          if (useWindow && reach.images) {
                            // Split down to pieces small enough for the probe's blocks
                            // while a smaller piece may find its blocks settled (where
                            // the probe maps them); then read the bands of the images.
                            bool splitMayHelp = false;
                            if (probe->MapsBlocks())
                              reach.images &= ~window.SettledSectors(a0, b0, a1, b1, reach.images, *probe, splitMayHelp);
                            if (reach.images && path.Direct())
                              reach.images &= ~window.BandSettledSectors(a0, b0, a1, b1, q, reach.images, *probe);
                            reach.settled = reach.settled && !splitMayHelp;
                          }
                          return reach;
                        }, useWindow ? kProbeLeaf : kQuadrantLeaf);
  }

  // The sectors (bits) in which points of the arc in [a0, a1] x [b0, b1] can
  // reach the target: (A, B) bounded over the box, turned into each sector.
  QuadrantReach SectorsReaching(const OutlineFrame& f, const RingTarget& t, double h, int a0, int b0, int a1,
                                int b1) const {
    if (sectors_ > 32) return {~0u, true};
    // (b - h) / d and a / d are the cosine and sine of the direction w of
    // (a, b - h) from the b axis, which grows with a and falls with b.
    constexpr double kSlack = 1e-7;
    // The corners' directions (b1 - h, a0) and (b0 - h, a1) as unit vectors.
    const double n0 = std::sqrt(double(a0) * a0 + (b1 - h) * (b1 - h)), n1 = std::sqrt(double(a1) * a1 + (b0 - h) * (b0 - h));
    const double cos0 = n0 > 0 ? (b1 - h) / n0 : 1, sin0 = n0 > 0 ? a0 / n0 : 0;
    const double cos1 = n1 > 0 ? (b0 - h) / n1 : 1, sin1 = n1 > 0 ? a1 / n1 : 0;
    const double cosLo = cos1 - kSlack, cosHi = cos0 + kSlack;
    double sinLo = std::min(sin0, sin1) - kSlack, sinHi = std::max(sin0, sin1) + kSlack;
    if (b1 - h >= 0 && b0 - h <= 0) sinHi = 1 + kSlack;  // through a quarter turn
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

std::vector<std::array<long long, 3>> ClamBandRows(double h, double skew, double opening, double xScale, double yScale,
                                                   double centerX, double centerY, double c, double s, int q, int a0,
                                                   int b0, int a1, int b1) {
  OutlineFrame f;
  f.xScale = xScale;
  f.yScale = yScale;
  const RingTarget t = MakeRingTarget(centerX, centerY, 0, 0, 1, 1);
  const ClamWindow window(h, skew, opening, f, t, &c, &s, 1);
  std::vector<std::array<long long, 3>> rows;
  const auto band = window.BandOf(a0, b0, a1, b1, q);
  if (band.valid) window.BandRows(band, 0, [&](long long y, long long x0, long long x1) {
    rows.push_back({y, x0, x1});
    return true;
  });
  return rows;
}

void RenderClamLens(LensRenderState& state, const LensShapeArgs& args) {
  RunOutlineFrame(state, args, ClamShape(args));
}

}  // namespace fx::lens
