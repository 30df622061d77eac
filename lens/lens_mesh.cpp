/*
 * Builds indexed triangle meshes of solids around the origin: vertices are float triples, and
 * triangles are triples of vertex indices. A builder first sizes both arrays through
 * ReserveLensMesh, then fills them and leaves the final counts in the mesh. The pyramid and prism
 * append vertices ring by ring along the y axis, stitch the rings with the fan and join helpers,
 * and finally turn the axis to z. The cube appends from tables, while the remaining solids write
 * vertices at computed indices and set vertexCount by hand. Index layout is therefore the contract
 * between the vertex and triangle halves of each builder.
 */
#include "lens/lens_mesh.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace fx::lens {
namespace {

constexpr double kPi = std::numbers::pi;

struct Vec {
  double x, y, z;
};
// Returns the coordinates after their rounding to float, so points derived from them agree with
// what the mesh really holds.
Vec Stored(const LensMesh& m, int i) { return {m.vertices[3 * i], m.vertices[3 * i + 1], m.vertices[3 * i + 2]}; }

}  // namespace

// The sizes are capacities: the arrays get their full length at once while the counts start at 0.
// The add functions write by index and never grow the arrays, so a builder must reserve at least
// what it adds.
void ReserveLensMesh(LensMesh& m, int vertices, int triangles) {
  m.vertexCount = m.triangleCount = 0;
  m.vertices.assign(static_cast<size_t>(vertices) * 3, 0.0f);
  m.triangles.assign(static_cast<size_t>(triangles) * 3, 0);
}

// Swapping with empty temporaries gives the memory back, which clear() would not do.
void FreeLensMesh(LensMesh& m) {
  m.vertexCount = m.triangleCount = 0;
  std::vector<float>().swap(m.vertices);
  std::vector<int32_t>().swap(m.triangles);
}

void SetMeshVertex(LensMesh& m, int i, double x, double y, double z) {
  m.vertices[3 * i] = static_cast<float>(x);
  m.vertices[3 * i + 1] = static_cast<float>(y);
  m.vertices[3 * i + 2] = static_cast<float>(z);
}

// Appends at vertexCount. SetMeshVertex leaves that count alone, so a builder that places vertices
// by index has to set it afterwards.
void AddMeshVertex(LensMesh& m, double x, double y, double z) { SetMeshVertex(m, m.vertexCount++, x, y, z); }

void AddMeshTriangle(LensMesh& m, int a, int b, int c) {
  int32_t* t = &m.triangles[3 * static_cast<size_t>(m.triangleCount++)];
  t[0] = a;
  t[1] = b;
  t[2] = c;
}

// Appends n vertices in the plane y = h, the first at +x and the angle falling by 2 pi / n. With n
// = 4 the x, z pairs are (r, 0), (0, -r), (-r, 0), (0, r).
void AddRing(LensMesh& m, int n, double r, double h) {
  double a = 2 * kPi;
  for (int i = 0; i < n; ++i, a -= 2 * kPi / n) AddMeshVertex(m, r * std::cos(a), h, r * std::sin(a));
}

// Appends 2n vertices: pair i holds the point just past corner i and the point just before corner
// i + 1, so a pair spans one side. Each point lies (1 - k / 2) * r along its corner's direction
// and k * r / 2 across it. With k = 0.5 that is 0.75r and 0.25r. With k = 0 both points fall on
// the corners themselves.
void AddChamferRing(LensMesh& m, int n, double r, double h, double k) {
  const double a0 = std::atan(k / (2 - k)), step = 2 * kPi / n, R = (1 - k / 2) * r / std::cos(a0);
  double a = 2 * kPi;
  for (int i = 0; i < n; ++i) {
    a -= a0;
    AddMeshVertex(m, R * std::cos(a), h, R * std::sin(a));
    a -= step - 2 * a0;
    AddMeshVertex(m, R * std::cos(a), h, R * std::sin(a));
    a -= a0;
  }
}

// Index ranges here and in the join helpers include both ends. The triangle from last back to
// first closes the ring.
void AddFan(LensMesh& m, int c, int first, int last) {
  AddMeshTriangle(m, c, last, first);
  for (int i = first; i < last; ++i) AddMeshTriangle(m, c, i, i + 1);
}

// Same triangles as AddFan with the opposite winding, for the cap at the other end of a solid.
void AddFanReversed(LensMesh& m, int c, int first, int last) {
  AddMeshTriangle(m, last, c, first);
  for (int i = first; i < last; ++i) AddMeshTriangle(m, i, c, i + 1);
}

// Both ranges must have the same length. Each step splits the quad between neighbours into two
// triangles, with j the vertex opposite i + 1; the two calls after the loop close the seam. That
// makes 2 * (b - a + 1) triangles.
void JoinRings(LensMesh& m, int a, int b, int c, int d) {
  for (int i = a; i < b; ++i) {
    const int j = c + 1 + (i - a);
    AddMeshTriangle(m, i, j - 1, j);
    AddMeshTriangle(m, i, j, i + 1);
  }
  AddMeshTriangle(m, b, d, c);
  AddMeshTriangle(m, b, c, a);
}

// The ring c..d must hold twice as many vertices as a..b, in the pair order of AddChamferRing.
// Vertex i meets pair j, j + 1: two triangles form the side and a third fills the cut corner
// between this pair and the next. The last three calls do the same for the closing side.
void JoinRingToDoubleRing(LensMesh& m, int a, int b, int c, int d) {
  for (int i = a; i < b; ++i) {
    const int j = c + 2 * (i - a);
    AddMeshTriangle(m, i, j, j + 1);
    AddMeshTriangle(m, i, j + 1, i + 1);
    AddMeshTriangle(m, i + 1, j + 1, j + 2);
  }
  AddMeshTriangle(m, a, b, d - 1);
  AddMeshTriangle(m, a, d - 1, d);
  AddMeshTriangle(m, a, d, c);
}

// The single ring is still passed first as a..b and the double ring as c..d. The winding is the
// reverse of JoinRingToDoubleRing, because here the single ring lies on the other side of the
// double one.
void JoinDoubleRingToRing(LensMesh& m, int a, int b, int c, int d) {
  for (int i = a; i < b; ++i) {
    const int j = c + 2 * (i - a);
    AddMeshTriangle(m, i + 1, j + 1, j);
    AddMeshTriangle(m, i + 1, j, i);
    AddMeshTriangle(m, j + 2, j + 1, i + 1);
  }
  AddMeshTriangle(m, d, d - 1, b);
  AddMeshTriangle(m, d, b, a);
  AddMeshTriangle(m, c, d, a);
}

// Turns about y, then x, then z. The order matters, since each turn reads the floats written by
// the one before. A zero angle skips its turn and leaves those coordinates bit for bit unchanged.
void RotateMesh(LensMesh& m, double ax, double ay, double az) {
  const double cy = std::cos(ay), sy = std::sin(ay), cx = std::cos(ax), sx = std::sin(ax);
  const double cz = std::cos(az), sz = std::sin(az);
  for (int i = 0; i < m.vertexCount; ++i) {
    float* v = &m.vertices[3 * static_cast<size_t>(i)];
    if (ay != 0) {
      const double x = v[0], z = v[2];
      v[0] = static_cast<float>(x * cy - z * sy);
      v[2] = static_cast<float>(x * sy + z * cy);
    }
    if (ax != 0) {
      const double y = v[1], z = v[2];
      v[1] = static_cast<float>(y * cx - z * sx);
      v[2] = static_cast<float>(y * sx + z * cx);
    }
    if (az != 0) {
      const double x = v[0], y = v[1];
      v[0] = static_cast<float>(x * cz - y * sz);
      v[1] = static_cast<float>(x * sz + y * cz);
    }
  }
}

void BuildCubeMesh(LensMesh& m, double size, double bevel) {
  ReserveLensMesh(m, 24, 44);
  // Each face lies at distance h and reaches only to t along its own axes, leaving room for the
  // bevels. Size 100 with bevel 0.2 gives h = 50 and t = 40.
  const double h = size / 2, t = (1 - bevel) * size / 2;
  const double v[24][3] = {
      {-t, -h, t}, {t, -h, t},  {t, -h, -t}, {-t, -h, -t}, {h, -t, t},   {h, t, t},   {h, t, -t},   {h, -t, -t},
      {t, h, t},   {-t, h, t},  {-t, h, -t}, {t, h, -t},   {-h, t, t},   {-h, -t, t}, {-h, -t, -t}, {-h, t, -t},
      {-t, t, h},  {t, t, h},   {t, -t, h},  {-t, -t, h},  {-t, -t, -h}, {t, -t, -h}, {t, t, -h},   {-t, t, -h},
  };
  for (const auto& p : v) AddMeshVertex(m, p[0], p[1], p[2]);
  // The first 12 triangles are the six faces, the next 8 the cut corners, and the last 24 the
  // twelve edge strips. With bevel 0 the corners and strips are still emitted but have no area.
  constexpr int kTriangles[44][3] = {
      {0, 1, 2},    {0, 2, 3},    {4, 5, 6},    {4, 6, 7},    {8, 9, 10},   {8, 10, 11},  {12, 13, 14},
      {12, 14, 15}, {16, 17, 18}, {16, 18, 19}, {20, 21, 22}, {20, 22, 23}, {18, 4, 1},   {2, 7, 21},
      {19, 0, 13},  {14, 3, 20},  {16, 12, 9},  {10, 15, 23}, {17, 8, 5},   {6, 11, 22},  {19, 18, 1},
      {19, 1, 0},   {3, 2, 21},   {3, 21, 20},  {16, 19, 13}, {16, 13, 12}, {15, 14, 20}, {15, 20, 23},
      {17, 16, 9},  {17, 9, 8},   {11, 10, 23}, {11, 23, 22}, {18, 17, 5},  {18, 5, 4},   {7, 6, 22},
      {7, 22, 21},  {1, 4, 7},    {1, 7, 2},    {13, 0, 3},   {13, 3, 14},  {9, 12, 15},  {9, 15, 10},
      {5, 8, 11},   {5, 11, 6},
  };
  for (const auto& t3 : kTriangles) AddMeshTriangle(m, t3[0], t3[1], t3[2]);
}

void BuildPyramidMesh(LensMesh& m, int n, double size, double height, double base, double peak1) {
  ReserveLensMesh(m, n + 2, 2 * n);
  // A tiny radius stands in for a base of 0 or less, so the ring keeps a direction for every
  // vertex.
  const double r = base > 0 ? base * size : 0.0001 * size;
  if (height >= 0) {
    const double H = 1.5 * size * height;
    AddMeshVertex(m, 0, -H, 0);
    AddRing(m, n, r, H);
    AddMeshVertex(m, 0, H + 2 * size * peak1, 0);
  } else {
    // Here the full height is cut to a whole number before halving, unlike the branch above. With
    // size 100, a height of 0.333 gives H = 49.95 and -0.333 gives 49.5.
    const double H = std::fabs(std::trunc(3 * size * height)) / 2;
    AddMeshVertex(m, 0, -H - 2 * size * peak1, 0);
    AddRing(m, n, r, -H);
    AddMeshVertex(m, 0, H, 0);
  }
  // Both branches append centre, ring, centre in rising y, so the same two fans fit whichever end
  // carries the tip.
  AddFan(m, 0, 1, n);
  AddFanReversed(m, n + 1, 1, n);
  // This turn maps (x, y, z) to (x, z, -y), up to rounding: the end at negative y comes to face
  // +z.
  RotateMesh(m, -kPi / 2, 0, 0);
}

void BuildPrismMesh(LensMesh& m, int n, double size, double height, double base1, double peak1, double base2,
                    double peak2, double bevel) {
  ReserveLensMesh(m, 6 * n + 2, 12 * n);
  // The negated test also catches NaN. It runs before the swap, so the replacement value follows
  // its base to the other end when height is negative.
  if (!(base2 > 0)) base2 = 0.0001;
  if (height < 0) {
    std::swap(base1, base2);
    std::swap(peak1, peak2);
  }
  const double I1 = std::fabs(std::trunc(3 * size * height)), I2 = std::fabs(std::trunc(size * bevel));
  // The chamfer rings sit I2 inside each end. If two bevels exceed the height, the solid is
  // thickened until those rings meet at y = 0 instead of crossing. Size 100, height 0.1 and bevel
  // 0.2 give I1 = 30, I2 = 20 and H1 = 20, so the rings lie at -20, 0, 0 and 20.
  const double H1 = 2 * I2 > I1 ? I2 : I1 / 2;
  AddMeshVertex(m, 0, -H1 - 2 * size * peak1, 0);
  AddRing(m, n, (1 - bevel) * base1 * size, -H1);
  AddChamferRing(m, n, base1 * size, I2 - H1, bevel);
  AddChamferRing(m, n, base2 * size, H1 - I2, bevel);
  AddRing(m, n, (1 - bevel) * base2 * size, H1);
  AddMeshVertex(m, 0, H1 + 2 * size * peak2, 0);
  // The ranges follow the append order: centre 0, ring 1..n, chamfer rings n+1..3n and 3n+1..5n,
  // ring 5n+1..6n, centre 6n+1. The triangles add up to n + 3n + 4n + 3n + n = 12n.
  AddFan(m, 0, 1, n);
  JoinRingToDoubleRing(m, 1, n, n + 1, 3 * n);
  JoinRings(m, n + 1, 3 * n, 3 * n + 1, 5 * n);
  JoinDoubleRingToRing(m, 5 * n + 1, 6 * n, 3 * n + 1, 5 * n);
  AddFanReversed(m, 6 * n + 1, 5 * n + 1, 6 * n);
  RotateMesh(m, -kPi / 2, 0, 0);
}

void BuildDiamondMesh(LensMesh& m, double size, double baseT, double twist, double peak1, int n, double heightT,
                      double bevel, double peak2, double baseB, double heightB) {
  (void)twist;  // only the untwisted stone is built
  // Fewer than three sides enclose nothing, so the result is an empty mesh.
  if (n < 3) {
    FreeLensMesh(m);
    return;
  }
  const double R = size / 2, rT = baseT * size / 2, rB = baseB * size / 2;
  const double zT = size * heightT, zB = size * heightB;
  // With a zero top radius there is no table ring: vertex 0 takes its place and the girdle starts
  // at index 1.
  const int c = rT != 0 ? n + 1 : 1;
  const int last = c + 5 * n + 1;
  ReserveLensMesh(m, last + 1, 12 * n);
  // Reducing i modulo n makes the angle of side n exactly that of side 0, so the ring closes
  // without a rounding gap.
  auto angle = [n](int i) { return 2 * kPi * (i % n) / n; };
  SetMeshVertex(m, 0, 0, 0, zT + size * peak1);
  if (rT != 0)
    for (int i = 0; i < n; ++i) SetMeshVertex(m, 1 + i, rT * std::cos(angle(i)), rT * std::sin(angle(i)), zT);
  auto tIndex = [&](int i) { return rT != 0 ? 1 + i % n : 0; };
  auto T = [&](int i) { return rT != 0 ? Stored(m, tIndex(i)) : Vec{0, 0, zT}; };
  // Girdle point 0 sits at c. Point j > 0 sits in the first slot of the four-vertex block of side
  // j - 1, ahead of that side's two girdle copies and its facet point.
  auto gIndex = [&](int j) { return j % n == 0 ? c : c + 4 * (j % n - 1) + 1; };
  for (int j = 0; j < n; ++j) SetMeshVertex(m, gIndex(j), R * std::cos(angle(j)), R * std::sin(angle(j)), 0);
  // Girdle points as stored, read back from the mesh: GCC 12 at -O2 on
  // x86-64 drops the float rounding of an x, y pair kept in doubles.
  auto G = [&](int j) { return Stored(m, gIndex(j)); };
  for (int i = 0; i < n; ++i) {
    const int g = c + 4 * i;
    const Vec gi = G(i), gj = G(i + 1), ti = T(i), tj = T(i + 1);
    SetMeshVertex(m, g + 2, gi.x, gi.y, 0);
    SetMeshVertex(m, g + 3, gj.x, gj.y, 0);
    // The facet point starts at the centroid of the two girdle points and the midpoint of the top
    // edge. A positive bevel slides it toward that midpoint, a negative one toward the middle of
    // the girdle edge; at 1 or -1 it arrives there.
    const double cx = (2 * gi.x + 2 * gj.x + ti.x + tj.x) / 6, cy = (2 * gi.y + 2 * gj.y + ti.y + tj.y) / 6;
    double kx = cx, ky = cy;
    if (bevel > 0) {
      kx = (1 - bevel) * cx + bevel * (ti.x + tj.x) / 2;
      ky = (1 - bevel) * cy + bevel * (ti.y + tj.y) / 2;
    } else if (bevel < 0) {
      kx = (1 - std::fabs(bevel)) * cx + std::fabs(bevel) * (gi.x + gj.x) / 2;
      ky = (1 - std::fabs(bevel)) * cy + std::fabs(bevel) * (gi.y + gj.y) / 2;
    }
    // The plane through T_i, G_(i+1), G_i.
    const Vec u{ti.x - gj.x, ti.y - gj.y, zT - gj.z}, w{gi.x - gj.x, gi.y - gj.y, gi.z - gj.z};
    const double a = u.y * w.z - u.z * w.y, b = u.z * w.x - u.x * w.z, cc = u.x * w.y - u.y * w.x;
    const double d = -(a * ti.x + b * ti.y + cc * zT);
    // Solving the plane for z keeps the facet flat after the slide. A vertical facet, as with
    // baseT = 1, has no single z at a given x, y, so 0 is used.
    double kz = cc != 0 ? (-d - a * kx - b * ky) / cc : 0;
    if (peak2 != 0) {
      // The normal is scaled by the sum of its absolute components, not by its length. A normal of
      // (1, 1, 2) with peak2 * R = 8 gives mm = 2 and moves the point by (2, 2, 4).
      const double sum = std::fabs(a) + std::fabs(b) + std::fabs(cc), mm = peak2 * R / (sum != 0 ? sum : 1);
      kx += mm * a;
      ky += mm * b;
      kz += mm * cc;
    }
    SetMeshVertex(m, g + 4, kx, ky, kz);
  }
  if (rB != 0)
    for (int i = 0; i < n; ++i)
      SetMeshVertex(m, c + 4 * n + 1 + i, rB * std::cos(angle(i)), rB * std::sin(angle(i)), -zB);
  SetMeshVertex(m, last, 0, 0, -zB);
  m.vertexCount = last + 1;
  auto p = [&](int i) { return rB != 0 ? c + 4 * n + 1 + i % n : last; };
  if (rT != 0)
    for (int i = 0; i < n; ++i) AddMeshTriangle(m, tIndex(i + 1), tIndex(i), 0);
  // X1 and X2 coincide with A and B, so the triangles B X2 K and K X1 A have no area. The other
  // four fan around K.
  for (int i = 0; i < n; ++i) {
    const int g = c + 4 * i, A = gIndex(i), B = gIndex(i + 1), X1 = g + 2, X2 = g + 3, K = g + 4;
    const int ti = tIndex(i), tj = tIndex(i + 1);
    AddMeshTriangle(m, A, ti, K);
    AddMeshTriangle(m, K, ti, tj);
    AddMeshTriangle(m, tj, B, K);
    AddMeshTriangle(m, B, X2, K);
    AddMeshTriangle(m, K, X2, X1);
    AddMeshTriangle(m, K, X1, A);
  }
  // When the bottom radius is 0, p(i) and p(i + 1) are both the tip, and each side shrinks to the
  // one triangle X1, X2, tip.
  for (int i = 0; i < n; ++i) {
    const int g = c + 4 * i, A = gIndex(i), B = gIndex(i + 1), X1 = g + 2, X2 = g + 3;
    AddMeshTriangle(m, A, X1, p(i));
    AddMeshTriangle(m, X1, X2, p(i));
    AddMeshTriangle(m, p(i), X2, p(i + 1));
    AddMeshTriangle(m, B, p(i + 1), X2);
  }
  if (rB != 0)
    for (int i = 0; i < n; ++i) AddMeshTriangle(m, last, p(i), p(i + 1));
  // 12n was the upper bound. Without a top or bottom ring n fewer triangles are added for each,
  // and the zero tail must go.
  m.triangles.resize(static_cast<size_t>(m.triangleCount) * 3);
}

void BuildStarMesh(LensMesh& m, double size, double base, double bevel, double peak1, int n, double height) {
  if (n < 3) {
    FreeLensMesh(m);
    return;
  }
  // k maps bevel 0..1 to -1..1 and places the notches between the tips. Bevel 0.5 gives k = 0, the
  // midpoint between two tips; 1 pulls the notch in to the middle of the table edge, and 0 pushes
  // it outward beyond the tips' midpoint.
  const double k = 2 * bevel - 1, hz = size * height, rT = base * size / 2, R = size / 2, p = size * peak1;
  const int c = rT != 0 ? n + 1 : 1;
  // Order of vertices: top centre, top ring, n notches from c, n tips from c + n, bottom ring,
  // bottom centre L. For n = 5 this gives c = 6 and L = 21 with the rings, c = 1 and L = 11
  // without.
  const int L = 2 * (c + n) - 1;
  ReserveLensMesh(m, L + 1, 8 * n);
  auto angle = [n](int i) { return 2 * kPi * (i % n) / n; };
  SetMeshVertex(m, 0, 0, 0, hz + p);
  SetMeshVertex(m, L, 0, 0, -(hz + p));
  if (rT != 0)
    for (int i = 0; i < n; ++i) {
      SetMeshVertex(m, 1 + i, rT * std::cos(angle(i)), rT * std::sin(angle(i)), hz);
      SetMeshVertex(m, c + 2 * n + i, rT * std::cos(angle(i)), rT * std::sin(angle(i)), -hz);
    }
  for (int i = 0; i < n; ++i) SetMeshVertex(m, c + n + i, R * std::cos(angle(i)), R * std::sin(angle(i)), 0);
  auto T = [&](int i) { return rT != 0 ? Stored(m, 1 + i % n) : Vec{0, 0, 0}; };
  for (int i = 0; i < n; ++i) {
    const Vec wi = Stored(m, c + n + i), wj = Stored(m, c + n + (i + 1) % n), ti = T(i), tj = T(i + 1);
    SetMeshVertex(m, c + i, (1 - k) * (wi.x + wj.x) / 2 + k * (ti.x + tj.x) / 2,
                  (1 - k) * (wi.y + wj.y) / 2 + k * (ti.y + tj.y) / 2, 0);
  }
  m.vertexCount = L + 1;
  auto t = [&](int i) { return rT != 0 ? 1 + i % n : 0; };
  auto b = [&](int i) { return rT != 0 ? c + 2 * n + i % n : L; };
  auto M = [&](int i) { return c + i % n; };
  auto W = [&](int i) { return c + n + i % n; };
  if (rT != 0)
    for (int i = 0; i < n; ++i) AddMeshTriangle(m, t(i + 1), t(i), 0);
  for (int i = 0; i < n; ++i) AddMeshTriangle(m, t(i), t(i + 1), M(i));
  for (int i = 0; i < n; ++i) {
    AddMeshTriangle(m, W(i), t(i), M(i));
    AddMeshTriangle(m, M(i), t(i + 1), W(i + 1));
  }
  for (int i = 0; i < n; ++i) AddMeshTriangle(m, b(i), M(i), b(i + 1));
  for (int i = 0; i < n; ++i) AddMeshTriangle(m, W(i), M(i), b(i));
  for (int i = 0; i < n; ++i) AddMeshTriangle(m, M(i), W(i + 1), b(i + 1));
  if (rT != 0)
    for (int i = 0; i < n; ++i) AddMeshTriangle(m, b(i), b(i + 1), L);
  m.triangles.resize(static_cast<size_t>(m.triangleCount) * 3);
}

namespace {

// One closed loop per face, corners (0-7) alternating with edge points (18-29). Row f belongs to
// face point 8 + f, so rows and face points must stay in the same order.
constexpr int kHexRings[6][8] = {
    {3, 19, 0, 18, 1, 20, 2, 21}, {1, 18, 0, 27, 4, 23, 5, 26}, {2, 20, 1, 26, 5, 22, 6, 28},
    {0, 19, 3, 29, 7, 24, 4, 27}, {3, 21, 2, 28, 6, 25, 7, 29}, {6, 22, 5, 23, 4, 24, 7, 25},
};

// Corners (0-7) and face points (8-13) of the Hexoctahedron, and its twelve
// edge points from `edgeFirst` on.
void SetHexPoints(LensMesh& m, double size, double peak1, double peak2, int edgeFirst) {
  // A positive peak1 sinks the face centres and a positive peak2 pushes the edge points out. Size
  // 100 with 0.2 and 0.1 gives s = 50, q = 40 and e = 55.
  const double s = size / 2, q = s * (1 - peak1), e = s * (1 + peak2);
  const double corners[8][3] = {{-s, s, s},  {s, s, s},  {s, -s, s},  {-s, -s, s},
                                {-s, s, -s}, {s, s, -s}, {s, -s, -s}, {-s, -s, -s}};
  for (int i = 0; i < 8; ++i) SetMeshVertex(m, i, corners[i][0], corners[i][1], corners[i][2]);
  const double faces[6][3] = {{0, 0, q}, {0, q, 0}, {q, 0, 0}, {-q, 0, 0}, {0, -q, 0}, {0, 0, -q}};
  for (int i = 0; i < 6; ++i) SetMeshVertex(m, 8 + i, faces[i][0], faces[i][1], faces[i][2]);
  const double edges[12][3] = {{0, e, e},  {-e, 0, e},  {e, 0, e},  {0, -e, e}, {e, 0, -e},  {0, e, -e},
                               {-e, 0, -e}, {0, -e, -e}, {e, e, 0}, {-e, e, 0}, {e, -e, 0}, {-e, -e, 0}};
  for (int i = 0; i < 12; ++i) SetMeshVertex(m, edgeFirst + i, edges[i][0], edges[i][1], edges[i][2]);
}

}  // namespace

void BuildHexoctahedronMesh(LensMesh& m, double size, double peak1, double peak2) {
  ReserveLensMesh(m, 30, 48);
  SetHexPoints(m, size, peak1, peak2, 18);
  m.vertexCount = 30;
  // Each face is a fan of eight triangles around its face point. Neighbouring faces share their
  // edge points, so moving those opens no gap.
  for (int f = 0; f < 6; ++f)
    for (int i = 0; i < 8; ++i) AddMeshTriangle(m, kHexRings[f][i], kHexRings[f][(i + 1) % 8], 8 + f);
}

void BuildResolitMesh(LensMesh& m, double size, double peak1, double peak2, double base, double twist) {
  ReserveLensMesh(m, 78, 144);
  SetHexPoints(m, size, peak1, peak2, 66);
  // Every face gets eight extra points at distance H from the centre. With size 100, base 0.5 and
  // twist 0.1, B = 25, b = 12.5 and H = 55.
  const double s = size / 2, B = s * base, b = B / 2, H = s * (1 + twist);
  // Row f lists its points in the turning direction of kHexRings[f], point i lying between loop
  // points i and i + 1. The triangles below depend on that match.
  const double raised[6][8][3] = {
      {{-B, -b, H}, {-B, b, H}, {-b, B, H}, {b, B, H}, {B, b, H}, {B, -b, H}, {b, -B, H}, {-b, -B, H}},
      {{b, H, B}, {-b, H, B}, {-B, H, b}, {-B, H, -b}, {-b, H, -B}, {b, H, -B}, {B, H, -b}, {B, H, b}},
      {{H, -b, B}, {H, b, B}, {H, B, b}, {H, B, -b}, {H, b, -B}, {H, -b, -B}, {H, -B, -b}, {H, -B, b}},
      {{-H, b, B}, {-H, -b, B}, {-H, -B, b}, {-H, -B, -b}, {-H, -b, -B}, {-H, b, -B}, {-H, B, -b}, {-H, B, b}},
      {{-b, -H, B}, {b, -H, B}, {B, -H, b}, {B, -H, -b}, {b, -H, -B}, {-b, -H, -B}, {-B, -H, -b}, {-B, -H, b}},
      {{B, -b, -H}, {B, b, -H}, {b, B, -H}, {-b, B, -H}, {-B, b, -H}, {-B, -b, -H}, {-b, -B, -H}, {b, -B, -H}},
  };
  for (int f = 0; f < 6; ++f)
    for (int i = 0; i < 8; ++i) SetMeshVertex(m, 14 + 8 * f + i, raised[f][i][0], raised[f][i][1], raised[f][i][2]);
  m.vertexCount = 78;
  // Edge points sit 48 above their Hexoctahedron index; corners and face
  // points keep theirs.
  auto ring = [](int f, int i) {
    const int r = kHexRings[f][i % 8];
    return r >= 18 ? r + 48 : r;
  };
  for (int f = 0; f < 6; ++f) {
    const int face = 8 + f, o = 14 + 8 * f;
    for (int i = 0; i < 8; ++i) AddMeshTriangle(m, ring(f, i), ring(f, i + 1), o + i);
    // The inner fan alternates loop points and raised points around the face point; (i + 7) % 8 is
    // the previous raised point, wrapped without going negative. With the eight outer triangles
    // that makes 24 a face and 144 in all.
    for (int i = 0; i < 8; ++i) {
      AddMeshTriangle(m, o + (i + 7) % 8, ring(f, i), face);
      AddMeshTriangle(m, ring(f, i), o + i, face);
    }
  }
}

}  // namespace fx::lens
