/*
 * Keeps a transport bar's current frame, writes its times and paces its playback without knowing
 * any window. During playback a tick adds the clock time since the last tick to a debt, and every
 * frame stepped pays back one frame's duration. Frames that are shown move the slider and the
 * effect and notify the parent; when the debt grows too large, frames can be stepped over in
 * pairs. Frame limits come from SetEffect, so it must be called again when the frame count
 * changes. Without an effect the slider still moves, but nothing is sent for the frames.
 */
#include "mapwipe/editor/transport_rules.h"

#include <algorithm>

#include "mapfx/editor/navigator/time_code.h"
#include "mapwipe/core/effect.h"
#include "mapwipe/effect/wipe.h"
#include "platform/base/saturate.h"

namespace mapwipe {
namespace {

// Editor messages (WM_USER + 2 and + 4).
constexpr unsigned kSelectionMsg = 0x400 + 2, kTimeMsg = 0x400 + 4;

// Dropping frames subtracts one frame's time at a time; a frame rate so
// high that the subtraction stops counting ends the loop here.
constexpr long kMaxDroppedPairs = 1L << 20;

bool TimeCodeWanted() { return Options().timeDisplay == 0; }

}  // namespace

TransportWords& Transport() {
  static TransportWords words;
  return words;
}

TransportModel::TransportModel(TransportView& view, fxnavigator::Clock& clock, fxnavigator::Timers& timers)
    : view_(view), clock_(clock), timers_(timers), timeCode_(TimeCodeWanted()) {
  Transport().playing = 0;
}

void TransportModel::SetEffect(CFxEffect* effect) {
  if (!effect) return;
  effect_ = effect;
  last_ = std::max(effect_->GetFrameCount() - 1, 0);
  view_.SetSliderRange(last_);
  // Progress is scaled by the last frame and not by the count, so 1.0 lands on a real frame: with
  // 100 frames, 1.0 * 99 = 99.
  current_ = fx::TruncSat(effect_->GetProgress() * last_, 0, last_);
  view_.MoveSlider(current_);
}

void TransportModel::Refresh(int reason) {
  if (reason != kTimeMsg && reason != kSelectionMsg) return;
  if (!effect_) return;
  current_ = std::clamp(effect_->GetCurrentFrame(), 0, last_);
  view_.MoveSlider(current_);
  UpdateTimeText();
}

void TransportModel::UpdateTimeText() {
  if (!effect_) return;
  const int rate = fxnavigator::GuardedRate(effect_->GetFrameRate());
  // The option is compared at every update because it can change elsewhere. The view hears of a
  // change before the texts, so both are already written in the new mode.
  if (TimeCodeWanted() != timeCode_) {
    timeCode_ = !timeCode_;
    view_.SetTimeMode(timeCode_, rate);
  }
  view_.ShowTimes(fxnavigator::TimeText(effect_->GetCurrentFrame(), rate, timeCode_),
                  fxnavigator::TimeText(effect_->GetFrameCount(), rate, timeCode_));
}

void TransportModel::TimeEdited(const std::string& text) {
  if (!effect_) return;
  const int frame = fxnavigator::TypedFrame(text, timeCode_, effect_->GetFrameRate(), effect_->GetFrameCount());
  // A negative frame means the text gave no frame to go to; the effect stays put and the parent
  // hears nothing.
  if (frame < 0) return;
  effect_->SetCurrentFrame(frame);
  view_.NotifyParent(kTimeMsg, 2, 0);
}

void TransportModel::TimeFieldLeft() { view_.NotifyParent(kTimeMsg, 0, 0); }

// At either end the buttons pass the current frame again, so the effect is set and the parent told
// even when the frame does not change.
void TransportModel::GoTo(int frame) {
  current_ = frame;
  view_.MoveSlider(current_);
  if (!effect_) return;
  effect_->SetCurrentFrame(current_);
  view_.NotifyParent(kTimeMsg, 2, 0);
  UpdateTimeText();
}

void TransportModel::FirstFrame() { GoTo(0); }
void TransportModel::PreviousFrame() { GoTo(current_ > 0 ? current_ - 1 : current_); }
void TransportModel::NextFrame() { GoTo(current_ < last_ ? current_ + 1 : current_); }
void TransportModel::LastFrame() { GoTo(last_ > 0 ? last_ : current_); }

void TransportModel::Play(int buttonState, fxnavigator::ModifierKeys keys, bool fromShortcut) {
  const int interval = fxnavigator::PlayInterval(effect_ ? effect_->GetFrameRate() : 0);
  playing_ = buttonState & 3;
  Transport().playing = playing_;
  if (playing_ != 1) {
    if (timer_) timers_.Kill(timer_);
    timer_ = 0;
    skip_ = 0;
    // The effect is put on the bar's frame and the parent told with lParam 0. That makes the
    // editor refresh the views it left alone if playback ran with their updating off.
    if (effect_) effect_->SetCurrentFrame(current_);
    view_.NotifyParent(kTimeMsg, 2, 0);
    return;
  }
  // The first tick takes its own time as the starting point, so time spent stopped is not counted
  // as lag.
  counting_ = false;
  lastCount_ = 0;
  debt_ = 0;
  const EditorOptions& o = Options();
  uiUpdates_ = !o.PreviewNoUpdateUI;
  sourceUpdates_ = !o.PreviewNoUpdateSource;
  everyFrame_ = !o.PreviewDropFrame;
  // Held keys reverse the options for this playback alone. The options went through ! above, so
  // the words are 0 or 1 and ^= 1 is a plain toggle.
  if (keys.alt && !fromShortcut) uiUpdates_ ^= 1;
  if (keys.shift) sourceUpdates_ ^= 1;
  if (keys.ctrl) everyFrame_ ^= 1;
  // Pressing play during playback replaces the timer, so two never run at once.
  if (timer_) timers_.Kill(timer_);
  timer_ = timers_.Start(1, interval);
}

bool TransportModel::Step() {
  if (current_ >= last_) {
    current_ = 0;
    phase_ ^= 1;
    return true;
  }
  ++current_;
  return false;
}

void TransportModel::ShowAdvance(bool first, float f, float h) {
  Step();
  debt_ -= f;
  // When more than h behind, one of a tick's two frames goes without rendering: the first in phase
  // 1, the second in phase 0. Frame 0 is never skipped.
  skip_ = debt_ > h && current_ != 0 && phase_ == (first ? 1 : 0);
  view_.MoveSlider(current_);
  if (!effect_) return;
  const bool hold = skip_ || !sourceUpdates_;
  const int autoRender = effect_->GetAutoRender();
  // Rendering is off only while the frame is set and the parent told; the earlier setting is put
  // back below.
  if (hold) effect_->SetAutoRender(0);
  effect_->SetCurrentFrame(current_);
  view_.NotifyParent(kTimeMsg, 2, FrameLParam());
  if (hold) effect_->SetAutoRender(autoRender);
}

// Pairs of frames are stepped over, not shown, until the debt is three
// frame durations or less; the wraps to frame 0 they pass are told once.
void TransportModel::DropFrames(float f, float h) {
  bool wrapped = false;
  long pairs = 0;
  do {
    wrapped |= Step();
    debt_ -= f;
    wrapped |= Step();
    debt_ -= f;
  } while (debt_ > 3 * h && ++pairs < kMaxDroppedPairs);
  // Still above the limit only if the pair count ended the loop; the rest is forgiven so that it
  // does not pile up.
  if (debt_ > 3 * h) debt_ = 3 * h;
  if (wrapped && effect_) {
    effect_->SetCurrentFrame(0);
    view_.NotifyParent(kTimeMsg, 2, FrameLParam());
  }
}

void TransportModel::Tick() {
  ++ticks_;
  if (playing_ != 1) {
    UpdateTimeText();
    return;
  }
  const int rate = fxnavigator::TickRate(effect_ ? effect_->GetFrameRate() : 0);
  // At 30 frames a second f is 1/30 and h is 0.1 seconds, three frames' time. The limits of 2 * h
  // and 3 * h are then 0.2 and 0.3 seconds.
  const float f = 1.0f / static_cast<float>(rate), h = 3.0f / static_cast<float>(rate);
  const bool holdUpdate = !uiUpdates_ && effect_;
  const int autoUpdate = effect_ ? effect_->GetAutoUpdate() : 0;
  if (holdUpdate) effect_->SetAutoUpdate(0);

  const int64_t frequency = clock_.Frequency(), now = clock_.Count();
  if (!counting_) {
    lastCount_ = now;
    counting_ = true;
  }
  const double elapsed = frequency > 0 ? static_cast<double>(now - lastCount_) / static_cast<double>(frequency) : 0;
  // A long stall counts as one second at most, and a clock that jumps back cannot take off more
  // than that.
  debt_ += static_cast<float>(std::clamp(elapsed, -1.0, 1.0));
  lastCount_ = now;
  debt_ = std::clamp(debt_, -0.1f, 10.0f);

  // Ticks 7, 15, 23 and so on can be left out. Their time is already in the debt, so later ticks
  // still make up for it.
  if ((ticks_ & 7) == 7 && debt_ > 2 * h) {  // behind: this tick is left out
    if (holdUpdate) effect_->SetAutoUpdate(autoUpdate);
    return;
  }
  ++Transport().frameTicks;
  ShowAdvance(true, f, h);
  ShowAdvance(false, f, h);
  if (!everyFrame_ && debt_ > 2 * h) DropFrames(f, h);
  if (holdUpdate) effect_->SetAutoUpdate(autoUpdate);
  UpdateTimeText();
}

bool TransportModel::TooltipsChanged(bool& active) {
  const int now = Options().Tooltips;
  if (now == tooltipsShown_) return false;
  tooltipsShown_ = now;
  active = now != 0;
  return true;
}

}  // namespace mapwipe
