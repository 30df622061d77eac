#include <cmath>
#include <numbers>
#include <vector>

#include "effectlib/engine3d/face_pieces.h"
#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/transformations/effect_tables.h"
#include "effectlib/transformations/transitions.h"

namespace effectlib::kelvoran {
namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

D3DLayers::D3DLayers() : BaseEffect(kLayersTable) {}

bool D3DLayers::Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                       VideoFrame* destination, double progress, MemoryAllocator* allocator) {
  enum { kSlices, kCohesion, kDepth, kDecay, kOrientation, kTurnRight, kStretch, kAlternate, kFog, kGlow, kBackground };
  if (!UsableFrames(source_a, source_b, destination)) return false;
  const int n = static_cast<int>(1 + 9 * static_cast<double>(ReadSlider(host, kSlices)));
  const double c = std::sqrt(static_cast<double>(ReadSlider(host, kCohesion)));
  const double depth = ReadSlider(host, kDepth);
  const double d = 5 * static_cast<double>(ReadSlider(host, kDecay));
  const bool vertical = ReadMenu(host, kOrientation) == 1;
  const bool turn_right = ReadCheck(host, kTurnRight);
  const bool stretch = ReadCheck(host, kStretch);
  const bool alternate = ReadCheck(host, kAlternate);
  const double fog = ReadSlider(host, kFog), glow = ReadSlider(host, kGlow);
  const int32_t background = ReadMenu(host, kBackground);

  TransitionFrame frame(scene_, *source_a, *source_b, *destination, progress, false, 0.5, 5, 0);
  if (frame.DrawEnd()) return true;
  const double t = frame.p;
  frame.DrawBackgroundItem(background, 0);
  const GlowingPair pictures(frame.a, frame.b, fog > 0 || glow > 0, t, fog, glow, allocator);
  const QuadMesh grid = frame.Grid(vertical ? n : 1, vertical ? 1 : n, pictures.a, pictures.b, vertical ? 1 : 0, true);
  std::vector<QuadMesh> boxes = BuildFacePieces(grid);
  scene_.SetWorldTransform(depth > 0 ? Matrix4::Translation(0, 0, std::sin(t * kPi) * -5 * depth) : Matrix4());

  const int k = static_cast<int>(boxes.size());
  const double spread = std::sin(t * kPi);
  std::vector<QuadFace> faces;
  for (int j = 0; j < k; ++j) {
    std::vector<QuadFace> box = boxes[j].GetFaces();
    if (box.size() == 6) {
      // The back shows the second source, upright after a turn about X.
      box[2].texture1 = box[2].texture2;
      if (vertical) {
        const std::vector<Vec3> v = box[2].vertices();
        box[2].SetVertices({v[1], v[0], v[3], v[2]});
      }
    }
    const bool odd_flipped = alternate && j % 2 == 1;
    double angle = StaggeredProgress(j, k, c, t) * kPi;
    if (odd_flipped) angle = -angle;
    if (turn_right) angle = -angle;
    const Vec3 centre = boxes[j].Centroid();
    Matrix4 m = Matrix4::Translation(centre.Scale(-1))
                    .Then(vertical ? Matrix4::RotationX(angle) : Matrix4::RotationY(angle))
                    .Then(Matrix4::Translation(centre));
    if (stretch)
      m = m.Then(vertical ? Matrix4::Translation(centre.x * spread, 0, 0) : Matrix4::Translation(0, centre.y * spread, 0));
    if (d != 0) m = m.Then(Matrix4::Translation(0, 0, std::sin(2 * (odd_flipped ? -angle : angle)) * d));
    for (QuadFace& face : box) face.Transform(m);
    faces.insert(faces.end(), box.begin(), box.end());
  }
  frame.DrawByDepth(faces);
  return true;
}

}  // namespace effectlib::kelvoran
