// Every transition under hostile conditions: refused memory, tiny and
// mismatched frames, bottom-up rows, extreme and NaN cells, every sixteenth
// of the transition; and the fixture's committed hashes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "effectlib/framework/tests/rationed_allocator.h"
#include "effectlib/blends/tests/mixolve_fixture.h"
#include "effectlib/blends/tests/render.h"

namespace effectlib::mixolve::testing {
namespace {

namespace host = fxhost::effectlib;

// Compares each run under a limited allocation budget with a run of the same inputs that is
// offered no allocator, so no expected picture has to be stored. The run must still report success
// when memory is refused; only the picture may fall back.
TEST(MixolveRobustness, RefusedMemoryGivesThePartResultWithoutLeaks) {
  // Per transition: the allocations a frame takes, what the destination holds
  // when any of them is refused.
  enum Fallback { kCrossfade, kUnchanged, kNone };
  // `needs` is the smallest budget that must give the full picture; `crossfade` is the x handed to
  // CrossfadeOf, read only where the fallback is C. A transition with `needs` 0 never reaches its
  // fallback, as every budget covers it.
  struct Case {
    int index, needs;
    Fallback fallback;
    float crossfade;
  };
  const Case cases[] = {
      {kColormelt, 4, kCrossfade, 0.34f}, {kContrast, 0, kNone, 0.64f},    {kDuochrome, 0, kNone, 0.5f},
      {kGlow, 4, kCrossfade, 0.44f},      {kHalo, 4, kCrossfade, 0.5f},    {kMetallic, 0, kNone, 0.45f},
      {kSketch, 1, kCrossfade, 0.5f},     {kVivid, 2, kNone, 0.5f},        {kGlowingFog, 0, kNone, 0.71f},
      {kColorThreshold, 1, kUnchanged, 0.5f},
  };
  for (const Case& c : cases) {
    // The canvas value is what tells an untouched destination from a drawn one in the kUnchanged
    // case, so the renders and the expected vector must share 0x3C.
    Render full(19, 13, 0x3C);
    ASSERT_TRUE(full.Run(c.index, 0.4)) << c.index;
    // Budgets run one past the largest `needs`, 4. For kGlow, 0 to 3 expect the crossfade at 0.44,
    // while 4 and 5 expect the full picture.
    for (int budget = 0; budget <= 5; ++budget) {
      effectlib::testing::RationedAllocator memory(budget);
      memory.PadRows(4);
      Render run(19, 13, 0x3C);
      run.allocator = &memory;
      ASSERT_TRUE(run.Run(c.index, 0.4)) << c.index << " " << budget;
      EXPECT_EQ(memory.live, 0) << c.index << " " << budget;
      if (budget >= c.needs) {
        EXPECT_EQ(run.out, full.out) << c.index << " " << budget;
      } else if (c.fallback == kCrossfade || (c.index == kVivid && budget == 0)) {
        // Vivid is marked kNone yet expects the crossfade at budget 0; at budget 1 it matches no
        // branch here and is compared after the loop instead.
        EXPECT_EQ(run.out, CrossfadeOf(run, 0.4, c.crossfade)) << c.index << " " << budget;
      } else if (c.fallback == kUnchanged) {
        EXPECT_EQ(run.out, std::vector<uint8_t>(run.out.size(), 0x3C)) << c.index << " " << budget;
      }
    }
  }
  // Vivid without its edge image: the frame as if Detail were 0.
  effectlib::testing::RationedAllocator one(1);
  Render vivid(19, 13), plain(19, 13);
  vivid.allocator = &one;
  ASSERT_TRUE(vivid.Run(kVivid, 0.5, {{2, S(0.9f)}}));
  ASSERT_TRUE(plain.Run(kVivid, 0.5, {{2, S(0)}}));
  EXPECT_EQ(vivid.out, plain.out);
}

// Frames with guard bytes all round: sources bottom-up, the destination in a
// wider, taller buffer.
struct Guarded {
  int aw, ah, dw, dh;
  // `a` must stay declared before `b`, whose initialiser reads it. Reversing single bytes also
  // reverses the channels within a pixel, unlike the `b` of Render, which swaps them back.
  std::vector<uint8_t> a, b, out;
  static constexpr uint8_t kGuard = 0xA5;
  Guarded(int w, int h, int out_w, int out_h)
      : aw(w), ah(h), dw(out_w), dh(out_h), a(host::FixturePicture(w, h)), b(a.rbegin(), a.rend()),
        out(static_cast<size_t>(out_w + 2) * 4 * (out_h + 2), kGuard) {}
  bool Run(IVideoEffect* e, IVideoHost* params, double p) {
    // Row 0 of the frame is the last row in memory and the negative stride walks back: at 5 x 4
    // the pointer starts at byte 60 and row 3 lies at byte 0.
    VideoFrame fa = host::MakeFrame(a.data() + static_cast<size_t>(ah - 1) * aw * 4, aw, ah, -aw * 4);
    VideoFrame fb = host::MakeFrame(b.data() + static_cast<size_t>(ah - 1) * aw * 4, aw, ah, -aw * 4);
    const int stride = (dw + 2) * 4;
    // Skips one guard row and one guard pixel: with dw = 9 the stride is 44 and the picture starts
    // at byte 48.
    VideoFrame fo = host::MakeFrame(out.data() + stride + 4, dw, dh, stride);
    const FrameInfo info = host::MakeFrameInfo(p, 2.0 * p, 25.0);
    return e->Process(params, &fa, &fb, &fo, &info);
  }
  // Reads the first byte of each pixel in the one-pixel border; the picture inside is free to
  // change.
  bool GuardsIntact() const {
    const int stride = (dw + 2) * 4;
    for (int y = 0; y < dh + 2; ++y)
      for (int x = 0; x < dw + 2; ++x)
        if ((y == 0 || y == dh + 1 || x == 0 || x == dw + 1) && out[static_cast<size_t>(y) * stride + x * 4] != kGuard)
          return false;
    return true;
  }
};

// Every cell of a kind set to one hostile value: NaN, infinities, huge and
// negative numbers, colours with the top byte set, menu items far outside.
void SetAll(host::ParamTableHost& params, const host::EffectDescription& d, float v) {
  for (size_t k = 0; k < d.params.size(); ++k) {
    const int kind = d.params[k].kind;
    // NaN > 0 is false, so NaN picks menu item -7 just as zero and negative values do; positive
    // values pick 1 << 30. Colours ignore `v`.
    params.Set(static_cast<int>(k), kind == kKindColour ? ParamValue::Word(0xFFFFFFFFu)
                                    : kind == kKindMenu ? ParamValue::Menu(v > 0 ? 1 << 30 : -7)
                                                        : ParamValue::Slider(v));
  }
}

TEST(MixolveRobustness, EverySixteenthOnSmallAndMismatchedFrames) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  IEffectLibrary* lib = NewLibrary();
  // In 5 x 4 to 9 x 7 the destination is larger than the sources, in 6 x 6 to 4 x 3 smaller; the
  // other sizes match.
  const struct {
    int w, h, dw, dh;
  } sizes[] = {{1, 1, 1, 1}, {2, 1, 2, 1}, {1, 3, 1, 3}, {3, 3, 3, 3}, {5, 4, 9, 7}, {17, 9, 17, 9}, {6, 6, 4, 3}};
  for (int index = 0; index < kEffectCount; ++index) {
    IVideoEffect* e = lib->CreateEffect(index);
    const host::EffectDescription d = host::Describe(e);
    // One effect object draws all four sets, 4 x 7 x 17 = 476 frames, so state kept from one size
    // or set would meet the next.
    for (int set = 0; set < 4; ++set) {
      host::ParamTableHost params(d.params);  // set 0: the defaults
      if (set > 0) SetAll(params, d, set == 1 ? nan : set == 2 ? inf : -1e30f);
      for (const auto& s : sizes) {
        for (int k = 0; k <= 16; ++k) {
          // Fresh buffers for each step, so a damaged guard is reported at the step that caused
          // it.
          Guarded g(s.w, s.h, s.dw, s.dh);
          ASSERT_TRUE(g.Run(e, &params, k / 16.0)) << index << " " << s.w << "x" << s.h << " " << k << " set " << set;
          ASSERT_TRUE(g.GuardsIntact()) << index << " " << s.w << "x" << s.h << " " << k << " set " << set;
        }
      }
    }
    e->Release();
  }
  lib->Release();
}

TEST(MixolveRobustness, ExtremeAndNanCells) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  IEffectLibrary* lib = NewLibrary();
  for (int index = 0; index < kEffectCount; ++index) {
    IVideoEffect* e = lib->CreateEffect(index);
    const host::EffectDescription d = host::Describe(e);
    for (float v : {nan, inf, -inf, -5.0f, 1e30f, 0.0f, 1.0f}) {
      host::ParamTableHost params(d.params);
      SetAll(params, d, v);
      for (double p : {0.0, 0.3, 0.5, 1.0}) {
        // Same pictures and cells in separate buffers, drawn one after the other by one effect: a
        // result that hung on bytes outside the sources or on the previous frame could differ
        // between the two.
        Guarded g(13, 11, 13, 11), again(13, 11, 13, 11);
        ASSERT_TRUE(g.Run(e, &params, p)) << index << " " << v;
        ASSERT_TRUE(again.Run(e, &params, p));
        EXPECT_TRUE(g.GuardsIntact()) << index << " " << v;
        EXPECT_EQ(g.out, again.out) << index << " " << v << " " << p;  // no stray reads
      }
    }
    e->Release();
  }
  lib->Release();
}

TEST(MixolveRobustness, MissingFramesAreRefused) {
  IEffectLibrary* lib = NewLibrary();
  std::vector<uint8_t> px(48, 3);
  // Both frames lie over the same 48 bytes, 3 x 4 pixels of 4 bytes or 4 x 4 pixels of 3, so one
  // comparison of `px` catches a write through either.
  VideoFrame four = host::MakeFrame(px.data(), 3, 4, 12), three = host::MakeFrame(px.data(), 4, 4, 12, 3);
  host::ParamTableHost params({});
  const FrameInfo info = host::MakeFrameInfo(0.5, 0, 0);
  for (int index = 0; index < kEffectCount; ++index) {
    IVideoEffect* e = lib->CreateEffect(index);
    EXPECT_FALSE(e->Process(&params, nullptr, &four, &four, &info)) << index;
    EXPECT_FALSE(e->Process(&params, &four, nullptr, &four, &info)) << index;
    EXPECT_FALSE(e->Process(&params, &four, &four, nullptr, &info)) << index;
    EXPECT_FALSE(e->Process(&params, &four, &three, &four, &info)) << index;
    EXPECT_FALSE(e->Process(&params, &four, &four, &four, nullptr)) << index;
    EXPECT_EQ(px, std::vector<uint8_t>(48, 3)) << index;
    e->Release();
  }
  IVideoEffect* refresh = lib->CreateEffect(kColorThreshold);
  // The null host is tried on this one transition, with all other arguments valid.
  EXPECT_FALSE(refresh->Process(nullptr, &four, &four, &four, &info));
  refresh->Release();
  lib->Release();
}

// The same fixture gives these bytes natively and from Mixolve.dll under Wine.
TEST(MixolveRobustness, FixtureHashes) {
  // The table is indexed by factory index, so its order must follow the factory's. A mismatch
  // prints the computed hash in hex.
  for (int index = 0; index < kEffectCount; ++index) {
    Render defaults(fixture::kWidth, fixture::kHeight);
    ASSERT_TRUE(defaults.Run(index, fixture::kProgress));
    Render first(fixture::kWidth, fixture::kHeight);
    ASSERT_TRUE(first.Run(index, fixture::kProgress, {}, 0));
    const uint64_t a = host::Fnv1a(defaults.out.data(), defaults.out.size());
    const uint64_t b = host::Fnv1a(first.out.data(), first.out.size());
    EXPECT_EQ(a, fixture::kHashes[index].defaults) << index << std::hex << " 0x" << a;
    EXPECT_EQ(b, fixture::kHashes[index].first_preset) << index << std::hex << " 0x" << b;
  }
}

}  // namespace
}  // namespace effectlib::mixolve::testing
