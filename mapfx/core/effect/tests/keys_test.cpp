#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "mapfx/core/effect/tests/test_effect.h"
#include "mapfx/core/params/keycurve.h"
#include "platform/base/le.h"

namespace {

constexpr int kA = CFxTestEffect::kAmount;

// An effect with frame count 101 whose amount has keys (time, value, word).
struct Keyed {
  CFxTestEffect e;
  explicit Keyed(std::initializer_list<std::tuple<double, double, uint32_t>> keys) {
    e.SetFrameCount(101);
    e.SetKeyMode(kA, 3);
    CFxParam* p = e.FindParam(kA);
    int k = 0;
    for (auto [t, v, w] : keys) {
      if (k == 0) {
        p->SetKeyDouble(0, v);
        p->SetKeyInterp(0, w);
      } else {
        double value = v;
        EXPECT_TRUE(p->InsertKey(k, t, &value, w));
      }
      ++k;
    }
  }
  double At(double progress) {
    double v = -1;
    EXPECT_TRUE(e.GetParamValue(kA, progress, &v));
    return v;
  }
};

TEST(KeyCurve, StraightWordsGiveTheLine) {
  for (uint32_t w : {kFxInterpStraight, kFxInterpDefault}) {
    Keyed k({{0, 0, w}, {1, 100, w}});
    EXPECT_NEAR(k.At(0.5), 50, 1e-9) << std::hex << w;
    EXPECT_NEAR(k.At(0.25), 25, 1e-9);
  }
}

TEST(KeyCurve, EvaluationCases) {
  const uint32_t ease = 0x00800080;  // handles (128/255, 0) out and (1 - 128/255, 1) in: slow-in, slow-out
  struct Case {
    const char* what;
    double u, va, vb;
    uint32_t w0, w1;
    double want;
  } cases[] = {
      {"equal values answer va without solving", 0.3, 10, 10, ease, ease, 10},
      {"u below 0.0001 answers va", 0.00005, 0, 100, ease, ease, 0},
      {"u above 0.9999 answers vb", 0.99995, 0, 100, ease, ease, 100},
      {"u is clamped", 7, 0, 100, ease, ease, 100},
      {"eased middle is symmetric", 0.5, 0, 100, ease, ease, 50},
  };
  for (const Case& c : cases) EXPECT_NEAR(EvalKeyCurveValue(c.u, c.va, c.w0, c.vb, c.w1), c.want, 1e-9) << c.what;
  // An ease starts slower than the line; the curve is point-symmetric about the middle.
  double q = EvalKeyCurveValue(0.25, 0, 0x00800080, 100, 0x00800080);
  double q3 = EvalKeyCurveValue(0.75, 0, 0x00800080, 100, 0x00800080);
  EXPECT_LT(q, 25);
  EXPECT_NEAR(q + q3, 100, 1e-9);
}

TEST(KeyCurve, QuadraticWhenHandleTimesSumTo170) {
  // byte 2 of w0 = 85, byte 0 of w1 = 85: a3 = 3A + 1 - 3B = 0, X(s) is quadratic.
  uint32_t w0 = 85u << 16, w1 = 85u;
  double v = EvalKeyCurveValue(0.3, 0, w0, 100, w1);
  EXPECT_GT(v, 0);
  EXPECT_LT(v, 100);
  // With value handles at 0 and 255 the line's handles put Y on the X curve: v = 100 u.
  EXPECT_NEAR(EvalKeyCurveValue(0.3, 0, w0 | (85u << 24), 100, w1 | (85u << 8)), 30, 1e-6);
}

TEST(KeyCurve, SolveCubicRootsAscend) {
  double a[4] = {-6, 11, -6, 1};  // (x-1)(x-2)(x-3)
  double r[3];
  int n = 0;
  SolveCubic(a, r, n);
  ASSERT_EQ(n, 3);
  EXPECT_NEAR(r[0], 1, 1e-9);
  EXPECT_NEAR(r[1], 2, 1e-9);
  EXPECT_NEAR(r[2], 3, 1e-9);
  double q[4] = {-4, 0, 1, 0};
  SolveCubic(q, r, n);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(r[0], -2, 1e-12);
  EXPECT_NEAR(r[1], 2, 1e-12);
  double none[4] = {1, 0, 1, 0};
  SolveCubic(none, r, n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(CubeRoot(-27), -3);
}

TEST(Keyframes, HeldValuesEndsAndRange) {
  Keyed k({{0, 10, kFxInterpStraight}, {0.5, 20, kFxInterpStraight}, {0.75, 40, kFxInterpStraight}});
  CFxParam* p = k.e.FindParam(kA);
  EXPECT_EQ(k.At(-0.1), 10);
  EXPECT_EQ(k.At(1.5), 40);
  EXPECT_EQ(k.At(0.875), 40);
  EXPECT_NEAR(k.At(0.625), 30, 1e-9);
  // Held: clear the interpolation flag; key 0's value holds until exactly key 1.
  fx::le::PutU32(const_cast<uint8_t*>(p->GetKeyBlock()) + 4, FxKeyTimes | FxKeyInterp);
  EXPECT_EQ(k.At(0.4999), 10);
  EXPECT_EQ(k.At(0.5), 20);
}

TEST(Keyframes, RampedValues) {
  CFxTestEffect e;
  e.FindParam(kA)->SetKeyDouble(0, 50);
  double out = 0;
  ASSERT_TRUE(e.GetRampedValue(kA, 0.5, &out));
  EXPECT_EQ(out, 25);
  ASSERT_TRUE(e.GetRampedValueInverse(kA, 1, &out));
  EXPECT_EQ(out, 1 / 51.0);

  Keyed k({{0, 50, kFxInterpStraight}, {0.5, 50, kFxInterpStraight}});
  ASSERT_TRUE(k.e.GetRampedValue(kA, 1, &out));
  EXPECT_NEAR(out, 50, 1e-6);  // bisection to 1e-9 in time; 0.5 * 50 over the segment + 50 * 0.5 after it
  ASSERT_TRUE(k.e.GetRampedValue(kA, 0.25, &out));
  EXPECT_NEAR(out, 12.5, 1e-6);
  EXPECT_FALSE(k.e.GetRampedValue(CFxTestEffect::kMode, 0.5, &out));
  EXPECT_NEAR(IntegrateKeyCurve(1, 0, kFxInterpStraight, 100, kFxInterpStraight), 50, 1e-6);
}

TEST(Keyframes, SplitKeepsTheCurve) {
  // Straight: the new key lies on the line.
  Keyed line({{0, 0, kFxInterpStraight}, {1, 100, kFxInterpStraight}});
  ASSERT_TRUE(line.e.InsertKeyAtProgress(kA, 0.5));
  EXPECT_EQ(line.e.GetKeyCount(kA), 3);
  EXPECT_NEAR(line.e.FindParam(kA)->GetKeyDouble(1), 50, 1e-9);
  EXPECT_NEAR(line.At(0.25), 25, 0.5);
  EXPECT_NEAR(line.At(0.75), 75, 0.5);

  const uint32_t ease = 0x00800080;
  Keyed eased({{0, 0, ease}, {1, 100, ease}});
  double before25 = eased.At(0.25), before75 = eased.At(0.75);
  ASSERT_TRUE(eased.e.InsertKeyAtProgress(kA, 0.5));
  EXPECT_NEAR(eased.At(0.25), before25, 1.0);  // within the rounding of the handle bytes
  EXPECT_NEAR(eased.At(0.75), before75, 1.0);
  EXPECT_FALSE(eased.e.InsertKeyAtProgress(kA, 0.5));  // a key is already there
  uint32_t w0 = 1, w1 = 2;
  EXPECT_EQ(SplitKeyCurve(0, w0, w1), kFxInterpStraight);
  EXPECT_EQ(w0 + w1, 3u);
}

TEST(Keyframes, InsertAfterLastAndOneFrame) {
  Keyed k({{0, 5, kFxInterpStraight}, {0.5, 9, kFxInterpStraight}});
  ASSERT_TRUE(k.e.InsertKeyAtProgress(kA, 0.8));
  EXPECT_EQ(k.e.FindParam(kA)->GetKeyDouble(2), 9);
  EXPECT_EQ(k.e.FindParam(kA)->GetKeyTime(2), 0.8);

  CFxTestEffect one;
  one.SetKeyMode(kA, 3);
  EXPECT_FALSE(one.InsertKeyAtProgress(kA, 0.5));  // one frame: every progress snaps to 0
  EXPECT_EQ(one.GetKeyCount(kA), 1);
}

TEST(Keyframes, ReverseMirrorsTimesValuesAndHandles) {
  Keyed k({{0, 1, 0x11223344}, {0.25, 2, 0x55667788}, {1, 3, 0x99AABBCC}});
  ASSERT_TRUE(k.e.ReverseKeys(kA));
  CFxParam* p = k.e.FindParam(kA);
  EXPECT_EQ(p->GetKeyTime(0), 0);
  EXPECT_EQ(p->GetKeyTime(1), 0.75);
  EXPECT_EQ(p->GetKeyTime(2), 1);
  EXPECT_EQ(p->GetKeyDouble(0), 3);
  EXPECT_EQ(p->GetKeyDouble(1), 2);
  EXPECT_EQ(p->GetKeyDouble(2), 1);
  EXPECT_EQ(p->GetKeyInterp(0), 0xBBCC99AAu);
  EXPECT_EQ(p->GetKeyInterp(1), 0x77885566u);
}

TEST(Keyframes, AutoKeyRule) {
  Keyed k({{0, 0, kFxInterpStraight}, {1, 100, kFxInterpStraight}});
  k.e.SetAutoKey(0);
  k.e.SetProgress(0.5);
  k.e.FindParam(kA)->SetCurrentKey(1);  // the current key is far from the current frame
  fx::le::PutF64(k.e.GetValueBuffer(kA), 7);
  k.e.TouchValue(kA);
  EXPECT_EQ(k.e.GetKeyCount(kA), 2);
  EXPECT_NEAR(fx::le::F64(k.e.GetValueBuffer(kA)), 50, 1e-9);  // the value at the progress comes back
  EXPECT_TRUE(k.e.IsModified());

  k.e.SetAutoKey(1);
  fx::le::PutF64(k.e.GetValueBuffer(kA), 7);
  k.e.TouchValue(kA);
  EXPECT_EQ(k.e.GetKeyCount(kA), 3);
  EXPECT_EQ(k.e.FindParam(kA)->GetKeyDouble(1), 7);
  EXPECT_EQ(k.e.GetSelectedParamID(), kA);

  // On the key's own frame the value goes into the key.
  k.e.SetProgress(1.0);
  k.e.FindParam(kA)->SetCurrentKey(2);
  fx::le::PutF64(k.e.GetValueBuffer(kA), 60);
  k.e.TouchValue(kA);
  EXPECT_EQ(k.e.FindParam(kA)->GetKeyDouble(2), 60);
}

TEST(Keyframes, PasteLineScalesByClampRanges) {
  // Amount (0..100) is alone in its group; X (-100..100) and Y (0..1) share group 4.
  Keyed k({{0, 10, kFxInterpStraight}, {0.5, 50, kFxInterpStraight}, {1, 100, kFxInterpStraight}});
  k.e.SelectParam(kA);
  ASSERT_TRUE(k.e.CopyKeyLine());
  k.e.SetKeyMode(CFxTestEffect::kOffsetX, 3);
  ASSERT_TRUE(k.e.CanPasteKeyLine(CFxTestEffect::kOffsetX));
  ASSERT_TRUE(k.e.PasteKeyLine());
  CFxParam* y = k.e.FindParam(CFxTestEffect::kOffsetY);
  CFxParam* x = k.e.FindParam(CFxTestEffect::kOffsetX);
  ASSERT_EQ(y->GetKeyCount(), 3);
  EXPECT_NEAR(y->GetKeyDouble(1), 0.5, 1e-12);   // 50 * (1 - 0) / (100 - 0)
  EXPECT_NEAR(x->GetKeyDouble(1), 50, 1e-12);    // a0 >= 0 takes X's -100 as 0: 50 * 100 / 100
  EXPECT_EQ(x->GetKeyTime(1), 0.5);
  EXPECT_EQ(y->GetKeyTime(2), 1.0);
}

TEST(Keyframes, CopyAndPasteOneKey) {
  Keyed k({{0, 10, 0x01020304}, {0.5, 70, 0x05060708}});
  CFxParam* p = k.e.FindParam(kA);
  k.e.SelectParam(kA);
  p->SetCurrentKey(1);
  ASSERT_TRUE(k.e.CopyKey());
  p->SetCurrentKey(0);
  ASSERT_TRUE(k.e.PasteKey());
  EXPECT_EQ(p->GetKeyDouble(0), 70);
  EXPECT_EQ(p->GetKeyInterp(0), 0x05060708u);
  EXPECT_TRUE(k.e.CanPasteKey(CFxTestEffect::kOffsetX));
  EXPECT_FALSE(k.e.CanPasteKey(CFxTestEffect::kMode));
}

}  // namespace
