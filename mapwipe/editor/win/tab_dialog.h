// The wipe's section tab dialog (template 290): the four panes Edge, Depth,
// PIP and Prefs (the map-driven editor's blank pane, template 289) under one
// tab control in the narrow layout, or Edge beside the other three in the
// dual-pane layout; the layout switch 1205, the Undo and Redo buttons, and
// the relay of the controls' notifications (control to pane to this dialog
// to the editor, each step posted). It remembers its layout in WideUI and
// the right selection in "Tab2" when it goes.
#pragma once

#include <windows.h>

#include <array>
#include <memory>

#include "mapfx/editor/controls/win/value_controls.h"
#include "mapfx/editor/dialogs/win/tab_dialog.h"
#include "mapwipe/editor/tab_rules.h"
#include "mapwipe/effect/section_tabs.h"
#include "platform/winui/controls.h"
#include "platform/winui/dialog.h"

namespace mapwipe {

class CFxYMTab : public winui::Dialog, public SectionTabs {
 public:
  static constexpr int kTemplate = 290;
  CFxYMTab();
  ~CFxYMTab() override;

  void SetTabState(int state) override { initial_ = state; }
  bool Create(HWND parent) override;
  using winui::Dialog::Create;
  void Place(int x, int y, int width, int height) override { Move(x, y, width, height); }
  HWND Pane(int index) override;
  void SetPaneHelp(int index, int context) override;
  void SetTabsHelp(int context) override;
  int GetTabState() override { return selections_.GetTabState(); }
  void EnableUndoButton(int on) override;
  void EnableRedoButton(int on) override;
  void Invalidate() override;

  winui::TabControl& leftTabs() { return leftTabs_; }
  winui::TabControl& rightTabs() { return rightTabs_; }
  fxeditor::CFxCheckBitmap& dualBox() { return dualBox_; }
  const TabSelections& selections() const { return selections_; }

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(int id, int code, HWND control) override;
  bool PreTranslateMessage(MSG* msg) override;
  // Enter and Esc belong to the editor: the dialog never hides itself.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  void OnDualPane();
  void LayOut();

  TabSelections selections_{TabStart{}};
  int initial_ = -1;
  std::array<fxdialogs::CFxPane, kTabPages> panes_;
  winui::BitmapButton undo_, redo_;
  fxeditor::CFxCheckBitmap dualBox_;
  winui::BitmapButton hidden_;  // 1204: a picture, no command
  winui::TabControl rightTabs_, leftTabs_;
  winui::Tooltip tooltip_;
};

// A new tab dialog (no window yet), and its installation as the wipe's maker.
std::unique_ptr<SectionTabs> MakeWipeTabDialog();
void InstallWipeTabDialog();

}  // namespace mapwipe
