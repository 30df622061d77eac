// The frame every grid transition of the explosion library draws in: the
// frames as images (swapped, and the progress reversed, when inverted), the
// light, the destination as the scene's target, the eye at z = 6, both face
// sides drawn; and, when it ends, the scene's lights and post effects
// emptied.
#pragma once

#include "effectlib/engine3d/base_effect.h"
#include "effectlib/engine3d/grid_mesh.h"

namespace effectlib::kaboral {

class GridFrame {
 public:
  GridFrame(Scene3D& scene, const VideoFrame& source_a, const VideoFrame& source_b, VideoFrame& destination,
            double progress, bool invert, double ambient);
  ~GridFrame();
  GridFrame(const GridFrame&) = delete;
  GridFrame& operator=(const GridFrame&) = delete;

  // At p <= 0 image A, at p >= 1 image B over the whole target: true, and
  // nothing else is to be drawn.
  bool DrawEnd();
  // columns x rows faces over the view rectangle, from the destination's size.
  QuadMesh Grid(int32_t columns, int32_t rows, const ImageBuffer* front, const ImageBuffer* back, int32_t back_mode,
                bool serpentine) const;
  // Draws the faces farthest first; `keep` (face centroid) may skip some.
  template <typename Keep>
  void DrawByDepth(const std::vector<QuadFace>& faces, Keep keep) {
    for (int i : SortFacesByDepth(faces))
      if (keep(faces[i].Centroid())) scene_.DrawFace(faces[i], FaceInterpolation(), false);
  }

  ImageBuffer a, b, destination;
  double p;

 private:
  Scene3D& scene_;
  LinearLight light_;
};

}  // namespace effectlib::kaboral
