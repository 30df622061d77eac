/*
 * Keeps a slider's track position, edit text and bound number in step. It holds two numbers:
 * value_, which is committed, and shown_, the truncated form for the edit box. Track moves, typed
 * text and reloads each set both, and Commit sends value_ to the bound variable. The small variant
 * differs in that it tracks typing, never flushes and handles its own key state.
 */
#include "mapfx/editor/controls/slider_model.h"

#include <climits>

#include "mapfx/editor/controls/typed_value.h"
#include "platform/base/number_text.h"

namespace fxeditor {

// Casting an out-of-range double to int is undefined, so the ends are tested first. The negated
// comparison also sends NaN to INT_MIN.
int SaturatingTrunc(double v) {
  if (!(v > static_cast<double>(INT_MIN))) return INT_MIN;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

SliderModel::SliderModel(ControlCore& core, const SliderFields& def, bool small) : core_(core), def_(def), small_(small) {
  core_.controlID = def.controlID;
  value_ = shown_ = HoldToLimits(def.initialValue);
}

double SliderModel::HoldToLimits(double v) const {
  // Negated so that NaN becomes the lower limit.
  if (!(v >= def_.lowerLimit)) v = def_.lowerLimit;
  if (v > def_.upperLimit) v = def_.upperLimit;
  return v;
}

double SliderModel::ValueOfPosition(int p) const {
  return def_.trackMin + ((def_.trackMax - def_.trackMin) / def_.steps) * p;
}

int SliderModel::PositionOf(double v) const {
  const int p = SaturatingTrunc((v - def_.trackMin) / (def_.trackMax - def_.trackMin) * def_.steps);
  if (small_) return p;
  return p < 0 ? 0 : p > def_.steps ? def_.steps : p;
}

// `decimals` is a multiplier, not a digit count: with 100, 3.14159 becomes 314 and then 3.14.
// Digits are cut, not rounded.
double SliderModel::ShownOf(double v) const {
  return static_cast<double>(SaturatingTrunc(def_.decimals * v)) / def_.decimals;
}

std::string SliderModel::Text() const { return fx::FormatGeneral(shown_, 15); }

int SliderModel::LowerLimitPosition() const {
  return SaturatingTrunc(def_.steps * ((def_.lowerLimit - def_.trackMin) / (def_.trackMax - def_.trackMin)));
}

int SliderModel::UpperLimitPosition() const {
  return SaturatingTrunc(def_.steps * ((def_.upperLimit - def_.trackMin) / (def_.trackMax - def_.trackMin)));
}

void SliderModel::Commit() { CommitDouble(core_, def_.valuePtr, def_.valueType, value_, def_.changeThreshold, !small_); }

void SliderModel::OnTrack(int position, int code) {
  if (small_) typing_ = false;
  value_ = ValueOfPosition(position);
  shown_ = ShownOf(value_);
  Commit();
  if (!small_ && code == 8) core_.FlushCommit();
}

SliderModel::Typed SliderModel::OnEditChange(std::string_view text) {
  // Set before the checks, so empty or half-typed text counts as typing too. Rejected text leaves
  // the last good value in place.
  if (small_) typing_ = true;
  if (text.empty()) return Typed::Empty;
  if (!fx::IsNumberText(text)) return Typed::NotANumber;
  value_ = shown_ = HoldToLimits(fx::ParseLeadingNumber(text));
  if (def_.liveTyping) Commit();
  return Typed::Taken;
}

void SliderModel::OnEditKillFocus() {
  typing_ = false;
  // Starts from shown_, so the number committed is the one the user sees: 3.14159 shown as 3.14 is
  // stored as 3.14.
  value_ = HoldToLimits(shown_);
  shown_ = ShownOf(value_);
  Commit();
  if (!small_) core_.FlushCommit();
}

bool SliderModel::UpdateValue() {
  if (!def_.valuePtr) return false;
  // An unknown type returns before anything is read, and the old value stays.
  if (def_.valueType < 1 || def_.valueType > 8) return false;
  value_ = HoldToLimits(ReadTypedValue(def_.valuePtr, def_.valueType));
  shown_ = ShownOf(value_);
  return true;
}

void SliderModel::OnLedClicked() {
  if (!small_) {
    if (def_.keyLed) core_.LedClicked(core_.controlID, def_.keyState);
    return;
  }
  int* keyState = def_.keyState;
  // A click selects only a key that is already keyframed.
  if (!keyState || !(*keyState & kKeyframedBit)) return;
  *keyState |= kSelectedBit;
  core_.NotifyKeyChange(core_.controlID, kKeySelect);
}

bool SliderModel::OnContextMenu(bool onLed) {
  if (!small_) return def_.keyLed && core_.LedRightClicked(onLed, core_.controlID, def_.keyState);
  if (!def_.keyLed || !def_.keyState) return false;
  core_.ToggleKeyframed(core_.controlID, def_.keyState);
  return true;
}

}  // namespace fxeditor
