#include "veskerlib/win/dialogs.h"

#include <shlobj.h>

#include "veskerlib/win/resource.h"

namespace veskerlib {

CAboutDlg::CAboutDlg() : winui::Dialog(IDD_ABOUTBOX) {}

CFolderNameDlg::CFolderNameDlg() : winui::Dialog(IDD_FOLDER_NAME) {}

BOOL CFolderNameDlg::OnInitDialog() {
  SetText(caption);
  return winui::Dialog::OnInitDialog();
}

void CFolderNameDlg::DoDataExchange(winui::DataExchange& dx) { dx.Text(IDC_FOLDER_NAME, name, kMaxName); }

CHideFoldersDlg::CHideFoldersDlg() : winui::Dialog(IDD_HIDE_FOLDERS) {}

void CHideFoldersDlg::DoDataExchange(winui::DataExchange& dx) {
  for (int i = 0; i < 5; ++i) dx.Check(IDC_HIDE_720X480 + i, checks[i]);
}

CAddSourceFolderDlg::CAddSourceFolderDlg() : winui::Dialog(IDD_ADD_SOURCE_FOLDER) {}

BOOL CAddSourceFolderDlg::OnInitDialog() {
  if (tree_.AttachChild(hwnd(), IDC_DRIVE_TREE)) tree_.Fill("", false);
  return winui::Dialog::OnInitDialog();
}

void CAddSourceFolderDlg::DoDataExchange(winui::DataExchange& dx) {
  dx.Check(IDC_INCLUDE_SUBFOLDERS, include_subfolders);
  dx.Check(IDC_ADD_EMPTY_FOLDERS, add_empty_folders);
}

std::string CAddSourceFolderDlg::BrowseForNetworkFolder() {
  char name[MAX_PATH] = {};
  BROWSEINFOA bi{};
  bi.hwndOwner = hwnd();
  bi.pszDisplayName = name;
  bi.lpszTitle = "Add Network Folder";
  LPITEMIDLIST chosen = SHBrowseForFolderA(&bi);
  if (!chosen) return {};
  char path[MAX_PATH] = {};
  const BOOL ok = SHGetPathFromIDListA(chosen, path);
  CoTaskMemFree(chosen);
  return ok ? std::string(path) : std::string();
}

bool CAddSourceFolderDlg::OnCommand(int id, int code, HWND control) {
  if (id == IDC_NETWORK && code == BN_CLICKED) {
    // only a network path (\\server\share...) is taken
    const std::string chosen = BrowseForNetworkFolder();
    if (chosen.size() > 2 && chosen.compare(0, 2, "\\\\") == 0) {
      path = chosen;
      EndDialog(IDOK);
    }
    return true;
  }
  return winui::Dialog::OnCommand(id, code, control);
}

bool CAddSourceFolderDlg::OnNotify(int id, NMHDR* hdr, LRESULT& result) {
  if (id == IDC_DRIVE_TREE && (hdr->code == TVN_SELCHANGEDA || hdr->code == TVN_SELCHANGEDW)) {
    const auto* nm = reinterpret_cast<const NMTREEVIEWA*>(hdr);
    path = tree_.NodePath(nm->itemNew.hItem);
    result = 0;
    return true;
  }
  return winui::Dialog::OnNotify(id, hdr, result);
}

}  // namespace veskerlib
