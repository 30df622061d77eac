/*
 * Copies the wipe's Tooltips and ConfirmDelete options into the control core, with the key
 * gestures refreshing confirmClearing just before they delegate, so that a changed option applies
 * from the next click.
 */
#include "mapwipe/controls/control_base.h"

#include "mapwipe/effect/wipe.h"

namespace mapwipe {

void ControlBase::ApplyOptions() {
  tooltipsEnabled = Options().Tooltips;
  confirmClearing = Options().ConfirmDelete;
}

void ControlBase::ToggleKeyframes(int id, int* keyState) {
  confirmClearing = Options().ConfirmDelete;
  ToggleKeyframed(id, keyState);
}

void ControlBase::LedClick(int id, int* keyState, bool ledOn) {
  if (!ledOn) return;
  confirmClearing = Options().ConfirmDelete;
  LedClicked(id, keyState);
}

bool ControlBase::RightClick(bool onLed, int id, int* keyState) {
  confirmClearing = Options().ConfirmDelete;
  return LedRightClicked(onLed, id, keyState);
}

}  // namespace mapwipe
