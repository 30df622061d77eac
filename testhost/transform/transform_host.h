// The host's side of a DirectX-transform plug-in: registration with regsvr32,
// creation by CLSID, inputs and output on memory surfaces, progress, key
// pairs and fraction, presets and raw records.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "platform/dxt/dxt.h"
#include "platform/hostsdk/sfvideo.h"
#include "testhost/picture.h"
#include "testhost/transform/memory_surface.h"

namespace fxhost {

// COM on this thread for the object's life (apartment-threaded, for pages).
class ComApartment {
 public:
  ComApartment() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT hr_;
};

// regsvr32 /s (with /u to unregister) in this Wine prefix; false with a reason.
bool RunRegsvr32(const std::string& path, bool unregister, std::string& error);

// An effect class of a module: a coclass of its type library answering IDXTransform.
struct EffectClass {
  CLSID clsid;
  std::string name;     // the registered display name, else the coclass name
  std::string coclass;  // the coclass name
};
// Registers the module unless it is registered for this file, then lists its
// effect classes in type-library order.
bool EffectClasses(const std::string& path, std::vector<EffectClass>& out, std::string& error);

std::string ClsidText(const CLSID& clsid);
bool ParseClsid(const std::string& text, CLSID& out);
bool ParseHex(const std::string& hex, std::vector<uint8_t>& out);

class TransformHost {
 public:
  TransformHost() = default;
  TransformHost(const TransformHost&) = delete;
  TransformHost& operator=(const TransformHost&) = delete;

  // Creates a registered class in process.
  bool Create(const CLSID& clsid, std::string& error);
  // Takes an object made otherwise (one reference added), as Create does.
  bool Adopt(IUnknown* object, std::string& error);
  void Release();

  IUnknown* object() const { return object_.get(); }
  IDXTransform* transform() const { return transform_.get(); }
  IDXEffect* effect() const { return effect_.get(); }
  IStaticFilterPreset* presets() const { return presets_.get(); }
  IDXTSfAutomation* automation() const { return automation_.get(); }

  // Inputs the plug-in asks for (its information block), 1 when it does not say.
  int InputCount() const;
  // The page class the object names, or false.
  bool PageClass(CLSID& out) const;

  HRESULT SetProgress(float p) { return effect_ ? effect_->put_Progress(p) : E_UNEXPECTED; }
  HRESULT ApplyPreset(int index) { return presets_ ? presets_->ApplyPreset(index) : E_UNEXPECTED; }
  std::vector<std::wstring> PresetNames() const;
  // The record, raw, through IPersistStreamInit.
  HRESULT SetRecord(const std::vector<uint8_t>& bytes);
  HRESULT GetRecord(std::vector<uint8_t>& bytes) const;
  // Keyframes: two raw records and the fraction between them.
  HRESULT SetKeys(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, double fraction);

  // One frame: inputs copied into new surfaces of `options`, the output
  // likewise (holding `start` when given: transforms without inputs work on
  // the output in place), Setup, Execute over everything, the output read back.
  HRESULT Render(const std::vector<const Picture*>& inputs, int width, int height, const SurfaceOptions& options,
                 Picture& out, const Picture* start = nullptr);

 private:
  fx::com::ComPtr<IUnknown> object_;
  fx::com::ComPtr<IDXTransform> transform_;
  fx::com::ComPtr<IDXEffect> effect_;
  fx::com::ComPtr<IStaticFilterPreset> presets_;
  fx::com::ComPtr<IDXTSfAutomation> automation_;
};

// A memory stream holding `bytes` (read from the start); one reference.
IStream* StreamOf(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> BytesOf(IStream* stream);

}  // namespace fxhost
