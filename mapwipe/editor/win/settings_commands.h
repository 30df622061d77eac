// The editor window's settings commands: Load (with the recent-files menu
// under Ctrl), Save, Clear, the default settings file and the six section
// preset menus, with the recent-files list and the section preset names they
// keep. The editor owns one and answers its questions through SettingsHost.
// Message boxes, dialogs, menus and key states go through replaceable
// functions, so tests drive the commands without a user.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "mapwipe/editor/preset_menu.h"
#include "platform/winui/profile.h"
#include "platform/winui/recent_file_list.h"

namespace fxwidgets {
class FolderLister;
}

namespace mapwipe {

class CFxYM;
class CFileDialogCheck;
class CFxLSDlg;

// What the commands need of the editor window.
class SettingsHost {
 public:
  virtual ~SettingsHost() = default;
  virtual CFxYM* Effect() = 0;
  virtual HWND EditorWindow() = 0;  // owner of dialogs and menus; gets the posted 1031
  virtual void StopPlayback() = 0;
  // Graph, transport bar and preview refresh with the reason.
  virtual void RefreshViews(int reason) = 0;
};

// The editor's Load button, where the recent-files menu opens.
inline constexpr int kLoadButton = 1054;

class SettingsCommands {
 public:
  explicit SettingsCommands(SettingsHost& host);
  ~SettingsCommands();

  // The recent-files list (profile section "MRUL"): read at the editor's
  // initialisation, written back by its destructor.
  void ReadRecent();
  void WriteRecent();
  winui::RecentFileList& Recent() { return recent_; }

  void OnLoad();   // command 1054
  void OnSave();   // command 1055
  void OnClear();  // command 1122
  // 1 writes the default settings file, 19 deletes it.
  void OnDefaultFile(int n);
  void OnSectionPreset(int section);  // 0..5

  // A settings file of the listed parameters (null or a count of 0: all).
  // Saved through a temporary file: a failure leaves the old file.
  bool WriteSettingsFile(const char* path, const int* ids, int n);

  // Section preset names 0..7; a changed parameter empties its section's.
  const std::string& SectionName(int index) const;
  void EmptySectionOf(int paramID);
  void EmptyAllSections();

  // ---- what the commands ask of the user and the system; real windows unless replaced
  // Whether a key (VK_MENU, VK_CONTROL) is down; GetKeyState.
  std::function<bool(int)> keyDown;
  // A message box with caption "Warning!", topmost, owned by the editor; the answer.
  std::function<int(const char* text, UINT type)> messageBox;
  // Runs the file dialog (DoModal) and the selection dialog (DoModal).
  std::function<INT_PTR(CFileDialogCheck&)> runFileDialog;
  std::function<INT_PTR(CFxLSDlg&)> runSelection;
  // Tracks the recent-files menu at a screen point; the chosen command.
  std::function<int(HMENU, int x, int y, HWND owner)> trackRecent;
  // Shows a section preset menu; null: a popup menu owned by the editor.
  MenuTracker* presetTracker = nullptr;
  // The folders of the preset menus; null: the file system.
  fxwidgets::FolderLister* presetLister = nullptr;
  // Where the recent-files list lives: the plug-in's profile.
  winui::Profile profile;

 private:
  std::string ChooseRecent(HWND owner);
  void ReadSettings(CFxYM& effect, const std::string& path, const int* ids, int n);
  void Refreshed();
  struct State;
  SettingsHost& host_;
  std::unique_ptr<State> state_;
  winui::RecentFileList recent_;
};

}  // namespace mapwipe
