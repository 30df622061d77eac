#include "dxtplugins/singlefx/win/single_effect.h"

#include "dxtplugins/singlefx/win/gdiplus_headers.h"

namespace singlefx {

GdiplusSession::GdiplusSession() {
  Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, own background thread
  if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
}

GdiplusSession::~GdiplusSession() {
  if (token_) Gdiplus::GdiplusShutdown(token_);
}

void ShowStartupFailure(const char* text) {
  HWND desktop = GetDesktopWindow();
  if (HDC dc = GetDC(desktop)) {
    TextOutA(dc, 0, 0, text, static_cast<int>(lstrlenA(text)));
    ReleaseDC(desktop, dc);
  }
}

HRESULT SingleEffectFrame::Lock(IDXSurface* output, const DXWorkInfo& info, CImageBuffer& work_buffer) {
  buffer = &work_buffer;
  const HRESULT hr = lock.Lock(output, &info.outputBounds, false);
  if (FAILED(hr)) return hr;
  width = static_cast<int>(std::min<LONG>(info.outputBounds.Width(), lock.width));
  height = static_cast<int>(std::min<LONG>(info.outputBounds.Height(), lock.height));
  return hr;
}

}  // namespace singlefx
