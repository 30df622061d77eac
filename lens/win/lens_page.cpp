/*
 * Runs the lens effect's property page: it puts its own controls where the dialog has
 * placeholders, shows the parameter block m_props in them and writes the user's changes back.
 * InitControls creates the controls and ShowProps fills them from the block. OnPageMessage then
 * routes commands and scroll messages to handlers that store into m_props and call Apply. The
 * preview has a block of its own, so ShowPreview hands m_props over and OnScroll copies the
 * geometry back. ReleaseControls must run last, once the child windows are gone.
 */
#include "lens/win/lens_page.h"

#include <cmath>
#include <cstring>
#include <string>

#include "lens/lens_frame.h"
#include "lens/lens_kernels.h"
#include "lens/win/resource.h"

namespace fx::lens {

namespace {

using Field = CLensEffectPP::Field;

// The numeric fields: geometry first, in the order of their labels 231..236.
const Field kFields[11] = {
    {IDC_VERTEXCOUNT, IDC_PH_VERTEXCOUNT, 3, 25, nullptr, false, true},
    {IDC_BEVEL, IDC_PH_BEVEL, 1, 100, &tLENSPARAMS::bevel, true, true},
    {IDC_HEIGHT, IDC_PH_HEIGHT, 1, 100, &tLENSPARAMS::solidHeight, true, true},
    {IDC_BASE, IDC_PH_BASE, 1, 100, &tLENSPARAMS::solidBase, true, true},
    {IDC_PEAK1, IDC_PH_PEAK1, -100, 100, &tLENSPARAMS::peak1, true, true},
    {IDC_PEAK2, IDC_PH_PEAK2, -100, 100, &tLENSPARAMS::peak2, true, true},
    {IDC_REFRACTION, IDC_PH_REFRACTION, -100, 100, &tLENSPARAMS::refraction, false, false},
    {IDC_CURVATURE, IDC_PH_CURVATURE, -100, 100, &tLENSPARAMS::curvature, false, false},
    {IDC_ABERRATION, IDC_PH_ABERRATION, 0, 100, &tLENSPARAMS::aberration, false, false},
    {IDC_SHINE, IDC_PH_SHINE, 0, 100, &tLENSPARAMS::shine, false, false},
    {IDC_HLSIZE, IDC_PH_SIZE, 0, 100, &tLENSPARAMS::highlightSize, false, false},
};
// The first rows of kFields. Their index also serves as the GeometryField value and as the offset
// from IDC_LBL_VERTEXCOUNT, so their order can't change alone.
constexpr int kGeometryFields = 6;

double FieldValue(const Field& f, const tLENSPARAMS& b) {
  // A null member pointer marks the vertex count, which isn't one of the double members the table
  // can point to.
  if (!f.value) return b.vertexCount;
  // Scaled fields are fractions in the block and percentages on the page: 0.25 shows as 25, and
  // StoreField turns 25 back into 0.25.
  return f.scaled ? b.*f.value * 100 : b.*f.value;
}
void StoreField(const Field& f, tLENSPARAMS& b, double v) {
  if (!f.value)
    b.vertexCount = SaturatingTrunc(v);
  else
    b.*f.value = f.scaled ? v / 100 : v;
}

// The preview's fields, copied into the page's block after a drag.
void CopyGeometry(const tLENSPARAMS& from, tLENSPARAMS& to) {
  // Fields left out of this list, such as the shape and the colours, keep the page's values
  // whatever the preview's block holds.
  double tLENSPARAMS::*const fields[] = {&tLENSPARAMS::centerX,     &tLENSPARAMS::centerY,    &tLENSPARAMS::rotation,
                                         &tLENSPARAMS::tiltX,       &tLENSPARAMS::tiltY,      &tLENSPARAMS::sizeX,
                                         &tLENSPARAMS::sizeY,       &tLENSPARAMS::ringWidth,  &tLENSPARAMS::dropletStretch,
                                         &tLENSPARAMS::dropletTip,  &tLENSPARAMS::clamSkew,   &tLENSPARAMS::clamOpening,
                                         &tLENSPARAMS::roseDepth};
  for (auto f : fields) to.*f = from.*f;
}

}  // namespace

CLensEffectPP::CLensEffectPP() : PluginPage(DefaultLensParams()) {}

HWND CLensEffectPP::Make(const char* cls, const char* caption, int placeholder, int id, DWORD style, DWORD exStyle) {
  HWND ph = GetDlgItem(m_hWnd, placeholder);
  if (!ph) return nullptr;
  // The placeholder stays in the dialog, hidden, and just lends its rectangle. The new window is
  // visible only if the style says so: the preview is made with style 0 and waits for ShowPreview.
  ShowWindow(ph, SW_HIDE);
  RECT r;
  GetWindowRect(ph, &r);
  // A count of 2 converts both corners of the rectangle from screen to page coordinates.
  MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  return CreateWindowExA(exStyle, cls, caption, WS_CHILD | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), PageModule(), nullptr);
}

HWND CLensEffectPP::MakeToolbar(int placeholder, int id, int bitmap, int images, const TBBUTTON* buttons, int count) {
  const DWORD style = WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | TBSTYLE_WRAPABLE | CCS_NODIVIDER | CCS_NORESIZE |
                      CCS_NOPARENTALIGN;
  HWND bar = Make(TOOLBARCLASSNAMEA, "", placeholder, id, style, 0);
  if (placeholder == IDC_HIGHLIGHTGROUP && bar) {  // inside the visible group box, under its caption
    ShowWindow(GetDlgItem(m_hWnd, placeholder), SW_SHOW);
    RECT r;
    GetWindowRect(bar, &r);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    // The bar was made as large as the group box, so it is inset by 6 at each side, 14 above and 4
    // below: 100 by 40 becomes 88 by 22.
    MoveWindow(bar, r.left + 6, r.top + 14, r.right - r.left - 12, r.bottom - r.top - 18, FALSE);
    SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  if (!bar) return nullptr;
  HIMAGELIST list = ImageList_LoadImageA(PageModule(), MAKEINTRESOURCEA(bitmap), 16, images, RGB(255, 0, 255),
                                         IMAGE_BITMAP, LR_CREATEDIBSECTION);
  // A toolbar doesn't destroy its image list, so the page keeps the handle, and ReleaseControls
  // destroys it and takes the count back.
  if (list) CountGdi(+1);
  (bitmap == IDB_SHAPES ? m_shapeImages : m_highlightImages) = list;
  // The toolbar must know the structure's size before any button is added.
  SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELONG(16, 15));
  SendMessageA(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
  SendMessageA(bar, TB_ADDBUTTONSA, count, reinterpret_cast<LPARAM>(buttons));
  return bar;
}

void CLensEffectPP::InitControls() {
  // Registers the toolbar class, without which MakeToolbar could create no window.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  m_drawing = AcquirePageDrawing();

  m_preview = Make(kPreviewClass, "Lens Geometry", IDC_PH_PREVIEW, IDC_PREVIEW, 0, WS_EX_CLIENTEDGE);
  TBBUTTON shapes[kShapeButtonCount] = {};
  for (int i = 0; i < kShapeButtonCount; ++i) {
    shapes[i].iBitmap = ShapeImageOfButton(i);
    // The command id is the button's position, not the shape's id or its picture; ShapeIdOfButton
    // and ShapeImageOfButton translate. Wrapping after every odd position gives two buttons to a
    // row.
    shapes[i].idCommand = i;
    shapes[i].fsState = TBSTATE_ENABLED | (i % 2 ? TBSTATE_WRAP : 0);
    shapes[i].fsStyle = BTNS_CHECK;
    shapes[i].iString = -1;
  }
  m_shapeBar = MakeToolbar(IDC_PH_SHAPEBAR, IDC_SHAPEBAR, IDB_SHAPES, kShapeButtonCount, shapes, kShapeButtonCount);
  for (int i = 0; i < 11; ++i) {
    const Field& f = kFields[i];
    m_fields[i] = Make(kNumberClass, "", f.placeholder, f.id, WS_VISIBLE | WS_TABSTOP, 0);
    if (auto* n = ControlOf<NumberField>(m_fields[i])) {
      n->align = 1;
      n->SetRange(f.minimum, f.maximum, 0);
    }
  }
  m_glass = Make(kSwatchClass, "", IDC_PH_GLASSCOLOR, IDC_GLASSCOLOR, WS_VISIBLE, 0);
  TBBUTTON lights[3] = {};
  for (int i = 0; i < 3; ++i) {
    lights[i].iBitmap = i;
    // These ids start at their own base, which lets the tooltip code tell them from the shape
    // buttons, numbered from 0.
    lights[i].idCommand = IDC_HIGHLIGHT_FIRST + i;
    lights[i].fsState = TBSTATE_ENABLED;
    lights[i].fsStyle = BTNS_CHECK;
    lights[i].iString = -1;
  }
  m_highlightBar = MakeToolbar(IDC_HIGHLIGHTGROUP, IDC_HIGHLIGHTBAR, IDB_HIGHLIGHTS, 3, lights, 3);
  m_light = Make(kSwatchClass, "", IDC_PH_LIGHTCOLOR, IDC_LIGHTCOLOR, WS_VISIBLE, 0);
  m_dial = Make(kDialClass, "", IDC_PH_DIAL, IDC_DIAL, WS_VISIBLE, 0);
}

void CLensEffectPP::ShowPreview() {
  auto* p = ControlOf<PreviewWindow>(m_preview);
  if (!p) return;
  int w = 0, h = 0;
  LoadLastFrameSize(w, h);
  // The size is the one the effect's WorkProc stored at its last run. If SetBlock returns false
  // the window is left as it was, which at first means hidden.
  if (p->SetBlock(m_props, w, h)) {
    ShowWindow(m_preview, SW_SHOW);
    InvalidateRect(m_preview, nullptr, FALSE);
  }
}

void CLensEffectPP::ShowProps() {
  CheckDlgButton(m_hWnd, IDC_CUTALPHA, m_props.cutAlpha ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, IDC_ANTIALIAS, m_props.antialias ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, IDC_AUTOUPDATE, AutoUpdate().load(std::memory_order_relaxed) ? BST_CHECKED : BST_UNCHECKED);
  ShowPreview();
  const int checked = ShapeButtonOf(m_props.shapeId);
  for (int i = 0; m_shapeBar && i < kShapeButtonCount; ++i) {
    // TB_SETSTATE replaces the whole state, so the enabled and wrap bits must be repeated or the
    // button would go grey and the rows would break.
    const int state = TBSTATE_ENABLED | (i % 2 ? TBSTATE_WRAP : 0) | (i == checked ? TBSTATE_CHECKED : 0);
    SendMessageA(m_shapeBar, TB_SETSTATE, i, MAKELONG(state, 0));
  }
  for (int i = 0; i < 11; ++i) {
    auto* n = ControlOf<NumberField>(m_fields[i]);
    if (!n) continue;
    n->SetValue(FieldValue(kFields[i], m_props), 1);
    if (i < kGeometryFields) {
      const bool on = GeometryFieldEnabled(static_cast<GeometryField>(i), m_props.shapeId);
      n->Enable(on);
      EnableWindow(GetDlgItem(m_hWnd, IDC_LBL_VERTEXCOUNT + i), on);
    }
  }
  if (auto* s = ControlOf<ColourSwatch>(m_glass)) s->SetColor(m_props.glassColor);
  if (auto* s = ControlOf<ColourSwatch>(m_light)) s->SetColor(m_props.lightColor);
  auto* dial = ControlOf<LightDialWindow>(m_dial);
  const HighlightView hv = HighlightViewOf(m_props.highlightMode);
  // A highlight mode that isn't known leaves the buttons and the dial's star as they were; the
  // angles are still set below.
  if (hv.known) {
    for (int i = 0; m_highlightBar && i < 3; ++i)
      SendMessageA(m_highlightBar, TB_CHECKBUTTON, IDC_HIGHLIGHT_FIRST + i, MAKELONG(i == hv.button, 0));
    if (dial) dial->ShowStar(hv.star);
  }
  if (dial) dial->SetState(m_props.lightDirection, m_props.lightElevation, m_props.starAngle);
}

void CLensEffectPP::OnHelp() {
  char path[MAX_PATH + 1] = {};
  const DWORD n = GetModuleFileNameA(PageModule(), path, MAX_PATH);
  // A result of MAX_PATH means the path was cut short, so no help file is looked for.
  if (n == 0 || n >= MAX_PATH) return;
  char* slash = std::strrchr(path, '\\');
  if (!slash) return;
  // Cuts just after the last backslash, so the folder keeps its separator and the file name can be
  // appended.
  slash[1] = '\0';
  char name[MAX_PATH] = {};
  if (!LoadStringA(PageModule(), IDS_HELPFILELensEffectPP, name, MAX_PATH)) return;
  std::string file = std::string(path) + name;
  if (file.size() >= MAX_PATH) return;
  if (Services().shellOpen) Services().shellOpen(m_hWnd, file.c_str());
}

void CLensEffectPP::OnCommand(int id) {
  switch (id) {
    case IDC_GLASSCOLOR:
    case IDC_LIGHTCOLOR:
      if (auto* s = ControlOf<ColourSwatch>(id == IDC_GLASSCOLOR ? m_glass : m_light)) {
        (id == IDC_GLASSCOLOR ? m_props.glassColor : m_props.lightColor) = s->colour;
        Apply();
      }
      return;
    case IDC_CUTALPHA:
      m_props.cutAlpha = IsDlgButtonChecked(m_hWnd, IDC_CUTALPHA) == BST_CHECKED ? 1 : 0;
      Apply();
      return;
    case IDC_ANTIALIAS:
      m_props.antialias = IsDlgButtonChecked(m_hWnd, IDC_ANTIALIAS) == BST_CHECKED ? 1 : 0;
      Apply();
      return;
    case IDC_AUTOUPDATE:
      // This setting lives outside m_props. OnScroll reads it to decide whether the steps of a
      // drag are applied.
      AutoUpdate().store(IsDlgButtonChecked(m_hWnd, IDC_AUTOUPDATE) == BST_CHECKED, std::memory_order_relaxed);
      Apply();
      return;
    case IDC_ABOUT:
      ShowAboutBox(IDD_ABOUT);
      return;
    case IDC_HELPBUTTON:
      OnHelp();
      return;
  }
}

void CLensEffectPP::OnScroll(HWND control, WPARAM code) {
  const bool live = AutoUpdate().load(std::memory_order_relaxed);
  // The end of a drag always applies; a step in between does so only with auto-update on.
  const bool apply = code == kDragEnd || (code == kDragStep && live);
  if (control == m_preview) {
    if (auto* p = ControlOf<PreviewWindow>(m_preview); p && apply) {
      CopyGeometry(p->block, m_props);
      Apply();
    }
    return;
  }
  if (control == m_dial) {
    if (auto* d = ControlOf<LightDialWindow>(m_dial); d && apply) {
      m_props.lightDirection = d->state.lightDirection;
      m_props.lightElevation = d->state.lightElevation;
      m_props.starAngle = d->state.starAngle;
      Apply();
    }
    return;
  }
  for (int i = 0; i < 11; ++i) {
    if (control != m_fields[i]) continue;
    auto* n = ControlOf<NumberField>(control);
    if (!n) return;
    // The preview draws from m_props, so a geometry value is stored at every step even when it
    // isn't applied yet. With auto-update off, dragging the bevel redraws the preview at each step
    // and calls Apply once, at the end. The other fields are stored only when they are applied.
    if (i < kGeometryFields && (code == kDragStep || code == kDragEnd)) {
      StoreField(kFields[i], m_props, n->value);
      ShowPreview();  // the preview follows every step, applied or not
      if (apply) Apply();
    } else if (apply) {
      StoreField(kFields[i], m_props, n->value);
      Apply();
    }
    return;
  }
}

BOOL CLensEffectPP::OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      const HWND from = reinterpret_cast<HWND>(lp);
      // Toolbar commands only from the toolbars: the dialog manager's
      // IDOK and IDCANCEL share the low ids.
      if (from && from == m_shapeBar && id >= 0 && id < kShapeButtonCount) {
        const int shape = ShapeIdOfButton(id);
        if (m_props.shapeId != shape) {
          m_props.shapeId = shape;
          Apply();
        }
        // Needed even when the shape is unchanged: a check-style button toggles on each click, so
        // clicking the checked one has just released it. The highlight buttons below need the
        // same.
        Reload();
        return TRUE;
      }
      if (from && from == m_highlightBar && id >= IDC_HIGHLIGHT_FIRST && id < IDC_HIGHLIGHT_FIRST + 3) {
        const int mode = HighlightModeOfButton(id - IDC_HIGHLIGHT_FIRST);
        if (m_props.highlightMode != mode) {
          m_props.highlightMode = mode;
          Apply();
        }
        Reload();
        return TRUE;
      }
      OnCommand(id);
      return TRUE;
    }
    case WM_HSCROLL:
      OnScroll(reinterpret_cast<HWND>(lp), LOWORD(wp));
      return TRUE;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      if (hdr->code == TTN_NEEDTEXTA || hdr->code == TTN_NEEDTEXTW) {
        const UINT_PTR id = hdr->idFrom;
        // Zero means no text was found for the id, and the message is then left unhandled.
        int string = 0;
        if (id < static_cast<UINT_PTR>(kShapeButtonCount)) string = ShapeTooltipOfButton(static_cast<int>(id));
        if (id >= IDC_HIGHLIGHT_FIRST && id < IDC_HIGHLIGHT_FIRST + 3) string = IDS_HIGHLIGHT_FIRST + static_cast<int>(id) - IDC_HIGHLIGHT_FIRST;
        if (!string) return FALSE;
        if (hdr->code == TTN_NEEDTEXTA) {
          auto* tt = reinterpret_cast<NMTTDISPINFOA*>(lp);
          // With a module handle set, the text pointer carries a string resource id and the
          // tooltip loads the text itself, so no buffer has to outlive this call.
          tt->hinst = PageModule();
          tt->lpszText = MAKEINTRESOURCEA(string);
        } else {
          auto* tt = reinterpret_cast<NMTTDISPINFOW*>(lp);
          tt->hinst = PageModule();
          tt->lpszText = MAKEINTRESOURCEW(string);
        }
        result = 0;
        return TRUE;
      }
      return FALSE;
    }
    case WM_LBUTTONDOWN:
      SetFocus(m_hWnd);
      return TRUE;
    case WM_NCDESTROY:
      ReleaseControls();
      // FALSE although the work is done, so the message still gets its usual handling.
      return FALSE;
  }
  return FALSE;
}

void CLensEffectPP::ReleaseControls() {
  // The children are gone by now, so their classes can be unregistered.
  for (HIMAGELIST* list : {&m_shapeImages, &m_highlightImages})
    if (*list) {
      // Clearing each handle after destroying it keeps a second call from freeing the list twice.
      ImageList_Destroy(*list);
      CountGdi(-1);
      *list = nullptr;
    }
  // Released only if InitControls acquired it, which m_drawing records.
  if (m_drawing) ReleasePageDrawing();
  m_drawing = false;
  m_preview = m_shapeBar = m_highlightBar = m_dial = m_glass = m_light = nullptr;
  for (HWND& f : m_fields) f = nullptr;
}

}  // namespace fx::lens
