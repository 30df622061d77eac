/*
 * Converts a parameter block to pixel-space arguments and draws one lens into a frame. RenderLens
 * checks the buffers, takes a process-wide lock, sets the mode on the shared module state, then
 * sanitises and converts the block. Two tables choose the renderer: shape id to branch, then
 * branch to function, where an empty slot means a plain copy. The lock must come before any use of
 * the shared state.
 */
#include "lens/render_lens.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <numbers>

#include "lens/edge_coverage.h"
#include "lens/ellipse_lens.h"
#include "lens/lens_kernels.h"

namespace fx::lens {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180;

// Branch of each shape id 0..21; ids outside take kBranchCopy without a lookup.
enum Branch : uint8_t {
  // The values index kOutlineRenderers, so the order here and the slots there must change
  // together.
  kBranchCopy,
  kBranchEllipse,
  kBranchSquare,
  kBranchTorus,
  kBranchBorder,
  kBranchDroplet,
  kBranchRose,
  kBranchClam,
  kBranchMesh,
};
constexpr uint8_t kShapeBranch[22] = {
    kBranchEllipse, kBranchSquare, kBranchTorus, kBranchBorder, kBranchDroplet, kBranchRose,
    kBranchClam,    kBranchCopy,   kBranchMesh,  kBranchCopy,   kBranchCopy,    kBranchMesh,
    kBranchCopy,    kBranchCopy,   kBranchCopy,  kBranchMesh,   kBranchCopy,    kBranchMesh,
    kBranchMesh,    kBranchCopy,   kBranchMesh,  kBranchMesh,
};

using OutlineRenderer = void (*)(LensRenderState&, const LensShapeArgs&);
// The outline renderers by branch; an empty slot renders as the copy branch.
constexpr OutlineRenderer kOutlineRenderers[] = {
    nullptr,            // kBranchCopy
    RenderEllipseLens,  // kBranchEllipse
    nullptr,            // kBranchSquare
    RenderTorusLens,    // kBranchTorus
    nullptr,            // kBranchBorder
    nullptr,            // kBranchDroplet
    nullptr,            // kBranchRose
    nullptr,            // kBranchClam
    nullptr,            // kBranchMesh
};

// Figure kinds of highlight modes 5..16.
constexpr int kModeFigure[12] = {1, 2, 0, 0, 4, 4, 4, 4, 0, 1, 2, 3};

std::mutex& RenderLock() {
  static std::mutex lock;  // lives as long as the module
  return lock;
}

}  // namespace

int HighlightFigureKind(int mode) {
  if (mode >= 0 && mode <= 4) return mode;
  // Mode 5 reads slot 0 and gives 1; mode 16 reads slot 11 and gives 3.
  if (mode >= 5 && mode <= 16) return kModeFigure[mode - 5];
  return -1;
}

int RenderModeFor(int mode) {
  switch (mode) {
    case 0: return LensModeNearest;
    case 2: return LensModeSilhouette;
    case 3: return LensModeTintOnly;
    // Mode 1 lands here too, with any unknown value.
    default: return LensModeFiltered;
  }
}

LensShapeArgs MakeShapeArgs(const tLENSPARAMS& b, int width, int height, uint8_t* output, uint8_t* source) {
  LensShapeArgs a;
  a.centerX = width * b.centerX;
  a.centerY = height * b.centerY;
  // Only the larger side sets the scale (0.13 gives 100); the smaller one enters through aspect.
  a.scale = (10000.0 / 13) * std::max(b.sizeX, b.sizeY);
  a.refraction = -b.refraction;
  // Sizes 0.1 by 0.2 give 750, swapped -750; equal sizes keep the default 0. With non-negative
  // sizes the strict comparisons also keep the divisor above zero.
  if (b.sizeX < b.sizeY)
    a.aspect = (1 - b.sizeX / b.sizeY) * 1500;
  else if (b.sizeY < b.sizeX)
    a.aspect = -(1 - b.sizeY / b.sizeX) * 1500;
  a.curvature = b.curvature * 10;
  a.aberration = b.aberration * 1.5;
  a.highlightSize = b.highlightSize;
  a.shine = b.shine * 1.5;
  // A block rotation of 30 becomes 150 for Droplet, 30 for Clam and -30 for other shapes.
  a.rotation = b.shapeId == kShapeDroplet ? -b.rotation + 180 : (b.shapeId == kShapeClam ? b.rotation : -b.rotation);
  a.glassColor = b.glassColor;
  a.lightColor = b.lightColor;
  a.lightDirection = -b.lightDirection * kDegToRad;
  a.lightElevation = b.lightElevation * kDegToRad;
  a.cutAlpha = b.cutAlpha != 0;
  a.copyFlag = true;
  a.width = width;
  a.height = height;
  a.stride = width * 4;
  a.output = output;
  a.source = source;
  a.highlightMode = b.highlightMode;
  a.starAngle = b.starAngle * kDegToRad;
  a.ringWidth = b.ringWidth * 1000;
  a.dropletBase = 0.0;
  a.dropletStretch = b.dropletStretch;
  a.dropletTip = std::clamp(b.dropletTip, -2.0, 2.0) * 1000;
  a.roseDepth = b.roseDepth;
  // An odd count leaves a half: 5 vertices give 2.5.
  a.petalCount = b.vertexCount * 0.5;
  a.pointedPetals = true;
  a.clamHinge = (b.clamSkew + 1) * 600;
  a.clamOpening = b.clamOpening;
  a.clamVertexCount = b.vertexCount;
  return a;
}

void RenderLens(int mode, int meshFlag, const tLENSPARAMS& block, uint8_t* output, uint8_t* source, int width,
                int height) {
  (void)meshFlag;  // for the solid-shape path
  if (!output || !source || width <= 0 || height <= 0) return;
  // Keeps the stride, width x 4, within an int.
  if (width > std::numeric_limits<int>::max() / 4) return;
  // The leading 4ull makes the whole product 64-bit, so it cannot wrap for int dimensions.
  const unsigned long long bytes = 4ull * static_cast<unsigned>(width) * static_cast<unsigned>(height);
  // Matters where size_t is 32 bits wide, as memcpy takes this count.
  if (bytes > std::numeric_limits<size_t>::max()) return;

  // Held until return, so the state's mode and coverage table stay unchanged while the renderer
  // runs.
  std::lock_guard<std::mutex> hold(RenderLock());
  LensRenderState& state = ModuleLensState();
  state.renderMode = RenderModeFor(mode);
  state.supersample = state.renderMode == LensModeFiltered;
  if (state.supersample) BuildCoverageTable(state.coverageTable);

  // Must precede MakeShapeArgs, which uses the block's values unchecked.
  const tLENSPARAMS safe = SanitizeLensParams(block);
  const LensShapeArgs args = MakeShapeArgs(safe, width, height, output, source);
  const int id = safe.shapeId;
  const uint8_t branch = (id >= 0 && id <= 21) ? kShapeBranch[id] : uint8_t{kBranchCopy};
  if (OutlineRenderer render = kOutlineRenderers[branch])
    render(state, args);
  else
    std::memcpy(output, source, static_cast<size_t>(bytes));
}

}  // namespace fx::lens
