// The full editor window of one effect: the effect's controls, a preview, a
// keyframe navigator and a keyframe graph as companions, an undo history of
// parameter blocks and the bottom row of buttons. Modal (DoModal: 1 after OK,
// 2 after Cancel) or modeless inside an owner panel, which it tells of every
// committed change.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mapfx/core/effect/effect.h"
#include "mapfx/core/effect/undo.h"
#include "platform/winui/controls.h"
#include "platform/winui/dialog.h"

// Editor messages (WM_USER + 1 .. + 7).
enum : UINT {
  kFxMsgControlChange = WM_USER + 1,
  kFxMsgValueUpdate,
  kFxMsgIdle,
  kFxMsgFrameUpdate,
  kFxMsgKeyCommand,
  kFxMsgWindowCommand,
  kFxMsgCommitChange,
};

// A companion window of the editor (preview, navigator, graph). Until the
// real ones exist the editor makes plain stand-ins that only remember what
// they were asked.
class CFxCompanion : public winui::Window {
 public:
  enum Kind { Preview, Navigator, Graph };
  explicit CFxCompanion(Kind kind) : kind_(kind) {}
  virtual bool CreateIn(HWND editor);
  virtual void Refresh(int code) { lastRefresh = code, ++refreshes; }
  // Navigator: play state (0 stop) and the graph button's check.
  virtual void SetPlaying(int on) { playing = on; }
  virtual int SetKeyframerCheck(int on) {
    int old = keyframerCheck;
    keyframerCheck = on;
    return old;
  }
  virtual void UpdateTimeText() {}
  virtual void UpdateRanges() {}
  // Preview: where its pane sits in the editor.
  virtual void SetPreviewRect(int, int, int, int) {}

  int lastRefresh = 0, refreshes = 0, playing = 0, keyframerCheck = 0;

 private:
  Kind kind_;
};

// A button of the editor's bottom row: its pictures when they load, else a
// plain face with its label.
using CFxEditorButton = winui::LabelledBitmapButton;

// Makes the real companion of a kind; null (or a null result) gives the
// stand-in. The library installs its maker once at start-up.
using CFxCompanionMaker = std::unique_ptr<CFxCompanion> (*)(CFxCompanion::Kind);
void FxSetCompanionMaker(CFxCompanionMaker maker);

// The ids an effect lists for a kind mask (none when its count is out of range).
std::vector<int> FxKeyableIds(CFxEffect& effect, int kinds);
// After a load through the file dialog: the chosen file's folder (the path
// without the file name, keeping its backslash) becomes "LoadSettingsPath".
void FxRememberLoadFolder(const CFxEffect& effect, const std::string& path, const std::string& name);

// Loads a settings file the user chose into the effect (a parameter no longer
// keyframed is unselected), telling the user why a file is refused; with
// `needBody` a file with only its header is refused too. False when refused.
bool FxLoadChosenFile(CFxEffect& effect, fx::Prompt& prompt, const std::string& path, bool needBody, const int* ids,
                      int n);

class CFxDialog : public winui::Dialog {
 public:
  static constexpr int kTemplate = 391;
  static constexpr int kGraphWidth = 414, kGraphHeight = 162;

  CFxDialog();
  ~CFxDialog() override;

  void SetEffect(CFxEffect* effect) { effect_ = effect; }
  CFxEffect* effect() const { return effect_; }
  // Modeless inside `panel`, which gets the reports.
  bool Create(HWND panel);

  void OnHostData(const void* block);
  void OnHostRefresh(int position);
  void ApplyLayout(int wide);
  // A settings file of the effect's listed parameters (null: all); nothing
  // is written for an empty block or a file that cannot be created.
  bool WriteSettingsFile(const char* path, const int* ids, int n);
  // Loads the listed parameters from a settings file, telling the user why a
  // file is refused; a good file records an undo step. False when refused.
  bool LoadSettingsFrom(const std::string& path, const int* ids, int n);
  // First folder of the load dialog: the remembered "LoadSettingsPath" when
  // it lies in the effect's saved-settings tree, else that tree's root.
  std::string LoadFolder() const;

  // Read and cleared by the owner panel.
  int hostRefreshPending = 0;

  // For tests and the panel.
  CFxCompanion& preview() { return *preview_; }
  CFxCompanion& navigator() { return *navigator_; }
  CFxCompanion& graph() { return *graph_; }
  CFxUndo& history() { return history_; }
  winui::Tooltip& tooltips() { return tooltip_; }
  int wide() const { return wide_; }
  // Whether a key (VK_MENU, VK_CONTROL, VK_F1) is down; GetKeyState unless replaced.
  std::function<bool(int)> keyDown;
  // Tracks the recent-files menu; FxTrackMenu unless replaced.
  std::function<int(HMENU, int, int, HWND)> trackMenu;
  // Opens a help page (full path) in the help folder; the shell's "open" unless replaced.
  std::function<void(const std::string& page, const std::string& folder)> openHelp;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool PreTranslateMessage(MSG* msg) override;
  bool OnCommand(int id, int code, HWND control) override;

 private:
  void OnControlChange(WPARAM wp, LPARAM lp);
  void OnValueUpdate(WPARAM wp);
  void OnFrameUpdate(WPARAM wp, LPARAM lp);
  void OnKeyCommand(int id, int code);
  void OnWindowCommand(int code, LPARAM arg);
  void OnCommitChange(LPARAM lp);
  void OnUndo(bool redo);
  void OnClearSettings();
  void OnApply();
  // The default settings file under the program folder: written with the
  // parameters of kind mask 7, or deleted.
  void MakeDefault();
  void OnLoadSettings();
  void OnSaveSettings();
  void RemoveDefault();
  void UpdateUndoButtons();
  // Snapshot: selected parameter id, then the block; false without a block.
  bool PushHistory();
  void RefreshCompanions(int code);
  void ShowGraph(bool on);
  void Report(UINT msg, WPARAM wp);
  void RememberWindow();
  void RememberGraph();
  void DockGraph();
  void FrameSizes(int& fw, int& fh) const;
  int ReadPlacement() const;
  // The help page the effect names for a context, opened from the help folder.
  void OpenHelpPage(int context, int x, int y);
  // Follows the effect's Tooltips option.
  void SyncTooltips();

  CFxEffect* effect_ = nullptr;
  HWND owner_ = nullptr;
  std::unique_ptr<CFxCompanion> preview_, navigator_, graph_;
  CFxUndo history_;
  RECT window_ = {}, graphRect_ = {};
  int wide_ = 0, placement_ = 0;
  int normalWidth_ = 0, wideWidth_ = 0, height_ = 0;
  int historyStarted_ = 0;
  int closing_ = 0;
  CFxEditorButton buttons_[9];
  winui::Tooltip tooltip_;
  int tooltipState_ = 1;
};
