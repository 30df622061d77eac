// The settings overlay: the effect's current values as text over the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace singlefx {

// Draws `text` black, then white half a pixel up and left, at (W/7, H/8) in
// Arial of (H/8) / 2 pixels, straight onto 32-bit ARGB rows `pitch` bytes
// apart (negative for bottom-up). GDI+ must be started.
void DrawSettingsOverlay(uint8_t* first_row, int width, int height, ptrdiff_t pitch, const std::string& text);

}  // namespace singlefx
