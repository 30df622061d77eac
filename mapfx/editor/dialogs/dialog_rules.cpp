/*
 * Turns sizes, indexes and counters into layouts and next states for the dialogs to apply, making
 * no window calls and keeping nothing between calls. Results are mostly returned by value;
 * SetAllSections writes through the items' pointers, while the picture functions fill the caller's
 * buffers. Indexes, sums and file data are limited or checked before use.
 */
#include "mapfx/editor/dialogs/dialog_rules.h"

#include <algorithm>

#include "platform/base/le.h"

namespace fxdialogs {

// Each part is masked so it cannot spill into its neighbour: left 3, right 2, dual 1 gives 0x123,
// while a left index of 16 becomes 0.
int PackTabState(int left, int right, int dual) { return (left & 15) | ((right & 15) << 4) | ((dual & 1) << 8); }

TabRequest UnpackTabState(int word) {
  TabRequest r;
  // 0x123 restores right 2 and the dual view, with left kept at 0. 0x032 restores left 2, and its
  // right index 3 is lowered to 2.
  r.right = std::min((word >> 4) & 3, 2);
  r.dual = (word & 0x100) != 0;
  r.selectLeft = !r.dual;
  if (r.selectLeft) r.left = word & 3;
  return r;
}

// Clamps before narrowing: 4294967297 gives 2, where a plain cast to int would give 1.
int LimitRightIndex(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, 0, 2)); }

TabButtons PlaceTabButtons(bool singlePage) {
  // With a single page the dual button is hidden and undo and redo move to the far right, ending
  // at 456.
  if (singlePage) return {{1204, 0, 2, false}, {1205, 211, 3, false}, {1252, 424, 3, true}, {1253, 441, 3, true}};
  return {{1204, 0, 2, false}, {1205, 211, 3, true}, {1252, 177, 3, true}, {1253, 194, 3, true}};
}

DualSwitch SwitchDualPane(int pageCount, bool singlePage, bool wide, int leftIndex) {
  DualSwitch s;
  s.leftTabs = singlePage ? 0 : wide ? 1 : pageCount;
  s.leftSelect = wide ? 0 : leftIndex;
  // In the dual view page 0 stays on the left and the right tabs start at page 1, so left tab 3
  // becomes right tab 2. Left tab 0 has no counterpart there and gives -1.
  s.rightSelect = wide && leftIndex > 0 ? leftIndex - 1 : -1;
  return s;
}

ShownPages PagesShown(int pageCount, bool wide, int leftIndex, int rightIndex) {
  auto page = [&](int p) { return p >= 0 && p < pageCount ? p : -1; };
  if (!wide) return {page(leftIndex), -1};
  // rightIndex is tested before the addition, because -1 + 1 would otherwise show page 0 on both
  // sides.
  return {page(0), rightIndex >= 0 ? page(rightIndex + 1) : -1};
}

Edges GrowDisplayArea(const Edges& window, const Edges& display) {
  Edges e = display;
  // A margin of 4 shrinks to 3, while one of 3 stays.
  if (display.left - window.left > 3) --e.left;
  if (window.right - display.right > 3) ++e.right;
  if (window.bottom - display.bottom > 3) ++e.bottom;
  return e;
}

SettingsLayout LayoutSettings(std::span<const fxeditor::FxSettingsItem> items, int frameWidth) {
  constexpr int64_t kLimit = 1 << 15;  // items come from the effects; keep sums in range
  int64_t width = 160, height = 0;
  for (const auto& it : items) {
    // Adding in 64 bits keeps a huge x plus width from overflowing, and an item ending left of 0
    // counts as 0.
    width = std::max<int64_t>(width, std::clamp<int64_t>(int64_t{it.x} + it.width, 0, kLimit));
    height = std::max<int64_t>(height, std::clamp<int64_t>(int64_t{it.y} + it.height, 0, kLimit));
  }
  SettingsLayout l;
  l.contentWidth = static_cast<int>(width);
  l.contentHeight = static_cast<int>(height);
  l.clientWidth = l.contentWidth + 4;
  l.clientHeight = l.contentHeight + 46;
  // With content 160 wide and frameWidth 6, right is 84 and the buttons end at 162, two pixels
  // inside the client width of 164.
  const int h = l.contentHeight, right = frameWidth + l.contentWidth - 82;
  l.turnAllOn = {2, h + 4, 78, 19};
  l.turnAllOff = {2, h + 24, 78, 19};
  l.ok = {right, h + 4, 78, 19};
  l.cancel = {right, h + 24, 78, 19};
  return l;
}

void SetAllSections(std::span<fxeditor::FxSettingsItem> items, int on) {
  // Items of another kind, or without a value pointer, are skipped.
  for (auto& it : items)
    if (it.kind == 9 && it.value) *it.value = on;
}

PresetPress PressPreset(int x, int y, int previous) {
  if (x >= 0 && x < kPresetWidth && y >= 0 && y < kPresetTitleHeight) return {false, previous};
  if (y <= 13 || y >= kPresetHeight) return {true, previous};
  // Each column has six rows of 20 pixels. A press at 45, 60 falls in row 2 of the second column
  // and gives 2 + 7 = 9.
  const int row = (y - 13) / 20;
  if (x >= 0 && x <= 29) return {true, row + 1};
  if (x >= 30 && x <= 59) return {true, row + 7};
  if (x >= 60 && x <= 89) return {true, row + 13};
  return {true, previous};
}

bool HasPreview(int effectType) { return effectType < 8 || effectType > 11; }

Size PreviewPanelSize(int effectType, bool showChooseSettings, int frameRight, int frameBottom) {
  if (!HasPreview(effectType)) return {showChooseSettings ? 160 : 24, frameBottom + 40};
  return {frameRight + 4, frameBottom + 40};
}

Box PreviewDrawingRect(int clientWidth, int clientHeight) {
  Box b{0, 0, clientWidth, clientHeight};
  // A client area no larger than the picture keeps its full width, so the picture is fitted to it;
  // the height works likewise.
  if (clientWidth > kPreviewWidth) {
    b.x = (clientWidth - kPreviewWidth) / 2;
    b.w = kPreviewWidth;
  }
  if (clientHeight > kPreviewHeight) {
    const int h = clientHeight - kPreviewHeight;
    // Up to 2 spare rows are halved, 3 to 21 leave two below the picture, and more are centred
    // after a 10-pixel gap on top: 20 spare rows give y = 18, 30 give 20.
    b.y = h <= 2 ? h / 2 : h <= 21 ? h - 2 : (h - 10) / 2 + 10;
    b.h = kPreviewHeight;
  }
  return b;
}

PreviewControls PlacePreviewControls(int x0) {
  return {{x0, 192, 120, 20}, {x0 + 120, 192, 120, 20}, {x0, 212, 220, 20}, {x0 + 120, 212, 120, 20}};
}

// Counter 0 draws nothing and moves to 1. A negative counter draws and restarts at 0.
Tick PreviewTick(int counter) { return {counter != 0, counter >= kPreviewFrames - 1 || counter < 0 ? 0 : counter + 1}; }

bool DecodeSamplePicture(std::span<const uint8_t> file, std::span<uint32_t> out) {
  constexpr size_t kOffset = 54, kRow = kPreviewWidth * 3;
  constexpr size_t kPixels = size_t{kPreviewWidth} * kPreviewHeight;
  // The size is checked before any header byte is read. A row is 720 bytes, a multiple of 4, so
  // the file has no row padding to skip.
  if (file.size() < kOffset + kRow * kPreviewHeight || out.size() < kPixels) return false;
  const uint8_t* f = file.data();
  if (f[0] != 'B' || f[1] != 'M' || fx::le::U32(f + 10) != kOffset || fx::le::U32(f + 14) != 40 ||
      fx::le::I32(f + 18) != kPreviewWidth || fx::le::I32(f + 22) != kPreviewHeight ||
      fx::le::U16(f + 26) != 1 || fx::le::U16(f + 28) != 24 || fx::le::U32(f + 30) != 0)
    return false;
  const uint8_t* p = f + kOffset;
  for (size_t i = 0; i < kPixels; ++i, p += 3) {
    const uint32_t c = p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
    out[i] = c ? c | 0xFF000000u : 0;
  }
  return true;
}

int SamplePictureFor(int effectType) { return effectType == 5 ? 522 : 427; }

void FillCheckerboard(uint32_t* pixels, int width, int height, int stride) {
  if (!pixels || width <= 0 || height <= 0) return;
  for (int y = 0; y < height; ++y) {
    uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * stride;
    // The colour changes where bit 3 of x and y differ: pixel 8, 0 gets the second colour, pixel
    // 8, 8 the first again.
    for (int x = 0; x < width; ++x) row[x] = (x & 8) == (y & 8) ? 0xFFC0C080u : 0xFF408080u;
  }
}

PaneGeometry PreviewPaneGeometry(int width, int height, double aspect) {
  PaneGeometry g;
  const int w = width - 4;
  // Written as a negation so that a NaN aspect is refused as well.
  if (w <= 0 || height <= 4 || !(aspect > 0)) return g;
  // The cap at 1e6 comes before the cast, because converting a double too large for int is
  // undefined.
  const int ph = std::min(static_cast<int>(std::min(w * aspect, 1e6)), height - 4);
  const int rh = static_cast<int>(w * 0.75);
  const int top = (height - ph - 4) / 2, rt = (height - rh - 4) / 2;
  g.picture = {2, top + 2, w, ph};
  if (ph != rh) {
    g.bands = true;
    g.upperBand = {2, rt + 2, w, top - rt};
    // The extra row makes up for the halving of an odd remainder. At 244 x 184 and 0.5625, ph is
    // 135 and top 22; the band starts at 159 and is 23 high, ending at 182 like a 180-high
    // picture.
    g.lowerBand = {2, top + ph + 2, w, top - rt + 1};
  }
  return g;
}

double PaneAspect(int hostMode) { return hostMode ? 0.5625 : 0.75; }

}  // namespace fxdialogs
