/*
 * Extrudes the four-cornered faces of a mesh straight back along z into separate closed boxes.
 */
#include "effectlib/engine3d/face_pieces.h"

#include <cmath>

namespace effectlib::engine3d {
namespace {

double Distance(const Vec3& a, const Vec3& b) {
  const Vec3 d = b.Subtract(a);
  return std::sqrt(d.Dot(d));
}

}  // namespace

std::vector<QuadMesh> BuildFacePieces(const QuadMesh& mesh) {
  std::vector<QuadMesh> pieces;
  for (const QuadFace& face : mesh.faces()) {
    const std::vector<Vec3>& v = face.vertices();
    if (v.size() != 4) continue;
    const Vec3 &p = v[0], &q = v[1], &r = v[2], &s = v[3];
    // With corners in order round the face, |R - P| is the diagonal: a 3 by 4 face gives (3 + 5) /
    // 2 = 4.
    const double d = (Distance(p, q) + Distance(p, r)) / 2;
    const Vec3 back{0, 0, -d};
    const Vec3 p1 = p.Add(back), q1 = q.Add(back), r1 = r.Add(back), s1 = s.Add(back);
    // Neighbouring sides walk their shared edge in opposite directions, which keeps the winding
    // consistent over the whole box; reordering one side's corners would flip its normal.
    const std::array<Vec3, 4> sides[6] = {{p, q, r, s},     {q, q1, r1, r}, {q1, p1, s1, r1},
                                          {p1, p, s, s1},   {p1, q1, q, p}, {s, r, r1, s1}};
    QuadMesh piece;
    for (const auto& corners : sides) {
      QuadFace side = face;
      side.SetVertices(corners);
      piece.AddFace(side);
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace effectlib::engine3d
