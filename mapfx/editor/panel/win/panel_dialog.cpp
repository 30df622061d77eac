/*
 * Runs the small panel embedded in the host and the editor window opened from it, and passes
 * changes between editor and host. OnInitDialog reads the options, builds the controls and the
 * hidden editor, posts keys to the host's timeline and may open the editor at once. Opening saves
 * the parameter block; the editor's messages then lead to OnEditorChange, which can restore it,
 * and to OnEditorClosed, which shows or closes the host's effect window. Whatever touches the
 * host's own windows goes through Chain(), which is empty when host handling is off.
 */
#include "mapfx/editor/panel/win/panel_dialog.h"

#include <cstring>
#include <new>
#include <vector>

#include "mapfx/core/effect/app.h"
#include "mapfx/core/effect/registry.h"
#include "mapfx/core/win/recent_menu.h"
#include "mapfx/settings/settings_file.h"
#include "platform/winui/file_dialog.h"

namespace {

enum : int { kIdOpen = 1265, kIdInfo = 1272, kIdLoad = 1054 };

// The host's windows through the window system.
struct Win32HostWindows : fxpanel::HostWindows {
  fxpanel::HostWindow Parent(fxpanel::HostWindow w) const override {
    // For a pop-up window GetParent answers with its owner, so a link in the chain can be
    // ownership and not a child relation.
    return reinterpret_cast<fxpanel::HostWindow>(GetParent(reinterpret_cast<HWND>(w)));
  }
  fxpanel::HostWindow FindChild(fxpanel::HostWindow w, const char* className) const override {
    return reinterpret_cast<fxpanel::HostWindow>(FindWindowExA(reinterpret_cast<HWND>(w), nullptr, className, ""));
  }
};

HWND AsWindow(fxpanel::HostWindow w) { return reinterpret_cast<HWND>(w); }

bool Floating(HWND w) { return fxpanel::IsFloating(static_cast<uint32_t>(GetWindowLongA(w, GWL_STYLE))); }

}  // namespace

CFxRerizDlg::CFxRerizDlg(std::function<bool(int)> keyDown)
    : winui::Dialog(kTemplate), keyDown_(std::move(keyDown)), block_(new (std::nothrow) uint8_t[kBlockBytes]) {
  if (!keyDown_) keyDown_ = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
  // Ctrl held while the panel is built turns the host handling off, unless a stored FxExt value
  // replaces this in OnInitDialog.
  if (keyDown_(VK_CONTROL)) hostWindows_ = 0;
  OnMessage(kFxMsgControlChange, [this](WPARAM w, LPARAM) { return OnEditorChange(w), LRESULT{1}; });
  OnMessage(kFxMsgValueUpdate, [this](WPARAM, LPARAM) { return OnEditorClosed(), LRESULT{1}; });
  // Fires once: the preview is redrawn and the timer started at the end of OnInitDialog is
  // stopped.
  OnMessage(WM_TIMER, [this](WPARAM, LPARAM) {
    if (effect_) effect_->InvalidatePreview();
    if (timer_) KillTimer(hwnd(), timer_);
    timer_ = 0;
    return LRESULT{0};
  });
}

CFxRerizDlg::~CFxRerizDlg() {
  // Set before the editor goes, because messages that arrive while it is destroyed must no longer
  // reach the block or the host.
  closing_ = 1;
  editor_.reset();
  block_.reset();
  blockSaved_ = 0;
  Destroy();
}

bool CFxRerizDlg::Create(HWND parent) {
  // Stored first, since OnInitDialog runs while the window is being created and already needs it
  // for Chain() and OnOpen.
  parent_ = parent;
  return winui::Dialog::Create(parent);
}

fxpanel::HostChain CFxRerizDlg::Chain() const {
  if (!hostWindows_ || !parent_) return {};
  return fxpanel::FindHostChain(Win32HostWindows(), reinterpret_cast<fxpanel::HostWindow>(parent_));
}

void CFxRerizDlg::NotifyHost() {
  if (parent_) SendMessageA(parent_, kFxMsgControlChange, 0, 0);
}

BOOL CFxRerizDlg::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  if (effect_) {
    uint32_t v = 0;
    // Read before the first Chain() call below, so the stored value decides whether the host's
    // windows are touched at all.
    if (effect_->registryKey && RegReadDword(effect_->registryKey, "FxExt", &v)) hostWindows_ = static_cast<int>(v);
    effect_->LoadOptions();
  }
  SetWindowPos(hwnd(), nullptr, 0, 0, 164, 215, SWP_NOZORDER | SWP_NOACTIVATE);
  const HINSTANCE module = Module();
  load_.AttachChild(hwnd(), kIdLoad);
  open_.AttachChild(hwnd(), kIdOpen);
  info_.AttachChild(hwnd(), kIdInfo);
  label_.AttachChild(hwnd(), 1270);
  picture_.AttachChild(hwnd(), 1269);
  load_.LoadBitmaps(module, 400, 403);
  open_.LoadBitmaps(module, 399, 402);
  info_.LoadBitmaps(module, effect_ && effect_->GetEditorMode() ? 405 : 404);
  // The two visible parts fill the panel's height: 77 + 138 = 215.
  MoveWindow(open_.hwnd(), 0, 0, 163, 77, TRUE);
  MoveWindow(info_.hwnd(), 0, 77, 163, 138, TRUE);
  info_.Show(effect_ && effect_->MiniUIText ? SW_SHOW : SW_HIDE);
  // x = 164 is just past the panel's width of 164, so this button is outside the visible area.
  MoveWindow(load_.hwnd(), 164, 4, 4, 4, TRUE);
  EnsureEditor();

  const fxpanel::HostChain chain = Chain();
  if (chain.timeline) {
    const int mode = effect_ ? effect_->GetEditorMode() : 0;
    for (const fxpanel::KeyPost& k : fxpanel::TimelineKeys(mode, effect_ ? effect_->AutoAdd : 0))
      PostMessageA(AsWindow(chain.timeline), k.message, k.key, static_cast<LPARAM>(k.lParam));
    if (chain.a3) ShowWindow(AsWindow(chain.a3), SW_SHOW);
  }
  if (effect_) {
    // Hidden first, so that OnOpen finds it hidden and saves the block that a later Cancel
    // restores.
    if (editor_) editor_->Show(SW_HIDE);
    if (effect_->AutoOpen) OnOpen();
  }
  timer_ = SetTimer(hwnd(), 1, 500, nullptr);
  return TRUE;
}

bool CFxRerizDlg::EnsureEditor() {
  // An editor whose window is gone counts as missing and is built again.
  if (editor_ && editor_->hwnd()) return true;
  editor_.reset();
  editor_.reset(new (std::nothrow) CFxDialog);
  if (!editor_) return false;
  editor_->SetEffect(effect_);
  editor_->SetPrompt(&prompt());
  editor_->keyDown = keyDown_;
  editor_->Create(hwnd());
  return true;
}

void CFxRerizDlg::OnOpen() {
  if (!effect_ || !parent_ || !EnsureEditor()) return;
  // Must be asked before the editor is shown. Opening it again while it is visible then keeps the
  // earlier saved block, so Cancel still goes back to the first showing.
  const bool wasHidden = !IsWindowVisible(editor_->hwnd());
  editor_->Show(SW_SHOW);
  if (wasHidden && block_ && editor_->effect() && editor_->effect()->SaveParamBlock(block_.get(), nullptr, 0) > 0)
    blockSaved_ = 1;
  const fxpanel::HostChain chain = Chain();
  // Hides the host's window only when it floats; a docked one stays.
  if (effect_->AutoHide && chain.a3 && Floating(AsWindow(chain.a3))) ShowWindow(AsWindow(chain.a3), SW_HIDE);
}

void CFxRerizDlg::OnEditorChange(WPARAM restore) {
  if (closing_ || !editor_) return;
  CFxEffect* e = editor_->effect();
  // 1 asks for the saved block back; other values only pass the change on to the host.
  if (restore == 1 && blockSaved_ && e) {
    const int selected = e->GetSelectedParamID();
    e->LoadParamBlock(block_.get(), kBlockBytes, nullptr, 0);
    // The selection was read before the load, but is tested against the restored keys. If that
    // parameter has none, the first one is selected, provided it has a nonzero id.
    if (!e->IsKeyframed(selected) && e->GetParamID(0)) e->SelectParam(e->GetParamID(0));
    NotifyHost();
    e->RefreshAll(true);
    InvalidateRect(editor_->hwnd(), nullptr, TRUE);
    blockSaved_ = 1;
  }
  NotifyHost();
}

void CFxRerizDlg::OnEditorClosed() {
  if (closing_ || !editor_ || !effect_) return;
  const fxpanel::HostChain chain = Chain();
  // All of the links are needed here: without the timeline the window is neither shown nor closed.
  if (!chain.a2 || !chain.timeline || !chain.a3) return;
  HWND a3 = AsWindow(chain.a3);
  const bool floating = Floating(a3);
  ShowWindow(a3, SW_SHOW);
  // Posted and not sent, so this handler returns before the host closes the window around the
  // panel.
  if (floating && effect_->AutoClose && !keyDown_(VK_CONTROL)) PostMessageA(a3, WM_CLOSE, 0, 0);
}

void CFxRerizDlg::SetHostData(const void* block) {
  if (EnsureEditor() && block) editor_->OnHostData(block);
}

void CFxRerizDlg::SetHostPosition(uint32_t position) {
  if (!editor_ || !editor_->hostRefreshPending) return;
  // Cleared before use, so one request takes exactly one position. The position counts in steps of
  // 0.0001: 2500 gives a progress of 0.25.
  editor_->hostRefreshPending = 0;
  if (effect_) effect_->SetProgress(position * 0.0001);
  if (EnsureEditor()) editor_->OnHostRefresh(static_cast<int>(position));
}

void CFxRerizDlg::DestroyPanel() {
  const fxpanel::HostChain chain = Chain();
  // Shown again before the panel goes, so the host is not left with a window that OnOpen had
  // hidden.
  if (chain.a3) ShowWindow(AsWindow(chain.a3), SW_SHOW);
  Destroy();
}

bool CFxRerizDlg::OnCommand(int id, int code, HWND control) {
  switch (id) {
    case kIdOpen: OnOpen(); return true;
    case kIdLoad: OnLoad(); return true;
    default: return winui::Dialog::OnCommand(id, code, control);
  }
}

bool CFxRerizDlg::LoadSettingsFrom(const std::string& path, const int* ids, int n) {
  // A refused file ends here, before the host is told or anything is redrawn.
  if (!effect_ || !FxLoadChosenFile(*effect_, prompt(), path, true, ids, n)) return false;
  NotifyHost();
  effect_->RefreshAll(true);
  if (editor_) InvalidateRect(editor_->hwnd(), nullptr, TRUE);
  return true;
}

void CFxRerizDlg::OnLoad() {
  if (!effect_ || !effect_->fileFilter || !effect_->settingsExtension || !effect_->settingsHeader) return;
  const std::vector<int> ids = FxKeyableIds(*effect_, 5);
  const int n = static_cast<int>(ids.size());
  const bool listed = effect_->presetListName != nullptr;
  winui::RecentFileList recent = FxRecentSettingsList(effect_->presetListName);
  const winui::Profile profile = FxProfile();
  if (listed) recent.ReadList(profile);
  // With Ctrl held the file comes from the menu of recent files, otherwise from the file dialog.
  // In both cases a path joins the list only after it has loaded.
  if (keyDown_(VK_CONTROL)) {
    const std::string path = FxChooseRecentFile(recent, load_.hwnd(), hwnd(), 154 - GetSystemMetrics(SM_CXMENUCHECK),
                                                prompt(), FxTrackMenu);
    if (!path.empty() && LoadSettingsFrom(path, ids.data(), n)) recent.Add(path);
  } else {
    winui::FileDialog dlg(true, effect_->settingsExtension, "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                          effect_->fileFilter, hwnd());
    if (editor_) dlg.SetInitialFolder(editor_->LoadFolder());
    if (dlg.DoModal() == IDOK) {
      if (LoadSettingsFrom(dlg.PathName(), ids.data(), n)) recent.Add(dlg.PathName());
      // The folder is remembered even when the chosen file was refused.
      FxRememberLoadFolder(*effect_, dlg.PathName(), dlg.FileName());
    }
  }
  if (listed) recent.WriteList(profile);
}
