/*
 * Runs the graph model through drawing, hit testing, dragging, zooming and its menus, without a
 * window. Mouse calls go in as pixels of a 200 x 100 client; results are read from the key line in
 * the effect, from the view range and from the notifications the sink recorded. A drag is a
 * LeftDown, any number of MouseMove calls and a LeftUp, and the undo notice belongs to the
 * release, so one drag makes one undo step. Menu commands are given by number, as the window would
 * pass them on.
 */
#include "mapfx/editor/graph/graph_model.h"

#include <cmath>
#include <limits>

#include "mapfx/editor/graph/tests/graph_fixture.h"

namespace fxgraph {
namespace {

using P = Primitive;

// A lone key has no segment, so the curve is its marker plus a level line from the key to the
// right edge. Value 40 sits at y 100 - 40 = 60.
TEST_F(GraphFixture, OneKeyDrawsAMarkerAndALineToTheRightEdge) {
  e.SetKeyMode(A, 4);
  e.SetKeyMode(A, 3);
  Set(0, 0, 40, 0x3F3F3F3F);
  std::vector<P> c = g.Curves();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].kind, P::Marker);
  EXPECT_EQ(c[0].x[0], 0);
  EXPECT_EQ(c[0].y[0], 60);
  EXPECT_EQ(c[0].colour, 0xFFFFFFu);  // the current key
  EXPECT_EQ(c[1].kind, P::Line);
  EXPECT_EQ(c[1].x[1], 200);
  EXPECT_EQ(c[1].y[0], 60);
  EXPECT_EQ(c[1].y[1], 60);
  EXPECT_EQ(c[1].colour, 0xFF0000u);  // the graph colour without its top byte

  // A toggle parameter adds a dotted line at 100.
  e.SelectParam(CFxTestEffect::kToggle);
  c = g.Curves();
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[2].kind, P::DottedLine);
  EXPECT_EQ(c[2].y[0], 0);
  EXPECT_EQ(c[2].x[1], 200);
}

// Handles are drawn for the current key alone. Key 0 is current here and has an outgoing handle
// but no incoming one, which gives one handle marker, one small marker and one line.
TEST_F(GraphFixture, SegmentsCarryTheCurrentKeysHandles) {
  Keys({{0, 0}, {1, 100}});
  std::vector<P> c = g.Curves();
  // marker 0, marker 1, handle markers and line of key 0's outgoing handle, the curve, the tail.
  std::vector<P::Kind> kinds;
  for (const P& p : c) kinds.push_back(p.kind);
  EXPECT_EQ(kinds, (std::vector<P::Kind>{P::Marker, P::Marker, P::Marker, P::SmallMarker, P::Line, P::Bezier, P::Line}));
  const P& b = c[5];
  EXPECT_EQ(b.x[0], 0);
  EXPECT_EQ(b.y[0], 100);
  // 63/255 of 200 pixels is 49.4, cut to 49. The incoming point is measured back from key 1, 200 -
  // 49.4 = 150.6, cut to 150.
  EXPECT_EQ(b.x[1], 49);
  EXPECT_EQ(b.y[1], 75);  // 63/255 of the step from key 0
  EXPECT_EQ(b.x[2], 150);
  EXPECT_EQ(b.y[2], 24);
  EXPECT_EQ(b.x[3], 200);
  EXPECT_EQ(b.y[3], 0);
  EXPECT_EQ(c[2].x[0], 49);
}

// From the top byte down, the word holds outgoing value, outgoing time, incoming value and
// incoming time. Different numbers in each byte would expose any swap.
TEST_F(GraphFixture, EachHandleTakesItsOwnBytes) {
  Keys({{0, 0}, {1, 100}});
  Set(0, 0, 0, 0x10204080);  // outgoing: time 0x20, value 0x10
  Set(1, 1, 100, 0x01020408);  // incoming: time 0x08, value 0x04
  // Points into c, so c has to stay alive and unchanged while b is used.
  const P* b = nullptr;
  std::vector<P> c = g.Curves();
  for (const P& p : c)
    if (p.kind == P::Bezier) b = &p;
  ASSERT_NE(b, nullptr);
  // Outgoing time 0x20 is 32/255 of 200, so 25. Incoming time 0x08 is 6.3 pixels back from 200,
  // cut to 193.
  EXPECT_EQ(std::vector<int>(b->x, b->x + 4), (std::vector<int>{0, 25, 193, 200}));
  EXPECT_EQ(std::vector<int>(b->y, b->y + 4), (std::vector<int>{100, 93, 1, 0}));
  int id = 0, key = -1;
  // The mask selects what may be hit, 1 for keys, 2 for incoming and 4 for outgoing handles, and
  // the result is the bit of what was found.
  EXPECT_EQ(g.HitTestKeys(25, 93, 4, id, key), 4);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(g.HitTestKeys(193, 1, 2, id, key), 2);
  EXPECT_EQ(key, 1);
  EXPECT_EQ(g.HitTestKeys(200, 0, 7, id, key), 1);
  EXPECT_EQ(id, A);
}

TEST_F(GraphFixture, TheCurveIsHitWithinTwoPixels) {
  Keys({{0, 0}, {1, 100}});
  struct Case {
    int y;
    bool hit;
  } cases[] = {{50, true}, {48, true}, {52, true}, {47, false}, {53, false}};
  for (const Case& c : cases) {
    double t = 0;
    EXPECT_EQ(g.HitTestCurve(100, c.y, t) == A, c.hit) << c.y;
    // The time comes from x alone and is filled in even when the curve is missed.
    EXPECT_DOUBLE_EQ(t, 0.5);
  }
}

// Moving a handle reports changed values on each move, while the undo notice waits for the
// release. DragMode uses the same numbers as the hit mask.
TEST_F(GraphFixture, HandleDragsStoreFractionsOfTheSegment) {
  Keys({{0, 0}, {1, 100}});
  g.LeftDown(49, 75, {});  // key 0's outgoing handle
  EXPECT_EQ(g.DragMode(), 4);
  g.MouseMove(100, 50, {});
  // Half of the segment each way is 127.5, cut to 127 or 0x7F. The two upper bytes change; the
  // incoming half of the word keeps its 0x3F3F.
  EXPECT_EQ(Key(0).interp, 0x7F7F3F3Fu);
  EXPECT_TRUE(sink.Sent(kNotifyValues));
  EXPECT_FALSE(sink.Sent(kNotifyUndo));
  g.MouseMove(400, -50, {});  // beyond the next key: held to the segment
  // Fractions of 2 and 1.5 are held to 1 and stored as 0xFF, as a byte could not carry more.
  EXPECT_EQ(Key(0).interp, 0xFFFF3F3Fu);
  g.LeftUp(400, -50);
  EXPECT_TRUE(sink.Sent(kNotifyUndo));
  EXPECT_EQ(g.DragMode(), 0);

  // Equal values: 127 for the value fraction (incoming: 255 - 127).
  Keys({{0, 50}, {1, 50}});
  e.SetCurrentKey(A, 1);
  g.LeftDown(150, 50, {});  // key 1's incoming handle
  ASSERT_EQ(g.DragMode(), 2);
  g.MouseMove(100, 20, {});
  // With no value step between the keys a fraction would mean dividing by zero, so 127 is used.
  // Incoming bytes count back from the key, which makes 255 - 127 = 128, or 0x80; the time byte
  // gets the same from x 100.
  EXPECT_EQ(Key(1).interp & 0xFFFF, 0x8080u);
  g.LeftUp(100, 20);
}

TEST_F(GraphFixture, HandlesOutsideTheKeyLineDoNotExist) {
  // Key 0 has no incoming handle and the last key no outgoing one, wherever one looks.
  Keys({{0, 0}, {0.5, 80}, {1, 100}});
  for (int y = -10; y < 110; ++y)
    for (int x = -10; x < 210; ++x) {
      // The outputs are reset for each pixel, so a miss cannot leave the key of an earlier hit
      // behind.
      int id = 0, key = -1;
      if (g.HitTestKeys(x, y, 2, id, key) == 2) {
        ASSERT_GT(key, 0);
      }
      if (g.HitTestKeys(x, y, 4, id, key) == 4) {
        ASSERT_LT(key, 2);
      }
    }
}

TEST_F(GraphFixture, ShiftDragMovesInTheDominantDirection) {
  Keys({{0, 0}, {0.5, 50}, {1, 100}});
  e.SetCurrentKey(A, 1);
  // The press point at time 0.5 and value 50 is the origin that both later moves are measured
  // from.
  g.LeftDown(100, 50, {.shift = true});
  ASSERT_EQ(g.DragMode(), 1);
  // 10 pixels across beat 3 down, so the value is held at 50 and the time moves by 10/200 = 0.05.
  g.MouseMove(110, 53, {.shift = true});
  Readout r = g.DragReadout();
  EXPECT_TRUE(r.shown);
  EXPECT_FALSE(r.wide);
  EXPECT_EQ(r.value, "    50.00;");
  EXPECT_EQ(r.time, "55.00% duration");
  EXPECT_DOUBLE_EQ(Key(1).value, 50);
  EXPECT_DOUBLE_EQ(Key(1).time, 0.55);
  EXPECT_TRUE(sink.Sent(kNotifyKeys));
  // Now 10 pixels down beat 1 across. The time returns to 0.5, because the direction is chosen
  // afresh from the press point and not kept from the previous move.
  g.MouseMove(101, 60, {.shift = true});
  EXPECT_DOUBLE_EQ(Key(1).time, 0.5);
  EXPECT_DOUBLE_EQ(Key(1).value, 40);
  g.LeftUp(101, 60);
}

TEST_F(GraphFixture, ClickingAnotherKeyMakesItCurrentUnlessCtrl) {
  Keys({{0, 0}, {0.5, 50}, {1, 100}});
  // Ctrl suppresses both the choice of the key and the drag.
  g.LeftDown(100, 50, {.ctrl = true});
  EXPECT_EQ(g.DragMode(), 0);
  EXPECT_EQ(e.GetCurrentKey(A), 0);
  g.LeftUp(100, 50);
  EXPECT_FALSE(sink.Sent(kNotifyKeys));
  // One pixel off the centre still hits the marker. Choosing the key sends a key notice at once,
  // but a release without movement must not leave an empty undo step.
  g.LeftDown(101, 51, {});
  EXPECT_EQ(g.DragMode(), 1);
  EXPECT_EQ(e.GetCurrentKey(A), 1);
  EXPECT_TRUE(sink.Sent(kNotifyKeys));
  g.LeftUp(101, 51);
  EXPECT_FALSE(sink.Sent(kNotifyUndo));  // nothing moved
}

TEST_F(GraphFixture, ClickOnTheCurveAddsAKeyOnlyWithItsFlag) {
  Keys({{0, 0}, {1, 100}});
  // With the flag off, a press on the curve starts a pan of the view and the key line stays as it
  // is.
  g.SetShowFlags(kPanelDefaultFlags & ~kFlagClickOnCurve, false);
  g.LeftDown(60, 70, {});  // on the straight line at time 0.3
  EXPECT_EQ(g.DragMode(), 0);
  g.MouseMove(80, 70, {});
  EXPECT_EQ(e.GetKeyCount(A), 2);
  EXPECT_LT(g.GetViewRange().t0, 0);  // panned left by 0.1
  EXPECT_TRUE(sink.Sent(kNotifyView, 0));
  g.LeftUp(80, 70);

  // Undoes the pan, so that x 60 means time 0.3 again and the click falls on the curve.
  g.SetViewRange(0, 1, 0, 100, false);
  g.SetShowFlags(kPanelDefaultFlags, false);
  g.LeftDown(60, 70, {});
  EXPECT_EQ(e.GetKeyCount(A), 3);
  EXPECT_EQ(g.DragMode(), 1);
  EXPECT_EQ(e.GetCurrentKey(A), 1);
  // Adding the key is itself a change, so an undo notice follows even though the mouse did not
  // move.
  g.LeftUp(60, 70);
  EXPECT_TRUE(sink.Sent(kNotifyUndo));
}

TEST_F(GraphFixture, RubberBandZoomsOnlyWhenItHasArea) {
  g.BeginTracking();
  EXPECT_TRUE(g.ZoomArmed());
  g.LeftDown(50, 50, {});
  EXPECT_TRUE(g.BandDragging());
  // A band without area would give a zero-width view, so the release changes nothing and sends
  // nothing.
  g.LeftUp(50, 50);
  EXPECT_EQ(g.GetViewRange(), (ViewRange{0, 1, 0, 100}));
  EXPECT_FALSE(sink.Sent(kNotifyView, 0));

  g.LeftDown(50, 20, {.alt = true});  // Alt arms and starts at once
  g.MouseMove(150, 80, {});
  int r[4];
  g.BandRect(r);
  EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{50, 20, 150, 80}));
  // The repainted area reaches 2 pixels beyond the band on all sides, which covers its outline.
  EXPECT_EQ(sink.invalid, (std::vector<int>{48, 18, 152, 82}));
  g.MouseMove(10, 90, {});  // past the start: the band is normalised
  g.BandRect(r);
  EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{10, 20, 50, 90}));
  // The area joins the old band 50..150 by 20..80 with the new one 10..50 by 20..90, then adds 2
  // pixels. Without the old part its outline would stay on the screen.
  EXPECT_EQ(sink.invalid, (std::vector<int>{8, 18, 152, 92}));
  g.MouseMove(150, 80, {});
  g.LeftUp(150, 80);
  ViewRange v = g.GetViewRange();
  // The band is widened by one pixel on each side, worth 0.005 in time and 1 in value: 50..150
  // becomes 0.245..0.755.
  EXPECT_DOUBLE_EQ(v.t0, 0.245);
  EXPECT_DOUBLE_EQ(v.t1, 0.755);
  EXPECT_DOUBLE_EQ(v.b0, 19);
  EXPECT_DOUBLE_EQ(v.b1, 81);
  EXPECT_TRUE(sink.Sent(kNotifyView, 0));

  g.BeginTracking();
  g.RightDown();  // disarms
  EXPECT_FALSE(g.ZoomArmed());
}

// Time is limited to -0.01..1.01. A range that sticks out is shifted whole, so -0.5..0 becomes
// -0.01..0.49; one too wide to fit becomes the limits themselves.
TEST_F(GraphFixture, ViewRangesStayInsideTheLimits) {
  struct Case {
    ViewRange in, out;
  } cases[] = {
      {{-0.01, 1.009, 0, 100}, {-0.01, 1.01, 0, 100}},  // wider than 99.9 %: the limits
      {{-0.5, 0.0, 0, 100}, {-0.01, 0.49, 0, 100}},     // moved right, keeping its width
      {{0.8, 1.2, 0, 100}, {0.61, 1.01, 0, 100}},
      {{0, 5, 0, 100}, {-0.01, 1.01, 0, 100}},
  };
  for (const Case& c : cases) {
    g.SetViewRange(c.in.t0, c.in.t1, c.in.b0, c.in.b1, false);
    ViewRange v = g.GetViewRange();
    EXPECT_NEAR(v.t0, c.out.t0, 1e-12) << c.in.t0;
    EXPECT_NEAR(v.t1, c.out.t1, 1e-12) << c.in.t0;
  }
  ViewRange before = g.GetViewRange();
  double nan = std::numeric_limits<double>::quiet_NaN();
  // A reversed or NaN range is refused with false and the view stays untouched.
  EXPECT_FALSE(g.SetViewRange(0.5, 0.4, 0, 100, false));
  EXPECT_FALSE(g.SetViewRange(nan, 0.4, 0, 100, false));
  EXPECT_EQ(g.GetViewRange(), before);
}

TEST_F(GraphFixture, TheWindowsRequestsAreCutAndMoved) {
  // Too wide for the limits, so the range is cut to them, while the request after it is narrow
  // enough to be shifted with its width of 0.5 kept.
  g.RequestViewRange(0, 100, -100, 100, false);
  EXPECT_EQ(g.GetViewRange(), (ViewRange{-0.01, 1.01, -100, 100}));
  g.RequestViewRange(-0.3, 0.2, -100, 100, false);
  EXPECT_NEAR(g.GetViewRange().t0, -0.01, 1e-12);
  EXPECT_NEAR(g.GetViewRange().t1, 0.49, 1e-12);
  g.RequestViewRange(0, 1, 10, 5, false);  // upside down: ignored
  EXPECT_NEAR(g.GetViewRange().t1, 0.49, 1e-12);
  g.RequestViewRange(0, 1, 5, 5, false);  // a flat value range is taken
  EXPECT_EQ(g.GetViewRange().b0, 5);
  EXPECT_EQ(g.GetViewRange().b1, 5);
  // Without a selection the limits come from 0..100, with 5 % of that span added at each end for
  // the view.
  e.SelectParam(-1);
  g.RefreshLimits();  // nothing selected: 0..100
  EXPECT_EQ(g.GetYLimitMin(), -5);
  EXPECT_EQ(g.GetYLimitMax(), 105);
  EXPECT_EQ(g.GetParamLimitMax(), 100);
  g.SetYLimits(-1000000, 1000000);
  // Equal or reversed limits are ignored; taking them would leave no room for a view.
  g.SetYLimits(50, 50);
  EXPECT_EQ(g.GetYLimitMin(), -1000000);
  g.SetYLimits(60, 50);
  EXPECT_EQ(g.GetYLimitMax(), 1000000);
  g.SetYLimits(-5, 5);
  // A request 20 high cannot fit into limits 10 high, so it is cut to them and not moved.
  g.RequestViewRange(0, 1, -20, 0, false);
  EXPECT_EQ(g.GetViewRange().b0, -5);
  EXPECT_EQ(g.GetViewRange().b1, 5);
}

// The first argument picks the axis, 1 for time and 2 for value; true halves the range about its
// centre and false doubles it.
TEST_F(GraphFixture, ZoomStepsAndTheirLimits) {
  g.SetViewRange(0.4, 0.6, 0, 100, false);
  g.ZoomStep(1, true);
  EXPECT_NEAR(g.GetViewRange().t0, 0.45, 1e-12);
  EXPECT_NEAR(g.GetViewRange().t1, 0.55, 1e-12);
  EXPECT_TRUE(sink.Sent(kNotifyView, 0));
  // The total of 1.02 is already 51 times this width, past the largest zoom of 50, so the step is
  // refused.
  g.SetViewRange(0.4, 0.42, 0, 100, false);  // 1.02 > 50 x 0.02: no narrower
  g.ZoomStep(1, true);
  EXPECT_NEAR(g.GetViewRange().t1 - g.GetViewRange().t0, 0.02, 1e-12);
  g.SetViewRange(0.4, 0.6, 0, 100, false);
  g.ZoomStep(1, false);
  EXPECT_NEAR(g.GetViewRange().t0, 0.3, 1e-12);
  EXPECT_NEAR(g.GetViewRange().t1, 0.7, 1e-12);

  g.RefreshLimits();  // clamp range 0..100: value limits -5..105, parameter limits 0..100
  EXPECT_EQ(g.GetYLimitMin(), -5);
  EXPECT_EQ(g.GetParamLimitMax(), 100);
  g.SetViewRange(0, 1, 0, 100, false);
  // Doubling would give -50..150, which is cut to -5..105.
  g.ZoomStep(2, false);  // held at the limits
  EXPECT_EQ(g.GetViewRange().b0, -5);
  EXPECT_EQ(g.GetViewRange().b1, 105);
  g.SetViewRange(0, 1, 0, 100, false);
  g.ZoomStep(2, true);
  EXPECT_EQ(g.GetViewRange().b0, 25);
  EXPECT_EQ(g.GetViewRange().b1, 75);
  // Narrower than 1/200 of the parameter limits: the limits narrow with the view.
  g.SetViewRange(0, 1, 40, 40.4, false);
  g.ZoomStep(2, true);
  double lo, hi;
  e.GetLimits(A, lo, hi);
  EXPECT_EQ(lo, 25);
  EXPECT_EQ(hi, 75);
  EXPECT_NEAR(g.GetViewRange().b0, 40.1, 1e-9);
}

// Half 1 zooms in and half 2 out. Shift switches from time to value, and Alt arms the rubber band
// without zooming.
TEST_F(GraphFixture, TheZoomCornerZoomsByHalfAndModifier) {
  g.SetViewRange(0, 1, 0, 100, false);
  g.RefreshLimits();
  g.ZoomCornerRelease(1, {.shift = true});
  EXPECT_EQ(g.GetViewRange().b0, 25);
  EXPECT_EQ(g.GetViewRange().t1, 1);
  g.ZoomCornerRelease(1, {});
  EXPECT_NEAR(g.GetViewRange().t0, 0.25, 1e-12);
  g.ZoomCornerRelease(2, {});
  EXPECT_NEAR(g.GetViewRange().t0, 0, 1e-12);
  g.ZoomCornerRelease(1, {.alt = true});
  EXPECT_TRUE(g.ZoomArmed());
}

TEST_F(GraphFixture, FittingNeverGivesAZeroHeight) {
  Keys({{0, 20}, {1, 60}});
  // The margin is 5 % of the height 40 on each side. The notice carries 2 here and 1 after fitting
  // everything, which lets the receiver treat the two differently.
  g.ZoomToFit(4105);  // values: 20..60 with a margin of 2; time kept
  EXPECT_EQ(g.GetViewRange().t0, 0);
  EXPECT_NEAR(g.GetViewRange().b0, 18, 1e-9);
  EXPECT_NEAR(g.GetViewRange().b1, 62, 1e-9);
  EXPECT_TRUE(sink.Sent(kNotifyView, 2));
  g.ZoomToFitAll();  // widened to the saved view 0..100
  EXPECT_EQ(g.GetViewRange().t0, -0.01);
  EXPECT_EQ(g.GetViewRange().b0, 0);
  EXPECT_EQ(g.GetViewRange().b1, 100);
  EXPECT_TRUE(sink.Sent(kNotifyView, 1));

  // A flat line under a zero-width saved view.
  e.SelectParam(CFxTestEffect::kToggle);
  e.SetViewRange(CFxTestEffect::kToggle, 0, 0);
  e.SetLimits(CFxTestEffect::kToggle, 0, 0);
  // The toggle's line is flat and its saved range empty, so neither supplies a height and one has
  // to be made up.
  ViewRange d = g.GetDataRange();
  EXPECT_GT(d.b1, d.b0);
}

TEST_F(GraphFixture, GridAndTimeLineFollowFlagBitThree) {
  e.SetProgress(0.5);
  std::vector<int> cols, rows;
  EXPECT_TRUE(g.GridLines(5, 5, cols, rows));
  EXPECT_FALSE(cols.empty());
  EXPECT_FALSE(rows.empty());
  EXPECT_EQ(g.TimeLineX(), 100);
  // Reuses the filled vectors on purpose: GridLines has to empty them even when it returns false.
  // One flag hides both the grid and the time line, whose position is then -1.
  g.SetShowFlags(kPanelDefaultFlags & ~kFlagGrid, false);
  EXPECT_FALSE(g.GridLines(5, 5, cols, rows));
  EXPECT_TRUE(cols.empty());
  EXPECT_EQ(g.TimeLineX(), -1);
}

// An unclamped parameter lets NaN and huge values reach the drawing and mouse code, and the views
// add empty, tiny and enormous spans.
TEST_F(GraphFixture, HugeAndNaNKeysAndFlatViewsStayFinite) {
  const int id = CFxTestEffect::kToggle;  // not clamped
  e.SelectParam(id);
  e.SetKeyMode(id, 3);
  e.InsertKeyAtProgress(id, 0.5);
  double nan = std::numeric_limits<double>::quiet_NaN();
  for (double v : {nan, 1e300, -1e300}) {
    Set(1, 0.5, v, 0x3F3F3F3F, id);
    for (ViewRange r : {ViewRange{0, 1, 0, 100}, ViewRange{0.5, 0.5, 3, 3}, ViewRange{0, 1e-300, -1e300, 1e300}}) {
      g.SetViewRange(r.t0, r.t1, r.b0, r.b1, false);
      // 2^27 is the bound PixelOf applies, and it keeps coordinates far from int overflow.
      for (const P& p : g.Curves())
        for (int i = 0; i < 4; ++i) EXPECT_LE(std::abs(p.x[i]), 1 << 27);
      std::vector<int> cols, rows;
      g.GridLines(100, 100, cols, rows);
      EXPECT_LE(cols.size(), static_cast<size_t>(kMaxTicks));
      int ids = 0, key = 0;
      g.HitTestKeys(100, 50, 7, ids, key);
      // The click and drag may alter the key line, and the key is set afresh just once per value,
      // so later views also run on whatever an earlier drag left.
      g.LeftDown(100, 50, {});
      g.MouseMove(120, 40, {});
      g.LeftUp(120, 40);
      g.ZoomToFit(4106);
      ViewRange now = g.GetViewRange();
      EXPECT_TRUE(std::isfinite(now.b0) && std::isfinite(now.b1));
    }
  }
}

TEST_F(GraphFixture, TheTimeRulerSetsTheCurrentTime) {
  // Pixel 50 of 200 is a quarter of the duration, and reading the pixel back must give 50 again.
  g.SetTimeAtPixel(50);
  EXPECT_DOUBLE_EQ(e.GetProgress(), 0.25);
  EXPECT_TRUE(sink.Sent(kNotifyTime));
  EXPECT_DOUBLE_EQ(g.GetTimePixel(), 50);
  g.NotifyChanged();
  EXPECT_TRUE(sink.Sent(kNotifyCommand, 6));
}

// The pointer refers into the given menu. For a menu returned by value it is valid until the end
// of the full expression, which is enough for the calls that read a field at once.
const MenuEntry* Entry(const std::vector<MenuEntry>& m, int id) {
  for (const MenuEntry& e : m)
    if (e.id == id) return &e;
  return nullptr;
}

TEST_F(GraphFixture, KeyMenuGreysWhatCannotApply) {
  Keys({{0, 0}, {0.5, 50}, {1, 100}});
  auto m = g.KeyMenu(A, 0);
  EXPECT_FALSE(Entry(m, 4123)->enabled);  // delete key 0
  EXPECT_FALSE(Entry(m, 4120)->enabled);  // snap key 0
  EXPECT_FALSE(Entry(m, 4124)->enabled);  // Linear on a straight key
  for (int id = 4125; id <= 4130; ++id) EXPECT_TRUE(Entry(m, id)->enabled) << id;
  EXPECT_TRUE(Entry(m, 4119)->enabled);

  // Snapping moves a key to the current time and must not change the order of keys. Key 1
  // therefore needs a time between its neighbours at 0 and 0.8, key 2 a time after 0.5, and key 0
  // stays at the start.
  struct Case {
    int key;
    double progress;
    bool snap;
  } cases[] = {{1, 0.7, true}, {1, 0.3, true}, {1, 1.0, false}, {2, 0.9, true}, {2, 0.2, false}, {0, 0.5, false}};
  Keys({{0, 0}, {0.5, 50}, {0.8, 100}});
  for (const Case& c : cases) {
    e.SetProgress(c.progress);
    EXPECT_EQ(Entry(g.KeyMenu(A, c.key), 4120)->enabled, c.snap) << c.key << " " << c.progress;
  }
  e.SetProgress(0.9);  // the next key (0.8) lies before the current time
  EXPECT_FALSE(Entry(g.KeyMenu(A, 1), 4120)->enabled);
  EXPECT_FALSE(Entry(g.KeyMenu(CFxTestEffect::kToggle, 0), 4119)->enabled);
}

TEST_F(GraphFixture, GraphMenuChecksAndGreys) {
  // The argument carries the stored placement bits, 1 for entry 4136 and 2 for 4137.
  auto m = g.GraphMenu(3);  // both placement bits count as none
  EXPECT_FALSE(Entry(m, 4136)->checked);
  EXPECT_FALSE(Entry(m, 4137)->checked);
  EXPECT_TRUE(Entry(m, 4100)->checked);
  EXPECT_FALSE(Entry(m, 4118)->checked);
  EXPECT_TRUE(Entry(m, 4139)->enabled);
  EXPECT_TRUE(Entry(g.GraphMenu(2), 4137)->checked);
  g.SetShowFlags(kPanelDefaultFlags & ~kFlagGrid, false);
  EXPECT_FALSE(Entry(g.GraphMenu(0), 4100)->checked);
  // For this parameter 4139 and 4141 are greyed, while 4138 remains available.
  e.SelectParam(CFxTestEffect::kMode);
  m = g.GraphMenu(0);
  EXPECT_FALSE(Entry(m, 4139)->enabled);
  EXPECT_FALSE(Entry(m, 4141)->enabled);
  EXPECT_TRUE(Entry(m, 4138)->enabled);
}

// Switching one bit on clears the other, so 2 becomes 1. From 3 both go off, and bits outside the
// pair survive: 7 becomes 4.
TEST(KFPosition, TheTwoBitsExcludeEachOther) {
  struct Case {
    uint32_t stored;
    int command;
    uint32_t written;
  } cases[] = {{2, 4136, 1}, {1, 4137, 2}, {1, 4136, 0}, {0, 4137, 2}, {3, 4136, 0}, {7, 4137, 4}};
  for (const Case& c : cases) EXPECT_EQ(ToggleKFPosition(c.stored, c.command), c.written) << c.stored << c.command;
}

TEST_F(GraphFixture, KeyLineCommands) {
  auto values = [&] {
    std::vector<double> v;
    for (int k = 0; k < e.GetKeyCount(A); ++k) v.push_back(Key(k).value);
    return v;
  };
  Keys({{0, 10}, {0.5, 30}, {1, 20}});
  // Key-follow is turned on to show that the command leaves that setting as it found it.
  e.SetKeyFollow(1);
  g.OnGraphCommand(4139);
  EXPECT_EQ(values(), (std::vector<double>{30, 10, 20}));
  EXPECT_TRUE(sink.Sent(kNotifyUndo));
  EXPECT_TRUE(sink.Sent(kNotifyKeys));
  EXPECT_EQ(e.GetKeyFollow(), 1);
  Keys({{0, 25}, {1, 10}});
  // Mirrors each value within the clamp range, 0 + 100 - v, so 25 becomes 75.
  g.OnGraphCommand(4140);  // clamp 0..100
  EXPECT_EQ(values(), (std::vector<double>{75, 90}));
  sink.scaleBy = 2, sink.addTo = 5;
  Keys({{0, 10}, {1, 20}});
  // Multiplies first and adds afterwards: 10 x 2 + 5 = 25. Cancelling the dialog below leaves the
  // values alone.
  g.OnGraphCommand(4144);
  EXPECT_EQ(values(), (std::vector<double>{25, 45}));
  sink.answer = false;
  g.OnGraphCommand(4144);
  EXPECT_EQ(values(), (std::vector<double>{25, 45}));

  Keys({{0, 10}, {1, 20}});
  // 4141 takes a copy of the key line and 4143 writes it back, replacing the 5 and 6 set in
  // between.
  g.OnGraphCommand(4141);
  Keys({{0, 5}, {1, 6}});
  g.OnGraphCommand(4143);
  EXPECT_EQ(values(), (std::vector<double>{10, 20}));

  const int x = CFxTestEffect::kOffsetX;  // clamp -100..100
  e.SelectParam(x);
  Keys({{0, 25}}, x);
  // Around a clamp range centred on zero the mirroring is a change of sign.
  g.OnGraphCommand(4140);
  EXPECT_EQ(Key(0, x).value, -25);
}

TEST_F(GraphFixture, ConvertingKeysRewritesTheirWords) {
  Keys({{0, 10}, {1, 20}});
  Set(0, 0, 10, 0x7F7F7F7F);
  // 4127 rewrites just the incoming value byte and 4130 just the outgoing time byte, so the second
  // conversion keeps the first one's result.
  g.ConvertKey(4127, A, 0);
  EXPECT_EQ(Key(0).interp, 0x7F7F0F7Fu);
  g.ConvertKey(4130, A, 0);
  EXPECT_EQ(Key(0).interp, 0x7F0F0F7Fu);
  // Applies to all keys of the line and sets all four bytes, so both end with the same word
  // whatever they held before.
  g.OnGraphCommand(4109);
  EXPECT_EQ(Key(0).interp, 0x0F7F0F7Fu);
  EXPECT_EQ(Key(1).interp, 0x0F7F0F7Fu);
}

TEST_F(GraphFixture, KeyMenuCommands) {
  // A million frame steps let the key sit at 0.123456; with 101 frames the digits to be cut off
  // would not exist.
  e.SetFrameCount(1000001);
  Keys({{0, 0}, {0.123456, 1.23456}, {1, 50}});
  sink.enterPercent = 40, sink.enterValue = 7;
  g.OnKeyMenuCommand(4119, A, 1);
  // The dialog is offered shortened numbers, cut and not rounded: 12.3456 becomes 12.34 and
  // 1.23456 becomes 1.234.
  EXPECT_DOUBLE_EQ(sink.shownPercent, 12.34);
  EXPECT_DOUBLE_EQ(sink.shownValue, 1.234);
  EXPECT_TRUE(sink.Sent(kNotifyCommand, 5));
  EXPECT_DOUBLE_EQ(Key(1).time, 0.4);
  EXPECT_DOUBLE_EQ(Key(1).value, 7);
  e.SetProgress(0.6);
  g.OnKeyMenuCommand(4120, A, 1);
  EXPECT_DOUBLE_EQ(Key(1).time, 0.6);
  // Deleting asks first, so a refusal keeps all three keys and the same command then succeeds.
  sink.answer = false;
  e.SetCurrentKey(A, 1);
  g.OnKeyMenuCommand(4123, A, 1);
  EXPECT_EQ(e.GetKeyCount(A), 3);
  sink.answer = true;
  g.OnKeyMenuCommand(4123, A, 1);
  EXPECT_EQ(e.GetKeyCount(A), 2);
}

// Each switch reports its new state under its own number: 2 when 4117 turns its flag off, 1 when
// it turns it on again.
TEST_F(GraphFixture, FlagCommandsToggleAndReport) {
  g.OnGraphCommand(4117);
  EXPECT_TRUE(sink.Sent(kNotifyCommand, 2));
  g.OnGraphCommand(4117);
  EXPECT_TRUE(sink.Sent(kNotifyCommand, 1));
  g.OnGraphCommand(4118);
  EXPECT_TRUE(sink.Sent(kNotifyCommand, 3));
  g.OnGraphCommand(4101);
  EXPECT_TRUE(sink.Sent(kNotifyView, 4096));
  // 4117 ran twice and cancels out, so just the flags of 4118 and 4101 are added to the defaults.
  EXPECT_EQ(g.GetShowFlags(), kPanelDefaultFlags | kFlagSyncPreview | kFlagScrollBars);
  GraphModel::PageValues p = g.GetPageValues();
  EXPECT_EQ(p.bit3, 1);
  // Applying the page writes flags and view together: bit 3 clears the grid, bit 1 adds 2, and the
  // remaining flags are kept.
  p.bit3 = 0, p.bit1 = 1, p.t0 = 0.2;
  g.ApplyPageValues(p);
  EXPECT_EQ(g.GetShowFlags(), (kPanelDefaultFlags | kFlagSyncPreview | kFlagScrollBars | 2) & ~kFlagGrid);
  EXPECT_EQ(g.GetViewRange().t0, 0.2);
}

}  // namespace
}  // namespace fxgraph
