#include "effectlib/explosions/transitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effectlib/engine3d/tests/transition_fixture.h"

namespace effectlib::kaboral {
namespace {

using testing::ParamHost;
using Frames = testing::TransitionFrames;

enum { kDelay, kAmplitude, kFrequency, kOrientation, kFog, kGlow, kCrossFade, kBackground, kReverse };

QuadFace Strip() {
  return QuadFace({Vec3{-1, 1, 0.5}, Vec3{0.5, 1, 0.5}, Vec3{0.5, -0.25, 0.5}, Vec3{-1, -0.25, 0.5}}, TexRect{},
                  TexRect{}, nullptr, nullptr, 0);
}

TEST(Swing, WavesReplaceTheDepth) {
  struct Case {
    double a, b, c, d;
    bool vertical;
  } cases[] = {{1, 3, 0, 2, false}, {0.25, 7, 0.5, 5.9, true}, {0, 4, 0, 1, false}, {1, 0, 0, 3, true}};
  for (const Case& c : cases) {
    QuadMesh mesh;
    mesh.AddFace(Strip());
    D3DKnolls::WaveMesh(mesh, c.a, c.b, c.c, c.d, c.vertical);
    QuadFace face = Strip();
    D3DKnolls::WaveFace(face, c.a, c.b, c.c, c.d, c.vertical);
    for (int i = 0; i < 4; ++i) {
      const Vec3& v = mesh.faces()[0].vertices()[i];
      const double s = c.vertical ? v.y : v.x;
      EXPECT_EQ(v.z, c.a * c.d * std::sin(c.b * s + c.c));
      EXPECT_EQ(face.vertices()[i].z,
                c.d * std::sin(c.b * s + c.c + 2 * std::numbers::pi * c.a * c.b) * (1 - c.a));
      EXPECT_EQ(v.x, Strip().vertices()[i].x);
    }
  }
}

TEST(Swing, FlatStripsShowTheCrossFadedTexture) {
  // Amplitude 0 keeps the strips flat; cross-fade 0 switches from A to B
  // between eased progress 0.475 and 0.525, and the ease keeps 0.3 to 0.7
  // as they are. The strips' smoothed edges show the background menu's
  // image, so it is the image expected on the strips.
  D3DKnolls effect;
  ParamHost host(effect);
  host.SetSlider(kAmplitude, 0);
  host.SetSlider(kCrossFade, 0);
  Frames f(40, 24);
  ASSERT_TRUE(f.Render(effect, host, 0.3));
  EXPECT_EQ(f.out.At(13, 12), f.a.At(13, 12));
  host.Set(kBackground, ParamValue::Menu(1));
  ASSERT_TRUE(f.Render(effect, host, 0.7));
  EXPECT_EQ(f.out.At(13, 12), f.b.At(13, 12));
  ASSERT_TRUE(f.Render(effect, host, 0.5));
  EXPECT_NE(f.out.At(13, 12), f.a.At(13, 12));
  EXPECT_NE(f.out.At(13, 12), f.b.At(13, 12));
  // Glow above 0 whitens the finished frame.
  const uint32_t plain = f.out.At(13, 12);
  host.SetSlider(kGlow, 1);
  ASSERT_TRUE(f.Render(effect, host, 0.5));
  EXPECT_NE(f.out.At(13, 12), plain);
}


// The first stage of the wave (p = 0.5 eases to 0.5, below the delay
// d0 = 0.5 + 0.01f): every strip vertex lies at z = q amplitude sin(k x)
// with q = p / d0, amplitude 5.9 x 0.1 and k = 10 x 0.15708 (about pi / 2):
// the left edge recedes to z = -q amplitude, the right one comes forward
// past the frame; seen from the eye at 6.
TEST(Swing, TheWaveBendsTheStripsInDepth) {
  D3DKnolls effect;
  ParamHost host(effect);
  host.SetSlider(kDelay, 1);
  host.SetSlider(kAmplitude, 0.1f);
  host.SetSlider(kFrequency, 0.15708f);
  for (int i : {kFog, kGlow, kCrossFade}) host.SetSlider(i, 0);
  host.Set(kOrientation, ParamValue::Menu(0));
  host.Set(kBackground, ParamValue::Menu(1));
  Frames f(400, 300);
  ASSERT_TRUE(f.Render(effect, host, 0.5));
  const double q = 0.5 / (0.5f * 1.0f + 0.01f), amplitude = 5.9f * 0.1f, k = 10.0f * 0.15708f;
  const double left = q * amplitude * std::sin(-k), right = q * amplitude * std::sin(k);
  testing::ExpectDrawnQuad(f, f.b,
                           testing::Projected({{{-1, 1, left}, {1, 1, right}, {1, -1, right}, {-1, -1, left}}}, 6, 400, 300));
}

}  // namespace
}  // namespace effectlib::kaboral
