// Frame windows with control bars: a toolbar in a rebar band along the top,
// a status bar with panes along the bottom, and one client window (the view
// or a splitter) over the area the bars leave free. Commands from menus,
// accelerators and the toolbar are routed through the frame's chain.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/winui/command.h"
#include "platform/winui/window.h"

namespace winui {

class ToolBar : public Window {
 public:
  // A flat toolbar inside a rebar band with a gripper. `bitmap` holds the
  // button images side by side, `image_size` square; ids of 0 are separators.
  bool Create(HWND frame, HINSTANCE module, int bitmap, int image_size, const std::vector<UINT>& ids);
  // Same, with the common controls' standard small images (STD_* indexes).
  bool CreateStandard(HWND frame, const std::vector<UINT>& ids, const std::vector<int>& images);
  HWND rebar() const { return rebar_.hwnd(); }
  int Height() const;
  std::vector<UINT> ids() const { return ids_; }

 private:
  bool CreateBars(HWND frame);
  bool AddBand();
  Window rebar_;
  std::vector<UINT> ids_;
};

class StatusBar : public Window {
 public:
  bool Create(HWND frame);
  // Pane widths in pixels from left to right; -1 stretches over what is left.
  // A pane flagged `no_border` is drawn without its sunken edge.
  struct Pane {
    int width;
    bool no_border;
  };
  void SetPanes(const std::vector<Pane>& panes);
  void SetPaneText(int pane, const std::string& text) const;
  std::string PaneText(int pane) const;
  RECT PaneRect(int pane) const;
  // Keeps a child window (a progress control) over a pane.
  void PlaceInPane(HWND child, int pane);
  int Height() const;
  void Layout();  // after the frame is resized

 private:
  std::vector<Pane> panes_;
  std::vector<std::pair<HWND, int>> placed_;
};

class FrameWindow : public Window, public CommandTarget {
 public:
  struct CreateParams {
    DWORD ex_style;
    DWORD style;
    int x, y, cx, cy;
  };
  // Creates the frame without a menu (menu 0) or with one.
  bool Create(const std::string& title, DWORD style, const RECT& r, HWND parent = nullptr, HMENU menu = nullptr);
  // Adjusts the creation (position, top-most) before the window is made.
  virtual void PreCreateWindow(CreateParams&) {}
  // A frame made with new deletes itself once its window is gone.
  void SetAutoDelete(bool on) { auto_delete_ = on; }

  void SetToolBar(ToolBar* bar) { toolbar_ = bar; }
  void SetStatusBar(StatusBar* bar) { status_ = bar; }
  // The window over the free area (child id kIdFirstPane).
  void SetClient(Window* client) { client_ = client; }
  // Targets tried before the frame itself (view, document) and after it (application).
  void SetRoute(std::vector<CommandTarget*> before, std::vector<CommandTarget*> after = {});

  // Places the bars and the client over the free area.
  virtual void RecalcLayout();
  RECT FreeArea() const;
  // Enables and checks the toolbar buttons through the update handlers.
  void UpdateToolBar();
  std::vector<CommandTarget*> Chain();

  // Shows or hides a bar and lays out again.
  void ShowBar(Window* bar, bool show);

  // Command prompts: the string resource of a command id holds
  // "prompt\ntooltip". The prompt shows in status pane 0 while a menu item is
  // highlighted (the idle text otherwise); the tooltip part is the toolbar
  // button's tip.
  void SetPrompts(HINSTANCE module, std::string idle_text);
  std::string CommandString(UINT id, bool tooltip) const;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnDestroyed() override;

 private:
  bool auto_delete_ = false;
  HINSTANCE prompt_module_ = nullptr;
  std::string idle_text_;
  ToolBar* toolbar_ = nullptr;
  StatusBar* status_ = nullptr;
  Window* client_ = nullptr;
  std::vector<CommandTarget*> before_, after_;
};

}  // namespace winui
