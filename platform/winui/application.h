// The application object: one per module (a plug-in DLL or the program),
// its module path and help-file path, its profile under the registry key it
// sets, help, and the program's message loop.
//
// A DLL's application does its set-up at first use (EnsureInitialised), not
// while the loader lock is held.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/winui/command.h"
#include "platform/winui/frame.h"
#include "platform/winui/profile.h"

namespace winui {

class Application : public CommandTarget {
 public:
  explicit Application(HMODULE module = nullptr);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application of this module, or null.
  static Application* Current();

  virtual bool InitInstance() { return true; }
  virtual int ExitInstance() { return 0; }
  // Runs InitInstance once; its result.
  bool EnsureInitialised();

  HMODULE module() const { return module_; }
  std::string ModulePath() const;
  std::string ModuleFolder() const;  // without the trailing backslash
  // The module path with the extension ".hlp".
  std::string HelpFilePath() const;
  // The module's base name: no application title string exists.
  std::string ProfileName() const { return ModuleBaseName(module_); }
  // HKCU\Software\<key>\<profile name>
  void SetRegistryKey(const std::string& key) { registry_key_ = key; }
  Profile profile() const { return Profile(registry_key_, ProfileName()); }

  // Help: HELP_FINDER and the other commands open "help.htm" of the module
  // folder's "help" folder through the shell (no help viewer exists).
  virtual void WinHelp(DWORD_PTR data, UINT command);
  // Opens a file with the shell's "open" verb in `folder`; a seam for tests.
  virtual void ShellOpen(const std::string& file, const std::string& folder);

  // The program's arguments without the program name.
  std::vector<std::string> Arguments() const;

  void SetMainFrame(FrameWindow* frame) { main_frame_ = frame; }
  FrameWindow* main_frame() const { return main_frame_; }
  // The program's message loop: pre-translation comes from the message hook;
  // when the queue runs empty, OnIdle. Returns the quit code after ExitInstance.
  int Run();
  // Default: the main frame's toolbar updates.
  virtual void OnIdle();

 private:
  HMODULE module_;
  std::string registry_key_;
  FrameWindow* main_frame_ = nullptr;
  int init_state_ = 0;  // 0 not run, 1 succeeded, 2 failed
};

}  // namespace winui
