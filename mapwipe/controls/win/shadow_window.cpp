/*
 * Edits an X and Y offset through a pad and two text fields that show the same model. Pad moves
 * reach the model and then the fields; typed text reaches the model and then the pad.
 * TakeDefinition builds the model before OnInitDialog, which reads it to place the pad and fill
 * the fields. settingText_ marks the fields' own updates so that OnChange does not take them for
 * typing.
 */
#include "mapwipe/controls/win/shadow_window.h"

namespace mapwipe {
namespace {

constexpr int kPad = 8009, kLabel = 8010, kReset = 8011, kResetIcon = 120;
constexpr int kEdits[2] = {1253, 1254}, kLeds[2] = {1183, 1184}, kPictures[2] = {1194, 1195};

}  // namespace

CFxShadow::CFxShadow() : fxeditor::CFxControlWindow(kTemplate), parent_(std::make_unique<WindowParent>(*this)) {
  RelayCursorMoves();
  OnMessage(WM_SIZE, [this](WPARAM, LPARAM) {
    if (model_) Layout();
    return 0;
  });
  OnCommandId(kReset, [this] {
    if (!model_) return;
    model_->OnReset();
    pad_.SetPos(0, 0);
    ShowTexts();
  });
  // The model hears of each pad message, but the fields are rewritten only when wp is not 1.
  OnMessage(WM_USER + 1, [this](WPARAM wp, LPARAM) {
    if (!model_) return 1;
    model_->OnPad(pad_.X(), pad_.Y(), wp == 1);
    if (wp != 1) ShowTexts();
    return 1;
  });
  for (int axis = 0; axis < 2; ++axis) {
    OnCommandRange(kEdits[axis], kEdits[axis], EN_CHANGE, [this, axis](int) { OnChange(axis); });
    OnCommandRange(kEdits[axis], kEdits[axis], EN_KILLFOCUS, [this, axis](int) {
      // Focus can leave a field while the window is only partly set up, so the pad and both fields
      // must exist before any is touched.
      if (!model_ || !pad_.hwnd() || !edits_[0].hwnd() || !edits_[1].hwnd()) return;
      const std::string shown = model_->OnKillFocus(axis, edits_[axis].Text());
      settingText_ = true;
      edits_[axis].SetText(shown);
      settingText_ = false;
      pad_.SetPos(model_->X(), model_->Y());
    });
    OnCommandRange(kLeds[axis], kLeds[axis], STN_CLICKED, [this, axis](int) {
      if (!model_) return;
      model_->OnLedClick(axis);
      UpdateKeyState();
    });
  }
  OnMessage(WM_CONTEXTMENU, [this](WPARAM, LPARAM lp) {
    if (model_ && model_->OnContextMenu(PointOn(leds_[0].hwnd(), lp), PointOn(leds_[1].hwnd(), lp)))
      UpdateKeyState();
    return 0;
  });
}

// The icon was loaded without LR_SHARED, so this object owns it and has to destroy it.
CFxShadow::~CFxShadow() {
  if (reset_) DestroyIcon(reset_);
}

bool CFxShadow::TakeDefinition(const void* definition) {
  def_ = *static_cast<const CFxShadowDef*>(definition);
  base_.emplace(parent_.get(), &prompt());
  model_.emplace(*base_, def_);
  core_.controlID = def_.controlID;
  return true;
}

BOOL CFxShadow::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  for (int axis = 0; axis < 2; ++axis) {
    edits_[axis].AttachChild(hwnd(), kEdits[axis]);
    pictures_[axis].AttachChild(hwnd(), kPictures[axis]);
  }
  label_.AttachChild(hwnd(), kLabel);
  pad_.AttachChild(hwnd(), kPad);
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(def_.helpID));
  reset_ = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(kResetIcon), IMAGE_ICON, 0, 0, 0));
  if (reset_) SendDlgItemMessageA(hwnd(), kReset, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(reset_));
  MoveToRect(def_.rect);
  Layout();
  pad_.SetPos(model_->X(), model_->Y());
  if (def_.fontFace && *def_.fontFace) label_.SetFontName(def_.fontFace);
  if (def_.fontSize) label_.SetFontSize(def_.fontSize);
  if (def_.captionText && *def_.captionText) label_.SetLabelText(def_.captionText);
  // Pictures replace the caption only when both are given. The bitmaps stay in members because a
  // static control does not own the image it shows.
  if (def_.xPictureID && def_.yPictureID) {
    const int ids[2] = {def_.xPictureID, def_.yPictureID};
    for (int axis = 0; axis < 2; ++axis) {
      bitmaps_[axis] = winui::LoadBitmapResource(Module(), ids[axis] & 0xFFFF);
      pictures_[axis].SetImage(IMAGE_BITMAP, bitmaps_[axis].get());
    }
    label_.Show(SW_HIDE);
  }
  int* const states[2] = {def_.xKeyState, def_.yKeyState};
  for (int axis = 0; axis < 2; ++axis) SetUpLed(leds_[axis], kLeds[axis], def_.keyLeds, states[axis], def_.helpID);
  SetUpTooltip(nullptr);
  if (tooltip_.hwnd())
    for (auto& led : leds_) tooltip_.AddTool(led.hwnd(), fxeditor::kLedTip);
  ShowTexts();
  return TRUE;
}

// Chooses among three arrangements: pictures, caption, or neither. With pictures, a width of 200
// and a picture width of 20, the fields run from 34 to 66, the pad from 72 to 168 and the reset
// button from 174 to 200.
void CFxShadow::Layout() {
  RECT c{};
  GetClientRect(hwnd(), &c);
  const int w = c.right, h = c.bottom, pw = def_.pictureWidth, ph = def_.pictureHeight;
  if (def_.xPictureID && def_.yPictureID) {
    Place(leds_[0].hwnd(), 0, 2, 14, 14);
    Place(leds_[1].hwnd(), 0, ph + 4, 14, 14);
    Place(pictures_[0].hwnd(), 14, 0, pw, ph);
    Place(pictures_[1].hwnd(), 14, h - ph, pw, ph);
    Place(edits_[0].hwnd(), pw + 14, 0, 32, ph);
    Place(edits_[1].hwnd(), pw + 14, h - ph, 32, ph);
    Place(pad_.hwnd(), pw + 52, 0, w - pw - 84, h);
    Place(Item(kReset), w - 26, (h - 23) / 2 + 2, 26, 23);
  } else if (def_.captionText && *def_.captionText) {
    // Flag 2 leaves the children where they are; otherwise flag 1 puts the pad in the left half
    // and the label in the right.
    if (def_.layoutFlags & 2) return;
    const bool padLeft = def_.layoutFlags & 1;
    Place(pad_.hwnd(), padLeft ? 0 : w / 2, 0, w / 2, h);
    Place(label_.hwnd(), padLeft ? w / 2 : 0, 0, w / 2, h);
    Place(leds_[0].hwnd(), w - 18, 3, 16, 16);
  } else {
    label_.Show(SW_HIDE);
    Place(pad_.hwnd(), 0, 0, w - 26, h);
    Place(Item(kReset), w - 22, 32, 17, 15);
    Place(leds_[0].hwnd(), w - 18, 0, 16, 16);
    Place(leds_[1].hwnd(), w - 18, 16, 16, 16);
  }
}

// SetText raises EN_CHANGE at once, so the flag has to cover both calls; otherwise writing X would
// feed the model while Y still shows its old text.
void CFxShadow::ShowTexts() {
  settingText_ = true;
  edits_[0].SetText(model_->XText());
  edits_[1].SetText(model_->YText());
  settingText_ = false;
}

// Text that is not a number brings up a prompt and leaves the pad where it was. The field is not
// rewritten here, so typing can go on; OnKillFocus supplies the final text.
void CFxShadow::OnChange(int axis) {
  if (settingText_ || !model_) return;
  if (model_->OnChange(axis, edits_[axis].Text()) == ShadowOffsetModel::Typed::NotANumber)
    prompt().Ask(kPleaseEnterANumber, "", fx::PromptButtons::Ok);
  else
    pad_.SetPos(model_->X(), model_->Y());
}

// Nothing is read from the record until the window exists, and the pad and fields are touched only
// when the model reports a change.
void CFxShadow::UpdateValue() {
  if (!model_ || !hwnd() || !model_->UpdateValue()) return;
  pad_.SetPos(model_->X(), model_->Y());
  ShowTexts();
}

void CFxShadow::UpdateKeyState() {
  if (!hwnd()) return;
  DrawLed(leds_[0], def_.keyLeds, def_.xKeyState);
  DrawLed(leds_[1], def_.keyLeds, def_.yKeyState);
}

}  // namespace mapwipe
