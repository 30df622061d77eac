// The process-wide TV-out overlay: a DirectDraw overlay in a window of its
// own, owned by one thread. Every DirectDraw call, on the overlay thread and
// on the host's, runs under one lock.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/base/image_view.h"

namespace hadrune {

// Starts the thread, its window and the overlay for frames of w × h; true
// when the overlay runs. Returns as soon as the thread is ready or has ended;
// a failed start is reported on the overlay thread and not retried.
bool StartOverlayThread(int width, int height, double pixel_aspect);
// Closes the window and waits for the thread; the next render may start again.
void StopOverlayThread();
// One frame of 32-bit samples to the overlay.
HRESULT ShowFrameOnOverlay(const fx::ConstByteView& frame, double pixel_aspect);

// The options the last frame set.
void SetOverlayOptions(bool hide_window, bool always_on_top);

// Whether a start is running or has been tried and failed (for the work routine).
bool OverlayStartedOrFailed();
bool TryClaimOverlayStart();  // interlocked: true for the one caller that may start it
void ReleaseOverlayClaim();

}  // namespace hadrune
