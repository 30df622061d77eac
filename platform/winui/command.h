// Command routing: commands (menu, accelerator and toolbar ids) and their
// enable/check updates go through a chain of targets (the active view, the
// document, the frame, the application), the first target with a handler
// for the id taking them.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace winui {

// Standard command ids.
enum StandardCommand : UINT {
  kIdFileNew = 57600,
  kIdFileOpen = 57601,
  kIdFileSave = 57603,
  kIdFileSaveAs = 57611,
  kIdAppAbout = 57664,
  kIdAppExit = 57665,
  kIdHelpIndex = 57667,
  kIdHelpUsing = 57669,
  kIdHelp = 57670,
  kIdContextHelp = 57671,
  kIdViewToolbar = 59392,
  kIdViewStatusBar = 59393,
};
// Bar and pane window ids.
enum StandardWindowId : UINT {
  kIdToolBar = 0xE800,
  kIdStatusBar = 0xE801,
  kIdReBar = 0xE804,
  kIdFirstPane = 0xE900,
};

// One menu item or toolbar button being updated.
class CommandUI {
 public:
  CommandUI(UINT id, HMENU menu, HWND toolbar) : id_(id), menu_(menu), toolbar_(toolbar) {}
  UINT id() const { return id_; }
  void Enable(bool on);
  void SetCheck(int state);  // 0 off, 1 on
  bool enabled() const { return enabled_; }
  int checked() const { return checked_; }

 private:
  UINT id_;
  HMENU menu_;
  HWND toolbar_;
  bool enabled_ = true;
  int checked_ = 0;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  void AddCommand(UINT id, std::function<void()> handler);
  void AddUpdate(UINT id, std::function<void(CommandUI&)> handler);
  bool HandlesCommand(UINT id) const;
  // True when this target has a handler and ran it.
  bool RunCommand(UINT id);
  bool RunUpdate(CommandUI& ui);

 private:
  struct Entry {
    UINT id;
    std::function<void()> command;
    std::function<void(CommandUI&)> update;
  };
  std::vector<Entry> entries_;
};

// Runs a command along a chain; false when no target has it.
bool RouteCommand(const std::vector<CommandTarget*>& chain, UINT id);
// Updates one item: its update handler when one exists; otherwise the item is
// enabled when some target handles the command and disabled when none does.
void RouteUpdate(const std::vector<CommandTarget*>& chain, CommandUI& ui);

}  // namespace winui
