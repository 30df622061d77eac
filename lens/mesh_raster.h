// Drawing the faces of a solid lens: the scan conversion of one projected
// triangle (FillMeshFace), its outline (DrawFaceEdges), and the pass that
// turns, sorts, shades and draws a whole mesh (RasterizeLensMesh).
#pragma once

#include <climits>
#include <cstdint>

#include "lens/lens_kernels.h"
#include "lens/lens_mesh.h"

namespace fx::lens {

// Screen vertices are three floats (x, y, z) each; an edge is three bytes:
// first vertex, second vertex, unused.
int FindTopVertexEdge(int edgeCount, const float* vertices, const uint8_t* edges, double* lowestY);
void RotateEdgeList(int edgeCount, int first, uint8_t* edges);
int EdgeXAtRow(int edgeCount, int start, const float* vertices, const uint8_t* edges, int row);
int FaceRowMaxX(int edgeCount, const float* vertices, int row);

// Where FillMeshFace writes: a buffer of width x height pixels of which only
// the window [windowX, windowX + windowWidth) x [windowY, ...) is held, at
// `pixels` with `stride` bytes a row. The whole buffer is the window when
// the offsets are 0 and the sizes the buffer's. Only the window rows
// [bandFirst, bandEnd) are written; `pixels` holds window row pixelsRow
// onward (at most bandFirst).
struct FaceTarget {
  uint8_t* pixels = nullptr;
  int width = 0, height = 0;
  int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0, stride = 0;
  int bandFirst = 0, bandEnd = INT_MAX;
  int pixelsRow = 0;
};

// The face's glass values: tint (already with the face shade) and factors,
// origin the lens centre in frame pixels; (sourceOffsetX, sourceOffsetY)
// move supersampled columns and rows onto the source.
struct FaceGlass {
  RefractArgs refract;
  double offsetX = 0, offsetY = 0;            // displacement by the face normal
  double sourceOffsetX = 0, sourceOffsetY = 0;
  int shadeR = 0, shadeG = 0, shadeB = 0;
};

void FillMeshFace(const LensRenderState& state, const FaceGlass& glass, int edgeCount, const float* vertices,
                  const uint8_t* edges, int lowestRow, const FaceTarget& target, int srcWidth, int srcHeight,
                  int srcStride, const uint8_t* src);

void DrawFaceEdges(bool colorIsRaw, int lastEdge, const float* vertices, const uint8_t* edges, uint8_t* dst,
                   int width, int height, int stride, int red, int green, int blue);

// Orders the triangles by z_a + z_b + z_c, ascending.
void SortTrianglesByDepth(LensMesh& mesh);

// Lays n pixels of src over dst.
void CompositeOver(uint8_t* dst, const uint8_t* src, size_t n);

// Reduces blocksX x blocksY blocks of 4 x 4 grid pixels (rows of gridStride
// bytes), block (0, 0) being output pixel (x0, y0), into the destination:
// full blocks by their average, partly covered ones by their brightest
// subsample blended by the coverage.
void ResolveSupersample(uint8_t* dst, int width, int height, int stride, const uint8_t* grid, int blocksX,
                        int blocksY, int gridStride, int x0, int y0);
// The same, one subsample at a time (the reference of the fast path).
void ResolveSupersamplePlain(uint8_t* dst, int width, int height, int stride, const uint8_t* grid, int blocksX,
                             int blocksY, int gridStride, int x0, int y0);

struct MeshPass {
  bool passByte = false;  // back faces when set
  double aberration = 0, refraction = 1, curvature = 0;
  const uint8_t* source = nullptr;
  bool cut = false;
  int addR = 0, addG = 0, addB = 0;
  int lightR = 0, lightG = 0, lightB = 0;
  int width = 0, height = 0, stride = 0;
  uint8_t* destination = nullptr;
  double centerX = 0, centerY = 0;
  double tiltX = 0, tiltY = 0, turn = 0;
  int solidStyle = 0;
  double lightAzimuth = 0, lightElevation = 0, faceLight = 0;
};

// Draws one pass; turns the mesh in place. Filled faces are drawn in bands
// of rows, each band running every face in order over its own rows. False when the supersample grid
// cannot be made (nothing is drawn then).
bool RasterizeLensMesh(const LensRenderState& state, LensMesh& mesh, const MeshPass& pass);

}  // namespace fx::lens
