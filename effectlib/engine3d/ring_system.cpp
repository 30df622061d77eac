/*
 * Draws one frame at progress p on a copy of the stored faces, so frames do not build on one
 * another. Each ring gets its own local time, then a depth shift and perhaps a new picture; the
 * faces are sorted only after the rings have moved.
 */
#include "effectlib/engine3d/ring_system.h"

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/scene.h"
#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::engine3d {

std::vector<int32_t> RingSystem::RingFaceIndices(int32_t r, int32_t n) {
  std::vector<int32_t> ring;
  const int32_t s = 2 * n - 1;
  for (int32_t row = r; row < s - r; ++row)
    for (int32_t column = r; column < s - r; ++column)
      if (row == r || row == s - r - 1 || column == r || column == s - r - 1) ring.push_back(row * s + column);
  return ring;
}

void RingSystem::Draw(Scene3D& scene, double p, int interpolation, double c, int32_t n, double amplitude,
                      int32_t k, const ImageBuffer* texture, const ImageBuffer* image_b,
                      MemoryAllocator* allocator) const {
  std::vector<QuadFace> faces = mesh_.GetFaces();
  if (faces.empty() || allocator == nullptr || image_b == nullptr || texture == nullptr) return;
  if (n > 20 || n < 1 || k < 1) return;
  // Windows start step apart and the last ends at 1: n = 3 and c = 0.5 give d = 0.5, step = 0.25
  // and starts 0, 0.25 and 0.5.
  const double d = 1 / (c + n * (1 - c));
  const double step = (1 - c) * d;
  // Faces point into these images until DrawFaces returns, so they live outside the loop and the
  // vector is never resized.
  std::vector<ImageBuffer> blends(static_cast<size_t>(n));
  const double a = 1 - 0.75 / k, b = (1 + a) / 2;
  for (int32_t r = 0; r < n; ++r) {
    const double start = r * step;
    const double t = p <= start ? 0 : (p >= start + d ? 1 : (p - start) / d);
    // Zero at t = 0 and t = 1, so a ring starts and ends at its stored depth.
    const double z = -2 * amplitude * std::sin(2 * std::numbers::pi * k * t) * (1 - t * t);
    const ImageBuffer* ring_texture = image_b;
    if (a < t && t < b) {
      ImageBuffer& blend = blends[r];
      if (blend.Allocate(image_b->width, image_b->height, image_b->bytes_per_pixel, allocator, 0)) {
        const float f = static_cast<float>((t - a) / (b - a));
        BlendImages(*texture, *image_b, blend, 1 - f, f);
        ring_texture = &blend;
      }
    }
    const Matrix4 move = Matrix4::Translation(0, 0, z);
    for (int32_t index : RingFaceIndices(r, n)) {
      if (index >= static_cast<int32_t>(faces.size())) continue;
      QuadFace& face = faces[index];
      face.Transform(move);
      if (t >= a) face.texture1 = face.texture2 = ring_texture;
    }
  }
  scene.DrawFaces(faces, SortFacesByDepth(faces), interpolation);
}

}  // namespace effectlib::engine3d
