// The preset-file menu as a tracked popup menu: the tree of file_menu.h with
// submenus, a check mark at the current file, and the chosen file's path.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "mapfx/editor/widgets/file_menu.h"

namespace fxwidgets {

// Appends the tree's entries to `menu` (string items, checked where marked;
// submenus belong to the menu they are appended to).
void FillFileMenu(HMENU menu, const std::vector<MenuEntry>& entries);

class CFxFileMenu {
 public:
  virtual ~CFxFileMenu() = default;
  void SetCurrent(const char* path) { current_ = path ? path : ""; }
  // "." and the three letters of the extension in upper case; null keeps it.
  void SetExtension(const char* extension) {
    if (extension) extension_ = extension;
  }
  // 1 when the user chose a file (screen point x, y; the menu's owner `parent`).
  int TrackMenu(int x, int y, const char* folder, HWND parent);
  std::string GetChosenPath() const { return chosen_; }

 private:
  std::string chosen_, extension_, current_;
};

}  // namespace fxwidgets
