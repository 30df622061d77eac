// The wipe's offset control (X and Y in -1..1 on a pad, two fields, two key
// LEDs, a reset button) apart from its window. Every value notice carries
// the X parameter id; a change below the threshold on both axes is not
// written but still noticed.
#pragma once

#include <string>
#include <string_view>

#include "mapwipe/controls/control_base.h"
#include "mapwipe/controls/definitions.h"

namespace mapwipe {

class ShadowOffsetModel {
 public:
  ShadowOffsetModel(ControlBase& core, const CFxShadowDef& def);
  double X() const { return x_; }
  double Y() const { return y_; }
  // "%4.2lf"
  std::string XText() const;
  std::string YText() const;

  enum class Typed { NotANumber, Unchanged, Taken };
  // A change of the X (axis 0) or Y (axis 1) field; NotANumber asks for the message.
  Typed OnChange(int axis, std::string_view text);
  // Leaving a field: the number held to -1..1 taken when it differs, the gesture ended; the field's new text.
  std::string OnKillFocus(int axis, std::string_view text);
  // The pad: moved to (x, y), or released.
  void OnPad(double x, double y, bool released);
  // Both to 0; nothing when they were 0 already. True when it moved.
  bool OnReset();
  bool UpdateValue();
  void OnLedClick(int axis);
  bool OnContextMenu(bool onX, bool onY);

 private:
  void CommitValue();
  double& Axis(int axis) { return axis ? y_ : x_; }

  ControlBase& core_;
  CFxShadowDef def_;
  double x_, y_;
};

}  // namespace mapwipe
