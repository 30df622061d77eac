// Values of the drop-down list, option and offset controls and their commit
// rules; the window classes show what these hold.
#pragma once

#include <string>
#include <string_view>

#include "mapfx/editor/controls/control_core.h"
#include "mapfx/editor/controls/definitions.h"

namespace fxeditor {

// Drop-down list: list position p shows item text count - 1 - p; the bound value is the position.
class ComboModel {
 public:
  ComboModel(ControlCore& core, const CFxComboDef& def);
  int Position() const { return position_; }
  int Count() const { return def_.itemCount; }
  // The text of list line p (null outside the list).
  const char* LineText(int p) const;
  // The line selected at creation, or -1 for none.
  int InitialSelection() const { return def_.defaultRow < def_.itemCount ? def_.defaultRow : -1; }
  // A line chosen by the user; false when it is outside the list.
  bool OnSelect(int p);
  // Reads the bound value; returns whether the position changed (the list must select it).
  bool UpdateValue();

 private:
  ControlCore& core_;
  CFxComboDef def_;
  int position_ = 0;
};

// Option: the state is bit 0; a commit always writes and notifies.
class OptionModel {
 public:
  OptionModel(ControlCore& core, const CFxOptionDef& def);
  int State() const { return state_; }
  bool HasPictures() const { return def_.offPicture && def_.onPicture; }
  // The picture button's tip, or null.
  const char* Tip() const;
  void OnClicked(int checked);
  bool UpdateValue();

 private:
  ControlCore& core_;
  CFxOptionDef def_;
  int state_ = 0;
};

// Offset: x and y in -1..1 of the pad, each with its edit box and key LED.
// Values changes are reported with the x id. A commit notifies only when it
// wrote a value (a change of at least the threshold on either axis).
class ShadowModel {
 public:
  ShadowModel(ControlCore& core, const CFxShadowDef& def);
  double X() const { return x_; }
  double Y() const { return y_; }
  static std::string Format(double v);  // "%4.2lf"
  std::string XText() const { return Format(x_); }
  std::string YText() const { return Format(y_); }
  // The pad moved (held to -1..1 by the pad) or was released (`released`).
  void OnPad(double x, double y, bool released);
  void OnReset();
  enum class Typed { NotANumber, Unchanged, Taken };
  // Typing in the x (axis 0) or y (axis 1) box.
  Typed OnEditChange(int axis, std::string_view text);
  // Leaving a box: reads the leading number, held; returns the text to show.
  std::string OnEditKillFocus(int axis, std::string_view text);
  bool UpdateValue();
  // LED rules per axis: 0 x, 1 y.
  void OnLedClicked(int axis);
  bool OnContextMenu(bool onX, bool onY);
  const CFxShadowDef& Def() const { return def_; }

 private:
  void Commit();
  double& Axis(int axis) { return axis ? y_ : x_; }

  ControlCore& core_;
  CFxShadowDef def_;
  double y_ = 0, x_ = 0;
};

}  // namespace fxeditor
