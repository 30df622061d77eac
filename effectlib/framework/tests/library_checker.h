// The protocol checks every effect library's tests make: the library object,
// its factory, and every effect's descriptors and presets as a host walks
// them, with the out-of-range and null cases the protocol fixes. The calls go
// through a ProtocolCalls: the C++ interfaces natively, typed pointers read
// from the objects' tables in the Windows tests (tests/win/library_slots.h).
#pragma once

#include <cstdint>
#include <vector>

#include "effectlib/framework/protocol.h"

namespace effectlib::testing {

// Every operation of the library, effect and frame-processor objects.
class ProtocolCalls {
 public:
  virtual ~ProtocolCalls() = default;
  virtual HRESULT Query(IUnknown* object, const GUID& iid, void** out) = 0;
  virtual ULONG AddRef(IUnknown* object) = 0;
  virtual ULONG Release(IUnknown* object) = 0;
  virtual const char* Name(IEffectLibrary* library) = 0;
  virtual IVideoEffect* CreateEffect(IEffectLibrary* library, int index) = 0;
  virtual void* Reserved(IEffectLibrary* library) = 0;
  virtual IFrameProcessor* CreateFrameProcessor(IEffectLibrary* library) = 0;
  virtual const char* Name(IVideoEffect* effect) = 0;
  virtual uint32_t Flags(IVideoEffect* effect) = 0;
  virtual bool ParamInfoOf(IVideoEffect* effect, int index, ParamInfo* out) = 0;
  virtual bool Process(IVideoEffect* effect, IVideoHost* host, const VideoFrame* a, const VideoFrame* b,
                       VideoFrame* destination, const FrameInfo* info) = 0;
  virtual const char* PresetName(IVideoEffect* effect, int index) = 0;
  virtual bool PresetValue(IVideoEffect* effect, int preset, int param, ParamValue* out) = 0;
  virtual bool Copy(IFrameProcessor* processor, const VideoFrame* source, VideoFrame* destination) = 0;
};

// The C++ interfaces of objects made in this program.
ProtocolCalls& InterfaceCalls();

// The effect's ParamInfo records from 0 until it answers false, each filled
// over a zeroed record.
std::vector<ParamInfo> ParamInfos(ProtocolCalls& calls, IVideoEffect* effect);

// What a library's tests know of one effect: its display name, flags, number
// of parameters and presets, and the cells each preset row holds (rows may be
// shorter than the parameter list: the missing cells are refused).
struct EffectFacts {
  const char* name;
  uint32_t flags;
  int params, presets, columns;
};

// The library's name and its effects in factory order; whether it offers a
// frame processor.
struct LibraryFacts {
  const char* name;
  std::vector<EffectFacts> effects;
  bool frame_processor = true;
};

// The library object: its name; QueryInterface (its own interface and
// IUnknown, nothing else, E_FAIL for a null out pointer); counts; the
// reserved operation null; a frame processor that copies a bottom-up frame
// (or none, as the facts say);
// the factory's null answers outside 0..count-1. Each effect: name, flags,
// QueryInterface and counts; every ParamInfo (shown, labelled, ranges and
// defaults in bounds) and every preset (names, cells within their kinds'
// bounds); out-of-range indices and null out pointers refused with the
// caller's cell untouched. Leaves the library's count as it was.
void CheckLibrary(ProtocolCalls& calls, IEffectLibrary* library, const LibraryFacts& facts);

}  // namespace effectlib::testing
