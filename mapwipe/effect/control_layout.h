// The wipe's control layout: the vesker picker with two controls below it
// in the editor window, and the four panes of the section tab dialog, one
// table row per control in the order they are made.
//
// One definition record of each kind serves every row of that kind, so a
// field a row does not set keeps what the previous row of the kind left in
// it (every slider after row 5 keeps layout 1, label width 54). The one
// exception: push buttons always take the row's icon, so the zoom icon of
// row 32 never shows on the default-settings button.
#pragma once

#include <cstdint>
#include <span>

#include "platform/base/wintypes.h"

namespace mapwipe {

class CFxYM;
class SectionTabs;

// Rows in the editor window, placed relative to the (x, y) of the build.
inline constexpr int kEditorArea = -1;

// The process-wide words a check box can edit (type 3).
enum class OptionSlot {
  None, ShowPIPUI, ShowSafe, PreviewNoUpdateUI, PreviewDropFrame, AutoOpen, AutoClose, AutoHide, MiniUIText,
  Tooltips, ConfirmDelete, ConfirmExit
};
int* OptionSlotAddress(OptionSlot word);  // null for None

// A row's bound variable: a parameter's current value (and a second one for
// the offset pad), or an option word.
struct LayoutBinding {
  int param = 0;
  int type = 0;
  int second = 0;
  OptionSlot option = OptionSlot::None;
};

struct LayoutBox {
  int x, y, w, h;
};

// What a row sets in its kind's record beyond binding, label and place.
struct LayoutSettings {
  int picture = 0;   // label picture; the picture of a picture row; the colour label of the gradient; X of the pad
  int picture2 = 0;  // the opacity label of the gradient; Y of the pad
  int pictureWidth = 0, pictureHeight = 0;  // the label pictures of menus, the colour button and the pad
  struct {
    int mode = 0;  // sliders: layout (0: not set); gradient: label background on
    int width = 0;
    uint32_t colour = 0;
  } format;
  struct {
    bool set = false;
    double mapLow = 0, mapHigh = 0, valueMin = 0, valueMax = 0;
  } range;              // sliders; without it 0 .. 100 on both
  bool angle = false;   // 0 .. 360 on the track in 3600 steps, `range` the typed values
  struct {
    int normal = -1;  // -1: not set; 0: no button
    int pressed = 0, width = 0;
  } button;             // picture rows
  int pictureMode = 0;  // picture rows; 0: not set
  std::span<const char* const> items{};  // menus, in display order
  int stops = 0;         // the gradient
  int flags = 0;         // the gradient
  int icon = 0;          // push buttons
  int secondID = 0;      // push buttons: the Clear command
  bool startCleared = false;  // option check boxes that show their word only after the first update
  bool editorModeZeroOnly = false;
  int help = 0;
};

struct LayoutRow {
  int n;     // the row's number
  int pane;  // kEditorArea or a SectionPane
  int kind;
  int id;
  LayoutBinding bound;
  const char* label;
  LayoutBox box;
  LayoutSettings settings;
};

inline constexpr int kWipeLayoutRows = 62;
extern const LayoutRow kWipeLayout[kWipeLayoutRows];

constexpr int EditorCommand(int n) { return static_cast<int>(0x80000000u | static_cast<uint32_t>(n)); }

// Makes the rows' controls through the effect's CreateControl: the editor
// rows in `parent`, the others in their pane. 0 when a bound parameter's
// value is missing (the controls made so far stay), else 1.
int BuildWipeLayout(CFxYM& effect, HWND parent, int x, int y, SectionTabs& tabs);

}  // namespace mapwipe
