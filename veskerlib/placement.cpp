/*
 * Turns the placement numbers kept in the registry into a start rectangle that fits the current
 * desktop. ReadStoredPlacement fills a StoredPlacement, and ChooseStartPlacement passes it through
 * tiling, minimum sizes, a range test and PlacementValid in that order, with the centred window as
 * the way out. WriteStoredPlacement puts the same six values back for the next start. No state is
 * kept here between calls.
 */
#include "veskerlib/placement.h"

#include "platform/regvalues/reg_values.h"

namespace veskerlib {

namespace {
constexpr int kTileGap = 196;
constexpr int kMinTiledHeight = 160;
constexpr int kCorner = 16;
// Stored and reported coordinates beyond this many pixels make no sense on
// any desktop; they would overflow the sums below.
constexpr int kFarAway = 1 << 20;

bool Far(int v) { return v > kFarAway || v < -kFarAway; }

int ReadInt(const char* name, int fallback) {
  uint32_t v = 0;
  // The casts here and in WriteStoredPlacement carry negative positions through the unsigned
  // value: -8 is stored as 0xFFFFFFF8 and read back as -8.
  return fx::regvalues::RegReadDword(name, &v) ? static_cast<int>(v) : fallback;
}
}  // namespace

StoredPlacement ReadStoredPlacement() {
  StoredPlacement s;
  s.left = ReadInt("Left", s.left);
  s.top = ReadInt("Top", s.top);
  s.width = ReadInt("Width", s.width);
  s.height = ReadInt("Height", s.height);
  s.tiled = ReadInt("Tiled", s.tiled);
  s.left_pane_width = ReadInt("SWidth", s.left_pane_width);
  return s;
}

void WriteStoredPlacement(const ScreenRect& normal, int tiled, int left_pane_width) {
  // failures are ignored: the defaults serve the next start
  fx::regvalues::RegWriteDword("Left", static_cast<uint32_t>(normal.left));
  fx::regvalues::RegWriteDword("Top", static_cast<uint32_t>(normal.top));
  fx::regvalues::RegWriteDword("Width", static_cast<uint32_t>(normal.width()));
  fx::regvalues::RegWriteDword("Height", static_cast<uint32_t>(normal.height()));
  fx::regvalues::RegWriteDword("Tiled", static_cast<uint32_t>(tiled));
  fx::regvalues::RegWriteDword("SWidth", static_cast<uint32_t>(left_pane_width));
}

ScreenRect TileUnder(const ScreenRect& dialog, const ScreenRect& desktop) {
  int top = Far(dialog.bottom) ? desktop.bottom : dialog.bottom + kTileGap;
  // With a desktop bottom of 768 and a dialog bottom of 500, top is 696 and leaves 72 pixels, so
  // it moves up to 608.
  if (desktop.bottom - top < kMinTiledHeight) top = desktop.bottom - kMinTiledHeight;
  return {0, top, desktop.width(), desktop.bottom};
}

bool PlacementValid(const ScreenRect& r, const ScreenRect& desktop) {
  // A top of -15 passes and -16 fails, while left may be far below 0 as long as left + width
  // exceeds 16.
  return r.top + kCorner > 0 && r.left + r.width() > kCorner && r.top + kCorner < desktop.bottom &&
         r.left + kCorner < desktop.right && r.width() > 0 && r.height() > 0;
}

ScreenRect CentredOnDesktop(int width, int height, const ScreenRect& desktop) {
  const int left = desktop.left + (desktop.width() - width) / 2;
  const int top = desktop.top + (desktop.height() - height) / 2;
  return {left, top, left + width, top + height};
}

StartPlacement ChooseStartPlacement(const StoredPlacement& stored, bool started_by_plugin, const ScreenRect* dialog,
                                    const ScreenRect& desktop) {
  int left = stored.left, top = stored.top, width = stored.width, height = stored.height;
  int tiled = stored.tiled;
  if (started_by_plugin && tiled == 2 && dialog) {
    const ScreenRect t = TileUnder(*dialog, desktop);
    left = t.left;
    top = t.top;
    width = t.width();
    height = t.height();
  }
  // 2 becomes 1 even when no tiling took place, so the caller does not get the "no value stored"
  // mark back.
  if (tiled == 2) tiled = 1;
  if (width < 200) width = 200;
  if (height < 100) height = 100;
  const ScreenRect centred = CentredOnDesktop(768, 400, desktop);
  // Must stay ahead of the additions below: with each value within 1 << 20, the sums cannot
  // overflow an int.
  if (Far(left) || Far(top) || Far(width) || Far(height)) return {centred, tiled};
  const ScreenRect r{left, top, left + width, top + height};
  return {PlacementValid(r, desktop) ? r : centred, tiled};
}

}  // namespace veskerlib
