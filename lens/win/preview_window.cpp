// "Lens Geometry": the frame scaled into the client area, the lens's
// silhouette drawn by the renderer, its box and handles, and the drags.
#include <cmath>
#include <vector>

#include "lens/lens_kernels.h"
#include "lens/render_lens.h"
#include "lens/win/page_windows.h"

namespace fx::lens {

namespace {

// The fifth point repeats corner 0, but Polygon is told to use four and closes the figure itself.
// It also fills the inside with the brush selected in `dc`, so the caller's brush matters as much
// as its pen.
void Outline(HDC dc, const std::array<PagePoint, 4>& corners) {
  POINT pts[5];
  for (int i = 0; i < 5; ++i) pts[i] = {corners[i % 4].x, corners[i % 4].y};
  Polygon(dc, pts, 4);
}

// Black where the renderer drew the silhouette of `block`.
void PlotSilhouette(uint32_t* px, int w, int h, const tLENSPARAMS& block) {
  // Both buffers start as zeros, so a nonzero colour byte in the output marks a pixel the renderer
  // reached; the fourth byte of a pixel is not looked at. Other pixels of `px` stay as they are,
  // which lets two silhouettes be laid over one drawing.
  std::vector<uint8_t> output(static_cast<size_t>(w) * h * 4, 0), source(output.size(), 0);
  RenderLens(2, 0, block, output.data(), source.data(), w, h);
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
    if (output[i * 4] | output[i * 4 + 1] | output[i * 4 + 2]) px[i] = 0;
}

void Paint(PreviewWindow& p) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(p.hwnd, &ps);
  const int w = static_cast<int>(p.view.clientW), h = static_cast<int>(p.view.clientH);
  BackBuffer back(dc, w, h);
  HDC m = back.dc();
  const PageDrawing& draw = Drawing();
  // The layout is kept in the object because CursorFor reads its rotation between paints.
  p.layout = LayoutPreview(p.view, p.block);
  const PreviewLayout& l = p.layout;
  RECT all{0, 0, w, h};
  FillRect(m, &all, draw.whiteBrush);
  // The previous pen and brush are remembered so that the shared page objects are not left
  // selected in the buffer's DC.
  HGDIOBJ oldPen = SelectObject(m, draw.hiDotPen), oldBrush = SelectObject(m, GetStockObject(NULL_BRUSH));
  const int cx = LensRound(l.cx), cy = LensRound(l.cy), cr = LensRound(l.circleRadius);
  Ellipse(m, cx - cr, cy - cr, cx + cr, cy + cr);
  SelectObject(m, draw.dotBrush);
  SelectObject(m, draw.whiteDotPen);
  Outline(m, l.grown);
  SelectObject(m, draw.hiDotPen);
  Outline(m, l.box);
  SelectObject(m, draw.hiPen);
  SelectObject(m, draw.hiBrush);
  // Rectangle leaves out its right and bottom edges, so a handle at x = 50 covers columns 47 to
  // 52.
  for (const PagePoint& c : l.handles) Rectangle(m, c.x - 3, c.y - 3, c.x + 3, c.y + 3);
  SelectObject(m, draw.redDotPen);
  SelectObject(m, GetStockObject(NULL_BRUSH));
  Rectangle(m, l.left, l.top, l.right, l.bottom);
  SelectObject(m, draw.redPen);
  SelectObject(m, draw.redBrush);
  Rectangle(m, l.gripLeft, l.gripTop, l.gripLeft + 7, l.gripTop + 7);
  // GDI may still hold batched calls. They have to finish before the pixels are written directly,
  // or a late fill could cover the silhouette.
  GdiFlush();
  if (back.pixels() && w > 0 && h > 0) {
    tLENSPARAMS s = SilhouetteBlock(p.block, l, p.view);
    PlotSilhouette(back.pixels(), w, h, s);
    if (p.block.shapeId == kShapeTorus || p.block.shapeId == kShapeBorder) {
      // The inner edge of the ring is a second silhouette at a reduced size: a ringWidth of 0.25
      // scales both sizes by 0.75.
      const double inner = 1 - ClampValue(p.block.ringWidth, 0, 1);
      s.sizeX *= inner;
      s.sizeY *= inner;
      PlotSilhouette(back.pixels(), w, h, s);
    }
  }
  // Drawn after the silhouettes so that their black pixels cannot hide the handle.
  if (l.hasShapeHandle) {
    SelectObject(m, draw.hiPen);
    SelectObject(m, draw.yellowBrush);
    Ellipse(m, l.shapeHandle.x - 4, l.shapeHandle.y - 4, l.shapeHandle.x + 5, l.shapeHandle.y + 5);
  }
  SelectObject(m, oldPen);
  SelectObject(m, oldBrush);
  back.Present();
  EndPaint(p.hwnd, &ps);
}

HCURSOR CursorFor(const PreviewWindow& p, PreviewHit hit) {
  const PageDrawing& d = Drawing();
  static const LPCSTR kSizing[4] = {IDC_SIZENWSE, IDC_SIZEWE, IDC_SIZENESW, IDC_SIZENS};
  switch (hit.mode) {
    case kDragFrameGrip: return LoadCursorA(nullptr, IDC_SIZENWSE);
    case kDragMove: return d.cursors[kCursorMove];
    case kDragRotate: return d.cursors[kCursorRotate];
    case kDragTilt: return LoadCursorA(nullptr, IDC_SIZEALL);
    // The table runs in 45-degree steps, so the index must lie in 0 to 3.
    case kDragResize: return LoadCursorA(nullptr, kSizing[ResizeCursorOf(hit.handle, p.layout.rotation)]);
    case kDragShapeHandle: return d.cursors[kCursorShapeHandle];
    case kDragNone: break;
  }
  return LoadCursorA(nullptr, IDC_ARROW);
}

}  // namespace

bool PreviewWindow::SetBlock(const tLENSPARAMS& b, int frameW, int frameH) {
  // The values are stored even when the result is false, and no repaint is requested here.
  block = b;
  view.frameW = frameW;
  view.frameH = frameH;
  return frameW > 0 && frameH > 0;
}

LRESULT CALLBACK PreviewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  PreviewWindow* self = TrackControl<PreviewWindow>(hwnd, msg, lp);
  if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
  PreviewWindow& p = *self;
  // The casts to short keep the sign: with the mouse captured, a point left of the window arrives
  // as 0xFFFB and must read as -5.
  const int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
  switch (msg) {
    case WM_CREATE: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      p.view.clientW = rc.right;
      p.view.clientH = rc.bottom;
      return 0;
    }
    case WM_ERASEBKGND:
      // Paint fills the whole buffer itself, so erasing first would only add flicker.
      return 1;
    case WM_PAINT:
      Paint(p);
      return 0;
    case WM_SYSCOLORCHANGE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN: {
      p.layout = LayoutPreview(p.view, p.block);
      const PreviewHit hit = HitTestPreview(p.layout, p.block, x, y);
      SetFocus(hwnd);
      SetCapture(hwnd);
      // The capture is taken even when the press hits nothing; `dragging` then stays false and the
      // release sends no notification.
      p.dragging = hit.mode != kDragNone;
      p.drag = BeginPreviewDrag(p.layout, p.block, hit, x, y);
      SetCursor(CursorFor(p, hit));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (!p.dragging) {
        p.layout = LayoutPreview(p.view, p.block);
        SetCursor(CursorFor(p, HitTestPreview(p.layout, p.block, x, y)));
        return 0;
      }
      DragPreview(p.drag, LayoutPreview(p.view, p.block), p.view, p.block, x, y);
      SetCursor(CursorFor(p, p.drag.hit));
      InvalidateRect(hwnd, nullptr, FALSE);
      // Dragging the frame grip sends no step, though its release still sends kDragEnd.
      if (p.drag.hit.mode != kDragFrameGrip) NotifyScroll(hwnd, kDragStep);
      return 0;
    case WM_SETCURSOR:
      // TRUE keeps the default handling from replacing the cursor chosen during mouse moves.
      return TRUE;
    case WM_LBUTTONUP: {
      if (GetCapture() == hwnd) ReleaseCapture();
      // The drag is cleared before the parent is told, so a parent that reads this object while
      // handling the notification finds no drag in progress.
      const bool was = p.dragging;
      p.dragging = false;
      p.drag = PreviewDrag{};
      if (was) NotifyScroll(hwnd, kDragEnd);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_NCDESTROY:
      ForgetControl(self);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace fx::lens
