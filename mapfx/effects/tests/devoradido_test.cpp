/*
 * Checks a colour effect by rendering small frames and comparing the result with the source, with
 * another render or with numbers worked out by hand. Settings go in through the fixture's
 * SetValue, Render sends the frame through the export, and the returned Pixels are compared whole
 * or sample by sample. Each test that renders sets kClip to 0. Each test builds its own effects,
 * so no settings pass from one test to another.
 */
#include "mapfx/effects/devoradido.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "mapfx/core/image/image.h"

#include "mapfx/effects/tests/effect_fixture.h"

namespace fxeffects::test {
namespace {

using E = CFxZV;

// Gains and offsets on the three channels, after the multipliers of 1.
void Warp(CFxEffect& e, double gain, double o2, double o1, double o0) {
  // The gain is set on all three channels because the defaults scale by 1.5. The offset parameters
  // are named after the frame's channel numbers, so o2 goes to red and o0 to blue.
  for (int id : {E::kWarpR, E::kWarpG, E::kWarpB}) SetValue(e, id, gain);
  SetValue(e, E::kShiftR, o2);
  SetValue(e, E::kShiftG, o1);
  SetValue(e, E::kShiftB, o0);
}

// Keeps the largest gap over all four samples, alpha included, so 0 means identical pictures. The
// loops run over the size of a, so b must be at least as large.
int MaxDifference(const Pixels& a, const Pixels& b) {
  int d = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(a.At(x, y, c) - b.At(x, y, c)));
  return d;
}

// The frame is one flat colour, so a single pixel stands for the whole result. 1.5 x 200 = 300
// returns as 511 - 300 = 211, which means the fold repeats 255 at its turning point. Alpha 77
// would become 115 if the gain reached it.
TEST(DevorAdido, DefaultsScaleAndFoldEachColourChannel) {
  E e;
  SetValue(e, E::kClip, 0);
  Pixels a = Blank(8, 6, false);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      a.Set(x, y, 0, 200);
      a.Set(x, y, 1, 100);
      a.Set(x, y, 2, 0);
      a.Set(x, y, 3, 77);
    }
  const Pixels out = Render(e, a);
  EXPECT_EQ(out.At(3, 3, 0), 211);  // 1.5 x 200 folded back at 255
  EXPECT_EQ(out.At(3, 3, 1), 150);
  EXPECT_EQ(out.At(3, 3, 2), 0);
  EXPECT_EQ(out.At(3, 3, 3), 77);  // alpha unchanged
}

TEST(DevorAdido, WholePeriodsOfTheFoldSkipOrChangeNothing) {
  const Pixels a = Card(40, 30, false);
  struct Case {
    double gain, o2, o1, o0;
    bool same;  // the destination equals source A
  } cases[] = {
      {1.0, 2, 2, 2, true},      // skipped
      {0.999, 2, 2, 2, true},    // 0.999 counts as 1 for the skip
      {1.001, -3, -3, -3, true},
      {1.0, 1, 1, 2, true},      // the warp runs, whole periods leave every sample
      {0.999, 1, 1, 2, false},   // the warp runs and scales by 255/256
      {1.0, 1.5, 1.5, 1.5, false},
  };
  // A gain of 0.999 in 1/256 steps is 0.999 x 256 = 255.7, cut to 255. That darkens samples once
  // the warp really runs, which is why the same gain passes with offsets 2, 2, 2 but not with 1,
  // 1, 2.
  for (const Case& c : cases) {
    E e;
    SetValue(e, E::kClip, 0);
    Warp(e, c.gain, c.o2, c.o1, c.o0);
    EXPECT_EQ(Render(e, a) == a, c.same) << c.gain << ' ' << c.o2 << ' ' << c.o1 << ' ' << c.o0;
  }
}

// The mask mixes the source with an equal picture here, so the comparison is exact in both depths:
// the mix itself may not lose a single step.
TEST(DevorAdido, EffectMaskWithNothingElseGivesTheSource) {
  for (bool deep : {false, true}) {
    E e;
    SetValue(e, E::kClip, 0);
    Warp(e, 1.0, 3, 3, 3);
    SetValue(e, E::kAnimate, 1);
    SetValue(e, E::kProgress, 30);
    const Pixels a = Card(40, 30, deep);
    EXPECT_EQ(Render(e, a), a) << deep;
  }
}

TEST(DevorAdido, EachUseOfTheVeskerRendersItsOwnWay) {
  const Pixels a = Card(48, 36, false, 6);
  std::vector<Pixels> outs;
  for (int use = 0; use <= 4; ++use) {  // none, effect mask, warp, channel shift, both
    E e;
    SetValue(e, E::kClip, 0);
    Warp(e, 1.5, 0.25, 0.5, 0.75);  // offsets that are no whole periods: the map's share shows
    SetValue(e, E::kAnimate, use);
    SetValue(e, E::kProgress, 40);
    outs.push_back(Render(e, a));
  }
  // Five renders give ten pairs, and i and j in a failure message are the kAnimate values of the
  // two that came out alike.
  for (size_t i = 0; i < outs.size(); ++i)
    for (size_t j = i + 1; j < outs.size(); ++j) EXPECT_NE(outs[i], outs[j]) << i << ' ' << j;
}

TEST(DevorAdido, MixerAndActiveAreaShapeTheMask) {
  const Pixels a = Card(48, 36, false, 6);
  auto render = [&](int invert, int blurActive) {
    E e;
    SetValue(e, E::kClip, 0);
    Warp(e, 1, 1, 1, 1);
    SetValue(e, E::kAnimate, 2);
    SetValue(e, E::kBlur, 40);
    SetValue(e, E::kMixer, 50);
    SetValue(e, E::kInvertMixer, invert);
    SetValue(e, E::kBlurActive, blurActive);
    return Render(e, a);
  };
  // The other two renders each change one setting from this one, so a failure points at that
  // setting alone.
  const Pixels plain = render(0, 1);
  EXPECT_NE(render(1, 1), plain);
  EXPECT_NE(render(0, 0), plain);
}

TEST(DevorAdido, FieldsBlurWithTheirFactor) {
  E e;
  SetValue(e, E::kClip, 0);
  Warp(e, 1, 1, 1, 1);
  SetValue(e, E::kBlur, 40);
  Pixels a = Card(60, 48, false, 2);
  RenderOptions field;
  field.fieldFlags = 2;
  const Pixels out = Render(e, a, field);
  Pixels expected = Blank(60, 48, false);
  CFxImage src, dst;
  // Both images are laid over the Pixels buffers, so the blur below writes straight into expected.
  // The 240 is the row step, 60 pixels of 4 bytes, and 24 is the row count of one field of 48.
  src.Attach(60, 24, a.bytes.data(), 240, CFxImage::Color, 0, 8);
  dst.Attach(60, 24, expected.bytes.data(), 240, CFxImage::Color, 0, 8);
  src.SetScale(0x40000, 2);
  dst.SetScale(0x40000, 2);
  dst.SetSource(&src);
  // Works out to 0.4 x 60 / 240 = 0.1, then times 0.99 and 0.66, about 0.065. The 0.4 is the kBlur
  // value of 40 as a fraction.
  dst.BoxBlur(0.4f * 60 / 240 * 0.99f * 0.66f);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 60; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(out.At(x, y, c), expected.At(x, y, c)) << x << ',' << y;
}

TEST(DevorAdido, ConversionsThereAndBack) {
  E e;
  SetValue(e, E::kClip, 0);
  Warp(e, 1.0, 1, 1, 1);
  SetValue(e, E::kInput, 1);   // RGB to HSV
  SetValue(e, E::kOutput, 1);  // HSV to RGB
  const Pixels a = Card(40, 30, false);
  const Pixels out = Render(e, a);
  // The round trip must change something, or the conversions did not run, yet stay within 6 steps
  // of rounding loss.
  EXPECT_NE(out, a);
  EXPECT_LE(MaxDifference(out, a), 6);
  SetValue(e, E::kOutput, 0);
  EXPECT_GT(MaxDifference(Render(e, a), a), 6);  // left in HSV
}

TEST(DevorAdido, StandardBlendAtFullAmountShowsTheSource) {
  E e;
  SetValue(e, E::kClip, 0);
  const Pixels a = Card(40, 30, false);
  const Pixels warped = Render(e, a);
  SetValue(e, E::kBlendMode, 1);
  SetValue(e, E::kBlendAmount, 100);
  // The blend may round by one step, whereas an amount of 0 has to match the unblended render
  // exactly.
  EXPECT_LE(MaxDifference(Render(e, a), a), 1);
  SetValue(e, E::kBlendAmount, 0);  // at most 0.001: no blend
  EXPECT_EQ(Render(e, a), warped);
}

TEST(DevorAdido, CurvePresetSwitchesTheEffectMaskOn) {
  E e;
  EXPECT_EQ(e.OnControlCommand(kCurvePresetCommand), 1);
  EXPECT_EQ(GetInt(e, E::kAnimate), 1);
  EXPECT_EQ(e.OnControlCommand(10), 1);  // no controls: nothing to repaint
}

}  // namespace
}  // namespace fxeffects::test
