/*
 * Walks an effect library as a host would and turns each departure from the expected facts into a
 * test failure. CheckLibrary drives the walk: it probes the library object and its factory, then
 * creates, checks and releases one effect at a time. CheckEffect gathers the parameter descriptors
 * first, since their kinds and item counts set the bounds for the preset cells read after them.
 * Reference counts are compared exactly, so the library passed in must hold a single reference.
 */
#include "effectlib/framework/tests/library_checker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace effectlib::testing {
namespace {

// Holds no state, so one shared instance can serve every caller. Results and counts pass through
// unaltered, which the exact comparisons below rely on.
class Interfaces final : public ProtocolCalls {
 public:
  HRESULT Query(IUnknown* o, const GUID& iid, void** out) override { return o->QueryInterface(iid, out); }
  ULONG AddRef(IUnknown* o) override { return o->AddRef(); }
  ULONG Release(IUnknown* o) override { return o->Release(); }
  const char* Name(IEffectLibrary* l) override { return l->GetName(); }
  IVideoEffect* CreateEffect(IEffectLibrary* l, int index) override { return l->CreateEffect(index); }
  void* Reserved(IEffectLibrary* l) override { return l->Reserved(); }
  IFrameProcessor* CreateFrameProcessor(IEffectLibrary* l) override { return l->CreateFrameProcessor(); }
  const char* Name(IVideoEffect* e) override { return e->GetName(); }
  uint32_t Flags(IVideoEffect* e) override { return e->GetFlags(); }
  bool ParamInfoOf(IVideoEffect* e, int index, ParamInfo* out) override { return e->GetParamInfo(index, out); }
  bool Process(IVideoEffect* e, IVideoHost* host, const VideoFrame* a, const VideoFrame* b, VideoFrame* d,
               const FrameInfo* info) override {
    return e->Process(host, a, b, d, info);
  }
  const char* PresetName(IVideoEffect* e, int index) override { return e->GetPresetName(index); }
  bool PresetValue(IVideoEffect* e, int preset, int param, ParamValue* out) override {
    return e->GetPresetValue(preset, param, out);
  }
  bool Copy(IFrameProcessor* p, const VideoFrame* s, VideoFrame* d) override { return p->Copy(s, d); }
};

// These limits end the index walks when an effect never answers false or null.
constexpr int kMostParams = 256;
constexpr int kMostPresets = 1000;

// QueryInterface answers `own` and IUnknown with the object and a reference,
// anything else with E_NOINTERFACE and null, a null out pointer with E_FAIL.
void CheckQueries(ProtocolCalls& calls, IUnknown* object, const GUID& own, const GUID& other) {
  // A non-null seed, so the null check passes only if the refused query really wrote null.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(calls.Query(object, other, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(calls.Query(object, own, nullptr), E_FAIL);
  // Each granted query takes the count from 1 to 2 and Release must bring it back to 1; an object
  // arriving with two references would fail here.
  for (const GUID* iid : {&own, &kIidUnknown}) {
    out = nullptr;
    ASSERT_EQ(calls.Query(object, *iid, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(object));
    EXPECT_EQ(calls.Release(object), 1u);
  }
  EXPECT_EQ(calls.AddRef(object), 2u);
  EXPECT_EQ(calls.Release(object), 1u);
}

// A 4 x 3 frame copied from bottom-up rows.
void CheckFrameProcessor(ProtocolCalls& calls, IEffectLibrary* library) {
  IFrameProcessor* processor = calls.CreateFrameProcessor(library);
  ASSERT_NE(processor, nullptr);
  // 48 bytes are 3 rows of 16. Data points at offset 32 and the stride is -16, so the rows lie at
  // 32, 16 and 0. The pattern starts those rows with 225, 113 and 1 and has no zero byte, so a
  // flipped, shifted or skipped row shows against the zeroed target.
  std::vector<uint8_t> a(48), b(48, 0);
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>(7 * i + 1);
  VideoFrame from{a.data() + 32, 4, 3, -16, 4, {0, 0}, 0}, to{b.data() + 32, 4, 3, -16, 4, {0, 0}, 0};
  EXPECT_TRUE(calls.Copy(processor, &from, &to));
  EXPECT_EQ(a, b);
  EXPECT_EQ(calls.Release(processor), 0u);
}

void CheckParamInfo(const ParamInfo& info, int index) {
  SCOPED_TRACE(::testing::Message() << "parameter " << index);
  EXPECT_EQ(info.shown, 1);
  // This check must be fatal: strlen on the next line would run past the array if the label had no
  // terminator.
  ASSERT_NE(std::memchr(info.label, 0, sizeof info.label), nullptr);
  EXPECT_GT(std::strlen(info.label), 0u);
  EXPECT_TRUE(info.kind >= kKindPoint && info.kind <= kKindGroup) << info.kind;
  if (info.kind == kKindSlider) {
    EXPECT_LT(info.minimum, info.maximum);
    // A slider default is a fraction from 0 to 1, whatever its minimum and maximum.
    EXPECT_TRUE(info.default_value.slider() >= 0 && info.default_value.slider() <= 1);
  } else if (info.kind == kKindMenu) {
    EXPECT_TRUE(info.item_count >= 1 && info.item_count <= 10) << info.item_count;
    // As unsigned, -1 becomes 4294967295, so one comparison refuses both negative and too large
    // defaults.
    EXPECT_LT(static_cast<uint32_t>(info.default_value.menu()), static_cast<uint32_t>(info.item_count));
    // A bad item_count is reported above without leaving the function, so the loop caps itself:
    // with 50, only items 0 to 9 are read.
    for (int i = 0; i < info.item_count && i < 10; ++i)
      EXPECT_NE(std::memchr(info.items[i], 0, sizeof info.items[i]), nullptr) << i;
  } else if (info.kind == kKindPoint) {
    const ParamValue& v = info.default_value;
    EXPECT_TRUE(v.x() >= 0 && v.x() <= 1 && v.y() >= 0 && v.y() <= 1);
  }
}

// A stored cell within its kind's bounds: sliders and points 0..1, menus one
// of their items.
void CheckCell(const ParamInfo& info, const ParamValue& v) {
  if (info.kind == kKindSlider) {
    EXPECT_TRUE(v.slider() >= 0 && v.slider() <= 1) << v.slider();
  } else if (info.kind == kKindMenu) {
    EXPECT_LT(static_cast<uint32_t>(v.menu()), static_cast<uint32_t>(info.item_count));
  } else if (info.kind == kKindPoint) {
    EXPECT_TRUE(v.x() >= 0 && v.x() <= 1 && v.y() >= 0 && v.y() <= 1) << v.x() << ", " << v.y();
  }
}

// Tells whether the effect refused the cell, and itself fails the test if the call changed the
// caller's value.
bool Refused(ProtocolCalls& calls, IVideoEffect* e, int preset, int param) {
  ParamValue cell = ParamValue::Word(0x12345678);
  const bool refused = !calls.PresetValue(e, preset, param, &cell);
  EXPECT_EQ(cell.word(), 0x12345678u) << preset << ", " << param;  // left as the caller set it
  return refused;
}

void CheckEffect(ProtocolCalls& calls, IVideoEffect* e, const EffectFacts& facts) {
  EXPECT_STREQ(calls.Name(e), facts.name);
  EXPECT_EQ(calls.Flags(e), facts.flags);
  CheckQueries(calls, e, kIidVideoEffect, kIidVideoAllocator);

  const std::vector<ParamInfo> params = ParamInfos(calls, e);
  for (size_t i = 0; i < params.size(); ++i) CheckParamInfo(params[i], static_cast<int>(i));
  EXPECT_EQ(static_cast<int>(params.size()), facts.params);
  ParamInfo spare{};
  EXPECT_FALSE(calls.ParamInfoOf(e, -1, &spare));
  EXPECT_FALSE(calls.ParamInfoOf(e, 0, nullptr));

  int presets = 0;
  while (presets < kMostPresets && calls.PresetName(e, presets) != nullptr) ++presets;
  EXPECT_EQ(presets, facts.presets);
  EXPECT_EQ(calls.PresetName(e, -1), nullptr);
  EXPECT_LE(facts.columns, facts.params);
  // With 5 parameters and 3 columns, cells 0 to 2 must be read and lie in bounds, while 3 and 4
  // must be refused.
  for (int p = 0; p < presets; ++p)
    for (int k = 0; k < static_cast<int>(params.size()); ++k) {
      ParamValue v;
      if (k < facts.columns) {
        ASSERT_TRUE(calls.PresetValue(e, p, k, &v)) << p << ", " << k;
        CheckCell(params[static_cast<size_t>(k)], v);
      } else {
        EXPECT_TRUE(Refused(calls, e, p, k));
      }
    }
  // One step outside each end of both axes, preset and column.
  for (auto [p, k] : {std::pair{-1, 0}, {presets, 0}, {0, -1}, {0, facts.columns}}) EXPECT_TRUE(Refused(calls, e, p, k));
  EXPECT_FALSE(calls.PresetValue(e, 0, 0, nullptr));
}

}  // namespace

ProtocolCalls& InterfaceCalls() {
  static Interfaces calls;
  return calls;
}

std::vector<ParamInfo> ParamInfos(ProtocolCalls& calls, IVideoEffect* effect) {
  std::vector<ParamInfo> params;
  for (int i = 0; i < kMostParams; ++i) {
    ParamInfo info;
    // Zeroed anew each round, so a field the effect leaves unset reads as 0 and not as the
    // previous record's value.
    std::memset(&info, 0, sizeof info);
    if (!calls.ParamInfoOf(effect, i, &info)) break;
    params.push_back(info);
  }
  return params;
}

void CheckLibrary(ProtocolCalls& calls, IEffectLibrary* library, const LibraryFacts& facts) {
  ASSERT_NE(library, nullptr);
  EXPECT_STREQ(calls.Name(library), facts.name);
  CheckQueries(calls, library, kIidEffectLibrary, kIidVideoEffect);
  EXPECT_EQ(calls.Reserved(library), nullptr);
  if (facts.frame_processor) {
    CheckFrameProcessor(calls, library);
  } else {
    EXPECT_EQ(calls.CreateFrameProcessor(library), nullptr);
  }
  const int count = static_cast<int>(facts.effects.size());
  EXPECT_EQ(calls.CreateEffect(library, count), nullptr);
  EXPECT_EQ(calls.CreateEffect(library, -1), nullptr);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(::testing::Message() << facts.name << " effect " << i);
    IVideoEffect* e = calls.CreateEffect(library, i);
    ASSERT_NE(e, nullptr);
    // A fatal failure inside returns only from CheckEffect, so the release below still runs and
    // later effects are still checked.
    CheckEffect(calls, e, facts.effects[static_cast<size_t>(i)]);
    EXPECT_EQ(calls.Release(e), 0u);
  }
}

}  // namespace effectlib::testing
