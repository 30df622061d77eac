// The keyframe navigator's rules apart from its window: the current frame
// and its read-out, moving through the frames and keys, and playing, paced
// by a clock and ticked by a timer that both come from outside.
#pragma once

#include <cstdint>
#include <string>

class CFxEffect;

namespace fxnavigator {

// Messages to the editor window (WM_USER + 2, 4, 5, 6).
enum : unsigned {
  kMsgKeysChanged = 0x400 + 2,
  kMsgFrameChanged = 0x400 + 4,
  kMsgKeyCommand = 0x400 + 5,
  kMsgWindowCommand = 0x400 + 6,
};

// Performance counter: a count and counts per second.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t Count() = 0;
  virtual int64_t Frequency() = 0;
};

// The play timer (timer 1 of the window); Start returns its id, 0 on failure.
class Timers {
 public:
  virtual ~Timers() = default;
  virtual uintptr_t Start(int id, int milliseconds) = 0;
  virtual void Kill(uintptr_t id) = 0;
};

// What the window shows and sends for the model.
class NavigatorView {
 public:
  virtual ~NavigatorView() = default;
  virtual void NotifyParent(unsigned msg, intptr_t wp, intptr_t lp) = 0;
  virtual void SetSliderRange(int last) = 0;
  virtual void MoveSlider(int frame) = 0;
  // The time field's mask: time code at `rate`, or frame numbers.
  virtual void SetTimeMode(bool timeCode, int rate) = 0;
  virtual void ShowTimes(const std::string& time, const std::string& duration) = 0;
};

struct ModifierKeys {
  bool alt = false, shift = false, ctrl = false;
};

class NavigatorModel {
 public:
  NavigatorModel(NavigatorView& view, Clock& clock, Timers& timers) : view_(view), clock_(clock), timers_(timers) {}

  // Binds the effect (null: nothing); `bound` = the window exists, so the
  // frame count, slider and current frame follow the effect.
  void SetEffect(CFxEffect* effect, bool bound);
  CFxEffect* Effect() const { return effect_; }
  // The editor's reasons 1026 and 1028 take the effect's current frame.
  void Refresh(int reason);
  void UpdateTimeText();
  void TimeEdited(const std::string& text);

  void FirstFrame();
  void PreviousFrame();
  void NextFrame();
  void LastFrame();
  // A slider notification other than thumb position and end of scroll.
  void SliderMoved(int position);
  void PreviousKey();
  void NextKey();
  void AddKey();
  void DeleteKey();

  // The play command with the play button's state; `shortcut` = started by
  // the Alt+X button, so the held Alt does not toggle the controls' updating.
  void Play(int buttonState, ModifierKeys keys, bool shortcut);
  void Tick();

  // Whether the tooltips must be switched: returns true with `active` when
  // the effect's "Tooltips" option differs from what was applied last.
  bool TooltipsChanged(bool& active);

  int CurrentFrame() const { return current_; }
  int Last() const { return last_; }
  int Playing() const { return playing_; }
  uintptr_t TimerID() const { return timer_; }
  int TickCount() const { return ticks_; }
  int LoopParity() const { return loopParity_; }
  int SkipSource() const { return skipSource_; }
  double Lag() const { return lag_; }
  bool TimeCodeMode() const { return timeCode_; }
  int UpdateControls() const { return updateControls_; }
  int UpdateSource() const { return updateSource_; }
  int KeepAllFrames() const { return keepAll_; }

 private:
  void GoTo(int frame);
  void ShowNext(bool second, int needsEvery);
  void DropFrames();
  intptr_t FrameLParam() const { return updateControls_ ? 0 : 1; }

  NavigatorView& view_;
  Clock& clock_;
  Timers& timers_;
  CFxEffect* effect_ = nullptr;
  int64_t lastCount_ = 0;
  bool counting_ = false;
  double lag_ = 0;
  int loopParity_ = 0;
  int skipSource_ = 0;
  int playing_ = 0;
  uintptr_t timer_ = 0;
  int ticks_ = 0;
  int last_ = 1;
  int current_ = 0;
  int updateControls_ = 1, updateSource_ = 1, keepAll_ = 1;
  bool timeCode_ = true;
  int tooltipsShown_ = 1;
};

}  // namespace fxnavigator
