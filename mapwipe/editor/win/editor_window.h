// CFxDialog, the wipe's full editor window: a modeless top-level dialog
// (template 216) that the panel creates hidden for its effect. It holds the
// placement preview, the transport bar, the keyframe graph pane and the
// effect's section tab dialog, keeps the undo history of whole parameter
// blocks and tells the panel (its parent) of every change: 1025 (0, 0)
// changed, 1025 (1, 0) Cancel, 1026 (0, 0) closed by Apply or Cancel.
#pragma once

#include <windows.h>

#include "platform/winui/dialog.h"

namespace mapwipe {

class CFxEffect;

class CFxDialog : public winui::Dialog {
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

 private:
  CFxEffect* effect_ = nullptr;
  int closing_ = 0;
};

}  // namespace mapwipe
