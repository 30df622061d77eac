/*
 * Drives the combo list, the repeat timer, the push button and the option box without any windows.
 * The controls write through a bound variable and report to a SpyParent, so the tests compare both
 * the stored value and the exact message order. The repeat timer has no parent and is simply fed
 * ticks.
 */
#include <gtest/gtest.h>

#include "mapfx/editor/controls/control_models.h"
#include "mapfx/editor/controls/tests/control_spy.h"
#include "mapwipe/controls/buttons.h"

namespace mapwipe {
namespace {

using fxeditor::Commit;
using fxeditor::SentMessage;
using fxeditor::SpyParent;
using fxeditor::ValueChanged;
using Sent = std::vector<SentMessage>;

TEST(ComboList, ShowsItemsInReverseAndWritesOnlyAChange) {
  const char* items[] = {"A", "B", "C"};
  int value = 0;
  CFxComboDef def;
  def.SetItems(items, 3, &value, 4, 0);
  def.SetControlID(17);
  def.SetLabel("Mode");
  EXPECT_STREQ(def.fontFace, "SimSun");
  SpyParent parent;
  ControlBase core(&parent, nullptr);
  fxeditor::ComboModel combo(core, def);
  // Line i shows item 2 - i, while the stored value is the line number: 0 means "C" and 2 means
  // "A".
  EXPECT_STREQ(combo.LineText(0), "C");
  EXPECT_STREQ(combo.LineText(2), "A");
  combo.UpdateValue();
  EXPECT_EQ(combo.Position(), 0);  // value 0: the last text given
  combo.OnSelect(0);               // the stored entry
  EXPECT_TRUE(parent.sent.empty());
  combo.OnSelect(2);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(parent.sent, (Sent{ValueChanged(17), Commit(17)}));
  EXPECT_FALSE(combo.OnSelect(3));  // beyond the list
  // Set behind the model's back, so UpdateValue has to pick it up. Position holds it to the last
  // line, 2.
  value = 9;                        // out of range: shown clamped, not corrected
  combo.UpdateValue();
  EXPECT_EQ(combo.Position(), 2);
  EXPECT_EQ(value, 9);
}

TEST(RepeatButton, OneSecondHeldGivesSixRepeats) {
  RepeatTicker ticker;
  int repeats = 0;
  // Ticks before the fifth return Wait, so a short press does not repeat. The comparison adds 1
  // for each Repeat.
  for (int tick = 0; tick < 1000 / RepeatTicker::kPeriodMs; ++tick)
    repeats += ticker.OnTick(true) == RepeatTicker::Tick::Repeat;
  EXPECT_EQ(repeats, 6);  // ticks 5 to 10
  EXPECT_EQ(ticker.OnTick(false), RepeatTicker::Tick::Stop);
  EXPECT_EQ(ticker.Count(), 0);
  EXPECT_EQ(ticker.OnTick(true), RepeatTicker::Tick::Wait);  // a new press counts from the start
}

TEST(PushButton, ClearReportsTheSecondIdOnlyWhenThereIsOne) {
  // With a second id of 0, OnClear sends nothing and only OnSet's notice remains. Neither call
  // asks for an undo step.
  for (int second : {0, 44}) {
    CFxButtonDef def;
    def.SetControlID(43);
    def.SetSecondID(second);
    SpyParent parent;
    ControlBase core(&parent, nullptr);
    ButtonControlModel button(core, def);
    button.OnClear();
    button.OnSet();
    if (second)
      EXPECT_EQ(parent.sent, (Sent{ValueChanged(44), ValueChanged(43)}));
    else
      EXPECT_EQ(parent.sent, (Sent{ValueChanged(43)}));
  }
}

TEST(OptionControl, BoundValueShowsItsLowBitAndClicksWrite) {
  // The number is truncated before its low bit is taken: 1.9 gives 1, so on, and 2.0 gives 2, so
  // off. -1 has its low bit set too.
  struct Case {
    double stored;
    int state;
  } cases[] = {{3.0, 1}, {2.0, 0}, {1.9, 1}, {-1.0, 1}};
  for (const Case& c : cases) {
    double value = c.stored;
    CFxOptionDef def;
    def.SetLabelAndValue("Glow", &value, 8);
    def.SetControlID(30);
    SpyParent parent;
    ControlBase core(&parent, nullptr);
    fxeditor::OptionModel option(core, def);
    option.UpdateValue();
    EXPECT_EQ(option.State(), c.state) << c.stored;
  }
  int value = 0;
  CFxOptionDef def;
  def.SetLabelAndValue("Glow", &value, 4);
  def.SetControlID(30);
  SpyParent parent;
  ControlBase core(&parent, nullptr);
  fxeditor::OptionModel option(core, def);
  // One click both writes and ends the gesture, hence a value notice followed by a commit.
  option.OnClicked(1);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(parent.sent, (Sent{ValueChanged(30), Commit(30)}));
}

}  // namespace
}  // namespace mapwipe
