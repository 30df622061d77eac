// Boxes built on the faces of a mesh.
#pragma once

#include <vector>

#include "effectlib/engine3d/quad_mesh.h"

namespace effectlib::engine3d {

// One six-face box for every face of four vertices P, Q, R, S, in face
// order, its depth d = (|Q - P| + |R - P|) / 2 behind the face (P', Q', R',
// S' moved by -d along z). Faces, each a copy of the source face with its
// textures: (P Q R S) the front, (Q Q' R' R), (Q' P' S' R') the back,
// (P' P S S'), (P' Q' Q P), (S R R' S'). Other faces give no box.
std::vector<QuadMesh> BuildFacePieces(const QuadMesh& mesh);

}  // namespace effectlib::engine3d
