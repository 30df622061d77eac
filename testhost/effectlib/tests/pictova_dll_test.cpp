// Pictova.dll across a real DLL boundary: every slot is called through an
// explicitly typed function pointer read from the object's table (COM
// convention for slots 0-2, thiscall after), and the DLL calls back into a
// host whose table is built here by hand.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effectlib/framework/protocol.h"
#include "testhost/deliverables.h"
#include "testhost/effectlib/effect_host.h"
#include "testhost/effectlib/tests/library_slots.h"
#include "testhost/effectlib/tests/pictova_fixture.h"

namespace fxhost::effectlib {
namespace {

using ::effectlib::FrameInfo;
using ::effectlib::ParamInfo;
using ::effectlib::ParamValue;
using ::effectlib::VideoFrame;

using namespace slots;
#define THISCALL FX_THISCALL

// A host object laid out by hand: its table, then its state.
struct Host {
  // Must stay the first member: the DLL takes the first word of the object as its table address.
  const void* const* table;
  // Parallel to values: entry k of both belongs to parameter k.
  std::vector<int32_t> kinds;
  std::vector<ParamValue> values;
  int allocator_queries = 0;
  int reserved_calls = 0;
};

// Answers for the host and the base interface with the same pointer. No reference is counted, as
// the test owns the host.
HRESULT __stdcall HostQuery(Host* h, const GUID* iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // Counted before the refusal below, so a test can tell that the effect asked.
  if (fx::SameGuid(*iid, ::effectlib::kIidVideoAllocator)) ++h->allocator_queries;
  if (fx::SameGuid(*iid, ::effectlib::kIidVideoHost) || fx::SameGuid(*iid, ::effectlib::kIidUnknown)) {
    *out = h;
    return S_OK;
  }
  return E_NOINTERFACE;
}
// Serves both AddRef and Release. The host lives on the test's stack for longer than the calls
// into the effect, so a constant count is enough.
ULONG __stdcall HostCount(Host*) { return 1; }
bool THISCALL HostGetParam(Host* h, int index, void* value, int kind) {
  // The cast turns -1 into 4294967295, so one comparison refuses negative indices and those past
  // the end. It must come before the kind is read from the vector.
  if (static_cast<unsigned>(index) >= h->kinds.size() || kind != h->kinds[static_cast<size_t>(index)]) return false;
  // A value crosses the boundary as 8 raw bytes; the two floats of a point fill them all.
  std::memcpy(value, &h->values[static_cast<size_t>(index)], 8);
  return true;
}
// The comma operator counts the call first and then gives the neutral result.
bool THISCALL HostReserved4(Host* h, int32_t, int32_t, int32_t) { return ++h->reserved_calls, false; }
int32_t THISCALL HostReserved5(Host* h, int32_t, int32_t) { return ++h->reserved_calls, 0; }
bool THISCALL HostReserved6(Host* h, int32_t, int32_t) { return ++h->reserved_calls, false; }
void THISCALL HostReserved7(Host* h, int32_t, int32_t) { ++h->reserved_calls; }

// The order is the contract: query, AddRef, Release, GetParam in slot 3, then the four reserved
// slots. Moving an entry would make the DLL call the wrong function.
const void* const kHostTable[] = {
    reinterpret_cast<const void*>(&HostQuery),     reinterpret_cast<const void*>(&HostCount),
    reinterpret_cast<const void*>(&HostCount),     reinterpret_cast<const void*>(&HostGetParam),
    reinterpret_cast<const void*>(&HostReserved4), reinterpret_cast<const void*>(&HostReserved5),
    reinterpret_cast<const void*>(&HostReserved6), reinterpret_cast<const void*>(&HostReserved7),
};

class PictovaDll : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests call get_ without checking
  // it.
  void SetUp() override {
    ASSERT_NE(dll_.module(), nullptr);
    ASSERT_NE(dll_.get(), nullptr);
    get_ = dll_.get();
  }
  // Each test gets its own fixture object, so the DLL is loaded before SetUp and freed after the
  // test body.
  LibraryModule dll_{"Pictova.dll"};
  ::effectlib::GetEffectsLibraryFn get_ = nullptr;
};

TEST_F(PictovaDll, ExportsExactlyGetEffectsLibrary) {
  EXPECT_EQ(ExportNames(dll_.module()), std::vector<std::string>{"GetEffectsLibrary"});
}

TEST_F(PictovaDll, LibraryObjectThroughItsTable) {
  void* lib = get_();
  ASSERT_NE(lib, nullptr);
  void* out = reinterpret_cast<void*>(1);
  // A null out pointer gives E_FAIL here, not the E_POINTER of the handmade host above.
  EXPECT_EQ(Query(lib, ::effectlib::kIidEffectLibrary, nullptr), E_FAIL);
  EXPECT_EQ(Query(lib, ::effectlib::kIidVideoEffect, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(Query(lib, ::effectlib::kIidUnknown, &out), S_OK);
  EXPECT_EQ(out, lib);
  // The library came with one reference and the query added a second, so 1 is left.
  EXPECT_EQ(Release(lib), 1u);
  EXPECT_STREQ(Slot<NameFn>(lib, 3)(lib), "Ostrany Pictova");
  // Effects are numbered 0 to 9, so 10 is the first index past the end.
  EXPECT_EQ(Slot<CreateFn>(lib, 4)(lib, 10), nullptr);
  EXPECT_EQ(Slot<CreateFn>(lib, 4)(lib, -1), nullptr);
  EXPECT_EQ(Slot<ObjectFn>(lib, 6)(lib), nullptr);

  // The frame processor: copy one bottom-up frame, then release.
  void* fp = Slot<ObjectFn>(lib, 7)(lib);
  ASSERT_NE(fp, nullptr);
  std::vector<uint8_t> a = FixturePicture(8, 4), b(a.size(), 0);
  // A row is 8 * 4 = 32 bytes. The pointer starts at the last of four rows, byte 96, and the
  // stride of -32 steps back to byte 0.
  VideoFrame fa = MakeFrame(a.data() + 3 * 32, 8, 4, -32), fb = MakeFrame(b.data() + 3 * 32, 8, 4, -32);
  EXPECT_TRUE(Slot<CopyFn>(fp, 3)(fp, &fa, &fb));
  EXPECT_EQ(a, b);
  // The processor has a count of its own; the checks below show that the library still holds one
  // reference.
  EXPECT_EQ(Release(fp), 0u);

  EXPECT_EQ(AddRef(lib), 2u);
  EXPECT_EQ(Release(lib), 1u);
  EXPECT_EQ(Release(lib), 0u);
}

TEST_F(PictovaDll, EveryEffectDescribedRenderedAndReleased) {
  void* lib = get_();
  ASSERT_NE(lib, nullptr);
  const std::vector<uint8_t> source = FixturePicture(kFixtureWidth, kFixtureHeight);
  for (int i = 0; i < 10; ++i) {
    void* e = Slot<CreateFn>(lib, 4)(lib, i);
    ASSERT_NE(e, nullptr) << i;
    const char* name = Slot<NameFn>(e, 3)(e);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(Slot<FlagsFn>(e, 4)(e), 1u) << name;

    // A fresh host for each effect, so its counters and parameters start empty.
    Host host{kHostTable};
    ParamInfo info;
    for (int k = 0;; ++k) {
      // Cleared on every turn: a field the effect leaves alone reads as 0, or as 1 for decimals,
      // and not as the previous parameter's value.
      std::memset(&info, 0, sizeof info);
      info.decimals = 1;
      // Nothing asks for a parameter count; the first refused index ends the list.
      if (!Slot<ParamInfoFn>(e, 5)(e, k, &info)) break;
      host.kinds.push_back(info.kind);
      host.values.push_back(info.default_value);
    }
    EXPECT_FALSE(host.kinds.empty()) << name;
    std::vector<std::vector<ParamValue>> presets;
    for (int p = 0; Slot<PresetNameFn>(e, 7)(e, p) != nullptr; ++p) {
      // Starts as zero words, which is what a cell keeps if the effect supplies no value for it.
      presets.emplace_back(host.kinds.size(), ParamValue::Word(0));
      for (size_t k = 0; k < host.kinds.size(); ++k) Slot<PresetValueFn>(e, 8)(e, p, static_cast<int>(k), &presets[p][k]);
    }
    EXPECT_FALSE(presets.empty()) << name;
    EXPECT_EQ(Slot<PresetNameFn>(e, 7)(e, -1), nullptr);
    // A marker that both refused calls below must leave alone. The number of presets is itself the
    // first index past the end.
    ParamValue cell = ParamValue::Word(3);
    EXPECT_FALSE(Slot<PresetValueFn>(e, 8)(e, static_cast<int>(presets.size()), 0, &cell));
    EXPECT_FALSE(Slot<PresetValueFn>(e, 8)(e, 0, -1, &cell));
    EXPECT_EQ(cell.word(), 3u);

    // The effect reads a copy, so that the comparison with source further down can show whether
    // any render changed its input.
    std::vector<uint8_t> a = source, out(source.size(), 0);
    VideoFrame fa = MakeFrame(a.data(), kFixtureWidth, kFixtureHeight, kFixtureWidth * 4);
    VideoFrame fo = MakeFrame(out.data(), kFixtureWidth, kFixtureHeight, kFixtureWidth * 4);
    const FrameInfo frame = MakeFrameInfo(0.5, 2.0, 25.0);
    // The result is kept aside so that the reserved slots are checked even when the render fails
    // and ASSERT_TRUE ends the test.
    const bool rendered = Slot<ProcessFn>(e, 6)(e, &host, &fa, nullptr, &fo, &frame);
    EXPECT_EQ(host.reserved_calls, 0);
    ASSERT_TRUE(rendered) << name;
    EXPECT_EQ(Fnv1a(out.data(), out.size()), kPictovaHashes[i].defaults) << name;
    if (i == 0) EXPECT_EQ(host.allocator_queries, 1);  // refused: the library takes its own memory
    host.values = presets[0];
    // Cleared so that pixels left from the previous render cannot stand in for new ones.
    std::fill(out.begin(), out.end(), 0);
    ASSERT_TRUE(Slot<ProcessFn>(e, 6)(e, &host, &fa, nullptr, &fo, &frame)) << name;
    EXPECT_EQ(Fnv1a(out.data(), out.size()), kPictovaHashes[i].first_preset) << name;
    if (i == 0) {
      // Preset 2 of effect 0 must give the hash that the native filter tests assert as well.
      host.values = presets[2];  // "Fog"
      std::fill(out.begin(), out.end(), 0);
      ASSERT_TRUE(Slot<ProcessFn>(e, 6)(e, &host, &fa, nullptr, &fo, &frame));
      EXPECT_EQ(Fnv1a(out.data(), out.size()), kAirbrushFogHash);
    }
    EXPECT_EQ(a, source) << name;
    EXPECT_EQ(AddRef(e), 2u);
    EXPECT_EQ(Release(e), 1u);
    EXPECT_EQ(Release(e), 0u) << name;
  }
  // Ten effects have come and gone, and the count must again be the single reference from get_.
  EXPECT_EQ(AddRef(lib), 2u);  // back at its start
  EXPECT_EQ(Release(lib), 1u);
  EXPECT_EQ(Release(lib), 0u);
}

}  // namespace
}  // namespace fxhost::effectlib
