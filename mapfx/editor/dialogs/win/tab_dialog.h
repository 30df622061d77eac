// The section tab dialog (template 290) with its blank pages (template 289):
// one row of tabs, or page 0 on the left beside the other pages under a
// second tab control; the UnDo and ReDo buttons; and the relay of the
// controls' notifications, control to page to tab dialog to editor.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "mapfx/editor/controls/win/value_controls.h"
#include "mapfx/effects/editor_services.h"
#include "platform/winui/controls.h"
#include "platform/winui/dialog.h"

namespace fxdialogs {

// Posts WM_USER+1, +5 and +7 on to the parent window (not sent), so a
// control's notification reaches the editor after the control's handler returned.
void RelayControlMessages(winui::Window& window);
// A tab control's display area in the dialog's client coordinates, grown
// back toward its window (GrowDisplayArea).
RECT DisplayArea(HWND dialog, const winui::TabControl& tabs);
// WM_SETCURSOR of a dialog with tips: a made-up move at (4, 4) relayed to
// the tooltip (activated first on request), so tips follow a resting cursor.
void RelayRestingCursor(HWND dialog, const winui::Tooltip& tip, WPARAM wp, LPARAM lp, bool activate);

class CFxPane : public winui::Dialog {
 public:
  static constexpr int kTemplate = 289;
  CFxPane();

 protected:
  // Enter and Esc belong to the editor: a page never hides itself.
  void OnOK() override {}
  void OnCancel() override {}
};

class CFxYMTab : public winui::Dialog, public fxeffects::TabDialog {
 public:
  static constexpr int kTemplate = 290;
  CFxYMTab();
  ~CFxYMTab() override;

  // Before creation.
  void SetRegistryKey(const char* key) override { registryKey_ = key; }
  void SetTabCount(int count) override;
  void SetTabNames(const char* const names[4]) override;
  void SetCurrentTab(int packedState) override { requested_ = packedState; }
  void SetSinglePage(int on) override { singlePage_ = on; }
  // Template 290 with the large-font rule, a child of `parent`; placed at x, y in width x height.
  bool Create(HWND parent, int x, int y, int width, int height) override;
  using winui::Dialog::Create;

  HWND Pane(int index) override;  // 1..page count
  void SetPaneHelp(int index, int context) override;
  void SetCaptionHelp(int context) override;
  int CurrentTab() override { return left_; }
  int SecondTab() override { return right_; }
  int DualPane() override { return dualState_; }
  void EnableButton(int controlID, bool on) override;
  void Repaint() override;

  int GetTabState() const;
  int wide() const { return wide_; }
  int pageCount() const { return count_; }
  CFxPane& page(int i) { return pages_[static_cast<size_t>(i)]; }
  winui::TabControl& leftTabs() { return leftTabs_; }
  winui::TabControl& rightTabs() { return rightTabs_; }
  fxeditor::CFxCheckBitmap& dualBox() { return dualBox_; }

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(int id, int code, HWND control) override;
  bool PreTranslateMessage(MSG* msg) override;
  // Enter and Esc belong to the editor: the tab dialog never hides itself.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  void ApplyDualPane();
  void UpdatePanes();
  void RelayToTooltip(const MSG& msg);

  int dualState_ = 0;
  int left_ = 0;
  int right_ = 0;
  int count_ = 2;
  int requested_ = -1;
  const char* registryKey_ = nullptr;
  std::array<CFxPane, 4> pages_;
  std::array<std::string, 4> names_;
  winui::BitmapButton undo_, redo_;
  fxeditor::CFxCheckBitmap dualBox_;
  winui::BitmapButton help_;
  winui::TabControl rightTabs_, leftTabs_;
  winui::Tooltip tooltip_;
  int wide_ = 0;
  int singlePage_ = 0;
};

}  // namespace fxdialogs
