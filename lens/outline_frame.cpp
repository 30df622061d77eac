#include "lens/outline_frame.h"

#include <cmath>
#include <cstring>
#include <new>

#include "lens/highlight.h"

namespace fx::lens {
namespace {

// The frame's degree factor is 3.141592 / 180, not pi / 180.
constexpr double kFrameDegToRad = kFramePi / 180;

double Fold(double v) { return v > 1 ? 2 - v : v; }

void Release(std::vector<uint8_t>& v) { std::vector<uint8_t>().swap(v); }

void InitialiseOutput(const LensShapeArgs& a, size_t bytes) {
  if (!a.copyFlag) return;
  if (a.cutAlpha)
    std::memset(a.output, 0, bytes);
  else
    std::memcpy(a.output, a.source, bytes);
}

}  // namespace

void OutlineShape::PlaceHighlights(const OutlineFrame& f, const LensShapeArgs& a) const {
  const double R = f.outerRadius;
  PlaceHighlight(a.source, a.width, a.height, a.stride, a.lightElevation, a.shine * 0.5, a.lightDirection + kFramePi,
                 a.centerX, a.centerY, R, R * a.highlightSize * 0.01, f.extentX, f.extentY, a.lightColor,
                 f.figureKind, a.starAngle);
  PlaceHighlight(a.source, a.width, a.height, a.stride, a.lightElevation, a.shine, a.lightDirection, a.centerX,
                 a.centerY, R * 0.5, R * 0.25 * a.highlightSize * 0.01, f.extentX, f.extentY, a.lightColor,
                 f.figureKind, a.starAngle);
}

void RingFactors(const OutlineFrame& f, double profileBase, double r, double& kB, double& kR, double& kG) {
  const double a = f.aberrationStep, c = f.curvatureExponent;
  const double aberration = a == 0 ? 1 : (a + 1) * (r <= 0 ? 1 : 1 - a / r);
  const double p = c >= 0 ? std::pow(profileBase, c + 1) + 0.5 : 1 - std::pow(profileBase, 3 - c);
  kB = p * f.refractionFactor;
  kR = kB * aberration;
  kG = kR * aberration;
}

OutlineFrame DeriveOutlineFrame(const LensShapeArgs& a, double outerRadius, bool silhouette) {
  OutlineFrame f;
  const int neutral = silhouette ? 0 : 127;
  f.addR = static_cast<int>(a.glassColor & 0xFF) - neutral;
  f.addG = static_cast<int>((a.glassColor >> 8) & 0xFF) - neutral;
  f.addB = static_cast<int>((a.glassColor >> 16) & 0xFF) - neutral;
  const double R = outerRadius < 1.0 ? 1.0 : outerRadius;
  f.outerRadius = R;
  f.refractionFactor = (R * a.refraction * 0.005 + R) / R;
  f.curvatureExponent = a.curvature / 300;
  f.aberrationStep = a.aberration * 0.001;
  double rotation = a.rotation;
  if (std::fabs(rotation) > 360) rotation -= 360 * std::trunc(rotation / 360);
  f.turn = rotation * kFrameDegToRad;
  f.turnSin = std::sin(f.turn);
  f.turnCos = std::cos(f.turn);
  if (a.aspect > 0) f.xScale = 1 - a.aspect / 1500;
  if (a.aspect < 0) f.yScale = 1 + a.aspect / 1500;
  if (f.xScale <= 0 || f.xScale > 1) f.xScale = 1;
  if (f.yScale <= 0 || f.yScale > 1) f.yScale = 1;
  const double as = std::fabs(f.turnSin), ac = std::fabs(f.turnCos);
  f.extentX = Fold(std::fabs((f.yScale - 1) * as + (f.xScale - 1) * ac + 1));
  f.extentY = Fold(std::fabs((f.yScale - 1) * ac - (f.xScale - 1) * as + 1));
  f.figureKind = HighlightFigureKind(a.highlightMode);
  return f;
}

void RunOutlineFrame(LensRenderState& state, const LensShapeArgs& a, const OutlineShape& shape) {
  const size_t bytes = static_cast<size_t>(a.stride) * a.height;
  InitialiseOutput(a, bytes);

  const bool silhouette = state.renderMode == LensModeSilhouette;
  state.centerFracX = a.centerX - std::trunc(a.centerX);
  state.centerFracY = a.centerY - std::trunc(a.centerY);

  const double R = shape.OuterRadius(a);
  if (a.centerX < -R || a.centerY < -R || a.centerX > a.width + R || a.centerY > a.height + R) return;
  const OutlineFrame f = DeriveOutlineFrame(a, R, silhouette);

  if (!silhouette) {
    try {
      state.sourceCopy.assign(a.source, a.source + bytes);
    } catch (const std::bad_alloc&) {
      Release(state.sourceCopy);
      return;
    }
    ShadeSquare(a.source, a.width, a.height, a.stride, -a.shine / 3, static_cast<int>(std::trunc(a.centerX)),
                static_cast<int>(std::trunc(a.centerY)), static_cast<int>(std::trunc(1.5 * f.outerRadius)));
    shape.PlaceHighlights(f, a);
  }

  RefractArgs ring;
  ring.addR = f.addR;
  ring.addG = f.addG;
  ring.addB = f.addB;
  ring.originX = a.centerX;
  ring.originY = a.centerY;
  const double inner = shape.InnerRadius(), step = shape.RingStep();
  for (double r = std::trunc(f.outerRadius) - 1; r >= 0 && r > inner; r -= step) {
    if (silhouette && r < f.outerRadius - 2) break;
    RingFactors(f, shape.ProfileBase(f, r), r, ring.kB, ring.kR, ring.kG);
    shape.TraceRing(state, f, a, ring, r);
  }

  if (state.renderMode == LensModeFiltered && !shape.SmoothEdge(state, f, a)) {
    // No mask buffers: the render stops at the initialised output.
    if (a.cutAlpha)
      std::memset(a.output, 0, bytes);
    else
      std::memcpy(a.output, state.sourceCopy.data(), bytes);
  }
  Release(state.edgeMask);
  Release(state.edgeCoverage);

  if (!silhouette) {
    std::memcpy(a.source, state.sourceCopy.data(), bytes);
    Release(state.sourceCopy);
  }
  state.centerFracX = state.centerFracY = 0;
}

}  // namespace fx::lens
