// Value, track position and edit text of the slider controls, and their
// commit rule. One model serves both: the slider (track bar, one 1031 per
// gesture) and the small slider (thumbwheel, no 1031, its typing flag).
//
// With a, b the track range, n the steps, m the decimals multiplier:
//   position of v   p = trunc((v - a) / (b - a) x n), saturated to the int range (NaN: 0);
//                   the slider then holds it to 0..n, the small slider leaves that to its wheel
//   value of p      a + ((b - a) / n) x p; a value from the track is not held to the limits
//   holding         v not at least lo (NaN too) gives lo, then above hi gives hi
//   shown value     trunc(m x v) saturated to 32 bits, divided by m; printed "%.15g"
#pragma once

#include <string>
#include <string_view>

#include "mapfx/editor/controls/control_core.h"
#include "mapfx/editor/controls/definitions.h"

namespace fxeditor {

// Truncation toward zero held to the int range in double first; NaN gives INT_MIN.
int SaturatingTrunc(double v);

class SliderModel {
 public:
  // `small`: the thumbwheel variant.
  SliderModel(ControlCore& core, const SliderFields& def, bool small);

  const SliderFields& Def() const { return def_; }
  double Value() const { return value_; }
  double Shown() const { return shown_; }
  bool Typing() const { return typing_; }

  double HoldToLimits(double v) const;
  double ValueOfPosition(int p) const;
  int PositionOf(double v) const;  // held to 0..n for the slider
  double ShownOf(double v) const;
  std::string Text() const;  // the edit box's text for the shown value
  int Position() const { return PositionOf(value_); }
  // The small slider's wheel limits, as positions.
  int LowerLimitPosition() const;
  int UpperLimitPosition() const;

  // Every scroll notification of the track with its position and scroll code.
  void OnTrack(int position, int code);
  enum class Typed { Empty, NotANumber, Taken };
  // A change of the edit text; on NotANumber the window shows kNotANumber.
  Typed OnEditChange(std::string_view text);
  void OnEditKillFocus();
  // Shows the bound value; returns false when the value type is not readable.
  bool UpdateValue();
  void ClearTyping() { typing_ = false; }
  // The LED click: the slider's is the shared rule, the small slider only selects.
  void OnLedClicked();
  // A right click; `onLed` whether it lies on the LED (the small slider takes it anywhere).
  bool OnContextMenu(bool onLed);

 private:
  void Commit();

  ControlCore& core_;
  SliderFields def_;
  bool small_;
  double value_ = 0;
  double shown_ = 0;
  bool typing_ = false;
};

}  // namespace fxeditor
