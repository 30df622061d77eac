#include "effectlib/explosions/grid_explosion.h"

#include <gtest/gtest.h>

#include "effectlib/explosions/tests/transition_checks.h"

namespace effectlib::kaboral {
namespace {

using testing::ParamHost;
using testing::TestImage;

enum { kColumns, kRows, kMinimum, kMaximum, kFaster, kDispersion, kDecay, kSpin, kInvert };

// Two sources and a destination of one size, rendered through Process.
using Frames = testing::TransitionFrames;

TEST(GridTransitions, EndsShowTheSourcesUnchanged) {
  checks::ExpectEndsShowTheSources<D3DGridExplosion>(kInvert);
  checks::ExpectEndsShowTheSources<D3DGridFallAway>(kInvert);
}

TEST(GridTransitions, LeafSpinItemsExchangeThreeAndFour) {
  const int32_t modes[] = {0, 1, 2, 4, 3};
  for (int item = 0; item < 5; ++item) EXPECT_EQ(SpinModeOfItem(item), modes[item]);
}

// One face over the whole of a uniform image of the given grey.
struct Tile {
  TestImage image;
  QuadFace face;
  explicit Tile(uint8_t grey)
      : image(16, 16, 0xFF000000u | grey * 0x010101u),
        face({Vec3{-1, 1, 0}, Vec3{1, 1, 0}, Vec3{1, -1, 0}, Vec3{-1, -1, 0}}, TexRect{}, TexRect{}, nullptr, nullptr,
             0) {
    face.texture1 = &image.buffer();
  }
  Vec3 Corner(int i) const { return face.vertices()[i]; }
};

void ExpectVertex(const Vec3& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, 1e-12);
  EXPECT_NEAR(v.y, y, 1e-12);
  EXPECT_NEAR(v.z, z, 1e-12);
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

TEST(GridFallAway, NoSpeedStillSpreadsAndShrinks) {
  // V = 0: no spin, no fall; spread p^2 d about the centre; scale 1 - 0.5 h p.
  Tile t(0);
  t.face.SetVertices({Vec3{0, 1, 0}, Vec3{1, 1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 0}});  // centroid (0.5, 0.5)
  const double p = 0.5, d = 0.8, h = 1.0;  // black, whites slow: g = 255
  D3DGridFallAway::PieceTransform(t.face, p, t.image.buffer(), t.image.buffer(), false, 0, 0, 0.325, d, 2, 1);
  const double spread = p * p * d, scale = 1 - 0.5 * h * p;
  ExpectVertex(t.Corner(0), 0.5 - 0.5 * scale + spread * 0.5, 0.5 + 0.5 * scale + spread * 0.5, 0);
  // Whites faster: white (luma 254) falls along -z by V p^2 with V = 2 (h - 0.5) maximum and
  // shrinks by 1 - 0.5 h p.
  Tile w(255);
  D3DGridFallAway::PieceTransform(w.face, p, w.image.buffer(), w.image.buffer(), true, 0, 3, 0.325, 0, 0, 1);
  const double hw = 254 / 255.0, scale_w = 1 - 0.5 * hw * p;
  ExpectVertex(w.Corner(0), -scale_w, scale_w, -2 * (hw - 0.5) * 3 * p * p);
  // Decay 0 shrinks by 1 - p.
  Tile z(255);
  D3DGridFallAway::PieceTransform(z.face, p, z.image.buffer(), z.image.buffer(), true, 0, 0, 0.325, 0, 0, 0);
  ExpectVertex(z.Corner(0), -0.5, 0.5, 0);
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

using checks::ExpectHashes;
using checks::ExpectNoWritesOutside;

TEST(GridTransitions, EveryPresetStaysInsideTheDestination) {
  ExpectNoWritesOutside<D3DGridExplosion>();
  ExpectNoWritesOutside<D3DGridFallAway>();
}

TEST(GridTransitions, SameBytesInEveryBuild) {
  ExpectHashes<D3DGridExplosion>({{0, 0x80971839u}, {7, 0x27a910ccu}, {10, 0x5f271882u}});
  ExpectHashes<D3DGridFallAway>({{2, 0xd72ff193u}, {9, 0xc2b6cea2u}, {13, 0xa884a645u}});
}

TEST(GridTransitions, BadFrames) {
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

}  // namespace
}  // namespace effectlib::kaboral
