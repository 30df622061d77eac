/*
 * Moves four-cornered faces, picks the part of a texture they show and works out the order for
 * painting them. A mesh holds its faces by value but the textures are borrowed, so they must
 * outlive the drawing. The scene projects a face with TransformedVertices and CornerOrder, then
 * samples it by TextureRect and TextureFor, passing one back flag to the last three.
 */
#include "effectlib/engine3d/quad_mesh.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "effectlib/framework/image_buffer.h"

namespace effectlib::engine3d {
namespace {

// trunc toward zero, saturated to the int range; NaN gives 0.
int TruncToInt(double v) {
  // NaN is unequal even to itself; without this test it would slip past both range checks into the
  // cast, which is undefined for it.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

}  // namespace

QuadFace::QuadFace(const std::array<Vec3, 4>& vertices, const TexRect& r1, const TexRect& r2,
                   const ImageBuffer* t1, const ImageBuffer* t2, int32_t mode)
    : rect1(r1), rect2(r2), texture1(t1), texture2(t2), back_mode(mode), vertices_(vertices.begin(), vertices.end()) {}

Vec3 QuadFace::Centroid() const {
  if (vertices_.empty()) return {};
  Vec3 sum;
  for (const Vec3& v : vertices_) sum = sum.Add(v);
  return sum.Scale(1.0 / static_cast<double>(vertices_.size()));
}

void QuadFace::Transform(const Matrix4& matrix) {
  if (vertices_.size() != 4) return;
  for (Vec3& v : vertices_) v = matrix.TransformPoint(v);
}

std::vector<Vec3> QuadFace::TransformedVertices(const Matrix4& matrix) const {
  std::vector<Vec3> out;
  if (vertices_.size() != 4) return out;
  out.reserve(4);
  for (const Vec3& v : vertices_) out.push_back(matrix.TransformPoint(v));
  return out;
}

const ImageBuffer* QuadFace::TextureFor(bool back) const { return back && texture2 != nullptr ? texture2 : texture1; }

PixelRect QuadFace::TextureRect(bool back) const {
  if (vertices_.empty() || texture1 == nullptr || texture1->width < 1 || texture1->height < 1) return {};
  const TexRect& r = back && texture2 != nullptr ? rect2 : rect1;
  const double w = texture1->width - 1, h = texture1->height - 1;
  PixelRect p;
  // With texture 1 101 pixels wide, left 0.25 and right 0.75 round to 25 and 75, so the width is
  // 51: both end pixels count.
  p.x = TruncToInt(w * r.left + 0.5);
  p.y = TruncToInt(h * r.top + 0.5);
  p.width = static_cast<int>(int64_t{TruncToInt(w * r.right + 0.5)} - p.x + 1);
  p.height = static_cast<int>(int64_t{TruncToInt(h * r.bottom + 0.5)} - p.y + 1);
  return p;
}

std::array<int, 4> QuadFace::CornerOrder(bool back) const {
  if (!back) return {0, 1, 2, 3};
  // Mode 0 mirrors the picture left to right, mode 1 top to bottom.
  if (back_mode == 0) return {1, 0, 3, 2};
  if (back_mode == 1) return {3, 2, 1, 0};
  return {0, 1, 2, 3};
}

Vec3 QuadMesh::Centroid() const {
  if (faces_.empty()) return {};
  Vec3 sum;
  for (const QuadFace& f : faces_) sum = sum.Add(f.Centroid());
  return sum.Scale(1.0 / static_cast<double>(faces_.size()));
}

void QuadMesh::FlipTextureX(bool horizontal) {
  for (QuadFace& f : faces_) {
    TexRect& r = f.rect2;
    if (horizontal) {
      // Both edges are computed before either is stored, since each needs the other's old value:
      // 0.2 to 0.5 becomes 0.5 to 0.8.
      const double left = 1 - r.right, right = 1 - r.left;
      r.left = left, r.right = right;
    } else {
      const double top = 1 - r.bottom, bottom = 1 - r.top;
      r.top = top, r.bottom = bottom;
    }
  }
}

std::vector<int> SortFacesByDepth(const std::vector<QuadFace>& faces) {
  std::vector<double> depth(faces.size());
  for (size_t i = 0; i < faces.size(); ++i) {
    const double z = faces[i].Centroid().z;
    // A NaN key would break the strict ordering that stable_sort requires, so it is replaced by
    // the smallest depth.
    depth[i] = std::isnan(z) ? -INFINITY : z;
  }
  std::vector<int> order(faces.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return depth[a] < depth[b]; });
  return order;
}

std::vector<int> SortFacesByDepth(const QuadMesh& mesh) { return SortFacesByDepth(mesh.faces()); }

}  // namespace effectlib::engine3d
