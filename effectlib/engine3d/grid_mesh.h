// Cuts a texture into a regular grid of faces on a parallelogram panel.
#pragma once

#include <cstdint>

#include "effectlib/engine3d/math3d.h"
#include "effectlib/engine3d/quad_mesh.h"

namespace effectlib {
struct ImageBuffer;
}  // namespace effectlib

namespace effectlib::engine3d {

class QuadMeshCreator {
 public:
  static constexpr int64_t kMaxFaces = int64_t{1} << 20;
  virtual ~QuadMeshCreator() = default;

  // columns x rows faces on the panel p0 + u (p1 - p0) + t (p3 - p0) (p0
  // top-left, p1 top-right, p3 bottom-left; p2 is not used), row by row from
  // the top, each row left to right (right to left on odd rows when
  // serpentine). Face c of a row covers texture pixels x0..x1 with
  // x0 = trunc(c W / columns + 0.5), x1 = trunc((c + 1) W / columns + 0.5)
  // (W - 1 for the last column), likewise rows; neighbours share their
  // boundary pixels. Rectangle 2: back mode 0 mirrors left-right, 1 mirrors
  // top-bottom, any other keeps rectangle 1. Empty for columns or rows below 1
  // or a texture side below 2, and for more than kMaxFaces faces.
  QuadMesh CreateGrid(int32_t width, int32_t height, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3,
                      int32_t columns, int32_t rows, const ImageBuffer* texture1, const ImageBuffer* texture2,
                      int32_t back_mode, bool serpentine) const;
};

}  // namespace effectlib::engine3d
