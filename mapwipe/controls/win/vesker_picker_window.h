// The vesker picker's window (template 8009): the children of the picker's
// table placed in pixels, the preview drawn from the picker's own vesker
// source, the mouse on the preview, the number fields, the toggles and the
// LEDs, all through VeskerPickerModel. The name button opens the picture
// file dialog unless a library link is bound (SetLibraryLink); the recent
// button drops the recent veskers.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "mapfx/editor/controls/win/value_controls.h"
#include "mapfx/editor/widgets/win/menus.h"
#include "mapwipe/controls/vesker_picker.h"
#include "mapwipe/controls/win/window_parent.h"
#include "mapwipe/core/vesker.h"

namespace mapwipe {

class CFxVeskerPicker : public fxeditor::CFxControlWindow {
 public:
  static constexpr int kTemplate = 8009;
  CFxVeskerPicker();
  ~CFxVeskerPicker() override;
  void UpdateValue() override;
  void UpdateKeyState() override;
  // The companion program's link, bound by the editor; null opens the file dialog instead.
  void SetLibraryLink(LibraryLink* link) {
    link_ = link;
    if (model_) model_->SetLink(link);
  }
  VeskerPickerModel* Model() { return model_ ? &*model_ : nullptr; }

 protected:
  bool TakeDefinition(const void* definition) override;
  BOOL OnInitDialog() override;

 private:
  class Host;
  void LayoutChildren();
  void ShowTexts();
  void DrawPreview(HDC dc);
  void Redraw();
  void OnField(VeskerPickerModel::Field f);
  void OnNameButton();
  void OnRecent();

  CFxVeskerPickerDef def_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<WindowParent> parent_;
  std::optional<ControlBase> base_;
  std::optional<VeskerPickerModel> model_;
  LibraryLink* link_ = nullptr;
  CFxVesker vesker_;
  fxwidgets::CFxFileButton name_;
  winui::BitmapButton recent_, centre_, clearRotation_;
  fxeditor::CFxCheckBitmap toggles_[5];
  fxwidgets::CLed leds_[3];
  winui::Edit edits_[3];
  RECT preview_{0, 0, 128, 96};
  std::array<uint32_t, VeskerPickerModel::kPreviewWidth * VeskerPickerModel::kPreviewHeight> pixels_{};
  bool settingText_ = false;
};

}  // namespace mapwipe
