/*
 * Sends a control's messages to its parent and applies the rules for commits and key-state bits.
 * Code that writes a value notifies first and then sets commitPending; FlushCommit later turns
 * that into a single commit message. LED clicks change the caller's key-state word in place before
 * the parent is told.
 */
#include "mapfx/editor/controls/control_core.h"

#include <cmath>

#include "mapfx/editor/controls/typed_value.h"

namespace fxeditor {

LedCell LedCellFor(int keyState) {
  // Selected is tested first and wins over keyframed: key state 7 gives row 42, state 0, and key
  // state 1 gives row 14, state 1.
  const int state = (keyState & kSelectedBit) ? 0 : (keyState & kKeyframedBit) ? 1 : 2;
  return {(keyState & kKeyHereBit) ? 42 : 14, state};
}

void ControlCore::NotifyValueChanged(int id) {
  if (parent_ && parent_->Exists()) parent_->Send(kMsgValueChanged, 3, id);
}

void ControlCore::NotifyKeyChange(int id, int code) {
  if (parent_ && parent_->Exists()) parent_->Send(kMsgKeyChange, static_cast<uintptr_t>(static_cast<intptr_t>(id)), code);
}

void ControlCore::NotifyCommit(int lParam, int wParam) {
  if (parent_ && parent_->Exists()) parent_->Send(kMsgCommit, static_cast<uintptr_t>(static_cast<intptr_t>(wParam)), lParam);
  // Cleared even when there is no parent to receive the message. The commit after a key-mode
  // change therefore also settles a pending value edit.
  commitPending = 0;
}

void ControlCore::FlushCommit() {
  if (commitPending) NotifyCommit(controlID, 0);
}

void ControlCore::ToggleKeyframed(int id, int* keyState) {
  if (!keyState) return;
  if (*keyState & kKeyframedBit) {
    if (confirmClearing) {
      const fx::PromptAnswer answer = prompt_ ? prompt_->Ask("Clear this control's keyframes?", "Clear Keyframes",
                                                             fx::PromptButtons::OkCancel)
                                              : fx::PromptAnswer::Cancel;
      if (answer != fx::PromptAnswer::Ok) return;
    }
    *keyState &= ~kKeyframedBit;
    NotifyKeyChange(id, kKeyClear);
  } else {
    *keyState |= kKeyframedBit;
    NotifyKeyChange(id, kKeyMakeKeyframed);
  }
  NotifyCommit(0, 0);
}

// Repeated clicks take the two low bits from 0 to 1 (code 3), then 3 (code 1), then back to 1
// (code 2). Only the first step sends a commit.
void ControlCore::LedClicked(int id, int* keyState) {
  if (!keyState) return;
  if (!(*keyState & kKeyframedBit)) {
    ToggleKeyframed(id, keyState);
  } else if (*keyState & kSelectedBit) {
    *keyState &= ~kSelectedBit;
    NotifyKeyChange(id, kKeyDeselect);
  } else {
    *keyState |= kSelectedBit;
    NotifyKeyChange(id, kKeySelect);
  }
}

bool ControlCore::LedRightClicked(bool onLed, int id, int* keyState) {
  if (!onLed || !keyState || !(*keyState & kKeyframedBit)) return false;
  ToggleKeyframed(id, keyState);
  // True even if the user cancelled the question, since the click was still handled here.
  return true;
}

ControlCore::TooltipSync ControlCore::SyncTooltips() {
  const bool changed = tooltipsEnabled != tooltipsApplied;
  tooltipsApplied = tooltipsEnabled;
  return {changed, changed && tooltipsEnabled == 0, tooltipsEnabled != 0};
}

bool CommitDouble(ControlCore& core, void* bound, int type, double value, double threshold, bool setPending) {
  if (!bound) {
    core.NotifyValueChanged(core.controlID);
    return false;
  }
  // The negated >= makes a NaN difference count as no change. With threshold 0.001, going from 0.5
  // to 0.5004 writes nothing.
  if (!(std::fabs(ReadTypedValue(bound, type) - value) >= threshold)) return false;
  WriteTypedDouble(bound, type, value);
  core.NotifyValueChanged(core.controlID);
  if (setPending) core.SetCommitPending(1);
  return true;
}

}  // namespace fxeditor
