// The wipe editor window's rules that need no window: where it opens on the
// desktop, where its bottom row sits in the wide and the narrow layout, the
// help page of a context id, and the four tips. Pixels throughout.
#pragma once

#include <cstdint>

namespace mapwipe {

// The caption height the editor sizes itself with: the system's, or 21 when
// that is not in 1..96.
int EditorCaptionHeight(int systemCaptionHeight);

struct DesktopRect {
  int left, top, right, bottom;
};
struct EditorPoint {
  int x, y;
};

// The top-left corner of the window. A stored position (both DialogX and
// DialogY read) is pulled back to 32 pixels inside the desktop's right and
// bottom edges; without one the window is centred for a desktop wider than
// 800 pixels (else at 64) at y = 40, kept inside the same way.
EditorPoint EditorPosition(bool stored, int storedX, int storedY, const DesktopRect& desktop);

// Window sizes: width by layout, height = caption + 379.
inline constexpr int kEditorNarrowWidth = 655;
inline constexpr int kEditorWideWidth = 886;
inline constexpr int kEditorHeightBelowCaption = 379;

// One child of the bottom row and the tip area as the layout places it.
struct EditorPlace {
  int id;
  int x, y, width, height;
};
inline constexpr int kEditorPlaceCount = 12;
// The places of picture 1206, logo 1207, load 1054, save 1055, clear 1122,
// cancel 2, apply 1226, undo 1252, redo 1253, tip text 1275, next tip 1278
// and more info 1279, in that order.
void EditorLayout(bool wide, EditorPlace (&places)[kEditorPlaceCount]);

// A stored value written as 0 when smaller than 1 (DialogX, DialogY).
inline int StoredCoordinate(int v) { return v < 1 ? 0 : v; }

// The help page (a file of the help folder) for a WM_HELP request: `context`
// the context id (low word: the page table, high word: the LED and picture
// button marks), (x, y) the pointer in the editor's client area,
// `clientWidth` the editor's client width (over 700: the wide layout).
// Null when the context has no page.
const char* EditorHelpPage(uint32_t context, int x, int y, int clientWidth, bool f1Down);

struct EditorTip {
  const char* text;
  const char* page;
};
inline constexpr int kEditorTipCount = 4;
extern const EditorTip kEditorTips[kEditorTipCount];
// The index after `index`, 0 after the last (and for anything out of range).
int NextTipIndex(int index);
// An index to open: out of range gives 0.
int TipIndexToOpen(int index);

}  // namespace mapwipe
