// The library program's application object: start-up with its registry
// values and "kh.ini", the command line, the main window's placement and
// tiling under the plug-in, the messages to the plug-in, exit and help.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/prompt.h"
#include "platform/regvalues/reg_values.h"
#include "platform/regvalues/win/hklm_backend.h"
#include "platform/winui/application.h"
#include "platform/winui/document.h"
#include "veskerlib/placement.h"
#include "veskerlib/win/dialogs.h"
#include "veskerlib/win/plugin_link.h"
#include "veskerlib/win/win_file_system.h"

namespace veskerlib {

class CVeskerDoc;
class CMainFrame;

// The program's questions: message boxes owned by the main window, captioned
// with the program's title when no caption is given; a test answers in place
// of the boxes.
class ProgramPrompt : public fx::Prompt {
 public:
  fx::PromptAnswer Ask(const std::string& text, const std::string& caption, fx::PromptButtons buttons) override;
  // An OK / Cancel question with the warning icon.
  fx::PromptAnswer AskWarning(const std::string& text, const std::string& caption);
  std::string title;
  HWND owner = nullptr;
  fx::Prompt* answers = nullptr;
};

class CVeskerApp : public winui::Application {
 public:
  CVeskerApp();
  ~CVeskerApp() override;

  bool InitInstance() override;
  int ExitInstance() override;
  // The message loop; the main frame's destruction ends it.
  int Run();
  // Opens the help page for a help context through the shell.
  void WinHelp(DWORD_PTR data, UINT command) override;
  // Sends `code` (and a path for codes 1 and 2) to the plug-in's link
  // dialog; only in plug-in mode, and only when the dialog exists.
  void NotifyPlugin(uint32_t code, const std::string& path = "");

  // What a test replaces before InitInstance.
  void SetProgramPath(std::string path) { program_path_ = std::move(path); }
  void SetArgumentList(std::vector<std::string> args) { args_ = std::move(args); args_set_ = true; }
  void SetFileSystem(FileSystem* fs) { fs_ = fs; }
  void SetRegistry(fx::regvalues::Backend* registry) { registry_ = registry; }
  void SetPrompt(fx::Prompt* answers) { prompt_.answers = answers; }
  void SetChoices(ProgramChoices* choices) { choices_ = choices ? choices : &own_choices_; }
  PluginLink& link() { return link_; }

  std::string program_path() const;
  std::string program_folder() const;  // with its trailing backslash
  FileSystem& files() { return *fs_; }
  ProgramPrompt& prompt() { return prompt_; }
  ProgramChoices& choices() { return *choices_; }
  CVeskerDoc* document() { return doc_.get(); }
  CMainFrame* frame() { return frame_; }
  winui::SingleDocTemplate& doc_template();
  ScreenRect Desktop() const;

  // Called by the main frame as its window goes away.
  void OnMainFrameDestroyed(const ScreenRect& normal);

  // Application state.
  std::string install_folder;
  std::string try_these_folder_name;
  bool install_location_found = false;
  std::string preselected_vesker;
  bool started_by_plugin = false;
  std::string vesker_folder;
  int tiling = 0;  // 0 not tiled, 1 tiled under the plug-in
  int left_pane_width = 256;
  ScreenRect normal_rect{};
  uint32_t hidden_size_mask = 0;
  bool link_found_by_last_message = false;

 private:
  class DocTemplate;
  void OnTileWindow();
  void PlaceWindow(const ScreenRect& r, bool repaint);

  std::string program_path_;
  std::vector<std::string> args_;
  bool args_set_ = false;
  WinFileSystem own_fs_;
  FileSystem* fs_ = &own_fs_;
  fx::regvalues::HklmBackend own_registry_;
  fx::regvalues::Backend* registry_ = &own_registry_;
  ProgramPrompt prompt_;
  ProgramChoices own_choices_;
  ProgramChoices* choices_ = &own_choices_;
  PluginLink link_;
  std::unique_ptr<DocTemplate> template_;
  std::unique_ptr<CVeskerDoc> doc_;
  CMainFrame* frame_ = nullptr;  // deletes itself with its window
  bool running_ = false;
};

}  // namespace veskerlib
