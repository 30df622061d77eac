// The wipe's offset control (template 8008): the pad 8009, the X and Y
// fields 1253 and 1254 with their LEDs 1183 and 1184 and pictures 1194 and
// 1195, the label 8010 and the reset button 8011 with the module's icon 120.
#pragma once

#include <memory>
#include <optional>

#include "mapfx/editor/controls/win/control_window.h"
#include "mapfx/editor/widgets/win/xy_slider.h"
#include "mapwipe/controls/shadow.h"
#include "mapwipe/controls/win/window_parent.h"

namespace mapwipe {

class CFxShadow : public fxeditor::CFxControlWindow {
 public:
  static constexpr int kTemplate = 8008;
  CFxShadow();
  ~CFxShadow() override;
  void UpdateValue() override;
  void UpdateKeyState() override;

 protected:
  bool TakeDefinition(const void* definition) override;
  BOOL OnInitDialog() override;

 private:
  void Layout();
  void ShowTexts();
  void OnChange(int axis);

  CFxShadowDef def_;
  std::unique_ptr<WindowParent> parent_;
  std::optional<ControlBase> base_;
  std::optional<ShadowOffsetModel> model_;
  winui::Edit edits_[2];
  winui::Static pictures_[2];
  winui::Bitmap bitmaps_[2];
  fxwidgets::CLed leds_[2];
  fxwidgets::CLabel label_;
  fxwidgets::CXYSliderS pad_;
  HICON reset_ = nullptr;
  bool settingText_ = false;
};

}  // namespace mapwipe
