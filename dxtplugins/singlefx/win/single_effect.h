// What the five single-effect plug-ins' COM classes share: GDI+ for the
// settings overlay, the work routine's frame, and the start-up notice.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>

#include "dxtplugins/singlefx/image_buffer.h"
#include "dxtplugins/singlefx/win/settings_overlay.h"
#include "platform/dxt/dxbase.h"

namespace singlefx {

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

// One frame of a work routine: the output locked with plain samples over
// the output rectangle, and the effect object's first image buffer.
struct SingleEffectFrame {
  HRESULT Lock(IDXSurface* output, const DXWorkInfo& info, CImageBuffer& work_buffer);
  HRESULT Unlock() { return lock.Unlock(); }
  // The frame into the buffer; false (buffers released) when they cannot be had.
  bool Load() { return buffer->Load(width, height, lock.bits, lock.pitch); }
  void Store() { buffer->Store(width, height, lock.bits, lock.pitch); }
  void DrawOverlay(const std::string& text) { DrawSettingsOverlay(lock.bits, width, height, lock.pitch, text); }

  SurfaceLock lock;
  CImageBuffer* buffer = nullptr;
  int width = 0, height = 0;
};

}  // namespace singlefx
