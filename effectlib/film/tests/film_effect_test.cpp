/*
 * Checks the layer between an editor host and the pipeline: which rows it reads, what it answers
 * while Process runs, how frame records become slots and when a call is refused. Control passes
 * from the test into Process and back out to the host through GetParam, so some tests plant a host
 * that questions the effect from inside that callback. Destination buffers start filled with 0x5A,
 * which tells untouched bytes from written ones. Effects are released by the test itself, before
 * TearDown releases the library.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "effectlib/film/cinelka.h"
#include "effectlib/film/film_effect.h"
#include "effectlib/film/filters.h"
#include "effectlib/film/tests/film_host.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::cinelka {
namespace {

namespace host = fxhost::effectlib;
using testing::Picture;

// A library for the test's effects (the registry and generator started).
class FilmEffects : public ::testing::Test {
 protected:
  void SetUp() override { library_ = NewLibrary(); }
  void TearDown() override { EXPECT_EQ(library_->Release(), 0u); }
  IVideoEffect* Create(int index) { return library_->CreateEffect(index); }
  IEffectLibrary* library_ = nullptr;
};

// A source picture and a destination with their frame records. The records point into the two
// vectors, so resizing a vector or copying the struct would leave them pointing at the wrong
// memory.
struct Frames {
  int w, h;
  std::vector<uint8_t> a, out;
  VideoFrame fa, fo;
  // An out_width of 0 means the source's width and an out_stride of 0 means packed rows. The
  // buffer is sized by the larger of stride and row length: width 10 with stride 39 still gets 40
  // bytes a row.
  Frames(int width, int height, int out_width = 0, int out_stride = 0)
      : w(width), h(height), a(Picture(width, height)),
        out(static_cast<size_t>(std::max(out_stride, (out_width ? out_width : width) * 4)) * height, 0x5A) {
    fa = host::MakeFrame(a.data(), w, h, w * 4);
    const int ow = out_width ? out_width : w;
    fo = host::MakeFrame(out.data(), ow, h, out_stride ? out_stride : ow * 4);
  }
  bool Process(IVideoEffect* e, IVideoHost* host, double time = 1.0) {
    const FrameInfo info = host::MakeFrameInfo(0.5, time, 25);
    return e->Process(host, &fa, nullptr, &fo, &info);
  }
};

TEST_F(FilmEffects, EveryFilterAtItsDefaultsGivesTheSourceBack) {
  for (int i = 0; i < kEffectCount; ++i) {
    IVideoEffect* e = Create(i);
    host::ParamTableHost params(host::Describe(e).params);
    Frames f(33, 21);
    // No row is changed from its default, so the destination must equal the source byte for byte.
    ASSERT_TRUE(f.Process(e, &params, 4.2)) << i;
    EXPECT_EQ(f.out, f.a) << i;
    EXPECT_EQ(e->Release(), 0u);
  }
}

// Every own row a filter's map names is asked of the editor host with the
// kind of that row's descriptor; the rows named are exactly the map's.
TEST_F(FilmEffects, OwnRowsAreAskedWithTheirOwnKinds) {
  for (int i = 0; i < kEffectCount; ++i) {
    IVideoEffect* e = Create(i);
    const host::EffectDescription d = host::Describe(e);
    host::ParamTableHost params(d.params);
    Frames f(8, 6);
    ASSERT_TRUE(f.Process(e, &params));
    std::vector<int> expected;
    // Walked in the order of the listed parameters and compared as a sequence, so order and
    // repeats count: a row that feeds two settings is expected twice. Entries with a negative row
    // are not expected to reach the host.
    for (int k = 0; k < kListedParams; ++k)
      if (kFilmMaps[k][i].row >= 0) expected.push_back(kFilmMaps[k][i].row);
    EXPECT_EQ(params.reads(), expected) << i;
    ParamInfo info;
    for (int row : expected) {
      ASSERT_TRUE(e->GetParamInfo(row, &info));
      // A group row is only a frame around others and has no value to read.
      EXPECT_NE(info.kind, kKindGroup) << i << " row " << row;
    }
    EXPECT_EQ(e->Release(), 0u);
  }
}

TEST_F(FilmEffects, ExpressFeedsOneRowToSeveralSettings) {
  IVideoEffect* e = Create(3);
  host::ParamTableHost params(host::Describe(e).params);
  params.Set(1, ParamValue::Slider(0.7f));   // jitter
  params.Set(13, ParamValue::Slider(0.4f));  // scratches
  Frames f(16, 8);
  ASSERT_TRUE(f.Process(e, &params));
  // Read after Process has returned: the registry still holds the values that call put there.
  const FilmSettings s = LoadFilmSettings(Registry());
  EXPECT_EQ(s.y_jitter, 7);
  EXPECT_EQ(s.x_jitter, 7);
  double density = 0, depth = 0;
  // One row at 0.4 is read in two ways, as a percentage of 40 for the density and as a fraction of
  // 0.4 for the depth.
  Registry().GetPercentValue(701, density);
  Registry().GetPercentFraction(702, depth);
  EXPECT_FLOAT_EQ(static_cast<float>(density), 40);
  EXPECT_FLOAT_EQ(static_cast<float>(depth), 0.4f);
  // All three flags, 1 + 2 + 4 = 7, although this test sets no row for them.
  EXPECT_EQ(s.scratch_flags, kBlackScratches | kWhiteScratches | kThickScratches);
  EXPECT_EQ(s.flicker_rate, 6);
  EXPECT_EQ(e->Release(), 0u);
}

TEST_F(FilmEffects, HostSideAnswersOnlyDuringProcessAndOnlyListedNumbers) {
  IVideoEffect* e = Create(4);
  IVideoHost* side = nullptr;
  ASSERT_EQ(e->QueryInterface(kIidVideoHost, reinterpret_cast<void**>(&side)), S_OK);
  // The host side is an interface of its own at another address, so a caller must get it through
  // QueryInterface and not by casting the effect pointer.
  EXPECT_NE(static_cast<void*>(side), static_cast<void*>(e));
  ParamValue cell = ParamValue::Word(77);
  // No Process call is under way, so there is no editor host to ask and each number tried is
  // refused. The 77 shows that a refusal leaves the caller's cell alone.
  for (int index : {0, 13, 20, 21, -1}) EXPECT_FALSE(side->GetParam(index, &cell, kKindSlider)) << index;
  EXPECT_EQ(cell.word(), 77u);
  EXPECT_FALSE(side->Reserved4(1, 2, 3));
  EXPECT_EQ(side->Reserved5(1, 2), 0);

  // During Process the pipeline's requests reach the editor host; 21 and up do not.
  struct Probe final : IVideoHost {
    IVideoHost* side = nullptr;
    bool past_last = true, fixed = false, forwarded = false;
    HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
      if (fx::SameGuid(iid, kIidVideoAllocator)) {
        forwarded = true;
        *out = this;
        return S_OK;
      }
      *out = nullptr;
      return E_NOINTERFACE;
    }
    // The probe lives on the stack, so its reference count is a constant and deletes nothing.
    ULONG FXLIB_COM AddRef() override { return 1; }
    ULONG FXLIB_COM Release() override { return 1; }
    bool FXLIB_MEMBER GetParam(int, void*, int) override {
      // Questions the effect on the first read only; clearing the pointer below lets the later
      // reads of the same Process pass straight through.
      if (side != nullptr) {
        ParamValue c = ParamValue::Word(5);
        past_last = side->GetParam(21, &c, kKindSlider);
        // The cell holds 5 from before, so a word of 0 proves that the fixed value was written and
        // not merely that the call returned true.
        fixed = side->GetParam(14, &c, kKindCheck) && c.word() == 0;  // best signal: fixed off
        side = nullptr;
      }
      // Gives no value for any row; the render must still succeed.
      return false;
    }
    bool FXLIB_MEMBER Reserved4(int32_t, int32_t, int32_t) override { return false; }
    int32_t FXLIB_MEMBER Reserved5(int32_t, int32_t) override { return 42; }
    bool FXLIB_MEMBER Reserved6(int32_t, int32_t) override { return false; }
    void FXLIB_MEMBER Reserved7(int32_t, int32_t) override {}
  } probe;
  probe.side = side;
  Frames f(4, 4);
  ASSERT_TRUE(f.Process(e, &probe));
  EXPECT_FALSE(probe.past_last);
  EXPECT_TRUE(probe.fixed);
  side->Release();
  EXPECT_EQ(e->Release(), 0u);
}

TEST_F(FilmEffects, QueriesForOtherInterfacesGoToTheEditorHostOnlyWhileItRenders) {
  IVideoEffect* e = Create(1);
  struct Asker final : IVideoHost {
    IVideoEffect* effect = nullptr;
    HRESULT answer = E_FAIL;
    void* got = nullptr;
    HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
      *out = fx::SameGuid(iid, kIidVideoAllocator) ? this : nullptr;
      return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG FXLIB_COM AddRef() override { return 1; }
    ULONG FXLIB_COM Release() override { return 1; }
    bool FXLIB_MEMBER GetParam(int, void*, int) override {
      // Asked from inside Process, while the effect has a host to pass the query to. Clearing the
      // effect pointer makes it happen once.
      if (effect) answer = effect->QueryInterface(kIidVideoAllocator, &got), effect = nullptr;
      return false;
    }
    bool FXLIB_MEMBER Reserved4(int32_t, int32_t, int32_t) override { return false; }
    int32_t FXLIB_MEMBER Reserved5(int32_t, int32_t) override { return 0; }
    bool FXLIB_MEMBER Reserved6(int32_t, int32_t) override { return false; }
    void FXLIB_MEMBER Reserved7(int32_t, int32_t) override {}
  };
  // On the heap, so that the host can be destroyed while the effect lives on.
  auto asker = std::make_unique<Asker>();
  asker->effect = e;
  Frames f(4, 4);
  ASSERT_TRUE(f.Process(e, asker.get()));
  EXPECT_EQ(asker->answer, S_OK);
  // The effect hands back the host's own pointer, not a wrapper around it.
  EXPECT_EQ(asker->got, asker.get());
  asker.reset();  // the host is gone; the effect must not reach it
  // Starts non-null, so the check after the query proves that a failed one clears the result.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(e->QueryInterface(kIidVideoAllocator, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(e->QueryInterface(kIidVideoEffect, nullptr), E_FAIL);
  EXPECT_EQ(e->Release(), 0u);
}

TEST_F(FilmEffects, ASlotTooNarrowForItsRowsIsRefusedUntouched) {
  IVideoEffect* e = Create(4);
  host::ParamTableHost params(host::Describe(e).params);
  // Ten pixels of 4 bytes need 40 bytes a row, so 39 is the largest stride that must be refused.
  Frames f(10, 5, 10, 39);
  f.fo.stride = 39;
  const std::vector<uint8_t> before = f.out;
  EXPECT_FALSE(f.Process(e, &params));
  EXPECT_EQ(f.out, before);
  // A negative stride is held to the same minimum by its size, here on the source while the
  // destination is valid again.
  f.fa.stride = -39;
  f.fo.stride = 40;
  EXPECT_FALSE(f.Process(e, &params));
  f.fa.stride = 40;
  // The columns run from 0 to 9, so 10 is the first start outside.
  f.fo.reserved[0] = 10;  // start column outside
  EXPECT_FALSE(f.Process(e, &params));
  EXPECT_EQ(f.out, before);
  const FrameInfo info = host::MakeFrameInfo(0.5, 1, 25);
  f.fo.reserved[0] = 0;
  // A missing source or missing frame information also ends the call with false before anything is
  // written.
  EXPECT_FALSE(e->Process(&params, nullptr, nullptr, &f.fo, &info));
  EXPECT_FALSE(e->Process(&params, &f.fa, nullptr, &f.fo, nullptr));
  EXPECT_EQ(f.out, before);
  EXPECT_EQ(e->Release(), 0u);
}

TEST_F(FilmEffects, ANarrowerDestinationTakesTheCommonArea) {
  IVideoEffect* e = Create(1);
  host::ParamTableHost params(host::Describe(e).params);
  params.Set(1, ParamValue::Slider(1));  // tint amount: every pixel changes
  params.Set(0, ParamValue::Colour(0x0000FF));
  Frames wide(12, 6);
  ASSERT_TRUE(wide.Process(e, &params));
  Frames narrow(12, 6, 7, 9 * 4);  // 7 wide, 2 spare pixels a row
  ASSERT_TRUE(narrow.Process(e, &params));
  for (int y = 0; y < 6; ++y) {
    // Seven pixels are 28 bytes; rows lie 36 bytes apart in the narrow buffer and 48 in the wide
    // one.
    EXPECT_EQ(0, std::memcmp(&narrow.out[static_cast<size_t>(y) * 36], &wide.out[static_cast<size_t>(y) * 48], 28)) << y;
    // Bytes 28 to 35 are the spare pixels past the width and must keep their filling.
    for (int k = 28; k < 36; ++k) EXPECT_EQ(narrow.out[static_cast<size_t>(y) * 36 + k], 0x5A) << y;
  }
  // Bottom-up rows: the same bytes in memory as a top-down frame.
  Frames flipped(12, 6);
  // The data pointer moves to the last row in memory, 5 * 48 = 240 bytes on, and the negative
  // stride walks back from there.
  flipped.fa.data += 5 * 48, flipped.fa.stride = -48;
  flipped.fo.data += 5 * 48, flipped.fo.stride = -48;
  ASSERT_TRUE(flipped.Process(e, &params));
  EXPECT_EQ(flipped.out, wide.out);
  EXPECT_EQ(e->Release(), 0u);
}

// The reserved words of a frame record are the column and row where its
// processed area starts.
TEST_F(FilmEffects, TheProcessedAreaStartsWhereTheRecordsSay) {
  IVideoEffect* e = Create(1);
  host::ParamTableHost params(host::Describe(e).params);
  params.Set(1, ParamValue::Slider(1));
  params.Set(0, ParamValue::Colour(0x00FF00));
  Frames whole(12, 6);
  ASSERT_TRUE(whole.Process(e, &params));
  Frames offset(12, 6);
  // The source has 10 x 5 pixels left from (2, 1) and the destination 11 x 6 from (1, 0), so the
  // common area is 10 x 5.
  offset.fa.reserved[0] = 2, offset.fa.reserved[1] = 1;  // source from (2, 1)
  offset.fo.reserved[0] = 1;                              // destination from (1, 0)
  ASSERT_TRUE(offset.Process(e, &params));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x) {
      const uint8_t* got = &offset.out[(static_cast<size_t>(y) * 12 + x) * 4];
      const bool inside = x >= 1 && x < 11 && y < 5;  // 10 x 5: the source's remaining area
      if (inside) {
        // Destination (1, 0) takes source (2, 1), hence one column and one row further in the
        // whole picture. The comparison works because the tint treats each pixel by itself,
        // wherever it lies.
        EXPECT_EQ(0, std::memcmp(got, &whole.out[(static_cast<size_t>(y + 1) * 12 + x + 1) * 4], 4)) << x << "," << y;
      } else {
        EXPECT_EQ(got[0], 0x5A) << x << "," << y;
      }
    }
  EXPECT_EQ(e->Release(), 0u);
}

TEST_F(FilmEffects, FarTimesAndNaNRenderPromptly) {
  IVideoEffect* e = Create(2);
  const host::EffectDescription d = host::Describe(e);
  host::ParamTableHost params(d.params);
  params.Apply(d, 5);  // "Shredded": every scratch
  // Time multiplied by 30 is far beyond an int for the first two and no number for the third.
  // Scratches are simulated from frame 0 up to the current frame, so an unlimited frame number
  // would keep the render busy practically for ever.
  for (double time : {1e300, -1e300, std::nan("")}) {
    Frames f(16, 8);
    EXPECT_TRUE(f.Process(e, &params, time)) << time;
  }
  EXPECT_EQ(e->Release(), 0u);
}

TEST_F(FilmEffects, GroupRowsCarryTheirFrameByteOverTheCallersRecord) {
  IVideoEffect* e = Create(2);
  ParamInfo info;
  // A recognisable filling shows which fields GetParamInfo leaves unwritten. The record is not
  // refilled between the calls below, so a field that one row skips keeps what was there before.
  std::memset(&info, 0xEE, sizeof info);
  ASSERT_TRUE(e->GetParamInfo(4, &info));
  EXPECT_EQ(info.kind, kKindGroup);
  EXPECT_EQ(info.framed, 0);
  EXPECT_EQ(info.x, 0);
  EXPECT_EQ(info.width, 212);
  EXPECT_EQ(info.height, 105);
  EXPECT_EQ(info.default_value.bytes[0], 0xEE);  // not cleared, no default
  ASSERT_TRUE(e->GetParamInfo(10, &info));
  EXPECT_EQ(info.framed, 1);
  ASSERT_TRUE(e->GetParamInfo(5, &info));
  EXPECT_EQ(info.kind, kKindSlider);
  EXPECT_EQ(info.decimals, static_cast<int32_t>(0xEEEEEEEE));  // decimals not written
  EXPECT_EQ(info.width, 0);
  EXPECT_STREQ(info.label, "Density");
  EXPECT_EQ(e->Release(), 0u);
}

}  // namespace
}  // namespace effectlib::cinelka
