// The frame shared by the flat ("outline") lens renderers: initialise the
// output, shade and light the source, refract concentric rings of the shape
// from the rim inward, smooth the rim, restore the source.
#pragma once

#include <cstdint>

#include "lens/lens_kernels.h"
#include "lens/render_lens.h"

namespace fx::lens {

// The frame's value of pi (light reversal, the degree factor 3.141592 / 180).
constexpr double kFramePi = 3.141592;

// Quantities the frame derives from LensShapeArgs, shared with the shape.
struct OutlineFrame {
  int addR = 0, addG = 0, addB = 0;  // tint offsets (glass bytes - 127; the bytes in silhouette mode)
  double outerRadius = 1;            // R in the shape's tracing unit, at least 1
  double refractionFactor = 1;       // 1 + 0.005 x refraction
  double curvatureExponent = 0;      // curvature / 300
  double aberrationStep = 0;         // aberration x 0.001
  double turn = 0, turnSin = 0, turnCos = 1;  // radians, whole turns removed
  double xScale = 1, yScale = 1;     // outline scale along the shape's own axes
  double extentX = 1, extentY = 1;   // relative extent along the frame axes, for the figures
  int figureKind = -1;               // HighlightFigureKind of highlightMode
};

// What a shape puts into the frame. Calls are per ring or per render, never
// per pixel.
class OutlineShape {
 public:
  virtual ~OutlineShape() = default;
  // Lens radius in the tracing unit before the raise to 1: half-pixels for
  // shapes traced on the half-pixel grid, pixels for the others.
  virtual double OuterRadius(const LensShapeArgs& args) const = 0;
  // Distance between rings in the tracing unit: 1 on the half-pixel grid,
  // 0.5 on the pixel grid (the rings always lie half a pixel apart).
  virtual double RingStep() const = 0;
  // Rings run down from trunc(R) - 1 while r >= 0 and r > InnerRadius().
  virtual double InnerRadius() const { return -1; }
  // The base of the profile power for ring r (r / R for a plain lens).
  virtual double ProfileBase(const OutlineFrame& f, double r) const { return r / f.outerRadius; }
  // The two highlight figures; the default places them about the lens centre.
  virtual void PlaceHighlights(const OutlineFrame& f, const LensShapeArgs& args) const;
  virtual void TraceRing(const LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& args,
                         const RefractArgs& ring, double r) const = 0;
  // Marks the outline on the subsample grid, reduces and blends the rim
  // (LensModeFiltered only). False when a buffer cannot be made.
  virtual bool SmoothEdge(LensRenderState& state, const OutlineFrame& f, const LensShapeArgs& args) const = 0;
};

// The frame's quantities for a lens of radius outerRadius (tracing unit,
// raised to 1 here).
OutlineFrame DeriveOutlineFrame(const LensShapeArgs& args, double outerRadius, bool silhouette);

// Runs the frame for one shape; writes args.output, gives args.source back as
// it found it. When a work buffer cannot be made the output stays as the
// initialisation made it (a copy of the source, or transparent black with
// cutAlpha).
void RunOutlineFrame(LensRenderState& state, const LensShapeArgs& args, const OutlineShape& shape);

// Profile and channel factors of ring r: p by the curvature, kB = p x
// refractionFactor, kR = kB x f, kG = kR x f with the aberration factor f.
void RingFactors(const OutlineFrame& f, double profileBase, double r, double& kB, double& kR, double& kG);

// The integer walk of radius d (>= 0) that the Droplet, Rose and Clam trace
// their circles with: hands each point to visit(X, Y), moves, and goes on
// while keepGoing(X, Y) holds for the moved point. X never decreases and Y
// never increases.
template <class Visit, class KeepGoing>
void QuadrantWalk(int d, Visit&& visit, KeepGoing&& keepGoing) {
  int x = 0, y = d, e = d - 1;
  do {
    visit(x, y);
    if (2 * e < 0) {
      if (2 * e + x < 0) {
        --y;
        e += y;
      } else {
        ++x;
        --y;
        e += y - x;
      }
    } else if (2 * e - y >= 0) {
      ++x;
      e -= x;
    } else {
      ++x;
      --y;
      e += y - x;
    }
  } while (keepGoing(x, y));
}

}  // namespace fx::lens
