// PanelPage: the property page of an adapter class whose controls are a
// ParamPanel built from a fresh library effect's descriptions. It keeps a
// copy of the effect object's record, lets the panel edit the copy's cells
// and applies every change to the object at once.
#pragma once

#include <windows.h>

#include "effecthost/frame_handoff.h"
#include "effecthost/win/adapter_effect.h"
#include "effecthost/win/control_kit.h"
#include "effecthost/win/effect_library_loader.h"
#include "effecthost/win/param_panel.h"

namespace effecthost {

template <const auto& kClasses, int kRow, class Props = tADAPTERPROPS<kClasses[kRow].params>>
class PanelPage : public fx::dxt::PluginPage<PanelPage<kClasses, kRow, Props>, Props, kClasses[kRow].page_clsid,
                                             AdapterPageIds<kClasses, kRow>::value>,
                  public PanelOwner {
 public:
  using Base = fx::dxt::PluginPage<PanelPage, Props, kClasses[kRow].page_clsid, AdapterPageIds<kClasses, kRow>::value>;
  static constexpr int kHelpContext =
      kClasses[kRow].help_context ? kClasses[kRow].help_context : 101 + kClasses[kRow].index;

  PanelPage() : Base(Props{}) {}
  ~PanelPage() {
    if (library_) library_->Release();
  }

  STDMETHOD(Help)(LPCOLESTR) override {
    if (library_) library_->ShowHelp(this->m_hWnd, kHelpContext);
    return S_OK;
  }

  // PanelOwner: cells past the record's count are never written.
  void SetParamValue(int index, const ::effectlib::ParamValue& value) override {
    if (index >= 0 && index < Props::kCells) this->m_props.cells[index] = value;
  }
  STDMETHOD(Apply)() override { return Base::Apply(); }
  void OnDropper(bool finished) override {
    SetEyedropperBypass(!finished);
    this->m_props.toggle = this->m_props.toggle ? 0 : 1;
    Apply();
  }
  void OnPanelCommand(int command, int) override {
    if (command == 4) Help(nullptr);
  }

  void InitControls() {
    if (library_) library_->Release();
    library_ = TheLoader().Root();
    if (!library_) return;
    library_->AddRef();
    ::effectlib::IVideoEffect* effect = library_->CreateEffect(kClasses[kRow].index);
    panel_.Create(this->m_hWnd, 5, 5, fx::com::ThisModule().GetResourceInstance(), this, effect,
                  this->m_props.cells, Props::kCells, &TheBitmapCache());
    panel_.SetHeaderFlags(kPanelTitle | kPanelHelp);
    panel_.Build();
    if (effect) effect->Release();
  }
  void ShowProps() { panel_.Refresh(); }
  BOOL OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg != WM_COMMAND) return FALSE;
    panel_.OnCommand(wp, lp);
    result = 0;
    return TRUE;
  }

  const ParamPanel& panel() const { return panel_; }

 private:
  ParamPanel panel_;
  ::effectlib::IEffectLibrary* library_ = nullptr;
};

}  // namespace effecthost
