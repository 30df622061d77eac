#include "mapfx/editor/graph/graph_dialog_model.h"

#include "mapfx/editor/graph/tests/graph_fixture.h"

namespace fxgraph {
namespace {

struct Message {
  bool posted;
  int message, wParam, lParam;
  bool operator==(const Message&) const = default;
};

struct DialogRecorder : DialogSink {
  void SendToParent(int m, int w, int l) override { out.push_back({false, m, w, l}); }
  void PostToParent(int m, int w, int l) override { out.push_back({true, m, w, l}); }
  void SetCaption(const char* c) override { caption = c; }
  int ChoosePreset() override { return choice; }
  bool Has(Message m) const {
    for (const Message& o : out)
      if (o == m) return true;
    return false;
  }
  std::vector<Message> out;
  std::string caption;
  int choice = 0;
};

class CurveEffect : public CFxTestEffect {
 public:
  int GetCurveParamID() override { return kAmount; }
  int OnControlCommand(int id) override { return lastCommand = id; }
  int lastCommand = 0;
};

class DialogTest : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    d.SetEffect(&e);
  }
  DialogRecorder rec;
  GraphDialogModel d{g, rec};
};

TEST(GraphDialog, FlagsAndLayout) {
  EXPECT_EQ(DialogFlags(105), 105u);
  EXPECT_EQ(DialogFlags(0xFF), 0xEDu);
  EXPECT_EQ(DialogFlags(0), 0x40u);
  DialogLayout l = LayoutDialog(400, 160, false, false);
  EXPECT_EQ(l.selector.w, 281);
  EXPECT_FALSE(l.presetShown);
  EXPECT_EQ(l.last.x, 391);
  EXPECT_EQ(l.graph.w, 400);
  EXPECT_EQ(l.graph.h, 141);
  l = LayoutDialog(400, 160, true, true);
  EXPECT_EQ(l.selector.w, 250);
  EXPECT_EQ(l.preset.x, 383);
  EXPECT_EQ(l.graph.w, 381);
  EXPECT_EQ(l.graph.h, 122);
  EXPECT_EQ(l.valueSlider.x, 382);
  EXPECT_EQ(l.timeSlider.y, 142);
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
  EXPECT_EQ(g.GetViewRange().t0, -0.01);
  EXPECT_EQ(g.GetViewRange().t1, 1.01);
}

TEST_F(DialogTest, WithoutASelectionTheGraphShowsDefaults) {
  e.SelectParam(-1);
  d.UpdateRanges();
  EXPECT_EQ(g.GetViewRange(), (ViewRange{-0.01, 1.01, -10, 110}));
  int a, b;
  d.OnValueSlider(100, 200);
  d.GetValueSelection(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 2000);
  EXPECT_EQ(g.GetViewRange().b0, -10);
}

TEST_F(DialogTest, ViewRangesAreQuantisedToTheSlider) {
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
  d.OnValueSlider(500, 1500);
  e.GetViewRange(A, lo, hi);
  EXPECT_DOUBLE_EQ(lo, 25);
  EXPECT_DOUBLE_EQ(hi, 75);
  EXPECT_DOUBLE_EQ(g.GetViewRange().b0, 25);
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
  EXPECT_FALSE(d.EnsureCurrentKeyVisible());
}

TEST_F(DialogTest, ViewChangesFromTheGraphMoveLimitsAndSliders) {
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
  d.OnGraphMessage(kNotifyView, 4096);
  EXPECT_TRUE(d.slidersShown);
}

TEST_F(DialogTest, KeyButtonsStayInsideTheKeysButAlwaysNotify) {
  Keys({{0, 0}, {0.5, 50}, {1, 100}});
  d.KeyCommand(GraphDialogModel::Previous);
  EXPECT_EQ(e.GetCurrentKey(A), 0);
  EXPECT_TRUE(rec.Has({false, kNotifyKeys, 1, 0}));
  d.KeyCommand(GraphDialogModel::Last);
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
  d.KeyCommand(GraphDialogModel::Delete);
  EXPECT_EQ(e.GetKeyCount(A), 3);
  EXPECT_TRUE(rec.Has({true, kNotifyUndo, 0, 0}));
}

TEST_F(DialogTest, GraphCommandsReachTheBoxesAndTheOwner) {
  d.OnGraphMessage(kNotifyCommand, 2);
  EXPECT_FALSE(d.autoKeyBox);
  d.OnGraphMessage(kNotifyCommand, 3);
  EXPECT_TRUE(d.followBox);
  EXPECT_EQ(e.GetKeyFollow(), 1);
  EXPECT_TRUE(g.GetShowFlags() & kFlagSyncPreview);
  d.OnGraphMessage(kNotifyCommand, 4);
  EXPECT_EQ(e.GetKeyFollow(), 0);
  d.OnGraphMessage(kNotifyCommand, 6);
  EXPECT_TRUE(rec.Has({false, kNotifyCommand, 1, 6}));
  d.OnGraphMessage(kNotifyCommand, 8);
  EXPECT_TRUE(rec.Has({false, 1030, 5, 1}));
  d.OnGraphMessage(kNotifyUndo, 0);
  EXPECT_TRUE(rec.Has({true, kNotifyUndo, 0, 0}));
}

TEST(GraphDialogPresets, PresetsReplaceTheProgressCurve) {
  CurveEffect e;
  e.SetFrameCount(101);
  e.SelectParam(CFxTestEffect::kOffsetX);
  e.SetKeyFollow(1);
  GraphModel g;
  g.SetEffect(&e);
  DialogRecorder rec;
  GraphDialogModel d(g, rec);
  d.SetEffect(&e);

  rec.choice = 0;  // closed without a choice
  int before = e.GetKeyCount(CFxTestEffect::kAmount);
  d.ApplyPreset();
  EXPECT_EQ(e.GetKeyCount(CFxTestEffect::kAmount), before);
  EXPECT_TRUE(rec.Has({false, kNotifyCommand, CFxTestEffect::kAmount, 1}));
  EXPECT_EQ(e.GetKeyFollow(), 1);
  EXPECT_EQ(e.lastCommand, 0);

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
}

}  // namespace
}  // namespace fxgraph
