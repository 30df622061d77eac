/*
 * Checks how ControlBase changes a parameter's keyframe word and which messages reach the parent
 * as a result. A SpyParent records the messages in order, and a FixedPrompt gives a set answer and
 * counts how often it was asked. Bit 0 of the word means keyframed and bit 1 selected. The last
 * test covers the typed read and write helpers instead.
 */
#include <gtest/gtest.h>

#include "mapfx/editor/controls/tests/control_spy.h"
#include "mapfx/editor/controls/typed_value.h"
#include "mapwipe/controls/control_base.h"
#include "mapwipe/effect/wipe.h"

namespace mapwipe {
namespace {

using fxeditor::Commit;
using fxeditor::KeyChange;
using fxeditor::SentMessage;
using fxeditor::SpyParent;
using Sent = std::vector<SentMessage>;

// Sets the global ConfirmDelete option for one test.
class ConfirmDelete {
 public:
  explicit ConfirmDelete(int on) : saved_(Options().ConfirmDelete) { Options().ConfirmDelete = on; }
  // Runs at scope exit, so the option is put back even if a test returns early, and after each
  // pass of a loop.
  ~ConfirmDelete() { Options().ConfirmDelete = saved_; }

 private:
  int saved_;
};

TEST(ControlBase, FirstLedClickKeyframesWithoutAskingThenSelectsAndDeselects) {
  ConfirmDelete on(1);
  SpyParent parent;
  fx::FixedPrompt prompt(fx::PromptAnswer::Cancel);
  ControlBase core(&parent, &prompt);
  int word = 0;
  // The word goes 0 to 1 here, then 3 (selected), then back to 1, which gives the key changes 3, 1
  // and 2 expected below. Only the first also asks for an undo step.
  core.LedClick(12, &word, true);
  EXPECT_EQ(word, 1);
  EXPECT_EQ(prompt.asked, 0);
  core.LedClick(12, &word, true);
  core.LedClick(12, &word, true);
  EXPECT_EQ(parent.sent, (Sent{KeyChange(12, 3), Commit(0), KeyChange(12, 1), KeyChange(12, 2)}));
  EXPECT_EQ(word, 1);
  core.LedClick(12, &word, false);  // LED not enabled
  core.LedClick(12, nullptr, true);
  EXPECT_EQ(parent.sent.size(), 4u);
}

TEST(ControlBase, RightClickClearsOnlyAKeyframedParameterOnItsLed) {
  // The cores below have no prompt to ask, so confirmation is switched off.
  ConfirmDelete off(0);
  struct Case {
    int word;
    bool onLed;
    bool applies;
  } cases[] = {{0, true, false}, {2, true, false}, {1, false, false}, {3, false, false}, {1, true, true}, {3, true, true}};
  for (const Case& c : cases) {
    SpyParent parent;
    ControlBase core(&parent, nullptr);
    int word = c.word;
    EXPECT_EQ(core.RightClick(c.onLed, 5, &word), c.applies) << c.word << c.onLed;
    if (c.applies) {
      // Only bit 0 is cleared: 3 becomes 2, so the selection survives.
      EXPECT_EQ(word, c.word & ~1);
      EXPECT_EQ(parent.sent, (Sent{KeyChange(5, 4), Commit(0)}));
    } else {
      EXPECT_EQ(word, c.word);
      EXPECT_TRUE(parent.sent.empty());
    }
  }
}

TEST(ControlBase, ClearingAsksOnlyWithConfirmDeleteOn) {
  for (int confirm : {0, 1}) {
    ConfirmDelete option(confirm);
    SpyParent parent;
    fx::FixedPrompt cancel(fx::PromptAnswer::Cancel);
    ControlBase core(&parent, &cancel);
    int word = 3;
    core.ToggleKeyframes(9, &word);
    // The option's value doubles as the expected number of questions, 0 or 1.
    EXPECT_EQ(cancel.asked, confirm);
    if (confirm) {
      EXPECT_EQ(word, 3);  // cancelled: nothing changes, nothing is sent
      EXPECT_TRUE(parent.sent.empty());
    } else {
      EXPECT_EQ(word, 2);
      EXPECT_EQ(parent.sent, (Sent{KeyChange(9, 4), Commit(0)}));
    }
  }
  ConfirmDelete on(1);
  SpyParent parent;
  fx::FixedPrompt ok(fx::PromptAnswer::Ok);
  ControlBase core(&parent, &ok);
  int word = 1;
  core.ToggleKeyframes(9, &word);
  EXPECT_EQ(word, 0);
  EXPECT_EQ(ok.asked, 1);
}

TEST(ControlBase, CommitChangeAsksForAnUndoStepOnlyAfterAWrite) {
  SpyParent parent;
  ControlBase core(&parent, nullptr);
  core.controlID = 21;
  core.CommitChange();
  EXPECT_TRUE(parent.sent.empty());
  core.SetChanged(1);
  core.CommitChange();
  // The first commit cleared the flag, so this one sends nothing.
  core.CommitChange();
  EXPECT_EQ(parent.sent, (Sent{Commit(21)}));
  // Without a parent nothing is sent, and the flag still clears.
  parent.exists = false;
  core.SetChanged(1);
  // The count stays at 1 from the commit above.
  core.RequestUndoStep(21, 0);
  EXPECT_EQ(core.Changed(), 0);
  EXPECT_EQ(parent.sent.size(), 1u);
}

TEST(ControlBase, TypedReadsTruncateTowardZero) {
  const float f[] = {2.9f, -2.9f};
  const double d[] = {2.9, -2.9};
  EXPECT_EQ(fxeditor::ReadTypedInt(&f[0], 7), 2);
  EXPECT_EQ(fxeditor::ReadTypedInt(&f[1], 7), -2);
  EXPECT_EQ(fxeditor::ReadTypedInt(&d[0], 8), 2);
  EXPECT_EQ(fxeditor::ReadTypedInt(&d[1], 8), -2);
  int flag = 0;
  // Type 0 stores whether the number is nonzero. Truncation would turn -0.5 into 0, but 1 is
  // expected.
  fxeditor::WriteTypedDouble(&flag, 0, -0.5);
  EXPECT_EQ(flag, 1);
  fxeditor::WriteTypedInt(&flag, 0, 0);
  EXPECT_EQ(flag, 0);
}

}  // namespace
}  // namespace mapwipe
