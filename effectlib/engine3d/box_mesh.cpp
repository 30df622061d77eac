/*
 * Builds the box and the grid as lists of textured quads, each face computed from the corner
 * points and added in a fixed order.
 */
#include "effectlib/engine3d/box_mesh.h"

#include "effectlib/engine3d/grid_mesh.h"

namespace effectlib::engine3d {

QuadMesh BuildBoxMesh(const std::array<Vec3, 4>& c, double depth, const ImageBuffer* texture1,
                      const ImageBuffer* texture2, int32_t back_mode) {
  std::array<Vec3, 4> b = c;
  // Only z is replaced, so the back is flat at depth even where the front corners differ in z.
  for (Vec3& v : b) v.z = depth;
  enum { kTL, kTR, kBR, kBL };
  // The back starts from its right corners because left and right swap for a viewer behind the
  // box; the front's order would reverse its winding.
  const std::array<Vec3, 4> sides[6] = {
      {c[kTL], c[kTR], c[kBR], c[kBL]}, {b[kTR], b[kTL], b[kBL], b[kBR]}, {c[kTR], b[kTR], b[kBR], c[kBR]},
      {b[kTL], c[kTL], c[kBL], b[kBL]}, {b[kTL], b[kTR], c[kTR], c[kTL]}, {c[kBL], c[kBR], b[kBR], b[kBL]},
  };
  QuadMesh mesh;
  for (const auto& corners : sides) mesh.AddFace(QuadFace(corners, TexRect{}, TexRect{}, texture1, texture2, back_mode));
  return mesh;
}

QuadMesh BuildGridMesh(const Vec3& p0, const Vec3& p1, const Vec3&, const Vec3& p3, int32_t columns, int32_t rows,
                       const ImageBuffer* texture1, const ImageBuffer* texture2, int32_t mirror) {
  QuadMesh mesh;
  // The product is taken in 64 bits, as 65536 x 65536 would overflow 32 bits and could slip past
  // the limit.
  if (columns < 1 || rows < 1 || int64_t{columns} * rows > QuadMeshCreator::kMaxFaces) return mesh;
  const Vec3 across = p1.Subtract(p0), down = p3.Subtract(p0);
  auto at = [&](double u, double v) { return p0.Add(across.Scale(u)).Add(down.Scale(v)); };
  for (int32_t j = 0; j < rows; ++j)
    for (int32_t i = 0; i < columns; ++i) {
      const double left = static_cast<double>(i) / columns, right = static_cast<double>(i + 1) / columns;
      const double top = static_cast<double>(j) / rows, bottom = static_cast<double>(j + 1) / rows;
      const TexRect one{left, top, right, bottom};
      // The piece comes from the mirrored position but is not itself reversed: with 4 columns and
      // mirror 0, column 0 shows 0..0.25 of texture 1 and 0.75..1 of texture 2.
      const TexRect two = mirror == 0 ? TexRect{1 - right, top, 1 - left, bottom}
                                      : TexRect{left, 1 - bottom, right, 1 - top};
      mesh.AddFace(QuadFace({at(left, top), at(right, top), at(right, bottom), at(left, bottom)}, one, two, texture1,
                            texture2, 0));
    }
  return mesh;
}

}  // namespace effectlib::engine3d
