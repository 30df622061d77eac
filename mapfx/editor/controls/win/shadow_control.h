// The offset control: the X/Y pad with an edit box, a key LED and a picture
// for each axis, and a reset button.
#pragma once

#include <optional>

#include "mapfx/editor/controls/control_models.h"
#include "mapfx/editor/controls/win/control_window.h"
#include "mapfx/editor/widgets/win/xy_slider.h"

namespace fxeditor {

class CFxShadow : public CFxControlWindow {
 public:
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
  HICON resetIcon_ = nullptr;
  void OnEditChange(int axis);
  void OnEditKillFocus(int axis);

  CFxShadowDef def_;
  std::optional<ShadowModel> model_;
  winui::Edit yEdit_, xEdit_;
  winui::Static yPicture_, xPicture_;
  fxwidgets::CLed yLed_, xLed_;
  fxwidgets::CLabel caption_;
  fxwidgets::CXYSliderS pad_;
  winui::Bitmap xBitmap_, yBitmap_;
  bool settingText_ = false;
};

}  // namespace fxeditor
