// The panel the plug-in places inside a window of the host: a picture button
// that opens the full editor (a pop-up whose parent is the panel) and an
// information picture. The panel relays the editor's changes to the host
// window, keeps the block taken when the editor is shown so that Cancel
// restores it, and unless switched off drives the host's timeline and
// floating effect windows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "mapfx/core/host/frame.h"
#include "mapfx/core/win/editor_dialog.h"
#include "mapfx/editor/panel/host_chain.h"
#include "mapfx/editor/widgets/win/display_widgets.h"
#include "platform/winui/controls.h"
#include "platform/winui/dialog.h"

// The frames a panel's effect previews on: four 240 x 180 frames of 32-bit
// pixels (the fourth unused) and the views on the first three.
struct CFxPanelFrames {
  static constexpr int kWidth = 240, kHeight = 180, kPixels = kWidth * kHeight;
  static constexpr int kBytes = 4 * kPixels * 4;
  std::unique_ptr<uint32_t[]> pixels;
  CFxFrame views[3];
};

class CFxRerizDlg : public winui::Dialog {
 public:
  static constexpr int kTemplate = 393;
  static constexpr int kBlockBytes = 0x8000;

  // `keyDown` tells whether a key is down (GetKeyState when empty); Ctrl
  // down now turns the handling of the host's windows off.
  explicit CFxRerizDlg(std::function<bool(int)> keyDown = {});
  ~CFxRerizDlg() override;

  void SetEffect(CFxEffect* effect) { effect_ = effect; }
  CFxEffect* effect() const { return effect_; }
  void SetFrames(std::unique_ptr<CFxPanelFrames> frames) { frames_ = std::move(frames); }
  std::unique_ptr<CFxPanelFrames> TakeFrames() { return std::move(frames_); }
  const CFxPanelFrames* frames() const { return frames_.get(); }

  // A modeless child of `parent`, the host's window.
  virtual bool Create(HWND parent);
  // Shows the host's floating window again (when handling it), then
  // destroys the panel's window.
  virtual void DestroyPanel();

  void SetHostData(const void* block);
  // A host position in ten-thousandths, taken only when the editor asked.
  void SetHostPosition(uint32_t position);
  bool EnsureEditor();
  // Loads a settings file of the effect's kind, telling the user why a file
  // is refused (an empty body too); false when refused.
  bool LoadSettingsFrom(const std::string& path, const int* ids, int n);

  bool closing() const { return closing_ != 0; }
  int hostWindows() const { return hostWindows_; }
  bool blockSaved() const { return blockSaved_ != 0; }
  CFxDialog* editor() const { return editor_.get(); }

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(int id, int code, HWND control) override;

 private:
  void OnOpen();
  void OnLoad();
  void OnEditorChange(WPARAM restore);
  void OnEditorClosed();
  // The host's windows when the panel handles them; empty otherwise.
  fxpanel::HostChain Chain() const;
  void NotifyHost();

  std::function<bool(int)> keyDown_;
  UINT_PTR timer_ = 0;
  int hostWindows_ = 1;
  int closing_ = 0;
  int blockSaved_ = 0;
  std::unique_ptr<uint8_t[]> block_;
  HWND parent_ = nullptr;
  CFxEffect* effect_ = nullptr;
  std::unique_ptr<CFxDialog> editor_;
  winui::BitmapButton info_, open_, load_;
  fxwidgets::CLabel label_;  // 1270 and 1269: bound, and they stay hidden
  winui::Static picture_;
  std::unique_ptr<CFxPanelFrames> frames_;
};
