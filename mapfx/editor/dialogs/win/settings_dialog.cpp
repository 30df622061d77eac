/*
 * Fills a dialog at run time with headings, pictures and check boxes from an array of items that
 * the caller owns. SetItems has to run before the window is created, because OnInitDialog makes
 * the controls from that array and then sizes the window around them. The two Turn All buttons
 * write to the array itself, after which the controls re-read their values.
 */
#include "mapfx/editor/dialogs/win/settings_dialog.h"

#include <span>

#include "mapfx/editor/dialogs/dialog_rules.h"

namespace fxdialogs {
namespace {

using namespace fxeditor;

enum : int { kTurnAllOn = 1236, kTurnAllOff = 1247, kHeading = 6, kPicture = 8, kCheck = 9 };
constexpr int kUnchecked = 503, kChecked = 502, kHeadingSize = 12, kIntValue = 4;

void PlaceBox(HWND w, const Box& b) {
  if (w) MoveWindow(w, b.x, b.y, b.w, b.h, TRUE);
}

}  // namespace

CFxLSDlg::CFxLSDlg() : winui::Dialog(kTemplate) {}

// The controls go first, while the dialog window they were made in still exists.
CFxLSDlg::~CFxLSDlg() {
  controls_.clear();
  Destroy();
}

// Keeps the pointer without copying, so the array must outlive the dialog's use of it. A null
// array or a count below 1 is held as zero items.
int CFxLSDlg::SetItems(FxSettingsItem* items, int count) {
  items_ = items;
  count_ = items && count > 0 ? count : 0;
  return 1;
}

bool CFxLSDlg::AddControl(int kind, int id, const void* definition, HWND parent) {
  return FxAddControl(controls_, kind, id, definition, parent);
}

BOOL CFxLSDlg::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  controls_.clear();
  if (!items_) return TRUE;
  const std::span<FxSettingsItem> items(items_, static_cast<size_t>(count_));
  for (const FxSettingsItem& it : items) {
    if (it.kind == kHeading) {
      CFxTexturePickerDef d;
      d.SetLabel(it.text);
      d.fontSize = kHeadingSize;
      d.SetRect(it.x, it.y, it.width, it.height);
      AddControl(FxCtlTexturePicker, it.controlID, &d, hwnd());
    } else if (it.kind == kPicture) {
      CFxBitmapDef d;
      d.SetPicture(it.bitmapID);
      d.SetButton(0, 0, 0);
      d.SetRect(it.x, it.y, it.width, it.height);
      AddControl(FxCtlBitmap, it.controlID, &d, hwnd());
    } else if (it.kind == kCheck && it.value) {
      // A check item without a value pointer never gets here and is left out.
      CFxOptionDef d;
      d.SetLabelAndValue(it.text, it.value, kIntValue);
      d.SetControlID(it.controlID);
      d.SetBitmaps(kUnchecked, kChecked);
      d.SetRect(it.x, it.y, it.width, it.height);
      AddControl(FxCtlOption, it.controlID, &d, hwnd());
    }
  }
  // The layout gives client sizes but SetWindowPos takes outer ones, so the frame is added back:
  // if the window is 316 wide around a client of 300, a new client of 400 needs 416.
  const RECT w = WindowRect(), c = ClientRect();
  const int frameWidth = (w.right - w.left) - (c.right - c.left);
  const int frameHeight = (w.bottom - w.top) - (c.bottom - c.top);
  const SettingsLayout l = LayoutSettings(items, frameWidth);
  SetWindowPos(hwnd(), nullptr, 0, 0, l.clientWidth + frameWidth, l.clientHeight + frameHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceBox(Item(kTurnAllOn), l.turnAllOn);
  PlaceBox(Item(kTurnAllOff), l.turnAllOff);
  PlaceBox(Item(IDOK), l.ok);
  PlaceBox(Item(IDCANCEL), l.cancel);
  RefreshControls();
  return TRUE;
}

void CFxLSDlg::RefreshControls() {
  for (auto& c : controls_) c->UpdateValue();
}

bool CFxLSDlg::OnCommand(int id, int code, HWND control) {
  if ((id == kTurnAllOn || id == kTurnAllOff) && code == BN_CLICKED) {
    if (items_) SetAllSections(std::span<FxSettingsItem>(items_, static_cast<size_t>(count_)), id == kTurnAllOn);
    RefreshControls();
    return true;
  }
  return winui::Dialog::OnCommand(id, code, control);
}

}  // namespace fxdialogs
