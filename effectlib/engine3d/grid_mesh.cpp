/*
 * Splits a textured panel into a grid of faces whose corners sit on whole texture pixels. Pixel
 * bounds are worked out first, then turned into fractions that serve both as texture coordinates
 * and as positions on the panel, so picture and geometry stay aligned. The faces are collected in
 * a list and handed to the mesh in one go.
 */
#include "effectlib/engine3d/grid_mesh.h"

#include <cstddef>

namespace effectlib::engine3d {

QuadMesh QuadMeshCreator::CreateGrid(int32_t width, int32_t height, const Vec3& p0, const Vec3& p1, const Vec3&,
                                     const Vec3& p3, int32_t columns, int32_t rows, const ImageBuffer* texture1,
                                     const ImageBuffer* texture2, int32_t back_mode, bool serpentine) const {
  QuadMesh mesh;
  if (columns < 1 || rows < 1 || width < 2 || height < 2) return mesh;
  // Widening before the multiplication keeps a large columns * rows from overflowing the check.
  if (int64_t{columns} * rows > kMaxFaces) return mesh;
  const Vec3 across = p1.Subtract(p0), down = p3.Subtract(p0);
  const double dx = static_cast<double>(width) / columns, dy = static_cast<double>(height) / rows;
  auto at = [&](double u, double t) { return p0.Add(across.Scale(u)).Add(down.Scale(t)); };
  std::vector<QuadFace> faces;
  faces.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    // Rounds to the nearest pixel: a height of 10 in 3 rows gives bounds 0, 3, 7 and finally 9,
    // the last pixel.
    const int y0 = static_cast<int>(r * dy + 0.5);
    const int y1 = r == rows - 1 ? height - 1 : static_cast<int>((r + 1) * dy + 0.5);
    // Dividing by height - 1 makes the last pixel land on exactly 1; the size check above rules
    // out a zero divisor.
    const double t0 = y0 / double(height - 1), t1 = y1 / double(height - 1);
    const bool backwards = serpentine && (r % 2) == 1;
    for (int i = 0; i < columns; ++i) {
      // Serpentine changes only the order of the faces in the mesh, not their place: with 4
      // columns, the first face of row 1 is column 3.
      const int c = backwards ? columns - 1 - i : i;
      const int x0 = static_cast<int>(c * dx + 0.5);
      const int x1 = c == columns - 1 ? width - 1 : static_cast<int>((c + 1) * dx + 0.5);
      const double u0 = x0 / double(width - 1), u1 = x1 / double(width - 1);
      const TexRect rect1{u0, t0, u1, t1};
      TexRect rect2 = rect1;
      int32_t mode = back_mode;
      if (back_mode == 0)
        rect2 = {1 - u1, t0, 1 - u0, t1};
      else if (back_mode == 1)
        rect2 = {u0, 1 - t1, u1, 1 - t0};
      faces.emplace_back(std::array<Vec3, 4>{at(u0, t0), at(u1, t0), at(u1, t1), at(u0, t1)}, rect1, rect2, texture1,
                         texture2, mode);
    }
  }
  mesh.SetFaces(std::move(faces));
  return mesh;
}

}  // namespace effectlib::engine3d
