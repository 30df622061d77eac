// What the spiral, the spiral rotation and the vortex share: a grid of tiles
// with source A on the front and source B on the back, turned one after
// another (in a clockwise spiral from the top-left corner, or in grid order)
// while the grid swings.
#pragma once

#include <cstdint>
#include <vector>

#include "effectlib/engine3d/spiral_order.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/engine3d/animation_window.h"
#include "effectlib/explosions/texture_fade.h"
#include "effectlib/explosions/transitions.h"

namespace effectlib::kaboral {

// Exchanges the face's two textures.
void SwapTextures(QuadFace& face);
// m applied about the point c.
Matrix4 About(const Vec3& c, const Matrix4& m);
// The faces' progress once the swing has taken a = 0.2 depth at both ends.
double RemapProgress(double p, double depth);
// A count slider read as trunc(span v + 1).
int32_t Cells(IVideoHost* host, const BaseEffect& e, int index, double span);

struct SpiralSettings {
  int32_t columns, rows, background, back_mode;
  double ambient;
  bool invert;
};

// What the three renders share: the frame, the background, the grid of A
// in front and B behind; `place` sets the world transform and moves the
// faces, false failing the render.
template <typename Place>
bool RenderTiles(Scene3D& scene, const SpiralSettings& s, const VideoFrame* source_a, const VideoFrame* source_b,
                 VideoFrame* destination, double progress, Place place) {
  if (!UsableFrames(source_a, source_b, destination)) return false;
  TransitionFrame frame(scene, *source_a, *source_b, *destination, progress, s.invert, s.ambient, 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(s.background, TransparentColour(*source_a));
  QuadMesh grid = frame.Grid(s.columns, s.rows, &frame.a, &frame.b, s.back_mode, false);
  std::vector<QuadFace> faces;
  if (!place(grid, frame, faces)) return false;
  frame.DrawByDepth(faces);
  return true;
}

template <typename Move>
bool MoveInSpiral(const QuadMesh& grid, int32_t columns, int32_t rows, MemoryAllocator* allocator,
                  std::vector<QuadFace>& faces, Move move) {
  const std::vector<int32_t> order = SpiralOrder(columns, rows, allocator);
  if (order.empty()) return false;
  faces = grid.GetFaces();
  const int32_t n = static_cast<int32_t>(faces.size());
  if (order.size() != faces.size()) return true;  // an empty grid: nothing to move
  for (int32_t i = 0; i < n; ++i) move(faces[order[i]], n, i);
  return true;
}

}  // namespace effectlib::kaboral
