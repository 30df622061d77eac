// The pop-up picker of 18 keyframe-curve shapes (template 305). It holds the
// mouse while open: a press in a cell chooses that shape and closes it, a
// press elsewhere (outside the title) closes it keeping the choice it had,
// and a right button release closes it too.
#pragma once

#include <windows.h>

#include <array>

#include "platform/winui/controls.h"
#include "platform/winui/dialog.h"

namespace fxdialogs {

class CFxDialogPreset : public winui::Dialog {
 public:
  static constexpr int kTemplate = 305, kTitle = 1222;
  CFxDialogPreset();

  // Screen point of the top left corner: the preset button's left edge and its bottom edge - 1.
  void SetPosition(int x, int y) { x_ = x, y_ = y; }
  // 0 (nothing chosen) or 1..18 after DoModal.
  int result() const { return result_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(int id, int code, HWND control) override;

 private:
  winui::Static title_;
  winui::Bitmap titlePicture_;
  std::array<winui::BitmapButton, 18> cells_;
  int x_ = 0, y_ = 0;
  int result_ = 0;
};

}  // namespace fxdialogs
