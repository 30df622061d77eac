// The wipe's frame transport bar apart from its window: the current frame
// and its read-out, the frame buttons, the typed time and playback paced by
// a clock and ticked by a timer that both come from outside (the map-driven
// navigator's Clock and Timers). Where it differs from the map-driven
// navigator: the time display and the preview options are process-wide
// words; a lagging bar leaves out every eighth tick; a frame dropped past the
// last frame flips the phase too; the time read-out shows the effect's frame.
#pragma once

#include <cstdint>
#include <string>

#include "mapfx/editor/navigator/navigator_model.h"

namespace mapwipe {

class CFxEffect;

// Process-wide: the playing word mirrors the play mode of the last bar that
// played or stopped; `frameTicks` counts every tick that advanced frames.
struct TransportWords {
  int playing = 0;
  long frameTicks = 0;
};
TransportWords& Transport();

// What the window shows and sends for the model: the navigator's.
using TransportView = fxnavigator::NavigatorView;

class TransportModel {
 public:
  TransportModel(TransportView& view, fxnavigator::Clock& clock, fxnavigator::Timers& timers);

  // Nothing for null. The last frame is the frame count - 1, at least 0.
  void SetEffect(CFxEffect* effect);
  CFxEffect* Effect() const { return effect_; }
  // Reasons 1026 and 1028 take the effect's current frame.
  void Refresh(int reason);
  void UpdateTimeText();
  // The time field's text changed: the effect moves to the frame it names.
  void TimeEdited(const std::string& text);
  void TimeFieldLeft();

  void FirstFrame();
  void PreviousFrame();
  void NextFrame();
  void LastFrame();

  // The play command with the play button's state; `fromShortcut` = started
  // by the Alt+X button, so the held Alt does not toggle the controls' updating.
  void Play(int buttonState, fxnavigator::ModifierKeys keys, bool fromShortcut);
  void Tick();

  // Whether the tooltips must be switched: true with `active` when the
  // "Tooltips" option differs from what was applied last.
  bool TooltipsChanged(bool& active);

  int CurrentFrame() const { return current_; }
  int Last() const { return last_; }
  int Playing() const { return playing_; }
  uintptr_t TimerID() const { return timer_; }
  int TickCount() const { return ticks_; }
  int Phase() const { return phase_; }
  int Skip() const { return skip_; }
  float Debt() const { return debt_; }
  bool TimeCodeMode() const { return timeCode_; }
  int UiUpdates() const { return uiUpdates_; }
  int SourceUpdates() const { return sourceUpdates_; }
  int EveryFrame() const { return everyFrame_; }

 private:
  void GoTo(int frame);
  // One frame on, wrapping to 0 with the phase flipped; true on a wrap.
  bool Step();
  void ShowAdvance(bool first, float f, float h);
  void DropFrames(float f, float h);
  intptr_t FrameLParam() const { return uiUpdates_ ? 0 : 1; }

  TransportView& view_;
  fxnavigator::Clock& clock_;
  fxnavigator::Timers& timers_;
  CFxEffect* effect_ = nullptr;
  int last_ = 1;
  int current_ = 0;
  int playing_ = 0;
  uintptr_t timer_ = 0;
  int ticks_ = 0;
  int uiUpdates_ = 1, sourceUpdates_ = 1, everyFrame_ = 1;
  bool timeCode_;
  int tooltipsShown_ = 1;
  bool counting_ = false;
  int64_t lastCount_ = 0;
  float debt_ = 0;
  int phase_ = 0;
  int skip_ = 0;
};

}  // namespace mapwipe
