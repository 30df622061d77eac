// The wipe's section tab dialog apart from its window: where its pages and
// buttons go, what a saved state word or the stored "Tab2" and WideUI
// values restore, and how the selections follow the narrow (one tab control
// with the four pages) and the dual-pane layout (Edge on the left, Depth,
// PIP and Prefs on the right). The state word and the page switching are
// the map-driven dialog's (mapfx/editor/dialogs/dialog_rules.h).
#pragma once

#include <cstdint>
#include <optional>

#include "mapfx/editor/dialogs/dialog_rules.h"

namespace mapwipe {

inline constexpr int kTabPages = 4;
inline constexpr const char* kLeftTabNames[kTabPages] = {"Edge", "Depth", "PIP", "Prefs"};
inline constexpr const char* kRightTabNames[kTabPages - 1] = {"Depth", "PIP", "Prefs"};

// Pixels in the dialog: the two tab controls, the four 15 x 15 buttons.
inline constexpr fxdialogs::Box kLeftTabs{0, 0, 228, 339}, kRightTabs{231, 0, 228, 339};
inline constexpr fxdialogs::Box kUndoButton{177, 3, 15, 15}, kRedoButton{194, 3, 15, 15},
    kHiddenButton{0, 2, 15, 15}, kDualButton{211, 3, 15, 15};

// What the dialog starts with. `state` is the saved word (negative: none);
// without one, the registry's "Tab2" and WideUI, each when it was read.
struct TabStart {
  int left = 0, right = 0;
  bool selectLeft = false, selectRight = false;
  int dual = 0;  // the dual-pane check
};
TabStart StartTabs(int state, std::optional<uint32_t> tab2, std::optional<uint32_t> wideUI);

// The dialog's selections as its tab controls move them.
class TabSelections {
 public:
  explicit TabSelections(const TabStart& start) : left_(start.left), right_(start.right) {}
  // The check changed, or was first applied: what the left control lists
  // and selects, and what the right one selects (-1: keep its selection).
  fxdialogs::DualSwitch Switch(int check);
  // A layout pass with the controls' current selections (-1: none): the
  // pages shown, the left one (dual: Edge) given the focus.
  fxdialogs::ShownPages LayOut(int check, int leftCurrent, int rightCurrent);

  int GetTabState() const { return fxdialogs::PackTabState(left_, right_, laidOutDual_); }
  int left() const { return left_; }
  int right() const { return right_; }
  int dual() const { return dual_; }  // the layout the check last switched to
  int laidOutDual() const { return laidOutDual_; }

 private:
  int laidOutDual_ = 0;
  int left_ = 0;
  int right_ = 0;
  int dual_ = 0;
};

}  // namespace mapwipe
