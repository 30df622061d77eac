/*
 * Checks the models behind the combo box, the option button and the shadow pad, without any
 * window. Each test binds a definition to local variables, calls the model as its window would,
 * and compares the variables and the messages sent. The models differ in when they write: the
 * combo box on a change unless told otherwise, the option on every click, and the shadow pad from
 * a threshold upwards. The shadow tests share a fixture, whose messages pile up unless a test
 * clears them.
 */
#include <gtest/gtest.h>

#include "mapfx/editor/controls/control_models.h"
#include "mapfx/editor/controls/tests/control_spy.h"

namespace fxeditor {
namespace {

using Sent = std::vector<SentMessage>;

TEST(ComboModel, ListsTextsReversedAndSendsOnlyOnAChange) {
  const char* items[] = {"A", "B", "C"};
  int bound = 0;
  SpyParent parent;
  ControlCore core(&parent, nullptr);
  CFxComboDef def;
  def.SetItems(items, 3, &bound, 4, 5);
  def.SetControlID(9);
  ComboModel m(core, def);
  EXPECT_EQ(m.InitialSelection(), -1);  // default 5 of 3: none
  EXPECT_EQ(m.Position(), 0);
  EXPECT_STREQ(m.LineText(0), "C");
  EXPECT_STREQ(m.LineText(2), "A");
  EXPECT_EQ(m.LineText(3), nullptr);
  EXPECT_TRUE(m.OnSelect(1));  // "B"
  EXPECT_EQ(bound, 1);
  EXPECT_TRUE(m.OnSelect(1));  // the bound line again
  EXPECT_FALSE(m.OnSelect(3));
  EXPECT_EQ(parent.sent, (Sent{ValueChanged(9), Commit(9)}));

  // The bound value is already 1, so the two further messages come from alwaysWrite alone.
  def.alwaysWrite = 1;
  ComboModel always(core, def);
  always.OnSelect(1);
  EXPECT_EQ(parent.sent.size(), 4u);
}

TEST(ComboModel, ByteValuesAndOptionDoubles) {
  const char* items[] = {"A", "B", "C"};
  uint8_t byte = 1;
  ControlCore core(nullptr, nullptr);
  CFxComboDef def;
  def.SetItems(items, 3, &byte, 1, 0);
  ComboModel m(core, def);
  EXPECT_TRUE(m.UpdateValue());
  EXPECT_EQ(m.Position(), 1);
  // The double is read as the integer 3, whose bit 0 is set, so the state is 1.
  double on = 3.0;
  CFxOptionDef od;
  od.SetLabelAndValue("On", &on, 8);
  OptionModel o(core, od);
  o.UpdateValue();
  EXPECT_EQ(o.State(), 1);
}

TEST(ComboModel, BoundValuesShowAtTheNearestLine) {
  const char* items[] = {"A", "B", "C"};
  float bound = 2.9f;
  ControlCore core(nullptr, nullptr);
  CFxComboDef def;
  def.SetItems(items, 3, &bound, 7, 0);
  ComboModel m(core, def);
  EXPECT_TRUE(m.UpdateValue());
  EXPECT_EQ(m.Position(), 2);
  bound = -4;
  m.UpdateValue();
  EXPECT_EQ(m.Position(), 0);
  bound = 40;
  m.UpdateValue();
  EXPECT_EQ(m.Position(), 2);
  EXPECT_EQ(bound, 40);
}

// Bound value 2 has bit 0 clear and so shows as off. A click stores the plain state, which
// replaces the 2 with 1 and loses the other bits.
TEST(OptionModel, ShowsBitZeroAndAlwaysWrites) {
  uint8_t bound = 2;
  SpyParent parent;
  ControlCore core(&parent, nullptr);
  CFxOptionDef def;
  def.SetLabelAndValue("Invert", &bound, 1);
  def.SetControlID(4);
  OptionModel m(core, def);
  m.UpdateValue();
  EXPECT_EQ(m.State(), 0);
  m.OnClicked(1);
  EXPECT_EQ(bound, 1);
  m.OnClicked(1);  // the same state again: written and sent
  EXPECT_EQ(parent.sent, (Sent{ValueChanged(4), Commit(4), ValueChanged(4), Commit(4)}));
  EXPECT_EQ(m.Tip(), nullptr);
}

TEST(OptionModel, KeyframesSwitchCarriesItsTip) {
  ControlCore core(nullptr, nullptr);
  CFxOptionDef def;
  def.SetBitmaps(410, 411);
  // The tip needs this id together with both bitmaps; dropping the second bitmap removes it. The
  // literal is above the int range, hence the cast, which makes the id negative.
  def.SetControlID(static_cast<int>(0x80000019u));
  EXPECT_STREQ(OptionModel(core, def).Tip(), "Keyframes.");
  def.SetBitmaps(410, 0);
  EXPECT_EQ(OptionModel(core, def).Tip(), nullptr);
}

// The model is created in the constructor body because def must be filled first. parent is
// declared before core, which takes its address, and model comes last so that it is destroyed
// before the objects it was built from. The two key words start out different, so a mix-up of x
// and y shows.
struct ShadowFixture {
  ShadowFixture() : core(&parent, nullptr) {
    def.xValue = &x;
    def.yValue = &y;
    def.valueType = 8;
    def.controlID = 30;
    def.xID = 31;
    def.yID = 32;
    def.xKeyState = &xKeys;
    def.yKeyState = &yKeys;
    def.keyLeds = 1;
    model.emplace(core, def);
  }
  double x = 0, y = 0;
  int xKeys = 0, yKeys = kKeyframedBit;
  SpyParent parent;
  ControlCore core;
  CFxShadowDef def;
  std::optional<ShadowModel> model;
};

// Typed numbers are held to -1..1 before they are stored, so "1.5" stores 1 and "-5" stores -1.
// The box is rewritten with two decimals only when the focus leaves it.
TEST(ShadowModel, TypedValuesAreHeldAndShownOnLeaving) {
  ShadowFixture f;
  EXPECT_EQ(f.model->OnEditChange(0, "1.5"), ShadowModel::Typed::Taken);
  EXPECT_EQ(f.x, 1.0);
  EXPECT_EQ(f.model->OnEditChange(0, "1x"), ShadowModel::Typed::NotANumber);
  EXPECT_EQ(f.model->OnEditChange(1, "-5"), ShadowModel::Typed::Taken);
  EXPECT_EQ(f.y, -1.0);
  EXPECT_EQ(f.model->OnEditChange(1, "0.5"), ShadowModel::Typed::Taken);
  EXPECT_EQ(f.y, 0.5);
  EXPECT_EQ(f.model->OnEditChange(1, "0"), ShadowModel::Typed::Taken);
  // Keeps just the first value change, so that the comparison below shows what leaving the two
  // boxes adds. y was set to 0 beforehand: reading "abc" as 0 then changes nothing, and a single
  // commit serves both.
  f.parent.sent.erase(f.parent.sent.begin() + 1, f.parent.sent.end());
  EXPECT_EQ(f.model->OnEditKillFocus(0, "1.5"), "1.00");
  EXPECT_EQ(f.model->OnEditKillFocus(1, "abc"), "0.00");  // no number reads 0
  EXPECT_EQ(f.parent.sent, (Sent{ValueChanged(31), Commit(30)}));
  EXPECT_EQ(ShadowModel::Format(-0.5), "-0.50");
}

// The last argument of OnPad ends the gesture and sends the commit, but only if something was
// written since the last one. A move of both coordinates gives one value change, sent with the id
// of x.
TEST(ShadowModel, NotifiesOnlyWhenItWrote) {
  ShadowFixture f;
  f.model->OnReset();  // already at 0, 0
  f.model->OnPad(0.0005, 0, false);  // below the threshold
  f.model->OnPad(0, 0, true);
  EXPECT_TRUE(f.parent.sent.empty());
  f.model->OnPad(0.5, -0.25, false);
  f.model->OnPad(0.6, -0.25, false);
  // Same position as before, so nothing is written; the commit belongs to the two earlier moves.
  f.model->OnPad(0.6, -0.25, true);
  EXPECT_EQ(f.x, 0.6);
  EXPECT_EQ(f.y, -0.25);
  EXPECT_EQ(f.parent.sent, (Sent{ValueChanged(31), ValueChanged(31), Commit(30)}));
  f.parent.sent.clear();
  f.model->OnReset();
  EXPECT_EQ(f.x, 0);
  EXPECT_EQ(f.parent.sent, (Sent{ValueChanged(31), Commit(30)}));
  f.model->OnPad(0, 0.5, false);
  f.model->OnReset();  // y alone was off 0
  EXPECT_EQ(f.y, 0);
  // The comparison with the threshold includes equality. 0.5 is exact in binary, so the difference
  // from 0 is precisely the threshold.
  f.def.changeThreshold = 0.5;
  ShadowModel coarse(f.core, f.def);
  f.parent.sent.clear();
  coarse.OnPad(0.5, 0, false);  // exactly the threshold
  EXPECT_EQ(f.x, 0.5);
  EXPECT_EQ(f.parent.sent.size(), 1u);
}

// x starts static, so its first click makes it keyframed and commits; y starts keyframed, so its
// first click only selects it. The right click then clears y alone, under id 32.
TEST(ShadowModel, EachLedKeepsItsOwnWord) {
  ShadowFixture f;
  f.model->OnLedClicked(0);
  f.model->OnLedClicked(1);
  EXPECT_EQ(f.xKeys, kKeyframedBit);
  EXPECT_EQ(f.yKeys, kKeyframedBit | kSelectedBit);
  // The fixture's core has no prompt object, so clearing is set to go ahead without asking.
  f.core.confirmClearing = 0;
  EXPECT_TRUE(f.model->OnContextMenu(false, true));
  EXPECT_EQ(f.yKeys, kSelectedBit);
  EXPECT_EQ(f.xKeys, kKeyframedBit);
  EXPECT_EQ(f.parent.sent, (Sent{KeyChange(31, 3), Commit(0), KeyChange(32, 1), KeyChange(32, 4), Commit(0)}));
  f.x = 0.25f;
  EXPECT_TRUE(f.model->UpdateValue());
  EXPECT_EQ(f.model->X(), 0.25);
  float fx = 0.75f, fy = -0.5f;
  CFxShadowDef floats = f.def;
  floats.xValue = &fx;
  floats.yValue = &fy;
  floats.valueType = 7;
  ShadowModel fm(f.core, floats);
  EXPECT_TRUE(fm.UpdateValue());
  EXPECT_EQ(fm.Y(), -0.5);
  // Types 7 and 8 are read as float and double; 6 is not readable, and UpdateValue reports that by
  // returning false.
  floats.valueType = 6;
  ShadowModel odd(f.core, floats);
  EXPECT_FALSE(odd.UpdateValue());
}

}  // namespace
}  // namespace fxeditor
