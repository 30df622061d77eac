// Line drawing, pastel sketch, metallic and hand drawn: the neutral settings
// and exact values their descriptions give.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "effectlib/artistic/hand_drawn.h"
#include "platform/imaging/simd.h"
#include "effectlib/artistic/tests/render.h"

namespace effectlib::pictova::testing {
namespace {

void ExpectEvery(const Render& run, const uint8_t (&px)[3], const char* what) {
  for (size_t i = 0; i < run.out.size(); i += 4) {
    for (int c = 0; c < 3; ++c) ASSERT_EQ(run.out[i + c], px[c]) << what << " pixel " << i / 4;
    ASSERT_EQ(run.out[i + 3], run.source[i + 3]) << what;  // the picture's alpha
  }
}

TEST(Linedrawing, FlatPictureIsPaperOrTheContrastFloor) {
  struct Case {
    float contrast;
    uint8_t px[3];  // blue, green, red
  } cases[] = {
      {0.5f, {255 * 0x30 >> 8, 255 * 0x20 >> 8, 255 * 0x10 >> 8}},  // X = 1: table[0] = 0, paper x 255 / 256
      {0.0f, {(114 * 0x60 + 141 * 0x30) >> 8, (114 * 0x50 + 141 * 0x20) >> 8, (114 * 0x40 + 141 * 0x10) >> 8}},
  };
  for (const Case& c : cases) {
    Render run(9, 7);
    run.Flat(100, 150, 200, 66);
    ASSERT_TRUE(run.Run(kLinedrawing, {{0, C(0x302010)}, {1, C(0x605040)}, {3, S(c.contrast)}}));
    ExpectEvery(run, c.px, "flat");
  }
}

TEST(Linedrawing, HardContrastTurnsEdgesToInk) {
  // A bright square on black: the Laplacian is strong along its rim only.
  Render run(12, 12);
  run.Flat(0, 0, 0, 255);
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x) std::fill_n(&run.source[(y * 12 + x) * 4], 3, uint8_t{255});
  ASSERT_TRUE(run.Run(kLinedrawing, {{0, C(0xFFFFFF)}, {1, C(0x000000)}, {2, S(1.0f)}, {3, S(1.0f)}}));
  EXPECT_EQ(run.Out(1, 1)[0], 254);  // far from the square: paper (255 x 255 >> 8)
  EXPECT_EQ(run.Out(3, 5)[0], 0);    // just outside the rim: ink
  EXPECT_EQ(run.Out(0, 0)[0], run.Out(1, 1)[0]);  // the ring repeats its neighbour
}

TEST(Pastelsketch, BlendOneKeepsThePictureAndBlendZeroIsTwoColours) {
  Render keep(14, 10);
  ASSERT_TRUE(keep.Run(kPastelsketch, {{3, S(1.0f)}}));
  for (int y = 1; y < 9; ++y)
    for (int x = 1; x < 13; ++x) ASSERT_TRUE(std::equal(keep.In(x, y), keep.In(x, y) + 4, keep.Out(x, y)));
  EXPECT_TRUE(std::equal(keep.Out(1, 1), keep.Out(1, 1) + 4, keep.Out(0, 0)));

  Render flat(14, 10);
  flat.Flat(10, 20, 30, 40);
  ASSERT_TRUE(flat.Run(kPastelsketch, {{0, C(0x112233)}, {2, S(0.0f)}, {3, S(0.0f)}}));
  const uint8_t paper[3] = {0x11, 0x22, 0x33};
  ExpectEvery(flat, paper, "paper");
}

TEST(Metallic, MetalZeroScalesThePictureAndABlackPixelMeetsHalfShine) {
  Render copy(11, 9);
  ASSERT_TRUE(copy.Run(kMetallic, {{4, S(0.0f)}, {5, S(1.0f)}}));
  EXPECT_EQ(copy.out, copy.source);
  Render half(11, 9);
  ASSERT_TRUE(half.Run(kMetallic, {{4, S(0.0f)}, {5, S(0.5f)}}));
  for (size_t i = 0; i < half.out.size(); ++i) {
    ASSERT_EQ(half.out[i], i % 4 == 3 ? half.source[i] : half.source[i] / 2) << i;
  }
  Render black(3, 2);
  black.Flat(0, 0, 0, 90);
  ASSERT_TRUE(black.Run(kMetallic, {{0, C(0xFFFFFF)}, {1, S(1.0f)}, {2, S(0.0f)}, {3, S(0.0f)}, {4, S(1.0f)},
                                    {5, S(0.0f)}}));
  const uint8_t px[3] = {127, 127, 127};  // T = 128, x 255 / 256
  ExpectEvery(black, px, "black");
}

TEST(Metallic, ShineZeroIsASmoothBrighteningWithTheBrightness) {
  Render run(16, 12);
  ASSERT_TRUE(run.Run(kMetallic, {{0, C(0xFFFFFF)}, {1, S(0.0f)}, {4, S(0.5f)}, {5, S(0.0f)}}));
  for (size_t i = 0; i < run.out.size(); i += 4) {
    const double v = (run.source[i] + run.source[i + 1] + run.source[i + 2]) * 0.0013020833333333333;
    const long double t = (v + 0.5L) * 0.5 * 256;  // T with no band term
    const int expected = std::min(255, static_cast<int>(255 / 256.0 * t));
    for (int c = 0; c < 3; ++c) ASSERT_EQ(run.out[i + c], expected) << i;
  }
}

TEST(HandDrawn, ResetToNoneGivesThePicture) {
  Render run(31, 17, 0x5A);
  ASSERT_TRUE(run.Run(kHandDrawn, {}, 7));  // "Reset to None"
  EXPECT_EQ(run.out, run.source);
}

TEST(HandDrawn, BlackStaysBlackAndWeakDetailsDrawNoLines) {
  Render black(9, 9);
  black.Flat(0, 0, 0, 0);
  ASSERT_TRUE(black.Run(kHandDrawn, {{2, S(0.0f)}, {4, S(1.0f)}}));
  for (size_t i = 0; i < black.out.size(); i += 4) ASSERT_EQ(black.out[i] | black.out[i + 1] | black.out[i + 2], 0);

  Render none(24, 18), weak(24, 18), strong(24, 18);
  ASSERT_TRUE(none.Run(kHandDrawn, {{2, S(0.0f)}, {4, S(1.0f)}}));
  ASSERT_TRUE(weak.Run(kHandDrawn, {{2, S(0.1f)}, {4, S(1.0f)}}));  // 10 x 0.1^3 = 0.01: no pencil layer
  ASSERT_TRUE(strong.Run(kHandDrawn, {{2, S(1.0f)}, {4, S(1.0f)}}));
  EXPECT_EQ(none.out, weak.out);
  EXPECT_NE(none.out, strong.out);

  // On black the dodge by a wholly dark blur is white paper: strong details
  // draw no line, and the half blend stays the blend without them.
  Render plain(12, 10), drawn(12, 10);
  plain.Flat(0, 0, 0, 0), drawn.Flat(0, 0, 0, 0);
  ASSERT_TRUE(plain.Run(kHandDrawn, {{2, S(0.0f)}, {4, S(0.5f)}}));
  ASSERT_TRUE(drawn.Run(kHandDrawn, {{2, S(1.0f)}, {4, S(0.5f)}}));
  EXPECT_EQ(drawn.out, plain.out);
}

// The colour step's lanes (four, and eight where the processor has them)
// against its plain loop, bit for bit: every colour once (rows of an odd
// width: a tail after the lanes), and random pixels at the extreme pulls; a
// value table reaching past 1 meets the clamp.
TEST(HandDrawn, FastPosteriseMatchesThePlainLoop) {
  std::mt19937 random(9);
  float values[256];
  for (float& v : values) v = std::uniform_real_distribution<float>(0.0f, 1.05f)(random);
  values[0] = 0.0f, values[255] = 1.0f;
  const int w = 4099;
  std::vector<uint8_t> s(4 * w), plain(4 * w), fast(4 * w);
  auto check = [&](float colour, auto pixel, int rows) {
    for (int row = 0; row < rows; ++row) {
      for (int x = 0; x < w; ++x) {
        const uint32_t c = pixel(row, x);
        for (int k = 0; k < 4; ++k) s[4 * x + k] = static_cast<uint8_t>(c >> (8 * k));
        plain[4 * x + 3] = fast[4 * x + 3] = static_cast<uint8_t>(random());
      }
      PosteriseRowPlain(s.data(), plain.data(), w, colour, values);
      for (bool wide : {false, true}) {
        fxi::AllowWideVectors(wide);
        std::fill(fast.begin(), fast.end(), 0);
        for (int x = 0; x < w; ++x) fast[4 * x + 3] = plain[4 * x + 3];
        PosteriseRow(s.data(), fast.data(), w, colour, values);
        fxi::AllowWideVectors(true);
        ASSERT_EQ(plain, fast) << colour << " row " << row << " wide " << wide;
      }
    }
  };
  const int every = (1 << 24) / w + 1;
  check(0.3f, [&](int row, int x) { return static_cast<uint32_t>(row * w + x) | 0xA5000000u; }, every);
  for (float colour : {0.001f, 0.5f, 0.999f}) check(colour, [&](int, int) { return random(); }, 64);
}

TEST(HandDrawn, FastPencilGreyMatchesThePlainStepsOnEveryColour) {
  for (uint32_t c = 0; c < (1u << 24); ++c) {
    const uint8_t px[3] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)};
    ASSERT_EQ(PencilGrey(px), PencilGreyPlain(px)) << std::hex << c;
  }
}

// The sketch's bytes pinned on every preset and the defaults: an odd size
// of random pixels, and pictures too small for the wide border (7 x 5) and
// for any filter window (3 x 2).
TEST(HandDrawn, BytesHoldOnEveryPresetAndSmallPictures) {
  const struct { int w, h; uint64_t hashes[11]; } cases[] = {
      {333, 217, {0x0e5ff2489097a0cau, 0x00ae6d8afa04ed35u, 0x2c0bbafc490793ecu,
                 0xcb66bc72b4905461u, 0x39c2b2649d8c9f92u, 0x5d7948bc69325475u,
                 0x4dd91bd513a944d5u, 0xecef91d5c79e5e0du, 0xbaceb97aff64ddf7u,
                 0xa6478f213d0abc85u, 0x9c5832dc0dc2ad02u}},
      {7, 5, {0xa2633174e35afc64u, 0x4d451edbdb201cfbu, 0x48553472f4390eb0u,
                 0xe28c88737d29922cu, 0x21bcb0ccca619d2au, 0xc678a874025fb4cbu,
                 0x9b4ba8a5e50360b8u, 0xad2f422d5302dfcfu, 0xcc0d99771cd1ecfdu,
                 0x8fa7105e0a90170fu, 0xbfdd15b606b42d34u}},
      {3, 2, {0x4386913c46ec0025u, 0xc719799e4e19866fu, 0x68ce58d87d93efc8u,
                 0x12499bd0491a7c50u, 0x3befb5fe2fd911d4u, 0x68ce58d87d93efc8u,
                 0x7bdbf76a644e336au, 0x68ce58d87d93efc8u, 0x6b825d4fd9d361dfu,
                 0xa5dd95727ed397c8u, 0xc719799e4e19866fu}},
  };
  for (const auto& c : cases)
    for (int preset = -1; preset < 10; ++preset) {
      Render run(c.w, c.h, 0x21);
      if (c.w == 333) {
        std::mt19937 random(5);
        for (uint8_t& b : run.source) b = static_cast<uint8_t>(random());
      }
      ASSERT_TRUE(run.Run(kHandDrawn, {}, preset));
      EXPECT_EQ(fxhost::effectlib::Fnv1a(run.out.data(), run.out.size()), c.hashes[preset + 1])
          << c.w << " x " << c.h << " preset " << preset;
    }
}

TEST(HandDrawn, NullHostIsRefused) {
  effectlib::IEffectLibrary* lib = NewLibrary();
  effectlib::IVideoEffect* e = lib->CreateEffect(kHandDrawn);
  std::vector<uint8_t> a(64, 1), b(64, 0);
  effectlib::VideoFrame fa = fxhost::effectlib::MakeFrame(a.data(), 4, 4, 16);
  effectlib::VideoFrame fb = fxhost::effectlib::MakeFrame(b.data(), 4, 4, 16);
  EXPECT_FALSE(e->Process(nullptr, &fa, nullptr, &fb, nullptr));
  EXPECT_EQ(b, std::vector<uint8_t>(64, 0));
  e->Release();
  lib->Release();
}

}  // namespace
}  // namespace effectlib::pictova::testing
