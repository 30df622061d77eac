/*
 * Starts the program, keeps its application state and ties together the document, the main frame
 * and the plug-in. InitInstance loads the settings, creates the document and then the frame, opens
 * or starts a library, places the window and only then reports to the plug-in and adds files. The
 * frame pointer becomes null as soon as the frame's window is destroyed, so code here tests it
 * before use. The tiling state decides which plug-in commands are enabled and is written back at
 * exit with the window's rectangle.
 */
#include "veskerlib/win/vesker_app.h"

#include <commctrl.h>
#include <commdlg.h>

#include "platform/winui/message_box_prompt.h"
#include "veskerlib/startup.h"
#include "veskerlib/win/dialogs.h"
#include "veskerlib/win/main_frame.h"
#include "veskerlib/win/resource.h"
#include "veskerlib/win/vesker_doc.h"

namespace veskerlib {

fx::PromptAnswer ProgramPrompt::Ask(const std::string& text, const std::string& caption, fx::PromptButtons buttons) {
  const std::string c = caption.empty() ? title : caption;
  if (answers) return answers->Ask(text, c, buttons);
  return winui::MessageBoxPrompt(owner).Ask(text, c, buttons);
}

fx::PromptAnswer ProgramPrompt::AskWarning(const std::string& text, const std::string& caption) {
  // Unlike Ask, an empty caption is passed on as it is, without the program's title.
  if (answers) return answers->Ask(text, caption, fx::PromptButtons::OkCancel);
  const int r = MessageBoxA(owner, text.c_str(), caption.c_str(), MB_OKCANCEL | MB_ICONWARNING);
  return r == IDOK ? fx::PromptAnswer::Ok : fx::PromptAnswer::Cancel;
}

// The template's standard open prompt goes through the document's file dialogs.
class CVeskerApp::DocTemplate : public winui::SingleDocTemplate {
 public:
  // The application is still being constructed when this runs, so the reference is only stored;
  // the document is looked up later, in AskOpenPath.
  explicit DocTemplate(CVeskerApp& app) : app_(app) {}
  std::string AskOpenPath() override {
    std::string ext = field(FilterExt);
    // The template's extension may start with a dot, which is cut off here: ".khf" becomes "khf".
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    CVeskerDoc* doc = app_.document();
    return doc ? doc->choose_file({true, ext, Filter(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, ""}) : std::string();
  }

 private:
  CVeskerApp& app_;
};

CVeskerApp::CVeskerApp() : template_(std::make_unique<DocTemplate>(*this)) {
  AddCommand(ID_TILE_WINDOW, [this] { OnTileWindow(); });
  AddUpdate(ID_TILE_WINDOW, [this](winui::CommandUI& ui) {
    ui.Enable(started_by_plugin);
    ui.SetCheck(tiling == 1 ? 1 : 0);
  });
  const auto tiled_plugin = [this](winui::CommandUI& ui) { ui.Enable(started_by_plugin && tiling == 1); };
  AddCommand(ID_EXIT_WITHOUT_CHANGES, [this] {
    // The update handler only greys the menu item; this test guards the command itself, however it
    // arrives.
    if (!started_by_plugin || tiling != 1) return;
    NotifyPlugin(kLinkExitWithoutChanges);
    // Posted, not sent: the handler returns before the exit command starts to close the window.
    if (frame_) PostMessageA(frame_->hwnd(), WM_COMMAND, ID_APP_EXIT, 0);
  });
  AddUpdate(ID_EXIT_WITHOUT_CHANGES, tiled_plugin);
  AddCommand(ID_APPLY_SELECTED, [this] {
    if (!started_by_plugin || tiling != 1) return;
    if (frame_) PostMessageA(frame_->hwnd(), WM_COMMAND, ID_APP_EXIT, 0);
  });
  AddUpdate(ID_APPLY_SELECTED, tiled_plugin);
  AddCommand(ID_APP_ABOUT, [this] { CAboutDlg().DoModal(frame_ ? frame_->hwnd() : nullptr); });
  AddCommand(ID_APP_EXIT, [this] {
    if (frame_) frame_->Send(WM_CLOSE);
  });
  AddCommand(ID_FILE_OPEN, [this] {
    const std::string chosen = template_->AskOpenPath();
    // The views are refreshed only after a file was chosen and opened; a cancelled dialog leaves
    // them alone.
    if (!chosen.empty() && template_->OpenDocument(chosen) && frame_) frame_->InitialUpdate();
  });
}

CVeskerApp::~CVeskerApp() {
  // The frame has to go while the document and template members still exist, because destroying
  // its window calls back into OnMainFrameDestroyed.
  if (frame_ && frame_->hwnd()) DestroyWindow(frame_->hwnd());
  // The registry backend may be a member of this object, so the global pointer to it is dropped
  // before the members are destroyed.
  fx::regvalues::Configure(nullptr, nullptr);
}

winui::SingleDocTemplate& CVeskerApp::doc_template() { return *template_; }

std::string CVeskerApp::program_path() const { return program_path_.empty() ? ModulePath() : program_path_; }

std::string CVeskerApp::program_folder() const { return ProgramFolder(program_path()); }

ScreenRect CVeskerApp::Desktop() const {
  RECT r{};
  GetWindowRect(GetDesktopWindow(), &r);
  return {r.left, r.top, r.right, r.bottom};
}

bool CVeskerApp::InitInstance() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_COOL_CLASSES};
  InitCommonControlsEx(&icc);
  char title[64] = {};
  LoadStringA(module(), IDS_APP_TITLE, title, sizeof title);
  prompt_.title = title;
  fx::regvalues::Configure(kProgramKey, registry_);

  const InstallFolder install = FindInstallFolder(program_path());
  install_folder = install.folder;
  try_these_folder_name = install.try_these_name;
  install_location_found = install.location_found;
  left_pane_width = ReadStoredPlacement().left_pane_width;

  if (!template_->LoadStrings(module(), IDR_MAINFRAME)) return false;
  doc_ = std::make_unique<CVeskerDoc>(*this);
  template_->SetDocument(doc_.get());

  const CommandLine command_line = ParseCommandLine(args_set_ ? args_ : Arguments());
  started_by_plugin = command_line.started_by_plugin;
  preselected_vesker = command_line.preselected_vesker;
  const std::string library = ChooseLibrary(install_folder, program_folder(), files());
  vesker_folder = VeskerFolder(started_by_plugin, program_folder(), files());

  frame_ = new CMainFrame(*this, *doc_);
  if (!frame_->LoadFrame()) {
    // A frame deletes itself with its window. If the window was made before the failure,
    // destroying it frees the frame; only a frame without a window is deleted directly, otherwise
    // it would be freed twice.
    if (frame_->hwnd()) {
      DestroyWindow(frame_->hwnd());
    } else {
      delete frame_;
    }
    frame_ = nullptr;
    return false;
  }
  SetMainFrame(frame_);
  template_->SetFrame(frame_->hwnd());
  // An empty library name skips the open, and a failed open counts as new too; both lead to the
  // default library being filled further down.
  const bool created_new = library.empty() || !doc_->OnOpenDocument(library);
  if (created_new) {
    doc_->OnNewDocument();
  } else {
    doc_->SetPathName(library);
  }
  template_->UpdateCaption();
  frame_->InitialUpdate();

  const StoredPlacement stored = ReadStoredPlacement();
  // The dialog is looked up only in plug-in mode with a stored value of 2. Without it a null
  // pointer goes to ChooseStartPlacement, so the zeroed rectangle is never taken for a real
  // position.
  HWND link = started_by_plugin && stored.tiled == 2 ? link_.Find() : nullptr;
  RECT dialog{};
  if (link) GetWindowRect(link, &dialog);
  const ScreenRect d{dialog.left, dialog.top, dialog.right, dialog.bottom};
  const StartPlacement place = ChooseStartPlacement(stored, started_by_plugin, link ? &d : nullptr, Desktop());
  tiling = place.tiled;
  // The window is hidden while it moves, so it first appears at its final place.
  frame_->Show(SW_HIDE);
  PlaceWindow(place.rect, false);
  frame_->Show(SW_SHOW);
  UpdateWindow(frame_->hwnd());
  // questions until now had no window on the screen to belong to
  prompt_.owner = frame_->hwnd();

  NotifyPlugin(kLinkStarted);

  // The view options come from the library, so a library must have been opened or started by now.
  doc_->ApplyViewOptions();
  if (created_new) doc_->FillDefaultLibrary();
  if (!preselected_vesker.empty()) doc_->SetHighlightedVesker(preselected_vesker);
  doc_->AddCustomFiles();
  return true;
}

int CVeskerApp::Run() {
  running_ = true;
  return winui::Application::Run();
}

int CVeskerApp::ExitInstance() {
  WriteStoredPlacement(normal_rect, tiling, left_pane_width);
  // The closing message is skipped when the previous one found no dialog.
  if (started_by_plugin && link_found_by_last_message) NotifyPlugin(kLinkClosing);
  return 0;
}

// The frame hands over its normal rectangle here because ExitInstance stores it after the window
// is gone. The quit message is posted only once the message loop was entered, so a failed start
// leaves none behind.
void CVeskerApp::OnMainFrameDestroyed(const ScreenRect& normal) {
  normal_rect = normal;
  frame_ = nullptr;
  SetMainFrame(nullptr);
  template_->SetFrame(nullptr);
  prompt_.owner = nullptr;
  if (running_) PostQuitMessage(0);
}

void CVeskerApp::NotifyPlugin(uint32_t code, const std::string& path) {
  if (!started_by_plugin) return;
  HWND link = link_.Find();
  // Records that the dialog existed, not that it answered.
  link_found_by_last_message = link != nullptr;
  if (link) PluginLink::Send(link, frame_ ? frame_->hwnd() : nullptr, code, path);
}

void CVeskerApp::PlaceWindow(const ScreenRect& r, bool repaint) {
  if (frame_) MoveWindow(frame_->hwnd(), r.left, r.top, r.width(), r.height(), repaint);
}

void CVeskerApp::OnTileWindow() {
  if (!started_by_plugin || !frame_) return;
  // The command toggles: a tiled window returns to 768 by 512 in the centre, any other is put
  // under the dialog. If no dialog is found, both the window and the state stay as they are.
  if (tiling == 1) {
    PlaceWindow(CentredOnDesktop(768, 512, Desktop()), true);
    tiling = 0;
    return;
  }
  HWND link = link_.Find();
  if (!link) return;
  RECT dialog{};
  GetWindowRect(link, &dialog);
  PlaceWindow(TileUnder({dialog.left, dialog.top, dialog.right, dialog.bottom}, Desktop()), true);
  tiling = 1;
}

void CVeskerApp::WinHelp(DWORD_PTR data, UINT) {
  const std::string folder = HelpFolder(install_folder, program_folder());
  // GetKeyState is negative while the key is held down, so HelpPage learns whether F1 is pressed.
  ShellOpen(folder + HelpPage(static_cast<uint32_t>(data), GetKeyState(VK_F1) < 0), folder);
}

}  // namespace veskerlib
