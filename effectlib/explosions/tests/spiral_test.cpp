#include "effectlib/explosions/spiral.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effectlib/explosions/tests/transition_checks.h"

namespace effectlib::kaboral {
namespace {

using testing::TestImage;

TEST(SpiralTransitions, EndsShowTheSourcesUnchanged) {
  checks::ExpectEndsShowTheSources<D3DSpiral>(5);
  checks::ExpectEndsShowTheSources<D3DSpiralRotation>(5);
  checks::ExpectEndsShowTheSources<D3DVortex>(8);
}

TEST(SpiralTransitions, AnimationWindows) {
  struct Case {
    int32_t n, i;
    double c, start, duration;
  } cases[] = {{5, 3, 1, 0, 1}, {4, 0, 0, 0, 0.25}, {4, 3, 0, 0.75, 0.25}, {3, 2, 0.5, 2 * 0.5 * 0.5, 0.5}};
  for (const Case& c : cases) {
    const AnimationWindow w(c.n, c.i, c.c);
    EXPECT_DOUBLE_EQ(w.start, c.start);
    EXPECT_DOUBLE_EQ(w.duration, c.duration);
    double t = -1;
    EXPECT_EQ(w.Locate(w.start, t), -1);
    EXPECT_EQ(w.Locate(w.start + w.duration, t), 1);
    EXPECT_EQ(w.Locate(w.start + w.duration / 4, t), 0);
    EXPECT_DOUBLE_EQ(t, 0.25);
  }
}

struct Tile {
  TestImage a{4, 4}, b{4, 4};
  QuadFace face;
  Tile()
      : face({Vec3{0, 1, 0}, Vec3{1, 1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 0}}, TexRect{}, TexRect{}, nullptr, nullptr, 0) {
    face.texture1 = &a.buffer();
    face.texture2 = &b.buffer();
  }
};

TEST(Spiral, FaceVanishesAtHalfTimeAndComesBackAsB) {
  Tile t;
  D3DSpiral::FaceTransform(t.face, 1, 0, 0.5, 1, 1);  // t = 0.5: scale 0
  const Vec3 c = t.face.vertices()[0];
  for (const Vec3& v : t.face.vertices()) {
    EXPECT_NEAR(v.x, c.x, 1e-12);
    EXPECT_NEAR(v.y, c.y, 1e-12);
  }
  EXPECT_NEAR(c.z, -1.5, 1e-12);  // -3 s (1 - t)
  EXPECT_EQ(t.face.texture1, &t.a.buffer());  // not past 0.5 yet
  Tile before, after, late;
  D3DSpiral::FaceTransform(before.face, 4, 2, 0.5, 0, 1);  // window [0.5, 0.75]
  EXPECT_EQ(before.face.vertices()[1].x, 1);
  EXPECT_EQ(before.face.texture1, &before.a.buffer());
  D3DSpiral::FaceTransform(after.face, 4, 2, 0.75, 0, 1);
  EXPECT_EQ(after.face.vertices()[1].x, 1);
  EXPECT_EQ(after.face.texture1, &after.b.buffer());
  D3DSpiral::FaceTransform(late.face, 1, 0, 0.6, 1, 0);
  EXPECT_EQ(late.face.texture1, &late.b.buffer());
}

TEST(SpiralRotation, SwingTurnsTheGridHalfOver) {
  const Vec3 v = D3DSpiralRotation::SwingTransform(1, 0, 0.5, 0.5, true).TransformPoint({0.5, 0.25, 0});
  EXPECT_NEAR(v.x, 0.5, 1e-12);
  EXPECT_NEAR(v.y, -0.25, 1e-12);
  const Vec3 h = D3DSpiralRotation::SwingTransform(0.5, 0.3, 0.5, 0.5, false).TransformPoint({0.5, 0.25, 0});
  EXPECT_NEAR(h.x, 0, 1e-12);
  EXPECT_NEAR(h.z, 0.5 - 3, 1e-12);  // RotationY(pi / 2) sends x to z, then the push by 10 x 0.3
  // Faces dip by -sin(2 pi t) and never exchange textures.
  Tile t;
  D3DSpiralRotation::FaceTransform(t.face, 1, 0, 0.25, 1, 0);
  EXPECT_EQ(t.face.texture1, &t.a.buffer());
  EXPECT_NEAR(t.face.Centroid().z, -1, 1e-12);
}

TEST(Vortex, WobbleAndTurns) {
  TestImage black(8, 8, 0xFF000000u);
  Tile t;
  EXPECT_EQ(D3DVortex::WobbleAmount(t.face, &black.buffer(), &black.buffer()), 1);  // cos 0
  EXPECT_EQ(D3DVortex::WobbleAmount(t.face, nullptr, &black.buffer()), 0);
  // At local time 1 the orbit has come round and the face is turned half over.
  for (double turbulence : {0.0, 0.33, 0.34, 1.0})
    for (int axis : {0, 1}) {
      Tile inside, after;
      D3DVortex::FaceTransform(inside.face, 1, 0, 1 - 1e-12, 1, axis, turbulence, 0.4);
      D3DVortex::FaceTransform(after.face, 1, 0, 1, 1, axis, turbulence, 0.4);
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(inside.face.vertices()[k].x, after.face.vertices()[k].x, 1e-9) << turbulence;
        EXPECT_NEAR(inside.face.vertices()[k].z, after.face.vertices()[k].z, 1e-9) << turbulence;
      }
      EXPECT_NEAR(after.face.vertices()[0].x, axis == 0 ? 1 : 0, 1e-12);
    }
  // Half way with turbulence 0.33 (one turn): the orbit is half round, w = 1.05 in front.
  Tile half;
  D3DVortex::FaceTransform(half.face, 1, 0, 0.5, 1, 0, 0.33, 0);
  EXPECT_NEAR(half.face.Centroid().z, 2 * 1.05, 1e-12);
  Tile four;
  D3DVortex::FaceTransform(four.face, 1, 0, 0.5, 1, 0, 1, 0);  // four turns: back in place
  EXPECT_NEAR(four.face.Centroid().z, 0, 1e-12);
}

TEST(SpiralTransitions, EveryPresetStaysInsideTheDestination) {
  checks::ExpectNoWritesOutside<D3DSpiral>();
  checks::ExpectNoWritesOutside<D3DSpiralRotation>();
  checks::ExpectNoWritesOutside<D3DVortex>();
}

TEST(SpiralTransitions, SameBytesInEveryBuild) {
  checks::ExpectHashes<D3DSpiral>({{0, 0x87688decu}, {4, 0x0adea422u}, {7, 0xd96e4261u}});
  checks::ExpectHashes<D3DSpiralRotation>({{2, 0xce0fae9au}, {4, 0x61ddd2d2u}});
  checks::ExpectHashes<D3DVortex>({{2, 0x19e4d09bu}, {5, 0x9960a734u}, {8, 0x87c9fcd7u}});
}

}  // namespace
}  // namespace effectlib::kaboral
