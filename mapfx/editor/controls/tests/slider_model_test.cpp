/*
 * Exercises the slider logic without a window: a model is built from a definition and a core, fed
 * track positions and edit text, and checked through the bound variable and the messages a spy
 * parent collects. Positions run from 0 to 1000 over the track, while separate limits hold typed
 * and bound values. Changes are announced as they happen, and the normal slider commits them once
 * at the end of the gesture. The small variant differs in clamping, commits and LED clicks, so
 * several tests build both.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "mapfx/editor/controls/slider_model.h"
#include "mapfx/editor/controls/tests/control_spy.h"

namespace fxeditor {
namespace {

using Sent = std::vector<SentMessage>;

// A slider over 0..100 with limits 10..90 bound to a double.
struct SliderFixture {
  // The definition and the core keep addresses of members, so a fixture must stay where it was
  // built. The parent is declared before the core that points to it.
  explicit SliderFixture(bool small = false, double start = 50) : bound(start), core(&parent, nullptr) {
    def.SetValueAndRange("Amount", &bound, 8, 0, 100, 10, 90);
    def.SetControlID(5);
    def.SetKeyState(&keyState);
    // The model is optional so that it can be built after the setters have filled the definition.
    model.emplace(core, def, small);
  }
  double bound;
  int keyState = 0;
  SpyParent parent;
  ControlCore core;
  CFxSliderDef def;
  std::optional<SliderModel> model;
};

TEST(SliderModel, MapsPositionsValuesAndShownText) {
  SliderFixture f;
  SliderModel& m = *f.model;
  // 250 of 1000 steps is a quarter of the track 0..100, hence 25.
  EXPECT_EQ(m.ValueOfPosition(250), 25);
  EXPECT_EQ(m.PositionOf(25), 250);
  EXPECT_EQ(m.PositionOf(-5), 0);      // held to the track for the slider
  EXPECT_EQ(m.PositionOf(1e300), 1000);
  EXPECT_EQ(m.PositionOf(std::numeric_limits<double>::quiet_NaN()), 0);
  // The text is cut toward zero, not rounded: 0.129 * 100 = 12.9 becomes 12, shown as 0.12.
  EXPECT_EQ(m.ShownOf(0.129), 0.12);
  EXPECT_EQ(m.ShownOf(-0.129), -0.12);
  EXPECT_EQ(m.ShownOf(1e300), INT_MAX / 100.0);  // saturated, not undefined
  // NaN compares false with both limits, so it needs a defined result: the lower limit.
  EXPECT_EQ(m.HoldToLimits(std::numeric_limits<double>::quiet_NaN()), 10);
  EXPECT_EQ(m.HoldToLimits(95), 90);
  SliderFixture small(true);
  EXPECT_EQ(small.model->PositionOf(-5), -50);  // the wheel holds it
  EXPECT_EQ(small.model->PositionOf(-1e300), INT_MIN);
  EXPECT_EQ(small.model->LowerLimitPosition(), 100);
  EXPECT_EQ(small.model->UpperLimitPosition(), 900);

  CFxSliderDef whole;
  whole.SetValueAndRange("n", nullptr, 8, 0, 30, 0, 30);
  whole.SetSteps(30, 1);
  whole.initialValue = 2.5;
  ControlCore core(nullptr, nullptr);
  SliderModel integer(core, whole, false);
  EXPECT_EQ(integer.Value(), 2.5);
  EXPECT_EQ(integer.Text(), "2.5");  // set-up shows the value uncut
  // Leaving the field rewrites the text at the definition's precision, but the value keeps its
  // fraction: "2" is shown while 2.5 is held.
  integer.OnEditKillFocus();
  EXPECT_EQ(integer.Value(), 2.5);
  EXPECT_EQ(integer.Text(), "2");
}

TEST(SliderModel, SignedTrackAndByteValues) {
  int8_t bound = -3;
  ControlCore core(nullptr, nullptr);
  CFxSliderDef def;
  def.SetValueAndRange("Shift", &bound, 2, -1, 1, -0.5, 0.5);
  SliderModel m(core, def, true);
  // The track is 2 wide and starts at -1, so position 250 means -1 + 0.25 * 2 = -0.5.
  EXPECT_EQ(m.ValueOfPosition(250), -0.5);
  EXPECT_EQ(m.PositionOf(0.5), 750);
  EXPECT_EQ(m.LowerLimitPosition(), 250);
  EXPECT_EQ(m.UpperLimitPosition(), 750);
  CFxSliderDef bytes;
  // 200 needs the unsigned byte type; read as signed it would be -56.
  uint8_t level = 200;
  bytes.SetValueAndRange("Level", &level, 1, 0, 255, 0, 255);
  SliderModel b(core, bytes, false);
  EXPECT_TRUE(b.UpdateValue());
  EXPECT_EQ(b.Value(), 200);
  CFxSliderDef unbound = bytes;
  // Without a bound variable UpdateValue reports false and the initial value stays.
  unbound.valuePtr = nullptr;
  unbound.initialValue = 7;
  SliderModel u(core, unbound, false);
  EXPECT_FALSE(u.UpdateValue());
  EXPECT_EQ(u.Value(), 7);
}

TEST(SliderModel, TrackDragWritesBeyondTheLimitsWithOneCommit) {
  SliderFixture f;
  f.model->OnTrack(980, 5);
  EXPECT_EQ(f.bound, 98);  // a track value is not held to the limits
  f.model->OnTrack(990, 5);
  f.model->OnTrack(990, 4);  // unchanged: nothing
  // The closing code 8 brings the commit although the position has not moved since the last
  // change.
  f.model->OnTrack(990, 8);
  EXPECT_EQ(f.parent.sent, (Sent{ValueChanged(5), ValueChanged(5), Commit(5)}));
  EXPECT_EQ(f.model->Text(), "99");
}

TEST(SliderModel, TypedValuesAreHeldAndCheckedAsNumbers) {
  SliderFixture f;
  // The typed 95 is stored as the limit 90, so the position follows the held value, not the text.
  EXPECT_EQ(f.model->OnEditChange("95"), SliderModel::Typed::Taken);
  EXPECT_EQ(f.bound, 90);
  EXPECT_EQ(f.model->Position(), 900);
  EXPECT_EQ(f.model->OnEditChange("1a"), SliderModel::Typed::NotANumber);
  EXPECT_EQ(f.bound, 90);
  EXPECT_EQ(f.model->OnEditChange(""), SliderModel::Typed::Empty);
  EXPECT_EQ(f.model->OnEditChange("-"), SliderModel::Typed::Taken);  // reads 0, held to 10
  EXPECT_EQ(f.bound, 10);
  f.model->OnEditKillFocus();
  EXPECT_EQ(f.model->Text(), "10");
  // The refused and the empty text send nothing; the two accepted edits share the one commit sent
  // on leaving the field.
  EXPECT_EQ(f.parent.sent, (Sent{ValueChanged(5), ValueChanged(5), Commit(5)}));
}

TEST(SliderModel, ChangesBelowTheThresholdAreNeitherWrittenNorSent) {
  double bound = 50;
  SpyParent parent;
  ControlCore core(&parent, nullptr);
  CFxSliderDef def;
  def.SetValue("Amount", &bound, 8);  // threshold 0.1
  SliderModel m(core, def, false);
  // The difference of 0.05 is below 0.1, so leaving the field has nothing to commit either.
  m.OnEditChange("50.05");
  m.OnEditKillFocus();
  EXPECT_EQ(bound, 50);
  EXPECT_TRUE(parent.sent.empty());
}

TEST(SliderModel, BoundValuesAreHeldAndUnknownTypesKeepTheValue) {
  SliderFixture f(false, 120);
  // Reading holds 120 to 90 for the control but leaves the variable alone, so merely showing a
  // control does not change the effect.
  EXPECT_TRUE(f.model->UpdateValue());
  EXPECT_EQ(f.model->Value(), 90);
  EXPECT_EQ(f.bound, 120);  // not written
  EXPECT_TRUE(f.parent.sent.empty());
  CFxSliderDef def = f.def;
  def.valueType = 9;
  SliderModel odd(f.core, def, false);
  EXPECT_FALSE(odd.UpdateValue());
  EXPECT_EQ(odd.Value(), 10);  // the initial value 0, held
}

TEST(SliderModel, SmallSliderNeverCommitsAndOnlySelects) {
  SliderFixture f(true);
  f.model->OnEditChange("60");
  EXPECT_TRUE(f.model->Typing());
  f.model->OnEditKillFocus();
  EXPECT_FALSE(f.model->Typing());
  f.model->OnEditChange("60");
  // The end of a track gesture also ends typing, just as leaving the field does.
  f.model->OnTrack(700, 8);
  EXPECT_FALSE(f.model->Typing());
  f.model->OnEditKillFocus();
  EXPECT_EQ(f.bound, 70);
  EXPECT_EQ(f.parent.Count(kMsgCommit), 0);
  // Cleared here because making the parameter keyframed does send a commit, with ID 0 instead of
  // the control's.
  f.parent.sent.clear();
  f.model->OnLedClicked();  // static parameter: nothing
  EXPECT_TRUE(f.parent.sent.empty());
  EXPECT_TRUE(f.model->OnContextMenu(false));  // anywhere: made keyframed
  EXPECT_EQ(f.keyState, kKeyframedBit);
  f.model->OnLedClicked();
  f.model->OnLedClicked();  // selects again, never deselects
  EXPECT_EQ(f.keyState, kKeyframedBit | kSelectedBit);
  // The menu accounts for the key change 3 and the commit; each click then sends a key change 1,
  // even the second, which leaves the state as it was.
  EXPECT_EQ(f.parent.sent, (Sent{KeyChange(5, 3), Commit(0), KeyChange(5, 1), KeyChange(5, 1)}));
}

}  // namespace
}  // namespace fxeditor
