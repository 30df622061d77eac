#include <algorithm>
#include <cmath>
#include <numbers>

#include "lens/arc_lenses.h"
#include "lens/outline_frame.h"

namespace fx::lens {

void ModulateRosePoint(double petals, double depth, double& x, double& y, double phase) {
  const double theta = LensDirection(0, 0, x, y);
  const double s = std::fabs(std::sin((theta + phase) * petals + std::numbers::pi / 4));
  const double f = (s - 1) * depth + 1;
  x *= f;
  y *= f;
}

namespace {

class RoseShape final : public OutlineShape {
 public:
  double OuterRadius(const LensShapeArgs& a) const override { return a.width * a.scale * 0.5 * 0.0013; }
  double RingStep() const override { return 0.5; }

  void TraceRing(const LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a, const RefractArgs& ring,
                 double r) const override {
    const int cx = static_cast<int>(a.centerX), cy = static_cast<int>(a.centerY);
    if (Misses(f, a, cx, cy, r, 0, 0, a.width, a.height)) return;
    Trace(f, a, static_cast<int>(2 * r), [&](double x, double y) {
      RefractPixel(state, ring, static_cast<int>(x) + cx, static_cast<int>(y) + cy, a.width, a.height, a.stride,
                   a.output, a.source);
    });
  }

  bool SmoothEdge(LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a) const override {
    const double R = f.outerRadius;
    EdgeMaskBox box;
    if (!box.MakeAboutCentre(state, a, static_cast<long long>(R))) return false;
    if (box.Empty()) return true;
    const int mx = box.MaskCentreX(), my = box.MaskCentreY();
    for (double r = 4 * R - 13; r >= 0; r -= 1) {
      if (Misses(f, a, mx, my, r, box.X0(), box.Y0(), box.X1(), box.Y1())) continue;
      Trace(f, a, static_cast<int>(2 * r + 0.5),
            [&](double x, double y) { box.Mark(SaturatingTrunc(x) + mx, SaturatingTrunc(y) + my); });
    }
    box.Blend(state, a);
    return true;
  }

 private:
  // The first-octant walk of radius d on the doubled grid, each point in
  // its eight mirror images, modulated, then scaled along the frame's axes.
  template <class Plot>
  static void Trace(const OutlineFrame& f, const LensShapeArgs& a, int d, Plot&& plot) {
    QuadrantWalk(
        d,
        [&](int u, int v) {
          const double hu = u / 2.0, hv = v / 2.0;
          const double pts[8][2] = {{hu, hv},  {-hu, hv},  {hu, -hv},  {-hu, -hv},
                                    {hv, hu},  {-hv, hu},  {hv, -hu},  {-hv, -hu}};
          for (const auto& p : pts) {
            double x = p[0], y = p[1];
            ModulateRosePoint(a.petalCount, a.roseDepth, x, y, -f.turn);
            if (f.xScale < 1) x *= f.xScale;
            if (f.yScale < 1) y *= f.yScale;
            plot(x, y);
          }
        },
        [](int x, int y) { return y >= x; });
  }

  // Points of ring r lie between (1 - depth) r x min scale and r from the
  // centre, give or take the walk's drift and the truncation.
  static bool Misses(const OutlineFrame& f, const LensShapeArgs& a, double cx, double cy, double r, double x0,
                     double y0, double x1, double y1) {
    const double inner = (1 - a.roseDepth) * r * std::min(f.xScale, f.yScale) - 3;
    return AnnulusMisses(cx, cy, inner, r + 3, x0 - 1, y0 - 1, x1 + 1, y1 + 1);
  }
};

}  // namespace

void RenderRoseLens(LensRenderState& state, const LensShapeArgs& args) { RunOutlineFrame(state, args, RoseShape()); }

}  // namespace fx::lens
