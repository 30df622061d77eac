// The one entry through which a glass lens is drawn into a frame, and the
// pixel-space inputs it hands to the shape renderers.
#pragma once

#include <climits>
#include <cstdint>

#include "lens/lens_params.h"

namespace fx::lens {

// Inputs of every outline renderer, computed from a block for a W x H frame.
struct LensShapeArgs {
  double centerX = 0, centerY = 0;  // lens centre, pixels
  double scale = 0;                 // (10000 / 13) x max(sizeX, sizeY)
  double refraction = 0;            // -refraction
  double aspect = 0;                // +-(1 - smaller / larger) x 1500; > 0 when sizeX < sizeY
  double curvature = 0;             // curvature x 10
  double aberration = 0;            // aberration x 1.5
  double highlightSize = 0;
  double shine = 0;                 // shine x 1.5
  double rotation = 0;              // degrees: -rotation (Droplet -rotation + 180, Clam +rotation)
  uint32_t glassColor = 0, lightColor = 0;
  double lightDirection = 0;        // radians, -lightDirection
  double lightElevation = 0;        // radians
  bool cutAlpha = false;
  bool copyFlag = true;             // always set by RenderLens
  int width = 0, height = 0, stride = 0;
  int rowFirst = 0, rowEnd = INT_MAX;  // the band of rows a pass may change
  uint8_t* output = nullptr;
  uint8_t* source = nullptr;
  int highlightMode = 0;
  double starAngle = 0;             // radians
  // Shape inputs.
  double ringWidth = 0;             // Torus, Border: ringWidth x 1000
  double dropletBase = 0;           // Droplet: 0.0
  double dropletStretch = 0;        // Droplet
  double dropletTip = 0;            // Droplet: dropletTip clamped to [-2, 2], x 1000
  double roseDepth = 0;             // Rose
  double petalCount = 0;            // Rose: vertexCount x 0.5
  bool pointedPetals = true;        // Rose
  double clamHinge = 0;             // Clam: (clamSkew + 1) x 600
  double clamOpening = 0;           // Clam
  int clamVertexCount = 0;          // Clam
};

// The arguments for `block` (taken as it stands) on a width x height frame
// whose buffers have rows of width x 4 bytes.
LensShapeArgs MakeShapeArgs(const tLENSPARAMS& block, int width, int height, uint8_t* output, uint8_t* source);

// The figure kind an outline renderer draws for a highlight mode: 0..4 as
// they are, 5..16 by the mode table; -1 (no figure) for every other value.
int HighlightFigureKind(int highlightMode);

// Render mode of LensRenderState for RenderLens's `mode` argument: 0 nearest,
// 2 silhouette, 3 tint only, every other value filtered.
int RenderModeFor(int mode);

// Draws the lens of `block` from `source` into `output`: two distinct
// buffers of width x height pixels (alpha, red, green, blue; rows of width x
// 4 bytes). Renders from a sanitised copy of the block. Ids without a
// renderer make output a byte copy of source. Source may change during the
// call and is given back unchanged. Every lens render of the process runs
// under one render lock. meshFlag goes to the solid-shape path only.
void RenderLens(int mode, int meshFlag, const tLENSPARAMS& block, uint8_t* output, uint8_t* source, int width,
                int height);

}  // namespace fx::lens
