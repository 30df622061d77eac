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

// The work routine of every adapter class: `output` and the first `kInputs`
// of `inputs` locked premultiplied, then the eyedropper copy
// (`bypass`) or a fresh library effect of `index` with `host` as its
// parameter side. Every record carries the output's size; an input that
// holds less is refused.
template <ULONG kInputs>
HRESULT HandOffSurfaces(IDXSurface* output, IDXSurface* const (&inputs)[2], float progress, const DXWorkInfo& info,
                        int index, ::effectlib::IVideoHost* host, bool bypass) {
  static_assert(kInputs >= 1 && kInputs <= 2);
  SurfaceLock out, in[kInputs];
  // Inputs from the last, then the output (a buffered output is packed back);
  // `hr` unless an unlock fails.
  auto unlock = [&](HRESULT hr) {
    for (ULONG i = kInputs; i-- > 0;) in[i].Unlock();
    const HRESULT r = out.Unlock();
    return FAILED(hr) ? hr : r;
  };
  HRESULT hr = out.Lock(output, &info.outputBounds, true);
  for (ULONG i = 0; i < kInputs && SUCCEEDED(hr); ++i) hr = in[i].Lock(inputs[i], &info.doBounds, true);
  if (FAILED(hr)) return unlock(hr);
  const LONG width = info.outputBounds.Width(), height = info.outputBounds.Height();
  const int w = static_cast<int>(std::min(width, out.width)), h = static_cast<int>(std::min(height, out.height));
  for (ULONG i = 0; i < kInputs; ++i)
    if (in[i].width < w || in[i].height < h) return unlock(E_INVALIDARG);
  VideoFrame frames[kInputs];
  for (ULONG i = 0; i < kInputs; ++i) frames[i] = MakeVideoFrame(in[i].bits, w, h, in[i].pitch);
  VideoFrame destination = MakeVideoFrame(out.bits, w, h, out.pitch);
  if (w > 0 && h > 0) {
    const FrameJob job{TheLoader().Root(), index, host, bypass, static_cast<double>(progress),
                       out.info.time, out.info.frameRate};
    HandOffFrame(job, frames[0], kInputs > 1 ? &frames[kInputs - 1] : nullptr, destination);
  }
  return unlock(S_OK);
}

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
  static constexpr int kRowOf = kRow;
  using PropsOf = Props;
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
  // record keeps its bytes), then the frame hand-off.
  HRESULT WorkProc(const DXWorkInfo& info, BOOL*) override {
    m_frame = this->GetCurrentProps();
    SanitizeCells(m_frame.cells, Kinds());
    IDXSurface* const inputs[2] = {this->InputSurface(0), this->InputSurface(1)};
    return HandOffSurfaces<kTraits.settings.inputs>(this->OutputSurface(), inputs, this->Progress(), info,
                                                    kClasses[kRow].index, this, EyedropperBypass());
  }

 private:
  ParamKinds Kinds() const { return {m_kinds, m_count}; }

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

// The page resources of a row: dialog, title, help file and doc strings, script.
template <const auto& kClasses, int kRow>
struct AdapterPageIds {
  static constexpr fx::dxt::PageResources value{kClasses[kRow].page_dialog, kClasses[kRow].title,
                                                kClasses[kRow].title + 1, kClasses[kRow].title + 2,
                                                kClasses[kRow].page_script};
};

}  // namespace effecthost
