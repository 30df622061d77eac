/*
 * Connects a dialog's buttons, edit fields, LEDs and mouse messages to a VeskerPickerModel and
 * paints what the model returns. The constructor registers the handlers, TakeDefinition must then
 * copy the definition, and OnInitDialog attaches the controls and creates the model from it.
 * Handlers pass input to the model and repaint when it reports a change. Messages can arrive
 * before the model exists, so the message handlers that use it test model_ first. UpdateValue goes
 * the other way, from the model to the controls. writing_ keeps text the window writes itself from
 * coming back as user input.
 */
#include "mapfx/editor/controls/win/vesker_picker.h"

#include <windowsx.h>
#include <commdlg.h>
#include <vfw.h>

#include "mapfx/core/effect/app.h"
#include "mapfx/core/effect/vesker_path.h"
#include "mapfx/editor/controls/resource_ids.h"
#include "platform/winui/application.h"
#include "platform/winui/profile.h"

namespace fxeditor {
namespace {

constexpr char kRegistryKey[] = "Vuriroz Software";  // the plug-in's class-library key

// A function-local static is built on first use, so a factory can be installed even from another
// file's static initializer. Until then it is an empty function, which OnInitDialog tests for.
VeskerLinkFactory& LinkFactory() {
  static VeskerLinkFactory factory;
  return factory;
}

// up and down are the bitmap IDs of the unchecked and checked looks. help is an offset added to
// the definition's helpID.
struct SwitchButton {
  int id, up, down, help;
  const char* tip;
};
// In the order of VeskerSwitch.
constexpr SwitchButton kSwitches[5] = {
    {IDC_FX_VESKER_FLIP_H, IDB_FX_VESKER_FLIP_H, IDB_FX_VESKER_FLIP_H_ON, 0x40000, "Flip horizontally"},
    {IDC_FX_VESKER_FLIP_V, IDB_FX_VESKER_FLIP_V, IDB_FX_VESKER_FLIP_V_ON, 0x40000, "Flip vertically"},
    {IDC_FX_VESKER_INVERT, IDB_FX_VESKER_INVERT, IDB_FX_VESKER_INVERT_ON, 0x40000, "Invert"},
    {IDC_FX_VESKER_OVERSIZE, IDB_FX_VESKER_OVERSIZE, IDB_FX_VESKER_OVERSIZE_ON, 0x30000, "Oversize"},
    {IDC_FX_VESKER_AUTO_LEVEL, IDB_FX_VESKER_AUTO_LEVEL, IDB_FX_VESKER_AUTO_LEVEL_ON, 0x20000, "Auto-level"},
};
// The three ID arrays share one index, 0 for X, 1 for Y and 2 for rotation, which is also the
// model's field index and the index into the key-state arrays below.
constexpr int kFieldIDs[3] = {IDC_FX_VESKER_X_EDIT, IDC_FX_VESKER_Y_EDIT, IDC_FX_VESKER_R_EDIT};
constexpr int kLedIDs[3] = {IDC_FX_VESKER_X_LED, IDC_FX_VESKER_Y_LED, IDC_FX_VESKER_R_LED};
constexpr int kLabelIDs[3] = {IDC_FX_VESKER_X_LABEL, IDC_FX_VESKER_Y_LABEL, IDC_FX_VESKER_R_LABEL};

// The filter list of the file dialog: label and patterns joined by "|", with a final "|".
constexpr char kFilter[] =
    "All Format Types |*.bmp; *.dib; *.jpg; *.tga; *.tif; *.png; *.pct; *.vkg|"
    "Bitmap Files (*.bmp;*.dib)|*.bmp; *.dib|JPEG Files (*.jpg;*.jpeg)|*.jpg; *.jpeg|TIFF Files (*.tif)|*.tif|"
    "PNG Files (*.png)|*.png|PICT Files (*.pct)|*.pct|TGA Files (*.tga)|*.tga|VKG Files (*.vkg)|*.vkg|";

// Stricter than Exists: the file must really open for reading. It fails for a directory, and for a
// file another program holds open for writing, because only read sharing is offered.
bool CanOpen(const std::string& path) {
  const HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  CloseHandle(f);
  return true;
}

// True for directories too, and for files that exist but cannot be read.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The application's profile, or the plug-in's key and module name without one.
winui::Profile RecentProfile() {
  if (winui::Application* app = winui::Application::Current()) return app->profile();
  return winui::Profile(kRegistryKey, winui::ModuleBaseName(winui::Window::Module()));
}

}  // namespace

// Affects pickers initialised afterwards. A picker asks the factory once, in OnInitDialog, and
// keeps the link it got.
void SetVeskerLinkFactory(VeskerLinkFactory factory) { LinkFactory() = std::move(factory); }

CFxVeskerPicker::CFxVeskerPicker()
    : CFxControlWindow(IDD_FX_VESKER_PICKER),
      recent_(1, "MRU", "file%d", 10, 32),
      pixels_(std::make_unique<uint32_t[]>(kPreviewWidth * kPreviewHeight)) {
  RelayCursorMoves();
  OnMessage(WM_PAINT, [this](WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    // The BeginPaint and EndPaint pair marks the window as painted; without it Windows would keep
    // sending WM_PAINT. The preview is drawn afterwards through its own device context.
    BeginPaint(hwnd(), &ps);
    EndPaint(hwnd(), &ps);
    DrawPreview();
    return 0;
  });
  OnMessage(WM_LBUTTONDOWN, [this](WPARAM, LPARAM lp) {
    // The mouse is captured only when the press starts a drag, so that moves and the button
    // release still arrive once the pointer has left the window.
    if (model_ && model_->Press(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)) != VeskerPickerModel::kNoDrag) SetCapture(hwnd());
    return 0;
  });
  OnMessage(WM_MOUSEMOVE, [this](WPARAM wp, LPARAM lp) {
    if (!model_) return 0;
    // The signed macros matter during a capture, when the pointer can be left of or above the
    // window: x = -5 would read as 65531 through LOWORD.
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    if (model_->Dragging() != VeskerPickerModel::kNoDrag) {
      if (model_->Drag(x, y, (wp & MK_SHIFT) != 0)) {
        WriteFields();
        DrawPreview();
      }
    } else {
      const VeskerPickerModel::DragMode over = model_->CursorAt(x, y);
      // A cursor that failed to load is skipped, because SetCursor with a null handle would hide
      // the pointer.
      if (over == VeskerPickerModel::kMoving && moveCursor_) SetCursor(moveCursor_);
      if (over == VeskerPickerModel::kTurning && turnCursor_) SetCursor(turnCursor_);
    }
    return 0;
  });
  OnMessage(WM_LBUTTONUP, [this](WPARAM, LPARAM) {
    // Capture is released only for a drag this window began, which matches the condition under
    // which WM_LBUTTONDOWN took it.
    if (model_ && model_->Dragging() != VeskerPickerModel::kNoDrag) {
      model_->Release();
      ReleaseCapture();
    }
    return 0;
  });
  for (int f = 0; f < 3; ++f) {
    OnCommandRange(kFieldIDs[f], kFieldIDs[f], EN_CHANGE, [this, f](int) {
      // EN_CHANGE also arrives when WriteFields sets the text. The writing_ test stops that text
      // from being parsed as if the user had typed it. The fields are not rewritten here, which
      // leaves the user's unfinished typing alone.
      if (model_ && !writing_ && model_->OnFieldChanged(f, fields_[f].Text())) DrawPreview();
    });
    OnCommandRange(kFieldIDs[f], kFieldIDs[f], EN_KILLFOCUS, [this, f](int) {
      // Focus can leave a field while the window is being built or torn down. fields_[2] is the
      // last one attached, so its handle shows that the three fields are ready.
      if (!model_ || core_.destroyed || !fields_[2].hwnd()) return;
      model_->OnFieldLeft(f);
      // Replaces what was typed with the model's own text for the values.
      WriteFields();
    });
  }
  OnCommandRange(IDC_FX_VESKER_CENTRE, IDC_FX_VESKER_CENTRE, BN_CLICKED, [this](int) {
    if (model_ && model_->Centre()) Refresh();
  });
  OnCommandRange(IDC_FX_VESKER_CLEAR_ROTATION, IDC_FX_VESKER_CLEAR_ROTATION, BN_CLICKED, [this](int) {
    if (model_ && model_->ClearRotation()) Refresh();
  });
  for (int s = 0; s < 5; ++s)
    OnCommandRange(kSwitches[s].id, kSwitches[s].id, BN_CLICKED, [this, s](int) {
      if (model_ && model_->OnSwitchButton(s, switches_[s].Checked() != 0)) DrawPreview();
    });
  OnCommandRange(IDC_FX_VESKER_FILE, IDC_FX_VESKER_FILE, BN_CLICKED, [this](int) { OnFileButton(); });
  OnCommandRange(IDC_FX_VESKER_FILE_KEY, IDC_FX_VESKER_FILE_KEY, BN_CLICKED, [this](int) { OnFileButton(); });
  OnCommandRange(IDC_FX_VESKER_RECENT, IDC_FX_VESKER_RECENT, BN_CLICKED, [this](int) { OnRecentButton(); });
  for (int k = 0; k < 3; ++k)
    OnCommandRange(kLedIDs[k], kLedIDs[k], STN_CLICKED, [this, k](int) {
      // A null pointer means the parameter has no key state; its LED is hidden and clicks on it do
      // nothing.
      int* const states[3] = {def_.xKeyState, def_.yKeyState, def_.rotationKeyState};
      if (!states[k]) return;
      // The three parameters follow paramIDs[0], so X uses entry 1, Y entry 2 and rotation entry
      // 3.
      core_.LedClicked(def_.paramIDs[1 + k], states[k]);
      UpdateKeyState();
    });
  OnMessage(WM_CONTEXTMENU, [this](WPARAM, LPARAM lp) {
    int* const states[3] = {def_.xKeyState, def_.yKeyState, def_.rotationKeyState};
    // The message comes to the dialog with a screen position, so the point is converted for each
    // LED in turn and offered to it.
    for (int k = 0; k < 3; ++k)
      if (states[k] && core_.LedRightClicked(PointOn(leds_[k].hwnd(), lp), def_.paramIDs[1 + k], states[k]))
        UpdateKeyState();
    return 0;
  });
}

CFxVeskerPicker::~CFxVeskerPicker() {
  if (drawer_) DrawDibClose(static_cast<HDRAWDIB>(drawer_));
  // Without a model OnInitDialog never reached ReadList, and writing now would replace the stored
  // list with an empty one.
  if (model_) recent_.WriteList(RecentProfile());
  // Set before the model goes, so that a late EN_KILLFOCUS is ignored.
  core_.destroyed = 1;
  // The model was given a bare pointer to the link, so it must go first while the link is still
  // alive.
  model_.reset();  // asks a running library program to close
  link_.reset();
}

// The argument must point to a CFxVeskerPickerDef, since the cast is unchecked. The structure is
// copied, but its key-state pointers still lead to the caller's variables, which must outlive the
// picker.
bool CFxVeskerPicker::TakeDefinition(const void* definition) {
  def_ = *static_cast<const CFxVeskerPickerDef*>(definition);
  return true;
}

// The order matters: controls are attached before they get bitmaps and places, the link is made
// before the model that uses it, and the preview is measured after Arrange has placed its area.
BOOL CFxVeskerPicker::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  file_.AttachChild(hwnd(), IDC_FX_VESKER_FILE);
  fileKey_.AttachChild(hwnd(), IDC_FX_VESKER_FILE_KEY);
  recentButton_.AttachChild(hwnd(), IDC_FX_VESKER_RECENT);
  centre_.AttachChild(hwnd(), IDC_FX_VESKER_CENTRE);
  clearRotation_.AttachChild(hwnd(), IDC_FX_VESKER_CLEAR_ROTATION);
  area_.AttachChild(hwnd(), IDC_FX_VESKER_PREVIEW);
  for (int s = 0; s < 5; ++s) switches_[s].AttachChild(hwnd(), kSwitches[s].id);
  for (int k = 0; k < 3; ++k) {
    leds_[k].AttachChild(hwnd(), kLedIDs[k]);
    labels_[k].AttachChild(hwnd(), kLabelIDs[k]);
    fields_[k].AttachChild(hwnd(), kFieldIDs[k]);
  }
  // Each control's help ID is the base plus a multiple of 0x10000. With helpID 500 (0x1F4) the
  // file button gets 0x101F4 and the recent button 0x601F4.
  const DWORD base = static_cast<DWORD>(def_.helpID);
  SetWindowContextHelpId(hwnd(), base);
  SetWindowContextHelpId(file_.hwnd(), base + 0x10000);
  SetWindowContextHelpId(recentButton_.hwnd(), base + 0x60000);
  SetWindowContextHelpId(centre_.hwnd(), base + 0x40000);
  SetWindowContextHelpId(clearRotation_.hwnd(), base + 0x40000);
  for (int s = 0; s < 5; ++s) SetWindowContextHelpId(switches_[s].hwnd(), base + kSwitches[s].help);
  for (int k = 0; k < 3; ++k)
    for (HWND w : {leds_[k].hwnd(), labels_[k].hwnd(), fields_[k].hwnd()}) SetWindowContextHelpId(w, base + 0x50000);

  recentButton_.LoadBitmaps(Module(), IDB_FX_VESKER_RECENT);
  centre_.LoadBitmaps(Module(), IDB_FX_VESKER_CENTRE, IDB_FX_VESKER_CENTRE_DOWN);
  clearRotation_.LoadBitmaps(Module(), IDB_FX_VESKER_CLEAR_ROTATION, IDB_FX_VESKER_CLEAR_ROTATION_DOWN);
  for (int s = 0; s < 5; ++s) switches_[s].LoadBitmaps(Module(), kSwitches[s].up, kSwitches[s].down);
  moveCursor_ = LoadCursorA(nullptr, IDC_SIZEALL);
  turnCursor_ = LoadCursorA(Module(), MAKEINTRESOURCEA(IDCUR_FX_TURN));
  // Falls back to the system cross when the module has no turn cursor.
  if (!turnCursor_) turnCursor_ = LoadCursorA(nullptr, IDC_CROSS);
  MoveToRect(def_.rect);
  Arrange();

  // The link stays null when no factory is installed, and the model is then given a null link.
  if (LinkFactory()) link_ = LinkFactory()(hwnd());
  VeskerPickerModel::Services services;
  services.fileExists = Exists;
  services.canOpen = CanOpen;
  services.resolve = [](char* path, const char* hint) { CFxVeskerPath().Resolve(path, hint); };
  services.addRecent = [this](const std::string& path) { recent_.Add(path); };
  services.message = [this](const char* text) { prompt().Ask(text, "", fx::PromptButtons::Ok); };
  // From here on the handlers registered in the constructor take effect; until now they returned
  // early on the empty model_.
  model_.emplace(core_, def_, FxProgramFolder, std::move(services), link_.get());
  if (link_)
    link_->SetNoticeHandler([this](int notice, const std::string& path) {
      model_->OnLibraryNotice(notice, path);
      if (notice != 2) Refresh();
    });
  // Only bit 0 of a switch value counts as checked: 3 shows as on, 2 as off.
  for (int s = 0; s < 5; ++s) switches_[s].SetChecked(model_->Switch(s) & 1);
  file_.LoadBitmaps(Module(), IDB_FX_VESKER_FILE, IDB_FX_VESKER_FILE_DOWN);
  ShowCaption();
  int* const states[3] = {def_.xKeyState, def_.yKeyState, def_.rotationKeyState};
  for (int k = 0; k < 3; ++k) leds_[k].Show(states[k] ? SW_SHOW : SW_HIDE);
  if (tooltip_.Create(hwnd())) {
    tooltip_.Activate(true);
    tooltip_.AddTool(switches_[kAutoLevel].hwnd(), "Stretch the vesker to the full range");
    tooltip_.AddTool(switches_[kOversize].hwnd(), "Oversize the vesker to cover the turned frame");
    tooltip_.AddTool(centre_.hwnd(), "Centre the vesker");
    tooltip_.AddTool(clearRotation_.hwnd(), "Clear the rotation");
    tooltip_.AddTool(switches_[kFlipH].hwnd(), "Flip horizontally");
    tooltip_.AddTool(switches_[kFlipV].hwnd(), "Flip vertically");
    tooltip_.AddTool(switches_[kInvert].hwnd(), "Invert the vesker");
    for (int k = 0; k < 3; ++k) tooltip_.AddTool(leds_[k].hwnd(), kLedTip);
  }
  UpdateKeyState();
  WriteFields();
  RECT area{};
  GetClientRect(area_.hwnd(), &area);
  // image_ is relative to the preview area, which is what DrawPreview needs when it paints into
  // that control.
  image_ = PlacePreview(area.right, area.bottom);
  RECT placed{};
  GetWindowRect(area_.hwnd(), &placed);
  // Mouse messages carry dialog coordinates, so the model needs the picture's place in those. An
  // area at 0, 68 with the image at 6, 5 inside it gives 6, 73.
  MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&placed), 2);
  model_->SetPreviewRect({placed.left + image_.x, placed.top + image_.y, image_.w, image_.h});
  header_.biSize = sizeof header_;
  header_.biWidth = kPreviewWidth;
  // A positive height makes this a bottom-up bitmap: the first row in pixels_ is the lowest on
  // screen.
  header_.biHeight = kPreviewHeight;
  header_.biPlanes = 1;
  header_.biBitCount = 32;
  drawer_ = DrawDibOpen();
  DrawPreview();
  recent_.ReadList(RecentProfile());
  return TRUE;
}

void CFxVeskerPicker::Arrange() {
  // With the invert switch, five 20-high buttons run from 68 to 168, level with the preview.
  // Without it, four run from 80 to 160 and the fifth is hidden.
  const int t = def_.invertValue ? 68 : 80;
  Place(file_.hwnd(), 0, 0, 161, 46);
  // This small button lies beyond the other controls, which end at 161 across and 188 down. Its
  // click runs OnFileButton, just as the large button's does.
  Place(fileKey_.hwnd(), 200, 200, 4, 4);
  Place(recentButton_.hwnd(), 0, 48, 132, 18);
  Place(switches_[kAutoLevel].hwnd(), 134, 48, 13, 18);
  Place(switches_[kOversize].hwnd(), 147, 48, 14, 18);
  Place(area_.hwnd(), 0, 68, 132, 100);
  Place(centre_.hwnd(), 134, t, 27, 20);
  Place(clearRotation_.hwnd(), 134, t + 20, 27, 20);
  Place(switches_[kFlipH].hwnd(), 134, t + 40, 27, 20);
  Place(switches_[kFlipV].hwnd(), 134, t + 60, 27, 20);
  Place(switches_[kInvert].hwnd(), 134, t + 80, 27, 20);
  switches_[kInvert].Show(def_.invertValue ? SW_SHOW : SW_HIDE);
  const int ledX[3] = {0, 55, 111}, labelX[3] = {12, 67, 123}, fieldX[3] = {23, 78, 134}, fieldW[3] = {29, 29, 27};
  for (int k = 0; k < 3; ++k) {
    Place(leds_[k].hwnd(), ledX[k], 172, 12, 16);
    Place(labels_[k].hwnd(), labelX[k], 170, 11, 18);
    Place(fields_[k].hwnd(), fieldX[k], 170, fieldW[k], 18);
  }
}

void CFxVeskerPicker::WriteFields() {
  if (!model_) return;
  writing_ = true;
  for (int k = 0; k < 3; ++k)
    if (fields_[k].hwnd() && fields_[k].Text() != model_->FieldText(k)) fields_[k].SetText(model_->FieldText(k));
  writing_ = false;
}

void CFxVeskerPicker::DrawPreview() {
  if (!model_ || !drawer_ || !area_.hwnd()) return;
  // A false result means there is nothing new to paint, and the screen is left as it is.
  if (!model_->DrawPreview(preview_, pixels_.get())) return;
  winui::WindowDC dc(area_.hwnd());
  // Stretches the whole kPreviewWidth by kPreviewHeight buffer to the size PlacePreview chose.
  DrawDibDraw(static_cast<HDRAWDIB>(drawer_), dc, image_.x, image_.y, image_.w, image_.h, &header_, pixels_.get(), 0,
              0, kPreviewWidth, kPreviewHeight, 0);
}

void CFxVeskerPicker::ShowCaption() {
  if (!model_ || !file_.hwnd()) return;
  file_.SetText(model_->ButtonText());
  // Repaints without erasing the background first, which avoids a flicker.
  InvalidateRect(file_.hwnd(), nullptr, FALSE);
}

// Leaves the switches and LEDs alone; UpdateValue sets those itself.
void CFxVeskerPicker::Refresh() {
  WriteFields();
  ShowCaption();
  DrawPreview();
}

std::string CFxVeskerPicker::AskForFile() const {
  // When chooseFile is set, it replaces the dialog entirely.
  if (chooseFile) return chooseFile();
  char name[MAX_PATH] = {};
  std::string filter = kFilter;
  // The dialog expects zero-separated strings ended by an extra zero. The final "|" becomes one
  // zero and the string's own terminator supplies the second.
  for (char& c : filter)
    if (c == '|') c = 0;
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = hwnd();
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = name;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrDefExt = "bmp";
  ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  // Cancel and a dialog error both return an empty string, which OnFileButton takes as no choice.
  return GetOpenFileNameA(&ofn) ? std::string(name) : std::string();
}

void CFxVeskerPicker::OnFileButton() {
  // A negative GetKeyState means Ctrl is down. When the model returns true it has dealt with the
  // click and no dialog opens.
  if (!model_ || model_->OnFileButton(GetKeyState(VK_CONTROL) < 0)) return;
  const std::string chosen = AskForFile();
  if (!chosen.empty() && model_->OnFileChosen(chosen)) Refresh();
}

void CFxVeskerPicker::OnRecentButton() {
  if (!model_) return;
  std::vector<std::string> entries;
  for (int i = 0; i < recent_.size(); ++i) entries.push_back(recent_[i]);
  // The menu receives bare pointers to these texts, so items must stay alive and unchanged until
  // Track returns.
  const std::vector<RecentItem> items = RecentMenuItems(entries, model_->CurrentPath());
  fxwidgets::CFxCustomMenu menu;
  if (!menu.CreatePopup()) return;
  menu.SetRaisedSelection(0);
  const RECT r = recentButton_.WindowRect();
  // Windows adds the check-mark column to an owner-drawn item's width, so it is taken off here to
  // keep the menu near the button's width: 132 less 15 less 6 gives 111.
  menu.SetItemWidth((r.right - r.left) - GetSystemMetrics(SM_CXMENUCHECK) - 6);
  for (const RecentItem& item : items)
    menu.AppendOwnerDrawn(MF_OWNERDRAW | (item.enabled ? 0u : MF_GRAYED), static_cast<UINT>(item.command),
                          reinterpret_cast<ULONG_PTR>(item.text.c_str()));
  // TPM_RETURNCMD returns the choice here instead of sending WM_COMMAND to the dialog.
  const int command = menu.Track(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, r.left, r.bottom,
                                 hwnd());
  // Commands count from 1, so command 1 is recent_[0]. Zero means the menu was dismissed.
  if (command < 1 || command > recent_.size()) return;
  if (model_->OnRecentChosen(recent_[command - 1])) Refresh();
}

// Call it when the values changed outside the picker. The model rereads them first, then every
// switch, LED and field is set from it.
void CFxVeskerPicker::UpdateValue() {
  if (!model_ || !hwnd()) return;
  model_->UpdateValue();
  for (int s = 0; s < 5; ++s) switches_[s].SetChecked(model_->Switch(s) & 1);
  UpdateKeyState();
  Refresh();
}

void CFxVeskerPicker::UpdateKeyState() {
  if (!hwnd()) return;
  int* const states[3] = {def_.xKeyState, def_.yKeyState, def_.rotationKeyState};
  // The second argument tells DrawLed whether the parameter has a key state.
  for (int k = 0; k < 3; ++k) DrawLed(leds_[k], states[k] != nullptr, states[k]);
}

}  // namespace fxeditor
