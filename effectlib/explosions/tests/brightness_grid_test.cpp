#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/face_pieces.h"
#include "effectlib/engine3d/grid_mesh.h"
#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral {
namespace {

using testing::ParamHost;
using testing::TestImage;
using Frames = testing::TransitionFrames;

enum { kColumns, kRows, kAmplitude, kDepth, kTilt, kCrossFade, kReverse, kCube, kBackground };

TEST(BrightnessGrid, SparseLumaCases) {
  struct Case {
    uint32_t grey;
    int x, y, w, h, expected;
  } cases[] = {
      {100, 0, 0, 1, 1, 255},   // one sample, 4 x 100 / 1
      {100, 0, 0, 2, 2, 100},   // one sample of four pixels
      {100, 0, 0, 4, 4, 100},   // four samples
      {100, 6, 6, 4, 4, 25},    // one sample inside the 8 x 8 image
      {100, 9, 0, 2, 2, 0},     // outside: no sample
      {255, 0, 0, 3, 3, 255},   // 4 x 4 x 254 / 9, limited
      {100, 0, 0, 0, 5, 0},
  };
  for (const Case& c : cases) {
    TestImage image(8, 8, 0xFF000000u | c.grey * 0x010101u);
    // Luma of grey g is (255 g) >> 8: 99 for 100.
    const int luma = (255 * static_cast<int>(c.grey)) >> 8;
    const int expected = c.expected == 100 ? luma : (c.expected == 25 ? luma / 4 : c.expected);
    EXPECT_EQ(AverageLumaSparse(image.buffer(), c.x, c.y, c.w, c.h), expected) << c.x << " " << c.w;
  }
  TestImage empty(0, 0);
  EXPECT_EQ(AverageLumaSparse(empty.buffer(), 0, 0, 1, 1), 0);
}

TEST(BrightnessGrid, FaceDepthFollowsLuma) {
  struct Case {
    uint32_t grey;
    bool reverse;
    double p, amplitude, z;
  } cases[] = {
      {255, false, 0.5, 0.5, (2 * 254 / 255.0 - 1) * 10},
      {0, false, 0.5, 0.5, -10},
      {0, true, 0.5, 0.5, 10},  // reverse: dark tiles come forward
      {255, false, 0, 1, 0},
      {255, false, 0.5, 0, 0},
  };
  for (const Case& c : cases) {
    TestImage image(4, 4, 0xFF000000u | c.grey * 0x010101u);
    QuadFace face({Vec3{-1, 1, 0}, Vec3{1, 1, 0}, Vec3{1, -1, 0}, Vec3{-1, -1, 0}}, TexRect{}, TexRect{},
                  &image.buffer(), nullptr, 0);
    D3DIntensityGrid::FaceTransform(face, c.p, image.buffer(), c.reverse, c.amplitude);
    for (const Vec3& v : face.vertices()) EXPECT_NEAR(v.z, c.z, 1e-12) << c.grey;
    EXPECT_EQ(face.vertices()[0].x, -1);
  }
}

TEST(BrightnessGrid, PiecesAreBoxesBehindTheirFaces) {
  TestImage image(8, 8);
  QuadMesh grid = QuadMeshCreator().CreateGrid(8, 8, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, 2, 2,
                                               &image.buffer(), &image.buffer(), 0, false);
  const std::vector<QuadMesh> pieces = BuildFacePieces(grid);
  ASSERT_EQ(pieces.size(), 4u);
  size_t faces = 0;
  for (const QuadMesh& piece : pieces) faces += piece.faces().size();
  EXPECT_EQ(faces, 24u);
  // d = (|Q - P| + |R - P|) / 2; the back face is Q' P' S' R'.
  const QuadFace& front = pieces[0].faces()[0];
  const std::vector<Vec3>& v = front.vertices();
  const double w = v[1].x - v[0].x, h = v[0].y - v[2].y;
  const double d = (w + std::sqrt(w * w + h * h)) / 2;
  const QuadFace& back = pieces[0].faces()[2];
  EXPECT_EQ(back.vertices()[0].x, front.vertices()[1].x);
  EXPECT_NEAR(back.vertices()[0].z, -d, 1e-12);
  EXPECT_EQ(back.texture1, front.texture1);
  // A box moves whole, by its first face's depth (white: 4 x 9 x 254 / 25, limited to 255).
  QuadMesh piece = pieces[0];
  TestImage white(8, 8, 0xFFFFFFFF);
  D3DIntensityGrid::PieceTransform(piece, 0.5, white.buffer(), false, 0.5);
  EXPECT_NEAR(piece.faces()[2].vertices()[0].z, -d + 10, 1e-12);
}

TEST(BrightnessGrid, SwingIsFlatAtTheEndsAndFromTheCentre) {
  const Matrix4 ends = D3DIntensityGrid::SwingTransform(0, 1, 0, 1);
  const Vec3 v = ends.TransformPoint({0.3, 0.4, 0});
  EXPECT_NEAR(v.x, 0.3, 1e-12);
  EXPECT_NEAR(v.z, 0, 1e-12);
  // A centred tilt only pushes back by 3 strength s.
  const Vec3 c = D3DIntensityGrid::SwingTransform(0.5, 0.5, 0.5, 0.5).TransformPoint({0.3, 0.4, 0});
  EXPECT_NEAR(c.x, 0.3, 1e-12);
  EXPECT_NEAR(c.z, -1.5, 1e-12);
}

TEST(BrightnessGrid, CrossFadeBandAndFlatTiles) {
  // Amplitude 0, depth 0: the flat grid shows the texture T over the frame.
  D3DIntensityGrid effect;
  ParamHost host(effect);
  host.SetSlider(kAmplitude, 0);
  host.SetSlider(kDepth, 0);
  host.SetSlider(kColumns, 0);
  host.SetSlider(kRows, 0);
  host.SetSlider(kCrossFade, 0);  // cf = 0.05: A up to 0.475, B from 0.525
  Frames f(40, 24);
  ASSERT_TRUE(f.Render(effect, host, 0.47));
  EXPECT_EQ(f.out.At(20, 12), f.a.At(20, 12));
  ASSERT_TRUE(f.Render(effect, host, 0.53));
  EXPECT_EQ(f.out.At(20, 12), f.b.At(20, 12));
  ASSERT_TRUE(f.Render(effect, host, 0.5));
  EXPECT_NE(f.out.At(20, 12), f.a.At(20, 12));
  EXPECT_NE(f.out.At(20, 12), f.b.At(20, 12));
}


// One black tile (sparse luma 0) before the cross-fade, no swing: at
// p = 0.25 it sinks to z = (0 - 1) 20 amplitude sin(pi p), seen from the eye
// at 6.
TEST(BrightnessGrid, OneDarkTileSinks) {
  D3DIntensityGrid effect;
  ParamHost host(effect);
  for (int i : {kColumns, kRows, kDepth, kCrossFade}) host.SetSlider(i, 0);
  host.SetSlider(kAmplitude, 0.1f);
  host.Set(kBackground, ParamValue::Menu(1));
  Frames f(400, 300);
  f.a.Fill(0xFF000000);
  ASSERT_TRUE(f.Render(effect, host, 0.25));
  const double z = -20 * static_cast<double>(0.1f) * std::sin(0.25 * std::numbers::pi);
  testing::ExpectDrawnQuad(f, f.b, testing::Projected(testing::CardAt(1, z), 6, 400, 300));
}

}  // namespace
}  // namespace effectlib::kaboral
