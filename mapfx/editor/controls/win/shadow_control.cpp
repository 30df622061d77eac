/*
 * Runs a dialog that edits an X/Y pair through a pad, two edit boxes and a reset button, with a
 * key LED for each axis. Input from one of these goes to the ShadowModel, and the others are then
 * set from it. TakeDefinition makes the model before OnInitDialog reads it. An axis argument of 0
 * means X and 1 means Y throughout.
 */
#include "mapfx/editor/controls/win/shadow_control.h"

#include "mapfx/editor/controls/resource_ids.h"

namespace fxeditor {

CFxShadow::CFxShadow() : CFxControlWindow(IDD_FX_SHADOW) {
  RelayCursorMoves();
  OnMessage(WM_SIZE, [this](WPARAM, LPARAM) {
    Layout();
    return 0;
  });
  // The pad is set to 0, 0 directly, while the boxes take their text from the model, so OnReset
  // has to come before ShowTexts.
  OnCommandRange(IDC_FX_RESET, IDC_FX_RESET, BN_CLICKED, [this](int) {
    if (!model_) return;
    model_->OnReset();
    pad_.SetPos(0, 0);
    ShowTexts();
  });
  // The pad reports a move with this message. The model hears whether wParam is 1, and in that
  // case the boxes are left as they are; other values refresh them.
  OnMessage(WM_USER + 1, [this](WPARAM wp, LPARAM) {
    if (!model_) return 1;
    model_->OnPad(pad_.X(), pad_.Y(), wp == 1);
    if (wp != 1) ShowTexts();
    return 1;
  });
  // One range covers both boxes, so the X id must not be above the Y id. The comparison turns the
  // id into the axis: 1 for Y, otherwise 0.
  OnCommandRange(IDC_FX_X_EDIT, IDC_FX_Y_EDIT, EN_CHANGE, [this](int id) { OnEditChange(id == IDC_FX_Y_EDIT); });
  OnCommandRange(IDC_FX_X_EDIT, IDC_FX_Y_EDIT, EN_KILLFOCUS, [this](int id) { OnEditKillFocus(id == IDC_FX_Y_EDIT); });
  OnCommandRange(IDC_FX_X_LED, IDC_FX_X_LED, STN_CLICKED, [this](int) {
    if (!model_) return;
    model_->OnLedClicked(0);
    UpdateKeyState();
  });
  OnCommandRange(IDC_FX_LED, IDC_FX_LED, STN_CLICKED, [this](int) {
    if (!model_) return;
    model_->OnLedClicked(1);
    UpdateKeyState();
  });
  OnMessage(WM_CONTEXTMENU, [this](WPARAM, LPARAM lp) {
    if (model_ && model_->OnContextMenu(PointOn(xLed_.hwnd(), lp), PointOn(yLed_.hwnd(), lp))) UpdateKeyState();
    return 0;
  });
}

CFxShadow::~CFxShadow() {
  // Takes the window down while this class's members and handlers still exist, and before the icon
  // that its reset button shows is destroyed.
  Destroy();
  if (resetIcon_) DestroyIcon(resetIcon_);
}

bool CFxShadow::TakeDefinition(const void* definition) {
  def_ = *static_cast<const CFxShadowDef*>(definition);
  model_.emplace(core_, def_);
  return true;
}

BOOL CFxShadow::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  yEdit_.AttachChild(hwnd(), IDC_FX_Y_EDIT);
  xEdit_.AttachChild(hwnd(), IDC_FX_X_EDIT);
  yPicture_.AttachChild(hwnd(), IDC_FX_Y_PICTURE);
  xPicture_.AttachChild(hwnd(), IDC_FX_X_PICTURE);
  caption_.AttachChild(hwnd(), IDC_FX_SHADOW_CAPTION);
  pad_.AttachChild(hwnd(), IDC_FX_PAD);
  xLed_.AttachChild(hwnd(), IDC_FX_X_LED);
  yLed_.AttachChild(hwnd(), IDC_FX_LED);
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(def_.helpID));
  // Loaded without LR_SHARED, so the icon belongs to this object. BM_SETIMAGE does not pass
  // ownership to the button, hence the DestroyIcon in the destructor.
  resetIcon_ = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(IDI_FX_RESET), IMAGE_ICON, 16, 16, 0));
  if (resetIcon_) SendDlgItemMessageA(hwnd(), IDC_FX_RESET, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(resetIcon_));
  MoveToRect(def_.rect);
  Layout();
  pad_.SetPos(model_->X(), model_->Y());
  if (def_.fontFace && *def_.fontFace) caption_.SetFontName(def_.fontFace);
  if (def_.fontSize) caption_.SetFontSize(def_.fontSize);
  if (def_.captionText && *def_.captionText) caption_.SetLabelText(def_.captionText);
  // Pictures are used only when both axes have one; they then replace the caption. Layout makes
  // the same test, so the two must stay in step.
  if (def_.xPictureID && def_.yPictureID) {
    xBitmap_ = winui::LoadBitmapResource(Module(), def_.xPictureID & 0xFFFF);
    yBitmap_ = winui::LoadBitmapResource(Module(), def_.yPictureID & 0xFFFF);
    xPicture_.SetImage(IMAGE_BITMAP, xBitmap_.get());
    yPicture_.SetImage(IMAGE_BITMAP, yBitmap_.get());
    xPicture_.Show(SW_SHOW);
    yPicture_.Show(SW_SHOW);
    caption_.Show(SW_HIDE);
  }
  SetUpLed(xLed_, IDC_FX_X_LED, def_.keyLeds, def_.xKeyState, def_.helpID);
  SetUpLed(yLed_, IDC_FX_LED, def_.keyLeds, def_.yKeyState, def_.helpID);
  // SetUpTooltip takes a single LED, so it gets none here and both LEDs are added by hand with the
  // same tip.
  SetUpTooltip(nullptr);
  if (tooltip_.hwnd()) {
    tooltip_.AddTool(xLed_.hwnd(), kLedTip);
    tooltip_.AddTool(yLed_.hwnd(), kLedTip);
  }
  ShowTexts();
  return TRUE;
}

// Chooses between three arrangements: pictures, a caption, or the pad with a column of small
// controls. With pictures 20 wide in a client 200 wide, the boxes span 34 to 66, the pad 72 to
// 168, and the reset button starts at 174.
void CFxShadow::Layout() {
  RECT c{};
  GetClientRect(hwnd(), &c);
  const int w = c.right, h = c.bottom, pw = def_.pictureWidth, ph = def_.pictureHeight;
  if (def_.xPictureID && def_.yPictureID) {
    Place(xLed_.hwnd(), 0, 2, 14, 14);
    Place(yLed_.hwnd(), 0, ph + 5, 14, 14);
    Place(xPicture_.hwnd(), 14, 0, pw, ph);
    // The Y row is aligned to the bottom edge and the X row to the top, so the space between them
    // grows with the height.
    Place(yPicture_.hwnd(), 14, h - ph, pw, ph);
    Place(xEdit_.hwnd(), pw + 14, 0, 32, ph);
    Place(yEdit_.hwnd(), pw + 14, h - ph, 32, ph);
    Place(pad_.hwnd(), pw + 52, 0, w - pw - 84, h);
    Place(Item(IDC_FX_RESET), w - 26, (h - 23) / 2 + 2, 26, 23);
  } else if (def_.captionText) {
    if (def_.layoutFlags & 2) return;
    // Bit 1 puts the pad in the left half and the caption in the right; without it they swap.
    if (def_.layoutFlags & 1) {
      Place(pad_.hwnd(), 0, 0, w / 2, h);
      Place(caption_.hwnd(), w / 2, 0, w / 2, h);
    } else {
      Place(caption_.hwnd(), 0, 0, w / 2, h);
      Place(pad_.hwnd(), w / 2, 0, w / 2, h);
    }
    Place(xLed_.hwnd(), w - 18, 3, 16, 16);
  } else {
    caption_.Show(SW_HIDE);
    // The pad leaves 26 pixels on the right, where the LEDs stand at heights 0 and 16 and the
    // reset button at 32.
    Place(pad_.hwnd(), 0, 0, w - 26, h);
    Place(Item(IDC_FX_RESET), w - 22, 32, 17, 15);
    Place(xLed_.hwnd(), w - 18, 0, 16, 16);
    Place(yLed_.hwnd(), w - 18, 16, 16, 16);
  }
}

void CFxShadow::ShowTexts() {
  // Both SetText calls raise EN_CHANGE at once; the flag makes OnEditChange ignore them.
  settingText_ = true;
  xEdit_.SetText(model_->XText());
  yEdit_.SetText(model_->YText());
  settingText_ = false;
}

// Passes typed text to the model. An accepted value moves the pad but leaves the box alone, so the
// user can go on typing; text that is not a number brings up a message.
void CFxShadow::OnEditChange(int axis) {
  if (settingText_ || !model_) return;
  const std::string text = (axis ? yEdit_ : xEdit_).Text();
  switch (model_->OnEditChange(axis, text)) {
    case ShadowModel::Typed::NotANumber: prompt().Ask(kNotANumber, "", fx::PromptButtons::Ok); break;
    case ShadowModel::Typed::Taken: pad_.SetPos(model_->X(), model_->Y()); break;
    case ShadowModel::Typed::Unchanged: break;
  }
}

void CFxShadow::OnEditKillFocus(int axis) {
  // Losing focus while the dialog closes also arrives here, so all the windows used below must
  // still exist.
  if (!model_ || !pad_.hwnd() || !xEdit_.hwnd() || !yEdit_.hwnd()) return;
  winui::Edit& edit = axis ? yEdit_ : xEdit_;
  // The model settles what the box should show once typing has ended. Only that axis is rewritten,
  // but the pad is set from both.
  const std::string shown = model_->OnEditKillFocus(axis, edit.Text());
  settingText_ = true;
  edit.SetText(shown);
  settingText_ = false;
  pad_.SetPos(model_->X(), model_->Y());
}

void CFxShadow::UpdateValue() {
  // Stops when the model reports no change, so a box is not rewritten for nothing.
  if (!model_ || !hwnd() || !model_->UpdateValue()) return;
  pad_.SetPos(model_->X(), model_->Y());
  ShowTexts();
}

void CFxShadow::UpdateKeyState() {
  if (!hwnd()) return;
  DrawLed(xLed_, def_.keyLeds, def_.xKeyState);
  DrawLed(yLed_, def_.keyLeds, def_.yKeyState);
}

}  // namespace fxeditor
