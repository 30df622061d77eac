#include "effectlib/transformations/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "effectlib/engine3d/grid_mesh.h"
#include "effectlib/engine3d/tests/transition_fixture.h"
#include "effectlib/transformations/kelvoran.h"

namespace effectlib::kelvoran {
namespace {

using testing::ParamHost;
using Frames = testing::TransitionFrames;
constexpr double kPi = std::numbers::pi;

// Factory indices of the transitions rendered here.
constexpr int kBuilt[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

std::unique_ptr<BaseEffect> Make(int index) {
  Kelvoran library;
  return std::unique_ptr<BaseEffect>(static_cast<BaseEffect*>(library.CreateEffect(index)));
}

TEST(Transformations, StaggeredWindows) {
  struct Case {
    int i, k;
    double c, t, done;
  };
  const Case cases[] = {{2, 4, 0, 0.5, 0},    {2, 4, 0, 0.625, 0.5}, {2, 4, 0, 0.75, 1},  // [0.5, 0.75]
                        {0, 1, 0, 0.3, 0.3},  {0, 1, 0.7, 0.3, 0.3},                     // one part: the whole
                        {9, 10, 1, 0.4, 0.4}, {0, 10, 1, 0.4, 0.4},                      // cohesion 1: together
                        {29, 30, 0, 29.0 / 30, 0}, {29, 30, 0, 1, 1}};
  for (const Case& c : cases) EXPECT_NEAR(StaggeredProgress(c.i, c.k, c.c, c.t), c.done, 1e-12) << c.i << " " << c.t;
  EXPECT_EQ(ShadingAmbient(0.25f), 0.75);
  EXPECT_EQ(ShadingAmbient(-0.5f), 0);
}

// Every built transition: the sources at the ends, something else between,
// and no write outside the destination for any preset, size and progress.
TEST(Transformations, EndsAndBoundsOfEveryPreset) {
  const int sizes[][2] = {{1, 1}, {2, 2}, {3, 8}, {16, 9}};
  for (int index : kBuilt) {
    auto effect = Make(index);
    ASSERT_NE(effect, nullptr);
    for (int p = 0; effect->GetPresetName(p) != nullptr; ++p) {
      ParamHost host(*effect);
      host.LoadPreset(*effect, p);
      Frames ends(24, 18);
      // Comb and page turn lay the sheet at rest over the other source at
      // t exactly 0 (progress 1 when reversed): its smoothed edges and seams
      // blend with what lies under them. The other end, and both ends of
      // the others, show the source itself.
      const bool sheet = index == 2 || index == 8;
      ParamValue reverse{};
      const bool reversed = sheet && effect->GetPresetValue(p, index == 2 ? 4 : 2, &reverse) && reverse.check();
      if (!sheet || reversed) {
        ASSERT_TRUE(ends.Render(*effect, host, 0)) << index;
        EXPECT_TRUE(ends.OutEquals(ends.a)) << index << " " << p;
      }
      if (!sheet || !reversed) {
        ASSERT_TRUE(ends.Render(*effect, host, 1));
        EXPECT_TRUE(ends.OutEquals(ends.b)) << index << " " << p;
      }
      ASSERT_TRUE(ends.Render(*effect, host, 0.45));
      EXPECT_FALSE(ends.OutEquals(ends.a) && ends.OutEquals(ends.b)) << index << " " << p;
      for (const auto& s : sizes)
        for (double progress : {0.0, 0.02, 0.25, 0.5, 0.75, 0.98, 1.0, -0.5, 1.5, std::nan(""), HUGE_VAL}) {
          Frames f(s[0], s[1]);
          ASSERT_TRUE(f.Render(*effect, host, progress));
          ASSERT_TRUE(f.GuardsIntact()) << index << " " << p << " " << progress;
        }
      EXPECT_TRUE(effect->scene().lights().empty());
    }
  }
}

// A NaN progress gives a NaN glow radius and strength: no glow, the bytes
// drawn with fog and glow off (comb glows a copy, flip a post effect).
TEST(Transformations, NanProgressDrawsNoGlow) {
  const struct {
    int index, fog, glow;
  } cases[] = {{2, 9, 10}, {3, 5, 6}};
  for (const auto& c : cases) {
    auto effect = Make(c.index);
    ParamHost host(*effect);
    Frames plain(24, 18), glowing(24, 18);
    host.SetSlider(c.fog, 0);
    host.SetSlider(c.glow, 0);
    ASSERT_TRUE(plain.Render(*effect, host, std::nan("")));
    host.SetSlider(c.fog, 1);
    host.SetSlider(c.glow, 1);
    ASSERT_TRUE(glowing.Render(*effect, host, std::nan("")));
    EXPECT_TRUE(glowing.OutEquals(plain.out)) << c.index;
  }
}

// Every cell all ones: sliders and points NaN (read as defaults), menus -1,
// check boxes on; then menus far past their items.
TEST(Transformations, CorruptParametersDrawInsideTheDestination) {
  for (int index : kBuilt)
    for (uint32_t word : {0xFFFFFFFFu, 1000u}) {
      auto effect = Make(index);
      ParamHost host(*effect);
      ParamInfo info{};
      for (int i = 0; effect->GetParamInfo(i, &info); ++i) host.Set(i, ParamValue{{word, word}});
      for (double progress : {0.3, 0.6}) {
        Frames f(17, 11);
        ASSERT_TRUE(f.Render(*effect, host, progress));
        EXPECT_TRUE(f.GuardsIntact()) << index << " " << word;
      }
    }
}

// The same bytes natively and in the Windows build: presets at progress
// 0.37 on a 96 x 54 frame.
TEST(Transformations, SameBytesInEveryBuild) {
  struct Case {
    int index, preset;
    uint32_t hash;
  };
  const Case cases[] = {
#include "effectlib/transformations/tests/transition_hashes.inc"
  };
  for (const Case& c : cases) {
    auto effect = Make(c.index);
    ParamHost host(*effect);
    host.LoadPreset(*effect, c.preset);
    Frames f(96, 54);
    ASSERT_TRUE(f.Render(*effect, host, 0.37));
    EXPECT_EQ(f.OutHash(), c.hash) << "{" << c.index << ", " << c.preset << ", 0x" << std::hex << f.OutHash()
                                   << "u},";
  }
}

TEST(BoxFold, FoldOpensEveryFaceAboutItsHinge) {
  const double a = 1.5, d = -2 * a;
  const auto face = [](Vec3 p, Vec3 q, Vec3 r, Vec3 t) { return QuadFace({p, q, r, t}, {}, {}, nullptr, nullptr, 0); };
  const std::vector<QuadFace> box = {
      face({-a, 1, 0}, {a, 1, 0}, {a, -1, 0}, {-a, -1, 0}),  // front
      face({a, 1, 0}, {a, 1, d}, {a, -1, d}, {a, -1, 0}),    // right
      face({a, 1, d}, {-a, 1, d}, {-a, -1, d}, {a, -1, d}),  // back, first vertex on the top's far edge
      face({-a, 1, d}, {-a, 1, 0}, {-a, -1, 0}, {-a, -1, d}),  // left
      face({-a, 1, d}, {a, 1, d}, {a, 1, 0}, {-a, 1, 0}),    // top
      face({-a, -1, 0}, {a, -1, 0}, {a, -1, d}, {-a, -1, d}),  // bottom
  };
  struct Case {
    double theta;
    int face;
    Vec3 centroid;
  };
  const Case cases[] = {
      {kPi / 2, 0, {0, 0, 0}},       {kPi / 2, 1, {2 * a, 0, 0}},    {kPi / 2, 3, {-2 * a, 0, 0}},
      {kPi / 2, 4, {0, 1 + a, 0}},   {kPi / 2, 5, {0, -1 - a, 0}},   {kPi / 2, 2, {0, 2 + 2 * a, 0}},  // the net lies flat halfway
      {kPi, 1, {a, 0, a}},           {kPi, 4, {0, 1, a}},            {kPi, 2, {0, 0, 2 * a}},
      {0, 2, {0, 0, d}},
  };
  for (const Case& c : cases) {
    std::vector<QuadFace> folded = box;
    D3DBoxInversion::Fold(folded, c.theta);
    const Vec3 got = folded[c.face].Centroid();
    EXPECT_NEAR(got.x, c.centroid.x, 1e-12) << c.theta << " " << c.face;
    EXPECT_NEAR(got.y, c.centroid.y, 1e-12) << c.theta << " " << c.face;
    EXPECT_NEAR(got.z, c.centroid.z, 1e-12) << c.theta << " " << c.face;
  }
}

TEST(BoxFold, FoldWindowAndSwing) {
  // Speed 0 (w = 1): the whole transition; speed 100 (w = 0.1): the middle tenth.
  EXPECT_EQ(D3DBoxInversion::FoldPhase(0.3, 1), 0.3);
  EXPECT_EQ(D3DBoxInversion::FoldPhase(0.44, 0.1), 0);
  EXPECT_NEAR(D3DBoxInversion::FoldPhase(0.5, 0.1), 0.5, 1e-12);
  EXPECT_EQ(D3DBoxInversion::FoldPhase(0.56, 0.1), 1);
  // At the ends no swing; the back arrives at the view plane.
  EXPECT_NEAR(D3DBoxInversion::Swing(1, 1.6, 0.2, 0.7, 1.5).TransformPoint(Vec3{0, 0, 3}).z, 0, 1e-12);
  // Depth 0 (k = 0.1) still swings a little at mid-transition.
  const Matrix4 m = D3DBoxInversion::Swing(0.5, 0.1, 0, 1, 1);
  EXPECT_NE(m.m[0][1], 0);
  EXPECT_NEAR(m.m[1][3], -0.06, 1e-12);
}

// Reverse runs the fold backwards in time with the pictures on the other sides.
TEST(BoxFold, ReverseRunsBackwardsWithTheSourcesExchanged) {
  enum { kReverse = 3 };
  auto effect = Make(0);
  ParamHost host(*effect);
  Frames forward(48, 30), reversed(48, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 48; ++x) {
      reversed.a.Set(x, y, forward.b.At(x, y));
      reversed.b.Set(x, y, forward.a.At(x, y));
    }
  for (double p : {0.2, 0.5, 0.7}) {
    host.Set(kReverse, ParamValue::Check(false));
    ASSERT_TRUE(forward.Render(*effect, host, 1 - p));
    host.Set(kReverse, ParamValue::Check(true));
    ASSERT_TRUE(reversed.Render(*effect, host, p));
    EXPECT_TRUE(reversed.OutEquals(forward.out)) << p;
    EXPECT_FALSE(forward.OutEquals(forward.a)) << p;
  }
}

// "Cube Down" recedes mid-way over the transparent background: the uncovered
// corners are all-zero bytes, the middle shows a box.
TEST(PizzaBoxes, TransparentBackgroundAroundTheRecedingBoxes) {
  auto effect = Make(9);
  ParamHost host(*effect);
  host.LoadPreset(*effect, 3);
  Frames f(40, 30);
  ASSERT_TRUE(f.Render(*effect, host, 0.5));
  EXPECT_EQ(f.out.At(0, 0), 0u);
  EXPECT_EQ(f.out.At(39, 29), 0u);
  EXPECT_NE(f.out.At(20, 15), 0u);
}

TEST(SpiralBounce, TileTimeAndBounce) {
  EXPECT_EQ(D3DSpiralJelly::TileTime(0.3, 0), 0.3);  // depth 0: the transition's own time
  EXPECT_EQ(D3DSpiralJelly::TileTime(0.1, 0.5), 0);
  EXPECT_NEAR(D3DSpiralJelly::TileTime(0.5, 0.5), 0.5, 1e-12);
  EXPECT_EQ(D3DSpiralJelly::TileTime(0.9, 0.5), 1);
  ImageBuffer a{}, b{};
  const QuadFace tile({Vec3{0, 0, 0}, Vec3{2, 0, 0}, Vec3{2, -2, 0}, Vec3{0, -2, 0}}, {}, {}, &a, &b, 0);
  struct Case {
    double u;
    int32_t rotation;
    Vec3 first;  // the first vertex after the bounce
    bool swapped;
  };
  const Case cases[] = {
      {0, 1, {0, 0, 0}, false},
      {1, 1, {0, 0, 0}, true},                  // landed: in place, the second picture
      {0.125, 0, {1, -1, -2.625}, true},        // sigma 1: shrunk to its centre, dipped 3 (1 - u)
      {0.1, 0, {std::sin(0.4 * kPi), -std::sin(0.4 * kPi), -2.7 * std::sin(0.4 * kPi)}, false},
      // sigma -1: full size, turned by -1 about Y through its centre, raised by 3 (1 - u)
      {0.375, 2, Matrix4::RotationY(-1).TransformPoint(Vec3{-1, 1, 0}).Add(Vec3{1, -1, 1.875}), true},
  };
  for (const Case& c : cases) {
    QuadFace t = tile;
    D3DSpiralJelly::Bounce(t, c.u, c.rotation);
    const Vec3 v = t.vertices()[0];
    EXPECT_NEAR(v.x, c.first.x, 1e-12) << c.u;
    EXPECT_NEAR(v.y, c.first.y, 1e-12) << c.u;
    EXPECT_NEAR(v.z, c.first.z, 1e-12) << c.u;
    EXPECT_EQ(t.texture1, c.swapped ? &b : &a) << c.u;
  }
}

// Glow alone brightens comb, pizza boxes and louvers but not page turn or twist,
// which glow only with fog; flip and fly away tint over their default fog.
TEST(Transformations, GlowPasses) {
  struct Case {
    int index, fog, glow;
    bool glows;
  };
  const Case cases[] = {{9, 8, 9, true}, {12, 8, 9, false}, {12, 8, 9, true}, {8, 3, 4, false}, {8, 3, 4, true},
                        {6, 5, 6, true}, {3, 5, 6, true}, {4, 2, 3, true}, {2, 9, 10, true}};
  for (size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    const bool with_fog = n == 2 || n == 4;
    auto effect = Make(c.index);
    ParamHost host(*effect);
    Frames plain(32, 24), glowing(32, 24);
    ASSERT_TRUE(plain.Render(*effect, host, 0.3));
    if (with_fog) host.SetSlider(c.fog, 0.6f);
    host.SetSlider(c.glow, 0.8f);
    ASSERT_TRUE(glowing.Render(*effect, host, 0.3));
    EXPECT_EQ(glowing.OutEquals(plain.out), !c.glows) << c.index << " " << n;
  }
}

TEST(Comb, StripMotion) {
  struct Case {
    int i, n;
    double g, u, t, tip, flight;
  };
  const Case cases[] = {
      {0, 1, 0, 0.05, 0.05, 1, 0},       // short delay: tipped at once
      {0, 1, 0, 0.05, 0.525, 1, 0.5},    // then flying
      {3, 10, 1, 0.5, 0.25, 0.5, 0},     // cohesion 1: every slot is the whole transition
      {1, 2, 0, 0.5, 0.25, 0, 0},        // before its slot
      {0, 2, 0, 0.5, 0.75, 1, 1},        // after it
  };
  for (const Case& c : cases) {
    const D3DComb::Motion m = D3DComb::StripMotion(c.i, c.n, c.g, c.u, c.t);
    EXPECT_NEAR(m.tip, c.tip, 1e-12) << c.t;
    EXPECT_NEAR(m.flight, c.flight, 1e-12) << c.t;
  }
}

TEST(Comb, OddAndEvenStripsMoveApart) {
  auto effect = Make(2);
  ParamHost host(*effect);
  Frames f(60, 40);
  // One strip at rest over B at exactly 0: A inside its smoothed edge.
  ASSERT_TRUE(f.Render(*effect, host, 0));
  for (int y = 2; y < 38; ++y) EXPECT_EQ(f.out.At(30, y), f.a.At(30, y)) << y;
  host.LoadPreset(*effect, 10);  // opening horizontal combs: 10 strips together
  ASSERT_TRUE(f.Render(*effect, host, 0.9));
  // Flying apart sideways, they uncover B in the middle.
  EXPECT_EQ(f.out.At(30, 20), f.b.At(30, 20));
}

TEST(Flip, CardTurnsAboutItsAxisAndLands) {
  const double c = 16.0 / 9;
  for (bool vertical : {false, true})
    for (double d : {-2.0, 0.0, 1.0}) {
      // At the end the card is back on the view, mirrored.
      const Vec3 corner =
          D3DHalfRotate::WorldTransform(1, d, c, 0, vertical, false).TransformPoint(Vec3{c, 1, 0});
      EXPECT_NEAR(corner.x, vertical ? c : -c, 1e-12) << d;
      EXPECT_NEAR(corner.y, vertical ? -1 : 1, 1e-12) << d;
      EXPECT_NEAR(corner.z, 0, 1e-12) << d;
    }
  // Displacement 0 turns the card about its centre line: halfway it is edge on.
  const Vec3 edge = D3DHalfRotate::WorldTransform(0.5, 0, c, 0, false, false).TransformPoint(Vec3{c, 0, 0});
  EXPECT_NEAR(edge.x, 0, 1e-12);
  EXPECT_NEAR(std::fabs(edge.z), c, 1e-12);
  // Distance pushes the card back by 100 k sin(pi t).
  EXPECT_NEAR(D3DHalfRotate::WorldTransform(0.5, 0, c, 0.5, false, false).m[2][3], -50, 1e-12);
}

// One card turning over a transparent background is edge on halfway: the
// uncovered bytes stay zero.
TEST(Transformations, OneCardIsEdgeOnHalfway) {
  struct Case {
    int index;
    std::vector<std::pair<int, ParamValue>> params;
  };
  const Case cases[] = {
      {3, {{1, ParamValue::Slider(0.5)}, {7, ParamValue::Menu(2)}}},  // flip, displacement 0
      {6, {{1, ParamValue::Slider(0)}, {7, ParamValue::Menu(2)}}},    // louvers, one slat
      {5,
       {{1, ParamValue::Slider(0)}, {2, ParamValue::Slider(0)}, {4, ParamValue::Slider(0)}, {8, ParamValue::Menu(2)}}},
      {10, {{1, ParamValue::Slider(0)}, {3, ParamValue::Slider(0)}, {7, ParamValue::Menu(2)}}},  // one ring
      {12, {{1, ParamValue::Slider(0)}, {3, ParamValue::Slider(0)}, {5, ParamValue::Check(false)},
            {10, ParamValue::Menu(2)}}},  // twist, one strip
  };
  for (const Case& c : cases) {
    auto effect = Make(c.index);
    ParamHost host(*effect);
    for (const auto& [i, v] : c.params) host.Set(i, v);
    Frames f(40, 30);
    ASSERT_TRUE(f.Render(*effect, host, 0.5));
    int zero = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) zero += f.out.At(x, y) == 0;
    EXPECT_GT(zero, 40 * 30 * 9 / 10) << c.index;
    // A quarter of the way the card still covers the middle.
    ASSERT_TRUE(f.Render(*effect, host, 0.25));
    EXPECT_NE(f.out.At(20, 15), 0u) << c.index;
  }
}

TEST(FlyAway, TurnsAndFliesTowardsTheTarget) {
  // Distance 0 still flies 10 t e back; no extra turns, so the X spin is
  // whole: at t = 0.5 (e = 1) pi/4 about Y, then pi/2 about X.
  const Matrix4 m = D3DFlyAway::WorldTransform(0.5, 0, 0.5, 0.5, 16.0 / 9);
  const Vec3 o = m.TransformPoint(Vec3{0, 0, 0});
  EXPECT_NEAR(o.x, 0, 1e-12);
  EXPECT_NEAR(o.y, 0, 1e-12);
  EXPECT_NEAR(o.z, -5, 1e-12);
  const Vec3 x = m.TransformPoint(Vec3{1, 0, 0}).Subtract(o);
  EXPECT_NEAR(x.x, std::cos(kPi / 4), 1e-12);
  EXPECT_NEAR(x.y, std::sin(kPi / 4), 1e-12);
  EXPECT_NEAR(x.z, 0, 1e-12);
  // Distance 1 at t = 1: D = 100 towards the target's side.
  const Matrix4 away = D3DFlyAway::WorldTransform(1, 1, 1, 1, 2);
  EXPECT_NEAR(away.m[0][3], 0.3 * 0.5 * 2 * 100, 1e-9);
  EXPECT_NEAR(away.m[1][3], -0.3 * 0.5 * 100, 1e-9);
  EXPECT_NEAR(away.m[2][3], -100, 1e-9);
}

TEST(FlyAway, ReverseArrivesAndVanishFades) {
  auto effect = Make(4);
  ParamHost host(*effect);
  host.Set(4, ParamValue::Check(true));
  Frames f(32, 20);
  ASSERT_TRUE(f.Render(*effect, host, 0));
  EXPECT_TRUE(f.OutEquals(f.a));
  ASSERT_TRUE(f.Render(*effect, host, 1));
  EXPECT_TRUE(f.OutEquals(f.b));
  // Vanish at t = 1 - e: almost only the background (A when reversed... B here).
  host.Set(4, ParamValue::Check(false));
  ASSERT_TRUE(f.Render(*effect, host, 0.999));
  for (int x = 0; x < 32; ++x) {
    const uint32_t got = f.out.At(x, 10), want = f.b.At(x, 10);
    for (int k = 0; k < 32; k += 8) EXPECT_NEAR(double((got >> k) & 255), double((want >> k) & 255), 2) << x;
  }
}

TEST(MagicCarpet, CurlSwirlAndWave) {
  const double d = 0.01;  // delay 0
  EXPECT_NEAR(D3DWave::Depth(d, 1, d, 5), kPi / 2, 1e-12);  // curled fully at once
  EXPECT_NEAR(D3DWave::Depth(d / 2, -1, d, 5), -kPi / 4, 1e-12);
  EXPECT_NEAR(D3DWave::Depth(1, 0.7, d, 5), 0, 1e-12);  // flat again at the end
  const double w = 0.5, e = d + w * (1 - d);
  EXPECT_NEAR(D3DWave::Depth(e, 1, d, 5), std::sin(kPi / 2 - 2.5) * 0.75, 1e-12);
  EXPECT_EQ(D3DWave::Swirl(e, d, 0), 0);  // slope 0.5: no swirl
  EXPECT_NEAR(D3DWave::Swirl(e, d, 1), kPi, 1e-12);
  EXPECT_EQ(D3DWave::Swirl(d / 2, d, 1), 0);
}

TEST(PageTurn, CurlAccumulatesFromTheHeldEdge) {
  ::effectlib::testing::TestImage tex(80, 80);
  const auto strips = [&](bool x) {
    return QuadMeshCreator()
        .CreateGrid(80, 80, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, x ? 40 : 1, x ? 1 : 40, &tex.buffer(),
                    &tex.buffer(), 3, false)
        .GetFaces();
  };
  struct Case {
    bool x_strips, last_held, backwards;
    double c;
    double free_turn;  // signed turn of the free end
  };
  const double beta = 0.5 * kPi / 39;
  const Case cases[] = {
      {true, false, false, 0.5, 40 * beta}, {true, false, true, 0.5, -40 * beta}, {true, true, false, 0.5, -40 * beta},
      {false, false, false, 0.5, 40 * beta}, {false, true, true, 0.5, 40 * beta},
      // Past half the first hinge takes the spare angle: 40 beta + pi/2 - beta at c = 1.
      {true, false, false, 1, 40 * kPi / 39 + kPi / 2 - kPi / 39},
  };
  for (const Case& c : cases) {
    std::vector<QuadFace> page = strips(c.x_strips);
    ASSERT_EQ(page.size(), 40u);
    D3DPageCurl::Curl(page, c.c, c.x_strips, c.last_held, c.backwards);
    const QuadFace& free_end = page[c.last_held ? 0 : 39];
    // The free strip's edge across the hinges, turned by the total angle.
    const Vec3 a = free_end.vertices()[0], b = free_end.vertices()[c.x_strips ? 1 : 3];
    const Vec3 along = b.Subtract(a);
    const double len = std::sqrt(along.Dot(along));
    const double across = c.x_strips ? along.x : -along.y;
    // Lifting towards the eye is positive for both.
    const double turned = std::atan2(along.z, across);
    EXPECT_NEAR(std::remainder(turned - c.free_turn, 2 * kPi), 0, 1e-9) << c.x_strips << c.last_held << c.backwards;
    EXPECT_GT(len, 0);
  }
  std::vector<QuadFace> one = strips(true);
  one.resize(1);
  const std::vector<Vec3> before = one[0].vertices();
  D3DPageCurl::Curl(one, 0.7, true, false, false);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(one[0].vertices()[k].z, before[k].z);
}

TEST(RotatingFrames, RingOfACell) {
  EXPECT_EQ(D3DRings::RingOf(5, 0, 3), 0);
  EXPECT_EQ(D3DRings::RingOf(5, 1, 3), 1);
  EXPECT_EQ(D3DRings::RingOf(5, 2, 2), 2);
  EXPECT_EQ(D3DRings::RingOf(5, 4, 1), 0);
  EXPECT_EQ(D3DRings::RingOf(1, 0, 0), 0);
}

}  // namespace
}  // namespace effectlib::kelvoran
