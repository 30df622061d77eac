// The "Import / Export Settings" dialog (template 335): a check box per
// section of an effect's parameters under headings, with "Turn All On" and
// "Turn All Off". The caller's check-box values change in place; the caller
// reads them after OK.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "mapfx/core/effect/control.h"
#include "mapfx/editor/controls/definitions.h"
#include "platform/winui/dialog.h"

namespace fxdialogs {

class CFxLSDlg : public winui::Dialog {
 public:
  static constexpr int kTemplate = 335;
  CFxLSDlg();
  ~CFxLSDlg() override;

  int SetItems(fxeditor::FxSettingsItem* items, int count);
  // A parameter control of kind 2..12 made in `parent` from its record, kept by the dialog; false otherwise.
  bool AddControl(int kind, int id, const void* definition, HWND parent);
  const std::vector<std::unique_ptr<CFxControl>>& controls() const { return controls_; }

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(int id, int code, HWND control) override;

 private:
  void RefreshControls();

  fxeditor::FxSettingsItem* items_ = nullptr;
  int count_ = 0;
  std::vector<std::unique_ptr<CFxControl>> controls_;
};

}  // namespace fxdialogs
