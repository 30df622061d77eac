// The colour gradient picker's window: the strip drawn from its model, the
// colour button, the opacity slider and box, the link buttons and the LED.
#pragma once

#include <windows.h>

#include <optional>

#include "mapfx/editor/controls/gradient_picker_model.h"
#include "mapfx/editor/controls/win/control_window.h"
#include "mapfx/editor/controls/win/value_controls.h"

namespace fxeditor {

class CFxColorGradientPicker : public CFxControlWindow {
 public:
  CFxColorGradientPicker();
  ~CFxColorGradientPicker() override;
  void UpdateValue() override;
  void UpdateKeyState() override;
  const GradientPickerModel* Model() const { return model_ ? &*model_ : nullptr; }
  CColorBtn& Button() { return button_; }

 protected:
  bool TakeDefinition(const void* definition) override;
  BOOL OnInitDialog() override;

 private:
  void Layout();
  void DrawStrip();
  void ShowColour();
  void ShowOpacity();
  void ShowLinks();

  CFxColorGradientPickerDef def_;
  std::optional<GradientPickerModel> model_;
  CColorBtn button_;
  fxwidgets::CLabel colourLabel_, opacityLabel_;
  winui::Static colourPicture_, opacityPicture_;
  winui::Bitmap colourBitmap_, opacityBitmap_;
  fxwidgets::CJSlider slider_;
  winui::Edit opacityBox_;
  winui::Button colourLink_, opacityLink_;
  fxwidgets::CLed led_;
  HCURSOR dragCursor_ = nullptr;
  void* drawer_ = nullptr;  // the DrawDib handle
  BITMAPINFOHEADER header_{};
  uint32_t pixels_[kStripPixels * kStripRows] = {};
  bool settingText_ = false;
};

}  // namespace fxeditor
