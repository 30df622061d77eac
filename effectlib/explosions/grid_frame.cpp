/*
 * Prepares a scene for one frame of a grid transition and cleans it up afterwards. The scene is
 * handed the address of the light member, so it must outlive this object, whose destructor empties
 * the lights.
 */
#include "effectlib/explosions/grid_frame.h"

namespace effectlib::kaboral {

GridFrame::GridFrame(Scene3D& scene, const VideoFrame& source_a, const VideoFrame& source_b, VideoFrame& dst,
                     double progress, bool invert, double ambient)
    : p(invert ? 1 - progress : progress), scene_(scene), light_({0, 0, -1}, ambient) {
  a.AttachFrame(invert ? source_b : source_a);
  b.AttachFrame(invert ? source_a : source_b);
  destination.AttachFrame(dst);
  scene_.SetTarget(destination);
  scene_.AddLight(&light_);
  Matrix4 view;
  // Makes the perspective divisor 1 - z / 6: a point at z = 3 doubles in size, and at z = 6 the
  // divisor is zero.
  view.m[3][2] = -1.0 / 6;
  scene_.SetViewTransform(view);
  scene_.flags = Scene3D::kTwoSided;
}

GridFrame::~GridFrame() {
  scene_.ClearLights();
  scene_.ClearPostEffects();
}

// When inverted, progress 0 gives p = 1 and b holds source A, so the output still begins with A.
bool GridFrame::DrawEnd() {
  if (p <= 0) {
    scene_.DrawBackground(a, 0);
    return true;
  }
  if (p >= 1) {
    scene_.DrawBackground(b, 0);
    return true;
  }
  return false;
}

QuadMesh GridFrame::Grid(int32_t columns, int32_t rows, const ImageBuffer* front, const ImageBuffer* back,
                         int32_t back_mode, bool serpentine) const {
  return QuadMeshCreator().CreateGrid(destination.width, destination.height, scene_.TopLeftCorner(),
                                      scene_.TopRightCorner(), scene_.BottomRightCorner(), scene_.BottomLeftCorner(),
                                      columns, rows, front, back, back_mode, serpentine);
}

}  // namespace effectlib::kaboral
