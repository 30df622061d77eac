/*
 * Draws the effect's current frame with the placement overlay and turns mouse drags into parameter
 * changes. SetEffect binds two sets of pointers straight into the effect's buffers; LoadFromEffect
 * copies the edited set into values_, and StoreToEffect writes it back and tells the parent
 * window. Painting goes through Draw, which turns the current state into a plan that DrawInto
 * carries out. A drag runs from button down over mouse moves to button up, where one commit closes
 * all its changes. SetPreviewRect has to come before CreateIn, because the rectangle is read only
 * while the dialog initialises.
 */
#include "mapwipe/editor/win/preview_pane.h"

#include <windowsx.h>
#include <vfw.h>

#include <cstring>
#include <optional>

#include "mapfx/editor/controls/control_core.h"
#include "mapwipe/core/effect.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/wipe.h"
#include "platform/winui/gdi.h"
#include "platform/winui/menu.h"

namespace mapwipe {
namespace {

// A null pointer stands for an unbound parameter and gives the fallback. The copy avoids reading a
// double through a byte pointer that may not be aligned for it.
double ReadDouble(const uint8_t* p, double fallback) {
  if (!p) return fallback;
  double v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

int ReadInt(const uint8_t* p, int fallback) {
  if (!p) return fallback;
  int v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void WriteDouble(uint8_t* p, double v) {
  if (p) std::memcpy(p, &v, sizeof v);
}

// The box holds a corner and a size, while a RECT holds two corners: x 10, y 20, w 30, h 40
// becomes {10, 20, 40, 60}.
RECT ToRect(const PreviewBox& b) { return {b.x, b.y, b.x + b.w, b.y + b.h}; }

constexpr int kSizeCursor = 105;
constexpr int kSetBitmapUp = 333, kSetBitmapDown = 334;

}  // namespace

LRESULT PreviewSurface::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  // Returning 1 tells Windows that the background is dealt with, so the old picture is not wiped
  // before each redraw.
  if (msg == WM_ERASEBKGND) return 1;
  if (msg == WM_PAINT) {
    // The owner draws through a DC of its own and not through BeginPaint, so the update region
    // must be cleared here; otherwise Windows would keep sending WM_PAINT.
    ValidateRect(hwnd(), nullptr);
    if (onPaint) onPaint();
    return 0;
  }
  return Static::WindowProc(msg, wp, lp);
}

CFxPreviewDlg::CFxPreviewDlg() : winui::Dialog(kTemplate) {
  maskSet.idX = kMaskX;
  maskSet.idY = kMaskY;
  maskSet.idS = kMaskScale;
  maskSet.idMode = kMode;
  imageSet.idX = kImageX;
  imageSet.idY = kImageY;
  imageSet.idS = kImageScale;
  keyDown = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
  picture_.onPaint = [this] { Draw(); };
}

// The DrawDib handle is cleared after closing because DestroyWindow sends WM_DESTROY, whose
// handler closes it too. The window is destroyed here while the members that handler uses still
// exist.
CFxPreviewDlg::~CFxPreviewDlg() {
  if (drawDib_) DrawDibClose(static_cast<HDRAWDIB>(drawDib_));
  drawDib_ = nullptr;
  if (hwnd()) DestroyWindow(hwnd());
}

void CFxPreviewDlg::SetEffect(CFxEffect* effect) {
  effect_ = effect;
  // Nothing of an effect bound before may stay: a drag would write into it.
  for (CFxPreviewDlgDef* set : {&maskSet, &imageSet}) {
    set->mode = set->x = set->y = set->s = set->reverse = nullptr;
    set->stateX = set->stateY = set->stateS = nullptr;
  }
  // Without placement handles the pointers stay null, so reads fall back and writes do nothing,
  // yet effect_ stays set and its picture is still drawn.
  if (!effect_ || !effect_->HasPlacementHandles()) return;
  CFxEffect& e = *effect_;
  maskSet.mode = e.GetValueBuffer(kMode);
  maskSet.x = e.GetValueBuffer(kMaskX);
  maskSet.y = e.GetValueBuffer(kMaskY);
  maskSet.s = e.GetValueBuffer(kMaskScale);
  maskSet.stateX = e.GetParamState(kMaskX);
  maskSet.stateY = e.GetParamState(kMaskY);
  maskSet.stateS = e.GetParamState(kMaskScale);
  imageSet.x = e.GetValueBuffer(kImageX);
  imageSet.y = e.GetValueBuffer(kImageY);
  imageSet.s = e.GetValueBuffer(kImageScale);
  imageSet.stateX = e.GetParamState(kImageX);
  imageSet.stateY = e.GetParamState(kImageY);
  imageSet.stateS = e.GetParamState(kImageScale);
  // Both sets share this one buffer. The mode is bound in maskSet only, so code that needs it
  // reads maskSet even while the image set is edited.
  maskSet.reverse = imageSet.reverse = e.GetValueBuffer(kFieldsVesker);
}

bool CFxPreviewDlg::CreateIn(HWND editor) {
  if (hwnd()) return true;
  return Create(editor);
}

void CFxPreviewDlg::SetPreviewRect(int x, int y, int width, int height) {
  rect_ = {x, y, x + width, y + height};
}

BOOL CFxPreviewDlg::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  picture_.AttachChild(hwnd(), kPreviewPicture);
  setButton_.AttachChild(hwnd(), kPreviewSetButton);
  sizeCheck_.AttachChild(hwnd(), kPreviewSizeCheck);
  leds_[0].AttachChild(hwnd(), kPreviewLedS);
  leds_[1].AttachChild(hwnd(), kPreviewLedY);
  leds_[2].AttachChild(hwnd(), kPreviewLedX);
  if (!drawDib_) drawDib_ = DrawDibOpen();
  header_ = {};
  // The fields that stay the same for each frame are set once; DrawInto fills in width and height
  // before drawing.
  header_.biSize = sizeof header_;
  header_.biPlanes = 1;
  header_.biBitCount = 32;
  header_.biCompression = BI_RGB;
  if (rect_.right > rect_.left || rect_.bottom > rect_.top)
    Move(rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, false);
  values_ = {maskSet.initialX, maskSet.initialY, maskSet.initialS};
  sizeCheck_.SetCheck(maskSet.flags & 1);
  setButton_.SetChecked(imageSet_);
  setButton_.LoadBitmaps(Module(), kSetBitmapUp, kSetBitmapDown);
  initialCursor_ = GetCursor();
  moveCursor_ = LoadCursorA(nullptr, IDC_SIZEALL);
  sizeCursor_ = LoadCursorA(Module(), MAKEINTRESOURCEA(kSizeCursor));
  Layout();
  UpdateKeyLeds();
  ShowTexts();
  Draw();
  return TRUE;
}

void CFxPreviewDlg::Layout() {
  const RECT c = ClientRect();
  for (const PreviewRowPlace& p : kPreviewRow)
    if (HWND w = Item(p.id)) {
      const PreviewBox b = PlaceRowControl(p, c.right, c.bottom);
      MoveWindow(w, b.x, b.y, b.w, b.h, FALSE);
      ShowWindow(w, SW_HIDE);
    }
  // The picture covers the whole client area from its origin, which lets the mouse handlers use
  // the dialog's client coordinates as picture coordinates.
  if (picture_.hwnd()) picture_.Move(0, 0, c.right, c.bottom);
}

void CFxPreviewDlg::Refresh(int reason) {
  UpdateKeyLeds();
  // A live refresh keeps the values already held and only renders again; the other reasons read
  // mode and placement anew.
  if (reason != kRefreshLive) LoadFromEffect();
  Draw();
}

void CFxPreviewDlg::UpdateHandles() {
  handles_ = ReadInt(maskSet.mode, 0) != 0 && Options().ShowPIPUI != 0;
  Draw();
}

void CFxPreviewDlg::SetZoom(int zoom) { zoom_ = zoom < 0 ? 0 : zoom > 3 ? 3 : zoom; }

void CFxPreviewDlg::UpdateKeyLeds() {
  const CFxPreviewDlgDef& set = Edited();
  // The order S, Y, X must match the order in which OnInitDialog attaches leds_. An unbound state
  // leaves its LED as it was.
  const int* states[3] = {set.stateS, set.stateY, set.stateX};
  for (int i = 0; i < 3; ++i)
    if (leds_[i].hwnd() && states[i]) {
      const fxeditor::LedCell cell = fxeditor::LedCellFor(*states[i]);
      leds_[i].SetState(cell.row, cell.state, 0);
    }
}

void CFxPreviewDlg::ShowTexts() {
  if (!hwnd()) return;
  const PlacementTexts t = FormatPlacement(values_);
  SetDlgItemTextA(hwnd(), kPreviewEditX, t.x.c_str());
  SetDlgItemTextA(hwnd(), kPreviewEditY, t.y.c_str());
  SetDlgItemTextA(hwnd(), kPreviewEditS, t.s.c_str());
}

// The mode has to be read first: it sets imageSet_, which decides the set that Edited() returns.
// With mode_ 3 the values come from the image buffers, otherwise from the mask buffers. Unbound
// buffers leave the previous values in place.
void CFxPreviewDlg::LoadFromEffect() {
  if (maskSet.mode) {
    const PreviewMode m = PreviewModeFrom(ReadInt(maskSet.mode, 0), Options().ShowPIPUI);
    mode_ = m.mode;
    safeAllowed_ = m.safeAllowed;
  }
  imageSet_ = mode_ == 3;
  PreviewModeColour(mode_, colour_);
  const CFxPreviewDlgDef& set = Edited();
  values_ = {ReadDouble(set.x, values_.x), ReadDouble(set.y, values_.y), ReadDouble(set.s, values_.s)};
  handles_ = mode_ != 0 && Options().ShowPIPUI != 0;
  reverse_ = ReadInt(maskSet.reverse, reverse_);
  ShowTexts();
}

// Writes all three values whatever `id` says; `id` only tells the parent which parameter to name
// as changed.
void CFxPreviewDlg::StoreToEffect(int code, int id) {
  const CFxPreviewDlgDef& set = Edited();
  WriteDouble(set.x, values_.x);
  WriteDouble(set.y, values_.y);
  WriteDouble(set.s, values_.s);
  if (uint8_t* r = maskSet.reverse) {
    // Only bit 0 is replaced and the other bits of the word are kept: a stored 6 with reverse_ odd
    // becomes 7.
    const int v = (ReadInt(r, 0) & ~1) | (reverse_ & 1);
    std::memcpy(r, &v, sizeof v);
  }
  pendingGraph_ = 1;
  // Both messages are sent, not posted, so the parent has handled the change and then the
  // follow-up before this returns.
  Notify(kMsgParamNotify, static_cast<WPARAM>(code), id);
  Notify(kMsgParamNotify, 6, id);
}

void CFxPreviewDlg::Notify(UINT msg, WPARAM wp, LPARAM lp) {
  if (HWND parent = hwnd() ? GetParent(hwnd()) : nullptr) SendMessageA(parent, msg, wp, lp);
}

// While the image set is edited, values_ holds the image's numbers, so the mask's are read from
// the effect, with 0, 0 and 100 when unbound.
PlacementValues CFxPreviewDlg::MaskValues() const {
  if (!imageSet_) return values_;
  return {ReadDouble(maskSet.x, 0.0), ReadDouble(maskSet.y, 0.0), ReadDouble(maskSet.s, 100.0)};
}

PreviewGeometry CFxPreviewDlg::Geometry() const {
  const RECT c = picture_.ClientRect();
  return MakePreviewGeometry(c.right, c.bottom, aspect_, zoom_);
}

Placement CFxPreviewDlg::CurrentPlacement(const PreviewGeometry& g) const {
  return imageSet_ ? ImagePlacement(g, MaskValues(), values_) : MaskPlacement(g, values_);
}

PreviewPaintState CFxPreviewDlg::PaintState() const {
  const RECT c = picture_.ClientRect();
  PreviewPaintState s;
  s.cw = c.right;
  s.ch = c.bottom;
  s.aspect = aspect_;
  s.zoom = zoom_;
  s.handles = handles_;
  s.showSafe = Options().ShowSafe != 0;
  s.safeAllowed = safeAllowed_;
  s.imageSet = imageSet_;
  s.mask = MaskValues();
  s.image = values_;
  s.drag = drag_;
  s.colour = colour_;
  return s;
}

// Planned afresh from the present state, not remembered from the last Draw, so a change made since
// then already shows in it.
PreviewPaint CFxPreviewDlg::LastPaint() const { return PlanPreviewPaint(PaintState()); }

void CFxPreviewDlg::Draw() {
  if (!effect_ || !picture_.hwnd()) return;
  // The aspect is kept in a member because Geometry() uses it as well; hit tests thus work with
  // the same shape that was last drawn.
  aspect_ = PreviewAspect(effect_->GetHostMode());
  winui::WindowDC target(picture_.hwnd());
  if (!target.dc()) return;
  // Drawing goes through a memory DC when safe frames or handles may be laid over the picture.
  // Being declared after `target`, it is destroyed first, while the window's DC still exists.
  std::optional<winui::MemoryDC> memory;
  if (Options().ShowSafe || handles_) {
    RECT clip{};
    GetClipBox(target.dc(), &clip);
    memory.emplace(target.dc(), clip);
  }
  DrawInto(memory ? memory->dc() : target.dc(), PlanPreviewPaint(PaintState()));
}

void CFxPreviewDlg::DrawInto(HDC dc, const PreviewPaint& plan) {
  // effect_ is not checked here; Draw, the caller, has done so. If no frame comes back or its view
  // cannot be used, the image is skipped and the edge, faces and overlays are still drawn.
  if (CFxFrame* f = effect_->Render(FxFieldWhole)) {
    int w = 0, h = 0, stride = 0;
    uint8_t* first = nullptr;
    if (f->GetFieldView(FxFieldWhole, w, h, stride, first) && drawDib_ && first && w > 0 && h > 0 &&
        !(f->GetFlags() & FxFrame16Bit)) {
      header_.biWidth = w;
      header_.biHeight = h;
      const uint8_t* bits = first;
      // DrawDibDraw gets 32-bit rows that follow each other without gaps. At w = 720 a packed row
      // takes 2880 bytes; a stride of 3072, or a negative one, leads to the copy, and the signed
      // offset lets it step backwards from `first`.
      if (stride != w * 4) {  // rows not packed (or bottom-up): copied in their order
        rows_.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
          std::memcpy(&rows_[static_cast<size_t>(y) * w], first + static_cast<ptrdiff_t>(y) * stride,
                      static_cast<size_t>(w) * 4);
        bits = reinterpret_cast<const uint8_t*>(rows_.data());
      }
      DrawDibDraw(static_cast<HDRAWDIB>(drawDib_), dc, plan.image.x, plan.image.y, plan.image.w, plan.image.h,
                  &header_, const_cast<uint8_t*>(bits), 0, 0, w, h, 0);
    }
  }
  RECT edge = ToRect(plan.edge);
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  for (const PreviewBox& b : plan.face) {
    const RECT r = ToRect(b);
    FillRect(dc, &r, face);
  }
  if (plan.frame) {
    // The excluded box stays in the DC's clipping for all that is drawn afterwards, so this must
    // come after the image and the face fills.
    ExcludeClipRect(dc, plan.clipOut.x, plan.clipOut.y, plan.clipOut.x + plan.clipOut.w,
                    plan.clipOut.y + plan.clipOut.h);
    const winui::Brush colour = winui::MakeSolidBrush(colour_);
    const RECT frame = ToRect(plan.frameBox);
    FrameRect(dc, &frame, colour);
    if (plan.marker) {
      const winui::Brush marker = winui::MakeSolidBrush(plan.markerColour);
      const RECT square = ToRect(plan.markerSquare), lineH = ToRect(plan.markerLineH), lineV = ToRect(plan.markerLineV);
      FillRect(dc, &square, marker);
      FillRect(dc, &lineH, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      FillRect(dc, &lineV, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
  }
  // Inverting the colour under each dot keeps it visible on dark and light pictures: 0x203040
  // turns into 0xDFCFBF. Since the pixels are read back, the image must already be in this DC.
  for (const SafeFrame& s : plan.safe)
    for (const auto& [x, y] : DottedFramePixels(s)) SetPixel(dc, x, y, GetPixel(dc, x, y) ^ 0xFFFFFF);
  // Drawn a second time because the fills and frames above can overlap the border.
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
}

void CFxPreviewDlg::OnLButtonDown(WPARAM, int mx, int my) {
  if (!picture_.hwnd()) return;
  // With Alt held, a click sends the same key command as the menu's sync entry and never starts a
  // drag.
  if (keyDown(VK_MENU)) {
    Default();
    Notify(kMsgKeyCommand, 1, 6);
    return;
  }
  if (handles_) {
    const PreviewGeometry g = Geometry();
    const Placement p = CurrentPlacement(g);
    // Hit tests and anchors use a y measured from g.it: with g.it = 10, a click at 60 counts as
    // 50. OnMouseMove shifts its y in the same way.
    const int yy = my - g.it;
    const int kind = g.Usable() ? PreviewHitTest(p, mx, yy) : kDragNone;
    if (kind != kDragNone) {
      drag_ = kind;
      // A move remembers the pressed point, which the Shift constraint in OnMouseMove needs; a
      // resize takes its anchor from the placement instead.
      anchorX_ = kind == kDragMove ? mx : p.cx;
      anchorY_ = kind == kDragMove ? yy : p.cy;
      // Capture keeps moves and the release coming when the mouse leaves the window; without it
      // drag_ could stay set after the button is up.
      SetCapture(hwnd());
      SetCursor(kind == kDragMove ? moveCursor_ : sizeCursor_);
    }
  }
  Default();
}

void CFxPreviewDlg::OnMouseMove(WPARAM keys, int mx, int my) {
  if (!picture_.hwnd() || !handles_) return;
  const PreviewGeometry g = Geometry();
  int yy = my - g.it;
  if (drag_ == kDragMove) {
    // Shift is looked at on each move, so it can be pressed or let go in the middle of a drag.
    if (keys & MK_SHIFT) KeepToOneAxis(anchorX_, anchorY_, mx, yy);
    // The effect is written and the parent told only when the helper returns true. A move is
    // reported under the X id alone, although StoreToEffect writes Y as well.
    if (MovedPlacement(g, imageSet_, MaskValues(), mx, yy, values_.x, values_.y))
      StoreToEffect(3, imageSet_ ? kImageX : kMaskX);
    SetCursor(moveCursor_);
  } else if (drag_ == kDragResize) {
    if (ResizedPlacement(g, imageSet_, MaskValues(), CurrentPlacement(g), mx, yy, values_.s))
      StoreToEffect(3, imageSet_ ? kImageScale : kMaskScale);
    SetCursor(sizeCursor_);
  } else if (g.Usable()) {
    // Without a drag this only changes the cursor, to show what a press at this point would start.
    const int kind = PreviewHitTest(CurrentPlacement(g), mx, yy);
    if (kind != kDragNone) SetCursor(kind == kDragMove ? moveCursor_ : sizeCursor_);
  }
}

void CFxPreviewDlg::OnLButtonUp() {
  if (!picture_.hwnd() || drag_ == kDragNone) return;
  // Cleared before drawing, since PaintState passes drag_ on to the paint plan.
  drag_ = kDragNone;
  anchorX_ = anchorY_ = 0;
  ReleaseCapture();
  Draw();
  // StoreToEffect sets the flag, so a drag with 40 changes sends 40 pairs of notifications but one
  // commit, and a click that changed nothing sends none.
  if (pendingGraph_) {
    Notify(kMsgCommit, 0, 0);
    pendingGraph_ = 0;
  }
}

void CFxPreviewDlg::OnContextMenu(POINT screen) {
  if (!picture_.hwnd()) return;
  const CFxPreviewDlgDef& set = Edited();
  // The three arrays run X, Y, S in parallel, because the index from KeyLedUnder picks both the
  // state word and the parameter id. A null state counts as not keyframed, and the dereference
  // below relies on such an index not being returned.
  int* states[3] = {set.stateX, set.stateY, set.stateS};
  const int ids[3] = {set.idX, set.idY, set.idS};
  const bool keyframed[3] = {states[0] && (*states[0] & 1), states[1] && (*states[1] & 1),
                             states[2] && (*states[2] & 1)};
  POINT client = screen;
  ScreenToClient(hwnd(), &client);
  const RECT c = ClientRect();
  const int led = KeyLedUnder(c.right, c.bottom, client.x, client.y, keyframed);
  if (led >= 0) {
    if (prompt().Ask("Clear this control point's keyframes?", "Clear Keyframes", fx::PromptButtons::OkCancel) ==
        fx::PromptAnswer::Ok) {
      *states[led] &= ~1;
      // Posted, so the parent handles it when it next fetches messages, whereas the commit after
      // it is sent and handled at once.
      if (HWND parent = GetParent(hwnd())) PostMessageA(parent, kMsgKeyCommand, static_cast<WPARAM>(ids[led]), 4);
      Notify(kMsgCommit, 0, 0);
      pendingGraph_ = 0;
    }
    UpdateKeyLeds();
    return;
  }
  const RECT picture = picture_.WindowRect();
  if (!PtInRect(&picture, screen)) return;
  const int chosen = TrackMenu(screen);
  if (chosen) RunCommand(chosen);
  Draw();
}

int CFxPreviewDlg::TrackMenu(POINT screen) {
  PreviewMenuState s;
  s.zoom = zoom_;
  if (effect_) {
    s.editorMode = effect_->GetEditorMode();
    s.fieldOptions = effect_->GetFieldOptions();
    s.backgroundMode = effect_->GetBackgroundMode();
  }
  s.showHandles = Options().ShowPIPUI;
  s.showSafe = Options().ShowSafe;
  s.shiftAndControl = keyDown(VK_SHIFT) && keyDown(VK_CONTROL);
  s.reverseFields = reverse_;
  winui::Menu menu, sizes, backgrounds;
  // A menu that cannot be created gives 0, which the caller takes as nothing chosen.
  if (!menu.CreatePopup() || !sizes.CreatePopup() || !backgrounds.CreatePopup()) return 0;
  bool anyBackground = false;
  for (const PreviewMenuItem& item : PreviewMenuItems(s)) {
    const UINT flags = MF_STRING | (item.grayed ? MF_GRAYED : 0u) | (item.checked ? MF_CHECKED : 0u);
    if (item.submenu == 1) {
      sizes.Append(flags, static_cast<UINT_PTR>(item.id), item.text);
    } else if (item.submenu == 2) {
      backgrounds.Append(flags, static_cast<UINT_PTR>(item.id), item.text);
      anyBackground = true;
    } else {
      if (item.id == kPreviewShowHandles) {  // the submenus come first
        // Detach hands the submenu to `menu`, since destroying a menu also destroys the popups
        // attached to it; keeping it in both would destroy it twice. An empty background menu is
        // not attached and stays with its local owner. The size and background items must come
        // before the handles item in the list.
        menu.Append(MF_POPUP, reinterpret_cast<UINT_PTR>(sizes.Detach()), kPreviewSizeMenu);
        if (anyBackground) menu.Append(MF_POPUP, reinterpret_cast<UINT_PTR>(backgrounds.Detach()), kPreviewBackgroundMenu);
      }
      menu.Append(flags, static_cast<UINT_PTR>(item.id), item.text);
    }
  }
  if (trackMenu) return trackMenu(menu.handle(), screen);
  // The chosen id comes back as the result and no WM_COMMAND is sent, so the choice reaches
  // RunCommand through OnContextMenu and not through OnCommand.
  return menu.Track(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screen.x, screen.y, hwnd());
}

void CFxPreviewDlg::RunCommand(int id) {
  switch (id) {
    case kPreviewZoom100: case kPreviewZoom75: case kPreviewZoom50: case kPreviewZoom25:
      // The subtraction needs the zoom ids to be consecutive in this order, giving 0 for 100% up
      // to 3 for 25%, the range SetZoom clamps to. The background ids below follow the same rule.
      zoom_ = id - kPreviewZoom100;
      break;
    case kPreviewGrid: case kPreviewBlack: case kPreviewGray: case kPreviewWhite:
      if (effect_) effect_->SetBackgroundMode(id - kPreviewGrid);
      break;
    case kPreviewShowHandles:
    case kPreviewShowSafe: {
      // A reference to the stored option, so flipping it changes the setting itself. handles_ is
      // worked out again because it depends on both the option and the mode.
      int& option = id == kPreviewShowHandles ? Options().ShowPIPUI : Options().ShowSafe;
      option = !option;
      handles_ = mode_ != 0 && Options().ShowPIPUI != 0;
      Notify(kMsgParamNotify, 0, 4);
      Notify(kMsgParamNotify, 6, 4);
      break;
    }
    case kPreviewReverseFields:
      // Flips bit 0 of the local copy; StoreToEffect merges just that bit into the effect's word.
      reverse_ ^= 1;
      StoreToEffect(3, kFieldsVesker);
      break;
    case kPreviewSyncTimeline: Notify(kMsgKeyCommand, 1, 6); break;
    default: return;
  }
  Draw();
}

bool CFxPreviewDlg::OnCommand(int id, int code, HWND control) {
  // Commands from these two hidden controls count as handled and go no further.
  if (id == kPreviewSizeCheck || id == kPreviewSetButton) return true;
  return winui::Dialog::OnCommand(id, code, control);
}

LRESULT CFxPreviewDlg::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      { winui::PaintDC validate(hwnd()); }
      Draw();
      return 0;
    }
    case WM_SIZE:
      Layout();
      return 0;
    case WM_LBUTTONDOWN:
      OnLButtonDown(wp, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(wp, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      return Default();
    case WM_LBUTTONUP:
      OnLButtonUp();
      return Default();
    case WM_CONTEXTMENU:
      // The position is in screen coordinates and can be negative on a monitor left of or above
      // the main one, which these macros keep and LOWORD would not.
      OnContextMenu({GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return 0;
    case WM_DESTROY:
      if (drawDib_) DrawDibClose(static_cast<HDRAWDIB>(drawDib_));
      // Left null so that the destructor does not close it again and OnInitDialog opens a new one
      // if the dialog is created once more.
      drawDib_ = nullptr;
      break;
    default: break;
  }
  return winui::Dialog::WindowProc(msg, wp, lp);
}

std::unique_ptr<PreviewPane> MakeWipePreview() { return std::make_unique<CFxPreviewDlg>(); }

}  // namespace mapwipe
