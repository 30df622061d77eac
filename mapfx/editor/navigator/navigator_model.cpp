/*
 * Keeps the current frame in step with the effect, the slider and the editor window, and paces
 * playback against a clock. User moves go through GoTo, which sets the effect's frame before it
 * notifies the parent, while Refresh takes the frame from the effect without notifying. Play reads
 * the options and starts the timer; Tick then adds the elapsed time to lag_, and each shown frame
 * takes one frame's time off it. SetEffect must run with `bound` set before the frame range is
 * right, since last_ is assigned nowhere else.
 */
#include "mapfx/editor/navigator/navigator_model.h"

#include <algorithm>
#include <cmath>

#include "mapfx/core/effect/effect.h"
#include "mapfx/editor/navigator/time_code.h"

namespace fxnavigator {

void NavigatorModel::SetEffect(CFxEffect* effect, bool bound) {
  if (!effect) return;
  effect_ = effect;
  if (!bound) return;
  // Frames count from 0, so 11 frames give last_ 10 and a progress of 0.6 becomes frame 6; a count
  // of 0 still leaves frame 0.
  last_ = std::max(effect_->GetFrameCount() - 1, 0);
  view_.SetSliderRange(last_);
  current_ = std::clamp(static_cast<int>(effect_->GetProgress() * last_), 0, last_);
  view_.MoveSlider(current_);
}

void NavigatorModel::Refresh(int reason) {
  if (!effect_ || (reason != kMsgKeysChanged && reason != kMsgFrameChanged)) return;
  current_ = std::clamp(effect_->GetCurrentFrame(), 0, last_);
  view_.MoveSlider(current_);
  UpdateTimeText();
}

void NavigatorModel::UpdateTimeText() {
  if (!effect_) return;
  // The effect's time-display word: 0 shows the time code.
  const bool timeCode = effect_->timeDisplay == 0;
  const int rate = GuardedRate(effect_->GetFrameRate());
  // The view's mode is set only when it changes, and before ShowTimes, so that the text fits the
  // field's mask.
  if (timeCode != timeCode_) {
    view_.SetTimeMode(timeCode, rate);
    timeCode_ = timeCode;
  }
  view_.ShowTimes(TimeText(current_, rate, timeCode_), TimeText(effect_->GetFrameCount(), rate, timeCode_));
}

void NavigatorModel::TimeEdited(const std::string& text) {
  if (!effect_) return;
  const int frame = TypedFrame(text, timeCode_, effect_->GetFrameRate(), effect_->GetFrameCount());
  // A negative frame means the text was not a usable time, such as the incomplete 00:01.
  if (frame < 0) return;
  effect_->SetCurrentFrame(frame);
  view_.NotifyParent(kMsgFrameChanged, 2, 0);
  current_ = std::clamp(effect_->GetCurrentFrame(), 0, last_);
  view_.MoveSlider(current_);
}

// Does not clamp: the callers pass a frame already within 0 to last_.
void NavigatorModel::GoTo(int frame) {
  current_ = frame;
  view_.MoveSlider(current_);
  if (!effect_) return;
  effect_->SetCurrentFrame(current_);
  view_.NotifyParent(kMsgFrameChanged, 2, 0);
  UpdateTimeText();
}

void NavigatorModel::FirstFrame() { GoTo(0); }
void NavigatorModel::PreviousFrame() { GoTo(std::max(current_ - 1, 0)); }
void NavigatorModel::NextFrame() { GoTo(std::min(current_ + 1, last_)); }
void NavigatorModel::LastFrame() { GoTo(last_ > 0 ? last_ : current_); }

void NavigatorModel::SliderMoved(int position) {
  if (position != current_) GoTo(std::clamp(position, 0, last_));
}

void NavigatorModel::PreviousKey() {
  if (!effect_) return;
  const int id = effect_->GetSelectedParamID();
  const int k = effect_->GetCurrentKey(id);
  if (k > 0) effect_->SetCurrentKey(id, k - 1);
  view_.NotifyParent(kMsgKeysChanged, 2, 0);
}

void NavigatorModel::NextKey() {
  if (!effect_) return;
  const int id = effect_->GetSelectedParamID();
  const int k = effect_->GetCurrentKey(id);
  if (k < effect_->GetKeyCount(id) - 1) effect_->SetCurrentKey(id, k + 1);
  view_.NotifyParent(kMsgKeysChanged, 2, 0);
}

void NavigatorModel::AddKey() {
  if (!effect_) return;
  effect_->InsertKeyAtCurrentProgress(1);
  view_.NotifyParent(kMsgKeysChanged, 2, 0);
}

void NavigatorModel::DeleteKey() {
  if (!effect_) return;
  effect_->DeleteCurrentKey(1);
  view_.NotifyParent(kMsgKeysChanged, 2, 0);
}

void NavigatorModel::Play(int buttonState, ModifierKeys keys, bool shortcut) {
  const int rate = GuardedRate(effect_ ? effect_->GetFrameRate() : 0);
  playing_ = buttonState & 3;
  if (playing_ != 1) {
    if (timer_) timers_.Kill(timer_);
    timer_ = 0;
    skipSource_ = 0;
    if (effect_) {
      // Sent with lParam 0 whatever the run's options were, so that the editor catches up with
      // frames dropped or held back while playing.
      effect_->SetCurrentFrame(current_);
      view_.NotifyParent(kMsgFrameChanged, 2, 0);
    }
    return;
  }
  // The first tick only starts the clock, so time before it never counts as lag.
  counting_ = false;
  lastCount_ = 0;
  lag_ = 0;
  updateControls_ = effect_ ? !effect_->PreviewNoUpdateUI : 1;
  updateSource_ = effect_ ? !effect_->PreviewNoUpdateSource : 1;
  keepAll_ = effect_ ? !effect_->PreviewDropFrame : 1;
  // A held key flips its option for this run only: with PreviewNoUpdateUI set, Alt turns 0 into 1.
  if (keys.alt && !shortcut) updateControls_ ^= 1;
  if (keys.shift) updateSource_ ^= 1;
  if (keys.ctrl) keepAll_ ^= 1;
  if (timer_) timers_.Kill(timer_);
  timer_ = timers_.Start(1, PlayInterval(rate));
}

void NavigatorModel::ShowNext(bool second, int needsEvery) {
  const double frame = 1.0 / TickRate(effect_ ? effect_->GetFrameRate() : 0);
  if (current_ >= last_) {
    current_ = 0;
    loopParity_ ^= 1;
    ticks_ = 0;
  } else {
    ++current_;
  }
  lag_ -= frame;
  // While late, one of the two frames of a tick goes without its source: the second at parity 0,
  // the first at parity 1, so the choice changes when playback wraps.
  skipSource_ = needsEvery == 0 && lag_ > 3 * frame && current_ != 0 && loopParity_ == (second ? 0 : 1);
  view_.MoveSlider(current_);
  if (!effect_) return;
  // An effect that needs every frame neither skips nor holds its source (Tick).
  const bool holdSource = skipSource_ || !updateSource_;
  const int autoRender = effect_->GetAutoRender();
  // Auto-render stays off across both calls, so that the parent sees it off during the notice as
  // well; the former value is then put back.
  if (holdSource) effect_->SetAutoRender(0);
  effect_->SetCurrentFrame(current_);
  view_.NotifyParent(kMsgFrameChanged, 2, FrameLParam());
  if (holdSource) effect_->SetAutoRender(autoRender);
}

// Skips frames two at a time until the lag is 9 frames or less. The steps
// are counted, not walked, so a huge frame rate cannot stall the tick; the
// wraps to frame 0 they pass are told once.
void NavigatorModel::DropFrames() {
  const double frame = 1.0 / TickRate(effect_ ? effect_->GetFrameRate() : 0);
  // At 30 frames per second a lag of 26 frames gives (26 - 9) / 2 = 8.5, so 9 pairs are dropped
  // and 8 frames of lag remain.
  const double pairs = std::ceil((lag_ - 9 * frame) / (2 * frame));
  if (!(pairs > 0)) return;
  // The cap keeps the value within int64_t, and the two loops correct rounding so that n is the
  // smallest count that suffices.
  int64_t n = static_cast<int64_t>(std::min(pairs, 1e12));
  while (lag_ - 2 * static_cast<double>(n) * frame > 9 * frame) ++n;
  while (n > 1 && lag_ - 2 * static_cast<double>(n - 1) * frame <= 9 * frame) --n;
  lag_ -= 2 * static_cast<double>(n) * frame;
  const int64_t period = static_cast<int64_t>(last_) + 1;
  const int64_t reached = current_ + 2 * n;
  current_ = static_cast<int>(reached % period);
  if (reached >= period && effect_) {
    effect_->SetCurrentFrame(0);
    view_.NotifyParent(kMsgFrameChanged, 2, FrameLParam());
  }
}

void NavigatorModel::Tick() {
  ++ticks_;
  if (playing_ != 1) {
    UpdateTimeText();
    return;
  }
  const double frame = 1.0 / TickRate(effect_ ? effect_->GetFrameRate() : 0);
  const int needsEvery = effect_ ? effect_->NeedsSourceUpdate() : 0;
  if (needsEvery == 1) updateSource_ = 1;
  const bool holdUpdate = !updateControls_ && effect_;
  const int autoUpdate = effect_ ? effect_->GetAutoUpdate() : 0;
  // Both ways out below must put the former value back.
  if (holdUpdate) effect_->SetAutoUpdate(0);

  const int64_t now = clock_.Count(), frequency = clock_.Frequency();
  if (!counting_) {
    lastCount_ = now;
    counting_ = true;
  }
  const double elapsed = frequency > 0 ? static_cast<double>(now - lastCount_) / static_cast<double>(frequency) : 0;
  // One tick adds at most a second, so a long pause is not caught up in full; being early counts
  // for at most 0.1 s.
  lag_ = std::clamp(lag_ + std::clamp(elapsed, -1.0, 1.0), -0.1, 10.0);
  lastCount_ = now;

  if ((ticks_ & 1) && lag_ > 6 * frame) {  // behind: every odd tick is left out
    if (holdUpdate) effect_->SetAutoUpdate(autoUpdate);
    return;
  }
  ShowNext(false, needsEvery);
  // An effect that needs every frame gets only one per tick while 6 or more frames behind.
  if (needsEvery != 1 || lag_ < 6 * frame) ShowNext(true, needsEvery);
  if (!keepAll_ && lag_ > 6 * frame) DropFrames();
  if (holdUpdate) effect_->SetAutoUpdate(autoUpdate);
  UpdateTimeText();
}

bool NavigatorModel::TooltipsChanged(bool& active) {
  if (!effect_ || effect_->Tooltips == tooltipsShown_) return false;
  tooltipsShown_ = effect_->Tooltips;
  active = tooltipsShown_ != 0;
  return true;
}

}  // namespace fxnavigator
