// The solid lens shapes: a triangle mesh built from the block, turned in
// space and drawn in a back-face and a front-face pass.
#pragma once

#include <cstdint>

#include "lens/lens_kernels.h"
#include "lens/lens_mesh.h"
#include "lens/lens_params.h"

namespace fx::lens {

// Inputs of the solid-shape pass, from a block for a W x H frame.
struct SolidArgs {
  int vertexCount = 0;
  double baseA = 0, peak1 = 0, twist = 0, peak2 = 0, baseB = 0, heightA = 0, bevel = 0;
  double scale = 0;       // (10000 / 13) x max(sizeX, sizeY), x 4 when supersampling
  double refraction = 0;  // -refraction
  uint8_t shapeId = 0;
  double heightB = 0;
  uint32_t glassColor = 0, lightColor = 0;
  bool meshFlag = false;
  double aberration = 0;  // aberration x 1.5 / 255
  double curvature = 0;
  uint8_t* source = nullptr;
  int width = 0, height = 0, stride = 0;
  uint8_t* output = nullptr;
  double centerX = 0, centerY = 0;
  double turn = 0, tiltX = 0, tiltY = 0;  // radians
  int solidStyle = 0;
  double faceLight = 0, lightAzimuth = 0, lightElevation = 0;
  bool cutAlpha = false;
};

SolidArgs MakeSolidArgs(const tLENSPARAMS& block, bool supersample, int meshFlag, int width, int height,
                        uint8_t* output, uint8_t* source);

// Builds the mesh of args.shapeId into `mesh` (an empty mesh for ids
// without a builder). Throws std::bad_alloc.
void BuildShapeMesh(LensMesh& mesh, const SolidArgs& args);

// Draws the solid into args.output; gives args.source back unchanged. Ids
// below 7 return at once. When a buffer cannot be made the output is the
// source, or transparent black with cutAlpha.
void BuildLensMesh(LensRenderState& state, const SolidArgs& args, LensMesh& mesh);

}  // namespace fx::lens
