/*
 * Draws grey textures pixel by pixel and lets the user pick one from a popup. A click on the
 * button runs the popup modally; a choice is stored in the button, repainted and sent to the
 * parent, whose handler gives it to the model. In the other direction UpdateValue copies the
 * model's index into the button. The button and the popup hold plain pointers to the texture data,
 * so that data must stay valid as long as they can be painted.
 */
#include "mapwipe/controls/win/texture_window.h"

namespace mapwipe {
namespace {

// One texture pixel is drawn for each screen pixel, counted from the corner of r and not scaled. A
// negative grey ends the whole drawing and leaves the background as it was.
void PaintTexture(HDC dc, const RECT& r, int index, const uint8_t* table, const uint8_t* custom) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const int g = TextureGrey(index, table, custom, x - r.left, y - r.top);
      if (g < 0) return;
      SetPixelV(dc, x, y, RGB(g, g, g));
    }
}

// The thumbnail popup: a click on one of the 20 ends it with that index;
// Other... keeps it open; leaving it cancels.
class ThumbnailPopup : public winui::Dialog {
 public:
  static constexpr int kFirst = 5101, kOther = 5121;
  ThumbnailPopup(HWND button, const uint8_t* table) : winui::Dialog(5100), button_(button), table_(table) {
    OnMessage(WM_DRAWITEM, [this](WPARAM, LPARAM lp) {
      const auto& dis = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      const int i = static_cast<int>(dis.CtlID) - kFirst;
      // Only the built-in textures are drawn here, so the custom pointer passed below is null;
      // other items are reported as not handled.
      if (i < 0 || i >= kCustomTexture) return FALSE;
      FillRect(dis.hDC, &dis.rcItem, GetSysColorBrush(COLOR_BTNFACE));
      PaintTexture(dis.hDC, dis.rcItem, i, table_, nullptr);
      return TRUE;
    });
    OnCommandRange(kFirst, kFirst + kCustomTexture - 1, BN_CLICKED, [this](int id) {
      chosen = id - kFirst;
      EndDialog(IDOK);
    });
    OnCommandId(kOther, [] {});
    OnMessage(WM_ACTIVATE, [this](WPARAM wp, LPARAM) {
      // WA_INACTIVE arrives when another window is activated, so clicking elsewhere closes the
      // popup as a cancel.
      if (LOWORD(wp) == WA_INACTIVE) EndDialog(IDCANCEL);
      return 0;
    });
  }
  // Stays -1 until a thumbnail is clicked, and the button accepts only 0 or more.
  int chosen = -1;

 protected:
  BOOL OnInitDialog() override {
    RECT b{};
    GetWindowRect(button_, &b);
    int x = b.left, y = b.bottom;
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // A popup that would pass the bottom of the screen opens above the button instead. One that
    // would pass the right side is pushed back to it: at x 1900, were it 100 wide on a 1920
    // screen, it would move 80 left to 1820.
    if (y + kThumbnailPopupHeight > sh) y = b.top - kThumbnailPopupHeight;
    if (x + kThumbnailPopupWidth > sw) x -= x + kThumbnailPopupWidth - sw;
    SetWindowPos(hwnd(), nullptr, x, y, kThumbnailPopupWidth, kThumbnailPopupHeight, SWP_NOZORDER);
    for (int i = 0; i < kCustomTexture; ++i) {
      const ChildBox box = ThumbnailButtonBox(i);
      MoveWindow(GetDlgItem(hwnd(), kFirst + i), box.x, box.y, box.w, box.h, FALSE);
    }
    MoveWindow(GetDlgItem(hwnd(), kOther), kThumbnailOtherBox.x, kThumbnailOtherBox.y, kThumbnailOtherBox.w,
               kThumbnailOtherBox.h, FALSE);
    return TRUE;
  }

 private:
  HWND button_;
  const uint8_t* table_;
};

}  // namespace

// Handles messages that the parent sends back to the button. DoModal returns only after the popup
// has closed, and index is set before the parent is told. A cancelled popup changes nothing and
// sends nothing, but the click still counts as handled.
bool CBitmapBtn::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_DRAWITEM) {
    Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    result = TRUE;
    return true;
  }
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    ThumbnailPopup popup(hwnd(), table);
    if (popup.DoModal(hwnd()) == IDOK && popup.chosen >= 0) {
      index = popup.chosen;
      InvalidateRect(hwnd(), nullptr, FALSE);
      SendMessageA(GetParent(hwnd()), WM_USER + 1, static_cast<WPARAM>(index), 0);
    }
    result = 0;
    return true;
  }
  return false;
}

void CBitmapBtn::Draw(const DRAWITEMSTRUCT& dis) const {
  HDC dc = dis.hDC;
  RECT r = dis.rcItem;
  const bool pressed = dis.itemState & ODS_SELECTED, disabled = dis.itemState & ODS_DISABLED;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  // A pressed button shifts its contents one pixel right and down by adding o.
  const int o = pressed ? 1 : 0, m = r.bottom / 2;
  // The rows are 6, 4 and 2 pixels wide, which forms a triangle pointing down.
  for (int row = 0; row < 3; ++row)  // the small arrow at the right
    for (int x = r.right - 9 + row; x <= r.right - 4 - row; ++x) SetPixelV(dc, x + o, m - 1 + row + o, RGB(0, 0, 0));
  RECT field{r.left + 5 + o, r.top + 4 + o, r.right - (disabled ? 15 : 10) + o, r.bottom - 4 + o};
  winui::Brush grey = disabled ? winui::MakeHatchBrush(HS_BDIAGONAL, RGB(128, 128, 128))
                               : winui::MakeSolidBrush(RGB(128, 128, 128));
  FillRect(dc, &field, grey);
  if (!disabled) {
    // The borders take 18 pixels of width and 11 of height, so a button of 50 by 43 shows a full
    // 32 by 32 texture. A disabled button shows only the hatched field.
    const RECT picture{r.left + 6 + o, r.top + 5 + o, r.right - 12 + o, r.bottom - 6 + o};
    PaintTexture(dc, picture, index, table, custom);
  }
  if (dis.itemState & ODS_FOCUS) {
    RECT f{r.left + 3, r.top + 3, r.right - 4, r.bottom - 4};
    DrawFocusRect(dc, &f);
  }
}

CFxTexturePicker::CFxTexturePicker() : fxeditor::CFxControlWindow(kTemplate) {
  OnMessage(WM_SIZE, [this](WPARAM, LPARAM) {
    if (model_) Layout();
    return 0;
  });
  // The button has already stored and repainted the choice, so only the model needs the index.
  OnMessage(WM_USER + 1, [this](WPARAM wp, LPARAM) {
    if (model_) model_->OnChosen(static_cast<int>(wp));
    return 1;
  });
}

bool CFxTexturePicker::TakeDefinition(const void* definition) {
  def_ = *static_cast<const CFxTexturePickerDef*>(definition);
  model_.emplace(core_, def_);
  return true;
}

BOOL CFxTexturePicker::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  label_.AttachChild(hwnd(), kLabel);
  button_.AttachChild(hwnd(), kButton);
  SetWindowContextHelpId(hwnd(), static_cast<DWORD>(def_.helpID));
  MoveToRect(def_.rect);
  Layout();
  // The button gets its pointers and index here because the model knows nothing of the window;
  // until then its table is null and its index 0.
  button_.table = def_.thumbnails;
  button_.custom = def_.customTexture;
  button_.index = model_->Index();
  InvalidateRect(button_.hwnd(), nullptr, FALSE);
  if (def_.fontFace && *def_.fontFace) label_.SetFontName(def_.fontFace);
  if (def_.fontSize) label_.SetFontSize(def_.fontSize);
  if (def_.labelText && *def_.labelText) label_.SetLabelText(def_.labelText);
  return TRUE;
}

void CFxTexturePicker::Layout() {
  RECT c{};
  GetClientRect(hwnd(), &c);
  const int w = c.right, h = c.bottom;
  if (def_.labelText && *def_.labelText) {
    // With a label, flag 2 leaves both children in place, and flag 1 puts the button on the left
    // instead of the right.
    if (def_.layoutFlags & 2) return;
    if (def_.layoutFlags & 1) {
      Place(button_.hwnd(), 0, 0, w / 2, h);
      Place(label_.hwnd(), w / 2, 0, w, h);
    } else {
      Place(label_.hwnd(), 0, 0, w / 2, h);
      Place(button_.hwnd(), w / 2, 0, w, h);
    }
  } else {
    label_.Show(SW_HIDE);
    Place(button_.hwnd(), 0, 0, w, h);
  }
}

// The model is refreshed before the window is tested, so a change that comes before creation is
// kept and OnInitDialog picks it up through Index.
void CFxTexturePicker::UpdateValue() {
  if (!model_ || !model_->UpdateValue() || !hwnd()) return;
  button_.index = model_->Index();
  InvalidateRect(button_.hwnd(), nullptr, FALSE);
}

}  // namespace mapwipe
