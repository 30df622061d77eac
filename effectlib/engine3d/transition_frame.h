// The frame a 3-D transition draws in: the two sources and the destination
// as images (the sources swapped, and the progress reversed, when the
// transition is inverted), one light, the destination as the scene's target,
// the eye at a given distance on the z axis and the scene's face flags; when
// it ends, the scene's lights and post effects are emptied.
#pragma once

#include <cstdint>
#include <vector>

#include "effectlib/engine3d/grid_mesh.h"
#include "effectlib/engine3d/scene.h"

namespace effectlib::engine3d {

// Linear interpolation with smoothed edges, as every transition draws faces.
int FaceInterpolation();

class TransitionFrame {
 public:
  TransitionFrame(Scene3D& scene, const VideoFrame& source_a, const VideoFrame& source_b, VideoFrame& destination,
                  double progress, bool swap, double ambient, double eye_distance, uint32_t flags);
  ~TransitionFrame();
  TransitionFrame(const TransitionFrame&) = delete;
  TransitionFrame& operator=(const TransitionFrame&) = delete;

  // At p <= 0 image a, at p >= 1 image b over the whole target: true, and
  // nothing else is to be drawn.
  bool DrawEnd();
  // A background menu: 0 source A and 1 source B as delivered (whatever the
  // swap), 2 the target cleared to `transparent` with alpha 0, and so
  // does any other item.
  void DrawBackgroundItem(int32_t item, uint32_t transparent);
  // columns x rows faces over the view rectangle, from the destination's size.
  QuadMesh Grid(int32_t columns, int32_t rows, const ImageBuffer* front, const ImageBuffer* back, int32_t back_mode,
                bool serpentine) const;
  // Draws the faces farthest first.
  void DrawByDepth(const std::vector<QuadFace>& faces) {
    DrawByDepth(faces, [](const Vec3&) { return true; });
  }
  // Likewise, skipping faces whose centroid `keep` refuses.
  template <typename Keep>
  void DrawByDepth(const std::vector<QuadFace>& faces, Keep keep) {
    std::vector<int> order;
    for (int i : SortFacesByDepth(faces))
      if (keep(faces[i].Centroid())) order.push_back(i);
    scene_.DrawFaces(faces, order, FaceInterpolation());
  }

  ImageBuffer a, b;                    // after the swap
  ImageBuffer delivered_a, delivered_b;  // as the host gave them
  ImageBuffer destination;
  double p;

 private:
  Scene3D& scene_;
  LinearLight light_;
};

}  // namespace effectlib::engine3d
