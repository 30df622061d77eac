// Meshes of the explosion transitions: a box extruded from a panel and a
// grid whose faces show fractions of the texture.
#pragma once

#include <array>
#include <cstdint>

#include "effectlib/engine3d/quad_mesh.h"

namespace effectlib::engine3d {

// Six faces, each with both textures over the whole texture: the front on
// the corners (top-left, top-right, bottom-right, bottom-left; at z = 0),
// the back on the same corners at z = depth, then the right, left, top and
// bottom sides; every face's vertices run top-left, top-right,
// bottom-right, bottom-left as seen from outside the box.
QuadMesh BuildBoxMesh(const std::array<Vec3, 4>& corners, double depth, const ImageBuffer* texture1,
                      const ImageBuffer* texture2, int32_t back_mode);

// columns x rows faces on p0 + (p1 - p0) u + (p3 - p0) v (p2 not used), row
// by row. Face (i, j) shows u in i / columns .. (i + 1) / columns and v in
// j / rows .. (j + 1) / rows of texture 1, and of texture 2 mirrored left to
// right when mirror is 0, top to bottom otherwise. Empty for counts below 1
// or above QuadMeshCreator::kMaxFaces faces.
QuadMesh BuildGridMesh(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, int32_t columns, int32_t rows,
                       const ImageBuffer* texture1, const ImageBuffer* texture2, int32_t mirror);

}  // namespace effectlib::engine3d
