/*
 * Backs the effects' abstract editor services with real windows. The dialog and menu methods build
 * a local object, run it modally and report a choice through the return value, with the chosen
 * path in an output string. InstallEditorDialogs publishes one shared instance, through which the
 * effects reach these windows.
 */
#include "mapfx/editor/dialogs/win/editor_services_win.h"

#include <cctype>

#include "mapfx/editor/dialogs/win/settings_dialog.h"
#include "mapfx/editor/dialogs/win/tab_dialog.h"
#include "mapfx/editor/widgets/win/file_menu_win.h"
#include "platform/winui/file_dialog.h"

namespace fxdialogs {

std::unique_ptr<fxeffects::TabDialog> WindowEditorServices::MakeTabDialog() { return std::make_unique<CFxYMTab>(); }

bool WindowEditorServices::RunSettingsDialog(fxeditor::FxSettingsItem* items, int count, HWND parent) {
  CFxLSDlg dialog;
  dialog.SetItems(items, count);
  return dialog.DoModal(parent) == IDOK;
}

bool WindowEditorServices::TrackFileMenu(const fxeffects::FileMenuRequest& request, std::string& chosen) {
  fxwidgets::CFxFileMenu menu;
  menu.SetCurrent(request.currentFile.c_str());
  std::string extension = request.extension;
  // The unsigned cast matters: toupper is undefined for the negative values a signed char gives
  // for bytes above 127.
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  menu.SetExtension(extension.c_str());
  if (!menu.TrackMenu(request.x, request.y, request.folder.c_str(), request.owner)) return false;
  chosen = menu.GetChosenPath();
  return true;
}

bool WindowEditorServices::ControlScreenRect(CFxControl* control, int& left, int& top, int& right, int& bottom) {
  // A null control, or one that is not a winui window, gives null here; the four outputs then stay
  // untouched.
  auto* window = dynamic_cast<winui::Window*>(control);
  RECT r;
  if (!window || !window->hwnd() || !GetWindowRect(window->hwnd(), &r)) return false;
  left = r.left, top = r.top, right = r.right, bottom = r.bottom;
  return true;
}

// Rows "Pictures", "*.bmp" and "All", "*.*" give "Pictures|*.bmp|All|*.*|". A row lacking either
// half is skipped whole, so labels and patterns stay paired; null rows give an empty string.
std::string FilterText(const fxeffects::FileFilterRow* rows, int count) {
  std::string filter;
  for (int i = 0; rows && i < count; ++i) {
    if (!rows[i].label || !rows[i].pattern) continue;
    filter += std::string(rows[i].label) + "|" + rows[i].pattern + "|";
  }
  return filter;
}

bool WindowEditorServices::ChooseFile(const fxeffects::OpenFileRequest& request, std::string& chosen) {
  winui::FileDialog dialog(true, request.defaultExtension ? request.defaultExtension : "", "",
                           OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, FilterText(request.filter, request.filterRows),
                           request.owner);
  dialog.SetInitialFolder(request.initialFolder);
  if (dialog.DoModal() != IDOK) return false;
  chosen = dialog.PathName();
  // An OK with an empty path counts as no choice, although chosen has already been overwritten.
  return !chosen.empty();
}

void InstallEditorDialogs(PreviewEffectMaker maker) {
  // Static because the effects keep using the pointer after this function returns.
  static WindowEditorServices services;
  fxeffects::SetEditorServices(&services);
  SetPreviewEffectMaker(maker);
}

}  // namespace fxdialogs
