// What every wipe control shares: the map-driven controls' core (ids,
// messages to the parent, the key LED rule, the undo bookkeeping) driven by
// the wipe's process-wide Tooltips and ConfirmDelete options, read at each
// use. Messages to the parent (sent):
//   1025 (3, control id)      the bound value was written
//   1029 (id, code)           1 selected, 2 deselected, 3 keyframed, 4 keys cleared
//   1031 (0, control id)      a gesture ended: record an undo step; (0, 0) after a key-mode switch
#pragma once

#include "mapfx/editor/controls/control_core.h"

namespace mapwipe {

inline constexpr const char* kPleaseEnterANumber = "Please enter a number.";

class ControlBase : public fxeditor::ControlCore {
 public:
  ControlBase(fxeditor::ControlParent* parent, fx::Prompt* prompt) : fxeditor::ControlCore(parent, prompt) {}

  // Takes the global options into the core (the window calls it before relaying a message).
  void ApplyOptions();

  void NotifyKeyClick(int id) { NotifyValueChanged(id); }
  void NotifyChange(int id, int code) { NotifyKeyChange(id, code); }
  void SetChanged(int on) { SetCommitPending(on); }
  int Changed() const { return commitPending; }
  void RequestUndoStep(int lParam, int wParam) { NotifyCommit(lParam, wParam); }
  void CommitChange() { FlushCommit(); }
  // Keyframing on, or the keys cleared after the question when ConfirmDelete is on.
  void ToggleKeyframes(int id, int* keyState);
  // The standard LED click; nothing unless `ledOn` and a key-state word.
  void LedClick(int id, int* keyState, bool ledOn);
  // The standard right click: clears the keys of a keyframed parameter when
  // the point lies on the LED. Returns whether it applied.
  bool RightClick(bool onLed, int id, int* keyState);
};

}  // namespace mapwipe
