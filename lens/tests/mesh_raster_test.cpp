#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "lens/edge_coverage.h"
#include "lens/mesh_raster.h"
#include "lens/render_lens.h"
#include "lens/solid_lens.h"
#include "lens/tests/test_card.h"

namespace fx::lens {
namespace {

TEST(MeshFace, EdgeHelpers) {
  // Two edges whose first vertices share the largest y: the later one.
  const float v[9] = {0, 5, 0, 4, 5, 0, 2, 1, 0};
  const uint8_t edges[9] = {0, 1, 0, 1, 2, 0, 2, 0, 0};
  double lowest = 0;
  EXPECT_EQ(FindTopVertexEdge(3, v, edges, &lowest), 1);
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(FindTopVertexEdge(0, v, edges, &lowest), 1);
  EXPECT_EQ(lowest, 1e6);
  uint8_t rotated[9];
  std::memcpy(rotated, edges, 9);
  RotateEdgeList(3, 1, rotated);
  EXPECT_EQ(std::vector<uint8_t>(rotated, rotated + 9), (std::vector<uint8_t>{1, 2, 0, 2, 0, 0, 0, 1, 0}));
  // A horizontal edge lying on the row: the larger x, rounded.
  const uint8_t flat[6] = {0, 1, 0, 0, 1, 0};
  EXPECT_EQ(EdgeXAtRow(2, 0, v, flat, 5), 4);
  EXPECT_EQ(EdgeXAtRow(3, 1, v, edges, 3), 1);  // the last edge, (2, 1) to (0, 5): x 1.5 at row 3
  EXPECT_EQ(FaceRowMaxX(3, v, 5), 4);
  EXPECT_EQ(FaceRowMaxX(3, v, 4), 0);
}

std::vector<uint8_t> FillTriangle(const float (&v)[9], int w, int h) {
  LensRenderState st;
  st.renderMode = LensModeTintOnly;
  st.supersample = false;
  std::vector<uint8_t> src(w * h * 4, 10), dst(w * h * 4, 0);
  uint8_t edges[9] = {0, 1, 0, 1, 2, 0, 2, 0, 0};
  double lowest;
  const int top = FindTopVertexEdge(3, v, edges, &lowest);
  RotateEdgeList(3, top, edges);
  FaceGlass g;
  g.refract.addR = 50;
  FaceTarget t{dst.data(), w, h, 0, 0, w, h, w * 4};
  FillMeshFace(st, g, 3, v, edges, static_cast<int>(lowest), t, w, h, w * 4, src.data());
  return dst;
}

TEST(MeshFace, FillsSpansAndClips) {
  // Wound so that the edge from the top vertex is the left side of every span.
  const float tri[9] = {2, 9, 0, 2, 2, 0, 9, 2, 0};
  const std::vector<uint8_t> d = FillTriangle(tri, 12, 12);
  int filled = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (d[(y * 12 + x) * 4 + 1] == 60) {
        ++filled;
        EXPECT_GE(x, 2);
        EXPECT_LE(x + y, 12);
        EXPECT_GE(y, 2);
      }
  EXPECT_GT(filled, 20);
  // A face wholly below row 1 draws nothing; one far outside writes nothing
  // outside the buffer.
  const float low[9] = {2, 0.9f, 0, 9, 0.2f, 0, 2, 0.1f, 0};
  EXPECT_EQ(FillTriangle(low, 12, 12), std::vector<uint8_t>(12 * 12 * 4, 0));
  const float huge[9] = {-500, 900, 0, -500, -300, 0, 700, -300, 0};
  const std::vector<uint8_t> all = FillTriangle(huge, 5, 4);
  EXPECT_EQ(all[(3 * 5 + 4) * 4 + 1], 60);
}

// A face filled into a band of rows gives those rows of the whole fill and
// writes nothing else, into a whole buffer or into a strip holding the band
// alone: random triangles in and far beyond the window, random bands,
// nearest and supersampled.
TEST(MeshFace, BandRowsMatchTheWholeFill) {
  std::mt19937 rng(5);
  auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  const int w = 37, h = 29;
  const std::vector<uint8_t> src = testing::TestCard(w, h);
  for (int i = 0; i < 300; ++i) {
    LensRenderState st;
    st.supersample = i % 2 == 0;
    st.renderMode = st.supersample ? LensModeFiltered : LensModeNearest;
    const int gw = st.supersample ? 4 * w : w, gh = st.supersample ? 4 * h : h;
    float v[9];
    for (int k = 0; k < 3; ++k) {
      const bool far = i % 7 == 0 && k == 0;
      v[3 * k] = static_cast<float>(uni(-10, gw + 10) * (far ? 40 : 1));
      v[3 * k + 1] = static_cast<float>(i % 11 == 0 && k == 1 ? std::floor(uni(0, gh)) : uni(-10, gh + 10) * (far ? 40 : 1));
      v[3 * k + 2] = 0;
    }
    uint8_t edges[9] = {0, 1, 0, 1, 2, 0, 2, 0, 0};
    double lowest;
    RotateEdgeList(3, FindTopVertexEdge(3, v, edges, &lowest), edges);
    FaceGlass g;
    g.refract.kB = 0.9;
    g.refract.kR = 0.8;
    g.refract.kG = 0.7;
    g.refract.originX = w / 2.0;
    g.refract.originY = h / 2.0;
    g.refract.addR = 20;
    const int stride = gw * 4;
    std::vector<uint8_t> whole(static_cast<size_t>(gh) * stride, 3);
    FaceTarget t{whole.data(), gw, gh, 0, 0, gw, gh, stride};
    FillMeshFace(st, g, 3, v, edges, static_cast<int>(lowest), t, w, h, w * 4, src.data());
    const int first = static_cast<int>(uni(0, gh)), end = std::min(gh, first + 1 + static_cast<int>(uni(0, 12)));
    for (bool strip : {false, true}) {
      std::vector<uint8_t> band(static_cast<size_t>(strip ? end - first : gh) * stride, 3);
      FaceTarget b = t;
      b.pixels = band.data();
      b.bandFirst = first;
      b.bandEnd = end;
      b.pixelsRow = strip ? first : 0;
      FillMeshFace(st, g, 3, v, edges, static_cast<int>(lowest), b, w, h, w * 4, src.data());
      std::vector<uint8_t> expect(band.size(), 3);
      const size_t at = static_cast<size_t>(first) * stride;
      std::copy(whole.begin() + at, whole.begin() + at + static_cast<size_t>(end - first) * stride,
                expect.begin() + (strip ? 0 : at));
      ASSERT_EQ(band, expect) << "case " << i << " strip " << strip << " rows " << first << ".." << end;
    }
  }
}

TEST(MeshFace, BlackEdgesAndComposite) {
  const float v[9] = {1, 1, 0, 6, 1, 0, 1, 5, 0};
  const uint8_t edges[9] = {0, 1, 0, 1, 2, 0, 2, 0, 0};
  std::vector<uint8_t> d(8 * 8 * 4, 99);
  DrawFaceEdges(false, 2, v, edges, d.data(), 8, 8, 32, -127, -127, -127);
  EXPECT_EQ(d[(1 * 8 + 1) * 4 + 0], 255);
  for (int c = 1; c < 4; ++c) EXPECT_EQ(d[(1 * 8 + 3) * 4 + c], 0);
  const struct {
    uint8_t dst[4], src[4], out[4];
  } cases[] = {
      {{9, 1, 2, 3}, {0, 200, 200, 200}, {9, 1, 2, 3}},
      {{9, 1, 2, 3}, {255, 7, 8, 9}, {255, 7, 8, 9}},
      {{0, 1, 2, 3}, {51, 7, 8, 9}, {51, 7, 8, 9}},
      {{255, 100, 0, 200}, {51, 200, 200, 0}, {255, 120, 40, 160}},
      {{100, 100, 0, 200}, {200, 200, 200, 0}, {255, 178, 156, 43}},
  };
  for (const auto& c : cases) {
    uint8_t p[4];
    std::memcpy(p, c.dst, 4);
    CompositeOver(p, c.src, 1);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 4), std::vector<uint8_t>(c.out, c.out + 4));
  }
}

TEST(MeshRaster, ResolveAndSort) {
  // All 16 subsamples opaque: the average; 8 of 16 over alpha 0: alpha 127
  // and the brightest subsample.
  std::vector<uint8_t> grid(4 * 8 * 4, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t* g = &grid[(y * 8 + x) * 4];
      if (x < 4 || y < 2) {
        g[0] = 255;
        g[1] = static_cast<uint8_t>(x < 4 ? 10 + 20 * (x % 2) : 40 + 10 * x);
      }
    }
  uint8_t out[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  ResolveSupersample(out, 2, 1, 8, grid.data(), 2, 1, 32, 0, 0);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 20);
  EXPECT_EQ(out[4], 127);
  EXPECT_EQ(out[5], 110);
  // Below 100 triangles equal keys keep their order.
  LensMesh m;
  ReserveLensMesh(m, 3, 4);
  AddMeshVertex(m, 0, 0, 1);
  AddMeshVertex(m, 0, 0, 2);
  AddMeshVertex(m, 0, 0, -3);
  AddMeshTriangle(m, 0, 0, 1);  // 4
  AddMeshTriangle(m, 0, 1, 0);  // 4
  AddMeshTriangle(m, 2, 2, 2);  // -9
  AddMeshTriangle(m, 1, 0, 0);  // 4
  SortTrianglesByDepth(m);
  EXPECT_EQ(std::vector<int>(m.triangles.begin(), m.triangles.end()),
            (std::vector<int>{2, 2, 2, 0, 0, 1, 0, 1, 0, 1, 0, 0}));
}

// The block resolve 16 bytes at a time gives the bytes of the plain loop:
// random grids with empty, partly and fully covered blocks over outputs of
// every alpha, odd block counts, padded grid and output rows, blocks hanging
// off every side of the frame.
TEST(MeshRaster, FastResolveMatchesPlain) {
  std::mt19937 rng(21);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int i = 0; i < 200; ++i) {
    const int width = pick(1, 40), height = pick(1, 30), stride = width * 4 + 4 * pick(0, 3);
    const int blocksX = pick(1, 23), blocksY = pick(1, 9), gridStride = 16 * blocksX + 4 * pick(0, 5);
    const int x0 = pick(-blocksX - 2, width + 1), y0 = pick(-blocksY - 2, height + 1);
    std::vector<uint8_t> grid(static_cast<size_t>(4 * blocksY) * gridStride);
    for (int by = 0; by < blocksY; ++by)
      for (int bx = 0; bx < blocksX; ++bx) {
        const int kind = pick(0, 3);  // empty, opaque, mixed, faint
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < 4; ++x) {
            uint8_t* g = &grid[static_cast<size_t>(4 * by + y) * gridStride + (4 * bx + x) * 4];
            for (int c = 1; c < 4; ++c) g[c] = static_cast<uint8_t>(pick(0, 255));
            g[0] = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? (pick(0, 1) ? 255 : 0) : static_cast<uint8_t>(pick(0, 20));
          }
      }
    std::vector<uint8_t> dst(static_cast<size_t>(height) * stride);
    for (size_t k = 0; k < dst.size(); ++k) dst[k] = static_cast<uint8_t>(k % 4 == 0 ? (pick(0, 2) * 255 + pick(0, 1) * 9) % 256 : pick(0, 255));
    std::vector<uint8_t> plain = dst;
    ResolveSupersample(dst.data(), width, height, stride, grid.data(), blocksX, blocksY, gridStride, x0, y0);
    ResolveSupersamplePlain(plain.data(), width, height, stride, grid.data(), blocksX, blocksY, gridStride, x0, y0);
    ASSERT_EQ(dst, plain) << "case " << i;
  }
}

// The solid's faces drawn with the grid rows that share a source row copied
// give the bytes sampling every row gives: every solid kind, tilted, turned,
// lit, with and without the back faces, cut or over the card, centres in
// and beyond odd frames, antialiased (the only mode with the grid).
TEST(MeshRaster, CopiedGridRowsMatchSamplingEveryRow) {
  const int kSolids[] = {kShapeCube, kShapePrism, kShapePyramid, kShapeDiamond, kShapeStar, kShapeHexoctahedron,
                         kShapeResolit};
  std::mt19937 rng(8);
  auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  for (int i = 0; i < 42; ++i) {
    tLENSPARAMS b = DefaultLensParams();
    b.shapeId = kSolids[i % 7];
    const int w = 17 + static_cast<int>(uni(0, 140)), h = 11 + static_cast<int>(uni(0, 100));
    b.centerX = uni(-0.2, 1.2);
    b.centerY = uni(-0.2, 1.2);
    b.sizeX = b.sizeY = uni(0.1, 1.2);
    b.rotation = uni(-200, 200);
    b.tiltX = uni(-1.5, 1.5);
    b.tiltY = uni(-1.5, 1.5);
    b.aberration = uni(0, 60);
    b.curvature = uni(-40, 40);
    b.refraction = uni(-80, 80);
    b.vertexCount = 3 + i % 5;
    b.solidStyle = i % 5;
    b.cutAlpha = i % 3 == 0;
    const int meshFlag = i % 2;
    std::vector<uint8_t> result[2];
    for (int every : {0, 1}) {
      LensRenderState st;
      st.renderMode = LensModeFiltered;
      st.supersample = true;
      st.sampleEveryRow = every != 0;
      BuildCoverageTable(st.coverageTable);
      std::vector<uint8_t> source = testing::TestCard(w, h), output(source.size(), 0x5A);
      LensMesh mesh;
      BuildLensMesh(st, MakeSolidArgs(SanitizeLensParams(b), true, meshFlag, w, h, output.data(), source.data()),
                    mesh);
      result[every] = output;
      result[every].insert(result[every].end(), source.begin(), source.end());
    }
    ASSERT_EQ(result[0], result[1]) << "case " << i << " shape " << b.shapeId;
  }
}

TEST(MeshRaster, FaceShadeFromTheLight) {
  // One face towards the viewer with the light straight at it: d = 1; the
  // default face light 0.845 gives a white light the shade 215.
  LensMesh m;
  ReserveLensMesh(m, 3, 1);
  AddMeshVertex(m, -20, -20, 0);
  AddMeshVertex(m, 20, -20, 0);
  AddMeshVertex(m, 0, 20, 0);
  AddMeshTriangle(m, 0, 2, 1);
  LensRenderState st;
  st.renderMode = LensModeTintOnly;
  st.supersample = false;
  std::vector<uint8_t> src(64 * 64 * 4, 0), dst(64 * 64 * 4, 0);
  MeshPass p;
  p.refraction = 1;
  p.source = src.data();
  p.lightR = p.lightG = p.lightB = 255;
  p.width = p.height = 64;
  p.stride = 256;
  p.destination = dst.data();
  p.centerX = p.centerY = 32;
  p.solidStyle = 2;
  p.lightElevation = 3.141592653589793 / 2;
  p.faceLight = 0.845;
  for (int order : {0, 1}) {
    if (order) std::swap(m.triangles[1], m.triangles[2]);  // facing away: the back pass draws it
    p.passByte = order != 0;
    std::fill(dst.begin(), dst.end(), 0);
    ASSERT_TRUE(RasterizeLensMesh(st, m, p));
    EXPECT_EQ(dst[(32 * 64 + 32) * 4 + 1], order ? 0 : 215) << order;
  }
}

TEST(SolidLens, Passes) {
  const int w = 64, h = 48;
  tLENSPARAMS b = DefaultLensParams();
  b.shapeId = kShapeCube;
  b.sizeX = b.sizeY = 0.4;
  b.tiltX = 0.4;
  b.tiltY = 0.3;
  // Ids of outline shapes reaching the pass directly: nothing happens.
  std::vector<uint8_t> out(w * h * 4, 7), src = testing::TestCard(w, h);
  LensMesh mesh;
  LensRenderState st;
  for (int id : {kShapeTorus, kShapeClam}) {
    SolidArgs a = MakeSolidArgs(b, false, 1, w, h, out.data(), src.data());
    a.shapeId = static_cast<uint8_t>(id);
    BuildLensMesh(st, a, mesh);
    EXPECT_EQ(out, std::vector<uint8_t>(w * h * 4, 7));
  }
  // Far left of the frame: the source.
  tLENSPARAMS away = b;
  away.centerX = -2 * 0.4 * (10000.0 / 13) * 0.001 * 4;
  const testing::CardRender far = testing::RenderOverCard(away, 1, w, h);
  EXPECT_EQ(far.output, far.card);
  // With cut: transparent outside the body, opaque at its centre.
  b.cutAlpha = 1;
  const testing::CardRender cut = testing::RenderOverCard(b, 1, w, h);
  EXPECT_EQ(cut.source, cut.card);
  EXPECT_EQ(cut.output[0], 0);
  EXPECT_EQ(cut.output[(24 * w + 32) * 4], 255);
  // One front-face pass (mesh flag 0) differs from the two passes.
  b.cutAlpha = 0;
  std::vector<uint8_t> one(w * h * 4), card = testing::TestCard(w, h), source = card;
  RenderLens(0, 0, b, one.data(), source.data(), w, h);
  const testing::CardRender two = testing::RenderOverCard(b, 0, w, h);
  EXPECT_EQ(source, card);
  EXPECT_NE(one, two.output);
  EXPECT_EQ(std::memcmp(one.data(), card.data(), 16), 0);  // outside the body: the source
}

}  // namespace
}  // namespace fx::lens
