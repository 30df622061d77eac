// What both transport windows share: the time field and the duration
// read-out, playing with the held modifier keys, and the tooltips that
// follow the "Tooltips" option.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "mapfx/editor/navigator/navigator_model.h"
#include "mapfx/editor/widgets/win/mask_edit_win.h"
#include "platform/winui/controls.h"

namespace fxnavigator {

class TimeFields {
 public:
  fxwidgets::CMaskEdit time, duration;

  // The time field's mask: time code at `rate`, or frame numbers.
  void SetMode(bool timeCode, int rate) {
    Write([&] {
      if (timeCode) {
        time.SetMask("00:00:00", "__:__:__", nullptr);
        time.SetTimecode(1, rate);
      } else {
        time.SetMask(nullptr, nullptr, "0123456789");
        time.SetTimecode(0, 30);
      }
    });
  }
  // The mask a new window starts with in time-code mode.
  void SetOpeningMode() {
    Write([&] {
      time.SetMask("00:00:00", "__:__:__", "0123456789:");
      time.SetTimecode(1, 25);
    });
  }
  void Show(const std::string& now, const std::string& length) {
    Write([&] {
      time.SetText(now);
      duration.SetText(length);
    });
  }
  // Runs f as the window's own writing, which the time field's change
  // notifications then leave alone.
  template <class F>
  void Write(F&& f) {
    writing_ = true;
    f();
    writing_ = false;
  }
  bool Writing() const { return writing_; }

 private:
  bool writing_ = false;
};

// The model's play command with the play button's state and the keys held
// now; `shortcut` (the Alt+X start) is used once and cleared.
template <class Model>
void PlayWithKeys(Model& model, int buttonState, const std::function<bool(int)>& keyDown, int& shortcut) {
  const ModifierKeys keys{keyDown(VK_MENU), keyDown(VK_SHIFT), keyDown(VK_CONTROL)};
  model.Play(buttonState, keys, shortcut != 0);
  shortcut = 0;
}

// Switches the tooltips when the model's option changed since last applied.
template <class Model>
void SyncTooltips(winui::Tooltip& tips, Model& model) {
  bool active = false;
  if (!tips.hwnd() || !model.TooltipsChanged(active)) return;
  if (!active) tips.Pop();
  tips.Activate(active);
}

}  // namespace fxnavigator
