// GDI objects and device contexts owned by objects. Every handle a wrapper
// owns is counted in GetLiveCounts().gdi_objects while it lives.
#pragma once

#include <windows.h>

#include <string>

#include "platform/winui/window.h"

namespace winui {

// An owned pen, brush, font, bitmap or region.
template <typename H>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(H h) { Reset(h); }
  ~GdiObject() { Reset(nullptr); }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  GdiObject(GdiObject&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  GdiObject& operator=(GdiObject&& o) noexcept {
    if (this != &o) {
      Reset(nullptr);
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  H get() const { return h_; }
  operator H() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  void Reset(H h) {
    if (h_) {
      DeleteObject(h_);
      CountGdiObject(-1);
    }
    h_ = h;
    if (h_) CountGdiObject(+1);
  }
  H Release() {
    H h = h_;
    if (h_) CountGdiObject(-1);
    h_ = nullptr;
    return h;
  }

 private:
  H h_ = nullptr;
};

using Pen = GdiObject<HPEN>;
using Brush = GdiObject<HBRUSH>;
using Font = GdiObject<HFONT>;
using Bitmap = GdiObject<HBITMAP>;

Pen MakePen(int style, int width, COLORREF colour);
Brush MakeSolidBrush(COLORREF colour);
Brush MakeHatchBrush(int hatch, COLORREF colour);
Font MakeFont(const LOGFONTA& lf);
// The default GUI font's face and character set at `height` (LOGFONT units).
Font MakeGuiFont(int height);
Bitmap LoadBitmapResource(HINSTANCE module, int id);
// A bitmap resource with its teal (0x808000 as COLORREF) pixels replaced by
// the button face colour.
Bitmap LoadMappedBitmap(HINSTANCE module, int id);

// Selects an object into a DC for the lifetime of the guard.
class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
  ~SelectGuard() { SelectObject(dc_, old_); }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// BeginPaint / EndPaint.
class PaintDC {
 public:
  explicit PaintDC(HWND hwnd);
  ~PaintDC();
  HDC dc() const { return dc_; }
  operator HDC() const { return dc_; }
  const PAINTSTRUCT& paint() const { return ps_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

// GetDC (client) or GetWindowDC (whole window) / ReleaseDC.
class WindowDC {
 public:
  explicit WindowDC(HWND hwnd, bool whole_window = false);
  ~WindowDC();
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC dc() const { return dc_; }
  operator HDC() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// Off-screen drawing: a DC compatible with `target` over a bitmap of the
// rectangle `area` (target coordinates, so drawing code uses the same
// coordinates); its contents are copied to the target when it goes away.
class MemoryDC {
 public:
  MemoryDC(HDC target, const RECT& area);
  ~MemoryDC();
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC dc() const { return dc_; }
  operator HDC() const { return dc_; }
  // Leaves the target untouched.
  void Discard() { copy_ = false; }

 private:
  HDC target_;
  RECT area_;
  HDC dc_ = nullptr;
  Bitmap bitmap_;
  HGDIOBJ old_ = nullptr;
  bool copy_ = true;
};

}  // namespace winui
