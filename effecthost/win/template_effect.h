// TemplateEffect: a filter class whose record has its own layout (Record),
// with built-in presets named from the module's strings. It keeps no library
// effect; per frame a fresh one renders, asking for its parameters through
// the class's RecordParamView on the working record.
#pragma once

#include <iterator>

#include "effecthost/record_param_view.h"
#include "effecthost/template_presets.h"
#include "effecthost/win/adapter_effect.h"

namespace effecthost {

template <const auto& kClasses, int kRow, class IPluginT, class Record, const AdapterTraits& kTraits>
class TemplateEffect
    : public fx::dxt::PluginEffect<TemplateEffect<kClasses, kRow, IPluginT, Record, kTraits>, IPluginT, Record,
                                   kClasses[kRow].effect_clsid, kClasses[kRow].page_clsid,
                                   kClasses[kRow].effect_script>,
      public RecordParamView<Record> {
 public:
  using Presets = TemplatePresets<Record>;
  static constexpr int kRowOf = kRow;
  using PropsOf = Record;
  using Shell = fx::dxt::PluginEffect<TemplateEffect, IPluginT, Record, kClasses[kRow].effect_clsid,
                                      kClasses[kRow].page_clsid, kClasses[kRow].effect_script>;

  TemplateEffect()
      : Shell(kTraits.settings, Presets::kRows, Presets::kFirstString, static_cast<LONG>(std::size(Presets::kRows))) {
    this->SetDirty(FALSE);
  }

 protected:
  void InterpolateProps(Record* out, const Record* a, const Record* b, double t) override {
    InterpolateRecord(out, a, b, t);
  }

  // One frame from the current record, sanitised for the library (the stored
  // record keeps its bytes). While a colour is picked the input is copied,
  // except by a class whose record says it renders then.
  HRESULT WorkProc(const DXWorkInfo& info, BOOL*) override {
    this->m_view = this->GetCurrentProps();
    SanitizeRecord(this->m_view);
    const bool bypass = RecordLayout<Record>::kCopiesWhilePicking && EyedropperBypass();
    IDXSurface* const inputs[2] = {this->InputSurface(0), this->InputSurface(1)};
    return HandOffSurfaces<kTraits.settings.inputs>(this->OutputSurface(), inputs, this->Progress(), info,
                                                    kClasses[kRow].index, static_cast<::effectlib::IVideoHost*>(this),
                                                    bypass);
  }
};

}  // namespace effecthost
