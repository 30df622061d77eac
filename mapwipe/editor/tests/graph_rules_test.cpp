// The wipe's keyframe graph over a real wipe effect: a 255 x 255 plot of
// time 0..1 across and values 0..100 up, so time t sits at x = 255 t and
// value v at y = 255 - 2.55 v.
#include "mapwipe/editor/graph_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "mapfx/editor/graph/presets.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/tests/wipe_fixture.h"

namespace mapwipe {
namespace {

using fxgraph::MenuEntry;
using fxgraph::Primitive;

// Takes the place of both the graph's owner and the pane's dialog. Notifications from the graph
// land in `notes`, messages for the parent in `sent` or `posted`, so a test can check the order
// within each list and whether a message was sent or posted.
struct Sink : fxgraph::GraphSink, fxgraph::DialogSink {
  // A null `data` is kept as -1, which is also Noted's default. Noted(1031) therefore asks for a
  // notification without data, while Noted(1029, 6) asks for that exact value.
  void Notify(int code, const int* data) override { notes.push_back({code, data ? *data : -1}); }
  bool ScaleMove(double& multiply, double& add) override {
    // Fixed answers to the scale and move question: a key of 50 becomes 50 x 2 + 10 = 110.
    multiply = 2, add = 10;
    return true;
  }
  void SendToParent(int message, int wParam, int lParam) override { sent.push_back({message, wParam, lParam}); }
  void PostToParent(int message, int wParam, int lParam) override { posted.push_back({message, wParam, lParam}); }
  int ChoosePreset() override { return preset; }
  bool Noted(int code, int data = -1) const {
    return std::find(notes.begin(), notes.end(), std::pair{code, data}) != notes.end();
  }
  struct Msg {
    int message, wParam, lParam;
    bool operator==(const Msg&) const = default;
  };
  std::vector<std::pair<int, int>> notes;
  std::vector<Msg> sent, posted;
  int preset = 0;
};

class GraphRulesTest : public WipeTest {
 protected:
  // The graph starts with no parameter chosen by the fixture, so each test selects its own. Tests
  // that need other pixel sums change the client size or the view range afterwards.
  void SetUp() override {
    WipeTest::SetUp();
    Fresh();
    graph.SetSink(&sink);
    graph.SetGraphEffect(view.get());
    graph.SetClientSize(255, 255);
    graph.SetViewRange(0, 1, 0, 100, false);
  }
  // Replaces the effect together with the view built on it. The graph is given the new view last,
  // since its earlier pointer is dead once the old view is gone, and it must not be used in
  // between.
  void Fresh() {
    effect = std::make_unique<CFxYM>();
    effect->SetFrameCount(101);  // key times snap to hundredths
    view = std::make_unique<WipeGraphEffect>(*effect);
    graph.SetGraphEffect(view.get());
  }
  // Parameter id's keys, replaced by (time, value, word) triples; values
  // go straight into the key block, past the clamp range.
  void Keys(int id, std::vector<CFxKeyPoint> keys) {
    CFxParam* p = effect->FindParam(id);
    ASSERT_TRUE(p);
    int selected = effect->GetSelectedParamID();
    // Mode 4 ends keyframing and mode 3 starts it again, which drops the keys left by an earlier
    // call. Mode 3 also changes the selection, so the caller's choice is saved before and put back
    // after.
    effect->SetKeyMode(id, 4);
    effect->SetKeyMode(id, 3);  // selects it
    effect->SelectParam(selected);
    // Key 0 is there as soon as the parameter is keyframed, so the loop starts at 1 and the time
    // of the first triple is never used. Give that one time 0 and the rest in ascending order,
    // because the next loop addresses keys by index.
    for (size_t k = 1; k < keys.size(); ++k) ASSERT_TRUE(effect->InsertKeyAtProgress(id, keys[k].time));
    for (size_t k = 0; k < keys.size(); ++k) {
      fx::le::PutF64(p->GetKeyValuePtr(static_cast<int>(k)), keys[k].value);
      p->SetKeyInterp(static_cast<int>(k), keys[k].interp);
    }
  }
  // In the word, each byte is a share of 255 of the segment: 0x3F is about 0.247, 0x7F about 0.498
  // and 0x0F about 0.059. The default 0x3F3F3F3F is the linear word, with equal shares in both
  // directions.
  static CFxKeyPoint Key(double t, double v, uint32_t w = 0x3F3F3F3F) {
    CFxKeyPoint kp;
    kp.time = t, kp.value = v, kp.interp = w;
    return kp;
  }
  std::vector<double> Values(int id) const {
    std::vector<double> v;
    for (int k = 0; k < effect->GetKeyCount(id); ++k) {
      CFxKeyPoint kp;
      effect->GetKeyPoint(id, k, &kp);
      v.push_back(kp.value);
    }
    return v;
  }
  static void Show(CFxEffect& e, int id) {
    // Nothing in the editor sets the shown bit yet; the graph draws it when set.
    const_cast<FxParamInfo&>(e.FindParam(id)->GetInfo()).state |= 2;
  }
  // The result points into `m`. With a menu passed as a temporary it may be used only within the
  // same full expression. Ids that occur several times, such as 0 and -1, give their first entry.
  static const MenuEntry* Find(const std::vector<MenuEntry>& m, int id) {
    for (const MenuEntry& e : m)
      if (e.id == id) return &e;
    return nullptr;
  }

  // Members are destroyed in reverse order, so the graph goes before the view it points to, and
  // the view before the effect it was built on.
  std::unique_ptr<CFxYM> effect;
  std::unique_ptr<WipeGraphEffect> view;
  WipeGraphModel graph;
  Sink sink;
};

TEST_F(GraphRulesTest, PaneLayoutPlacesEveryChild) {
  using fxgraph::Rect;
  auto same = [](const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
  // Sliders and graph follow from the size: 414 - 19 = 395 is the graph's width and the value
  // slider's x, 166 - 39 = 127 the graph's height. The preset button and the two check boxes both
  // begin at 382, the boxes taking 2 x 14 of the button's 30 pixels.
  GraphPaneLayout l = LayoutGraphPane(414, 166, true);
  const struct {
    const char* what;
    Rect got, want;
  } cases[] = {
      {"parameter", l.paramButton, {0, 0, 250, 20}},   {"first", l.keyButtons[0], {250, 0, 22, 20}},
      {"previous", l.keyButtons[1], {272, 0, 22, 20}}, {"add", l.keyButtons[2], {294, 0, 22, 20}},
      {"delete", l.keyButtons[3], {316, 0, 22, 20}},   {"next", l.keyButtons[4], {338, 0, 22, 20}},
      {"last", l.keyButtons[5], {360, 0, 22, 20}},     {"presets", l.presets, {382, 0, 30, 20}},
      {"follow", l.followBox, {382, 0, 14, 20}},       {"auto key", l.autoKeyBox, {396, 0, 14, 20}},
      {"values", l.valueSlider, {395, 24, 18, 124}},   {"times", l.timeSlider, {0, 147, 396, 18}},
      {"graph", l.graph, {0, 21, 395, 127}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(same(c.got, c.want)) << c.what << ": " << c.got.x << "," << c.got.y << " " << c.got.w << "x" << c.got.h;
}

TEST_F(GraphRulesTest, HiddenSlidersGrowTheGraphBy17By15) {
  GraphPaneLayout shown = LayoutGraphPane(414, 166, true), hidden = LayoutGraphPane(414, 166, false);
  EXPECT_EQ(shown.graph.x, 0);
  EXPECT_EQ(shown.graph.y, 21);
  EXPECT_EQ(shown.graph.w, 414 - 19);
  EXPECT_EQ(shown.graph.h, 166 - 39);
  // Without sliders the graph is 395 + 17 = 412 wide and 127 + 15 = 142 high.
  EXPECT_EQ(hidden.graph.w - shown.graph.w, 17);
  EXPECT_EQ(hidden.graph.h - shown.graph.h, 15);
  EXPECT_EQ(shown.valueSlider.x, 414 - 19);
  EXPECT_EQ(shown.timeSlider.y, 166 - 19);
  // First, previous, add, delete, next, last, 22 pixels apart from 250.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shown.keyButtons[i].x, 250 + 22 * i);
}

TEST_F(GraphRulesTest, RangeRefreshTakesTheClampRangeElseTheKeyValues) {
  // Completion: clamp range 0..100.
  effect->SelectParam(kCompletion);
  // The range 0..100 is expected with 5 more at each end, which keeps keys at the very ends off
  // the border.
  graph.RefreshLimits();
  EXPECT_DOUBLE_EQ(graph.GetYLimitMin(), -5);
  EXPECT_DOUBLE_EQ(graph.GetYLimitMax(), 105);
  EXPECT_DOUBLE_EQ(graph.GetParamLimitMin(), -5);  // the parameter's own limits
  EXPECT_DOUBLE_EQ(graph.GetParamLimitMax(), 105);
  // A menu word has no clamp range: its one key at 40 gives the pair 40..40, refused.
  Set(*effect, kMode, 40);
  effect->SelectParam(kMode);
  graph.RefreshLimits();
  EXPECT_DOUBLE_EQ(graph.GetYLimitMin(), -5);
  EXPECT_DOUBLE_EQ(graph.GetYLimitMax(), 105);
  // Nothing selected: 0..100 with the margin.
  graph.SetYLimits(-1, 1);
  // The limits were just set to -1..1, so -5..105 can come only from the refresh and not from the
  // steps before.
  effect->SelectParam(0);
  graph.RefreshLimits();
  EXPECT_DOUBLE_EQ(graph.GetYLimitMin(), -5);
  EXPECT_DOUBLE_EQ(graph.GetYLimitMax(), 105);
}

TEST_F(GraphRulesTest, AKeyBeyondTheLimitsWidensLimitsAndView) {
  GraphPaneModel pane(graph, sink);
  pane.SetGraphEffect(view.get());
  effect->SelectParam(kCompletion);
  effect->SetLimits(kCompletion, 0, 100);
  effect->SetViewRange(kCompletion, 0, 100);
  // Keys writes past the clamp range, which is how a value of 130 gets into a parameter limited to
  // 0..100.
  Keys(kCompletion, {Key(0, 0), Key(1, 130)});
  effect->SetCurrentKey(kCompletion, 1);
  EXPECT_EQ(pane.OnGraphMessage(fxgraph::kNotifyValues, 0), 1);
  double lo, hi;
  effect->GetLimits(kCompletion, &lo, &hi);
  EXPECT_EQ(std::pair(lo, hi), std::pair(0.0, 130.0));
  effect->GetViewRange(kCompletion, &lo, &hi);
  EXPECT_EQ(std::pair(lo, hi), std::pair(0.0, 130.0));
  EXPECT_EQ(sink.sent.front(), (Sink::Msg{1025, 1, 0}));
  // Inside the limits nothing changes.
  effect->SetCurrentKey(kCompletion, 0);
  // Key 0 has the value 0, inside the widened 0..130, so there is nothing to do and the call
  // reports false.
  EXPECT_FALSE(pane.EnsureCurrentKeyVisible());
}

TEST_F(GraphRulesTest, ViewRangeAndSlidersMapBothWays) {
  GraphPaneModel pane(graph, sink);
  pane.SetGraphEffect(view.get());
  effect->SelectParam(kCompletion);
  effect->SetLimits(kCompletion, 0, 100);
  effect->SetViewRange(kCompletion, 20, 60);
  pane.UpdateRanges();
  int a, b;
  pane.GetValueSelection(a, b);
  // The value slider has 2000 steps for the limits 0..100, hence 20 per unit: 20 gives 400 and 60
  // gives 1200.
  EXPECT_EQ(std::pair(a, b), std::pair(400, 1200));
  // Slider positions 10 and 1010 stand for times 0 and 1, so this selection shows the whole time
  // span.
  pane.OnTimeSlider(10, 1010);
  fxgraph::ViewRange v = graph.GetViewRange();
  EXPECT_NEAR(v.t0, 0, 1e-12);
  EXPECT_NEAR(v.t1, 1, 1e-12);
  // Without a selected parameter the view is left alone.
  effect->SelectParam(0);
  graph.SetViewRange(0, 1, 3, 7, false);
  pane.UpdateRanges();
  // The view was set by hand to 3..7 while nothing was selected; a lower end still at 3 shows that
  // UpdateRanges kept away from it.
  EXPECT_EQ(graph.GetViewRange().b0, 3);
}

TEST_F(GraphRulesTest, Preset13LeavesCompletionOneKeyOf50) {
  GraphPaneModel pane(graph, sink);
  pane.SetGraphEffect(view.get());
  // Softness is selected on purpose: the preset has to go to Completion whatever is selected. Key
  // follow is switched on so that the check below can tell that it comes out of the preset
  // unchanged.
  effect->SelectParam(kSoftness);
  effect->SetKeyFollow(1);
  sink.preset = 13;
  pane.ApplyPreset();
  ASSERT_EQ(effect->GetKeyCount(kCompletion), 1);
  EXPECT_EQ(Values(kCompletion), std::vector<double>{50});
  EXPECT_EQ(effect->GetKeyFollow(), 1);
  // Completion is selected first, then the editor hears of the keys and the undo step.
  EXPECT_EQ(sink.sent, (std::vector<Sink::Msg>{{1029, 1, 1}, {1026, 1, 0}, {1028, 1, 0}}));
  EXPECT_EQ(sink.posted, (std::vector<Sink::Msg>{{1031, 0, 0}}));
  // No choice: nothing changes and nothing is posted.
  sink.preset = 0;
  // Emptied so that the last check sees only what the second call posts; the first call's 1031
  // would otherwise still be there.
  sink.posted.clear();
  pane.ApplyPreset();
  EXPECT_EQ(effect->GetKeyCount(kCompletion), 1);
  EXPECT_TRUE(sink.posted.empty());
}

TEST_F(GraphRulesTest, ParameterButtonMenuAndDoubleClick) {
  GraphPaneModel pane(graph, sink);
  pane.SetGraphEffect(view.get());
  EXPECT_EQ(pane.MenuParams(), std::vector<int>{kCompletion});
  effect->SetKeyMode(kSoftness, 3);
  EXPECT_EQ(pane.MenuParams(), (std::vector<int>{kCompletion, kSoftness}));
  effect->SelectParam(kSoftness);
  // Refresh is what records the selected parameter in otherParam. Completion never takes that
  // place, so after it is selected the last other parameter is still known and the toggle can lead
  // back.
  pane.Refresh(1026);
  effect->SelectParam(kCompletion);
  pane.Refresh(1026);
  EXPECT_EQ(pane.otherParam, kSoftness);
  EXPECT_EQ(pane.ToggleTarget(), kSoftness);  // back to the last other parameter
  effect->SelectParam(kOpacity);  // id 2 counts as another parameter too
  pane.Refresh(1026);
  EXPECT_EQ(pane.otherParam, kOpacity);
  effect->SelectParam(kSoftness);
  pane.Refresh(1026);
  effect->SelectParam(kCompletion);
  effect->SelectParam(kSoftness);
  EXPECT_EQ(pane.ToggleTarget(), kCompletion);
  // A toggle target must have keys. Once Softness has none, Completion has nowhere to go and the
  // answer is 0; the lines after it check the same in the other direction.
  effect->SetKeyMode(kSoftness, 4);  // no longer keyframed
  effect->SelectParam(kCompletion);
  EXPECT_EQ(pane.ToggleTarget(), 0);
  effect->SetKeyMode(kCompletion, 4);
  effect->SelectParam(kSoftness);
  EXPECT_EQ(pane.ToggleTarget(), 0);
  pane.SetGraphEffect(nullptr);
  EXPECT_EQ(pane.ToggleTarget(), 0);
  EXPECT_TRUE(pane.MenuParams().empty());
}

TEST_F(GraphRulesTest, SelectedAndShownParametersPickTheirColours) {
  uint32_t first, second;
  Keys(kSoftness, {Key(0, 10), Key(1, 20)});
  effect->SelectParam(kCompletion);
  // The lambda also fills `first` and `second` for the id it is given, so a check that reads them
  // must follow the call for that id. It gathers the colours of all straight lines, whichever
  // parameter they belong to.
  auto coloursOf = [&](int id) {
    WipeGraphColours(id, first, second);
    std::vector<uint32_t> seen;
    for (const Primitive& p : graph.Curves())
      if (p.kind == Primitive::Line) seen.push_back(p.colour);
    return seen;
  };
  // Selected, not shown: the first colour; shown, not selected: the second; neither: not drawn.
  std::vector<uint32_t> lines = coloursOf(kCompletion);
  // Softness has keys but is neither selected nor shown. A line of another colour here would mean
  // it was drawn. The mask drops the top byte, which the primitives do not carry.
  EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [&](uint32_t c) { return c == (first & 0xFFFFFF); }));
  Show(*effect, kSoftness);
  uint32_t c1, c2;
  WipeGraphColours(kSoftness, c1, c2);
  lines = coloursOf(kSoftness);
  EXPECT_NE(std::find(lines.begin(), lines.end(), c2 & 0xFFFFFF), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), c1 & 0xFFFFFF), lines.end());
  // White: the selected parameter's current key, and the outgoing handle of
  // each drawn parameter's current key (key 0), selected or not.
  int white = 0;
  // Two parameters are drawn by now, so the sum is one current key of the selected parameter plus
  // two outgoing handles.
  for (const Primitive& p : graph.Curves()) white += p.kind == Primitive::Marker && p.colour == 0xFFFFFF;
  EXPECT_EQ(white, 3);
}

// Primitives of one kind, as (x0, y0, x1, y1 ...) rows.
std::vector<std::vector<int>> OfKind(const std::vector<Primitive>& c, Primitive::Kind kind, int points) {
  // `points` is how many corners of the kind count: 1 for a marker, 2 for a line, 4 for a curve.
  // Rows keep the drawing order, so a comparison with a whole list also checks the order.
  std::vector<std::vector<int>> out;
  for (const Primitive& p : c) {
    if (p.kind != kind) continue;
    std::vector<int> row;
    for (int i = 0; i < points; ++i) row.push_back(p.x[i]), row.push_back(p.y[i]);
    out.push_back(row);
  }
  return out;
}

TEST_F(GraphRulesTest, HandlesOfTheCurrentKeyOnly) {
  // 200 x 100: time t at x = 200 t, value v at y = 100 - v; keys at (0, 100), (100, 0), (200, 100).
  graph.SetClientSize(200, 100);
  effect->SelectParam(kCompletion);
  Keys(kCompletion, {Key(0, 0, 0x0F7F0F7F), Key(0.5, 100, 0x0F7F0F7F), Key(1, 0, 0x0F7F0F7F)});
  effect->SetCurrentKey(kCompletion, 1);
  std::vector<Primitive> c = graph.Curves();
  // Incoming handle of key 1 at (100 - 127/255 x 100, 0 + 15/255 x 100), outgoing at (100 + 49.8, 5.9).
  using Rows = std::vector<std::vector<int>>;
  // Coordinates are cut, not rounded: 50.2 becomes 50, 149.8 becomes 149 and 5.9 becomes 5.
  EXPECT_EQ(OfKind(c, Primitive::SmallMarker, 1), (Rows{{50, 5}, {149, 5}}));
  Rows lines = OfKind(c, Primitive::Line, 2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::vector<int>{100, 0, 50, 5}), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::vector<int>{100, 0, 149, 5}), lines.end());
  // The first key has no incoming handle, the last no outgoing one.
  effect->SetCurrentKey(kCompletion, 0);
  EXPECT_EQ(OfKind(graph.Curves(), Primitive::SmallMarker, 1).size(), 1u);
  effect->SetCurrentKey(kCompletion, 2);
  EXPECT_EQ(OfKind(graph.Curves(), Primitive::SmallMarker, 1).size(), 1u);
}

TEST_F(GraphRulesTest, ToggleParametersDrawTheirComplementDotted) {
  graph.SetClientSize(200, 100);
  effect->SelectParam(kCompletion);
  // Completion is made a toggle parameter by setting the flag in its definition directly, past the
  // const access, so the same keys can be drawn with their complement.
  const_cast<FxParamInfo&>(effect->FindParam(kCompletion)->GetInfo()).defFlags |= FxDefToggle;
  using Rows = std::vector<std::vector<int>>;
  // One key (shown as 0): a line to the right end, and a dotted one at the height of 100.
  Keys(kCompletion, {Key(0, 0)});
  std::vector<Primitive> c = graph.Curves();
  EXPECT_EQ(OfKind(c, Primitive::Line, 2), (Rows{{0, 100, 200, 100}}));
  EXPECT_EQ(OfKind(c, Primitive::DottedLine, 2), (Rows{{0, 0, 200, 0}}));
  // Two keys (0, then 100): the mirrored curve, and the last key's dotted line at the previous key's height.
  Keys(kCompletion, {Key(0, 0), Key(1, 100)});
  c = graph.Curves();
  // The linear word puts the handles 0.247 of the way along: 49.4 and 150.6 across, 75.3 and 24.7
  // down, each cut to a whole pixel.
  EXPECT_EQ(OfKind(c, Primitive::Bezier, 4), (Rows{{0, 100, 49, 75, 150, 24, 200, 0}}));
  // The mirror works on the finished pixels: 0 + 100 - 75 = 25 and 100 - 24 = 76. Mirroring the
  // exact 75.3 first would give 24.7, cut to 24, so the order of the two steps shows in the
  // result.
  EXPECT_EQ(OfKind(c, Primitive::DottedBezier, 4), (Rows{{0, 0, 49, 25, 150, 76, 200, 100}}));
  // The last key already sits at the right end, so its dotted line runs from x 200 to x 200 and
  // has no length.
  EXPECT_EQ(OfKind(c, Primitive::DottedLine, 2), (Rows{{200, 100, 200, 100}}));
  // Values -50..150: the keys at y 75 and 25, mirrored about their own middle.
  graph.SetViewRange(0, 1, -50, 150, false);
  c = graph.Curves();
  // Now 200 units share 100 pixels, so the handles lie 12.35 from the keys: 75 - 12.35 is cut to
  // 62 and 25 + 12.35 to 37. The two heights add up to 100 again, which gives 38 and 63 for the
  // mirrored curve below.
  EXPECT_EQ(OfKind(c, Primitive::Bezier, 4), (Rows{{0, 75, 49, 62, 150, 37, 200, 25}}));
  EXPECT_EQ(OfKind(c, Primitive::DottedBezier, 4), (Rows{{0, 25, 49, 38, 150, 63, 200, 75}}));
}

TEST_F(GraphRulesTest, StraightWordDrawsAStraightSegment) {
  effect->SelectParam(kCompletion);
  // The linear word puts the first handle at (63, 192), whose sum is 255. The second word puts it
  // at (127, 240), a sum of 367, well off the chord, so the check works in both directions.
  for (uint32_t word : {0x3F3F3F3Fu, 0x0F7F0F7Fu}) {
    Keys(kCompletion, {Key(0, 0, word), Key(1, 100, word)});
    std::vector<Primitive> c = graph.Curves();
    auto b = std::find_if(c.begin(), c.end(), [](const Primitive& p) { return p.kind == Primitive::Bezier; });
    // Stops the test when no curve was drawn, because the iterator is read right after.
    ASSERT_NE(b, c.end());
    // From (0, 255) to (255, 0): on the chord every point has x + y = 255.
    bool straight = true;
    for (int i = 0; i < 4; ++i) straight = straight && b->x[i] + b->y[i] == 255;
    EXPECT_EQ(straight, word == 0x3F3F3F3Fu) << std::hex << word;
  }
}

TEST_F(GraphRulesTest, ZeroWidthMapsEveryTimeToTheLeftEnd) {
  effect->SelectParam(kCompletion);
  Keys(kCompletion, {Key(0, 0), Key(0.5, 50), Key(1, 100)});
  graph.SetClientSize(0, 255);
  for (const Primitive& p : graph.Curves()) {
    // The number of corners that count depends on the kind: 4 for curves, 2 for lines, 1 for
    // markers. Corners beyond that are not looked at here.
    int n = p.kind == Primitive::Bezier || p.kind == Primitive::DottedBezier ? 4
            : p.kind == Primitive::Line || p.kind == Primitive::DottedLine   ? 2
                                                                              : 1;
    for (int i = 0; i < n; ++i) EXPECT_EQ(p.x[i], 0);
  }
}

TEST_F(GraphRulesTest, WildKeysAndViewsDrawInsideGdiCoordinates) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  effect->SelectParam(kCompletion);
  Keys(kCompletion, {Key(0, nan), Key(0.5, 1e308), Key(1, -inf)});
  // Each row removes something the mapping divides by or nearly so: the normal plot first, then no
  // width, then an empty time span, then a span of 1e-300 on one pixel. The keys bring NaN, a huge
  // value and minus infinity to each of them.
  for (auto [w, t0, t1] : {std::tuple{255, 0.0, 1.0}, {0, 0.0, 1.0}, {255, 0.5, 0.5}, {1, 0.0, 1e-300}}) {
    graph.SetClientSize(w, 255);
    graph.SetViewRange(t0, t1, 0, 100, false);
    for (const Primitive& p : graph.Curves())
      for (int i = 0; i < 4; ++i) {
        // All four corners are read whatever the kind, so unused ones must hold sane numbers too.
        // The bound 1 << 27 is the reach of GDI's device coordinates.
        EXPECT_LE(std::abs(p.x[i]), 1 << 27);
        EXPECT_LE(std::abs(p.y[i]), 1 << 27);
      }
    int id, key;
    // The hit test maps the same wild keys to pixels; only getting through it matters, so id and
    // key are not checked.
    graph.HitTestKeys(10, 10, 7, id, key);
  }
}

TEST_F(GraphRulesTest, KeyMenuGreysWhatCannotApply) {
  effect->SelectParam(kCompletion);
  Keys(kCompletion, {Key(0, 0, 0x0F7F7F0F), Key(1, 100)});
  effect->SetCurrentKey(kCompletion, 0);
  std::vector<MenuEntry> m = graph.KeyMenu(kCompletion, 0);
  EXPECT_FALSE(Find(m, 4123)->enabled);  // the first key cannot be deleted
  const std::pair<int, const char*> texts[] = {{4121, "Copy Value"},
                                               {4122, "Paste Value"},
                                               {4123, "Delete Keyframe"},
                                               {4119, "Enter Matching Value..."},
                                               {4120, "Snap to Time Pointer"},
                                               {-1, "Convert Keyframe To..."}};
  for (auto [id, text] : texts) EXPECT_EQ(Find(m, id)->text, text) << id;
  EXPECT_EQ(std::count_if(m.begin(), m.end(), [](const MenuEntry& e) { return e.id == 0; }), 2);
  EXPECT_FALSE(Find(m, 4120)->enabled);  // nor snapped
  // Convert: Linear, Smooth, Bounce, Smooth In, Smooth Out, Bounce In, Bounce Out.
  const std::vector<bool> greyed0F7F7F0F{false, false, false, false, true, true, false};
  const std::vector<bool> greyedLinear{true, false, false, false, false, false, false};
  // A conversion is greyed when the key already has it. In 0x0F7F7F0F the high half 0F7F is Smooth
  // Out and the low half 7F0F is Bounce In, so exactly these two are grey; Smooth and Bounce stay
  // available since only one half agrees with them.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(!Find(m, 4124 + i)->enabled, greyed0F7F7F0F[i]) << 4124 + i;
  effect->SetCurrentKey(kCompletion, 1);
  m = graph.KeyMenu(kCompletion, 1);
  EXPECT_TRUE(Find(m, 4123)->enabled);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(!Find(m, 4124 + i)->enabled, greyedLinear[i]) << 4124 + i;
}

TEST_F(GraphRulesTest, BackgroundMenuInItsOrder) {
  effect->SelectParam(kMode);  // not a double: four line operations greyed
  std::vector<int> ids;
  // The whole list is compared, order included. One pair of -1 and -2 encloses the conversions
  // 4108 to 4114, the other the line operations 4136 to 4141.
  for (const MenuEntry& e : graph.GraphMenu(0)) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<int>{4135, 0, 4100, 4101, 4118, 0, 4102, 4105, 0, -1, 4108, 4109, 4110, 4111, 4112,
                                   4113, 4114, -2, -1, 4136, 4137, 4138, 4142, 4139, 4141, -2, 4107}));
  std::vector<MenuEntry> m = graph.GraphMenu(0);
  EXPECT_TRUE(Find(m, 4136)->enabled);
  for (int id : {4137, 4138, 4142, 4139, 4141}) EXPECT_FALSE(Find(m, id)->enabled) << id;
  effect->SelectParam(kCompletion);
  m = graph.GraphMenu(0);
  for (int id : {4137, 4138, 4142, 4139}) EXPECT_TRUE(Find(m, id)->enabled) << id;
  EXPECT_FALSE(Find(m, 4141)->enabled);  // nothing copied yet
  // 0x49: the grid only; the pane's 0xE9 checks all three.
  EXPECT_TRUE(Find(m, 4100)->checked);
  EXPECT_FALSE(Find(m, 4101)->checked);
  EXPECT_FALSE(Find(m, 4118)->checked);
  // Compared with 0x49 this clears the grid bit 0x08 and adds 0x20 and 0x80, so each of the three
  // check marks is seen both on and off.
  graph.SetShowFlags(0xE9 & ~0x08u, false);
  m = graph.GraphMenu(0);
  EXPECT_FALSE(Find(m, 4100)->checked);
  EXPECT_TRUE(Find(m, 4101)->checked);
  EXPECT_TRUE(Find(m, 4118)->checked);
  // Without an effect the line operations are left out.
  graph.SetGraphEffect(nullptr);
  EXPECT_EQ(Find(graph.GraphMenu(0), 4136), nullptr);
}

TEST_F(GraphRulesTest, KeyLineOperations) {
  effect->SelectParam(kCompletion);
  struct Case {
    int command;
    double clampLow, clampHigh;
    std::vector<double> before, after;
  } cases[] = {
      {kCmdFlipVertical, 0, 100, {20, 80, 50}, {80, 20, 50}},  // mirrored in the line's own range
      {kCmdInvert, 10, 100, {10, 30, 90}, {80, 60, 10}},       // S = 90; 100 would give -10, clamped
      {kCmdInvert, -50, 50, {20, -30, 0}, {-20, 30, 0}},       // a negative low end negates
      {kCmdScaleMove, 0, 200, {0, 50, 95}, {10, 110, 200}},    // x 2 + 10, held by the clamp range
  };
  for (const Case& c : cases) {
    // The clamp range is set before the keys, as each row gives its own and Invert and Scale work
    // within it. For the second row 90 - 90 = 0 lies below the low end and is raised to 10.
    effect->FindParam(kCompletion)->SetClampRange(c.clampLow, c.clampHigh, c.clampLow, c.clampHigh);
    Keys(kCompletion, {Key(0, c.before[0]), Key(0.5, c.before[1]), Key(1, c.before[2])});
    effect->SetKeyFollow(1);
    // Emptied for each row, so the two notifications checked below must come from this very
    // command.
    sink.notes.clear();
    graph.OnGraphCommand(c.command);
    EXPECT_EQ(Values(kCompletion), c.after) << c.command << " " << c.clampLow;
    EXPECT_EQ(effect->GetKeyFollow(), 1);
    EXPECT_TRUE(sink.Noted(1031));
    EXPECT_TRUE(sink.Noted(1026));
  }
  // Without a clamp range Invert works in 0..100.
  const_cast<FxParamInfo&>(effect->FindParam(kCompletion)->GetInfo()).defFlags &= ~FxDefClamped;
  Keys(kCompletion, {Key(0, 30), Key(0.5, 100), Key(1, 0)});
  // The clamp flag is off now, so each value becomes 100 - v: 30 gives 70, 100 gives 0 and 0 gives
  // 100.
  graph.OnGraphCommand(kCmdInvert);
  EXPECT_EQ(Values(kCompletion), (std::vector<double>{70, 0, 100}));
  // Flip Horizontal reverses times and values.
  Keys(kCompletion, {Key(0, 10), Key(0.25, 20), Key(1, 30)});
  // The times mirror about the middle, so the key at 0.25 moves to 1 - 0.25 = 0.75 and keeps its
  // value 20, while the outer keys trade values.
  graph.OnGraphCommand(kCmdFlipHorizontal);
  EXPECT_EQ(Values(kCompletion), (std::vector<double>{30, 20, 10}));
  CFxKeyPoint kp;
  effect->GetKeyPoint(kCompletion, 1, &kp);
  EXPECT_DOUBLE_EQ(kp.time, 0.75);
  // Copy and paste the line onto another parameter.
  graph.OnGraphCommand(kCmdCopyLine);
  // Softness is keyframed and selected before the paste, which goes to the selected parameter and
  // brings the three copied values with it.
  effect->SetKeyMode(kSoftness, 3);
  effect->SelectParam(kSoftness);
  EXPECT_TRUE(Find(graph.GraphMenu(0), kCmdPasteLine)->enabled);
  graph.OnGraphCommand(kCmdPasteLine);
  EXPECT_EQ(Values(kSoftness), (std::vector<double>{30, 20, 10}));
}

TEST_F(GraphRulesTest, OtherFamiliesCommandsDoNothing) {
  effect->SelectParam(kCompletion);
  Keys(kCompletion, {Key(0, 20), Key(1, 80)});
  uint32_t flags = graph.GetShowFlags();
  // These ids must leave flags, keys and notifications untouched. They run before the working
  // commands, because the check for no notes at all would fail once one of those had reported.
  for (int id : {4097, 4098, 4099, 4103, 4116, 4117, 4140, 4143, 4144}) graph.OnGraphCommand(id);
  EXPECT_EQ(graph.GetShowFlags(), flags);
  EXPECT_EQ(Values(kCompletion), (std::vector<double>{20, 80}));
  EXPECT_TRUE(sink.notes.empty());
  graph.OnGraphCommand(4100);
  EXPECT_EQ(graph.GetShowFlags(), flags & ~0x08u);
  graph.OnGraphCommand(kCmdSyncTimeline);
  EXPECT_TRUE(sink.Noted(1029, 6));
  // Arming draws no band yet; the command only sets the state that ZoomArmed reports.
  graph.OnGraphCommand(4102);  // Drag to Zoom In arms the rubber band
  EXPECT_TRUE(graph.ZoomArmed());
  graph.OnGraphCommand(4118);  // Sync Preview on, then off
  EXPECT_TRUE(sink.Noted(1029, 3));
  graph.OnGraphCommand(4118);
  EXPECT_TRUE(sink.Noted(1029, 4));
  EXPECT_EQ(graph.GetShowFlags() & 0x80u, 0u);
}

TEST_F(GraphRulesTest, ConvertAllKeysSetsTheWordOrItsHalf) {
  effect->SelectParam(kCompletion);
  const std::pair<int, uint32_t> cases[] = {{4108, 0x3F3F3F3F}, {4109, 0x0F7F0F7F}, {4110, 0x7F0F7F0F},
                                            {4111, 0x3F3F0F7F}, {4112, 0x0F7F3F3F}, {4113, 0x3F3F7F0F},
                                            {4114, 0x7F0F3F3F}};
  for (auto [command, word] : cases) {
    // Setting the keys anew brings them back to the linear word. The half conversions need that:
    // 4111 changes only the low half, so after 4110 it would give 0x7F0F0F7F instead of
    // 0x3F3F0F7F.
    Keys(kCompletion, {Key(0, 0), Key(1, 100)});
    graph.OnGraphCommand(command);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(effect->FindParam(kCompletion)->GetKeyInterp(k), word) << command;
  }
}

TEST_F(GraphRulesTest, RestoreDefaultRestoresTheSelectedOrEveryParameter) {
  for (bool selected : {true, false}) {
    // A new effect for each round keeps the first restore out of the second. With id 0 nothing is
    // selected and the command reaches every parameter, so Softness returns to one key; otherwise
    // it keeps its two.
    Fresh();
    Keys(kCompletion, {Key(0, 5), Key(0.5, 6), Key(1, 7)});
    Keys(kSoftness, {Key(0, 33), Key(1, 44)});
    effect->SelectParam(selected ? kCompletion : 0);
    graph.OnGraphCommand(4107);
    EXPECT_EQ(Values(kCompletion), (std::vector<double>{0, 100}));
    EXPECT_EQ(effect->GetKeyCount(kSoftness), selected ? 2 : 1) << selected;
  }
}

TEST_F(GraphRulesTest, DragTextNamesThePeriod) {
  effect->SelectParam(kCompletion);
  Keys(kCompletion, {Key(0, 0), Key(1, 100)});
  effect->SetCurrentKey(kCompletion, 1);
  graph.LeftDown(255, 0, {});
  // Key 1 at time 1 and value 100 sits at pixel (255, 0), so the press takes hold of it. The text
  // is copied before the button goes up, while the drag is still on.
  fxgraph::Readout r = graph.DragReadout();
  graph.LeftUp(255, 0);
  ASSERT_TRUE(r.shown);
  EXPECT_EQ(r.time, "100.00% Period");
  EXPECT_FALSE(r.wide);
}

TEST_F(GraphRulesTest, FlagsAreStoredAsThePanelGoes) {
  graph.SetShowFlags(0xE9, false);
  graph.StoreFlags();
  uint32_t v = 0;
  // An ASSERT here ends the test before the shared options are touched, so a failed read cannot
  // leave Tooltips at 0.
  ASSERT_EQ(fx::regvalues::RegReadDword("GraphFlags", &v), 1);
  EXPECT_EQ(v, 0xE9u);
  uint32_t ignored;
  EXPECT_FALSE(graph.LoadStoredFlags(ignored));
  Options().Tooltips = 0;
  int option = -1;
  EXPECT_TRUE(graph.TooltipOption(option));
  EXPECT_EQ(option, 0);
  // Options are shared by all tests in the program, so the value is put back to 1.
  Options().Tooltips = 1;
}

}  // namespace
}  // namespace mapwipe
