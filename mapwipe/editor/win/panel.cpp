/*
 * Sits between the host window and the full editor: it creates the editor hidden, shows it on
 * request, and passes its change reports on to the host as message 1025. When the editor goes from
 * hidden to visible, the parameter block is saved in a snapshot, and Cancel puts that snapshot
 * back. Settings files are loaded into the effect either through a file dialog or, with Ctrl held,
 * from the editor's recent list. With host integration on, it also looks up the host's surrounding
 * windows to post keys and to show, hide or close one of them. Create records the host before the
 * dialog exists, because the dialog's setup already needs it.
 */
#include "mapwipe/editor/win/panel.h"

#include <commdlg.h>

#include <algorithm>
#include <new>

#include "mapfx/editor/widgets/win/menus.h"
#include "mapwipe/editor/settings_rules.h"
#include "mapwipe/editor/win/selection_dialog.h"
#include "mapwipe/editor/win/settings_file_dialogs.h"
#include "mapwipe/effect/panel_options.h"
#include "mapwipe/effect/program.h"
#include "mapwipe/effect/services.h"
#include "mapwipe/effect/wipe.h"

namespace mapwipe {
namespace {

constexpr const char* kTimelineClass = "Reriz_TrackView";
constexpr const char* kCaption = "Vovivazo";

// The host's windows through the window system.
struct Win32HostWindows : fxpanel::HostWindows {
  fxpanel::HostWindow Parent(fxpanel::HostWindow w) const override {
    // GetParent gives the parent of a child window but the owner of a popup, so the upward walk
    // can pass through both kinds.
    return reinterpret_cast<fxpanel::HostWindow>(GetParent(reinterpret_cast<HWND>(w)));
  }
  fxpanel::HostWindow FindChild(fxpanel::HostWindow w, const char* className) const override {
    // Searches direct children, not deeper descendants, and starts with the first in Z order.
    return reinterpret_cast<fxpanel::HostWindow>(FindWindowExA(reinterpret_cast<HWND>(w), nullptr, className, ""));
  }
};

HWND AsWindow(fxpanel::HostWindow w) { return reinterpret_cast<HWND>(w); }

bool Floating(HWND w) { return fxpanel::IsFloating(static_cast<uint32_t>(GetWindowLongA(w, GWL_STYLE))); }

std::string FileNameOf(const std::string& path) {
  // Splits at the last backslash: "sets\one.dat" gives "one.dat". A path without one comes back
  // whole, and a path ending in one gives an empty name.
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The selection dialog over the panel.
bool RunSelection(HWND owner, int includeVesker, std::vector<int>& ids) {
  CFxLSDlg dialog(owner);
  dialog.VeskerFile() = includeVesker;
  // On cancel, ids is left as the caller passed it.
  if (dialog.DoModal() != IDOK) return false;
  ids = dialog.selection.SelectedIDs();
  return true;
}

}  // namespace

CFxRerizDlg::CFxRerizDlg(std::function<bool(int)> keyDown)
    : winui::Dialog(kTemplate), keyDown_(std::move(keyDown)), snapshot_(new (std::nothrow) uint8_t[kSnapshotBytes]) {
  // The fallback must be in place before the Ctrl test below, which is made at construction and
  // fixes fxExt_. GetKeyState is negative while the key is down. The snapshot buffer may be null
  // after a failed allocation, so its users test it.
  if (!keyDown_) keyDown_ = [](int vk) { return GetKeyState(vk) < 0; };
  chooseSettings = RunSelection;
  fxExt_ = HostIntegration(keyDown_(VK_CONTROL));
  ReadPanelOptions();
  OnMessage(1025, [this](WPARAM w, LPARAM) { return OnEditorChanged(w), LRESULT{1}; });
  OnMessage(1026, [this](WPARAM, LPARAM) { return OnEditorClosed(), LRESULT{1}; });
}

CFxRerizDlg::~CFxRerizDlg() {
  // Set first, so that reports the editor sends while being destroyed are ignored by the two
  // handlers. The editor goes before the panel's own window, which is its parent.
  closing_ = 1;
  if (editor_) {
    editor_->Destroy();
    editor_.reset();
  }
  snapshot_.reset();
  snapshotValid_ = 0;
  WritePanelOptions();
  Destroy();
}

bool CFxRerizDlg::Create(HWND parent) {
  // Stored before the base call, because OnInitDialog runs inside it and uses host_ to find the
  // host's windows and to open the editor.
  host_ = parent;
  return winui::Dialog::Create(parent);
}

fxpanel::HostChain CFxRerizDlg::Chain() const {
  // The chain is looked up anew on each call and no handle is kept, so callers test the links they
  // use; without a host they are all empty.
  if (!host_) return {};
  return fxpanel::FindHostChain(Win32HostWindows(), reinterpret_cast<fxpanel::HostWindow>(host_), kTimelineClass);
}

void CFxRerizDlg::NotifyHost() {
  if (host_) SendMessageA(host_, 1025, 0, 0);
}

void CFxRerizDlg::InvalidateEditor() {
  if (editor_ && editor_->hwnd()) InvalidateRect(editor_->hwnd(), nullptr, TRUE);
}

BOOL CFxRerizDlg::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  // The row of buttons spans 130 + 1 + 52 + 1 + 95 = 279 pixels and is 29 high; the info picture
  // below adds 83, making 112. The window is 2 pixels larger each way.
  SetWindowPos(hwnd(), nullptr, 0, 0, 281, 114, SWP_NOZORDER | SWP_NOACTIVATE);
  const HINSTANCE module = Module();
  info_.AttachChild(hwnd(), kIdInfo);
  label_.AttachChild(hwnd(), kIdLabel);
  picture_.AttachChild(hwnd(), kIdPicture);
  product_.AttachChild(hwnd(), kIdProduct);
  options_.AttachChild(hwnd(), kIdOptions);
  load_.AttachChild(hwnd(), kIdLoad);
  load_.LoadBitmaps(module, 400, 403);
  options_.LoadBitmaps(module, 399, 402);
  product_.LoadBitmaps(module, 398, 406);
  product_.Move(0, 0, 130, 29);
  options_.Move(131, 0, 52, 29);
  load_.Move(184, 0, 95, 29);
  if (effect()) {
    info_.LoadBitmaps(module, effect()->GetEditorMode() ? 405 : 404);
    info_.Move(0, 29, 279, 83);
    info_.Show(PanelOpts().MiniUIText ? SW_SHOW : SW_HIDE);
  }
  EnsureEditor();

  const fxpanel::HostChain chain = Chain();
  // The keys depend on the editor mode and the AutoAdd option, both taken as 0 without an effect.
  // They are posted, so setup does not wait for the timeline to handle them.
  if (fxExt_ && chain.a1 && chain.a2 && chain.timeline) {
    const int mode = effect() ? effect()->GetEditorMode() : 0;
    for (const fxpanel::KeyPost& k : fxpanel::TimelineKeys(mode, effect() ? PanelOpts().AutoAdd : 0))
      PostMessageA(AsWindow(chain.timeline), k.message, k.key, static_cast<LPARAM>(k.lParam));
    if (chain.a3) ShowWindow(AsWindow(chain.a3), SW_SHOW);
  }
  if (PanelOpts().AutoOpen) OnOptions();
  return TRUE;
}

int CFxRerizDlg::EnsureEditor() {
  // A living editor window is reused; otherwise the old object is released before a new one is
  // made. The effect is set before Create, so the editor has it while its window is being set up.
  if (editor_ && editor_->hwnd()) return 1;
  editor_.reset();
  editor_.reset(new (std::nothrow) CFxDialog);
  if (!editor_) return 0;
  editor_->SetEffect(effect());
  editor_->Create(hwnd());
  return 1;
}

void CFxRerizDlg::OnOptions() {
  if (!effect() || !host_ || !EnsureEditor()) return;
  // Visibility is read before Show, so pressing the button while the editor is open does not
  // replace the snapshot that Cancel returns to.
  const bool wasHidden = !IsWindowVisible(editor_->hwnd());
  editor_->Show(SW_SHOW);
  if (wasHidden && snapshot_ && editor_->effect() && editor_->effect()->SaveParamBlock(snapshot_.get(), nullptr, 0) > 0)
    snapshotValid_ = 1;
  if (!fxExt_ || !PanelOpts().AutoHide) return;
  const fxpanel::HostChain chain = Chain();
  // Hidden just while floating; OnEditorClosed and DestroyPanel show it again.
  if (chain.a1 && chain.a2 && chain.a3 && Floating(AsWindow(chain.a3))) ShowWindow(AsWindow(chain.a3), SW_HIDE);
}

void CFxRerizDlg::Reload(const void* block, size_t size, const int* ids, int n) {
  CFxEffect* e = editor_ && editor_->effect() ? editor_->effect() : effect();
  if (!e) return;
  ReloadBlock(*e, block, size, ids, n);
  NotifyHost();
  e->RefreshAll(1);
  InvalidateEditor();
}

void CFxRerizDlg::OnEditorChanged(WPARAM wParam) {
  if (closing_ || !editor_) return;
  // wParam 1 is Cancel: the saved block is loaded back before the host hears of the change. Other
  // values are simply passed on, with the effect as the editor left it.
  if (wParam == 1 && snapshot_ && snapshotValid_ && editor_->effect()) {
    Reload(snapshot_.get(), kSnapshotBytes, nullptr, 0);
    InvalidateEditor();
    snapshotValid_ = 1;
  }
  NotifyHost();
}

void CFxRerizDlg::OnEditorClosed() {
  if (closing_ || !editor_ || !fxExt_ || !host_) return;
  const fxpanel::HostChain chain = Chain();
  if (!chain.a1 || !chain.a2 || !chain.timeline || !chain.a3) return;
  HWND a3 = AsWindow(chain.a3);
  // The style is read before the window is shown. Closing also needs the AutoClose option and Ctrl
  // not held, and the message is posted, so this handler returns without waiting for it.
  const bool floating = Floating(a3);
  ShowWindow(a3, SW_SHOW);
  if (floating && PanelOpts().AutoClose && !keyDown_(VK_CONTROL)) PostMessageA(a3, WM_CLOSE, 0, 0);
}

void CFxRerizDlg::DestroyPanel() {
  const fxpanel::HostChain chain = Chain();
  // Undoes a hide made by OnOptions, so the host's window is not left invisible once the panel is
  // gone.
  if (fxExt_ && chain.a1 && chain.a2 && chain.a3) ShowWindow(AsWindow(chain.a3), SW_SHOW);
  Destroy();
}

void CFxRerizDlg::SetHostData(const void* block) {
  // EnsureEditor comes first in the test, so the editor is created even when block is null.
  if (EnsureEditor() && block) editor_->OnHostData(block);
}

void CFxRerizDlg::SetHostPosition(uint32_t position) {
  if (!editor_ || !editor_->hostPositionRequest) return;
  // Cleared before the refresh, so each request takes one position and a new request made during
  // the refresh is kept. The effect gets a fraction and the editor the raw number: 2500 becomes
  // 0.25 and 2500.
  editor_->hostPositionRequest = 0;
  if (effect()) effect()->SetProgress(position * 0.0001);
  if (EnsureEditor()) editor_->OnHostRefresh(static_cast<int>(position));
}

bool CFxRerizDlg::OnCommand(int id, int code, HWND control) {
  switch (id) {
    case kIdOptions:
    case kIdProduct: OnOptions(); return true;
    case kIdLoad: OnLoadSettings(); return true;
    default: return winui::Dialog::OnCommand(id, code, control);
  }
}

bool CFxRerizDlg::LoadSettingsFrom(const std::string& path, const int* ids, int n, bool fromDialog) {
  if (!effect()) return false;
  std::vector<uint8_t> bytes;
  try {
    if (const char* refusal = ReadPanelSettings(path, bytes)) {
      prompt().Ask(refusal, kCaption, fx::PromptButtons::Ok);
      return false;
    }
  } catch (const std::bad_alloc&) {
    return false;  // no room for the block: nothing happens
  }
  // A file with nothing after its header changes no parameter, yet it still enters the recent list
  // and counts as loaded.
  if (bytes.size() > kSettingsHeaderSize) {
    LoadSettingsBody(*effect(), bytes, ids, n);  // reselects and refreshes the controls
    NotifyHost();
    InvalidateEditor();
  }
  if (editor_ && editor_->hwnd()) editor_->settings().Recent().Add(path);
  if (fromDialog) RememberLoadFolder(path, FileNameOf(path));
  return true;
}

std::string CFxRerizDlg::ChooseRecent() {
  if (!editor_ || !editor_->hwnd()) return {};  // the list is the editor's
  winui::RecentFileList& recent = editor_->settings().Recent();
  std::vector<std::string> entries;
  for (int i = 0; i < recent.size(); ++i) entries.push_back(recent[i]);
  // The owner-drawn items below hold pointers into these strings, so the vector must stay alive
  // and unchanged until the menu has closed.
  const std::vector<RecentItem> items = SettingsRecentItems(entries);
  fxwidgets::CFxCustomMenu menu;
  if (!menu.CreatePopup()) return {};
  // Windows adds the check-mark width to an owner-drawn item, so it is taken off here: with a
  // 15-pixel mark, 105 + 15 gives 120.
  menu.SetItemWidth(120 - GetSystemMetrics(SM_CXMENUCHECK));
  for (const RecentItem& item : items) {
    if (item.command == 0)
      menu.Append(MF_STRING | MF_GRAYED, 0, item.text.c_str());
    else
      menu.AppendOwnerDrawn(MF_OWNERDRAW, static_cast<UINT>(item.command), reinterpret_cast<ULONG_PTR>(item.text.c_str()));
  }
  RECT r{};
  GetWindowRect(load_.hwnd(), &r);
  const UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON;
  const int chosen = trackMenu ? trackMenu(menu.handle(), r.left, r.top, hwnd()) : menu.Track(flags, r.left, r.top, hwnd());
  // Commands count from 1, so choice 3 is recent[2]. A dismissed menu returns 0 and is rejected
  // here, as is a number beyond the entries shown.
  if (chosen < 1 || chosen > std::min(recent.size(), kRecentShown)) return {};
  const std::string path = recent[chosen - 1];
  if (path.empty()) return {};
  std::vector<uint8_t> probe;
  // One byte is read to prove that the file opens before the entry is added to the list again.
  if (!ReadFilePrefix(path, 1, probe)) {
    prompt().Ask(kRecentCannotOpen, kCaption, fx::PromptButtons::Ok);
    return {};
  }
  recent.Add(path);
  return path;
}

void CFxRerizDlg::OnLoadSettings() {
  if (!effect()) return;
  std::vector<int> ids;  // empty: every parameter
  if (keyDown_(VK_CONTROL)) {
    const std::string path = ChooseRecent();
    if (!path.empty()) LoadSettingsFrom(path, nullptr, 0);
    return;
  }
  CPreviewFileDlg dialog(true, kSettingsExtension, "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSettingsFilter, hwnd());
  dialog.initialFolder = LoadDialogFolder(ProgramFolder);
  const int result = dialog.DoModal();
  if (!dialog.switches.includeVesker) ids = IdsWithoutVesker();
  if (dialog.switches.chooseSettings && result == IDOK && chooseSettings) {
    std::vector<int> chosen;
    // An accepted selection replaces the list made above. Cancelling it keeps that list, and the
    // load still goes ahead.
    if (chooseSettings(hwnd(), dialog.switches.includeVesker, chosen)) ids = chosen;
  }
  if (result != IDOK || dialog.path.empty()) return;
  LoadSettingsFrom(dialog.path, ids.empty() ? nullptr : ids.data(), static_cast<int>(ids.size()), true);
}

// Gives null when memory runs out, so the caller has to test the result.
std::unique_ptr<ExtPanel> MakeWipePanel() { return std::unique_ptr<ExtPanel>(new (std::nothrow) CFxRerizDlg); }

}  // namespace mapwipe
