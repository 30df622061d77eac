#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

#include "effectlib/engine3d/tests/transition_fixture.h"
#include "effectlib/explosions/grid_tiles.h"
#include "effectlib/explosions/tests/tile_fixture.h"

namespace effectlib::kaboral {
namespace {

using testing::ParamHost;
using Frames = testing::TransitionFrames;
using testing::ExpectVertex;
using Tile = testing::GreyTile;

enum { kColumns, kRows, kMinimum, kMaximum, kFaster, kDispersion, kDecay, kSpin, kInvert };

TEST(GridExplosion, LeafSpinItemsExchangeThreeAndFour) {
  const int32_t modes[] = {0, 1, 2, 4, 3};
  for (int item = 0; item < 5; ++item) EXPECT_EQ(SpinModeOfItem(item), modes[item]);
}

TEST(GridExplosion, PieceTransformSpeedsByLuma) {
  // Grey 129 has luma (255 * 129) >> 8 = 128: speed 0 whatever the maximum.
  Tile mid(129);
  D3DGridExplosion::PieceTransform(mid.face, 0.5, mid.image.buffer(), mid.image.buffer(), false, 1, 1, 0.9, 0, 0, 1);
  ExpectVertex(mid.Corner(0), -1, 1, 0);
  // Darks faster: black has g = 255 and flies at 127/128 of the maximum toward the viewer.
  Tile black(0);
  D3DGridExplosion::PieceTransform(black.face, 0.5, black.image.buffer(), black.image.buffer(), true, 0, 2, 0.9, 0,
                                   0, 1);
  ExpectVertex(black.Corner(2), 1, -1, 0.5 * 2 * 127.0 / 128);
  // Grey 128 (luma 127) with darks faster has speed 0; grey 129 has 127/128 of the minimum.
  Tile dark(128), light(129);
  D3DGridExplosion::PieceTransform(dark.face, 0.5, dark.image.buffer(), dark.image.buffer(), true, 3, 3, 0.9, 0, 0, 1);
  ExpectVertex(dark.Corner(1), 1, 1, 0);
  D3DGridExplosion::PieceTransform(light.face, 0.5, light.image.buffer(), light.image.buffer(), true, 3, 0, 0.9, 0, 0,
                                   1);
  ExpectVertex(light.Corner(1), 1, 1, 0.5 * 3 * 127.0 / 128);
  // Start-up ease below p = 0.3: s (0.5 (3.33f p + (p / 0.3)^2)); white has luma 254.
  Tile white(255);
  const double p = 0.15, s = 2 * 126.0 / 128, e = 0.25;
  D3DGridExplosion::PieceTransform(white.face, p, white.image.buffer(), white.image.buffer(), false, 0, 2, 0.9, 0, 0,
                                   1);
  EXPECT_NEAR(white.Corner(0).z, p * s * 0.5 * (double(3.33f) * p + e), 1e-12);
}

TEST(GridExplosion, NoSpeedNoMotionAndDecayZeroShrinks) {
  Tile t(200);
  D3DGridExplosion::PieceTransform(t.face, 0.6, t.image.buffer(), t.image.buffer(), false, 0, 0, 0.9, 3, 3, 0.5);
  ExpectVertex(t.Corner(0), -1, 1, 0);
  D3DGridExplosion::PieceTransform(t.face, 0.6, t.image.buffer(), t.image.buffer(), false, 0, 0, 0.9, 3, 3, 0);
  ExpectVertex(t.Corner(0), -0.4, 0.4, 0);  // scaled by 1 - p about the centroid
}

TEST(GridExplosion, SpinModesTurnAboutTheirAxes) {
  // Mode 4 (edge-on) spins in the picture plane: z stays 0.
  Tile t(255);
  D3DGridExplosion::PieceTransform(t.face, 0.5, t.image.buffer(), t.image.buffer(), false, 0, 0.1, 0.9, 0, 4, 1);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(t.Corner(i).z, 0.5 * 0.1 * 126 / 128, 1e-12);
  EXPECT_NE(t.Corner(0).x, -1);
  // Mode 1 turns about X: x stays.
  Tile u(255);
  D3DGridExplosion::PieceTransform(u.face, 0.5, u.image.buffer(), u.image.buffer(), false, 0, 0.1, 0.9, 0, 1, 1);
  EXPECT_NEAR(u.Corner(0).x, -1, 1e-12);
  EXPECT_NE(u.Corner(0).y, 1);
}

TEST(GridExplosion, TilesCloseToTheEyeAreNotDrawn) {
  D3DGridExplosion effect;
  ParamHost host(effect);
  host.SetSlider(kMinimum, 0);
  host.SetSlider(kMaximum, 1);  // 10: a white tile has s = 9.92
  host.SetSlider(kDispersion, 0);
  host.SetSlider(kDecay, 0.5);  // no cross-fade before p = 0.75
  host.Set(kSpin, ParamValue::Menu(0));
  Frames f(40, 24);
  f.a.Fill(0xFFFFFFFF);
  ASSERT_TRUE(f.Render(effect, host, 0.7));  // z = 6.9: past the bound of 5
  EXPECT_TRUE(f.OutEquals(f.b));
  ASSERT_TRUE(f.Render(effect, host, 0.4));  // z = 3.97: drawn
  EXPECT_FALSE(f.OutEquals(f.b));
}

TEST(GridExplosion, DecayOneCrossFadesFromTheMiddle) {
  D3DGridExplosion effect;
  ParamHost host(effect);
  host.SetSlider(kMinimum, 0);
  host.SetSlider(kMaximum, 0);
  host.SetSlider(kDecay, 1);
  host.SetSlider(kColumns, 0);
  host.SetSlider(kRows, 0);  // one tile: no inner seams
  Frames f(40, 24);
  ASSERT_TRUE(f.Render(effect, host, 0.75));  // f = 0.5
  for (int k = 0; k < 4; ++k) {
    const int expected = (127 * f.a.Pixel(20, 12)[k] + 127 * f.b.Pixel(20, 12)[k]) >> 8;
    EXPECT_EQ(f.out.Pixel(20, 12)[k], expected) << k;
  }
  ASSERT_TRUE(f.Render(effect, host, 0.5));  // the fade starts after p = 0.5
  EXPECT_EQ(f.out.At(20, 12), f.a.At(20, 12));
}

TEST(GridExplosion, BadFrames) {
  D3DGridExplosion effect;
  ParamHost host(effect);
  Frames f(8, 8);
  VideoFrame fa = testing::FrameOf(f.a.Pixel(0, 0), 8, 8, f.a.stride());
  VideoFrame empty = testing::FrameOf(nullptr, 0, 0, 0);
  VideoFrame narrow = fa;
  narrow.bytes_per_pixel = 2;
  FrameInfo info{48, 31, 0.5, 0, 1, 0, 0, 3};
  EXPECT_FALSE(effect.Process(&host, nullptr, &fa, &fa, &info));
  EXPECT_FALSE(effect.Process(&host, &fa, &fa, &narrow, &info));
  EXPECT_TRUE(effect.Process(&host, &fa, &fa, &empty, &info));  // no target: nothing drawn
  EXPECT_TRUE(effect.Process(&host, &empty, &empty, &fa, &info));
}


// One white tile (luma 254), darks not faster, minimum 0 and maximum 10 x
// 0.1: speed s = (254 - 128) maximum / 128; without spin, dispersion or
// decay it shrinks by 1 - p and flies toward the viewer by p s; at p = 0.4,
// seen from the eye at 6.
TEST(GridExplosion, OneWhiteTileFliesTowardTheViewer) {
  D3DGridExplosion effect;
  ParamHost host(effect);
  for (int i : {kColumns, kRows, kMinimum, kDispersion, kDecay}) host.SetSlider(i, 0);
  host.SetSlider(kMaximum, 0.1f);
  host.Set(kSpin, ParamValue::Menu(0));
  Frames f(400, 300);
  f.a.Fill(0xFFFFFFFF);
  ASSERT_TRUE(f.Render(effect, host, 0.4));
  const double s = (254 - 128) * (10.0 * 0.1f) / 128;
  testing::ExpectDrawnQuad(f, f.b, testing::Projected(testing::CardAt(0.6, 0.4 * s), 6, 400, 300));
}

}  // namespace
}  // namespace effectlib::kaboral
