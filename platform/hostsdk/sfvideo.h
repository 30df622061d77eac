// The host's video plug-in interfaces. The identifiers and method orders are
// this project's own (a real host needs the real ones); IHostSurfaceInfo's is
// the host's (surface_info.h).
#pragma once

#include <windows.h>
#include <objidl.h>
#include <ocidl.h>

#include "platform/com/com.h"
#include "platform/hostsdk/surface_info.h"

struct IStaticFilterPreset : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetPresetCount(LONG* count) = 0;
  // The name of preset `index` into `name` (at most length − 1 characters, terminated).
  virtual HRESULT STDMETHODCALLTYPE GetPresetName(LONG index, WCHAR* name, LONG length) = 0;
  virtual HRESULT STDMETHODCALLTYPE ApplyPreset(LONG index) = 0;
};
__CRT_UUID_DECL(IStaticFilterPreset, 0xac2a4e1e, 0xf9b3, 0x49f1, 0x9b, 0x0c, 0x03, 0xa2, 0x74, 0x7b, 0x14, 0x1e)

struct ISfVideoPluginExtension : public IUnknown {
  // Copies up to 32 bytes of the PluginInfoBlock.
  virtual HRESULT STDMETHODCALLTYPE GetPluginInfo(BYTE* buffer, ULONG size) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetUnitValue(double value) = 0;
};
__CRT_UUID_DECL(ISfVideoPluginExtension, 0x915c0a51, 0x5645, 0x4b5c, 0x88, 0xc4, 0xf2, 0x6b, 0xc0, 0xab, 0x41, 0x4b)

// Told whenever the effect's record changes.
struct ISfChangeSink : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE OnPropsChanged() = 0;
};
__CRT_UUID_DECL(ISfChangeSink, 0xa7c1d69f, 0xb516, 0x454b, 0xb4, 0x50, 0x39, 0x8b, 0x4f, 0xe3, 0xc8, 0x69)

// Keyframes: the host hands the two keys around the current time and the
// fraction between them; records travel raw in streams.
struct IDXTSfAutomation : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetAnimated(BOOL animated) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetKeyPair(IStream* key_a, IStream* key_b) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetKeyFraction(double fraction) = 0;
  virtual HRESULT STDMETHODCALLTYPE SavePropsToStream(IStream* stream) = 0;
  virtual HRESULT STDMETHODCALLTYPE LoadPropsFromStream(IStream* stream) = 0;
  virtual HRESULT STDMETHODCALLTYPE InterpolateStreams(IStream* key_a, IStream* key_b, double fraction,
                                                       IStream* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetChangeSink(ISfChangeSink* sink) = 0;
};
__CRT_UUID_DECL(IDXTSfAutomation, 0x4fc50efd, 0x7738, 0x40b9, 0x93, 0xcf, 0xa5, 0xa1, 0x3e, 0x6d, 0xfa, 0xc0)

// The record of one effect, exchanged with its page. One identifier for every
// record type: the record's size is the effect's business.
template <class tPLUGINPROPS>
struct ISfExchangeProps : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetProps(tPLUGINPROPS* props) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetProps(const tPLUGINPROPS* props) = 0;
  // The page's window and the WM_COMMAND id posted to it when the record changes (0: none).
  virtual HRESULT STDMETHODCALLTYPE SetNotifyWindow(HWND window, UINT command) = 0;
};
// {6B0E4423-DFD9-4D35-85DE-8058CA0A3BE9}
inline constexpr IID IID_ISfExchangeProps = {0x6b0e4423, 0xdfd9, 0x4d35, {0x85, 0xde, 0x80, 0x58, 0xca, 0x0a, 0x3b, 0xe9}};

template <class tPLUGINPROPS>
struct fx::com::Iid<ISfExchangeProps<tPLUGINPROPS>> {
  static const IID& Get() { return IID_ISfExchangeProps; }
};

// Interfaces are a table pointer and nothing else.
static_assert(sizeof(IStaticFilterPreset) == sizeof(void*) && sizeof(ISfVideoPluginExtension) == sizeof(void*) &&
              sizeof(IDXTSfAutomation) == sizeof(void*) && sizeof(ISfChangeSink) == sizeof(void*) &&
              sizeof(ISfExchangeProps<int>) == sizeof(void*) && sizeof(IHostSurfaceInfo) == sizeof(void*));
