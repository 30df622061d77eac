// Calls into an effect library's objects the way a host compiled elsewhere
// would: through explicitly typed pointers read from each object's table,
// with the COM convention for slots 0-2 and thiscall after; and the DLL
// beside the test program, loaded by full path.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effectlib/framework/protocol.h"
#include "effectlib/framework/tests/library_checker.h"
#include "testhost/deliverables.h"

namespace effectlib::testing::slots {

#define FX_THISCALL __attribute__((thiscall))
using QueryFn = HRESULT(__stdcall*)(void*, const GUID*, void**);
using CountFn = ULONG(__stdcall*)(void*);
using NameFn = const char*(FX_THISCALL*)(void*);
using CreateFn = void*(FX_THISCALL*)(void*, int);
using ObjectFn = void*(FX_THISCALL*)(void*);  // reserved slot, frame processor
using FlagsFn = uint32_t(FX_THISCALL*)(void*);
using ParamInfoFn = bool(FX_THISCALL*)(void*, int, ParamInfo*);
using ProcessFn = bool(FX_THISCALL*)(void*, void*, const VideoFrame*, const VideoFrame*, VideoFrame*,
                                     const FrameInfo*);
using PresetNameFn = const char*(FX_THISCALL*)(void*, int);
using PresetValueFn = bool(FX_THISCALL*)(void*, int, int, ParamValue*);
using CopyFn = bool(FX_THISCALL*)(void*, const VideoFrame*, VideoFrame*);

template <typename F>
F Slot(const void* object, int index) {
  void* const* table = *static_cast<void* const* const*>(object);
  return reinterpret_cast<F>(table[index]);
}

// ProtocolCalls through the objects' tables (slot numbers of the protocol).
class SlotCalls final : public ProtocolCalls {
 public:
  HRESULT Query(IUnknown* o, const GUID& iid, void** out) override { return Slot<QueryFn>(o, 0)(o, &iid, out); }
  ULONG AddRef(IUnknown* o) override { return Slot<CountFn>(o, 1)(o); }
  ULONG Release(IUnknown* o) override { return Slot<CountFn>(o, 2)(o); }
  const char* Name(IEffectLibrary* l) override { return Slot<NameFn>(l, 3)(l); }
  IVideoEffect* CreateEffect(IEffectLibrary* l, int index) override {
    return static_cast<IVideoEffect*>(Slot<CreateFn>(l, 4)(l, index));
  }
  void* Reserved(IEffectLibrary* l) override { return Slot<ObjectFn>(l, 6)(l); }
  IFrameProcessor* CreateFrameProcessor(IEffectLibrary* l) override {
    return static_cast<IFrameProcessor*>(Slot<ObjectFn>(l, 7)(l));
  }
  const char* Name(IVideoEffect* e) override { return Slot<NameFn>(e, 3)(e); }
  uint32_t Flags(IVideoEffect* e) override { return Slot<FlagsFn>(e, 4)(e); }
  bool ParamInfoOf(IVideoEffect* e, int index, ParamInfo* out) override {
    return Slot<ParamInfoFn>(e, 5)(e, index, out);
  }
  bool Process(IVideoEffect* e, IVideoHost* host, const VideoFrame* a, const VideoFrame* b, VideoFrame* d,
               const FrameInfo* info) override {
    return Slot<ProcessFn>(e, 6)(e, host, a, b, d, info);
  }
  const char* PresetName(IVideoEffect* e, int index) override { return Slot<PresetNameFn>(e, 7)(e, index); }
  bool PresetValue(IVideoEffect* e, int preset, int param, ParamValue* out) override {
    return Slot<PresetValueFn>(e, 8)(e, preset, param, out);
  }
  bool Copy(IFrameProcessor* p, const VideoFrame* s, VideoFrame* d) override { return Slot<CopyFn>(p, 3)(p, s, d); }
};

// The names a loaded module exports, from its export directory.
inline std::vector<std::string> ExportNames(HMODULE module) {
  std::vector<std::string> names;
  auto* base = reinterpret_cast<const uint8_t*>(module);
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (dir.VirtualAddress == 0) return names;
  auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
  auto* table = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) names.emplace_back(reinterpret_cast<const char*>(base + table[i]));
  if (exports->NumberOfFunctions != exports->NumberOfNames) names.emplace_back("<unnamed export>");
  return names;
}

// A library DLL beside the test program, loaded by full path, with its export.
class LibraryDll {
 public:
  explicit LibraryDll(const char* file) {
    module_ = LoadLibraryExA((fxhost::ProgramFolder() + "\\" + file).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module_)
      get_ = reinterpret_cast<GetEffectsLibraryFn>(reinterpret_cast<void*>(GetProcAddress(module_, "GetEffectsLibrary")));
  }
  ~LibraryDll() {
    if (module_) FreeLibrary(module_);
  }
  LibraryDll(const LibraryDll&) = delete;
  LibraryDll& operator=(const LibraryDll&) = delete;

  HMODULE module() const { return module_; }
  GetEffectsLibraryFn get() const { return get_; }

 private:
  HMODULE module_ = nullptr;
  GetEffectsLibraryFn get_ = nullptr;
};

// The DLL as a host compiled elsewhere sees it: GetEffectsLibrary its one
// export, and CheckLibrary through the objects' tables.
inline void CheckLibraryDll(const char* file, const LibraryFacts& facts) {
  LibraryDll dll(file);
  ASSERT_NE(dll.module(), nullptr) << file;
  ASSERT_NE(dll.get(), nullptr) << file;
  EXPECT_EQ(ExportNames(dll.module()), std::vector<std::string>{"GetEffectsLibrary"});
  SlotCalls calls;
  IEffectLibrary* library = dll.get()();
  CheckLibrary(calls, library, facts);
  EXPECT_EQ(calls.Release(library), 0u);
}

}  // namespace effectlib::testing::slots
