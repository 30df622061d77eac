// CFxRerizDlg, the wipe's panel inside the host's effect window (template
// 393): the product, Options and Load Saved Settings buttons over the
// information picture. It owns the full editor (CFxDialog, made hidden with
// the panel as its parent), takes a snapshot of the effect's block each time
// the editor goes from hidden to shown so that the editor's Cancel can put
// it back, relays every change of the editor to the host window (1025),
// loads settings files, and unless switched off drives the host's timeline
// with posted keys and hides, shows or closes the host's floating window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mapfx/editor/panel/host_chain.h"
#include "mapfx/editor/widgets/win/display_widgets.h"
#include "mapwipe/editor/panel_rules.h"
#include "mapwipe/editor/win/editor_window.h"
#include "platform/winui/controls.h"
#include "platform/winui/dialog.h"

namespace mapwipe {

class CFxRerizDlg : public ExtPanel, public winui::Dialog {
 public:
  static constexpr int kTemplate = 393;
  static constexpr int kSnapshotBytes = 0x8000;
  enum : int { kIdLoad = 1054, kIdOptions = 1265, kIdPicture = 1269, kIdLabel = 1270, kIdProduct = 1271, kIdInfo = 1272 };

  // `keyDown` tells whether a key is down (GetKeyState when empty). Ctrl
  // down now turns the handling of the host's windows off.
  explicit CFxRerizDlg(std::function<bool(int)> keyDown = {});
  ~CFxRerizDlg() override;

  bool Create(HWND parent) override;
  void Show() override { winui::Dialog::Show(SW_SHOW); }
  void DestroyPanel() override;
  void SetHostData(const void* block) override;
  void SetHostPosition(uint32_t position) override;

  // 1 when an editor window exists afterwards.
  int EnsureEditor();
  void OnOptions();
  void OnLoadSettings();
  // Loads a settings file into the effect; each refusal is told in a box and
  // ends the command. `fromDialog`: the file dialog chose it, so its folder
  // is remembered.
  bool LoadSettingsFrom(const std::string& path, const int* ids, int n, bool fromDialog = false);

  int hostIntegration() const { return fxExt_; }
  bool snapshotValid() const { return snapshotValid_ != 0; }
  CFxDialog* editor() const { return editor_.get(); }

  // The selection dialog run by the load when Choose Settings is on:
  // includeVesker in, the chosen ids out; false when cancelled.
  std::function<bool(HWND owner, int includeVesker, std::vector<int>& ids)> chooseSettings;
  // Tracks the recent-files menu and answers the chosen command (0: none).
  std::function<int(HMENU menu, int x, int y, HWND owner)> trackMenu;

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(int id, int code, HWND control) override;
  // Enter and Escape leave the panel as it is.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  void OnEditorChanged(WPARAM wParam);
  void OnEditorClosed();
  void Reload(const void* block, size_t size, const int* ids, int n);
  void NotifyHost();
  void InvalidateEditor();
  // The host's windows around H; empty without H.
  fxpanel::HostChain Chain() const;
  std::string ChooseRecent();

  std::function<bool(int)> keyDown_;
  int fxExt_ = 1;
  int snapshotValid_ = 0;
  std::unique_ptr<uint8_t[]> snapshot_;
  HWND host_ = nullptr;
  std::unique_ptr<CFxDialog> editor_;
  fxwidgets::CLabel label_;
  winui::Static picture_;
  winui::BitmapButton info_, product_, options_, load_;
};

// The maker the exports use.
std::unique_ptr<ExtPanel> MakeWipePanel();

}  // namespace mapwipe
