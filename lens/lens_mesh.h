// Triangle meshes of the solid lens shapes. Coordinates are output pixels
// (supersampled pixels when the render supersamples) about the lens centre:
// x right, y down, z towards the viewer, stored as float. A triangle (a, b,
// c) faces the viewer when the z of (A - B) x (C - B) is positive.
#pragma once

#include <cstdint>
#include <vector>

namespace fx::lens {

struct LensMesh {
  int32_t vertexCount = 0;
  int32_t triangleCount = 0;
  std::vector<float> vertices;     // x, y, z per vertex
  std::vector<int32_t> triangles;  // a, b, c per triangle
};

// Makes room for `vertices` and `triangles`, zero-filled, counts 0 (throws
// std::bad_alloc).
void ReserveLensMesh(LensMesh& mesh, int vertices, int triangles);
void FreeLensMesh(LensMesh& mesh);
void SetMeshVertex(LensMesh& mesh, int index, double x, double y, double z);
void AddMeshVertex(LensMesh& mesh, double x, double y, double z);
void AddMeshTriangle(LensMesh& mesh, int a, int b, int c);

// n vertices (r cos a, h, r sin a) for a = 2 pi, 2 pi - 2 pi / n, ...
void AddRing(LensMesh& mesh, int n, double r, double h);
// 2n vertices: the corners of AddRing's ring cut off by the bevel fraction k.
void AddChamferRing(LensMesh& mesh, int n, double r, double h, double k);
// Closed fans about centre c over the ring first..last, in both windings.
void AddFan(LensMesh& mesh, int c, int first, int last);
void AddFanReversed(LensMesh& mesh, int c, int first, int last);
// Bands between rings a..b and c..d: equal counts; n to 2n; 2n to n.
void JoinRings(LensMesh& mesh, int a, int b, int c, int d);
void JoinRingToDoubleRing(LensMesh& mesh, int a, int b, int c, int d);
void JoinDoubleRingToRing(LensMesh& mesh, int a, int b, int c, int d);
// Turns every vertex about y by ay, then x by ax, then z by az (radians);
// a step whose angle is exactly 0 is skipped; each step stores floats.
void RotateMesh(LensMesh& mesh, double ax, double ay, double az);

// The builders; `size` is the edge scale in pixels, base values are
// solidBase x 0.85. Diamond and Star leave an empty mesh for n < 3.
void BuildCubeMesh(LensMesh& mesh, double size, double bevel);
void BuildPyramidMesh(LensMesh& mesh, int n, double size, double height, double base, double peak1);
void BuildPrismMesh(LensMesh& mesh, int n, double size, double height, double base1, double peak1, double base2,
                    double peak2, double bevel);
void BuildDiamondMesh(LensMesh& mesh, double size, double baseT, double twist, double peak1, int n, double heightT,
                      double bevel, double peak2, double baseB, double heightB);
void BuildStarMesh(LensMesh& mesh, double size, double base, double bevel, double peak1, int n, double height);
void BuildHexoctahedronMesh(LensMesh& mesh, double size, double peak1, double peak2);
void BuildResolitMesh(LensMesh& mesh, double size, double peak1, double peak2, double base, double twist);

}  // namespace fx::lens
