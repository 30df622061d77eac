// What the five single-effect plug-ins' COM classes share: GDI+ for the
// settings overlay, the work routine's frame, and the start-up notice.
#pragma once

#include <windows.h>
#include <comcat.h>

#include <algorithm>
#include <string>

#include "dxtplugins/singlefx/image_buffer.h"
#include "dxtplugins/singlefx/win/settings_overlay.h"
#include "platform/dxt/dxbase.h"

namespace singlefx {

// The DirectX image-transform category.
inline constexpr CATID kCatidImageTransform = {0xc501edbe, 0x9e70, 0x11d1, {0x90, 0x53, 0x00, 0xc0, 0x4f, 0xd9, 0x18, 0x9d}};

// GDI+ started for the life of the effect object.
class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool started() const { return token_ != 0; }

 private:
  ULONG_PTR token_ = 0;
};

// Writes the text at (0, 0) on the desktop window's device context.
void ShowStartupFailure(const char* text);

// The work routine's frame: the output locked with plain samples, loaded into
// `buffer`, `work(buffer)` (which stores into the frame), then the overlay
// text when `overlay` is set. A failed load leaves the frame as it came.
template <class Work>
HRESULT RunSingleEffectFrame(IDXSurface* output, const DXWorkInfo& info, CImageBuffer& buffer, bool overlay,
                             const std::string& text, Work&& work) {
  SurfaceLock out;
  HRESULT hr = out.Lock(output, &info.outputBounds, false);
  if (FAILED(hr)) return hr;
  const int w = static_cast<int>(std::min<LONG>(info.outputBounds.Width(), out.width));
  const int h = static_cast<int>(std::min<LONG>(info.outputBounds.Height(), out.height));
  if (w > 0 && h > 0 && buffer.Load(w, h, out.bits, out.pitch)) {
    work(buffer);
    buffer.Store(w, h, out.bits, out.pitch);
    if (overlay) DrawSettingsOverlay(out.bits, w, h, out.pitch, text);
  }
  return out.Unlock();
}

}  // namespace singlefx
