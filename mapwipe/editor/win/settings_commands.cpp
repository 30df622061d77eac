/*
 * Turns the editor's load, save, clear and preset commands into changes to the host's effect and
 * into settings files on disk. Load and Save run a file dialog and reduce its switches to a list
 * of parameter IDs, where an empty list travels as null with count 0 and means all parameters.
 * Commands that change the effect end in Refreshed, which updates the views at once and posts the
 * commit message. Section preset names live in State and are emptied when a load or a clear makes
 * them stale.
 */
#include "mapwipe/editor/win/settings_commands.h"

#include <commdlg.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "mapfx/editor/widgets/file_menu.h"
#include "mapfx/editor/widgets/win/file_menu_win.h"
#include "mapfx/editor/widgets/win/menus.h"
#include "mapfx/settings/file_store.h"
#include "mapwipe/controls/win/control_windows.h"
#include "mapwipe/editor/settings_rules.h"
#include "mapwipe/editor/win/panes.h"
#include "mapwipe/editor/win/selection_dialog.h"
#include "mapwipe/editor/win/settings_file_dialogs.h"
#include "mapwipe/effect/program.h"
#include "mapwipe/effect/services.h"
#include "mapwipe/effect/wipe.h"
#include "platform/regvalues/reg_values.h"
#include "platform/winui/window.h"

namespace mapwipe {
namespace {

constexpr DWORD kFileFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
constexpr uint32_t kPathValueBytes = 1024;

// The preset menu as a popup menu of the editor.
class PopupTracker : public MenuTracker {
 public:
  explicit PopupTracker(HWND owner) : owner_(owner) {}
  int Track(const fxwidgets::FileMenuTree& tree, int x, int y) override {
    winui::Menu menu;
    if (!menu.CreatePopup()) return 0;
    fxwidgets::FillFileMenu(menu.handle(), tree.entries);
    return menu.Track(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, x, y, owner_);
  }

 private:
  HWND owner_;
};

std::string ReadPathValue(const char* name) {
  char buffer[kPathValueBytes] = {};
  return fx::regvalues::RegReadString(name, buffer, kPathValueBytes) ? std::string(buffer) : std::string();
}

// Folder memory: the chosen file's folder, when there is one.
void RememberFolder(const char* value, const std::string& path) {
  const std::string folder = FolderOfPath(path);
  if (!folder.empty()) fx::regvalues::RegWriteString(value, folder.c_str());
}

// The pointer refers into the caller's vector, so the vector must stay unchanged and alive for as
// long as the pointer is used.
const int* ListOrAll(const std::vector<int>& ids) { return ids.empty() ? nullptr : ids.data(); }

}  // namespace

struct SettingsCommands::State {
  std::array<std::string, 8> names;
};

SettingsCommands::SettingsCommands(SettingsHost& host)
    : profile("Vuriroz Software", winui::ModuleBaseName(winui::Window::Module())),
      host_(host),
      state_(std::make_unique<State>()),
      recent_(0, kRecentSection, "file%d", kRecentShown, 32) {
  keyDown = [](int key) { return GetKeyState(key) < 0; };
  messageBox = [this](const char* text, UINT type) {
    return MessageBoxA(host_.EditorWindow(), text, kWarningCaption, type | MB_TOPMOST);
  };
  runFileDialog = [](CFileDialogCheck& d) -> INT_PTR { return d.DoModal(); };
  runSelection = [](CFxLSDlg& d) { return d.DoModal(); };
  trackRecent = [](HMENU menu, int x, int y, HWND owner) {
    winui::Menu* m = winui::Menu::FromHandle(menu);
    // With bottom alignment y is the menu's lower edge, so passing the Load button's top opens the
    // menu above the button.
    const UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON;
    return m ? m->Track(flags, x, y, owner) : 0;
  };
}

SettingsCommands::~SettingsCommands() = default;

void SettingsCommands::ReadRecent() { recent_.ReadList(profile); }
void SettingsCommands::WriteRecent() { recent_.WriteList(profile); }

// ---------------------------------------------------------------- Load

std::string SettingsCommands::ChooseRecent(HWND owner) {
  std::vector<std::string> entries;
  for (int i = 0; i < recent_.size(); ++i) entries.push_back(recent_[i]);
  const std::vector<RecentItem> items = SettingsRecentItems(entries);
  fxwidgets::CFxCustomMenu menu;
  if (!menu.CreatePopup()) return {};
  menu.SetRaisedSelection(0);
  // Windows adds the check mark width to an owner-drawn item's width, so it is taken off first;
  // with a 15 pixel check mark the item asks for 105.
  menu.SetItemWidth(120 - GetSystemMetrics(SM_CXMENUCHECK));
  // Owner-drawn items carry a pointer to their text, so items must outlive the menu and stay
  // unchanged while it is tracked. Command 0 marks an entry that can be read but not chosen.
  for (const RecentItem& item : items) {
    if (item.command == 0)
      menu.Append(MF_STRING | MF_GRAYED, 0, item.text.c_str());
    else
      menu.AppendOwnerDrawn(MF_OWNERDRAW, static_cast<UINT>(item.command),
                            reinterpret_cast<ULONG_PTR>(item.text.c_str()));
  }
  RECT r{};
  if (HWND button = GetDlgItem(owner, kLoadButton)) GetWindowRect(button, &r);
  const int c = trackRecent ? trackRecent(menu.handle(), r.left, r.top, owner) : 0;
  const int n = std::min(recent_.size(), kRecentShown);
  if (c < 1 || c > n) return {};
  const std::string path = recent_[c - 1];
  if (path.empty()) return {};
  std::vector<uint8_t> probe;
  if (!ReadFilePrefix(path, 1, probe)) {
    messageBox(kRecentCannotOpen, MB_OK);
    return {};
  }
  recent_.Add(path);
  return path;
}

void SettingsCommands::ReadSettings(CFxYM& effect, const std::string& path, const int* ids, int n) {
  std::vector<uint8_t> bytes;
  if (!ReadFilePrefix(path, kSettingsHeaderSize + kFxParamBlockMax, bytes)) {
    messageBox(kErrorOpening, MB_OK);
    return;
  }
  // The effect has not been touched yet, so a rejected file leaves the parameters and section
  // names as they were. After this check the refresh and the recent entry follow whatever
  // LoadSettingsBody returns.
  if (const char* problem = SettingsFileProblem(bytes)) {
    messageBox(problem, MB_OK);
    return;
  }
  if (LoadSettingsBody(effect, bytes, ids, n)) EmptyAllSections();
  Refreshed();
  InvalidateRect(host_.EditorWindow(), nullptr, TRUE);
  recent_.Add(path);
}

void SettingsCommands::Refreshed() {
  host_.RefreshViews(kRefreshSelection);
  // Posted, so the editor handles the commit after the running command has returned to the message
  // loop.
  PostMessageA(host_.EditorWindow(), kMsgCommit, 0, 0);
}

// Playback stops before anything is asked of the user. With Ctrl held the recent menu replaces the
// file dialog and its switches, and the load is not limited to a list of parameters.
void SettingsCommands::OnLoad() {
  HWND owner = host_.EditorWindow();
  CPreviewFileDlg dialog(true, kSettingsExtension, nullptr, kFileFlags, kSettingsFilter, owner);
  std::vector<int> selection;  // empty: every parameter
  host_.StopPlayback();
  CFxYM* effect = host_.Effect();
  if (!effect) return;
  if (keyDown(VK_CONTROL)) {
    const std::string path = ChooseRecent(owner);
    if (!path.empty()) ReadSettings(*effect, path, nullptr, 0);
    return;
  }
  CFxLSDlg choice;
  if (!ProgramFolder.empty()) dialog.initialFolder = LoadStartFolder(ProgramFolder, ReadPathValue(kLoadPathValue));
  const INT_PTR result = runFileDialog(dialog);
  // The includeVesker switch sets the starting list, and a confirmed selection dialog replaces it.
  // Cancelling that second dialog keeps the starting list and the load goes on.
  if (!dialog.switches.includeVesker) selection = IdsWithoutVesker();
  if (dialog.switches.chooseSettings && result == IDOK) {
    choice.VeskerFile() = dialog.switches.includeVesker;
    if (runSelection(choice) == IDOK) selection = choice.selection.SelectedIDs();
  }
  if (result != IDOK) return;
  ReadSettings(*effect, dialog.path, ListOrAll(selection), static_cast<int>(selection.size()));
  RememberFolder(kLoadPathValue, dialog.path);
}

// ---------------------------------------------------------------- Save

bool SettingsCommands::WriteSettingsFile(const char* path, const int* ids, int n) {
  CFxYM* effect = host_.Effect();
  if (!effect || !path) return false;
  std::vector<uint8_t> bytes(kSettingsHeaderSize + kFxParamBlockMax, 0);
  std::memcpy(bytes.data(), kSettingsHeader, sizeof kSettingsHeader);
  const int size = effect->SaveParamBlock(bytes.data() + kSettingsHeaderSize, ids, n);
  if (size <= 0) return false;
  bytes.resize(kSettingsHeaderSize + static_cast<size_t>(std::min(size, kFxParamBlockMax)));
  return fxsettings::StdioFileStore().WriteReplacing(path, bytes);
}

void SettingsCommands::OnSave() {
  if (!host_.Effect()) return;
  host_.StopPlayback();
  HWND owner = host_.EditorWindow();
  CFileDialogCheck dialog(false, kSettingsExtension, nullptr, kFileFlags, kSettingsFilter, owner);
  CFxLSDlg choice;
  if (!ProgramFolder.empty()) {
    const std::string stored = ReadPathValue(kSavePathValue);
    dialog.initialFolder = stored.empty() ? ProgramFolder + kSavedSettingsFolder : stored;
  }
  const INT_PTR result = runFileDialog(dialog);
  std::vector<int> selection;
  if (dialog.switches.chooseSettings && result == IDOK) {
    choice.VeskerFile() = dialog.switches.includeVesker;
    if (runSelection(choice) == IDOK) selection = choice.selection.SelectedIDs();
  } else {
    // Without the selection dialog its default selection is still the source of the list, so
    // choice is used here without being shown. This branch also runs on cancel, and then returns
    // before any write.
    if (!dialog.switches.includeVesker) choice.VeskerFile() = 0;
    selection = choice.selection.SelectedIDs();
    if (result != IDOK) return;
  }
  WriteSettingsFile(dialog.path.c_str(), ListOrAll(selection), static_cast<int>(selection.size()));
  RememberFolder(kSavePathValue, dialog.path);
}

// ---------------------------------------------------------------- Clear, default file, presets

void SettingsCommands::OnClear() {
  // Read before the confirmation box opens, because by the time it is answered the keys may have
  // been released.
  const bool alt = keyDown(VK_MENU), control = keyDown(VK_CONTROL);
  if (messageBox(kConfirmClear, MB_OKCANCEL) != IDOK) return;
  CFxYM* effect = host_.Effect();
  if (!effect) return;
  ClearParameters(*effect, alt, control);
  EmptyAllSections();
  Refreshed();
}

void SettingsCommands::OnDefaultFile(int n) {
  if (ProgramFolder.empty()) return;
  const std::string path = ProgramFolder + kDefaultSettingsFile;
  if (n == 1) WriteSettingsFile(path.c_str(), nullptr, 0);
  if (n == 19) DeleteFileA(path.c_str());
}

void SettingsCommands::OnSectionPreset(int section) {
  if (section < 0 || section >= kSectionCount || ProgramFolder.empty()) return;
  CFxYM* effect = host_.Effect();
  if (!effect) return;
  // Added as unsigned because the sum does not fit a positive int: section 2 gives 0x80000008,
  // which is -2147483640 as an int.
  const int command = static_cast<int>(0x80000006u + static_cast<unsigned>(section));
  CFxControl* control = effect->FindControl(command);
  if (!control) return;
  RECT r{};
  if (HWND w = WipeControlWindow(control)) GetWindowRect(w, &r);
  const std::string folder =
      ProgramFolder + kSectionPresetsFolder + kSectionFolders[static_cast<size_t>(section)];
  PresetFileMenu menu;
  // A reference into State, so a successful choice is remembered for the next opening of this
  // section's menu.
  std::string& name = state_->names[static_cast<size_t>(section)];
  menu.SetSelectedName(name.c_str());
  PopupTracker popup(host_.EditorWindow());
  // Declared outside the if so that a lister made here lives until TrackMenu has finished.
  std::unique_ptr<fxwidgets::FolderLister> files;
  fxwidgets::FolderLister* lister = presetLister;
  if (!lister) {
    files = fxwidgets::MakeFileSystemLister();
    lister = files.get();
  }
  if (menu.TrackMenu(r.left + 199, r.bottom, folder.c_str(), *lister, presetTracker ? *presetTracker : popup) &&
      !menu.GetChosenPath().empty()) {
    name = menu.GetSelectedName();
    // The effect reselects and refreshes the controls itself.
    effect->LoadSettingsFile(menu.GetChosenPath().c_str(), nullptr, 0);
    Refreshed();
  }
  effect->InvalidateTabs();
}

// ---------------------------------------------------------------- section names

const std::string& SettingsCommands::SectionName(int index) const {
  // A static gives out-of-range indexes something to refer to after the call returns.
  static const std::string empty;
  return index >= 0 && index < 8 ? state_->names[static_cast<size_t>(index)] : empty;
}

void SettingsCommands::EmptySectionOf(int paramID) {
  const int s = SectionOfParam(paramID);
  if (s >= 0) state_->names[static_cast<size_t>(s)].clear();
}

void SettingsCommands::EmptyAllSections() {
  for (std::string& n : state_->names) n.clear();
}

}  // namespace mapwipe
