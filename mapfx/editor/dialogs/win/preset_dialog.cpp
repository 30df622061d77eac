/*
 * Runs the picker by mouse capture: presses come to the dialog itself, which passes the point and
 * the current choice to PressPreset and stores what comes back. Each way of closing shown here
 * goes through OnOK or OnCancel, which give up the capture before the base class ends the dialog.
 */
#include "mapfx/editor/dialogs/win/preset_dialog.h"

#include <windowsx.h>

#include "mapfx/editor/dialogs/dialog_rules.h"

namespace fxdialogs {

CFxDialogPreset::CFxDialogPreset() : winui::Dialog(kTemplate) {
  OnMessage(WM_LBUTTONDOWN, [this](WPARAM, LPARAM lp) {
    const LRESULT r = Default();
    // The signed macros are needed: under capture, a point left of or above the dialog has
    // negative coordinates.
    const PresetPress p = PressPreset(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), result_);
    result_ = p.result;
    if (p.close) OnOK();
    return r;
  });
  OnMessage(WM_RBUTTONUP, [this](WPARAM, LPARAM) {
    OnOK();
    return LRESULT{0};
  });
}

BOOL CFxDialogPreset::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  Move(x_, y_, kPresetWidth, kPresetHeight);
  const HINSTANCE module = Module();
  title_.AttachChild(hwnd(), kTitle);
  titlePicture_ = winui::LoadBitmapResource(module, kPresetTitle);
  title_.SetImage(IMAGE_BITMAP, titlePicture_.get());
  title_.Move(0, 0, kPresetWidth, kPresetTitleHeight);
  // cells_ and kPresetCells run in parallel, so the table needs an entry for each of the 18
  // buttons.
  for (size_t i = 0; i < cells_.size(); ++i) {
    const PresetCell& c = kPresetCells[i];
    cells_[i].AttachChild(hwnd(), c.control);
    cells_[i].LoadBitmaps(module, c.picture);
    cells_[i].Move(c.x, c.y, 30, 20);
  }
  SetCapture(hwnd());
  return TRUE;
}

// A click that reaches a cell (the mouse was taken from the picker) chooses it too.
bool CFxDialogPreset::OnCommand(int id, int code, HWND control) {
  for (const PresetCell& c : kPresetCells)
    if (c.control == id && code == BN_CLICKED) {
      result_ = c.result;
      OnOK();
      return true;
    }
  return winui::Dialog::OnCommand(id, code, control);
}

void CFxDialogPreset::OnOK() {
  ReleaseCapture();
  winui::Dialog::OnOK();
}

void CFxDialogPreset::OnCancel() {
  ReleaseCapture();
  winui::Dialog::OnCancel();
}

}  // namespace fxdialogs
