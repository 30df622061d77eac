// The cubes transition's record, grid and pixel work.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/image_view.h"

namespace brimsel {

// The stored record, 4 bytes little-endian.
struct tCUBESPROPS {
  int32_t cubesAcross;  // 1..50 cube columns
};
static_assert(sizeof(tCUBESPROPS) == 4);

// Name string 10000: "(Default)".
inline constexpr tCUBESPROPS kCubesPresets[] = {{5}};
inline constexpr int kCubesPresetCount = 1;

// The grid of cells on a w × h frame: half cell sizes t (width) and u
// (height) in pixels, the number of rows, and the covered rectangle: columns
// left..right-1, rows top..bottom-1. `cubes_across` is clamped to 1..50, an
// aspect at most 0 (or NaN) acts as 1, others are kept within [0.01, 100].
struct CubesGrid {
  int n;
  double t, u;
  int rows;
  int left, top, right, bottom;
};
CubesGrid MakeCubesGrid(int w, int h, int32_t cubes_across, double aspect);

// The cube of row i, column j at progress p: its cell centre (cx, cy), half
// sizes on the screen (sx, sy), the half sizes of its texture cell (e, f) and
// its kind (0 to 3: which way it turns).
struct CubeCell {
  double cx, cy, sx, sy;
  int e, f, kind;
};
CubeCell CubeAt(const CubesGrid& grid, int i, int j, double p);

// A cube on a w × h frame at progress p: its eight corners on the screen in
// the model's order (whole pixels), and which of its six faces show.
struct ProjectedCube {
  double x[8], y[8];
  bool shows[6];
};
ProjectedCube ProjectCube(const CubeCell& cube, double p, int w, int h);

// The whole transition at progress p into `out` from sources of its size
// (cleared to transparent black between the ends; p 0 copies A, p 1 copies B).
void RenderCubes(const fx::ConstPixelView& a, const fx::ConstPixelView& b, const fx::PixelView& out, double p,
                 double aspect, int32_t cubes_across);

}  // namespace brimsel
