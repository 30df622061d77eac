/*
 * Turns a saved state word or the stored values into starting selections, then tracks the left and
 * right pages: Switch sets up the controls for a layout, and LayOut reads their selections back
 * and records the layout that GetTabState packs.
 */
#include "mapwipe/editor/tab_rules.h"

namespace mapwipe {

TabStart StartTabs(int state, std::optional<uint32_t> tab2, std::optional<uint32_t> wideUI) {
  TabStart s;
  if (state >= 0) {
    const fxdialogs::TabRequest r = fxdialogs::UnpackTabState(state);
    s.right = r.right;
    s.selectRight = true;
    s.selectLeft = r.selectLeft;
    s.left = r.left;
    s.dual = r.dual ? 1 : 0;
    return s;
  }
  // A stored value outside 0..2 (as unsigned) becomes 2.
  if (tab2) {
    s.right = fxdialogs::LimitRightIndex(*tab2);
    s.selectRight = true;
  }
  // Only bit 0 counts: a stored 3 means dual, 2 means narrow.
  s.dual = wideUI ? static_cast<int>(*wideUI & 1) : 0;
  return s;
}

fxdialogs::DualSwitch TabSelections::Switch(int check) {
  dual_ = check & 1;
  return fxdialogs::SwitchDualPane(kTabPages, false, dual_ != 0, left_);
}

fxdialogs::ShownPages TabSelections::LayOut(int check, int leftCurrent, int rightCurrent) {
  laidOutDual_ = check;
  if (!check) {
    if (leftCurrent < 0 || leftCurrent >= kTabPages) return {-1, -1};  // changes nothing
    left_ = leftCurrent;
  } else if (rightCurrent >= 0 && rightCurrent < kTabPages - 1) {
    // The right control lacks Edge, so its indexes end at 2.
    right_ = rightCurrent;
  }
  return fxdialogs::PagesShown(kTabPages, check != 0, left_, right_);
}

}  // namespace mapwipe
