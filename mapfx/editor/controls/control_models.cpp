/*
 * Holds the state of the list, option and offset controls and moves it to and from bound
 * variables. User input updates the held state first, then writes, notifies and marks a commit
 * pending, which FlushCommit sends when the gesture ends. UpdateValue goes the other way, from
 * variable to held state, and sends nothing.
 */
#include "mapfx/editor/controls/control_models.h"

#include <cmath>

#include "mapfx/editor/controls/typed_value.h"
#include "platform/base/number_text.h"

namespace fxeditor {

ComboModel::ComboModel(ControlCore& core, const CFxComboDef& def) : core_(core), def_(def) {
  core_.controlID = def.controlID;
  // A default row outside the list leaves position_ at 0, although InitialSelection may report
  // that no line is selected.
  if (InitialSelection() >= 0) position_ = def_.defaultRow;
}

const char* ComboModel::LineText(int p) const {
  if (p < 0 || p >= def_.itemCount) return nullptr;
  return def_.items[def_.itemCount - 1 - p];
}

bool ComboModel::OnSelect(int p) {
  if (p < 0 || p >= def_.itemCount) return false;
  position_ = p;
  if (!def_.valuePtr) {
    core_.NotifyValueChanged(core_.controlID);
  } else if (ReadTypedInt(def_.valuePtr, def_.valueType) != position_ || def_.alwaysWrite) {
    WriteTypedInt(def_.valuePtr, def_.valueType, position_);
    core_.NotifyValueChanged(core_.controlID);
    core_.SetCommitPending(1);
  }
  core_.FlushCommit();
  return true;
}

bool ComboModel::UpdateValue() {
  if (!def_.valuePtr) return false;
  const int before = position_;
  int p = position_;
  if (def_.valueType >= 1 && def_.valueType <= 8) p = ReadTypedInt(def_.valuePtr, def_.valueType);
  // The upper limit must be applied first: an empty list gives -1 here, which the next test raises
  // to 0. With three items, a value of 7 becomes 2.
  if (p > def_.itemCount - 1) p = def_.itemCount - 1;
  if (p < 0) p = 0;
  position_ = p;
  return position_ != before;
}

OptionModel::OptionModel(ControlCore& core, const CFxOptionDef& def)
    : core_(core), def_(def), state_(def.initialState & 1) {
  core_.controlID = def.controlID;
}

const char* OptionModel::Tip() const {
  return HasPictures() && static_cast<unsigned>(def_.controlID) == 0x80000019u ? "Keyframes." : nullptr;
}

void OptionModel::OnClicked(int checked) {
  state_ = checked & 1;
  if (def_.valuePtr) {
    WriteTypedInt(def_.valuePtr, def_.valueType, state_);
    core_.SetCommitPending(1);
  }
  core_.NotifyValueChanged(core_.controlID);
  core_.FlushCommit();
}

bool OptionModel::UpdateValue() {
  if (!def_.valuePtr) return false;
  if (def_.valueType >= 1 && def_.valueType <= 8) state_ = ReadTypedInt(def_.valuePtr, def_.valueType) & 1;
  // True means only that a variable is bound; a type outside 1..8 leaves the state as it was.
  return true;
}

namespace {

double HoldUnit(double v) {
  // Written as a negated >= so that NaN also becomes -1 instead of passing through.
  if (!(v >= -1)) return -1;
  return v > 1 ? 1 : v;
}

}  // namespace

ShadowModel::ShadowModel(ControlCore& core, const CFxShadowDef& def)
    : core_(core), def_(def), y_(def.initialY), x_(def.initialX) {
  core_.controlID = def.controlID;
}

std::string ShadowModel::Format(double v) { return fx::FormatFixed(v, 2, 4); }

void ShadowModel::Commit() {
  if (!def_.xValue || !def_.yValue) {
    core_.NotifyValueChanged(def_.xID);
    return;
  }
  const double dx = std::fabs(x_ - ReadTypedValue(def_.xValue, def_.valueType));
  const double dy = std::fabs(y_ - ReadTypedValue(def_.yValue, def_.valueType));
  // Compares with the bound values, not the previous pad position, so small moves add up: at
  // threshold 0.001, steps of 0.0003 on one axis are written at the fourth. Either axis reaching
  // the threshold writes both.
  if (!(dx >= def_.changeThreshold) && !(dy >= def_.changeThreshold)) return;
  WriteTypedDouble(def_.xValue, def_.valueType, x_);
  WriteTypedDouble(def_.yValue, def_.valueType, y_);
  core_.NotifyValueChanged(def_.xID);
  core_.SetCommitPending(1);
}

void ShadowModel::OnPad(double x, double y, bool released) {
  if (released) {
    // Moves only mark a commit pending, so a whole drag ends in at most one commit; the
    // coordinates passed with the release are ignored.
    core_.FlushCommit();
    return;
  }
  x_ = x;
  y_ = y;
  Commit();
}

void ShadowModel::OnReset() {
  const bool moved = x_ != 0 || y_ != 0;
  x_ = y_ = 0;
  if (moved) Commit();
  core_.FlushCommit();
}

ShadowModel::Typed ShadowModel::OnEditChange(int axis, std::string_view text) {
  if (!fx::IsNumberText(text)) return Typed::NotANumber;
  const double v = HoldUnit(fx::ParseLeadingNumber(text));
  if (v == Axis(axis)) return Typed::Unchanged;
  Axis(axis) = v;
  // No flush while typing: the commit waits until the box loses focus.
  Commit();
  return Typed::Taken;
}

std::string ShadowModel::OnEditKillFocus(int axis, std::string_view text) {
  const double v = HoldUnit(fx::ParseLeadingNumber(text));
  if (v != Axis(axis)) {
    Axis(axis) = v;
    Commit();
  }
  core_.FlushCommit();
  // Typing 5 is held as 1, and this returns "1.00" to replace the typed text.
  return Format(v);
}

bool ShadowModel::UpdateValue() {
  if (!def_.xValue || !def_.yValue) return false;
  if (def_.valueType != 7 && def_.valueType != 8) return false;
  x_ = ReadTypedValue(def_.xValue, def_.valueType);
  y_ = ReadTypedValue(def_.yValue, def_.valueType);
  return true;
}

void ShadowModel::OnLedClicked(int axis) {
  core_.LedClicked(axis ? def_.yID : def_.xID, axis ? def_.yKeyState : def_.xKeyState);
}

bool ShadowModel::OnContextMenu(bool onX, bool onY) {
  // Both calls finish before the results are joined; putting them straight into the || would skip
  // y whenever x applied.
  const bool x = core_.LedRightClicked(onX, def_.xID, def_.xKeyState);
  const bool y = core_.LedRightClicked(onY, def_.yID, def_.yKeyState);
  return x || y;
}

}  // namespace fxeditor
