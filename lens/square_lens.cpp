#include "lens/square_lens.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "lens/highlight.h"

namespace fx::lens {

SquareRing SquareRingCorners(double centerX, double centerY, double cosTurn, double sinTurn, double halfSide,
                             double xScale, double yScale) {
  const double hx = halfSide * xScale, hy = halfSide * yScale;
  const double px[4] = {-hx, hx, hx, -hx}, py[4] = {-hy, -hy, hy, hy};
  SquareRing q;
  for (int i = 0; i < 4; ++i) {
    q.x[i] = SaturatingTrunc(px[i] * cosTurn - py[i] * sinTurn + centerX);
    q.y[i] = SaturatingTrunc(py[i] * cosTurn + px[i] * sinTurn + centerY);
  }
  return q;
}

void DrawSquareRing(const LensRenderState& state, const RefractArgs& ring, const LensShapeArgs& a, double cosTurn,
                    double sinTurn, double halfSide, double xScale, double yScale) {
  const SquareRing q = SquareRingCorners(a.centerX, a.centerY, cosTurn, sinTurn, halfSide, xScale, yScale);
  WalkSquareRing(q, 0, a.rowFirst, a.width, std::min(a.height, a.rowEnd), [&](int x, int y) {
    RefractPixel(state, ring, x, y, a.width, a.height, a.stride, a.output, a.source);
  });
}

void MarkSquareRing(const SquareRing& q, int offsetX, int offsetY, uint8_t* mask, int maskRowBytes, int maskRows) {
  const long long x1 = offsetX + maskRowBytes * 8LL, y1 = offsetY + static_cast<long long>(maskRows);
  auto run = [&](long long xa, long long xb, long long y) {
    MarkCoverageRun(xa - offsetX, xb - offsetX, y - offsetY, mask, maskRowBytes, maskRows);
  };
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const long long ax = q.x[i], ay = q.y[i], bx = q.x[j], by = q.y[j];
    if (SquareSideSkipped(q, i, offsetX, offsetY, x1, y1)) continue;
    if (ay == by) {
      // Walked with no minor steps, each step's neighbour on the line's +1
      // side: the start, then both lines of steps.
      run(std::min(ax, bx), std::max(ax, bx), ay);
      if (bx > ax) run(ax + 1, bx, ay + 1);
      if (bx < ax) run(bx, ax - 1, ay + 1);
      continue;
    }
    if (ax == bx) {
      // Column c on every row, its right neighbour on every row but the start's.
      const long long c = ax - offsetX, w = maskRowBytes * 8LL;
      const bool left = c >= 0 && c < w, right = c + 1 >= 0 && c + 1 < w;
      if (!left && !right) continue;
      const size_t lb = left ? static_cast<size_t>(c / 8) : 0, rb = right ? static_cast<size_t>((c + 1) / 8) : 0;
      const uint8_t lm = left ? static_cast<uint8_t>(1u << (c % 8)) : 0;
      const uint8_t rm = right ? static_cast<uint8_t>(1u << ((c + 1) % 8)) : 0;
      const long long ya = std::max(std::min(ay, by), static_cast<long long>(offsetY));
      const long long yb = std::min(std::max(ay, by), y1 - 1);
      for (long long y = ya; y <= yb; ++y) {
        uint8_t* row = mask + static_cast<size_t>(y - offsetY) * maskRowBytes;
        row[lb] |= lm;
        if (y != ay) row[rb] |= rm;
      }
      continue;
    }
    WalkSquareSide(q, i, offsetX, offsetY, x1, y1, [&](int x, int y) {
      MarkCoverageSample(x - offsetX, y - offsetY, mask, maskRowBytes, maskRows);
    });
  }
}

namespace {

// Square and Border share the rings and the rim smoothing; the Border keeps
// only the band between its inner edge and the rim.
class RectShape : public OutlineShape {
 public:
  // Every ring is traced whole for any rows.
  bool TracesRowsApart() const override { return false; }
  double OuterRadius(const LensShapeArgs& a) const override { return a.width * a.scale * 0.5 * 0.0013; }
  double RingStep() const override { return 0.5; }

  void TraceRing(const LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a, const RefractArgs& ring,
                 double r) const override {
    DrawSquareRing(state, ring, a, f.turnCos, f.turnSin, r, f.xScale, f.yScale);
  }

  bool NotesRings() const override { return true; }
  void NoteRing(const OutlineFrame& f, const LensShapeArgs& a, double r, int32_t k,
                const RingWinners& winners) const override {
    const SquareRing q = SquareRingCorners(a.centerX, a.centerY, f.turnCos, f.turnSin, r, f.xScale, f.yScale);
    WalkSquareRing(q, 0, 0, a.width, a.height, [&](int x, int y) { winners.Note(x, y, k); });
  }

  // The box is the width along the frame's x axis of the unscaled turned
  // square plus 14 pixels; the mask rings run from 4R - 11 down in steps of
  // 0.5 while above MaskInnerRadius.
  bool SmoothEdge(LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a) const override {
    const double R = f.outerRadius, c = f.turnCos, s = f.turnSin;
    const double xs[4] = {(c - s) * R, (c + s) * R, -(c - s) * R, -(c + s) * R};
    const double e = *std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4);
    const long long w = static_cast<long long>(e + 14);
    const long long h = w / 2 + 1;
    EdgeMaskBox box;
    if (!box.Make(state, a, static_cast<long long>(a.centerX - h), static_cast<long long>(a.centerY - h), w, w))
      return false;
    if (box.Empty()) return true;
    const double maskX = static_cast<double>(4 * h) + std::trunc(4 * state.centerFracX);
    const double maskY = static_cast<double>(4 * h) + std::trunc(4 * state.centerFracY);
    const double inner = MaskInnerRadius();
    auto mark = [&](const std::vector<double>& rings) {
      return box.MarkRingsShared(static_cast<int>(rings.size()), [&](int i, uint8_t* mask) {
        const SquareRing q = SquareRingCorners(maskX, maskY, c, s, rings[i], f.xScale, f.yScale);
        MarkSquareRing(q, box.X0(), box.Y0(), mask, (box.X1() - box.X0()) / 8, box.Y1() - box.Y0());
      });
    };
    // Every second ring first, then the rings between only where they may
    // still set a subsample (all at once for the reference). A ring of half
    // side r has its points within three subsamples of the rectangle on
    // which N = max(|u| / xScale, |v| / yScale) = r, (u, v) the offset from
    // the centre turned back; N grows by |d| / min(xScale, yScale) at most
    // over an offset d.
    std::vector<double> rings[2];
    try {
      int i = 0;
      for (double r = 4 * R - 11; r >= 0 && r > inner; r -= 0.5) rings[state.MaskPass(i++)].push_back(r);
      if (!mark(rings[0])) return false;
      const double shrink = std::min(f.xScale, f.yScale);
      if (!rings[1].empty() && shrink > 0) {
        const double reach = (4 + 4 * std::sqrt(2.0)) / shrink + 1;
        const auto span = [&](long long x, long long y, double& lo, double& hi) {
          const double dx = x + 3.5 - maskX, dy = y + 3.5 - maskY;
          const double u = dx * c + dy * s, v = -dx * s + dy * c;
          const double n = std::max(std::fabs(u) / f.xScale, std::fabs(v) / f.yScale);
          lo = n - reach;
          hi = n + reach;
          return true;
        };
        if (!box.KeepRingsLeftToMark(rings[1], span)) return false;
      }
      if (!mark(rings[1])) return false;
    } catch (const std::bad_alloc&) {
      return false;
    }
    box.BlendInBands(state, a);
    return true;
  }
  bool SmoothsOnCaller() const override { return true; }

 protected:
  virtual double MaskInnerRadius() const { return -1; }
};

class SquareShape final : public RectShape {};

class BorderShape final : public RectShape {
 public:
  explicit BorderShape(const LensShapeArgs& a)
      : innerRadius_((1 - a.ringWidth * 0.001) * (a.width * a.scale * 0.5 * 0.0013)) {}

  double InnerRadius() const override { return innerRadius_; }

  // Its own profile exponent (twice the frame's) and extents without the
  // magnitudes of the sine and cosine.
  void AdjustFrame(OutlineFrame& f, const LensShapeArgs& a) const override {
    f.curvatureExponent = a.curvature * (1.0 / 150);
    auto fold = [](double v) { return v > 1 ? 2 - v : v; };
    f.extentX = fold(std::fabs((f.yScale - 1) * f.turnSin + (f.xScale - 1) * f.turnCos + 1));
    f.extentY = fold(std::fabs((f.yScale - 1) * f.turnCos - (f.xScale - 1) * f.turnSin + 1));
  }

  // 0 in the middle of the band, about 1 at its edges.
  double ProfileBase(const OutlineFrame& f, double r) const override {
    const double R = f.outerRadius, iRin = std::trunc(innerRadius_);
    return 2 * std::fabs((iRin + R) / 2 - r) / (R - iRin + 1);
  }

  // Both figures on both sides of the band, at its middle along the light
  // direction.
  void PlaceHighlights(const OutlineFrame& f, const LensShapeArgs& a) const override {
    const double R = f.outerRadius, iRin = std::trunc(innerRadius_);
    const double mid = (iRin + R) / 2;
    const double bx[2] = {a.centerX + mid * std::cos(a.lightDirection),
                          a.centerX + mid * std::cos(a.lightDirection + kFramePi)};
    const double by[2] = {a.centerY + mid * std::sin(a.lightDirection),
                          a.centerY + mid * std::sin(a.lightDirection + kFramePi)};
    for (int i = 0; i < 2; ++i)
      PlaceHighlight(a.source, a.width, a.height, a.stride, a.lightElevation, a.shine * 0.5,
                     a.lightDirection + kFramePi, bx[i], by[i], R, R * a.highlightSize * 0.01, f.extentX, f.extentY,
                     a.lightColor, f.figureKind, a.starAngle, a.rowFirst, a.rowEnd);
    for (int i = 0; i < 2; ++i)
      PlaceHighlight(a.source, a.width, a.height, a.stride, a.lightElevation, a.shine, a.lightDirection, bx[i], by[i],
                     (R - iRin) * 0.5, (R - iRin) * 0.25 * a.highlightSize * 0.01, f.extentX, f.extentY,
                     a.lightColor, f.figureKind, a.starAngle, a.rowFirst, a.rowEnd);
  }

 protected:
  double MaskInnerRadius() const override { return 4 * (innerRadius_ + 1); }

 private:
  double innerRadius_;
};

}  // namespace

void RenderSquareLens(LensRenderState& state, const LensShapeArgs& args) {
  RunOutlineFrame(state, args, SquareShape());
}

void RenderBorderLens(LensRenderState& state, const LensShapeArgs& args) {
  RunOutlineFrame(state, args, BorderShape(args));
}

}  // namespace fx::lens
