/*
 * Binds one rendered frame of a transition to a shared Scene3D. The constructor wraps the host's
 * frames as images and gives the scene its target, light, view and flags; the destructor empties
 * the lights and post effects again. The caller tries DrawEnd first, and when that returns false
 * lays a background and draws its faces over it. The scene is borrowed, so it must outlive the
 * frame.
 */
#include "effectlib/engine3d/transition_frame.h"

#include "platform/imaging/perspective.h"

namespace effectlib::engine3d {

int FaceInterpolation() { return fx::imaging::kInterLinear | fx::imaging::kSmoothEdge; }

// With swap, progress 0.25 becomes p = 0.75 and image a is source B, so one forward animation also
// serves the reversed one.
TransitionFrame::TransitionFrame(Scene3D& scene, const VideoFrame& source_a, const VideoFrame& source_b,
                                 VideoFrame& dst, double progress, bool swap, double ambient, double eye_distance,
                                 uint32_t flags)
    : p(swap ? 1 - progress : progress), scene_(scene), light_({0, 0, -1}, ambient) {
  delivered_a.AttachFrame(source_a);
  delivered_b.AttachFrame(source_b);
  a.AttachFrame(swap ? source_b : source_a);
  b.AttachFrame(swap ? source_a : source_b);
  destination.AttachFrame(dst);
  scene_.SetTarget(destination);
  // The scene is handed the address of a member, which is why the destructor must clear the
  // lights.
  scene_.AddLight(&light_);
  Matrix4 view;
  // eye_distance must not be zero; 4 gives -0.25 here and 10 gives -0.1, a weaker perspective.
  view.m[3][2] = -1.0 / eye_distance;
  scene_.SetViewTransform(view);
  scene_.flags = flags;
}

TransitionFrame::~TransitionFrame() {
  scene_.ClearLights();
  scene_.ClearPostEffects();
}

bool TransitionFrame::DrawEnd() {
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

void TransitionFrame::DrawBackgroundItem(int32_t item, uint32_t transparent) {
  // A stored item outside the menu clears as "transparent" does, so no byte
  // of the host's destination is left as it came.
  if (item == 0) {
    scene_.DrawBackground(delivered_a, 0);
  } else if (item == 1) {
    scene_.DrawBackground(delivered_b, 0);
  } else {
    scene_.ClearTarget(transparent, true);
  }
}

QuadMesh TransitionFrame::Grid(int32_t columns, int32_t rows, const ImageBuffer* front, const ImageBuffer* back,
                               int32_t back_mode, bool serpentine) const {
  return QuadMeshCreator().CreateGrid(destination.width, destination.height, scene_.TopLeftCorner(),
                                      scene_.TopRightCorner(), scene_.BottomRightCorner(), scene_.BottomLeftCorner(),
                                      columns, rows, front, back, back_mode, serpentine);
}

}  // namespace effectlib::engine3d
