#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dxtplugins/brimsel/cubes.h"
#include "platform/base/tests/test_frames.h"

namespace brimsel {
namespace {

using fx::test::View;
using fx::test::CodedFrame;

TEST(CubesGrid, Table) {
  struct Case {
    int w, h, n;
    double aspect;
    double t, u;
    int rows, left, top, right, bottom;
  } cases[] = {
      {100, 50, 1, 1.0, 25, 25, 1, 25, 0, 75, 50},    // one cube as high as the frame, centred
      {100, 100, 5, 1.0, 10, 10, 5, 0, 0, 100, 100},  // square cells fill the frame
      {100, 100, 5, 2.0, 10, 20, 2, 0, 10, 100, 90},  // taller cells, fewer rows
      {100, 50, 1, 2.0, 12.5, 25, 1, 37, 0, 62, 50},
      {90, 64, 4, 1.0, 11.25, 11.25, 2, 0, 9, 90, 54},
      {50, 100, 1, 1.0, 25, 25, 2, 0, 0, 50, 100},  // not wider than high: the general rule
      {100, 100, 0, 1.0, 50, 50, 1, 0, 0, 100, 100},  // n clamped to 1
      {100, 100, 99, 1.0, 1, 1, 50, 0, 0, 100, 100},  // n clamped to 50
      {100, 100, 5, 0.0, 10, 10, 5, 0, 0, 100, 100},  // aspect 0 acts as 1
  };
  for (const Case& c : cases) {
    const CubesGrid g = MakeCubesGrid(c.w, c.h, c.n, c.aspect);
    EXPECT_DOUBLE_EQ(g.t, c.t) << c.w << "x" << c.h << " n " << c.n << " a " << c.aspect;
    EXPECT_DOUBLE_EQ(g.u, c.u);
    EXPECT_EQ(g.rows, c.rows);
    EXPECT_EQ(g.left, c.left);
    EXPECT_EQ(g.top, c.top);
    EXPECT_EQ(g.right, c.right);
    EXPECT_EQ(g.bottom, c.bottom);
  }
  const CubesGrid nan_aspect = MakeCubesGrid(100, 100, 5, std::nan(""));
  EXPECT_EQ(nan_aspect.rows, 5);
  EXPECT_LE(MakeCubesGrid(100, 100, 50, 1e-9).rows, 100);  // bounded
}

// A 100 x 100 frame of 2 x 2 cells: t = u = 25, no margins, cell centres at
// 25 and 75. Kind k = ((i + j) & 1) + 2 (i & 1) runs 0, 1 on the top row and
// 3, 2 on the bottom one; the size factor is 1 - P below 0.4, 0.6 up to 0.6,
// P above.
TEST(CubesGrid, TwoByTwoCellsKindsAndSizes) {
  const CubesGrid g = MakeCubesGrid(100, 100, 2, 1.0);
  ASSERT_EQ(g.rows, 2);
  const struct {
    int i, j;
    double cx, cy;
    int kind;
  } cells[] = {{0, 0, 25, 25, 0}, {0, 1, 75, 25, 1}, {1, 0, 25, 75, 3}, {1, 1, 75, 75, 2}};
  for (const auto& cell : cells) {
    const CubeCell c = CubeAt(g, cell.i, cell.j, 0.3);
    EXPECT_EQ(c.cx, cell.cx) << cell.i << "," << cell.j;
    EXPECT_EQ(c.cy, cell.cy) << cell.i << "," << cell.j;
    EXPECT_EQ(c.kind, cell.kind) << cell.i << "," << cell.j;
    EXPECT_EQ(c.e, 25);
    EXPECT_EQ(c.f, 25);
  }
  const struct {
    double p, half;
  } sizes[] = {{0.3, 17.5}, {0.39, 15.25}, {0.4, 15}, {0.6, 15}, {0.61, 15.25}, {0.7, 17.5}};
  for (const auto& s : sizes) {
    EXPECT_DOUBLE_EQ(CubeAt(g, 1, 1, s.p).sx, s.half) << s.p;
    EXPECT_DOUBLE_EQ(CubeAt(g, 1, 1, s.p).sy, s.half) << s.p;
  }
  // Cells follow the margins: 100 x 50 with one cube, left margin 25.
  const CubeCell wide = CubeAt(MakeCubesGrid(100, 50, 1, 1.0), 0, 0, 0.5);
  EXPECT_EQ(wide.cx, 50);
  EXPECT_EQ(wide.cy, 25);
}

// One corner of each kind at P = 0.3 on the 2 x 2 grid, worked from the
// drawing steps: E = 3P^2 - 2P^3 = 0.216, q = 0.25 - (E - 0.5)^2 = 0.169344,
// d = sqrt(q) = 0.4115143; half sizes 17.5; the centres drift to
// X0 = cx + (cx - 50) d / 2: 19.8560715 for 25, 80.1439285 for 75 (Y0 alike).
// Angles, tau = 6.2831854: tau E / 2 - 1.7q = 0.3907035, tau E + 1.7q = 1.6450665.
//   kind 0, x 0.3907035, y q, z 1.6450665, in that order: corner 5 (-1, 1, 1)
//     turns to (1.3316071, 0.9203551), on the screen (43.0377, 35.9628) -> (43, 36);
//   kind 1, y -1.6450665, z q, x -0.3907035: corner 3 (1, -1, -1) turns to
//     (-1.2595786, -0.4422292) -> (57.7127, 11.9800) -> (58, 12);
//   kind 3, y 1.6450665, z q, x 0.3907035: corner 1 (-1, 1, -1) turns to
//     (1.2679304, -0.6567327) -> (40.2873, 86.0200) -> (40, 86);
//   kind 2, as kind 0 with z -1.6450665: corner 4 (-1, -1, 1) turns to
//     (0.5767011, -0.7549586) -> (90.1997, 58.8081) -> (90, 59).
// Screen x = x' 17.5 + X0 - 1, rounded by trunc(v + 0.5). The visible faces
// (turned normal z below 0): kinds 0 and 2 show 0, 2 and 4; kind 1 shows 1,
// 3 and 5; kind 3 shows 2, 3 and 4.
TEST(CubesProjection, OneCornerOfEachKind) {
  const CubesGrid g = MakeCubesGrid(100, 100, 2, 1.0);
  const struct {
    int i, j, corner;
    double x, y;
    bool shows[6];
  } cases[] = {{0, 0, 5, 43, 36, {true, false, true, false, true, false}},
               {0, 1, 3, 58, 12, {false, true, false, true, false, true}},
               {1, 0, 1, 40, 86, {false, false, true, true, true, false}},
               {1, 1, 4, 90, 59, {true, false, true, false, true, false}}};
  for (const auto& c : cases) {
    const ProjectedCube cube = ProjectCube(CubeAt(g, c.i, c.j, 0.3), 0.3, 100, 100);
    EXPECT_EQ(cube.x[c.corner], c.x) << "cell " << c.i << "," << c.j;
    EXPECT_EQ(cube.y[c.corner], c.y) << "cell " << c.i << "," << c.j;
    for (int f = 0; f < 6; ++f) EXPECT_EQ(cube.shows[f], c.shows[f]) << "cell " << c.i << "," << c.j << " face " << f;
  }
  // At P = 0.7 (E = 0.784, q again 0.169344) every kind but 1 shows faces 2, 3 and 4.
  const bool late[4][6] = {{false, false, true, true, true, false},
                           {false, true, false, true, false, true},
                           {false, false, true, true, true, false},
                           {false, false, true, true, true, false}};
  for (int kind = 0; kind < 4; ++kind) {
    const ProjectedCube cube = ProjectCube({25, 25, 17.5, 17.5, 25, 25, kind}, 0.7, 100, 100);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(cube.shows[f], late[kind][f]) << "kind " << kind << " face " << f;
  }
  // At P = 0 no cube has turned: only face 0 faces the viewer; the others
  // are seen edge-on (normal z 0) and do not show. Corner 0 sits at
  // (cx - 25 - 1, cy - 25 - 1) = (49, -1), which trunc(v + 0.5) takes to (49, 0).
  for (int kind = 0; kind < 4; ++kind) {
    const ProjectedCube still = ProjectCube({75, 25, 25, 25, 25, 25, kind}, 0.0, 100, 100);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(still.shows[f], f == 0) << "kind " << kind << " face " << f;
    EXPECT_EQ(still.x[0], 49);
    EXPECT_EQ(still.y[0], 0);
  }
}

// The render draws the projected cubes with their cells' textures. A face's
// corners 1 to 4 carry its texture cell's (left, top), (left, bottom),
// (right, bottom) and (right, top): along both diagonals of each visible face
// the pixels show that face's source at the matching texture point (within a
// few pixels: the corners are rounded and each triangle is mapped on its own).
TEST(Cubes, FacesShowTheirSourceAndCellOnTheTwoByTwoGrid) {
  const int w = 100, h = 100;
  const auto a = CodedFrame(w, h, 0xA0), b = CodedFrame(w, h, 0xB0);
  std::vector<uint32_t> out(w * h);
  const double p = 0.3;
  RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), p, 1.0, 2);
  const CubesGrid g = MakeCubesGrid(w, h, 2, 1.0);
  // Corner lists of the faces, as the model gives them.
  const int faces[6][4] = {{0, 1, 2, 3}, {0, 3, 7, 4}, {0, 4, 5, 1}, {5, 4, 7, 6}, {6, 2, 1, 5}, {6, 7, 3, 2}};
  int checked = 0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      const CubeCell cell = CubeAt(g, i, j, p);
      const ProjectedCube cube = ProjectCube(cell, p, w, h);
      const double tex_s[4] = {cell.cx - cell.e, cell.cx - cell.e, cell.cx + cell.e - 1, cell.cx + cell.e - 1};
      const double tex_t[4] = {cell.cy - cell.f, cell.cy + cell.f - 1, cell.cy + cell.f - 1, cell.cy - cell.f};
      for (int f = 0; f < 6; ++f) {
        if (!cube.shows[f]) continue;
        for (int from : {0, 1}) {  // the diagonals 1-3 and 2-4
          const int c0 = faces[f][from], c1 = faces[f][from + 2];
          // Faces seen nearly edge-on are left out.
          if (std::hypot(cube.x[c1] - cube.x[c0], cube.y[c1] - cube.y[c0]) < 20) continue;
          for (double t : {0.25, 0.5, 0.75}) {
            const long x = std::lround(cube.x[c0] + t * (cube.x[c1] - cube.x[c0]));
            const long y = std::lround(cube.y[c0] + t * (cube.y[c1] - cube.y[c0]));
            if (x < 0 || x >= w || y < 0 || y >= h) continue;  // clipped away
            const uint32_t v = out[y * w + x];
            const std::string where = "cell " + std::to_string(i) + "," + std::to_string(j) + " face " +
                                      std::to_string(f) + " from corner " + std::to_string(from + 1) + " at " +
                                      std::to_string(t);
            const double s = tex_s[from] + t * (tex_s[from + 2] - tex_s[from]);
            const double u = tex_t[from] + t * (tex_t[from + 2] - tex_t[from]);
            EXPECT_EQ(v >> 24, f < 3 ? 0xA0u : 0xB0u) << where;
            EXPECT_LE(std::abs(static_cast<double>(v & 0xFFF) - s), 6) << where;
            EXPECT_LE(std::abs(static_cast<double>((v >> 12) & 0xFFF) - u), 6) << where;
          }
          ++checked;
        }
      }
    }
  EXPECT_GE(checked, 16);
}

TEST(Cubes, EndsCopyTheSources) {
  const int w = 40, h = 30;
  const auto a = CodedFrame(w, h, 0xA0), b = CodedFrame(w, h, 0xB0);
  std::vector<uint32_t> out(w * h, 7);
  RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), 0.0, 1.0, 5);
  EXPECT_EQ(out, a);
  RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), 1.0, 1.0, 5);
  EXPECT_EQ(out, b);
}

TEST(Cubes, MarginsLeaveAndComeBack) {
  // 100 x 50 with one cube: side margins of 25 columns.
  const int w = 100, h = 50;
  const auto a = CodedFrame(w, h, 0xA0), b = CodedFrame(w, h, 0xB0);
  std::vector<uint32_t> out(w * h);
  // P = 0.05: s = trunc(8 * 25 * 0.05) = 10 on both sides.
  RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), 0.05, 1.0, 1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < 15; ++x) EXPECT_EQ(out[y * w + x], a[y * w + x + 10]) << x << "," << y;  // slid left
    // Black bands between the margins and the cube (which reaches a little past its cell as it turns).
    for (int x = 15; x < 22; ++x) EXPECT_EQ(out[y * w + x], 0u) << x << "," << y;
    for (int x = 78; x < 85; ++x) EXPECT_EQ(out[y * w + x], 0u) << x << "," << y;  // band grows from R
    for (int x = 85; x < 100; ++x) EXPECT_EQ(out[y * w + x], a[y * w + x]) << x << "," << y;
  }
  // From 0.125 to 0.875 the margins are black.
  for (double p : {0.125, 0.5, 0.875}) {
    RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), p, 1.0, 1);
    for (int y = 0; y < h; ++y)
      for (int x : {0, 10, 15, 85, 90, 99}) EXPECT_EQ(out[y * w + x], 0u) << p << " " << x << "," << y;
  }
  // The last eighth: B's margins slide in (P = 0.95, s = 10).
  RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), 0.95, 1.0, 1);
  for (int y = 0; y < h; ++y) {
    EXPECT_EQ(out[y * w + 0], b[y * w + 10]);
    EXPECT_EQ(out[y * w + 99], b[y * w + 99]);
    EXPECT_EQ(out[y * w + 80], 0u);
  }
}

// Right and bottom margins one pixel wide stay while their shift is 0
// (trunc(8 x 1 x 0.01) = 0) and the cubes, hardly turned yet, leave them.
// (Those on the left and top are under the cubes, which the projection
// draws a pixel up and left of their cells.)
TEST(Cubes, OnePixelMargins) {
  {  // 52 x 50 with one cube: column 51
    const int w = 52, h = 50;
    const auto a = CodedFrame(w, h, 0xA0), b = CodedFrame(w, h, 0xB0);
    std::vector<uint32_t> out(w * h);
    RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), 0.01, 1.0, 1);
    for (int y = 0; y < h; ++y) EXPECT_EQ(out[y * w + 51], a[y * w + 51]) << y;
  }
  {  // 100 x 102 with five cubes across: row 101
    const int w = 100, h = 102;
    const auto a = CodedFrame(w, h, 0xA0), b = CodedFrame(w, h, 0xB0);
    std::vector<uint32_t> out(w * h);
    RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), 0.01, 1.0, 5);
    EXPECT_EQ(0, std::memcmp(&out[101 * w], &a[101 * w], w * 4));
  }
}

TEST(Cubes, TopAndBottomMargins) {
  // 90 x 64 with four cubes across: rows 9..53 covered, margins of 9 and 10.
  const int w = 90, h = 64;
  const auto a = CodedFrame(w, h, 0xA0), b = CodedFrame(w, h, 0xB0);
  std::vector<uint32_t> out(w * h);
  RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), 0.05, 1.0, 4);
  // top: s = trunc(8 * 9 * 0.05) = 3: rows 0..5 take rows 3..8.
  for (int y = 0; y < 6; ++y) EXPECT_EQ(0, std::memcmp(&out[y * w], &a[(y + 3) * w], w * 4)) << y;
  // bottom: s = trunc(8 * 10 * 0.05) = 4: rows 58..63 take rows 54..59.
  for (int y = 58; y < 64; ++y) EXPECT_EQ(0, std::memcmp(&out[y * w], &a[(y - 4) * w], w * 4)) << y;
  // At 0.1: top s = trunc(7.2) = 7, rows 0..1 take rows 7..8; bottom s = 8, rows 62..63 take 54..55.
  RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), 0.1, 1.0, 4);
  for (int y = 0; y < 2; ++y) EXPECT_EQ(0, std::memcmp(&out[y * w], &a[(y + 7) * w], w * 4)) << y;
  for (int x = 0; x < w; ++x) EXPECT_EQ(out[2 * w + x], 0u) << x;
  for (int y = 62; y < 64; ++y) EXPECT_EQ(0, std::memcmp(&out[y * w], &a[(y - 8) * w], w * 4)) << y;
  for (int x = 0; x < w; ++x) EXPECT_EQ(out[61 * w + x], 0u) << x;
}

TEST(Cubes, CubesCarryTheirCellsAndShowBothFaces) {
  const int w = 100, h = 100;
  const auto a = CodedFrame(w, h, 0xA0), b = CodedFrame(w, h, 0xB0);
  std::vector<uint32_t> out(w * h);
  for (double p : {0.02, 0.3, 0.5, 0.7, 0.98}) {
    RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), p, 1.0, 5);
    int from_a = 0, from_b = 0, black = 0;
    for (uint32_t v : out) {
      from_a += v >> 24 == 0xA0;
      from_b += v >> 24 == 0xB0;
      black += v == 0;
    }
    EXPECT_EQ(from_a + from_b + black, w * h) << p;
    if (p < 0.1) {
      EXPECT_GT(from_a, w * h / 2) << p;
    }
    if (p > 0.9) {
      EXPECT_GT(from_b, w * h / 2) << p;
    }
    if (p == 0.5) {
      EXPECT_GT(black, w * h / 5);  // cubes at 60 % leave a black background
    }
  }
  // Early on, a cube's pixels come from its own cell: near the centre of
  // cell (0, 0) the picture is the source's own pixel, or close to it.
  RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), 0.01, 1.0, 5);
  const uint32_t v = out[10 * w + 10];
  EXPECT_EQ(v >> 24, 0xA0u);
  EXPECT_LE(std::abs(static_cast<int>(v & 0xFFF) - 10), 3);
  EXPECT_LE(std::abs(static_cast<int>((v >> 12) & 0xFFF) - 10), 3);
}

// Just after the start the cubes have hardly turned: the 2 x 2 frame is A's
// own picture, each pixel within a pixel of its place, and the texture
// reaches the frame's first and last columns and rows.
TEST(Cubes, AtTheStartEveryPixelIsItsOwnSourcePixel) {
  const int w = 100, h = 100;
  const auto a = CodedFrame(w, h, 0xA0), b = CodedFrame(w, h, 0xB0);
  std::vector<uint32_t> out(w * h);
  RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), 0.001, 1.0, 2);
  int edge_columns = 0, edge_rows = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t v = out[y * w + x];
      if (v == 0) continue;  // the black seams between the cubes
      ASSERT_EQ(v >> 24, 0xA0u) << x << "," << y;
      EXPECT_LE(std::abs(static_cast<int>(v & 0xFFF) - x), 1) << x << "," << y;
      EXPECT_LE(std::abs(static_cast<int>((v >> 12) & 0xFFF) - y), 1) << x << "," << y;
      edge_columns |= ((v & 0xFFF) == 0) | ((v & 0xFFF) == 99) << 1;
      edge_rows |= (((v >> 12) & 0xFFF) == 0) | (((v >> 12) & 0xFFF) == 99) << 1;
    }
  EXPECT_EQ(edge_columns, 3);  // the first and the last
  EXPECT_EQ(edge_rows, 3);
}

TEST(Cubes, PitchesOneByOneAndExtremes) {
  const int w = 37, h = 23;
  const auto a = CodedFrame(w, h, 0xA0), b = CodedFrame(w, h, 0xB0);
  std::vector<uint32_t> down(w * h), up(w * h);
  RenderCubes(View(a, w, h), View(b, w, h), View(down, w, h), 0.3, 1.0, 5);
  RenderCubes(View(a, w, h), View(b, w, h), {up.data() + (h - 1) * w, -w * 4, w, h}, 0.3, 1.0, 5);
  for (int y = 0; y < h; ++y) EXPECT_EQ(0, std::memcmp(&down[y * w], &up[(h - 1 - y) * w], w * 4)) << y;
  const uint32_t pa = 0xA0000001, pb = 0xB0000001;
  for (double p : {0.0, 0.3, 0.5, 1.0}) {
    uint32_t o = 5;
    RenderCubes({&pa, 4, 1, 1}, {&pb, 4, 1, 1}, {&o, 4, 1, 1}, p, 1.0, 5);
    EXPECT_TRUE(o == pa || o == pb || o == 0) << p;
  }
  for (int32_t n : {-2147483647 - 1, -1, 0, 51, 2147483647})
    for (double aspect : {0.0, -3.0, 1e-9, 1e9, std::nan("")})
      RenderCubes(View(a, w, h), View(b, w, h), View(down, w, h), 0.4, aspect, n);
}

}  // namespace
}  // namespace brimsel
