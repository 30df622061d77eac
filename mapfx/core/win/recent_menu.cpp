/*
 * Turns an effect's recent settings files into a popup menu and hands back the path picked. The
 * choice travels as a command number, position plus one, so 0 can mean nothing was picked. Only a
 * file that passes a trial read moves to the top of the list; a failed one leaves the list as it
 * was.
 */
#include "mapfx/core/win/recent_menu.h"

#include <vector>

#include "mapfx/core/effect/app.h"
#include "mapfx/editor/widgets/win/menus.h"
#include "mapfx/settings/settings_file.h"
#include "platform/winui/window.h"

int FxTrackMenu(HMENU menu, int x, int y, HWND owner) {
  return TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, x, y, 0, owner,
                        nullptr);
}

winui::Profile FxProfile() { return winui::Profile(kFxProfileKey, winui::ModuleBaseName(winui::Window::Module())); }

winui::RecentFileList FxRecentSettingsList(const char* section) {
  return winui::RecentFileList(0, section ? section : "", "file%d", 10, 32);
}

std::string FxChooseRecentFile(winui::RecentFileList& list, HWND button, HWND owner, int itemWidth, fx::Prompt& prompt,
                               const FxMenuTracker& track) {
  fxwidgets::CFxCustomMenu menu;
  if (!menu.CreatePopup()) return {};
  menu.SetItemWidth(itemWidth);
  const int n = list.size() < 10 ? list.size() : 10;
  std::vector<std::string> labels;
  // The items point into these strings, so the vector must not reallocate while it fills.
  labels.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (list[i].empty()) continue;
    labels.push_back(fxsettings::RecentMenuLabel(list[i]));
    menu.AppendOwnerDrawn(MF_OWNERDRAW, static_cast<UINT>(i + 1), reinterpret_cast<ULONG_PTR>(labels.back().c_str()));
  }
  if (labels.empty()) menu.Append(MF_STRING | MF_GRAYED, 0, "Empty");
  RECT r{};
  GetWindowRect(button, &r);
  const int chosen = track ? track(menu.handle(), r.left, r.top, owner) : 0;
  // Command 2 means list[1]; this also drops 0, the answer when no tracker is given.
  if (chosen < 1 || chosen > n) return {};
  const std::string path = list[chosen - 1];
  if (path.empty()) return {};
  std::vector<uint8_t> probe;
  if (!fxsettings::DefaultFileStore().Read(path, 1, probe)) {
    prompt.Ask("File not found!", "Warning!", fx::PromptButtons::Ok);
    return {};
  }
  list.Add(path);
  return path;
}
