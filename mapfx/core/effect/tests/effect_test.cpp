/*
 * Checks the base effect's progress arithmetic, clamping, callback rules, frame preparation and
 * control creation. The request counter, the update counter and the control factory are shared by
 * the whole process, so a test that uses them must reset them or account for their earlier state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mapfx/core/effect/tests/test_effect.h"

namespace {

TEST(EffectBase, ProgressAndFrames) {
  CFxEffect plain;
  EXPECT_EQ(plain.GetProgress(), 0.5);
  EXPECT_EQ(plain.GetFrameCount(), 1);
  plain.SetFrameCount(100);
  // The last frame index is 99: 0.5 * 99 = 49.5 goes up to frame 50, which reads back as 50 / 99.
  EXPECT_EQ(plain.GetProgress(), 50 / 99.0);
  EXPECT_EQ(plain.GetCurrentFrame(), 50);
  plain.SetFrameCount(4);
  EXPECT_EQ(plain.SnapProgress(0.333), 1 / 3.0);
  // Four frames are numbered 0 to 3. The refused frame 4 is still expected to move the progress to
  // 0.
  EXPECT_FALSE(plain.SetCurrentFrame(4));
  EXPECT_EQ(plain.GetProgress(), 0);
  EXPECT_TRUE(plain.SetCurrentFrame(3));
  EXPECT_EQ(plain.GetProgress(), 1);
  plain.SetFrameCount(-5);
  EXPECT_EQ(plain.GetFrameCount(), 4);
  plain.SetFrameCount(1);
  // With one frame, count - 1 is 0 and cannot serve as a divisor, so any progress, even NaN, has
  // to snap to 0.
  EXPECT_EQ(plain.SnapProgress(0.7), 0);
  EXPECT_EQ(plain.SnapProgress(std::nan("")), 0);
}

TEST(EffectBase, PixelAspectAndCallbacks) {
  CFxEffect e;
  // NaN compares false with both limits, so it needs a defined result: the lower limit, 0.1.
  struct Case {
    double in, kept;
  } cases[] = {{0.05, 0.1}, {25, 10}, {1.5, 1.5}, {std::nan(""), 0.1}, {-INFINITY, 0.1}, {INFINITY, 10}};
  for (const Case& c : cases) {
    e.SetPixelAspect(c.in);
    EXPECT_EQ(e.GetPixelAspect(), c.kept) << c.in;
  }
  auto fn = +[](int32_t, int32_t, void*, void*) { return 0; };
  int ctx = 0;
  EXPECT_FALSE(e.SetFrameCallback(fn, nullptr));
  EXPECT_FALSE(e.SetFrameCallback(nullptr, &ctx));
  EXPECT_TRUE(e.SetFrameCallback(fn, &ctx));
  // The call returns the flags it replaces, hence 0 first and 0x100 next.
  EXPECT_EQ(e.SetHostFlags(0x100), 0);
  EXPECT_EQ(e.SetHostFlags(0), 0x100);
}

// The vectors hold the pixels, so a Frames object must outlive its use by an effect. Passing wb
// narrows only the second frame's width; its row pitch stays w * 4.
struct Frames {
  std::vector<uint32_t> a, b, d;
  CFxFrame fa, fb, fd;
  Frames(int w, int h, int wb = -1) : a(w * h, 0xFF000000), b(w * h, 0xFFFFFFFF), d(w * h, 0) {
    fa.Init(w, h, w * 4, a.data(), 3);
    fb.Init(wb < 0 ? w : wb, h, w * 4, b.data(), 3);
    fd.Init(w, h, w * 4, d.data(), 3);
  }
};

int g_requests = 0;
int CountRequests(int32_t, int32_t, void*, void*) { return ++g_requests; }

TEST(EffectBase, PrepareFramesAsksTheHostOncePerFrame) {
  int ctx = 1;
  Frames narrow(8, 4, 6);
  CFxTestEffect e;
  e.SetFrameCount(10);
  e.SetFrameCallback(CountRequests, &ctx);
  g_requests = 0;
  e.BindFrames(&narrow.fa, &narrow.fb, &narrow.fd, -1);
  // The widths 8 and 6 disagree, and that must fail before the host is asked for anything.
  EXPECT_FALSE(e.PrepareFrames(3));
  EXPECT_EQ(g_requests, 0);

  Frames f(8, 4);
  e.BindFrames(&f.fa, &f.fb, &f.fd, -1);
  e.SetCurrentFrame(2);
  EXPECT_TRUE(e.PrepareFrames(3));
  // A second call on the same frame must not repeat the request.
  EXPECT_TRUE(e.PrepareFrames(3));
  EXPECT_EQ(g_requests, 1);
  EXPECT_EQ(e.GetLastFrame(), 2);
  e.SetAutoRender(0);
  e.SetCurrentFrame(3);
  EXPECT_TRUE(e.PrepareFrames(3));
  EXPECT_EQ(g_requests, 1);
  EXPECT_FALSE(e.PrepareFrames(0x10003));  // the views lack the lower-field-first bit
}

struct Counting : CFxControl {
    bool CreateFromDef(HWND, const void*) override { return true; }
    void SetParamID(int l) override { link = l; }
    int GetParamID() const override { return link; }
    int GetControlID() const override { return 77; }
    void UpdateValue() override { ++updates; }
    void UpdateKeyButton() override {}
    void SetOptions(int, int) override {}
    int link = 0;
    // Static, so the test can count updates without holding the object the factory made.
    static inline int updates = 0;
};

TEST(EffectBase, ControlsNeedAKnownKindAndAFactory) {
  CFxTestEffect e;
  EXPECT_FALSE(e.CreateControl(FxCtlSlider, 1, nullptr, nullptr));  // no factory yet
  FxSetControlFactory([](int) -> CFxControl* { return new Counting; });
  EXPECT_FALSE(e.CreateControl(1, 1, nullptr, nullptr));
  EXPECT_FALSE(e.CreateControl(13, 1, nullptr, nullptr));
  EXPECT_TRUE(e.CreateControl(FxCtlSlider, CFxTestEffect::kAmount, nullptr, nullptr));
  EXPECT_NE(e.FindControl(77), nullptr);
  EXPECT_TRUE(e.UpdateControl(CFxTestEffect::kAmount));
  EXPECT_FALSE(e.UpdateControl(CFxTestEffect::kMode));
  EXPECT_EQ(Counting::updates, 1);
  // The factory outlives this test; leaving it set would break the first expectation if the test
  // ran again.
  FxSetControlFactory(nullptr);
}

}  // namespace
