// CFxDialog, the wipe's full editor window: a modeless top-level dialog
// (template 216) that the panel creates hidden for its effect. It holds the
// placement preview, the transport bar, the keyframe graph pane and the
// effect's section tab dialog, keeps the undo history of whole parameter
// blocks and tells the panel (its parent) of every change: 1025 (0, 0)
// changed, 1025 (1, 0) Cancel, 1026 (0, 0) closed by Apply or Cancel.
//
// Undo and redo also answer Ctrl+Z and Ctrl+X pressed in the editor or a
// window inside it (through the window library's message hook; nothing is
// registered system-wide). The logo button shows a short note about the
// plug-in; when it closes, the preview refreshes.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "mapfx/core/effect/undo.h"
#include "mapwipe/editor/win/panes.h"
#include "mapwipe/editor/win/settings_commands.h"
#include "platform/winui/controls.h"
#include "platform/winui/dialog.h"

namespace mapwipe {

class CFxEffect;

class CFxDialog : public winui::Dialog, public SettingsHost {
 public:
  static constexpr int kTemplate = 216;

  CFxDialog();
  ~CFxDialog() override;

  // Set by the panel right after construction; not owned.
  void SetEffect(CFxEffect* effect) { effect_ = effect; }
  CFxEffect* effect() const { return effect_; }
  // Records `parent` as the window that gets the reports and creates the window.
  virtual bool Create(HWND parent);

  // A block from the host: loaded into the effect, views refreshed.
  void OnHostData(const void* block);
  // After the panel applied the host's timeline position.
  void OnHostRefresh(int position);

  // Set by message 1029 action 6; read and cleared by the panel.
  int hostPositionRequest = 0;
  bool closing() const { return closing_ != 0; }

  // The wide (1) or narrow (0) layout: window size and bottom row.
  void ApplyLayout(int wide);
  int wide() const { return wide_; }

  // SettingsHost
  CFxYM* Effect() override;
  HWND EditorWindow() override { return hwnd(); }
  void StopPlayback() override;
  void RefreshViews(int reason) override;

  // For the panel and tests.
  PreviewPane& preview() { return *preview_; }
  TransportPane& transport() { return *transport_; }
  GraphPane& graph() { return *graph_; }
  SettingsCommands& settings() { return *settings_; }
  CFxUndo& history() { return history_; }
  int tipIndex() const { return tip_; }
  // Whether a key (VK_F1) is down; GetKeyState unless replaced.
  std::function<bool(int)> keyDown;
  // Opens a help page (full path) with the help folder as working folder;
  // the shell's "open" unless replaced.
  std::function<void(const std::string& page, const std::string& folder)> openHelp;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool PreTranslateMessage(MSG* msg) override;
  bool OnCommand(int id, int code, HWND control) override;

 private:
  void OnParamNotify(WPARAM sender, LPARAM lp);
  void OnSelectionChanged(WPARAM sender);
  void OnTimeChanged(WPARAM sender, LPARAM lp);
  void OnKeyCommand(int id, int action);
  void OnTabCommand(WPARAM action, LPARAM lp);
  void OnParamsCommitted(LPARAM lp);
  void OnUndo(bool redo);
  void OnApply();
  void OnLogo();
  void OnNextTip();
  void OnMoreInfo();
  void OnHelpInfo(const HELPINFO* info);
  // Tab state into parameter 52, then the controls and the tab dialog go.
  void StoreTabStateAndDeleteControls();
  // Takes a snapshot of the whole block into the history; false without a buffer.
  bool Snapshot();
  void UpdateUndoButtons();
  // Selects the first parameter when `selected` no longer carries key times.
  void Reselect(int selected);
  void RefreshAllPanes(int reason);
  // To the parent window: 1025 (wp, 0), or `msg` (wp, 0).
  void Report(WPARAM wp);
  void Report(UINT msg, WPARAM wp);
  void PlaceOnDesktop(int caption);
  void SyncTooltips();
  std::string HelpFolder() const;

  CFxEffect* effect_ = nullptr;
  int closing_ = 0;
  HWND parent_ = nullptr;
  std::unique_ptr<PreviewPane> preview_;
  std::unique_ptr<TransportPane> transport_;
  std::unique_ptr<GraphPane> graph_;
  std::unique_ptr<SettingsCommands> settings_;
  static constexpr int kButtonCount = 10;
  winui::LabelledBitmapButton buttons_[kButtonCount];
  CFxUndo history_;
  winui::Tooltip tooltip_;
  int tooltipsShown_ = 1;
  RECT window_{};
  int wide_ = 0;
  int tip_ = 0;
  bool layoutApplied_ = false;
  bool controlsDeleted_ = false;
};

}  // namespace mapwipe
