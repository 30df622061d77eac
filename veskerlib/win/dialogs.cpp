/*
 * Runs the program's modal dialogs and its icon menu and hands plain results back to the caller.
 * Each ProgramChoices method that shows a dialog builds it on the stack, runs DoModal and takes
 * the answer over only on IDOK, so a cancel leaves the caller's values untouched or gives an empty
 * result. In between, DoDataExchange ties the public fields to their controls. The source folder
 * dialog gets its path in two ways: from each selection change in the drive tree, or from the
 * shell's network browser, which also closes the dialog.
 */
#include "veskerlib/win/dialogs.h"

#include <shlobj.h>

#include <algorithm>

#include "platform/winui/file_dialog.h"
#include "veskerlib/win/resource.h"

namespace veskerlib {

CAboutDlg::CAboutDlg() : winui::Dialog(IDD_ABOUTBOX) {}

CFolderNameDlg::CFolderNameDlg() : winui::Dialog(IDD_FOLDER_NAME) {}

BOOL CFolderNameDlg::OnInitDialog() {
  // An empty caption keeps the title that the dialog template carries.
  if (!caption.empty()) SetText(caption);
  return winui::Dialog::OnInitDialog();
}

void CFolderNameDlg::DoDataExchange(winui::DataExchange& dx) { dx.Text(IDC_FOLDER_NAME, name, kMaxName); }

CHideFoldersDlg::CHideFoldersDlg() : winui::Dialog(IDD_HIDE_FOLDERS) {}

void CHideFoldersDlg::DoDataExchange(winui::DataExchange& dx) {
  // The five control ids must be consecutive in the resource header, since box i is addressed as
  // the first id plus i.
  for (int i = 0; i < 5; ++i) dx.Check(IDC_HIDE_720X480 + i, checks[i]);
}

CAddSourceFolderDlg::CAddSourceFolderDlg() : winui::Dialog(IDD_ADD_SOURCE_FOLDER) {}

BOOL CAddSourceFolderDlg::OnInitDialog() {
  // The empty path makes the tree list the drives, and false keeps files out, since only folders
  // can be chosen here.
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
  // The shell allocates the item list and leaves it to the caller to free, whether or not it could
  // be turned into a path.
  CoTaskMemFree(chosen);
  return ok ? std::string(path) : std::string();
}

bool CAddSourceFolderDlg::OnCommand(int id, int code, HWND control) {
  if (id == IDC_NETWORK && code == BN_CLICKED) {
    // only a network path (\\server\share...) is taken
    const std::string chosen = BrowseForNetworkFolder();
    // Two backslashes alone are refused: the size test asks for at least one more character.
    if (chosen.size() > 2 && chosen.compare(0, 2, "\\\\") == 0) {
      path = chosen;
      EndDialog(IDOK);
    }
    // The click counts as handled even when nothing usable was chosen; the dialog then stays open
    // with its former path.
    return true;
  }
  return winui::Dialog::OnCommand(id, code, control);
}

bool CAddSourceFolderDlg::OnNotify(int id, NMHDR* hdr, LRESULT& result) {
  // The control sends the ANSI or the wide code depending on its notification format; the item
  // handle read below lies at the same place in both structures.
  if (id == IDC_DRIVE_TREE && (hdr->code == TVN_SELCHANGEDA || hdr->code == TVN_SELCHANGEDW)) {
    const auto* nm = reinterpret_cast<const NMTREEVIEWA*>(hdr);
    path = tree_.NodePath(nm->itemNew.hItem);
    result = 0;
    return true;
  }
  return winui::Dialog::OnNotify(id, hdr, result);
}

std::string ProgramChoices::AddSourceFolder(HWND owner) {
  CAddSourceFolderDlg d;
  return d.DoModal(owner) == IDOK ? d.path : std::string();
}

bool ProgramChoices::FolderName(HWND owner, const std::string& caption, std::string& name) {
  CFolderNameDlg d;
  d.caption = caption;
  d.name = name;
  if (d.DoModal(owner) != IDOK) return false;
  name = d.name;
  return true;
}

bool ProgramChoices::HideFolders(HWND owner, int checks[5]) {
  CHideFoldersDlg d;
  std::copy(checks, checks + 5, d.checks);
  if (d.DoModal(owner) != IDOK) return false;
  std::copy(d.checks, d.checks + 5, checks);
  return true;
}

std::vector<std::string> ProgramChoices::Veskers(HWND owner) {
  winui::FileDialog d(true, "bmp", "", OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT,
                      "All Format Types |*.bmp; *.dib; *.jpg; *.tga; *.tif; *.png; *.pct; *.vkg|"
                      "Bitmap Files (*.bmp;*.dib)|*.bmp; *.dib|JPEG Files (*.jpg;*.jpeg)|*.jpg; *.jpeg|"
                      "TIFF Files (*.tif)|*.tif|PNG Files (*.png)|*.png|PICT Files (*.pct)|*.pct|"
                      "TGA Files (*.tga)|*.tga|Generated Gradients (*.vkg)|*.vkg|",
                      owner);
  // A multiple selection returns all its names in one buffer, so it needs more room than a single
  // path.
  d.SetBufferSize(2048);
  return d.DoModal() == IDOK ? d.PathNames() : std::vector<std::string>();
}

int ProgramChoices::IconMenu(HMENU menu, POINT screen, HWND owner) {
  // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND to the owner.
  return TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, owner, nullptr);
}

}  // namespace veskerlib
