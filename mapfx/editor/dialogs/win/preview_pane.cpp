/*
 * Draws 32-bit pixel buffers with GDI and runs the editor's companion preview window. CreateIn
 * makes the window and takes the editor's effect if none was set; after that WM_PAINT, the frame
 * control's paint request and Refresh all lead to Paint. Paint renders the effect anew each time,
 * reduces 16-bit channels to 8 and hands the pixels to DrawPixels32.
 */
#include "mapfx/editor/dialogs/win/preview_pane.h"

#include <optional>
#include <vector>

#include "platform/winui/gdi.h"

namespace fxdialogs {
namespace {

// TRUE for WM_INITDIALOG lets the system set the default focus; other messages are reported as not
// handled.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

}  // namespace

void DrawPixels32(HDC dc, const Box& dest, const uint8_t* pixels, int width, int height, int strideBytes) {
  if (!dc || !pixels || width <= 0 || height <= 0 || dest.w <= 0 || dest.h <= 0) return;
  // Rows must be whole 32-bit pixels and hold at least width of them; a negative stride fails here
  // too.
  if (strideBytes % 4 != 0 || strideBytes / 4 < width) return;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // A stride of 1040 with a width of 240 gives a bitmap 260 wide, of which 240 are drawn.
  bi.bmiHeader.biWidth = strideBytes / 4;  // padding rows are drawn from their first `width` pixels
  // A positive height means a bottom-up bitmap: the first row in memory appears at the bottom.
  bi.bmiHeader.biHeight = height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, dest.x, dest.y, dest.w, dest.h, 0, 0, width, height, pixels, &bi, DIB_RGB_COLORS, SRCCOPY);
}

CFxPreviewDlg::CFxPreviewDlg() : CFxCompanion(CFxCompanion::Preview) {
  frame_.OnPaintAsk([this] { Paint(); });
  // The short-lived PaintDC marks the window as painted, without which WM_PAINT would keep coming;
  // the drawing itself goes to the frame control.
  OnMessage(WM_PAINT, [this](WPARAM, LPARAM) {
    { winui::PaintDC validate(hwnd()); }
    Paint();
    return LRESULT{0};
  });
  OnMessage(WM_SIZE, [this](WPARAM, LPARAM lp) {
    if (frame_.hwnd()) frame_.Move(0, 0, LOWORD(lp), HIWORD(lp));
    return LRESULT{0};
  });
  OnMessage(WM_CONTEXTMENU, [](WPARAM, LPARAM) { return LRESULT{0}; });
}

CFxPreviewDlg::~CFxPreviewDlg() {
  if (HWND w = hwnd()) {
    // Both wrappers let go of their windows first, so messages sent during destruction do not
    // reach this half-destroyed object.
    frame_.Detach();
    Detach();
    DestroyWindow(w);
  }
}

void CFxPreviewDlg::SetPreviewRect(int x, int y, int width, int height) {
  // Kept as edges even before the window exists; CreateIn applies them later, or leaves the
  // template's size if the width is not positive.
  pane_ = {x, y, x + width, y + height};
  if (hwnd()) Move(x, y, width, height);
}

bool CFxPreviewDlg::CreateIn(HWND editor) {
  if (hwnd()) return true;
  // Made by the editor window as its companion: the editor's effect unless one was set.
  if (auto* owner = dynamic_cast<CFxDialog*>(winui::Window::FromHandle(editor)); owner && !effect_)
    effect_ = owner->effect();
  HWND w = CreateDialogParamA(Module(), MAKEINTRESOURCEA(kTemplate), editor, PlainDialogProc, 0);
  if (!w || !Attach(w)) {
    // A window that could not be attached has no owner, so it is destroyed here.
    if (w) DestroyWindow(w);
    return false;
  }
  frame_.AttachChild(w, kFrameStatic);
  header_ = {};
  header_.biSize = sizeof header_;
  header_.biPlanes = 1;
  header_.biBitCount = 32;
  if (pane_.right > pane_.left) Move(pane_.left, pane_.top, pane_.right - pane_.left, pane_.bottom - pane_.top);
  const RECT c = ClientRect();
  frame_.Move(0, 0, c.right, c.bottom);
  return true;
}

void CFxPreviewDlg::Refresh(int code) {
  CFxCompanion::Refresh(code);
  Paint();
}

void CFxPreviewDlg::Paint() {
  if (!effect_ || !frame_.hwnd()) return;
  aspect_ = PaneAspect(effect_->GetHostMode());
  winui::WindowDC target(frame_.hwnd());
  if (!target.dc()) return;
  const RECT c = frame_.ClientRect();
  std::optional<winui::MemoryDC> memory;
  if (effect_->ShowSafe) {
    // With ShowSafe set, drawing goes to an off-screen DC, which starts out filled with the button
    // face colour.
    memory.emplace(target.dc(), c);
    FillRect(memory->dc(), &c, GetSysColorBrush(COLOR_BTNFACE));
  }
  const HDC dc = memory ? memory->dc() : target.dc();
  const PaneGeometry g = PreviewPaneGeometry(c.right - c.left, c.bottom - c.top, aspect_);
  // Without a frame the picture is skipped, but the edge and bands are still drawn.
  if (CFxFrame* f = effect_->RenderFrame(FxFieldWhole)) {
    int w = 0, h = 0, stride = 0;
    uint8_t* first = nullptr;
    if (f->GetFieldView(FxFieldWhole, w, h, stride, first)) {
      header_.biWidth = w;
      header_.biHeight = h;
      if (!(f->GetFlags() & FxFrame16Bit)) {
        DrawPixels32(dc, g.picture, first, w, h, stride);
      } else if (stride >= w * 8) {
        // 16 bits a channel: the high bytes.
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        // Packs each pixel's four high bytes into 32 bits; the packed copy has no row padding,
        // hence the stride of w * 4 below.
        for (int y = 0; y < h; ++y) {
          const uint16_t* s = reinterpret_cast<const uint16_t*>(first + static_cast<ptrdiff_t>(y) * stride);
          for (int x = 0; x < w; ++x, s += 4)
            px[static_cast<size_t>(y) * w + x] = (s[0] >> 8) | (s[1] & 0xFF00u) | ((s[2] & 0xFF00u) << 8) |
                                                  (uint32_t{s[3] & 0xFF00u} << 16);
        }
        DrawPixels32(dc, g.picture, reinterpret_cast<const uint8_t*>(px.data()), w, h, w * 4);
      }
    }
  }
  // Drawn after the picture, so the sunken edge stays visible on top; the bands follow and cover
  // whatever lies beneath them.
  RECT edge = c;
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  if (g.bands) {
    const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    for (const Box& b : {g.upperBand, g.lowerBand}) {
      const RECT r{b.x, b.y, b.x + b.w, b.y + b.h};
      FillRect(dc, &r, face);
    }
  }
}

}  // namespace fxdialogs
