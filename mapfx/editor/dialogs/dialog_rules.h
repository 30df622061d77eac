// The editor dialogs' rules apart from their windows: the section tab
// dialog's state word and button places, the import/export dialog's layout,
// the settings-file dialog's panel and preview geometry with its sample
// picture, and the preview pane's picture geometry. Rectangles are pixels,
// {x, y, width, height}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "mapfx/editor/controls/definitions.h"

namespace fxdialogs {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box&) const = default;
};

// ---------------------------------------------------------------- section tab dialog

// Bits 0-3 the left index, 4-7 the right index, bit 8 the dual-pane state.
int PackTabState(int left, int right, int dual);

// What a requested state word restores: the right index from bits 4-5 (at
// most 2), the left index from bits 0-1 (at most 3) only without bit 8.
struct TabRequest {
  int right = 0;
  int left = 0;
  bool selectLeft = false;
  bool dual = false;
};
TabRequest UnpackTabState(int word);

// The right index the tab dialog keeps of a stored or requested value: 0..2.
int LimitRightIndex(int64_t value);

// The four small buttons, in the order help 1204, dual pane 1205, UnDo 1252, ReDo 1253 (15 x 15 each).
struct TabButton {
  int id;
  int x, y;
  bool visible;
};
struct TabButtons {
  TabButton help, dual, undo, redo;
};
TabButtons PlaceTabButtons(bool singlePage);

// Left and right tab controls, each 228 x 220.
inline constexpr Box kLeftTabArea{0, 0, 228, 220}, kRightTabArea{231, 0, 228, 220};

// Tabs of the left control after the dual-pane state changes: all pages in
// the single view, page 0 alone in the dual view, none with one page shown
// at a time (single-page flag). `leftSelect` is the tab to select on the
// left; `rightSelect` the tab to select on the right, or -1 to keep it.
struct DualSwitch {
  int leftTabs;
  int leftSelect;
  int rightSelect;
};
DualSwitch SwitchDualPane(int pageCount, bool singlePage, bool wide, int leftIndex);

// The page shown on each side: single view, `left` on the left and none on
// the right; dual view, page 0 on the left and `right` + 1 on the right (-1 none).
struct ShownPages {
  int left, right;
};
ShownPages PagesShown(int pageCount, bool wide, int leftIndex, int rightIndex);

// A tab control's display area grown back toward its window by a pixel on
// each side but the top where the margin between them exceeds 3 pixels
// (rectangles as left, top, right, bottom).
struct Edges {
  int left, top, right, bottom;
  bool operator==(const Edges&) const = default;
};
Edges GrowDisplayArea(const Edges& window, const Edges& display);

// ---------------------------------------------------------------- import / export dialog

struct SettingsLayout {
  int contentWidth = 0, contentHeight = 0;  // at least 160 wide
  int clientWidth = 0, clientHeight = 0;    // content + 4 by content + 46
  Box turnAllOn, turnAllOff, ok, cancel;    // 78 x 19 each
};
// `frameWidth`: the window's width less its client width.
SettingsLayout LayoutSettings(std::span<const fxeditor::FxSettingsItem> items, int frameWidth);
// Turn All On (1) or Off (0): every check-box item's value.
void SetAllSections(std::span<fxeditor::FxSettingsItem> items, int on);

// ---------------------------------------------------------------- preset picker

// The picker's 18 cells, in result order: the control and picture of each
// and its cell (30 x 20 pixels) in the 90 x 133 window; the title picture 320
// (90 x 13) sits at 0, 0.
struct PresetCell {
  int result, control, picture, x, y;
};
inline constexpr PresetCell kPresetCells[18] = {
    // result control picture   cell
    {1, 1208, 306, 0, 13},   {2, 1209, 308, 0, 33},   {3, 1210, 309, 0, 53},
    {4, 1211, 310, 0, 73},   {5, 1212, 311, 0, 93},   {6, 1213, 312, 0, 113},
    {7, 1214, 313, 30, 13},  {8, 1215, 314, 30, 33},  {9, 1216, 315, 30, 53},
    {10, 1217, 316, 30, 73}, {11, 1218, 317, 30, 93}, {12, 1219, 318, 30, 113},
    {13, 1220, 319, 60, 13}, {14, 1221, 387, 60, 33}, {15, 1223, 384, 60, 53},
    {16, 1224, 385, 60, 73}, {17, 1225, 386, 60, 93}, {18, 1226, 383, 60, 113},
};
inline constexpr int kPresetTitle = 320, kPresetWidth = 90, kPresetHeight = 133, kPresetTitleHeight = 13;

// A left press at client point x, y (anywhere on the screen while the
// picker holds the mouse): inside the title it stays open; otherwise it
// closes, with the cell's result when the press hit one and `previous` else.
struct PresetPress {
  bool close;
  int result;
};
PresetPress PressPreset(int x, int y, int previous);

// ---------------------------------------------------------------- settings-file dialog

inline constexpr int kPreviewWidth = 240, kPreviewHeight = 180, kPreviewFrames = 30;
inline constexpr size_t kPreviewFrameBytes = size_t{kPreviewWidth} * kPreviewHeight * 4;

// Types 8 to 11 get no preview.
bool HasPreview(int effectType);
// The added panel's size from the preview frame's right and bottom edges.
struct Size {
  int w, h;
  bool operator==(const Size&) const = default;
};
Size PreviewPanelSize(int effectType, bool showChooseSettings, int frameRight, int frameBottom);
// Where the 240 x 180 picture goes inside a preview frame's client area.
Box PreviewDrawingRect(int clientWidth, int clientHeight);

// The check boxes' places below the 242 x 182 preview frame whose left edge is x0.
struct PreviewControls {
  Box preview, animate, chooseSettings, includeVesker;
};
PreviewControls PlacePreviewControls(int x0);

// The preview's frame counter: with animation off the picture is frame 15.
inline constexpr int kStillFrame = 15;
// One timer tick: whether the preview is drawn, and the next counter (29 wraps to 0).
struct Tick {
  bool draw;
  int next;
};
Tick PreviewTick(int counter);

// The sample picture: a BMP file of 240 x 180 pixels, 24 bits, pixel data at
// offset 54 and rows bottom-up, into 32-bit pixels taken in the order stored
// (blue bits 0-7, green 8-15, red 16-23, alpha 255; pure black is 0). False,
// with `out` untouched, for any other file.
bool DecodeSamplePicture(std::span<const uint8_t> file, std::span<uint32_t> out);
// The sample picture a type previews over: "TEXTURE" 522 for type 5, else 427.
int SamplePictureFor(int effectType);

// 8 x 8 squares of 0xFFC0C080 (the top-left one) and 0xFF408080 behind a
// preview with transparent parts. Stride in pixels.
void FillCheckerboard(uint32_t* pixels, int width, int height, int stride);

// ---------------------------------------------------------------- preview pane

// The picture inside a frame static of W x H client pixels, for a picture
// shape of `aspect` (height per width): drawn at {2, top + 2, w, ph}; when
// ph differs from the 4:3 height, two button-face bands clear what a taller
// picture left.
struct PaneGeometry {
  Box picture;
  bool bands = false;
  Box upperBand, lowerBand;
};
PaneGeometry PreviewPaneGeometry(int width, int height, double aspect);
// 0.5625 (16:9) while the effect's host mode is nonzero, else 0.75.
double PaneAspect(int hostMode);

}  // namespace fxdialogs
