/*
 * Checks the rules the controls share through ControlCore: the key LED's cell and clicks, the
 * pending commit, the tooltip switch and the threshold write of CommitDouble. Each test drives a
 * core directly and reads the outcome from the caller's variables and from the messages kept by
 * SpyParent. A value change is sent at once, whereas a commit is only marked as pending and goes
 * out with FlushCommit.
 */
#include <gtest/gtest.h>

#include "mapfx/editor/controls/control_core.h"
#include "mapfx/editor/controls/tests/control_spy.h"

namespace fxeditor {
namespace {

using Sent = std::vector<SentMessage>;

// Bit 2 of the word picks the row, 14 or 42. Within a row bit 1 wins and gives state 0 with or
// without bit 0; otherwise bit 0 gives 1 and a clear word gives 2.
TEST(KeyLed, CellFollowsTheKeyStateWord) {
  struct Case {
    int word, row, state;
  } cases[] = {{0, 14, 2}, {1, 14, 1}, {3, 14, 0}, {2, 14, 0}, {5, 42, 1}, {4, 42, 2}, {7, 42, 0}};
  for (const Case& c : cases) {
    const LedCell cell = LedCellFor(c.word);
    EXPECT_EQ(cell.row, c.row) << c.word;
    EXPECT_EQ(cell.state, c.state) << c.word;
  }
}

TEST(KeyLed, ClicksMakeKeyframedThenSelectAndDeselect) {
  SpyParent parent;
  ControlCore core(&parent, nullptr);
  int word = 0;
  core.LedClicked(7, &word);
  EXPECT_EQ(word, kKeyframedBit);
  // Making the parameter keyframed is followed by a commit, which carries id 0 and not the
  // control's 7. Selecting and deselecting below send the key change alone.
  EXPECT_EQ(parent.sent, (Sent{KeyChange(7, 3), Commit(0)}));
  parent.sent.clear();
  core.LedClicked(7, &word);
  EXPECT_EQ(word, kKeyframedBit | kSelectedBit);
  core.LedClicked(7, &word);
  EXPECT_EQ(word, kKeyframedBit);
  EXPECT_EQ(parent.sent, (Sent{KeyChange(7, 1), KeyChange(7, 2)}));
  core.LedClicked(7, nullptr);  // no key-state word: nothing
  EXPECT_EQ(parent.sent.size(), 2u);
}

// The prompt comes only after the click is known to lie on the LED. Cancelling leaves both the
// word and the parent untouched.
TEST(KeyLed, RightClickClearsOnlyOnTheLedAndAfterConfirmation) {
  SpyParent parent;
  fx::FixedPrompt cancel(fx::PromptAnswer::Cancel);
  ControlCore core(&parent, &cancel);
  int word = kKeyframedBit | kSelectedBit;
  EXPECT_FALSE(core.LedRightClicked(false, 7, &word));  // outside the LED
  EXPECT_EQ(cancel.asked, 0);
  core.LedRightClicked(true, 7, &word);
  EXPECT_EQ(cancel.asked, 1);
  EXPECT_EQ(cancel.last_text, "Clear this control's keyframes?");
  EXPECT_EQ(cancel.last_caption, "Clear Keyframes");
  EXPECT_EQ(word, kKeyframedBit | kSelectedBit);
  EXPECT_TRUE(parent.sent.empty());

  // With the confirmation off the prompt is skipped, so asked stays at 1 and the prepared Cancel
  // answer has no effect. Only the keyframed bit is cleared; the selection bit survives.
  core.confirmClearing = 0;
  core.LedRightClicked(true, 7, &word);
  EXPECT_EQ(cancel.asked, 1);
  EXPECT_EQ(word, kSelectedBit);
  EXPECT_EQ(parent.sent, (Sent{KeyChange(7, 4), Commit(0)}));
  EXPECT_FALSE(core.LedRightClicked(true, 7, &word));  // a static parameter: nothing to clear
}

TEST(ControlCore, CommitIsSentOnceAndClearedEvenWithoutParent) {
  SpyParent parent;
  ControlCore core(&parent, nullptr);
  core.controlID = 12;
  core.FlushCommit();
  EXPECT_TRUE(parent.sent.empty());
  core.SetCommitPending(1);
  core.FlushCommit();
  core.FlushCommit();
  EXPECT_EQ(parent.sent, (Sent{Commit(12)}));
  // A flush without a parent still uses up the pending flag, so the commit is dropped and not
  // delivered later.
  parent.exists = false;
  core.SetCommitPending(1);
  core.NotifyValueChanged(12);
  core.FlushCommit();
  EXPECT_EQ(core.commitPending, 0);
  EXPECT_EQ(parent.sent.size(), 1u);
}

// A change is reported once, on the first call after the option differs from the state last
// applied. Switching off also asks for a visible tip to be popped first.
TEST(ControlCore, TooltipsFollowTheOptionOnTheNextMessage) {
  ControlCore core(nullptr, nullptr);
  EXPECT_FALSE(core.SyncTooltips().changed);
  core.tooltipsEnabled = 0;
  const auto off = core.SyncTooltips();
  EXPECT_TRUE(off.changed && off.popFirst && !off.active);
  EXPECT_FALSE(core.SyncTooltips().changed);
  core.tooltipsEnabled = 1;
  const auto on = core.SyncTooltips();
  EXPECT_TRUE(on.changed && !on.popFirst && on.active);
}

// The first change, 0.0005, is under the threshold of 0.001 and leaves no trace; 0.002 is written,
// notified and marked for commit. The return value tells whether a write took place, so the
// unbound call returns false although it notifies.
TEST(ControlCore, CommitDoubleWritesOnlyAtTheThreshold) {
  SpyParent parent;
  ControlCore core(&parent, nullptr);
  core.controlID = 3;
  double bound = 1.0;
  EXPECT_FALSE(CommitDouble(core, &bound, 8, 1.0005, 0.001, true));
  EXPECT_EQ(bound, 1.0);
  EXPECT_TRUE(parent.sent.empty());
  EXPECT_TRUE(CommitDouble(core, &bound, 8, 1.002, 0.001, true));
  EXPECT_EQ(bound, 1.002);
  EXPECT_EQ(core.commitPending, 1);
  EXPECT_FALSE(CommitDouble(core, nullptr, 8, 5, 0.001, true));  // unbound: notifies every time
  EXPECT_EQ(parent.sent, (Sent{ValueChanged(3), ValueChanged(3)}));
  double half = 1.0;
  EXPECT_TRUE(CommitDouble(core, &half, 8, 1.5, 0.5, false));  // a difference of exactly the threshold is written
  EXPECT_EQ(half, 1.5);
}

}  // namespace
}  // namespace fxeditor
