// The main window's placement rules: the stored placement and its defaults,
// tiling under the plug-in's link dialog, the validity test and the centred
// fallback. Rectangles are screen pixels, right and bottom exclusive.
#pragma once

#include <cstdint>

namespace veskerlib {

struct ScreenRect {
  int left, top, right, bottom;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const ScreenRect&) const = default;
};

// Registry values "Left", "Top", "Width", "Height", "Tiled" and "SWidth".
struct StoredPlacement {
  int left = 256, top = 192, width = 768, height = 512;
  int tiled = 2;  // 0 not tiled, 1 tiled, 2 no value stored yet
  int left_pane_width = 192;
};
StoredPlacement ReadStoredPlacement();
// The normal (restored) window rectangle, the tiling and the pane width.
void WriteStoredPlacement(const ScreenRect& normal, int tiled, int left_pane_width);

// Full desktop width from the left edge, top 196 pixels below the dialog's
// bottom, down to the desktop's bottom; at least the bottom 160 pixels.
ScreenRect TileUnder(const ScreenRect& dialog, const ScreenRect& desktop);

// A stored position is valid when a 16-pixel corner of it lies on the desktop.
bool PlacementValid(const ScreenRect& r, const ScreenRect& desktop);

// A window of the given size centred on the desktop.
ScreenRect CentredOnDesktop(int width, int height, const ScreenRect& desktop);

struct StartPlacement {
  ScreenRect rect;
  int tiled;  // the tiling in force after start-up
};
// Start-up: the stored placement (tiled under `dialog` on a first plug-in
// start when a link dialog exists), sizes of at least 200 x 100, and the
// centred 768 x 400 window when the position is not valid.
StartPlacement ChooseStartPlacement(const StoredPlacement& stored, bool started_by_plugin, const ScreenRect* dialog,
                                    const ScreenRect& desktop);

}  // namespace veskerlib
