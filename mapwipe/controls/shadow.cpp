/*
 * Turns pad moves, typed numbers, resets and LED clicks into writes of two bound variables and
 * notices sent through the shared ControlBase. New offsets are held to -1..1, kept in x_ and y_,
 * and passed to CommitValue, which marks the core changed after a write. Leaving a field,
 * releasing the pad or a reset that moved then calls CommitChange to end the gesture. UpdateValue
 * runs the other way, from the variables into the model.
 */
#include "mapwipe/controls/shadow.h"

#include <cmath>

#include "mapfx/editor/controls/control_models.h"
#include "mapfx/editor/controls/typed_value.h"
#include "platform/base/number_text.h"

namespace mapwipe {
namespace {

double HoldUnit(double v) {
  // Negated so that NaN, which fails the comparison, becomes -1 instead of passing through.
  if (!(v >= -1)) return -1;
  return v > 1 ? 1 : v;
}

}  // namespace

ShadowOffsetModel::ShadowOffsetModel(ControlBase& core, const CFxShadowDef& def)
    : core_(core), def_(def), x_(def.initialX), y_(def.initialY) {
  core_.controlID = def.controlID;
}

std::string ShadowOffsetModel::XText() const { return fxeditor::ShadowModel::Format(x_); }
std::string ShadowOffsetModel::YText() const { return fxeditor::ShadowModel::Format(y_); }

void ShadowOffsetModel::CommitValue() {
  if (def_.xValue && def_.yValue) {
    const double dx = std::fabs(x_ - fxeditor::ReadTypedValue(def_.xValue, def_.valueType));
    const double dy = std::fabs(y_ - fxeditor::ReadTypedValue(def_.yValue, def_.valueType));
    // NaN fails both threshold tests, so without the isnan checks a NaN in a variable could never
    // be replaced. One axis over the threshold writes both.
    if (dx >= def_.changeThreshold || dy >= def_.changeThreshold || std::isnan(dx) || std::isnan(dy)) {
      fxeditor::WriteTypedDouble(def_.xValue, def_.valueType, x_);
      fxeditor::WriteTypedDouble(def_.yValue, def_.valueType, y_);
      core_.NotifyKeyClick(def_.xID);
      core_.SetChanged(1);
      return;
    }
  }
  core_.NotifyKeyClick(def_.xID);
}

ShadowOffsetModel::Typed ShadowOffsetModel::OnChange(int axis, std::string_view text) {
  if (!fx::IsNumberText(text)) return Typed::NotANumber;
  const double v = HoldUnit(fx::ParseLeadingNumber(text));
  if (v == Axis(axis)) return Typed::Unchanged;
  Axis(axis) = v;
  CommitValue();
  return Typed::Taken;
}

std::string ShadowOffsetModel::OnKillFocus(int axis, std::string_view text) {
  // No IsNumberText check here. After OnChange took "1.5", v and the axis are both 1, so nothing
  // is written twice.
  const double v = HoldUnit(fx::ParseLeadingNumber(text));
  if (v != Axis(axis)) {
    Axis(axis) = v;
    CommitValue();
  }
  core_.CommitChange();
  return fxeditor::ShadowModel::Format(v);
}

void ShadowOffsetModel::OnPad(double x, double y, bool released) {
  if (released) {
    core_.CommitChange();
    return;
  }
  x_ = HoldUnit(x);
  y_ = HoldUnit(y);
  CommitValue();
}

bool ShadowOffsetModel::OnReset() {
  const bool moved = x_ != 0 || y_ != 0;
  x_ = y_ = 0;
  if (!moved) return false;
  CommitValue();
  core_.CommitChange();
  return true;
}

bool ShadowOffsetModel::UpdateValue() {
  if (!def_.xValue || !def_.yValue) return false;
  if (def_.valueType != 7 && def_.valueType != 8) return false;
  x_ = fxeditor::ReadTypedValue(def_.xValue, def_.valueType);
  y_ = fxeditor::ReadTypedValue(def_.yValue, def_.valueType);
  return true;
}

void ShadowOffsetModel::OnLedClick(int axis) {
  core_.LedClick(axis ? def_.yID : def_.xID, axis ? def_.yKeyState : def_.xKeyState, true);
}

bool ShadowOffsetModel::OnContextMenu(bool onX, bool onY) {
  // Evaluated before the OR so that a hit on X does not skip Y.
  const bool x = core_.RightClick(onX, def_.xID, def_.xKeyState);
  const bool y = core_.RightClick(onY, def_.yID, def_.yKeyState);
  return x || y;
}

}  // namespace mapwipe
