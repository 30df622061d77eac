// What the grid explosion and the grid fading away share: their parameters,
// the tile moves and the render around them. Source A is cut into tiles that
// spin and fly (toward the viewer) or fall (away from it), each at a speed
// set by the brightness under it, revealing source B; both may finish with a
// cross-fade.
#pragma once

#include <cstdint>
#include <vector>

#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/explosions/transitions.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::kaboral {

struct GridSettings {
  int32_t columns, rows;
  float minimum, maximum, dispersion, decay;
  bool faster, invert;
  int32_t spin_mode;
};
GridSettings ReadGridSettings(const BaseEffect& e, IVideoHost* host);

// The leaf-spin menu item as a spin mode (items 3 and 4 exchanged).
int32_t SpinModeOfItem(int32_t item);
// The rotation of a spin mode; mode 3 turns by `y_angle` about Y, then by a2 about X.
Matrix4 SpinRotation(int32_t mode, double a1, double a2, double y_angle);
// About the tile's centroid c: scale, rotate, then translate by t.
void MoveTile(QuadFace& face, const Vec3& c, double scale, const Matrix4& rotation, const Vec3& t);
// The mean luma of image A under the tile.
uint8_t TileLuma(const QuadFace& face, const ImageBuffer& a);

// Frame, background, grid, each tile moved by `transform`, the tiles `keep`
// accepts drawn by depth, then the cross-fade of the decay.
template <typename Transform, typename Keep>
bool RenderGrid(Scene3D& scene, const GridSettings& s, const VideoFrame* source_a, const VideoFrame* source_b,
                VideoFrame* destination, double progress, double ambient, Transform transform, Keep keep) {
  if (!UsableFrames(source_a, source_b, destination)) return false;
  TransitionFrame frame(scene, *source_a, *source_b, *destination, progress, s.invert, ambient, 6,
                        Scene3D::kTwoSided);
  if (frame.DrawEnd()) return true;
  scene.DrawBackground(frame.b, 0);

  QuadMesh mesh = frame.Grid(s.columns, s.rows, &frame.a, &frame.a, s.spin_mode == 1 ? 1 : 0, false);
  if (s.spin_mode == 1) mesh.FlipTextureX(false);
  if (s.spin_mode == 2) mesh.FlipTextureX(true);
  std::vector<QuadFace> faces = mesh.GetFaces();
  for (QuadFace& face : faces) transform(face, frame);
  frame.DrawByDepth(faces, keep);

  const double w = s.decay / 2.0;
  if (w > 0 && frame.p > 1 - w) {
    const double f = (frame.p - (1 - w)) / w;
    BlendImages(frame.destination, frame.b, frame.destination, static_cast<float>(1 - f), static_cast<float>(f));
  }
  return true;
}

}  // namespace effectlib::kaboral
