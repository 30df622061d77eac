// AdapterEffect: the transform class that stands for one effect of the
// module's library, from one row of a class table (AdapterClassRow): its
// factory index, parameter-cell count, CLSIDs and scripts. At construction it keeps one library effect for the parameter
// kinds and presets; per frame its work routine hands the surfaces to a
// fresh effect, answering the effect's parameter requests through IVideoHost.
#pragma once

#include <windows.h>

#include <cstring>
#include <mutex>

#include "effecthost/adapter_props.h"
#include "effecthost/frame_handoff.h"
#include "effecthost/adapter_class_row.h"
#include "effecthost/param_block.h"
#include "effecthost/preset_name.h"
#include "effecthost/win/effect_library_loader.h"
#include "platform/dxt/plugin_shell.h"

namespace effecthost {

// Presets a class copies from its library effect, at most.
constexpr int kMaxAdapterPresets = 40;
// The SDK's first preset string (the names come from the library instead).
constexpr UINT kAdapterPresetStrings = 10000;

// A mutex held from before the SDK part takes row 0 of the class's preset
// table until the constructor has filled the table: the table is filled once
// and never read while it is being written.
struct PresetTableHold {
  explicit PresetTableHold(std::mutex& m) : hold(m) {}
  std::unique_lock<std::mutex> hold;
};

// What differs between the adapters' transforms: the plug-in information and
// transform settings, and the inputs (2: transitions; 1: filters, source B null).
struct AdapterTraits {
  fx::dxt::TransformSettings settings;
};
inline constexpr AdapterTraits kTransitionTraits{{.inputs = 2, .duration = 0.5f, .kind = 5, .flags = 0x481}};

template <const auto& kClasses, int kRow, class IPluginT, const AdapterTraits& kTraits = kTransitionTraits>
class AdapterEffect
    : private PresetTableHold,
      public fx::dxt::PluginEffect<AdapterEffect<kClasses, kRow, IPluginT, kTraits>, IPluginT,
                                   tADAPTERPROPS<kClasses[kRow].params>, kClasses[kRow].effect_clsid,
                                   kClasses[kRow].page_clsid, kClasses[kRow].effect_script>,
      public ::effectlib::IVideoHost {
 public:
  static constexpr int N = kClasses[kRow].params;
  using Props = tADAPTERPROPS<N>;
  using Shell = fx::dxt::PluginEffect<AdapterEffect, IPluginT, Props, kClasses[kRow].effect_clsid,
                                      kClasses[kRow].page_clsid, kClasses[kRow].effect_script>;

  AdapterEffect()
      : PresetTableHold(s_tableLock), Shell(kTraits.settings, s_presets, kAdapterPresetStrings, kMaxAdapterPresets) {
    this->SetPresetCount(0);
    if (::effectlib::IEffectLibrary* root = TheLoader().Root()) m_kept = root->CreateEffect(kClasses[kRow].index);
    if (m_kept) {
      DescribeParams();
      this->SetPresetCount(CopyPresets());
    }
    hold.unlock();
    this->SetDirty(FALSE);
  }
  ~AdapterEffect() {
    if (m_kept) m_kept->Release();
  }

  // The class's own preset names, from the kept effect: E_INVALIDARG without
  // it, outside the copied presets or for no buffer; at most length - 1
  // characters and a NUL.
  STDMETHOD(GetPresetName)(LONG index, WCHAR* name, LONG length) override {
    LONG count = 0;
    this->GetPresetCount(&count);
    if (!m_kept || index < 0 || index >= count) return E_INVALIDARG;
    return WidenPresetName(m_kept->GetPresetName(index), name, length) ? S_OK : E_INVALIDARG;
  }

  // IVideoHost, on the object's own identity and count.
  bool FXLIB_MEMBER GetParam(int index, void* value, int kind) override {
    return GetParamCell(m_frame.cells, Kinds(), index, value, kind);
  }
  bool FXLIB_MEMBER Reserved4(int32_t, int32_t, int32_t) override { return false; }
  int32_t FXLIB_MEMBER Reserved5(int32_t, int32_t) override { return 0; }
  bool FXLIB_MEMBER Reserved6(int32_t, int32_t) override { return false; }
  void FXLIB_MEMBER Reserved7(int32_t, int32_t) override {}

 protected:
  void InterpolateProps(Props* out, const Props* a, const Props* b, double t) override {
    effecthost::InterpolateProps(out, a, b, t, Kinds());
  }

  // One frame: the current record (sanitised for the library; the stored
  // record keeps its bytes), the output, A and B locked premultiplied, then
  // the eyedropper copy or a fresh library effect.
  HRESULT WorkProc(const DXWorkInfo& info, BOOL*) override {
    m_frame = this->GetCurrentProps();
    SanitizeCells(m_frame.cells, Kinds());
    const LONG width = info.outputBounds.Width(), height = info.outputBounds.Height();
    constexpr ULONG inputs = kTraits.settings.inputs;
    SurfaceLock out, in[2];
    HRESULT hr = out.Lock(this->OutputSurface(), &info.outputBounds, true);
    for (ULONG i = 0; i < inputs && SUCCEEDED(hr); ++i) hr = in[i].Lock(this->InputSurface(i), &info.doBounds, true);
    if (FAILED(hr)) return Unlock(out, in, inputs, hr);
    // Every record carries the output's size; an input that holds less is refused.
    const int w = static_cast<int>(std::min(width, out.width)), h = static_cast<int>(std::min(height, out.height));
    for (ULONG i = 0; i < inputs; ++i)
      if (in[i].width < w || in[i].height < h) return Unlock(out, in, inputs, E_INVALIDARG);
    VideoFrame frames[2];
    for (ULONG i = 0; i < inputs; ++i) frames[i] = MakeVideoFrame(in[i].bits, w, h, in[i].pitch);
    VideoFrame destination = MakeVideoFrame(out.bits, w, h, out.pitch);
    if (w > 0 && h > 0) {
      const FrameJob job{TheLoader().Root(), kClasses[kRow].index, this, EyedropperBypass(),
                         static_cast<double>(this->Progress()), out.info.time, out.info.frameRate};
      HandOffFrame(job, frames[0], inputs > 1 ? &frames[1] : nullptr, destination);
    }
    return Unlock(out, in, inputs, S_OK);
  }

 private:
  ParamKinds Kinds() const { return {m_kinds, m_count}; }

  // Inputs from the last, then the output (a buffered output is packed back);
  // `hr` unless an unlock fails.
  static HRESULT Unlock(SurfaceLock& out, SurfaceLock* in, ULONG inputs, HRESULT hr) {
    for (ULONG i = inputs; i-- > 0;) in[i].Unlock();
    const HRESULT r = out.Unlock();
    return FAILED(hr) ? hr : r;
  }

  // Kinds of the first N parameters, up to the first the effect refuses.
  void DescribeParams() {
    for (int i = 0; i < N; ++i) {
      ::effectlib::ParamInfo info;
      std::memset(&info, 0, sizeof info);
      info.decimals = 1;
      if (!m_kept->GetParamInfo(i, &info)) break;
      m_kinds[i] = info.kind;
      m_count = static_cast<uint32_t>(i + 1);
    }
  }
  // Counts the library's presets (at most 40); the first construction with a
  // library writes them into the class's table. Under the table's hold.
  LONG CopyPresets() {
    LONG p = 0;
    for (; p < kMaxAdapterPresets && m_kept->GetPresetName(p); ++p) {
      if (s_tableFilled) continue;
      Props& row = s_presets[p];
      for (uint32_t i = 0; i < m_count; ++i) {
        ::effectlib::ParamValue v;
        if (m_kept->GetPresetValue(p, static_cast<int>(i), &v)) row.cells[i] = v;
      }
      row.toggle = 0;
      row.count = static_cast<int32_t>(m_count);
    }
    s_tableFilled = true;
    return p;
  }

  static inline std::mutex s_tableLock;
  static inline bool s_tableFilled = false;
  static inline Props s_presets[kMaxAdapterPresets] = {};

  ::effectlib::IVideoEffect* m_kept = nullptr;
  int32_t m_kinds[N] = {};
  uint32_t m_count = 0;
  Props m_frame = {};  // the working record of the current frame, as the library sees it
};

// The page class of a row: as far as registration, the page information and
// the transform's page list need; its dialog is empty.
template <const auto& kClasses, int kRow>
struct AdapterPageIds {
  static constexpr fx::dxt::PageResources value{kClasses[kRow].page_dialog, kClasses[kRow].title,
                                                kClasses[kRow].title + 1, kClasses[kRow].title + 2,
                                                kClasses[kRow].page_script};
};

template <const auto& kClasses, int kRow>
class AdapterPage
    : public fx::dxt::PluginPage<AdapterPage<kClasses, kRow>, tADAPTERPROPS<kClasses[kRow].params>,
                                 kClasses[kRow].page_clsid, AdapterPageIds<kClasses, kRow>::value> {
 public:
  using Props = tADAPTERPROPS<kClasses[kRow].params>;
  AdapterPage() : AdapterPage::PluginPage(Props{}) {}
  void ShowProps() {}
};

}  // namespace effecthost
