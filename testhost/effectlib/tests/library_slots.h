// Calls into an effect library's objects the way a host compiled elsewhere
// would: through explicitly typed pointers read from each object's table,
// with the COM convention for slots 0-2 and thiscall after.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "effectlib/framework/protocol.h"
#include "testhost/deliverables.h"

namespace fxhost::effectlib::slots {

// On 32-bit x86, thiscall passes the object in a register and the other arguments on the stack. A
// pointer type without it would make caller and callee disagree on where the object is.
#define FX_THISCALL __attribute__((thiscall))
using QueryFn = HRESULT(__stdcall*)(void*, const GUID*, void**);
using CountFn = ULONG(__stdcall*)(void*);
using NameFn = const char*(FX_THISCALL*)(void*);
using CreateFn = void*(FX_THISCALL*)(void*, int);
using ObjectFn = void*(FX_THISCALL*)(void*);  // reserved slot, frame processor
using FlagsFn = uint32_t(FX_THISCALL*)(void*);
using ParamInfoFn = bool(FX_THISCALL*)(void*, int, ::effectlib::ParamInfo*);
using ProcessFn = bool(FX_THISCALL*)(void*, void*, const ::effectlib::VideoFrame*, const ::effectlib::VideoFrame*,
                                     ::effectlib::VideoFrame*, const ::effectlib::FrameInfo*);
using PresetNameFn = const char*(FX_THISCALL*)(void*, int);
using PresetValueFn = bool(FX_THISCALL*)(void*, int, int, ::effectlib::ParamValue*);
using CopyFn = bool(FX_THISCALL*)(void*, const ::effectlib::VideoFrame*, ::effectlib::VideoFrame*);

// F must match the slot's real signature and calling convention, because the cast checks nothing.
template <typename F>
F Slot(void* object, int index) {
  // The first word of the object holds the address of its table. Indices count from 0 and include
  // the three COM slots, so an object's first own method is slot 3.
  void* const* table = *static_cast<void* const* const*>(object);
  return reinterpret_cast<F>(table[index]);
}

// The object appears twice: once to find the function, once as the argument that a C++ call would
// pass unseen.
inline HRESULT Query(void* o, const GUID& iid, void** out) { return Slot<QueryFn>(o, 0)(o, &iid, out); }
inline ULONG AddRef(void* o) { return Slot<CountFn>(o, 1)(o); }
inline ULONG Release(void* o) { return Slot<CountFn>(o, 2)(o); }

// The names a loaded module exports, from its export directory.
inline std::vector<std::string> ExportNames(HMODULE module) {
  std::vector<std::string> names;
  // A module handle is the address where the image is mapped, so each offset in the headers
  // becomes a pointer by adding it to base.
  auto* base = reinterpret_cast<const uint8_t*>(module);
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  // An image without exports has address 0 here, which gives an empty list.
  if (dir.VirtualAddress == 0) return names;
  auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
  auto* table = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) names.emplace_back(reinterpret_cast<const char*>(base + table[i]));
  // A function exported by ordinal alone has no name. Two functions with one name give that name
  // plus this marker, so a comparison with the exact list fails.
  if (exports->NumberOfFunctions != exports->NumberOfNames) names.emplace_back("<unnamed export>");
  return names;
}

// A library DLL beside the test program, loaded by full path, with its export.
class LibraryModule {
 public:
  explicit LibraryModule(const char* file) {
    // With this flag Windows looks for the DLL's own dependencies in the DLL's folder, which needs
    // a full path. A failed load leaves both members null for the test to check.
    module_ = LoadLibraryExA((ProgramFolder() + "\\" + file).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module_)
      get_ = reinterpret_cast<::effectlib::GetEffectsLibraryFn>(
          reinterpret_cast<void*>(GetProcAddress(module_, "GetEffectsLibrary")));
  }
  // Objects from the library must be released before this, since their code goes with the module.
  ~LibraryModule() {
    if (module_) FreeLibrary(module_);
  }
  // A copy would free the same module a second time.
  LibraryModule(const LibraryModule&) = delete;
  LibraryModule& operator=(const LibraryModule&) = delete;

  HMODULE module() const { return module_; }
  ::effectlib::GetEffectsLibraryFn get() const { return get_; }

 private:
  // This can be set while get_ is null, when the DLL loads but lacks the export.
  HMODULE module_ = nullptr;
  ::effectlib::GetEffectsLibraryFn get_ = nullptr;
};

}  // namespace fxhost::effectlib::slots
