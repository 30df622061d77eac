// Textured quadrilaterals of the 3-D engine and the lists that hold them.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "effectlib/engine3d/math3d.h"

namespace effectlib {
struct ImageBuffer;
}  // namespace effectlib

namespace effectlib::engine3d {

// Left, top, right, bottom in 0..1 of a texture's width - 1 and height - 1.
struct TexRect {
  double left = 0, top = 0, right = 1, bottom = 1;
};

// A pixel rectangle of a texture.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class QuadFace {
 public:
  QuadFace() : vertices_(4) {}
  // Vertices in the order top-left, top-right, bottom-right, bottom-left of
  // the texture. Textures are not owned; texture 2 may be null.
  QuadFace(const std::array<Vec3, 4>& vertices, const TexRect& rect1, const TexRect& rect2,
           const ImageBuffer* texture1, const ImageBuffer* texture2, int32_t back_mode);
  virtual ~QuadFace() = default;
  QuadFace(const QuadFace&) = default;
  QuadFace& operator=(const QuadFace&) = default;

  void SetVertices(const std::array<Vec3, 4>& vertices) { vertices_.assign(vertices.begin(), vertices.end()); }
  std::vector<Vec3> GetVertices() const { return vertices_; }
  const std::vector<Vec3>& vertices() const { return vertices_; }
  // Mean of the vertices; (0, 0, 0) without vertices.
  Vec3 Centroid() const;
  // Replaces each vertex by its transform; only faces of four vertices.
  void Transform(const Matrix4& matrix);
  // The four transformed vertices; empty unless the face has exactly four.
  std::vector<Vec3> TransformedVertices(const Matrix4& matrix) const;
  // Texture 2 for the back when it is set, else texture 1.
  const ImageBuffer* TextureFor(bool back) const;
  // The pixel rectangle of the texture in use, measured on texture 1's size:
  // x = trunc((W - 1) left + 0.5), width = trunc((W - 1) right + 0.5) - x + 1,
  // likewise y and height; all zero without vertices, without texture 1 or
  // with a texture side below 1.
  PixelRect TextureRect(bool back) const;
  // Which vertex meets each texture corner (top-left, top-right,
  // bottom-right, bottom-left): 0 1 2 3 on the front; on the back 1 0 3 2
  // for back mode 0, 3 2 1 0 for back mode 1, 0 1 2 3 otherwise.
  std::array<int, 4> CornerOrder(bool back) const;

  TexRect rect1, rect2;
  const ImageBuffer* texture1 = nullptr;
  const ImageBuffer* texture2 = nullptr;
  int32_t back_mode = 0;

 private:
  std::vector<Vec3> vertices_;
};

class QuadMesh {
 public:
  virtual ~QuadMesh() = default;

  std::vector<QuadFace> GetFaces() const { return faces_; }
  const std::vector<QuadFace>& faces() const { return faces_; }
  void SetFaces(std::vector<QuadFace> faces) { faces_ = std::move(faces); }
  void AddFace(const QuadFace& face) { faces_.push_back(face); }
  void AppendFaces(const std::vector<QuadFace>& faces) { faces_.insert(faces_.end(), faces.begin(), faces.end()); }
  // Mean of the face centroids; (0, 0, 0) for an empty mesh.
  Vec3 Centroid() const;
  // QuadFace::Transform on every face.
  void Transform(const Matrix4& matrix) {
    for (QuadFace& face : faces_) face.Transform(matrix);
  }
  // Exchanges texture 1 and texture 2 of every face.
  void SwapTextures() {
    for (QuadFace& face : faces_) std::swap(face.texture1, face.texture2);
  }
  // Mirrors every face's rectangle 2: left-right when horizontal, else
  // top-bottom. Rectangle 1 never changes.
  void FlipTextureX(bool horizontal);

 private:
  std::vector<QuadFace> faces_;
};

// Face indices by the z of each face's centroid (as stored), smallest first;
// equal depths keep their mesh order. NaN depths come first.
std::vector<int> SortFacesByDepth(const QuadMesh& mesh);
std::vector<int> SortFacesByDepth(const std::vector<QuadFace>& faces);

}  // namespace effectlib::engine3d
