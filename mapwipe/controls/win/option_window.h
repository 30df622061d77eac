// The wipe's option control (template 8021): a check box 8014, or the
// picture button 1277 when both pictures are given, beside its label 8005.
#pragma once

#include <optional>

#include "mapfx/editor/controls/control_models.h"
#include "mapfx/editor/controls/win/value_controls.h"

namespace mapwipe {

class CFxOption : public fxeditor::CFxControlWindow {
 public:
  static constexpr int kTemplate = 8021, kCheck = 8014, kPicture = 1277, kLabel = 8005;
  CFxOption();
  void UpdateValue() override;

 protected:
  bool TakeDefinition(const void* definition) override;
  BOOL OnInitDialog() override;

 private:
  void Layout();
  void Show();
  fxeditor::CFxOptionDef def_;
  std::optional<fxeditor::OptionModel> model_;
  fxeditor::CFxCheckBitmap picture_;
  fxwidgets::CLabel label_;
  winui::Button check_;
};

}  // namespace mapwipe
