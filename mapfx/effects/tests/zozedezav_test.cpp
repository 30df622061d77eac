/*
 * Checks an effect that captures one rendered frame per period and blends between captures. These
 * tests pass no frame number, so progress comes from how often one instance has rendered, and a
 * fresh start needs a new E. Flat frames of distinct gray levels let a single pixel tell which
 * source is showing.
 */
#include "mapfx/effects/zozedezav.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "mapfx/effects/tests/effect_fixture.h"

namespace fxeffects::test {
namespace {

using E = CFxPTS;

// Stays within 20 to 219; Level(0) = 20, Level(1) = 57 and Level(4) = 168.
int Level(int f) { return (f * 37) % 200 + 20; }
Pixels Frame(int f, bool deep = false) { return Blank(8, 6, deep, static_cast<uint8_t>(Level(f))); }

TEST(ZozeDezaV, TheFirstFrameOutputsItself) {
  for (bool deep : {false, true}) {
    E e;
    SetValue(e, E::kTransition, 0);
    const Pixels a = Card(20, 10, deep, 4);
    EXPECT_EQ(Render(e, a), a) << deep;
  }
}

TEST(ZozeDezaV, CapturesEveryPeriodOfRenderedFrames) {
  for (int fields : {0, 1}) {
    E e;
    SetValue(e, E::kFields, fields);
    const int period = fields ? 40 : 20;
    // Runs up to i == period to see the wrap: render 20, or 40 with fields on, must read 0 again.
    for (int i = 0; i <= period; ++i) {
      Render(e, Frame(i));
      EXPECT_EQ(e.Counter(), i % period) << fields << ' ' << i;
    }
  }
}

TEST(ZozeDezaV, HardSwitchesExactlyPastTheMiddle) {
  E e;
  SetValue(e, E::kHold, 4);
  SetValue(e, E::kTransition, 0);
  SetValue(e, E::kHardness, 100);
  std::vector<int> out;
  for (int i = 0; i < 8; ++i) out.push_back(Render(e, Frame(i)).At(1, 1, 0));
  // Captures at renders 0 and 4: A = frame 0, B = frame 4 from render 4 on;
  // the live frame keeps a share of 1/256 in each of two mixes.
  EXPECT_NEAR(out[5], Level(0), 3);  // pos 1/4
  // Exactly half still shows A, so the switch needs a position above 1/2. Levels 20 and 168 lie
  // too far apart for the tolerance of 3 to confuse them.
  EXPECT_NEAR(out[6], Level(0), 3);  // pos 1/2
  EXPECT_NEAR(out[7], Level(4), 3);  // pos 3/4
}

TEST(ZozeDezaV, FilterOnlyWithoutTransitionPassesTheLiveFrame) {
  E e;
  SetValue(e, E::kFilterOnly, 1);
  SetValue(e, E::kTransition, 0);
  for (int i = 0; i < 3; ++i) {
    const Pixels a = Card(12, 8, false, i + 1);
    EXPECT_EQ(Render(e, a), a) << i;
  }
}

TEST(ZozeDezaV, KeyFlashesToTransparentBlack) {
  for (int key : {0, 1}) {
    E e;
    SetValue(e, E::kFilterOnly, 1);
    SetValue(e, E::kHold, 0);
    SetValue(e, E::kColour, 0x0000FF);  // red
    SetValue(e, E::kKey, key);
    Render(e, Frame(0));
    const Pixels out = Render(e, Frame(1));
    if (key) {
      EXPECT_EQ(out, Blank(8, 6, false, 0));
    } else {
      // Pixels are stored blue, green, red, alpha, so red is index 2 although the colour value
      // holds it in the low byte.
      EXPECT_GE(out.At(2, 2, 2), 254);  // red
      EXPECT_LE(out.At(2, 2, 0), 1);
      EXPECT_GE(out.At(2, 2, 3), 254);
    }
  }
}

TEST(ZozeDezaV, CompareNeedsTheHostFlags) {
  auto render = [](int hostFlags) {
    E e;
    SetValue(e, E::kCompare, 1);
    SetValue(e, E::kLive, 50);
    RenderOptions o;
    o.hostFlags = hostFlags;
    Render(e, Frame(0), o);
    return Render(e, Frame(1), o);
  };
  const Pixels plain = render(0), split = render(0x100);
  // Column 6 lies past the split and must match; column 1 turns to the live frame only with the
  // flag.
  EXPECT_EQ(plain.At(6, 2, 0), split.At(6, 2, 0));
  EXPECT_NE(plain.At(1, 2, 0), split.At(1, 2, 0));
  EXPECT_NEAR(split.At(1, 2, 0), Level(1), 1);
}

TEST(ZozeDezaV, OddPeriodsWriteTheWholeFrame) {
  const double odd[] = {std::numeric_limits<double>::quiet_NaN(), -5, 1e300, 60.4, 0};
  for (bool deep : {false, true})
    for (double hold : odd)
      for (double transition : odd) {
        E e;
        SetValue(e, E::kHold, hold);
        SetValue(e, E::kTransition, transition);
        SetValue(e, E::kHardness, std::numeric_limits<double>::quiet_NaN());
        SetValue(e, E::kFields, 1);
        for (int i = 0; i < 4; ++i) {
          const Pixels out = Render(e, Frame(i, deep));
          // Counts pixels still holding the 0xA5 (165) fill. The inputs have levels 20, 57, 94 and
          // 131, so neither they nor a blend of them gives 165.
          int canary = 0;
          for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) canary += out.At(x, y, 0) == (deep ? 0xA5A5 : 0xA5);
          EXPECT_EQ(canary, 0) << hold << ' ' << transition << ' ' << i;
        }
      }
}

TEST(ZozeDezaV, DeepFramesUseTheSameWeights) {
  E e8, e16;
  for (E* e : {&e8, &e16}) SetValue(*e, E::kMix, 40);
  for (int i = 0; i < 12; ++i) {
    const int v8 = Render(e8, Frame(i)).At(1, 1, 1);
    const int v16 = Render(e16, Frame(i, true)).At(1, 1, 1);
    // A byte v widens to v * 257 (255 becomes 65535), so the division brings both depths to one
    // scale.
    EXPECT_NEAR(v16 / 257.0, v8, 1.5) << i;
  }
}

}  // namespace
}  // namespace fxeffects::test
