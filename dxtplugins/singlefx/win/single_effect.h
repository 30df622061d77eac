// What the five single-effect plug-ins' COM classes share: the work
// routine's frame, the settings overlay and the start-up notice.
#pragma once

#include <windows.h>

#include "dxtplugins/singlefx/image_buffer.h"
#include "dxtplugins/singlefx/win/settings_overlay.h"
#include "platform/base/image_view.h"
#include "platform/dxt/gdiplus.h"
#include "platform/hostsdk/surface_info.h"

namespace singlefx {

// Writes the text at (0, 0) on the desktop window's device context.
void ShowStartupFailure(const char* text);

// One frame of a work routine: the output's plain samples over the output
// rectangle, the host's record of the surface, and the effect object's
// first image buffer.
struct SingleEffectFrame {
  fx::ByteView view;
  HostSurfaceInfo info;
  CImageBuffer* buffer = nullptr;

  // The frame into the buffer; false (buffers released) when they cannot be had.
  bool Load() { return buffer->Load(view); }
  void Store() { buffer->Store(view); }
};

}  // namespace singlefx
