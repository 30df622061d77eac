// The editor window's settings commands: Load (with the recent-files menu
// under Ctrl), Save, Clear, the default settings file and the six section
// preset menus, with the recent-files list and the section preset names they
// keep. The editor owns one and answers its questions through SettingsHost.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace mapwipe {

class CFxYM;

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

class SettingsCommands {
 public:
  explicit SettingsCommands(SettingsHost& host);
  ~SettingsCommands();

  // The recent-files list (profile section "MRUL"): read at the editor's
  // initialisation, written back by its destructor.
  void ReadRecent();
  void WriteRecent();

  void OnLoad();   // command 1054
  void OnSave();   // command 1055
  void OnClear();  // command 1122
  // 1 writes the default settings file, 19 deletes it.
  void OnDefaultFile(int n);
  void OnSectionPreset(int section);  // 0..5

  // A settings file of the listed parameters (null: all).
  bool WriteSettingsFile(const char* path, const int* ids, int n);

  // Section preset names 0..7; a changed parameter empties its section's.
  const std::string& SectionName(int index) const;
  void EmptySectionOf(int paramID);
  void EmptyAllSections();

  // Whether a key (VK_MENU, VK_CONTROL) is down; GetKeyState unless replaced.
  std::function<bool(int)> keyDown;

 private:
  struct State;
  SettingsHost& host_;
  std::unique_ptr<State> state_;
};

}  // namespace mapwipe
