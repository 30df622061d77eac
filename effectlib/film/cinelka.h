// The Cinelka library: five one-input film-look filters, each a view of the
// one film pipeline whose settings live in the process-wide registry.
#pragma once

#include "effectlib/framework/protocol.h"
#include "platform/base/refcount.h"

namespace effectlib::cinelka {

class CRsOstranyLib final : public IEffectLibrary {
 public:
  // Starts the library once per process (registry, generator) and registers
  // "Cinelka.chm" with the library services (the first registration stays).
  CRsOstranyLib();
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    return QueryOwnInterface(this, kIidEffectLibrary, iid, out);
  }
  ULONG FXLIB_COM AddRef() override { return static_cast<ULONG>(count_.Increment()); }
  ULONG FXLIB_COM Release() override;
  const char* FXLIB_MEMBER GetName() override { return "Ostrany Cinelka"; }
  // Index 0..4 of the factory table; null otherwise or when memory runs out.
  IVideoEffect* FXLIB_MEMBER CreateEffect(int index) override;
  intptr_t FXLIB_MEMBER ShowHelp(HWND parent, int context_id) override;
  void* FXLIB_MEMBER Reserved() override { return nullptr; }
  IFrameProcessor* FXLIB_MEMBER CreateFrameProcessor() override { return nullptr; }

 private:
  fx::RefCount count_{1};
};

constexpr int kEffectCount = 5;

// GetEffectsLibrary: a new library object with count 1, null when memory runs out.
IEffectLibrary* NewLibrary();

}  // namespace effectlib::cinelka
