// The library program's main window: menu, toolbar in a rebar band, a
// three-pane status bar and the flat splitter with the folder tree on the
// left and the icon view on the right; the pane, bar and help commands.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/winui/frame.h"
#include "veskerlib/win/flat_splitter.h"
#include "veskerlib/win/name_view.h"
#include "veskerlib/win/vesker_view.h"

namespace veskerlib {

class CVeskerApp;
class CVeskerDoc;

class CMainFrame : public winui::FrameWindow {
 public:
  // Widest left pane the frame keeps, and the narrowest that stays open.
  static constexpr int kMaxLeftPane = 360;
  static constexpr int kMinLeftPane = 32;

  CMainFrame(CVeskerApp& app, CVeskerDoc& doc);
  ~CMainFrame() override;

  // Creates the window with its menu, bars, splitter and views.
  bool LoadFrame();
  // The views' initial update.
  void InitialUpdate();
  void PreCreateWindow(CreateParams& cp) override;
  bool PreTranslateMessage(MSG* msg) override;

  winui::ToolBar& toolbar() { return toolbar_; }
  winui::StatusBar& status_bar() { return status_; }
  CFlatSplitterWnd& splitter() { return splitter_; }
  CNameView& name_view() { return name_view_; }
  CVeskerView& vesker_view() { return vesker_view_; }

  // Check marks of the "&Options" menu.
  bool OptionChecked(UINT id) const;
  void SetOptionCheck(UINT id, bool on);

  // The left pane command, and the pane width as the folder tree reports it.
  void ToggleLeftPane();
  void TrackLeftPaneWidth(int width);
  // Runs a command through the frame's route (context menus of the views).
  bool RunCommand(UINT id);
  // Help context of the window at a screen point, as context help gives it.
  DWORD HelpContextAt(POINT screen) const;
  bool in_context_help() const { return context_help_; }
  // F1 inside an open menu: the menu closes and help opens for the item.
  void OnMenuHelp();

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  bool CreateToolBar();
  void SetColumnZero(int width);
  HMENU OptionsMenu() const;
  void EndContextHelp();

  CVeskerApp& app_;
  CVeskerDoc& doc_;
  winui::ToolBar toolbar_;
  winui::StatusBar status_;
  CFlatSplitterWnd splitter_;
  CNameView name_view_;
  CVeskerView vesker_view_;
  HACCEL accelerators_ = nullptr;
  HIMAGELIST toolbar_images_ = nullptr;
  HICON icons_[2] = {nullptr, nullptr};
  bool tracking_ = false;
  bool context_help_ = false;
  UINT menu_item_ = 0;         // the menu item highlighted last
  DWORD menu_help_context_ = 0;  // the next help command's context, from a menu
  HHOOK menu_filter_ = nullptr;
};

}  // namespace veskerlib
