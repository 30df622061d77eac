/*
 * Flips concentric rectangular rings of the picture over, each in its own share of the transition.
 * Render cuts the frame into a square grid of cells, RingOf tells which ring a cell lies in, and
 * StaggeredProgress turns that ring number into an angle of up to half a turn. The cells turn
 * about one axis through the origin, so those of one ring move together as a rigid frame. The
 * swing of the whole scene must be set before the cells are drawn.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/transformations/effect_tables.h"
#include "effectlib/transformations/transitions.h"

namespace effectlib::kelvoran {

D3DRings::D3DRings() : BaseEffect(kRingsTable) {}

int D3DRings::RingOf(int m, int column, int row) {
  return std::min({column, row, m - 1 - column, m - 1 - row});
}

bool D3DRings::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                      VideoFrame* destination, double progress, MemoryAllocator*) {
  enum { kShading, kFrames, kCohesion, kDepth, kTilt, kRotation, kReverse, kBackground };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const float shading = ReadSlider(host, kShading);
  const int k = static_cast<int>(1 + 14 * ReadSlider(host, kFrames));
  const double c = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const double depth = ReadSlider(host, kDepth);
  const PointValue tilt = ReadPoint(host, kTilt);
  const bool vertical = ReadMenu(host, kRotation) == 0;
  const bool reverse = ReadCheck(host, kReverse);
  const int32_t background = ReadMenu(host, kBackground);

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, reverse, ShadingAmbient(shading), 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  frame.DrawBackgroundItem(background, 0);
  // An odd grid leaves a single cell as the innermost ring: k = 3 gives 5 x 5 cells in rings 0 to
  // 2.
  const int m = 2 * k - 1;
  std::vector<QuadFace> cells = frame.Grid(m, m, &frame.a, &frame.b, vertical ? 1 : 0, false).GetFaces();
  scene_.SetWorldTransform(MakeSwingTransform(frame.p, depth, 1 - tilt.x, tilt.y));
  if (cells.size() != static_cast<size_t>(m) * m) return true;  // too small a frame for the grid
  for (int i = 0; i < m * m; ++i) {
    const double angle = std::numbers::pi * StaggeredProgress(RingOf(m, i % m, i / m), k, c, frame.p);
    cells[i].Transform(vertical ? Matrix4::RotationX(angle) : Matrix4::RotationY(angle));
  }
  frame.DrawByDepth(cells);
  return true;
}

}  // namespace effectlib::kelvoran
