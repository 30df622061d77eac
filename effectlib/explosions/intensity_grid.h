// Brightness grid: tiles (or boxes) of a cross-fading picture rise toward the
// viewer where it is bright and sink where it is dark, most at mid-transition,
// while the grid swings in 3-D.
#pragma once

#include "effectlib/engine3d/base_effect.h"

namespace effectlib::kaboral {

using namespace engine3d;  // the transitions are built on the 3-D engine

// Mean luma of a rectangle sampled at every second column and row, as
// 4 sum / (w h) limited to 255 (the quarter sample count is made up by 4);
// 0 without pixels or for w or h below 1.
int32_t AverageLumaSparse(const ImageBuffer& image, int x, int y, int w, int h);

class D3DIntensityGrid final : public BaseEffect {
 public:
  D3DIntensityGrid();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Turns Z by 0.2 ay, X by ax, Y by ay, then pushes back by 3 strength s
  // along z, with s = sin(pi p), A = 0.06 pi strength s, ay = (8x - 4) A and
  // ax = (8y - 4) A.
  static Matrix4 SwingTransform(double p, double strength, double x, double y);
  // Moves a face along z by (2 L / 255 - 1) 20 amplitude sin(pi p), L the
  // sparse luma of the texture under it (255 - L when reverse).
  static void FaceTransform(QuadFace& face, double p, const ImageBuffer& texture, bool reverse, double amplitude);
  // Moves every face of a box by the amount its first face gets.
  static void PieceTransform(QuadMesh& piece, double p, const ImageBuffer& texture, bool reverse, double amplitude);
};

}  // namespace effectlib::kaboral
