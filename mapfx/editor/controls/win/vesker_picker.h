// The vesker picker's window: the file button, the recently used menu, the
// switches, the preview with its handle, the three fields with their LEDs.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "mapfx/core/vesker/vesker.h"
#include "mapfx/editor/controls/vesker_picker_model.h"
#include "mapfx/editor/controls/win/control_window.h"
#include "mapfx/editor/controls/win/value_controls.h"
#include "mapfx/editor/widgets/win/menus.h"
#include "platform/winui/recent_file_list.h"

namespace fxeditor {

// Makes the link to the library program for a picker window; none installed
// means the file button always opens the file dialog.
using VeskerLinkFactory = std::function<std::unique_ptr<VeskerLibraryLink>(HWND picker)>;
void SetVeskerLinkFactory(VeskerLinkFactory factory);

class CFxVeskerPicker : public CFxControlWindow {
 public:
  CFxVeskerPicker();
  ~CFxVeskerPicker() override;
  void UpdateValue() override;
  void UpdateKeyState() override;
  const VeskerPickerModel* Model() const { return model_ ? &*model_ : nullptr; }
  // The file dialog's answer in tests: a path, or empty for Cancel.
  std::function<std::string()> chooseFile;

 protected:
  bool TakeDefinition(const void* definition) override;
  BOOL OnInitDialog() override;

 private:
  void Arrange();
  void WriteFields();
  void DrawPreview();
  void ShowCaption();
  void OnFieldChange(int field, const winui::Edit& edit);
  void OnFileButton();
  void OnRecentButton();
  std::string AskForFile() const;
  void Refresh();

  CFxVeskerPickerDef def_;
  std::unique_ptr<VeskerLibraryLink> link_;
  std::optional<VeskerPickerModel> model_;
  winui::RecentFileList recent_;
  CFxVesker preview_;
  fxwidgets::CFxFileButton file_;
  winui::Button fileKey_;
  winui::BitmapButton recentButton_, centre_, clearRotation_;
  CFxCheckBitmap switches_[5];
  fxwidgets::CStaticNP area_;
  fxwidgets::CLed leds_[3];
  winui::Static labels_[3];
  winui::Edit fields_[3];
  HCURSOR moveCursor_ = nullptr, turnCursor_ = nullptr;
  void* drawer_ = nullptr;  // the DrawDib handle
  BITMAPINFOHEADER header_{};
  PixelRect image_;  // the preview inside its area
  std::unique_ptr<uint32_t[]> pixels_;
  bool writing_ = false;
};

}  // namespace fxeditor
