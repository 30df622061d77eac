#include <cmath>
#include <vector>

#include "lens/arc_lenses.h"
#include "lens/outline_frame.h"

namespace fx::lens {
namespace {

// The sector angle's full turn is the single-precision 2 pi.
constexpr double kClamTurn = 6.283184f;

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
    Trace(f, r, a.centerX, a.centerY, [&](int x, int y) {
      RefractPixel(state, ring, x, y, a.width, a.height, a.stride, a.output, a.source);
    });
  }

  bool SmoothEdge(LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& a) const override {
    const double R = f.outerRadius;
    const long long m = static_cast<long long>(R + 1);
    EdgeMaskBox box;
    if (!box.MakeAboutCentre(state, a, m)) return false;
    if (box.Empty()) return true;
    const double mx = box.MaskCentreX(), my = box.MaskCentreY();
    for (double r = 4 * R - 13; r >= 0; r -= 1) Trace(f, r, mx, my, [&](int x, int y) { box.Mark(x, y); });
    box.Blend(state, a);
    return true;
  }

 private:
  // Half a sector arc of ring r (half-pixels), deformed, in every sector.
  template <class Plot>
  void Trace(const OutlineFrame& f, double r, double cx, double cy, Plot&& plot) const {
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
    bool stop = false;
    QuadrantWalk(
        q,
        [&](int ia, int ib) {
          if (stop) return;
          const double a = ia, b = ib;
          const double d = std::sqrt((b - h) * (b - h) + a * a);
          if (d == 0) {
            stop = true;
            return;
          }
          const double A = (1 - ((b - h) / d) * skew_) * a * 0.5;
          const double B = ((1 - (a / d) * skew_) * (b * (1 - opening_) - h) + h) * 0.5;
          for (int j = 0; j < sectors_; ++j)
            plot(SaturatingTrunc((A * cosT[j] - B * sinT[j]) * f.xScale + cx + 0.5),
                 SaturatingTrunc((B * cosT[j] + A * sinT[j]) * f.yScale + cy + 0.5));
        },
        [&](int, int y) { return !stop && y >= h; });
  }

  int sectors_;
  double skew_, opening_, cosDelta_;
  mutable std::vector<double> cos_, sin_;
};

}  // namespace

void RenderClamLens(LensRenderState& state, const LensShapeArgs& args) {
  RunOutlineFrame(state, args, ClamShape(args));
}

}  // namespace fx::lens
