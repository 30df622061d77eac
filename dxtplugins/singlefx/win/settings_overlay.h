// The settings overlay: the effect's current values as text over the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/image_view.h"

namespace singlefx {

// Draws `text` black, then white half a pixel up and left, at (W/7, H/8) in
// Arial of (H/8) / 2 pixels, straight onto the frame's 32-bit ARGB samples.
// GDI+ must be started.
void DrawSettingsOverlay(const fx::ByteView& frame, const std::string& text);

}  // namespace singlefx
