/*
 * Joins a dialog of child windows to VeskerPickerModel, which holds the picker's values.
 * TakeDefinition must run before OnInitDialog, since it builds the control base and the model that
 * the dialog set-up reads. User input goes from a handler into the model, then ShowTexts and
 * Redraw bring the fields and the picture up to date; UpdateValue goes the other way, refreshing
 * the model and then the children. The handlers are registered in the constructor, before the
 * model exists, so they test model_ or base_ before using it.
 */
#include "mapwipe/controls/win/vesker_picker_window.h"

#include <windowsx.h>
#include <commdlg.h>

#include <array>
#include <cstdio>

#include "mapwipe/effect/program.h"
#include "mapwipe/effect/services.h"

namespace mapwipe {
namespace {

// The child table: id, x, y, w, h (y of the button column from b).
constexpr int kName = 107, kBrowse = 1264, kRecent = 1256, kFrame = 1043, kCentre = 1084, kClear = 1085;
// The index is cast straight to VeskerPickerModel::Flag and also picks the pictures in kToggleUp
// and kToggleDown, so the order must match that enum: index 4 is control 1089 with pictures 421
// and 422.
constexpr int kToggleIDs[5] = {1010, 1087, 1088, 1090, 1089};  // flip h, flip v, invert, fit rotation, auto adjust
// Index i is cast to VeskerPickerModel::Field here, and the LED of the same index belongs to
// def_.paramIDs[1 + i].
constexpr int kEditIDs[3] = {1148, 1149, 1150};
constexpr int kLedIDs[3] = {1164, 1165, 1166};
constexpr int kToggleUp[5] = {249, 251, 255, 419, 421}, kToggleDown[5] = {250, 254, 252, 420, 422};

}  // namespace

// Gives the model its file checks and message box. It borrows the dialog that owns it, so it must
// not outlive the picker.
class CFxVeskerPicker::Host : public PickerHost {
 public:
  explicit Host(winui::Dialog& dialog) : dialog_(dialog) {}
  bool Exists(const std::string& path) override { return PathExists(path); }
  bool CanRead(const std::string& path) override {
    // Opening the file is the test itself, so one that exists but is locked or denied to the user
    // counts as unreadable.
    std::FILE* f = std::fopen(HostPath(path).c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
  }
  void Tell(const std::string& text) override { dialog_.prompt().Ask(text, "Vovivazo", fx::PromptButtons::Ok); }

 private:
  winui::Dialog& dialog_;
};

// Host and WindowParent receive *this while it is still being built; that works because both only
// keep the reference.
CFxVeskerPicker::CFxVeskerPicker()
    : fxeditor::CFxControlWindow(kTemplate), host_(std::make_unique<Host>(*this)),
      parent_(std::make_unique<WindowParent>(*this)) {
  OnCommandId(kName, [this] { OnNameButton(); });
  OnCommandId(kBrowse, [this] { OnNameButton(); });
  OnCommandId(kRecent, [this] { OnRecent(); });
  OnCommandId(kCentre, [this] {
    if (!model_) return;
    model_->OnCentre();
    ShowTexts();
    Redraw();
  });
  OnCommandId(kClear, [this] {
    if (!model_) return;
    model_->OnClearRotation();
    ShowTexts();
    Redraw();
  });
  for (int f = 0; f < 5; ++f)
    OnCommandId(kToggleIDs[f], [this, f] {
      if (!model_) return;
      model_->OnFlag(VeskerPickerModel::Flag(f), toggles_[f].Checked());
      Redraw();
    });
  for (int i = 0; i < 3; ++i) {
    OnCommandRange(kEditIDs[i], kEditIDs[i], EN_CHANGE, [this, i](int) { OnField(VeskerPickerModel::Field(i)); });
    // Leaving a field rewrites all three from the model, which replaces any typed text the model
    // did not take. Focus can also be lost while the window is being destroyed, hence the test of
    // core_.destroyed.
    OnCommandRange(kEditIDs[i], kEditIDs[i], EN_KILLFOCUS, [this](int) {
      if (!model_ || core_.destroyed) return;
      ShowTexts();
      model_->OnFieldKillFocus();
    });
    OnCommandRange(kLedIDs[i], kLedIDs[i], STN_CLICKED, [this, i](int) {
      int* const states[3] = {def_.xKeyState, def_.yKeyState, def_.rotationKeyState};
      // A null state pointer means the value has no LED; OnInitDialog hides it as well.
      if (!base_ || !states[i]) return;
      base_->LedClick(def_.paramIDs[1 + i], states[i], true);
      UpdateKeyState();
    });
  }
  OnMessage(WM_CONTEXTMENU, [this](WPARAM, LPARAM lp) {
    int* const states[3] = {def_.xKeyState, def_.yKeyState, def_.rotationKeyState};
    // The loop ends at the first LED that lies under the pointer and whose RightClick answers
    // true.
    for (int i = 0; base_ && i < 3; ++i)
      if (states[i] && PointOn(leds_[i].hwnd(), lp) && base_->RightClick(true, def_.paramIDs[1 + i], states[i])) {
        UpdateKeyState();
        break;
      }
    return 0;
  });
  OnMessage(WM_PAINT, [this](WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    // BeginPaint must run even when there is nothing to draw, because it validates the window;
    // without it Windows would go on sending WM_PAINT.
    HDC dc = BeginPaint(hwnd(), &ps);
    DrawPreview(dc);
    EndPaint(hwnd(), &ps);
    return 0;
  });
  OnMessage(WM_LBUTTONDOWN, [this](WPARAM, LPARAM lp) {
    if (model_ && model_->OnLButtonDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))) {
      // Capture keeps the drag going when the pointer leaves the window. It is taken only if the
      // model accepted the press.
      SetCapture(hwnd());
      ShowTexts();
      Redraw();
    }
    return 0;
  });
  OnMessage(WM_MOUSEMOVE, [this](WPARAM wp, LPARAM lp) {
    if (!model_) return 0;
    // These macros keep the sign, which matters because a captured pointer left of or above the
    // window has negative coordinates.
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    if (model_->Drag() != VeskerPickerModel::kNoDrag) {
      model_->OnMouseMove(x, y, (wp & MK_SHIFT) != 0);
      ShowTexts();
      Redraw();
    } else if (model_->HoverCursor(x, y) == VeskerPickerModel::Cursor::Move) {
      SetCursor(LoadCursorA(nullptr, IDC_SIZEALL));
    } else if (model_->HoverCursor(x, y) == VeskerPickerModel::Cursor::Rotate) {
      SetCursor(LoadCursorA(Module(), MAKEINTRESOURCEA(105)));
    }
    return 0;
  });
  OnMessage(WM_LBUTTONUP, [this](WPARAM, LPARAM) {
    if (model_ && model_->OnLButtonUp()) ReleaseCapture();
    return 0;
  });
}

CFxVeskerPicker::~CFxVeskerPicker() = default;

bool CFxVeskerPicker::TakeDefinition(const void* definition) {
  // The record is copied, but the key state pointers and the vesker source inside it are used
  // later and must stay valid as long as the picker.
  def_ = *static_cast<const CFxVeskerPickerDef*>(definition);
  base_.emplace(parent_.get(), &prompt());
  // The model is built on base_, so base_ comes first. Passing link_ here covers a link set before
  // the definition arrived; SetLibraryLink hands a later one to the model itself.
  model_.emplace(*base_, def_, *host_, link_, ProgramFolder, LibraryProgramPath);
  core_.controlID = def_.controlID;
  if (def_.veskerSource) vesker_.SetDepth(def_.veskerSource->GetDepth());
  return true;
}

// Every child must be attached before LayoutChildren, which places them through their handles, and
// the model must exist because its flags are read without a test.
BOOL CFxVeskerPicker::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(def_.helpID));
  name_.AttachChild(hwnd(), kName);
  name_.LoadBitmaps(Module(), 417, 418);
  recent_.AttachChild(hwnd(), kRecent);
  recent_.LoadBitmaps(Module(), 423);
  centre_.AttachChild(hwnd(), kCentre);
  centre_.LoadBitmaps(Module(), 243, 246);
  clearRotation_.AttachChild(hwnd(), kClear);
  clearRotation_.LoadBitmaps(Module(), 245, 248);
  for (int f = 0; f < 5; ++f) {
    toggles_[f].AttachChild(hwnd(), kToggleIDs[f]);
    toggles_[f].LoadBitmaps(Module(), kToggleUp[f], kToggleDown[f]);
    toggles_[f].SetChecked(model_->FlagState(VeskerPickerModel::Flag(f)));
  }
  int* const states[3] = {def_.xKeyState, def_.yKeyState, def_.rotationKeyState};
  for (int i = 0; i < 3; ++i) {
    edits_[i].AttachChild(hwnd(), kEditIDs[i]);
    leds_[i].AttachChild(hwnd(), kLedIDs[i]);
    leds_[i].Show(states[i] ? SW_SHOW : SW_HIDE);
  }
  MoveToRect(def_.rect);
  LayoutChildren();
  SetUpTooltip(nullptr);
  if (tooltip_.hwnd()) {
    const struct {
      HWND window;
      const char* text;
    } tips[] = {{toggles_[4].hwnd(), "Auto adjust"}, {toggles_[3].hwnd(), "Size fits rotation"},
                {centre_.hwnd(), "Centre"}, {clearRotation_.hwnd(), "Clear rotation"},
                {toggles_[0].hwnd(), "Flip horizontal"}, {toggles_[1].hwnd(), "Flip vertical"},
                {toggles_[2].hwnd(), "Invert"}, {leds_[0].hwnd(), fxeditor::kLedTip},
                {leds_[1].hwnd(), fxeditor::kLedTip}, {leds_[2].hwnd(), fxeditor::kLedTip}};
    for (const auto& tip : tips) tooltip_.AddTool(tip.window, tip.text);
  }
  ShowTexts();
  UpdateKeyState();
  return TRUE;
}

void CFxVeskerPicker::LayoutChildren() {
  // Top of the button column. With the invert button, five rows of 20 run from 53 to 153, level
  // with the frame; without it, four run from 65 to 145 and the fifth is hidden.
  const int b = def_.invertValue ? 53 : 65;
  Place(name_.hwnd(), 0, 0, 161, 36);
  // The browse button is shrunk to 4 x 4, right of and below the other children; its command does
  // the same as the name button.
  Place(Item(kBrowse), 200, 200, 4, 4);
  Place(recent_.hwnd(), 0, 37, 132, 16);
  Place(Item(kFrame), 0, 53, 132, 100);
  Place(toggles_[4].hwnd(), 134, 37, 13, 16);
  Place(toggles_[3].hwnd(), 147, 37, 14, 16);
  Place(centre_.hwnd(), 134, b, 27, 20);
  Place(clearRotation_.hwnd(), 134, b + 20, 27, 20);
  Place(toggles_[0].hwnd(), 134, b + 40, 27, 20);
  Place(toggles_[1].hwnd(), 134, b + 60, 27, 20);
  Place(toggles_[2].hwnd(), 134, b + 80, 27, 20);
  toggles_[2].Show(def_.invertValue ? SW_SHOW : SW_HIDE);
  const int labels[3] = {1126, 1125, 1127}, lx[3] = {12, 67, 123}, ex[3] = {23, 78, 134}, ew[3] = {29, 29, 27};
  const int ledx[3] = {0, 55, 111};
  for (int i = 0; i < 3; ++i) {
    Place(Item(labels[i]), lx[i], 154, 11, 18);
    Place(edits_[i].hwnd(), ex[i], 154, ew[i], 16);
    Place(leds_[i].hwnd(), ledx[i], 156, 12, 16);
  }
  // The 128 x 96 picture inside the frame, in picker coordinates.
  RECT frame{};
  GetWindowRect(Item(kFrame), &frame);
  // GetWindowRect answers in screen coordinates, so both corners are mapped into this window
  // before the picture is placed.
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&frame), 2);
  const ChildBox p = PlacePreviewPicture(frame.right - frame.left, frame.bottom - frame.top);
  preview_ = {frame.left + p.x, frame.top + p.y, frame.left + p.x + p.w, frame.top + p.y + p.h};
  // The model must get the same rectangle the picture is drawn in, or mouse positions would not
  // match what is seen.
  if (model_) model_->SetPreviewRect(preview_.left, preview_.top, preview_.right, preview_.bottom);
}

void CFxVeskerPicker::ShowTexts() {
  if (!model_) return;
  // Setting an edit's text sends EN_CHANGE at once; the flag makes OnField ignore it, so the
  // model's own text does not come back as typed input.
  settingText_ = true;
  for (int i = 0; i < 3; ++i) edits_[i].SetText(model_->Text(VeskerPickerModel::Field(i)));
  settingText_ = false;
  name_.SetText(model_->NameText());
  InvalidateRect(name_.hwnd(), nullptr, FALSE);
}

void CFxVeskerPicker::OnField(VeskerPickerModel::Field f) {
  if (settingText_ || !model_) return;
  // Only the picture is refreshed here. Calling ShowTexts would rewrite the field while the user
  // is still typing; that waits until focus is lost.
  if (model_->OnFieldChange(f, edits_[f].Text()) == VeskerPickerModel::Typed::Taken) Redraw();
}

void CFxVeskerPicker::DrawPreview(HDC dc) {
  if (!model_ || !def_.veskerSource) return;
  // Bit 1 is set when flip horizontal is on, bit 2 when flip vertical is off: no flip gives 2,
  // horizontal alone 3, vertical alone 0, both 1.
  const int flags = (model_->FlagState(VeskerPickerModel::kFlipH) ? 1 : 0) |
                    (model_->FlagState(VeskerPickerModel::kFlipV) ? 0 : 2);
  // Offsets are doubled and y changes sign, so x 0.25 and y 0.25 are passed as 0.5 and -0.5.
  const void* map = vesker_.GetMap(model_->CurrentPath(), 128, 96, flags, 2 * model_->X(), -2 * model_->Y(),
                                   model_->Rotation(), 1.0, model_->FlagState(VeskerPickerModel::kFitRotation),
                                   model_->FlagState(VeskerPickerModel::kAutoAdjust),
                                   model_->FlagState(VeskerPickerModel::kInvert), nullptr);
  model_->FillPreview(map, vesker_.GetDepth(), pixels_);
  // The positive height makes this a bottom-up bitmap: the first row of pixels_ is the lowest on
  // screen.
  BITMAPINFOHEADER h{sizeof h, 128, 96, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  SetDIBitsToDevice(dc, preview_.left, preview_.top, 128, 96, 0, 0, 0, 96, pixels_.data(),
                    reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS);
}

// Draws at once instead of invalidating, so the picture keeps up with a drag. The window test
// matters because GetDC on null would give the DC of the whole screen.
void CFxVeskerPicker::Redraw() {
  if (!hwnd()) return;
  HDC dc = GetDC(hwnd());
  DrawPreview(dc);
  ReleaseDC(hwnd(), dc);
}

void CFxVeskerPicker::OnNameButton() {
  if (!model_) return;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (model_->OnNameButton(ctrl) == VeskerPickerModel::NameAction::Library) return;
  char file[MAX_PATH] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = hwnd();
  // The filter is a list of name and pattern pairs ended by an empty string; the literal's own
  // terminator supplies that last null.
  ofn.lpstrFilter =
      "All Format Types\0*.bmp; *.dib; *.jpg; *.tga; *.tif; *.png; *.pct; *.vkg\0"
      "Bitmap files (*.bmp;*.dib)\0*.bmp; *.dib\0JPEG files (*.jpg;*.jpeg)\0*.jpg; *.jpeg\0TIFF files (*.tif)\0*.tif\0"
      "PNG files (*.png)\0*.png\0PICT files (*.pct)\0*.pct\0TGA files (*.tga)\0*.tga\0VKG files (*.vkg)\0*.vkg\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrDefExt = "bmp";
  ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  if (!GetOpenFileNameA(&ofn)) return;
  if (model_->OnFileChosen(file)) {
    ShowTexts();
    Redraw();
  }
}

void CFxVeskerPicker::OnRecent() {
  if (!model_) return;
  fxwidgets::CFxCustomMenu menu;
  menu.SetRaisedSelection(0);
  RECT r{};
  GetWindowRect(recent_.hwnd(), &r);
  // The check mark column and 6 pixels come off the button's width: 132 with a 15 pixel check mark
  // leaves 111.
  menu.SetItemWidth((r.right - r.left) - GetSystemMetrics(SM_CXMENUCHECK) - 6);
  const std::vector<RecentItem> items = RecentMenuItems(model_->Recent().entries, model_->CurrentPath());
  HMENU popup = CreatePopupMenu();
  for (const RecentItem& item : items)
    AppendMenuA(popup, item.command ? MF_STRING : MF_STRING | MF_GRAYED, static_cast<UINT_PTR>(item.command),
                item.text.c_str());
  // With TPM_RETURNCMD the choice comes back as the result, not as a WM_COMMAND; 0 means the menu
  // was dismissed, so an item with command 0 is greyed.
  const int command = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, r.left, r.bottom, 0,
                                     hwnd(), nullptr);
  DestroyMenu(popup);
  if (command > 0 && model_->OnRecentChosen(command)) {
    ShowTexts();
    Redraw();
  }
}

void CFxVeskerPicker::UpdateValue() {
  if (!model_ || !hwnd()) return;
  // The model is refreshed first because the toggles, texts and picture below are all read from
  // it.
  model_->UpdateValue();
  for (int f = 0; f < 5; ++f) toggles_[f].SetChecked(model_->FlagState(VeskerPickerModel::Flag(f)));
  ShowTexts();
  UpdateKeyState();
  Redraw();
}

void CFxVeskerPicker::UpdateKeyState() {
  if (!hwnd()) return;
  int* const states[3] = {def_.xKeyState, def_.yKeyState, def_.rotationKeyState};
  for (int i = 0; i < 3; ++i) DrawLed(leds_[i], true, states[i]);
}

}  // namespace mapwipe
