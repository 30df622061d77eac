// The portable heart of every parameter control: its two ids, the option
// flags the effect pushes into it, the commit bookkeeping, the three messages
// to the parent and the key LED rule. The window classes own one and give it
// their parent as a message sink.
//
// Messages to the immediate parent (sent, not posted):
//   1025 (wParam 3, lParam control id)   a value changed, or a command button was pressed
//   1029 (wParam control id, lParam code) key change: 1 select, 2 deselect, 3 make keyframed, 4 clear keys
//   1031 (wParam 0, lParam control id)   an edit gesture ended (lParam 0 after a key-mode change)
#pragma once

#include <cstdint>

#include "platform/base/prompt.h"

namespace fxeditor {

inline constexpr unsigned kMsgValueChanged = 1025;
inline constexpr unsigned kMsgKeyChange = 1029;
inline constexpr unsigned kMsgCommit = 1031;

enum KeyCode : int { kKeySelect = 1, kKeyDeselect = 2, kKeyMakeKeyframed = 3, kKeyClear = 4 };

// Bits of a parameter's key-state word.
inline constexpr int kKeyframedBit = 1;
inline constexpr int kSelectedBit = 2;
inline constexpr int kKeyHereBit = 4;

inline constexpr const char* kLedTip = "Click to set keyframes. Right-click to clear.";
inline constexpr const char* kNotANumber = "Please enter a number.";

// A rectangle in pixels of a window's client area.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Where a control's messages go: the parent window.
class ControlParent {
 public:
  virtual ~ControlParent() = default;
  virtual bool Exists() const = 0;
  virtual void Send(unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
};

// One 14 x 14 cell of the LED strip: column by state, row by a key on this frame.
struct LedCell {
  int row;    // 14, or 42 with a key on the current frame
  int state;  // 0 selected, 1 keyframed, 2 static
};
LedCell LedCellFor(int keyState);

class ControlCore {
 public:
  // `prompt` asks the clear-keyframes question; null answers Cancel.
  ControlCore(ControlParent* parent, fx::Prompt* prompt) : parent_(parent), prompt_(prompt) {}

  int controlID = 0;
  int paramID = 0;
  int destroyed = 0;
  int tooltipsEnabled = 1;
  int confirmClearing = 1;
  int tooltipsApplied = 1;
  int commitPending = 0;

  void NotifyValueChanged(int id);
  void NotifyKeyChange(int id, int code);
  void NotifyCommit(int lParam, int wParam);
  void FlushCommit();
  void SetCommitPending(int on) { commitPending = on; }

  // The key-mode switch: makes a static parameter keyframed (code 3), or
  // clears a keyframed one (code 4) after the question when confirmation is
  // on; then 1031 (0, 0). A cancelled question changes and sends nothing.
  void ToggleKeyframed(int id, int* keyState);
  // A left click on the LED: keyframed on a static parameter, else select or deselect.
  void LedClicked(int id, int* keyState);
  // A right click; `onLed` when its screen point lies inside the LED window.
  // Clears the keys of a keyframed parameter; returns whether the click applied.
  bool LedRightClicked(bool onLed, int id, int* keyState);

  // Tooltip state before a message is relayed: what the window must do.
  struct TooltipSync {
    bool changed;   // activate or deactivate the tooltip window to `active`
    bool popFirst;  // hide a visible tip first
    bool active;
  };
  TooltipSync SyncTooltips();

  ControlParent* Parent() const { return parent_; }

 private:
  ControlParent* parent_;
  fx::Prompt* prompt_;
};

// "Writing a change" for a value read and compared as a double: writes and
// notifies when the bound value differs from `value` by at least `threshold`.
// Unbound, it only notifies. Returns whether the bound value was written.
bool CommitDouble(ControlCore& core, void* bound, int type, double value, double threshold, bool setPending);

}  // namespace fxeditor
