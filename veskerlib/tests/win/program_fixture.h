// One run of the library program inside the test process: the application
// object with a registry in memory, a program folder of its own under the
// temporary folder, and questions answered without message boxes.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/prompt.h"
#include "platform/regvalues/reg_values.h"
#include "veskerlib/win/main_frame.h"
#include "veskerlib/win/vesker_app.h"
#include "veskerlib/win/vesker_doc.h"

namespace veskerlib {

class Program;

// Dispatches what is queued, for up to `ms` milliseconds.
void Pump(int ms = 0);
// A new empty folder under the temporary folder; RemoveFolder deletes a folder with its contents.
std::string MakeTempFolder(const std::string& stem);
void RemoveFolder(const std::string& folder);
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
// The main menu's item, as its update handlers leave it.
bool MenuGrayed(Program& p, UINT id);
// A picture of a window below its caption once everything queued is painted
// (pictures taken right after a repaint can miss what is still being drawn).
bool SavePaintedPicture(HWND window, const std::string& path);
// The sample veskers written into `folder` and its "Soft"; their paths.
std::vector<std::string> WriteSamples(const std::string& folder);

// The dialogs and the icon menu answered from lists, in order; an empty list cancels.
class TestChoices : public ProgramChoices {
 public:
  std::string AddSourceFolder(HWND) override;
  bool FolderName(HWND, const std::string& caption, std::string& name) override;
  bool HideFolders(HWND, int checks[5]) override;
  std::vector<std::string> Veskers(HWND) override;
  int IconMenu(HMENU menu, POINT screen, HWND owner) override;

  std::vector<std::string> source_folders;
  std::vector<std::string> folder_names;
  std::vector<uint32_t> hidden_masks;  // the boxes ticked on OK, as a mask
  std::vector<std::vector<std::string>> vesker_files;
  std::vector<int> icon_commands;
  // What the dialogs were shown with.
  int source_folder_dialogs = 0;
  std::vector<std::string> captions, shown_names;
  std::vector<uint32_t> shown_masks;
  // The icon menu's state of an item when it was tracked (GetMenuState).
  UINT MenuState(UINT id) const;
  std::vector<std::pair<UINT, UINT>> menu_states;
};

class TestApp : public CVeskerApp {
 public:
  void ShellOpen(const std::string& file, const std::string& folder) override {
    opened = file;
    opened_in = folder;
  }
  void WinHelp(DWORD_PTR data, UINT command) override {
    help_context = data;
    CVeskerApp::WinHelp(data, command);
  }
  std::string opened, opened_in;
  DWORD_PTR help_context = 0;
};

class Program {
 public:
  // `program_folder` empty: a new temporary one (whose path makes it the install folder).
  explicit Program(std::vector<std::string> args = {}, std::string program_folder = "");
  ~Program();
  bool Start();
  // Closes the main window (answering its question) and runs the exit.
  void Close(fx::PromptAnswer answer = fx::PromptAnswer::No);

  TestApp& app() { return *app_; }
  CVeskerDoc& doc() { return *app_->document(); }
  CMainFrame& frame() { return *app_->frame(); }
  VeskerLibrary& library() { return doc().library(); }
  CFolderTreeCtrl& tree() { return frame().name_view().tree(); }
  // Replaces the library's folders and rebuilds the tree.
  void SetFolders(const std::vector<CPageData>& folders);

  std::string folder;  // with its trailing backslash
  fx::regvalues::MemoryBackend registry;
  fx::FixedPrompt answers{fx::PromptAnswer::No};
  TestChoices choices;
  std::vector<std::string> chosen_files;  // answers of the file dialogs, in order
  std::vector<FileRequest> file_requests;

 private:
  std::vector<std::string> args_;
  bool own_folder_;
  std::unique_ptr<TestApp> app_;
};

}  // namespace veskerlib
