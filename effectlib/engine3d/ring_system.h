// Concentric square rings of a (2n - 1) x (2n - 1) grid, animated from the
// outside in: each ring vibrates in depth and changes its picture through a
// short blend.
#pragma once

#include <cstdint>
#include <vector>

#include "effectlib/engine3d/quad_mesh.h"

namespace effectlib {
struct ImageBuffer;
class MemoryAllocator;
}  // namespace effectlib

namespace effectlib::engine3d {

class Scene3D;

class RingSystem {
 public:
  explicit RingSystem(const QuadMesh& mesh) : mesh_(mesh) {}
  virtual ~RingSystem() = default;

  // Faces of ring r (0 the border, n - 1 the centre cell) of the grid of
  // side 2n - 1, in row-major order.
  static std::vector<int32_t> RingFaceIndices(int32_t r, int32_t n);
  // Ring r moves in its window of the n windows of cohesion c by
  // z = -2 amplitude sin(2 pi k t) (1 - t^2) and, from t = a = 1 - 0.75 / k,
  // shows `texture` blended into image B up to t = (1 + a) / 2 and B after
  // it (B at once when the blend image cannot be had); faces drawn farthest
  // first. Nothing for an empty mesh, a missing allocator, texture or image
  // B, or more than 20 rings.
  void Draw(Scene3D& scene, double p, int interpolation, double c, int32_t n, double amplitude, int32_t k,
            const ImageBuffer* texture, const ImageBuffer* image_b, MemoryAllocator* allocator) const;

 private:
  QuadMesh mesh_;
};

}  // namespace effectlib::engine3d
