// The library program's dialogs: about box, folder name, hidden frame sizes
// and the source folder chooser.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/winui/dialog.h"
#include "veskerlib/win/drive_tree.h"

namespace veskerlib {

class CAboutDlg : public winui::Dialog {
 public:
  CAboutDlg();
};

// Asks for a virtual folder's name (at most 20 characters) under the
// caller's caption.
class CFolderNameDlg : public winui::Dialog {
 public:
  static constexpr int kMaxName = 20;
  CFolderNameDlg();
  BOOL OnInitDialog() override;
  void DoDataExchange(winui::DataExchange& dx) override;
  std::string name;
  std::string caption;
};

// The five frame-size check boxes, in mask bit order.
class CHideFoldersDlg : public winui::Dialog {
 public:
  CHideFoldersDlg();
  void DoDataExchange(winui::DataExchange& dx) override;
  int checks[5] = {0, 0, 0, 0, 0};
};

class CAddSourceFolderDlg : public winui::Dialog {
 public:
  CAddSourceFolderDlg();
  BOOL OnInitDialog() override;
  void DoDataExchange(winui::DataExchange& dx) override;
  CDriveTreeCtrl& tree() { return tree_; }
  // The shell's folder browser titled "Add Network Folder"; empty when cancelled.
  virtual std::string BrowseForNetworkFolder();

  std::string path;
  int include_subfolders = 1;
  int add_empty_folders = 0;

 protected:
  bool OnCommand(int id, int code, HWND control) override;
  bool OnNotify(int id, NMHDR* hdr, LRESULT& result) override;

 private:
  CDriveTreeCtrl tree_;
};

// The dialogs and the icon menu through which the user answers the library
// commands; a test answers in their place.
class ProgramChoices {
 public:
  virtual ~ProgramChoices() = default;
  // The Add Source Folder dialog: the chosen path, empty when cancelled.
  virtual std::string AddSourceFolder(HWND owner);
  // The folder-name dialog under `caption` (empty: the template's), showing
  // `name` first; false when cancelled.
  virtual bool FolderName(HWND owner, const std::string& caption, std::string& name);
  // The Hide Folders dialog over the five checks; false when cancelled.
  virtual bool HideFolders(HWND owner, int checks[5]);
  // The multiple-selection file dialog for veskers: the chosen files.
  virtual std::vector<std::string> Veskers(HWND owner);
  // Tracks the icon menu at a screen point: the chosen command, 0 for none.
  virtual int IconMenu(HMENU menu, POINT screen, HWND owner);
};

}  // namespace veskerlib
