#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dxtplugins/brimsel/cubes.h"

namespace brimsel {
namespace {

std::vector<uint32_t> Coded(int w, int h, uint32_t tag) {
  std::vector<uint32_t> f(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f[y * w + x] = tag << 24 | static_cast<uint32_t>(y) << 12 | static_cast<uint32_t>(x);
  return f;
}
fx::ConstPixelView View(const std::vector<uint32_t>& f, int w, int h) { return {f.data(), w * 4, w, h}; }
fx::PixelView View(std::vector<uint32_t>& f, int w, int h) { return {f.data(), w * 4, w, h}; }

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

TEST(Cubes, EndsCopyTheSources) {
  const int w = 40, h = 30;
  const auto a = Coded(w, h, 0xA0), b = Coded(w, h, 0xB0);
  std::vector<uint32_t> out(w * h, 7);
  RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), 0.0, 1.0, 5);
  EXPECT_EQ(out, a);
  RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), 1.0, 1.0, 5);
  EXPECT_EQ(out, b);
}

TEST(Cubes, MarginsLeaveAndComeBack) {
  // 100 x 50 with one cube: side margins of 25 columns.
  const int w = 100, h = 50;
  const auto a = Coded(w, h, 0xA0), b = Coded(w, h, 0xB0);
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

TEST(Cubes, TopAndBottomMargins) {
  // 90 x 64 with four cubes across: rows 9..53 covered, margins of 9 and 10.
  const int w = 90, h = 64;
  const auto a = Coded(w, h, 0xA0), b = Coded(w, h, 0xB0);
  std::vector<uint32_t> out(w * h);
  RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), 0.05, 1.0, 4);
  // top: s = trunc(8 * 9 * 0.05) = 3: rows 0..5 take rows 3..8.
  for (int y = 0; y < 6; ++y) EXPECT_EQ(0, std::memcmp(&out[y * w], &a[(y + 3) * w], w * 4)) << y;
  // bottom: s = trunc(8 * 10 * 0.05) = 4: rows 58..63 take rows 54..59.
  for (int y = 58; y < 64; ++y) EXPECT_EQ(0, std::memcmp(&out[y * w], &a[(y - 4) * w], w * 4)) << y;
}

TEST(Cubes, CubesCarryTheirCellsAndShowBothFaces) {
  const int w = 100, h = 100;
  const auto a = Coded(w, h, 0xA0), b = Coded(w, h, 0xB0);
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
    if (p < 0.1) EXPECT_GT(from_a, w * h / 2) << p;
    if (p > 0.9) EXPECT_GT(from_b, w * h / 2) << p;
    if (p == 0.5) EXPECT_GT(black, w * h / 5);  // cubes at 60 % leave a black background
  }
  // Early on, a cube's pixels come from its own cell: near the centre of
  // cell (0, 0) the picture is the source's own pixel, or close to it.
  RenderCubes(View(a, w, h), View(b, w, h), View(out, w, h), 0.01, 1.0, 5);
  const uint32_t v = out[10 * w + 10];
  EXPECT_EQ(v >> 24, 0xA0u);
  EXPECT_LE(std::abs(static_cast<int>(v & 0xFFF) - 10), 3);
  EXPECT_LE(std::abs(static_cast<int>((v >> 12) & 0xFFF) - 10), 3);
}

TEST(Cubes, PitchesOneByOneAndExtremes) {
  const int w = 37, h = 23;
  const auto a = Coded(w, h, 0xA0), b = Coded(w, h, 0xB0);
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
