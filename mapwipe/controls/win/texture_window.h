// The texture picker (template 8006): a label 8008 and the texture button
// 8003, which shows the chosen 32 x 32 grey texture and offers the 20
// built-in ones in a popup (template 5100, its buttons re-laid as five
// columns of four).
#pragma once

#include <optional>

#include "mapfx/editor/controls/win/control_window.h"
#include "mapwipe/controls/buttons.h"

namespace mapwipe {

// The owner-drawn texture button; a choice goes to the parent as WM_USER+1 with the index.
class CBitmapBtn : public winui::Button {
 public:
  int index = 0;
  const uint8_t* table = nullptr;   // 20 x 1024 grey levels
  const uint8_t* custom = nullptr;  // 32 x 32, bottom-up
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void Draw(const DRAWITEMSTRUCT& dis) const;
};

class CFxTexturePicker : public fxeditor::CFxControlWindow {
 public:
  static constexpr int kTemplate = 8006, kButton = 8003, kLabel = 8008;
  CFxTexturePicker();
  void UpdateValue() override;
  int Index() const { return model_ ? model_->Index() : 0; }

 protected:
  bool TakeDefinition(const void* definition) override;
  BOOL OnInitDialog() override;

 private:
  void Layout();
  CFxTexturePickerDef def_;
  std::optional<TextureModel> model_;
  fxwidgets::CLabel label_;
  CBitmapBtn button_;
};

}  // namespace mapwipe
