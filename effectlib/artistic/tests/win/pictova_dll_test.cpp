// Pictova.dll across a real DLL boundary: the protocol through the objects'
// tables, and every filter drawing the committed bytes while it calls back
// into a host whose table is built here by hand.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "effectlib/artistic/pictova.h"
#include "effectlib/artistic/tests/pictova_facts.h"
#include "effectlib/artistic/tests/pictova_fixture.h"
#include "effectlib/framework/tests/win/library_slots.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::pictova {
namespace {

using namespace testing::slots;
using fxhost::effectlib::FixturePicture;
using fxhost::effectlib::Fnv1a;
using fxhost::effectlib::MakeFrame;
using fxhost::effectlib::MakeFrameInfo;
#define THISCALL FX_THISCALL

// A host object laid out by hand: its table, then its state.
struct Host {
  // Must stay the first member: a caller finds an object's methods through the pointer at its
  // start.
  const void* const* table;
  // Parallel to values: entry k of both describes parameter k, and HostGetParam checks an index
  // against this one's size only.
  std::vector<int32_t> kinds;
  std::vector<ParamValue> values;
  int allocator_queries = 0;
  int reserved_calls = 0;
};

HRESULT __stdcall HostQuery(Host* h, const GUID* iid, void** out) {
  // The result is cleared before the identifier is looked at, so a refused query hands back null.
  // An allocator query is counted and then falls through to the refusal.
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (fx::SameGuid(*iid, kIidVideoAllocator)) ++h->allocator_queries;
  if (fx::SameGuid(*iid, kIidVideoHost) || fx::SameGuid(*iid, kIidUnknown)) {
    *out = h;
    return S_OK;
  }
  return E_NOINTERFACE;
}
// Serves as both AddRef and Release. The host lives on the test's stack, so the count is constant
// and nothing is ever freed.
ULONG __stdcall HostCount(Host*) { return 1; }
bool THISCALL HostGetParam(Host* h, int index, void* value, int kind) {
  // The cast turns a negative index into a huge one, -1 into 4294967295, so a single comparison
  // rejects both ends. A wrong kind is refused too, and value is then left untouched.
  if (static_cast<unsigned>(index) >= h->kinds.size() || kind != h->kinds[static_cast<size_t>(index)]) return false;
  std::memcpy(value, &h->values[static_cast<size_t>(index)], 8);
  return true;
}
bool THISCALL HostReserved4(Host* h, int32_t, int32_t, int32_t) { return ++h->reserved_calls, false; }
int32_t THISCALL HostReserved5(Host* h, int32_t, int32_t) { return ++h->reserved_calls, 0; }
bool THISCALL HostReserved6(Host* h, int32_t, int32_t) { return ++h->reserved_calls, false; }
void THISCALL HostReserved7(Host* h, int32_t, int32_t) { ++h->reserved_calls; }

// The order is the interface: the library calls by position, so slot 3 must be HostGetParam.
// Swapping entries would call a function with other arguments.
const void* const kHostTable[] = {
    reinterpret_cast<const void*>(&HostQuery),     reinterpret_cast<const void*>(&HostCount),
    reinterpret_cast<const void*>(&HostCount),     reinterpret_cast<const void*>(&HostGetParam),
    reinterpret_cast<const void*>(&HostReserved4), reinterpret_cast<const void*>(&HostReserved5),
    reinterpret_cast<const void*>(&HostReserved6), reinterpret_cast<const void*>(&HostReserved7),
};

TEST(PictovaDll, ProtocolThroughTheTables) { CheckLibraryDll("Pictova.dll", kLibraryFacts); }

TEST(PictovaDll, EveryFilterDrawsTheCommittedBytes) {
  LibraryDll dll("Pictova.dll");
  ASSERT_NE(dll.get(), nullptr);
  SlotCalls calls;
  IEffectLibrary* lib = dll.get()();
  const std::vector<uint8_t> source = FixturePicture(fixture::kWidth, fixture::kHeight);
  for (int i = 0; i < kEffectCount; ++i) {
    IVideoEffect* e = calls.CreateEffect(lib, i);
    ASSERT_NE(e, nullptr) << i;
    Host host{kHostTable};
    for (const ParamInfo& info : testing::ParamInfos(calls, e)) {
      host.kinds.push_back(info.kind);
      host.values.push_back(info.default_value);
    }
    std::vector<std::vector<ParamValue>> presets;
    // Presets are read until a name comes back null, which is the only sign of the end.
    for (int p = 0; calls.PresetName(e, p) != nullptr; ++p) {
      // Rows start as zero words and a refused cell stays zero. A "Temp" preset fills two cells,
      // so for Metallic's six parameters the other four read 0, as the committed hashes expect.
      presets.emplace_back(host.kinds.size(), ParamValue::Word(0));
      for (size_t k = 0; k < host.kinds.size(); ++k) calls.PresetValue(e, p, static_cast<int>(k), &presets[p][k]);
    }
    ASSERT_FALSE(presets.empty());

    std::vector<uint8_t> a = source, out(source.size(), 0);
    VideoFrame fa = MakeFrame(a.data(), fixture::kWidth, fixture::kHeight, fixture::kWidth * 4);
    VideoFrame fo = MakeFrame(out.data(), fixture::kWidth, fixture::kHeight, fixture::kWidth * 4);
    const FrameInfo frame = MakeFrameInfo(0.5, 2.0, 25.0);
    auto draw = [&](const std::vector<ParamValue>& values) {
      host.values = values;
      // Cleared before each draw, because bytes a filter keeps from the destination would
      // otherwise carry over from the previous draw into the hash.
      std::fill(out.begin(), out.end(), 0);
      EXPECT_TRUE(calls.Process(e, reinterpret_cast<IVideoHost*>(&host), &fa, nullptr, &fo, &frame)) << i;
      return Fnv1a(out.data(), out.size());
    };
    // The defaults must be drawn first: draw overwrites host.values, which holds them only until a
    // preset is passed.
    EXPECT_EQ(draw(host.values), fixture::kHashes[i].defaults) << i;
    EXPECT_EQ(host.reserved_calls, 0);
    // Checked after exactly one draw, before further calls could raise the count.
    if (i == 0) EXPECT_EQ(host.allocator_queries, 1);  // refused: the library takes its own memory
    EXPECT_EQ(draw(presets[0]), fixture::kHashes[i].first_preset) << i;
    if (i == 0) EXPECT_EQ(draw(presets[2]), fixture::kAirbrushFogHash);  // "Fog"
    // Two or three draws have used this buffer by now, and none may have written to the source
    // frame.
    EXPECT_EQ(a, source) << i;
    EXPECT_EQ(calls.Release(e), 0u) << i;
  }
  EXPECT_EQ(calls.Release(lib), 0u);
}

}  // namespace
}  // namespace effectlib::pictova
