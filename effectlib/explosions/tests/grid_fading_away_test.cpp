#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

#include "effectlib/engine3d/tests/transition_fixture.h"
#include "effectlib/explosions/tests/tile_fixture.h"

namespace effectlib::kaboral {
namespace {

using testing::ExpectVertex;
using Tile = testing::GreyTile;

TEST(GridFadingAway, NoSpeedStillSpreadsAndShrinks) {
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


// One white tile (luma 254, h = 254 / 255), whites faster, maximum 30 x 0.1:
// v = 2 (h - 0.5) maximum; without spin, dispersion or decay it shrinks by
// 1 - p and falls by v p^2; at p = 0.5, seen from the eye at 6.
TEST(GridFadingAway, OneWhiteTileFallsAway) {
  enum { kColumns, kRows, kMinimum, kMaximum, kFaster, kDispersion, kDecay, kSpin };
  D3DGridFallAway effect;
  testing::ParamHost host(effect);
  for (int i : {kColumns, kRows, kMinimum, kDispersion, kDecay}) host.SetSlider(i, 0);
  host.SetSlider(kMaximum, 0.1f);
  host.Set(kFaster, ParamValue::Check(true));
  host.Set(kSpin, ParamValue::Menu(0));
  testing::TransitionFrames f(400, 300);
  f.a.Fill(0xFFFFFFFF);
  ASSERT_TRUE(f.Render(effect, host, 0.5));
  const double v = 2 * (254 / 255.0 - 0.5) * (30.0 * 0.1f);
  testing::ExpectDrawnQuad(f, f.b, testing::Projected(testing::CardAt(0.5, -v * 0.25), 6, 400, 300));
}

}  // namespace
}  // namespace effectlib::kaboral
