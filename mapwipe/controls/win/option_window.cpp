/*
 * Shows an on/off option as either a check box or a picture button and passes clicks on either to
 * one model. TakeDefinition builds that model, which OnInitDialog and Layout then use without
 * testing, so it must come first. The state returns through Show, both at creation and when
 * UpdateValue reports a change.
 */
#include "mapwipe/controls/win/option_window.h"

#include "mapwipe/controls/layouts.h"

namespace mapwipe {

CFxOption::CFxOption() : fxeditor::CFxControlWindow(kTemplate) {
  RelayCursorMoves();
  OnCommandRange(kCheck, kCheck, BN_CLICKED, [this](int) {
    if (model_) model_->OnClicked(check_.GetCheck());
  });
  OnCommandRange(kPicture, kPicture, BN_CLICKED, [this](int) {
    if (model_) model_->OnClicked(picture_.Checked());
  });
  OnMessage(WM_SIZE, [this](WPARAM, LPARAM) {
    if (model_) Layout();
    return 0;
  });
}

bool CFxOption::TakeDefinition(const void* definition) {
  def_ = *static_cast<const fxeditor::CFxOptionDef*>(definition);
  model_.emplace(core_, def_);
  return true;
}

BOOL CFxOption::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  picture_.AttachChild(hwnd(), kPicture);
  label_.AttachChild(hwnd(), kLabel);
  check_.AttachChild(hwnd(), kCheck);
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(def_.helpID));
  MoveToRect(def_.rect);
  // The pressed look is the checked state, so the off picture is the up one and the on picture the down one.
  if (model_->HasPictures()) picture_.LoadBitmaps(Module(), def_.offPicture & 0xFFFF, def_.onPicture & 0xFFFF);
  Layout();
  Show();
  if (def_.fontFace && *def_.fontFace) label_.SetFontName(def_.fontFace);
  if (def_.fontSize) label_.SetFontSize(def_.fontSize);
  if (def_.captionText && *def_.captionText) label_.SetLabelText(def_.captionText);
  SetUpTooltip(nullptr);
  return TRUE;
}

void CFxOption::Layout() {
  RECT c{};
  GetClientRect(hwnd(), &c);
  const bool pictures = model_->HasPictures();
  // The layout returns optional boxes: a child without a box is not moved. Hiding is separate, and
  // a child hidden here is not shown again by a later resize.
  const OptionLayout l =
      LayOutOption(c.right, c.bottom, def_.layoutFlags, def_.captionText && *def_.captionText, pictures);
  if (pictures) {
    check_.Show(SW_HIDE);
    picture_.Show(SW_SHOW);
  }
  if (l.labelHidden) label_.Show(SW_HIDE);
  auto place = [this](HWND w, const std::optional<ChildBox>& b) {
    if (b) Place(w, b->x, b->y, b->w, b->h);
  };
  place(check_.hwnd(), l.check);
  place(picture_.hwnd(), l.picture);
  place(label_.hwnd(), l.label);
}

// Both buttons are set whichever is visible. Setting a check raises no BN_CLICKED, so nothing goes
// back to the model.
void CFxOption::Show() {
  check_.SetCheck(model_->State());
  picture_.SetChecked(model_->State());
}

// The model is updated even before the window exists; OnInitDialog then shows the state it holds.
void CFxOption::UpdateValue() {
  if (model_ && model_->UpdateValue() && hwnd()) Show();
}

}  // namespace mapwipe
