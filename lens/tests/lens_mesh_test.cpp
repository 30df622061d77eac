/*
 * Checks the solids' meshes, first the routines that append rings and fans, then the finished
 * builders by their counts, index ranges and chosen points. A mesh is two flat arrays: vertex i
 * holds x, y and z from 3 * i on, and each triangle is three vertex indices. The append routines
 * number vertices in call order after a reserve, while a builder called on a used mesh starts
 * again at vertex 0, which lets one mesh serve several solids.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "lens/lens_mesh.h"

namespace fx::lens {
namespace {

void ExpectVertex(const LensMesh& m, int i, double x, double y, double z, double tol = 1e-3) {
  EXPECT_NEAR(m.vertices[3 * i], x, tol) << i;
  EXPECT_NEAR(m.vertices[3 * i + 1], y, tol) << i;
  EXPECT_NEAR(m.vertices[3 * i + 2], z, tol) << i;
}

// Copied to int so that a failed comparison with a literal list prints plainly and does not depend
// on the mesh's index type.
std::vector<int> Triangles(const LensMesh& m) { return {m.triangles.begin(), m.triangles.end()}; }

TEST(LensMesh, ConstructionRoutines) {
  LensMesh m;
  ReserveLensMesh(m, 16, 8);
  AddRing(m, 4, 10, 3);
  ExpectVertex(m, 0, 10, 3, 0);
  // The ring lies in the plane y = 3 and its quarter turns go from +x to -z, an order the fans'
  // winding depends on.
  ExpectVertex(m, 1, 0, 3, -10);
  ExpectVertex(m, 2, -10, 3, 0);
  ExpectVertex(m, 3, 0, 3, 10);
  // Bevel 0: the vertices fall on AddRing's corner directions, each corner
  // twice (as the second vertex of one step and the first of the next).
  AddChamferRing(m, 4, 10, 1, 0);
  // Four corners give eight vertices, 4 to 11. The modulo closes the ring: the last step, i = 3,
  // ends on corner 0.
  for (int i = 0; i < 4; ++i) {
    ExpectVertex(m, 4 + 2 * i, m.vertices[3 * i], 1, m.vertices[3 * i + 2]);
    ExpectVertex(m, 5 + 2 * i, m.vertices[3 * ((i + 1) % 4)], 1, m.vertices[3 * ((i + 1) % 4) + 2]);
  }
  AddFan(m, 0, 1, 4);
  AddFanReversed(m, 5, 1, 4);
  // A fan begins with the triangle that closes the ring, (0, 4, 1). The reversed fan puts the hub
  // in the middle, (4, 5, 1), which turns the winding round so that the face looks the other way.
  EXPECT_EQ(Triangles(m), (std::vector<int>{0, 4, 1, 0, 1, 2, 0, 2, 3, 0, 3, 4, 4, 5, 1, 1, 5, 2, 2, 5, 3, 3, 5, 4}));
  const std::vector<float> before = m.vertices;
  RotateMesh(m, 0, 0, 0);
  // Comparing bytes is stricter than comparing floats, which would accept -0 for 0.
  EXPECT_EQ(std::memcmp(before.data(), m.vertices.data(), before.size() * sizeof(float)), 0);
}

// Every builder: the stated counts, every index in range, no triangle on a
// reserved slot.
TEST(LensMesh, BuilderCountsAndIndices) {
  for (int n : {3, 5, 9, 25}) {
    struct Case {
      const char* name;
      int vertices, triangles;
      std::set<int> unused;
    };
    LensMesh meshes[7];
    BuildCubeMesh(meshes[0], 100, 0.1);
    BuildPyramidMesh(meshes[1], n, 100, 0.4, 0.255, 0.05);
    BuildPrismMesh(meshes[2], n, 100, 0.4, 0.255, 0.05, 0.255, 0.1, 0.1);
    BuildDiamondMesh(meshes[3], 100, 0.255, 0, 0.05, n, 0.4, 0.1, 0, 0.255, 0.4);
    BuildStarMesh(meshes[4], 100, 0.255, 0.1, 0.05, n, 0.4);
    BuildHexoctahedronMesh(meshes[5], 100, 0.1, 0.2);
    BuildResolitMesh(meshes[6], 100, 0.1, 0.2, 0.3, 0);
    // The order must match the builders above, as mesh s is checked against case s. For n = 5 the
    // diamond has 33 vertices and 60 triangles, and its reserved slot is 5 + 1 + 16 + 1 = 23.
    // Cube, hexoctahedron and resolit take no n, so their counts are constant.
    const Case cases[7] = {{"cube", 24, 44, {}},
                           {"pyramid", n + 2, 2 * n, {}},
                           {"prism", 6 * n + 2, 12 * n, {}},
                           {"diamond", 6 * n + 3, 12 * n, {n + 1 + 4 * (n - 1) + 1}},
                           {"star", 4 * n + 2, 8 * n, {}},
                           {"hexoctahedron", 30, 48, {14, 15, 16, 17}},
                           {"resolit", 78, 144, {62, 63, 64, 65}}};
    for (int s = 0; s < 7; ++s) {
      const LensMesh& m = meshes[s];
      const Case& c = cases[s];
      EXPECT_EQ(m.vertexCount, c.vertices) << c.name << " " << n;
      EXPECT_EQ(m.triangleCount, c.triangles) << c.name << " " << n;
      EXPECT_EQ(m.vertices.size(), 3u * m.vertexCount) << c.name;
      ASSERT_EQ(m.triangles.size(), 3u * m.triangleCount) << c.name;
      for (int v : m.triangles) {
        ASSERT_GE(v, 0) << c.name;
        ASSERT_LT(v, m.vertexCount) << c.name;
        EXPECT_EQ(c.unused.count(v), 0u) << c.name << " " << v;
      }
      // A reserved slot keeps its number but holds exact zeros, hence the tolerance of 0.
      for (int v : c.unused) ExpectVertex(m, v, 0, 0, 0, 0);
    }
  }
  LensMesh empty;
  // Two sides enclose no area, so the builder must leave the mesh empty.
  BuildDiamondMesh(empty, 100, 0.255, 0, 0.05, 2, 0.4, 0.1, 0, 0.255, 0.4);
  EXPECT_EQ(empty.vertexCount + empty.triangleCount, 0);
  BuildStarMesh(empty, 100, 0.255, 0.1, 0.05, 2, 0.4);
  EXPECT_EQ(empty.vertexCount + empty.triangleCount, 0);
}

TEST(LensMesh, BuilderPoints) {
  LensMesh m;
  BuildCubeMesh(m, 100, 0.1);
  ExpectVertex(m, 0, -45, -50, 45);
  BuildPyramidMesh(m, 5, 100, 0.4, 0.255, 0.05);
  ExpectVertex(m, 0, 0, 0, 60);
  // The radius is 100 * 0.255 = 25.5; the closing point below lies 200 * 0.05 = 10 beyond the
  // base, at -70.
  ExpectVertex(m, 1, 25.5, 0, -60);
  ExpectVertex(m, 6, 0, 0, -70);
  // Prism: rims at z = +-60 and +-50, ends at 60 + 200 peak1 and -(60 + 200 peak2).
  BuildPrismMesh(m, 5, 100, 0.4, 0.255, 0.05, 0.255, 0.1, 0.1);
  ExpectVertex(m, 0, 0, 0, 70);
  // For n = 5 the 32 vertices run from end to end: tip 0, a rim of 5, two rims of 10 with two
  // vertices a side, a rim of 5, and tip 31.
  for (int i = 1; i <= 5; ++i) EXPECT_NEAR(m.vertices[3 * i + 2], 60, 1e-3);
  for (int i = 6; i <= 15; ++i) EXPECT_NEAR(m.vertices[3 * i + 2], 50, 1e-3);
  for (int i = 16; i <= 25; ++i) EXPECT_NEAR(m.vertices[3 * i + 2], -50, 1e-3);
  for (int i = 26; i <= 30; ++i) EXPECT_NEAR(m.vertices[3 * i + 2], -60, 1e-3);
  ExpectVertex(m, 31, 0, 0, -80);
  BuildStarMesh(m, 100, 0.255, 0.1, 0.05, 5, 0.4);
  ExpectVertex(m, 6, 52.23, 37.95, 0, 0.01);
  // Floats 18 and 19 are x and y of vertex 6. Its angle is 36 degrees, half of the 72 between
  // neighbouring points of a five-pointed star.
  EXPECT_NEAR(std::hypot(m.vertices[18], m.vertices[19]), 64.56, 0.01);
  EXPECT_NEAR(m.vertices[2], 45, 1e-4);
  // Diamond: the kite points K_i (vertex n + 1 + 4i + 4) on one circle, K_0
  // on the plane through T_0, G_1, G_0.
  BuildDiamondMesh(m, 100, 0.255, 0, 0.05, 5, 0.4, 0.1, 0, 0.255, 0.4);
  EXPECT_NEAR(m.vertices[30], 22.973, 1e-3);
  EXPECT_NEAR(m.vertices[31], 16.691, 1e-3);
  const double r0 = std::hypot(m.vertices[30], m.vertices[31]);
  for (int i = 1; i < 5; ++i) {
    const int k = 10 + 4 * i;
    EXPECT_NEAR(std::hypot(m.vertices[3 * k], m.vertices[3 * k + 1]), r0, 1e-3);
    EXPECT_NEAR(m.vertices[3 * k + 2], m.vertices[32], 1e-3);
  }
  auto at = [&](int i) { return std::vector<double>{m.vertices[3 * i], m.vertices[3 * i + 1], m.vertices[3 * i + 2]}; };
  const auto t0 = at(1), g0 = at(6), g1 = at(7), k0 = at(10);
  const double ux = t0[0] - g1[0], uy = t0[1] - g1[1], uz = t0[2] - g1[2];
  const double wx = g0[0] - g1[0], wy = g0[1] - g1[1], wz = g0[2] - g1[2];
  // The cross product of two edges from G_1 is the plane's normal, and its dot product with K_0 -
  // G_1 is zero on the plane. Scaling the tolerance by |c| allows K_0 to be 0.05 off along z,
  // whatever the triangle's size.
  const double a = uy * wz - uz * wy, b = uz * wx - ux * wz, c = ux * wy - uy * wx;
  EXPECT_NEAR(a * (k0[0] - g1[0]) + b * (k0[1] - g1[1]) + c * (k0[2] - g1[2]), 0, 0.05 * std::fabs(c));
  // Resolit with twist 0: raised points at the cube faces' distance s.
  BuildResolitMesh(m, 100, 0.1, 0.2, 0.3, 0);
  for (int i = 14; i < 22; ++i) EXPECT_NEAR(m.vertices[3 * i + 2], 50, 1e-4);
  FreeLensMesh(m);
  // Clearing a vector would keep its capacity, so zero shows that the memory itself was given up.
  EXPECT_EQ(m.vertices.capacity(), 0u);
}

}  // namespace
}  // namespace fx::lens
