// The colour gradient picker (template 226): the gradient bar with its stop
// markers, the colour button 1169 for the current colour stop, the opacity
// slider 1168 and field 1205 for the current opacity stop, the two lock
// boxes 1170 and 1171, and the key LED 1167, through GradientPickerModel.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "mapfx/editor/controls/win/value_controls.h"
#include "mapwipe/controls/colour.h"
#include "mapwipe/controls/win/window_parent.h"

namespace mapwipe {

class CFxColorGradientPicker : public fxeditor::CFxControlWindow {
 public:
  static constexpr int kTemplate = 226;
  CFxColorGradientPicker();
  ~CFxColorGradientPicker() override;
  void UpdateValue() override;
  void UpdateKeyState() override;
  GradientPickerModel* Model() { return model_ ? &*model_ : nullptr; }
  RECT Bar() const { return bar_; }

 protected:
  bool TakeDefinition(const void* definition) override;
  BOOL OnInitDialog() override;

 private:
  void Layout();
  void ShowCurrent();
  void PaintBar(HDC dc);
  GradientBar BarPlace() const;

  CFxColorGradientPickerDef def_;
  std::unique_ptr<WindowParent> parent_;
  std::optional<ControlBase> base_;
  std::optional<GradientPickerModel> model_;
  fxeditor::CColorBtn button_;
  fxwidgets::CLabel colourLabel_, opacityLabel_;
  winui::Trackbar slider_;
  winui::Edit opacity_;
  winui::Button colourLock_, opacityLock_;
  fxwidgets::CLed led_;
  RECT bar_{};
  HCURSOR dragCursor_ = nullptr;
  std::array<uint32_t, GradientPickerModel::kBarWidth * GradientPickerModel::kBarHeight> pixels_{};
  bool settingText_ = false;
};

}  // namespace mapwipe
