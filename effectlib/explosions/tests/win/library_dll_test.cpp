// Kaboral.dll and Kelvoran.dll across a real DLL boundary: the export by
// name, and every call through an explicitly typed pointer read from the
// object's table (COM convention for slots 0-2, thiscall after).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "effectlib/engine3d/tests/transition_fixture.h"
#include "effectlib/framework/protocol.h"

namespace effectlib {
namespace {

// On 32-bit x86 thiscall passes the object in ECX, where stdcall puts it on the stack, so each
// pointer type below must name the convention of its slot. The object is written out as the first
// argument.
#define THISCALL __attribute__((thiscall))
using QueryFn = HRESULT(__stdcall*)(void*, const GUID*, void**);
using CountFn = ULONG(__stdcall*)(void*);
using NameFn = const char*(THISCALL*)(void*);
using CreateFn = void*(THISCALL*)(void*, int);
using ProcessorFn = void*(THISCALL*)(void*);
using FlagsFn = uint32_t(THISCALL*)(void*);
using ParamInfoFn = bool(THISCALL*)(void*, int, ParamInfo*);
using ProcessFn = bool(THISCALL*)(void*, void*, const VideoFrame*, const VideoFrame*, VideoFrame*, const FrameInfo*);
using PresetNameFn = const char*(THISCALL*)(void*, int);
using PresetValueFn = bool(THISCALL*)(void*, int, int, ParamValue*);

// An object begins with the address of its function table, so one read gives the table and the
// index picks the entry. Nothing checks F against the entry: a wrong type or index compiles and
// fails only when called.
template <typename F>
F Slot(void* object, int index) {
  void* const* table = *static_cast<void* const* const*>(object);
  return reinterpret_cast<F>(table[index]);
}

struct Library {
  HMODULE module = nullptr;
  void* root = nullptr;
  // A missing DLL or export leaves the members null instead of reporting anything, so a test has
  // to assert root before using it.
  explicit Library(const char* name) {
    module = LoadLibraryA(name);
    if (module == nullptr) return;
    auto get = reinterpret_cast<void* (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "GetEffectsLibrary")));
    if (get != nullptr) root = get();
  }
  // The root goes first because its table and its Release code live inside the module; after
  // FreeLibrary that call would jump into unmapped memory. Effects taken from the library have to
  // be released before this runs, too.
  ~Library() {
    if (root != nullptr) Slot<CountFn>(root, 2)(root);
    if (module != nullptr) FreeLibrary(module);
  }
};

struct Case {
  const char* dll;
  const char* name;
  int effects;
  int transition;  // an effect whose render is built
  uint32_t flags;
};

// The fixture holds no state; it only carries the Case, so each DLL listed at the end of the file
// runs the same test.
class LibraryDll : public ::testing::TestWithParam<Case> {};

TEST_P(LibraryDll, ProtocolAcrossTheBoundary) {
  const Case& c = GetParam();
  Library lib(c.dll);
  ASSERT_NE(lib.module, nullptr) << c.dll;
  ASSERT_NE(lib.root, nullptr);
  void* root = lib.root;
  EXPECT_STREQ(Slot<NameFn>(root, 3)(root), c.name);
  void* out = nullptr;
  // A successful query adds a reference to the one the library came with, so the Release below
  // must leave exactly 1. The destructor of lib gives back that last one.
  EXPECT_EQ(Slot<QueryFn>(root, 0)(root, &kIidEffectLibrary, &out), S_OK);
  EXPECT_EQ(out, root);
  EXPECT_EQ(Slot<CountFn>(root, 2)(root), 1u);
  EXPECT_EQ(Slot<QueryFn>(root, 0)(root, &kIidVideoEffect, &out), E_NOINTERFACE);
  EXPECT_EQ(Slot<QueryFn>(root, 0)(root, &kIidEffectLibrary, nullptr), E_FAIL);
  EXPECT_EQ(Slot<ProcessorFn>(root, 6)(root), nullptr);  // reserved
  void* processor = Slot<ProcessorFn>(root, 7)(root);
  ASSERT_NE(processor, nullptr);
  EXPECT_EQ(Slot<CountFn>(processor, 2)(processor), 0u);

  int count = 0;
  // The factory returns null past its last index, so counting up to the first null gives the
  // number of effects: with 13 of them, index 13 ends the loop.
  for (void* e; (e = Slot<CreateFn>(root, 4)(root, count)) != nullptr; ++count) {
    // With start position 0, rfind can match only at the beginning, so a result of 0 means that
    // the name starts with "3D ".
    EXPECT_EQ(std::string(Slot<NameFn>(e, 3)(e)).rfind("3D ", 0), 0u);
    EXPECT_EQ(Slot<FlagsFn>(e, 4)(e) & kFlagTransition, kFlagTransition);
    ParamInfo info{};
    EXPECT_TRUE(Slot<ParamInfoFn>(e, 5)(e, 0, &info));
    EXPECT_EQ(info.shown, 1);
    EXPECT_NE(Slot<PresetNameFn>(e, 7)(e, 0), nullptr);
    EXPECT_EQ(Slot<PresetNameFn>(e, 7)(e, -1), nullptr);
    ParamValue v;
    EXPECT_TRUE(Slot<PresetValueFn>(e, 8)(e, 0, 0, &v));
    EXPECT_FALSE(Slot<PresetValueFn>(e, 8)(e, 0, 0, nullptr));
    EXPECT_EQ(Slot<CountFn>(e, 2)(e), 0u);
  }
  EXPECT_EQ(count, c.effects);

  // A built transition renders both ends as the sources, and something else between.
  void* e = Slot<CreateFn>(root, 4)(root, c.transition);
  ASSERT_NE(e, nullptr);
  // The loop above tests one bit for each effect; here the whole flags word has to match.
  EXPECT_EQ(Slot<FlagsFn>(e, 4)(e), c.flags);
  // ParamHost takes the interface type, so the cast holds only if the factory's pointer is the
  // address of the IVideoEffect itself.
  testing::ParamHost host(*static_cast<IVideoEffect*>(e));
  testing::TransitionFrames f(64, 40);
  auto render = [&](double progress) {
    VideoFrame fa = testing::FrameOf(f.a.Pixel(0, 0), 64, 40, f.a.stride());
    VideoFrame fb = testing::FrameOf(f.b.Pixel(0, 0), 64, 40, f.b.stride());
    VideoFrame fo = testing::FrameOf(f.out.Pixel(0, 0), 64, 40, f.out.stride());
    const FrameInfo info{48, 31, progress, 0, 1, 0, 0, 3};
    // The slot takes the host as void*, which drops the type. Converting to IVideoHost* first
    // passes the address of that base, which the DLL will read its table from.
    return Slot<ProcessFn>(e, 6)(e, static_cast<IVideoHost*>(&host), &fa, &fb, &fo, &info);
  };
  ASSERT_TRUE(render(0));
  EXPECT_TRUE(f.OutEquals(f.a));
  ASSERT_TRUE(render(1));
  EXPECT_TRUE(f.OutEquals(f.b));
  ASSERT_TRUE(render(0.4));
  EXPECT_FALSE(f.OutEquals(f.a));
  EXPECT_TRUE(f.GuardsIntact());
  EXPECT_EQ(Slot<CountFn>(e, 2)(e), 0u);
}

// The renders of Kaboral.dll give the bytes the native build commits: preset
// and progress 0.37 on a 96 x 54 frame, as the transitions' own tests.
TEST(KaboralDll, SameBytesAsTheNativeBuild) {
  Library lib("Kaboral.dll");
  ASSERT_NE(lib.root, nullptr);
  const struct {
    int index, preset;
    uint32_t hash;
  } cases[] = {
      {7, 0, 0x2893eb79u}, {7, 12, 0x80feba6du}, {12, 0, 0x91310485u}, {12, 6, 0x3e2d6bc4u},
      {0, 9, 0x20edb6a0u},          {4, 5, 0x4706d395u},
      {2, 1, 0x3881a5c2u},          {1, 7, 0x5b36e08fu},          {3, 1, 0x9681f55fu},          {8, 2, 0x381b6a46u},
      {9, 4, 0x0adea422u},          {10, 2, 0xce0fae9au},          {11, 8, 0x87c9fcd7u},
  };
  // Each case gets its own effect, host and frames, so no setting or pixel from one preset can
  // reach the next hash.
  for (const auto& c : cases) {
    void* e = Slot<CreateFn>(lib.root, 4)(lib.root, c.index);
    ASSERT_NE(e, nullptr);
    testing::ParamHost host(*static_cast<IVideoEffect*>(e));
    host.LoadPreset(*static_cast<IVideoEffect*>(e), c.preset);
    testing::TransitionFrames f(96, 54);
    VideoFrame fa = testing::FrameOf(f.a.Pixel(0, 0), 96, 54, f.a.stride());
    VideoFrame fb = testing::FrameOf(f.b.Pixel(0, 0), 96, 54, f.b.stride());
    VideoFrame fo = testing::FrameOf(f.out.Pixel(0, 0), 96, 54, f.out.stride());
    const FrameInfo info{48, 31, 0.37, 0, 1, 0, 0, 3};
    ASSERT_TRUE(Slot<ProcessFn>(e, 6)(e, static_cast<IVideoHost*>(&host), &fa, &fb, &fo, &info));
    EXPECT_EQ(f.OutHash(), c.hash) << c.index << " " << c.preset;
    // The handle is a plain pointer, so it is released by hand while the DLL is still loaded.
    Slot<CountFn>(e, 2)(e);
  }
}

INSTANTIATE_TEST_SUITE_P(Libraries, LibraryDll,
                         ::testing::Values(Case{"Kaboral.dll", "Ostrany Kaboral", 13, 5, 10},
                                           Case{"Kelvoran.dll", "Ostrany Kelvoran", 13, 1, 6}));

}  // namespace
}  // namespace effectlib
