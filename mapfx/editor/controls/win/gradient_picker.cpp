/*
 * Runs the gradient picker's dialog by passing mouse, slider, edit and button messages to a
 * GradientPickerModel, then copying the model's state back into the child controls and redrawing
 * the strip. The model exists once TakeDefinition has run, the child controls once OnInitDialog
 * has attached them, and handlers that may run earlier test for what they need. Layout gives the
 * strip's rectangle to the model, and DrawStrip reads it back from there. Text written by the code
 * itself is marked with settingText_, so that it is not taken for typing.
 */
#include "mapfx/editor/controls/win/gradient_picker.h"

#include <windowsx.h>
#include <vfw.h>

#include "mapfx/editor/controls/resource_ids.h"

namespace fxeditor {
namespace {

// GetKeyState sets the top bit of its 16-bit result while the key is down, which makes it
// negative; the toggle bit alone gives 1 and does not count.
bool AltHeld() { return GetKeyState(VK_MENU) < 0; }

}  // namespace

CFxColorGradientPicker::CFxColorGradientPicker() : CFxControlWindow(IDD_FX_GRADIENT_PICKER) {
  RelayCursorMoves();
  OnMessage(WM_SIZE, [this](WPARAM, LPARAM) {
    Layout();
    return 0;
  });
  // BeginPaint and EndPaint only validate the update region here; without them Windows would keep
  // sending WM_PAINT. The drawing follows on a window DC, so the same DrawStrip also serves the
  // handlers that run outside a paint.
  OnMessage(WM_PAINT, [this](WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd(), &ps);
    EndPaint(hwnd(), &ps);
    DrawStrip();
    return 0;
  });
  OnMessage(WM_LBUTTONDOWN, [this](WPARAM, LPARAM lp) {
    if (!model_) return 0;
    // Remembered before Press, which may select another stop; the colour button is refreshed only
    // if the selection moved.
    const int selected = model_->SelectedColourStop();
    // The capture keeps moves and the button-up coming when a drag leaves the window. WM_LBUTTONUP
    // gives it back.
    if (model_->Press(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), AltHeld())) SetCapture(hwnd());
    ShowLinks();
    if (model_->SelectedColourStop() != selected) ShowColour();
    ShowOpacity();
    DrawStrip();
    return 0;
  });
  OnMessage(WM_MOUSEMOVE, [this](WPARAM, LPARAM lp) {
    if (!model_) return 0;
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    if (model_->Move(x, y)) DrawStrip();
    if (dragCursor_ && model_->OverDraggable(x, y)) SetCursor(dragCursor_);
    return 0;
  });
  OnMessage(WM_LBUTTONUP, [this](WPARAM, LPARAM) {
    if (model_ && model_->Release()) ReleaseCapture();
    return 0;
  });
  // CColorBtn::Tell sends this with the new colour in wParam. The button already shows that
  // colour, so only the strip may need a redraw.
  OnMessage(WM_USER + 1, [this](WPARAM wp, LPARAM) {
    if (model_ && model_->OnColourChosen(static_cast<uint32_t>(wp), AltHeld())) DrawStrip();
    return 1;
  });
  OnMessage(WM_HSCROLL, [this](WPARAM wp, LPARAM lp) {
    // lParam holds the handle of the control that scrolled; scrolls from anything but the opacity
    // slider are ignored.
    if (!model_ || reinterpret_cast<HWND>(lp) != slider_.hwnd()) return 0;
    model_->OnSlider(slider_.GetPos(), LOWORD(wp), AltHeld());
    ShowOpacity();
    DrawStrip();
    return 0;
  });
  OnCommandRange(IDC_FX_GRADIENT_OPACITY_EDIT, IDC_FX_GRADIENT_OPACITY_EDIT, EN_CHANGE, [this](int) {
    // Setting an edit's text raises EN_CHANGE before SetText returns. Without this test
    // ShowOpacity's own text would come back as user input.
    if (!model_ || settingText_) return;
    model_->OnOpacityText(opacityBox_.Text(), false);
    // Only the slider follows while the user types; rewriting the box at this point would disturb
    // the caret.
    slider_.SetPos(model_->SliderPosition());
    DrawStrip();
  });
  OnCommandRange(IDC_FX_GRADIENT_OPACITY_EDIT, IDC_FX_GRADIENT_OPACITY_EDIT, EN_KILLFOCUS, [this](int) {
    // Focus can also be lost while the dialog is being taken down, when the children needed below
    // may be gone.
    if (!model_ || core_.destroyed || !slider_.hwnd() || !led_.hwnd()) return;
    // The flag tells the model that typing is over, in contrast to the false passed on EN_CHANGE.
    // ShowOpacity then puts the model's own text in the box if it differs.
    model_->OnOpacityText(opacityBox_.Text(), true);
    ShowOpacity();
    DrawStrip();
  });
  OnCommandRange(IDC_FX_GRADIENT_COLOR_LINK, IDC_FX_GRADIENT_COLOR_LINK, BN_CLICKED, [this](int) {
    if (!model_) return;
    model_->OnColourLink(colourLink_.GetCheck() == BST_CHECKED);
    ShowLinks();
    DrawStrip();
  });
  OnCommandRange(IDC_FX_GRADIENT_OPACITY_LINK, IDC_FX_GRADIENT_OPACITY_LINK, BN_CLICKED, [this](int) {
    if (!model_) return;
    model_->OnOpacityLink(opacityLink_.GetCheck() == BST_CHECKED);
    ShowLinks();
    ShowOpacity();
    DrawStrip();
  });
  // A click on the picture starts the eyedropper at once, where the button itself needs Ctrl held.
  OnCommandRange(IDC_FX_GRADIENT_COLOR_PICTURE, IDC_FX_GRADIENT_COLOR_PICTURE, STN_CLICKED,
                 [this](int) { button_.StartPicking(); });
  OnCommandRange(IDC_FX_GRADIENT_LED, IDC_FX_GRADIENT_LED, STN_CLICKED, [this](int) {
    if (!def_.ledEnabled) return;
    core_.LedClicked(core_.controlID, def_.keyState);
    UpdateKeyState();
  });
  OnMessage(WM_CONTEXTMENU, [this](WPARAM, LPARAM lp) {
    if (def_.ledEnabled && core_.LedRightClicked(PointOn(led_.hwnd(), lp), core_.controlID, def_.keyState))
      UpdateKeyState();
    return 0;
  });
}

CFxColorGradientPicker::~CFxColorGradientPicker() {
  if (drawer_) DrawDibClose(static_cast<HDRAWDIB>(drawer_));
}

// Copies the record, but its strings and key state are pointers, so what they point to must stay
// valid as long as the control uses them.
bool CFxColorGradientPicker::TakeDefinition(const void* definition) {
  def_ = *static_cast<const CFxColorGradientPickerDef*>(definition);
  model_.emplace(core_, def_);
  return true;
}

// The children are attached before Layout, which returns at once without the button's window. The
// DrawDib handle is opened near the end, and until then DrawStrip draws nothing.
BOOL CFxColorGradientPicker::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  button_.AttachChild(hwnd(), IDC_FX_GRADIENT_COLOR);
  colourLabel_.AttachChild(hwnd(), IDC_FX_GRADIENT_COLOR_LABEL);
  opacityLabel_.AttachChild(hwnd(), IDC_FX_GRADIENT_OPACITY_LABEL);
  colourPicture_.AttachChild(hwnd(), IDC_FX_GRADIENT_COLOR_PICTURE);
  opacityPicture_.AttachChild(hwnd(), IDC_FX_GRADIENT_OPACITY_PICTURE);
  slider_.AttachChild(hwnd(), IDC_FX_GRADIENT_SLIDER);
  opacityBox_.AttachChild(hwnd(), IDC_FX_GRADIENT_OPACITY_EDIT);
  colourLink_.AttachChild(hwnd(), IDC_FX_GRADIENT_COLOR_LINK);
  opacityLink_.AttachChild(hwnd(), IDC_FX_GRADIENT_OPACITY_LINK);
  led_.AttachChild(hwnd(), IDC_FX_GRADIENT_LED);
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(def_.helpID));
  button_.openUpward = 1;
  MoveToRect(def_.rect);
  Layout();
  dragCursor_ = LoadCursorA(Module(), MAKEINTRESOURCEA(IDCUR_FX_STOP_DRAG));
  if (!dragCursor_) dragCursor_ = LoadCursorA(nullptr, IDC_SIZEWE);
  if (def_.registryKey && def_.registryPrefix) button_.SetRegistry(def_.registryKey, def_.registryPrefix);
  if (def_.fontFace) {
    if (*def_.fontFace) colourLabel_.SetFontName(def_.fontFace);
    opacityLabel_.SetFontName(def_.fontFace);
  }
  if (def_.fontSize) {
    colourLabel_.SetFontSize(def_.fontSize);
    opacityLabel_.SetFontSize(def_.fontSize);
  }
  // The label gives way to the picture only after the bitmap has loaded, so an id of 0 or a failed
  // load leaves the label visible. The bitmap is kept in a member because the static control shows
  // it without owning it.
  auto picture = [this](winui::Static& s, winui::Bitmap& b, int id, fxwidgets::CLabel& label) {
    if (!id) return;
    b = winui::LoadBitmapResource(Module(), id & 0xFFFF);
    if (!b) return;
    s.SetImage(IMAGE_BITMAP, b.get());
    s.Show(SW_SHOW);
    label.Show(SW_HIDE);
  };
  picture(colourPicture_, colourBitmap_, def_.colourPictureID, colourLabel_);
  picture(opacityPicture_, opacityBitmap_, def_.opacityPictureID, opacityLabel_);
  if (def_.labelText && *def_.labelText) colourLabel_.SetLabelText(def_.labelText);
  if (def_.labelText && def_.labelBackground == 1) {
    colourLabel_.SetBkColor(def_.labelBackgroundColour);
    opacityLabel_.SetBkColor(def_.labelBackgroundColour);
  }
  // The range must be in place before ShowOpacity sets a position within it.
  slider_.SetRange(0, 255);
  ShowOpacity();
  ShowColour();
  SetUpLed(led_, IDC_FX_GRADIENT_LED, def_.ledEnabled, def_.keyState, def_.helpID);
  // Describes pixels_ as an uncompressed 32-bit image. The positive height makes it bottom-up: the
  // first row in memory is the lowest on screen.
  header_.biSize = sizeof header_;
  header_.biWidth = kStripPixels;
  header_.biHeight = kStripRows;
  header_.biPlanes = 1;
  header_.biBitCount = 32;
  drawer_ = DrawDibOpen();
  SetUpTooltip(led_.hwnd());
  return TRUE;
}

void CFxColorGradientPicker::Layout() {
  // WM_SIZE can arrive while the dialog is being created, before OnInitDialog has attached the
  // children.
  if (!model_ || !button_.hwnd()) return;
  RECT c{};
  GetClientRect(hwnd(), &c);
  GradientLayout l;
  if (!LayoutGradientPicker(c.right, c.bottom, def_.labelWidth, def_.gradientFlags, l)) return;
  auto place = [this](HWND w, const PixelRect& r) { Place(w, r.x, r.y, r.w, r.h); };
  place(colourLabel_.hwnd(), l.label);
  // The picture shares the label's rectangle, since one stands in for the other. The opacity pair
  // below does the same.
  place(colourPicture_.hwnd(), l.label);
  place(led_.hwnd(), l.led);
  place(button_.hwnd(), l.colourButton);
  place(opacityBox_.hwnd(), l.opacityBox);
  place(colourLink_.hwnd(), l.colourLink);
  place(opacityLink_.hwnd(), l.opacityLink);
  colourLink_.Show(l.colourLinkShown ? SW_SHOW : SW_HIDE);
  opacityLink_.Show(l.opacityLinkShown ? SW_SHOW : SW_HIDE);
  place(opacityLabel_.hwnd(), l.opacityLabel);
  place(opacityPicture_.hwnd(), l.opacityLabel);
  place(slider_.hwnd(), l.slider);
  model_->SetStrip(l.strip);
}

void CFxColorGradientPicker::DrawStrip() {
  if (!model_ || !hwnd() || !drawer_) return;
  winui::WindowDC dc(hwnd());
  model_->StripPixels(pixels_);
  const PixelRect s = model_->Strip();
  // Stretches the fixed kStripPixels by kStripRows image to the strip's current size. The frame
  // and the stops are drawn afterwards so that they lie on top.
  DrawDibDraw(static_cast<HDRAWDIB>(drawer_), dc, s.x, s.y, s.w, s.h, reinterpret_cast<BITMAPINFOHEADER*>(&header_),
              pixels_, 0, 0, kStripPixels, kStripRows, 0);
  RECT frame{model_->L(), model_->T(), model_->R(), model_->B()};
  DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
  for (const StripShape& shape : model_->StripShapes()) {
    if (shape.kind == StripShape::kButtonFace) {
      // FillRect leaves out the right and bottom edges, so x 10 with width 4 fills columns 10 to
      // 13.
      const RECT r{shape.rect.x, shape.rect.y, shape.rect.x + shape.rect.w, shape.rect.y + shape.rect.h};
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    } else if (shape.kind == StripShape::kSquare) {
      const RECT r{shape.rect.x, shape.rect.y, shape.rect.x + shape.rect.w, shape.rect.y + shape.rect.h};
      winui::Brush brush = winui::MakeSolidBrush(shape.colour);
      FillRect(dc, &r, brush);
    } else {
      winui::Brush brush = winui::MakeSolidBrush(shape.colour);
      // Polygon outlines with the current pen, so the pen takes the fill's colour to avoid a black
      // border. The guards are declared last and so end before the brush and pen do.
      winui::Pen pen = winui::MakePen(PS_SOLID, 1, shape.colour);
      winui::SelectGuard b(dc, brush), p(dc, pen);
      const POINT corners[3] = {{shape.points[0], shape.points[1]}, {shape.points[2], shape.points[3]},
                                {shape.points[4], shape.points[5]}};
      Polygon(dc, corners, 3);
    }
  }
}

void CFxColorGradientPicker::ShowColour() {
  uint32_t colour = 0;
  // When the model has no colour to show, the button keeps the one it has.
  if (!model_ || !model_->ShownColour(colour)) return;
  button_.colour = colour;
  if (button_.hwnd()) InvalidateRect(button_.hwnd(), nullptr, FALSE);
}

void CFxColorGradientPicker::ShowOpacity() {
  if (!model_ || !slider_.hwnd()) return;
  slider_.SetPos(model_->SliderPosition());
  // Equal text is not written again, which spares the caret and a needless EN_CHANGE.
  if (opacityBox_.Text() != model_->OpacityText()) {
    settingText_ = true;
    opacityBox_.SetText(model_->OpacityText());
    settingText_ = false;
  }
}

void CFxColorGradientPicker::ShowLinks() {
  if (!model_) return;
  // Setting a check by code sends no BN_CLICKED, so this cannot loop back into the link handlers.
  colourLink_.SetCheck(model_->ColoursLinked() ? BST_CHECKED : BST_UNCHECKED);
  opacityLink_.SetCheck(model_->OpacitiesLinked() ? BST_CHECKED : BST_UNCHECKED);
}

// Refreshes every part without asking whether the value changed, ending with the key LED.
void CFxColorGradientPicker::UpdateValue() {
  if (!model_ || !hwnd()) return;
  model_->UpdateValue();
  ShowLinks();
  ShowColour();
  ShowOpacity();
  DrawStrip();
  UpdateKeyState();
}

void CFxColorGradientPicker::UpdateKeyState() {
  if (hwnd()) DrawLed(led_, def_.ledEnabled, def_.keyState);
}

}  // namespace fxeditor
