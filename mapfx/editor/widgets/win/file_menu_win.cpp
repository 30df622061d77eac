/*
 * Turns the tree of matching files into nested popup menus, shows them and translates the picked
 * command back into a path.
 */
#include "mapfx/editor/widgets/win/file_menu_win.h"

#include "mapfx/editor/widgets/file_menu.h"
#include "platform/winui/menu.h"

namespace fxwidgets {

void FillFileMenu(HMENU menu, const std::vector<MenuEntry>& entries) {
  for (const MenuEntry& e : entries) {
    if (e.IsSubmenu()) {
      HMENU sub = CreatePopupMenu();
      // Recursion handles any depth the tree has; the submenu is filled before it is attached.
      FillFileMenu(sub, e.children);
      AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), e.text.c_str());
    } else {
      AppendMenuA(menu, MF_STRING | (e.checked ? MF_CHECKED : 0), static_cast<UINT_PTR>(e.command), e.text.c_str());
    }
  }
}

int CFxFileMenu::TrackMenu(int x, int y, const char* folder, HWND parent) {
  chosen_.clear();
  auto lister = MakeFileSystemLister();
  const auto tree = BuildFileMenu(folder, extension_, current_, *lister);
  if (!tree) return 0;
  winui::Menu menu;
  if (!menu.CreatePopup()) return 0;
  FillFileMenu(menu.handle(), tree->entries);
  const int c = menu.Track(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, x, y, parent);
  // With TPM_RETURNCMD the result is the picked id, or 0 for a dismissed menu, which is why ids
  // start at 1.
  if (c < 1 || c > static_cast<int>(tree->paths.size())) return 0;
  chosen_ = tree->paths[c - 1];
  return 1;
}

}  // namespace fxwidgets
