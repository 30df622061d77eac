// CSFVideoPlugin<tPLUGINPROPS>: the host SDK's side of every effect class.
// Keeps, under one critical section, the static record, keys A and B, the
// working record, the key fraction, the animated and dirty flags, the page
// window with its command id and the change sink; presets come from a table,
// their names from the module's string table.
//
// Records are copied and stored raw: a plug-in sanitises the working copy it
// renders from, never the stored bytes.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/hostsdk/sfvideo.h"

template <class tPLUGINPROPS>
class CSFVideoPlugin : public ISfVideoPluginExtension,
                       public IDXTSfAutomation,
                       public IStaticFilterPreset,
                       public IPersistStreamInit,
                       public ISfExchangeProps<tPLUGINPROPS> {
  static_assert(std::is_trivially_copyable_v<tPLUGINPROPS>, "records are copied raw");

 public:
  // The page command the SDK's pages use.
  static constexpr UINT kPageCommand = 0x7f00;

  CSFVideoPlugin(const tPLUGINPROPS* presets, HINSTANCE module, UINT first_preset_string, LONG preset_count,
                 const CLSID& clsid)
      : m_presets(presets), m_module(module), m_firstPresetString(first_preset_string),
        m_presetCount(presets ? std::max<LONG>(preset_count, 0) : 0), m_presetCapacity(m_presetCount), m_clsid(clsid) {
    InitializeCriticalSection(&m_cs);
    std::memset(&m_static, 0, sizeof m_static);
    if (m_presetCount > 0) m_static = m_presets[0];
    m_keyA = m_keyB = m_working = m_static;
  }
  virtual ~CSFVideoPlugin() {
    if (m_sink) m_sink->Release();
    DeleteCriticalSection(&m_cs);
  }

  // The record a work routine renders from: the keys interpolated at the key
  // fraction when animated, else the static record. First call of every work routine.
  tPLUGINPROPS GetCurrentProps() {
    Guard g(this);
    if (m_animated) InterpolateProps(&m_working, &m_keyA, &m_keyB, m_fraction);
    else CopyProps(&m_working, &m_static);
    return m_working;
  }

  void SetDirty(BOOL dirty) {
    Guard g(this);
    m_dirty = dirty;
  }
  double UnitValue() {
    Guard g(this);
    return m_unitValue;
  }

  // ISfVideoPluginExtension
  STDMETHOD(GetPluginInfo)(BYTE* buffer, ULONG size) override {
    if (!buffer) return E_POINTER;
    std::memcpy(buffer, &m_pluginInfo, std::min<ULONG>(size, sizeof m_pluginInfo));
    return S_OK;
  }
  STDMETHOD(SetUnitValue)(double value) override {
    Guard g(this);
    m_unitValue = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    return S_OK;
  }

  // IDXTSfAutomation
  STDMETHOD(SetAnimated)(BOOL animated) override {
    Guard g(this);
    m_animated = animated;
    return S_OK;
  }
  // A failed read puts preset 0 into the static record and both keys.
  STDMETHOD(SetKeyPair)(IStream* key_a, IStream* key_b) override {
    tPLUGINPROPS a, b;
    HRESULT hr = key_a && key_b ? ReadProps(key_a, &a) : E_POINTER;
    if (SUCCEEDED(hr)) hr = ReadProps(key_b, &b);
    Guard g(this);
    if (FAILED(hr)) {
      LoadPreset(0, &m_static);
      CopyProps(&m_keyA, &m_static);
      CopyProps(&m_keyB, &m_static);
      return hr;
    }
    CopyProps(&m_keyA, &a);
    CopyProps(&m_keyB, &b);
    return S_OK;
  }
  // The fraction between the keys, kept in [0, 1] (NaN: 0).
  STDMETHOD(SetKeyFraction)(double fraction) override {
    Guard g(this);
    m_fraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    return S_OK;
  }
  STDMETHOD(SavePropsToStream)(IStream* stream) override {
    if (!stream) return E_POINTER;
    tPLUGINPROPS copy;
    {
      Guard g(this);
      CopyProps(&copy, &m_static);
    }
    return WriteProps(stream, &copy);
  }
  // A failed load leaves preset 0; either way the page reloads.
  STDMETHOD(LoadPropsFromStream)(IStream* stream) override { return LoadStatic(stream); }
  STDMETHOD(InterpolateStreams)(IStream* key_a, IStream* key_b, double fraction, IStream* out) override {
    if (!key_a || !key_b || !out) return E_POINTER;
    tPLUGINPROPS a, b, r;
    HRESULT hr = ReadProps(key_a, &a);
    if (SUCCEEDED(hr)) hr = ReadProps(key_b, &b);
    if (FAILED(hr)) return hr;
    InterpolateProps(&r, &a, &b, std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0));
    return WriteProps(out, &r);
  }
  STDMETHOD(SetChangeSink)(ISfChangeSink* sink) override {
    if (sink) sink->AddRef();
    ISfChangeSink* old;
    {
      Guard g(this);
      old = m_sink;
      m_sink = sink;
    }
    if (old) old->Release();
    return S_OK;
  }

  // IStaticFilterPreset
  STDMETHOD(GetPresetCount)(LONG* count) override {
    if (!count) return E_POINTER;
    *count = m_presetCount;
    return S_OK;
  }
  STDMETHOD(GetPresetName)(LONG index, WCHAR* name, LONG length) override {
    if (index < 0 || index >= m_presetCount || !name || length <= 0) return E_INVALIDARG;
    name[0] = L'\0';
    const int n = LoadStringW(m_module, m_firstPresetString + static_cast<UINT>(index), name, length);
    if (n <= 0) {
      name[0] = L'\0';
      return E_FAIL;
    }
    return S_OK;
  }
  STDMETHOD(ApplyPreset)(LONG index) override {
    if (index < 0 || index >= m_presetCount) return E_INVALIDARG;
    {
      Guard g(this);
      LoadPreset(static_cast<int>(index), &m_static);
      m_dirty = TRUE;
    }
    NotifyPage();
    NotifySink();
    return S_OK;
  }

  // IPersistStreamInit: the raw record.
  STDMETHOD(GetClassID)(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = m_clsid;
    return S_OK;
  }
  STDMETHOD(IsDirty)() override {
    Guard g(this);
    return m_dirty ? S_OK : S_FALSE;
  }
  STDMETHOD(Load)(IStream* stream) override { return LoadStatic(stream); }
  STDMETHOD(Save)(IStream* stream, BOOL clear_dirty) override {
    const HRESULT hr = SavePropsToStream(stream);
    if (SUCCEEDED(hr) && clear_dirty) SetDirty(FALSE);
    return hr;
  }
  STDMETHOD(GetSizeMax)(ULARGE_INTEGER* size) override {
    if (!size) return E_POINTER;
    size->QuadPart = sizeof(tPLUGINPROPS);
    return S_OK;
  }
  STDMETHOD(InitNew)() override {
    {
      Guard g(this);
      LoadPreset(0, &m_static);
      m_dirty = FALSE;
    }
    NotifyPage();
    return S_OK;
  }

  // ISfExchangeProps
  STDMETHOD(GetProps)(tPLUGINPROPS* props) override {
    if (!props) return E_FAIL;
    Guard g(this);
    CopyProps(props, &m_static);
    return S_OK;
  }
  STDMETHOD(SetProps)(const tPLUGINPROPS* props) override {
    if (!props) return E_FAIL;
    {
      Guard g(this);
      CopyProps(&m_static, props);
      m_dirty = TRUE;
    }
    NotifySink();
    return S_OK;
  }
  STDMETHOD(SetNotifyWindow)(HWND window, UINT command) override {
    Guard g(this);
    m_pageWindow = window;
    m_pageCommand = command;
    return S_OK;
  }

 protected:
  // Hooks, in order. A missing preset table gives the zero record.
  virtual HRESULT LoadPreset(int index, tPLUGINPROPS* out) {
    if (index < 0 || index >= m_presetCount) {
      std::memset(out, 0, sizeof *out);
      return index == 0 ? S_OK : E_INVALIDARG;
    }
    CopyProps(out, &m_presets[index]);
    return S_OK;
  }
  // Exactly one record's bytes; fewer is a failure and `out` stays as it was.
  virtual HRESULT ReadProps(IStream* stream, tPLUGINPROPS* out) {
    tPLUGINPROPS r;
    ULONG got = 0;
    const HRESULT hr = stream->Read(&r, sizeof r, &got);
    if (FAILED(hr)) return hr;
    if (got != sizeof r) return E_FAIL;
    CopyProps(out, &r);
    return S_OK;
  }
  virtual HRESULT WriteProps(IStream* stream, const tPLUGINPROPS* in) {
    ULONG put = 0;
    const HRESULT hr = stream->Write(in, sizeof *in, &put);
    if (FAILED(hr)) return hr;
    return put == sizeof *in ? S_OK : STG_E_MEDIUMFULL;
  }
  virtual void CopyProps(tPLUGINPROPS* dst, const tPLUGINPROPS* src) { std::memcpy(dst, src, sizeof *dst); }
  // Plug-ins override this one; the default takes key A unchanged.
  virtual void InterpolateProps(tPLUGINPROPS* out, const tPLUGINPROPS* a, const tPLUGINPROPS*, double) {
    CopyProps(out, a);
  }

  // The presets a plug-in offers once its constructor knows them: at most
  // the count the SDK part was constructed with.
  void SetPresetCount(LONG count) { m_presetCount = std::clamp<LONG>(count, 0, m_presetCapacity); }

  PluginInfoBlock m_pluginInfo;  // set by each plug-in's constructor

 private:
  class Guard {
   public:
    explicit Guard(CSFVideoPlugin* p) : cs_(&p->m_cs) { EnterCriticalSection(cs_); }
    ~Guard() { LeaveCriticalSection(cs_); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    CRITICAL_SECTION* cs_;
  };

  HRESULT LoadStatic(IStream* stream) {
    tPLUGINPROPS r;
    HRESULT hr = stream ? ReadProps(stream, &r) : E_POINTER;
    {
      Guard g(this);
      if (SUCCEEDED(hr)) CopyProps(&m_static, &r);
      else LoadPreset(0, &m_static);
      m_dirty = FALSE;
    }
    NotifyPage();
    return hr;
  }
  void NotifyPage() {
    HWND window;
    UINT command;
    {
      Guard g(this);
      window = m_pageWindow;
      command = m_pageCommand;
    }
    if (window && command) PostMessageW(window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  }
  void NotifySink() {
    ISfChangeSink* sink;
    {
      Guard g(this);
      sink = m_sink;
      if (sink) sink->AddRef();
    }
    if (sink) {
      sink->OnPropsChanged();
      sink->Release();
    }
  }

  const tPLUGINPROPS* m_presets;
  HINSTANCE m_module;
  UINT m_firstPresetString;
  LONG m_presetCount;
  LONG m_presetCapacity;
  CLSID m_clsid;
  CRITICAL_SECTION m_cs;
  tPLUGINPROPS m_static, m_keyA, m_keyB, m_working;
  double m_fraction = 0.0;
  double m_unitValue = 0.0;
  BOOL m_animated = FALSE;
  BOOL m_dirty = FALSE;
  HWND m_pageWindow = nullptr;
  UINT m_pageCommand = 0;
  ISfChangeSink* m_sink = nullptr;
};
