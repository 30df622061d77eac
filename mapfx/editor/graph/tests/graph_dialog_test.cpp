/*
 * Drives the dialog model that sits between the graph, the effect and the parent window. Ranges
 * flow from the effect through the dialog into the sliders and the graph, and changes made in the
 * graph or on the sliders flow back into the effect. The fixture's graph reports to its own sink,
 * not to the dialog, so the tests hand each graph message to OnGraphMessage themselves. What the
 * dialog then tells its parent is captured by a recorder and compared. Tests that look for a
 * message after an earlier action clear the recorder first, because a match anywhere in its
 * history counts.
 */
#include "mapfx/editor/graph/graph_dialog_model.h"

#include "mapfx/editor/graph/tests/graph_fixture.h"

namespace fxgraph {
namespace {

// Sent and posted messages are kept apart, because a posted one is handled later while a sent one
// is handled before the call returns. The defaulted comparison covers all four fields, so a test
// must name the exact parameters.
struct Message {
  bool posted;
  int message, wParam, lParam;
  bool operator==(const Message&) const = default;
};

// Records outgoing calls in order. The preset menu is replaced by the choice field, where 0 stands
// for closing the menu without choosing.
struct DialogRecorder : DialogSink {
  void SendToParent(int m, int w, int l) override { out.push_back({false, m, w, l}); }
  void PostToParent(int m, int w, int l) override { out.push_back({true, m, w, l}); }
  void SetCaption(const char* c) override { caption = c; }
  void RedrawGraph(int bits) override { redraws.push_back(bits); }
  int ChoosePreset() override { return choice; }
  bool Has(Message m) const {
    for (const Message& o : out)
      if (o == m) return true;
    return false;
  }
  std::vector<Message> out;
  std::string caption;
  std::vector<int> redraws;
  int choice = 0;
};

// Names a curve parameter that can differ from the selected one, and remembers the last command it
// was given; 0 means none has arrived.
class CurveEffect : public CFxTestEffect {
 public:
  int GetCurveParamID() override { return kAmount; }
  int OnControlCommand(int id) override { return lastCommand = id; }
  int lastCommand = 0;
};

class DialogTest : public GraphFixture {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since it gives the effect its frames, selection and key
    // mode before the dialog reads them.
    GraphFixture::SetUp();
    d.SetEffect(&e);
  }
  DialogRecorder rec;
  // Must stay below rec: members are built in order of declaration, and the dialog takes both the
  // graph and the recorder.
  GraphDialogModel d{g, rec};
};

TEST(GraphDialog, FlagsAndLayout) {
  EXPECT_EQ(DialogFlags(105), 105u);
  // Bits 0x10 and 0x02 are dropped from any input, and 0x40 is forced on, as the zero case shows.
  // 105 already satisfies both rules and passes unchanged.
  EXPECT_EQ(DialogFlags(0xFF), 0xEDu);
  EXPECT_EQ(DialogFlags(0), 0x40u);
  // Flattens the rectangles in a fixed order so that a whole layout is compared at once; the
  // expected lists below depend on this order.
  auto all = [](const DialogLayout& l) {
    std::vector<std::vector<int>> out;
    for (const Rect* r : {&l.selector, &l.first, &l.previous, &l.add, &l.remove, &l.next, &l.last, &l.preset,
                          &l.followBox, &l.autoKeyBox, &l.valueSlider, &l.timeSlider, &l.graph})
      out.push_back({r->x, r->y, r->w, r->h});
    return out;
  };
  // Client 400 x 160; without a progress parameter the selector is 281 wide.
  DialogLayout l = LayoutDialog(400, 160, false, false);
  EXPECT_FALSE(l.presetShown);
  EXPECT_FALSE(l.slidersShown);
  EXPECT_EQ(all(l), (std::vector<std::vector<int>>{
                        {0, 0, 281, 18}, {281, 0, 22, 18}, {303, 0, 22, 18}, {325, 0, 22, 18}, {347, 0, 22, 18},
                        {369, 0, 22, 18}, {391, 0, 23, 18}, {414, 0, 29, 18}, {413, 0, 14, 20}, {427, 0, 14, 20},
                        {382, 19, 18, 122}, {0, 142, 381, 18}, {0, 19, 400, 141}}));
  // The selector gives up 31 pixels and the buttons and boxes after it move left by as much. The
  // graph shrinks by 19 each way, a slider of 18 and its gap.
  l = LayoutDialog(400, 160, true, true);
  EXPECT_TRUE(l.presetShown);
  EXPECT_EQ(all(l), (std::vector<std::vector<int>>{
                        {0, 0, 250, 18}, {250, 0, 22, 18}, {272, 0, 22, 18}, {294, 0, 22, 18}, {316, 0, 22, 18},
                        {338, 0, 22, 18}, {360, 0, 23, 18}, {383, 0, 29, 18}, {382, 0, 14, 20}, {396, 0, 14, 20},
                        {382, 19, 18, 122}, {0, 142, 381, 18}, {0, 19, 381, 122}}));
}

TEST_F(DialogTest, InitSetsCaptionsFlagsAndTheWholeTime) {
  e.SetKeyFollow(1);
  d.Init(105);
  EXPECT_EQ(g.Label(1).name, "% of Duration");
  EXPECT_EQ(g.Label(0).decimals, 2);
  EXPECT_EQ(g.GetShowFlags(), 105u);
  EXPECT_EQ(e.GetKeyFollow(), 0);  // bit 0x80 clear
  EXPECT_FALSE(d.followBox);
  EXPECT_TRUE(d.autoKeyBox);
  EXPECT_EQ(rec.caption, "Mix > Amount");
  // The opening view covers the whole duration plus a hundredth at either end.
  EXPECT_EQ(g.GetViewRange().t0, -0.01);
  EXPECT_EQ(g.GetViewRange().t1, 1.01);
  EXPECT_EQ(g.GetViewRange().b0, -100);
  EXPECT_EQ(g.GetViewRange().b1, 100);
}

TEST_F(DialogTest, RefreshFollowsTheMessage) {
  const int x = CFxTestEffect::kOffsetX;
  e.SelectParam(x);
  e.SetKeyMode(x, 3);
  e.SetViewRange(x, -50, 50);  // inside the limits -100..100
  // The key at 80 lies outside the view of 50 but inside the limit of 100, so only the view should
  // need to grow.
  Set(0, 0, 80, 0x3F3F3F3F, x);
  d.Refresh(1026);  // ranges only: the key stays outside the view
  double lo, hi;
  e.GetViewRange(x, lo, hi);
  EXPECT_EQ(hi, 50);
  EXPECT_EQ(rec.caption, "Map > X");
  EXPECT_EQ(rec.redraws, (std::vector<int>{1, -1}));
  rec.redraws.clear();
  d.Refresh(1025);  // a value changed: the view grows to the key
  e.GetViewRange(x, lo, hi);
  EXPECT_EQ(hi, 80);
  e.GetLimits(x, lo, hi);
  EXPECT_EQ(hi, 100);
  EXPECT_EQ(rec.redraws, (std::vector<int>{-1}));
  // Without an effect a refresh must not touch ranges, but it still asks for a redraw.
  d.SetEffect(nullptr);
  rec.redraws.clear();
  d.Refresh(1026);
  EXPECT_EQ(rec.redraws, (std::vector<int>{-1}));
}

TEST_F(DialogTest, WithoutASelectionTheGraphShowsDefaults) {
  e.SelectParam(-1);
  d.UpdateRanges();
  EXPECT_EQ(g.GetViewRange(), (ViewRange{-0.01, 1.01, -10, 110}));
  int a, b;
  // With nothing selected there is no parameter to store a range in, so the slider goes back to
  // its full 0..2000 and the view stays as it was.
  d.OnValueSlider(100, 200);
  d.GetValueSelection(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 2000);
  EXPECT_EQ(g.GetViewRange().b0, -10);
}

TEST_F(DialogTest, ViewRangesAreQuantisedToTheSlider) {
  // The slider divides the limits 0..100 into 2000 steps of 0.05. 10.01 is step 200.2, cut to 200,
  // and the resulting 10 is written back to the effect so that slider and stored range agree.
  e.SetViewRange(A, 10.01, 90);
  d.UpdateRanges();
  int a, b;
  d.GetValueSelection(a, b);
  EXPECT_EQ(a, 200);
  EXPECT_EQ(b, 1800);
  double lo, hi;
  e.GetViewRange(A, lo, hi);
  EXPECT_DOUBLE_EQ(lo, 10);
  EXPECT_DOUBLE_EQ(hi, 90);
  // Slider positions turn into values the same way: 500 x 0.05 = 25 and 1500 x 0.05 = 75.
  d.OnValueSlider(500, 1500);
  e.GetViewRange(A, lo, hi);
  EXPECT_DOUBLE_EQ(lo, 25);
  EXPECT_DOUBLE_EQ(hi, 75);
  EXPECT_DOUBLE_EQ(g.GetViewRange().b0, 25);
  // A time step is a thousandth of the duration, counted from the left limit -0.01, so 260 means
  // 0.25 and 510 means 0.5.
  d.OnTimeSlider(260, 510);
  EXPECT_DOUBLE_EQ(g.GetViewRange().t0, 0.25);
  EXPECT_DOUBLE_EQ(g.GetViewRange().t1, 0.5);
}

TEST_F(DialogTest, AKeyDraggedBeyondTheViewWidensViewAndLimits) {
  const int x = CFxTestEffect::kOffsetX;
  e.SelectParam(x);
  e.SetKeyMode(x, 3);
  e.SetLimits(x, -50, 50);
  e.SetViewRange(x, -50, 50);
  // 80 lies above both the view and the limits, so both upper ends must move while the lower ends
  // stay at -50.
  Set(0, 0, 80, 0x3F3F3F3F, x);
  EXPECT_EQ(d.OnGraphMessage(kNotifyValues, 0), 1);
  EXPECT_TRUE(rec.Has({false, kNotifyValues, 1, 0}));
  double lo, hi;
  e.GetLimits(x, lo, hi);
  EXPECT_EQ(lo, -50);
  EXPECT_EQ(hi, 80);
  e.GetViewRange(x, lo, hi);
  EXPECT_EQ(lo, -50);
  EXPECT_EQ(hi, 80);
  // A second call finds the key already in view and reports that nothing changed.
  EXPECT_FALSE(d.EnsureCurrentKeyVisible());
}

TEST_F(DialogTest, ViewChangesFromTheGraphMoveLimitsAndSliders) {
  // An ordinary view change may widen the limits but not narrow them: the lower end follows to -20
  // while 100 stays, although the view ends at 60.
  g.SetViewRange(0.25, 0.5, -20, 60, false);
  EXPECT_EQ(d.OnGraphMessage(kNotifyView, 0), 1);
  int a, b;
  d.GetTimeSelection(a, b);
  EXPECT_EQ(a, 260);
  EXPECT_EQ(b, 510);
  double lo, hi;
  e.GetLimits(A, lo, hi);
  EXPECT_EQ(lo, -20);  // widened down, kept up
  EXPECT_EQ(hi, 100);
  g.SetViewRange(0.25, 0.5, 10, 60, false);
  d.OnGraphMessage(kNotifyView, 1);  // fit all: the limits become the view
  e.GetLimits(A, lo, hi);
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 60);
  g.SetShowFlags(kFlagScrollBars, false);
  // 4096 tells the dialog to read the scroll bar flag again from the graph, so the flag has to be
  // set before the message.
  d.OnGraphMessage(kNotifyView, 4096);
  EXPECT_TRUE(d.slidersShown);
}

TEST_F(DialogTest, KeyButtonsStayInsideTheKeysButAlwaysNotify) {
  Keys({{0, 0}, {0.5, 50}, {1, 100}});
  // Key 0 is already current, so nothing moves, yet the parent is told all the same.
  d.KeyCommand(GraphDialogModel::Previous);
  EXPECT_EQ(e.GetCurrentKey(A), 0);
  EXPECT_TRUE(rec.Has({false, kNotifyKeys, 1, 0}));
  d.KeyCommand(GraphDialogModel::Last);
  // Clears the earlier notices, as otherwise the check after Next at the last key would be met by
  // an old one.
  rec.out.clear();
  d.KeyCommand(GraphDialogModel::Next);
  EXPECT_EQ(e.GetCurrentKey(A), 2);
  EXPECT_TRUE(rec.Has({false, kNotifyKeys, 1, 0}));
  d.KeyCommand(GraphDialogModel::First);
  EXPECT_EQ(e.GetCurrentKey(A), 0);
  d.KeyCommand(GraphDialogModel::Next);
  EXPECT_EQ(e.GetCurrentKey(A), 1);
}

TEST_F(DialogTest, AddAndDeletePostUndoOnlyWhenTheyChangeSomething) {
  Keys({{0, 0}, {0.5, 50}, {1, 100}});
  // The current time decides where Add works. A key at 0.5 already exists, so the count stays and
  // no undo step is posted.
  e.SetProgress(0.5);
  rec.out.clear();
  d.KeyCommand(GraphDialogModel::Add);  // a key is there
  EXPECT_EQ(e.GetKeyCount(A), 3);
  EXPECT_FALSE(rec.Has({true, kNotifyUndo, 0, 0}));
  e.SetCurrentKey(A, 0);
  d.KeyCommand(GraphDialogModel::Delete);  // never key 0
  EXPECT_EQ(e.GetKeyCount(A), 3);
  EXPECT_FALSE(rec.Has({true, kNotifyUndo, 0, 0}));
  e.SetProgress(0.25);
  d.KeyCommand(GraphDialogModel::Add);
  EXPECT_EQ(e.GetKeyCount(A), 4);
  EXPECT_TRUE(rec.Has({true, kNotifyUndo, 0, 0}));
  rec.out.clear();
  // Works without choosing a key first, because by now the current key is no longer key 0, which
  // cannot be deleted.
  d.KeyCommand(GraphDialogModel::Delete);
  EXPECT_EQ(e.GetKeyCount(A), 3);
  EXPECT_TRUE(rec.Has({true, kNotifyUndo, 0, 0}));
}

TEST_F(DialogTest, GraphCommandsReachTheBoxesAndTheOwner) {
  d.OnGraphMessage(kNotifyCommand, 2);
  EXPECT_FALSE(d.autoKeyBox);
  // One command has to keep three places in step: the box, the effect's key-follow setting and the
  // graph's preview flag.
  d.OnGraphMessage(kNotifyCommand, 3);
  EXPECT_TRUE(d.followBox);
  EXPECT_EQ(e.GetKeyFollow(), 1);
  EXPECT_TRUE(g.GetShowFlags() & kFlagSyncPreview);
  d.OnGraphMessage(kNotifyCommand, 4);
  EXPECT_EQ(e.GetKeyFollow(), 0);
  d.OnGraphMessage(kNotifyCommand, 6);
  EXPECT_TRUE(rec.Has({false, kNotifyCommand, 1, 6}));
  // Command 8 is not passed on as it is but reaches the parent as message 1030 with 5 and 1.
  d.OnGraphMessage(kNotifyCommand, 8);
  EXPECT_TRUE(rec.Has({false, 1030, 5, 1}));
  d.OnGraphMessage(kNotifyUndo, 0);
  EXPECT_TRUE(rec.Has({true, kNotifyUndo, 0, 0}));
  // These messages are reported as handled, whereas 1030 returns 0.
  for (int m : {1025, 1026, 1027, 1028, 1029, 1031}) EXPECT_EQ(d.OnGraphMessage(m, 4096), 1) << m;
  EXPECT_EQ(d.OnGraphMessage(1030, 0), 0);
}

TEST(GraphDialogPresets, PresetsReplaceTheProgressCurve) {
  CurveEffect e;
  e.SetFrameCount(101);
  // Selecting a different parameter shows that a preset goes to the effect's curve parameter and
  // not to the selection.
  e.SelectParam(CFxTestEffect::kOffsetX);
  e.SetKeyFollow(1);
  GraphModel g;
  g.SetEffect(&e);
  DialogRecorder rec;
  GraphDialogModel d(g, rec);
  d.SetEffect(&e);

  // Cancelling leaves the keys alone and sends the effect no command, but the parent still hears
  // about the curve parameter.
  rec.choice = 0;  // closed without a choice
  int before = e.GetKeyCount(CFxTestEffect::kAmount);
  d.ApplyPreset();
  EXPECT_EQ(e.GetKeyCount(CFxTestEffect::kAmount), before);
  EXPECT_TRUE(rec.Has({false, kNotifyCommand, CFxTestEffect::kAmount, 1}));
  EXPECT_EQ(e.GetKeyFollow(), 1);
  EXPECT_EQ(e.lastCommand, 0);

  // This preset replaces the whole curve by one key of value 50. The effect is then told with
  // 8192, and the parent gets time and key notices plus a posted undo.
  rec.choice = 13;
  d.ApplyPreset();
  ASSERT_EQ(e.GetKeyCount(CFxTestEffect::kAmount), 1);
  CFxKeyPoint kp;
  e.GetKeyPoint(CFxTestEffect::kAmount, 0, kp);
  EXPECT_EQ(kp.value, 50);
  EXPECT_EQ(e.lastCommand, 8192);
  EXPECT_TRUE(rec.Has({false, kNotifyTime, 1, 0}));
  EXPECT_TRUE(rec.Has({true, kNotifyUndo, 0, 0}));
  EXPECT_EQ(e.GetKeyFollow(), 1);
  EXPECT_DOUBLE_EQ(e.GetProgress(), 0.5);  // key-follow was off while the keys were set
  EXPECT_TRUE(rec.Has({false, kNotifyKeys, 1, 0}));

  rec.choice = 18;  // the last row
  d.ApplyPreset();
  ASSERT_EQ(e.GetKeyCount(CFxTestEffect::kAmount), 4);
  e.GetKeyPoint(CFxTestEffect::kAmount, 2, kp);
  EXPECT_EQ(kp.time, 0.75);
  EXPECT_EQ(kp.value, 100);
  // One past the last row is ignored, so the four keys of the previous preset remain.
  rec.choice = 19;
  d.ApplyPreset();
  EXPECT_EQ(e.GetKeyCount(CFxTestEffect::kAmount), 4);
}

}  // namespace
}  // namespace fxgraph
