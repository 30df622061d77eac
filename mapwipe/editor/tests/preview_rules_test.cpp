// The placement preview's geometry, placement rectangles, paint plan, drags
// and menu, on the editor's 244 x 184 pane unless a case says otherwise.
#include "mapwipe/editor/preview_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mapwipe {
namespace {

constexpr int kCw = 244, kCh = 184;

TEST(PreviewGeometry, ImageBoxByZoomAndAspect) {
  struct Case {
    double aspect;
    int zoom;
    PreviewBox image;
    int it;
  };
  const Case cases[] = {
      {0.75, 0, {2, 2, 240, 180}, 0},
      {0.75, 1, {32, 24, 180, 136}, 0},     // insets 30, 22
      {0.75, 2, {62, 47, 120, 90}, 0},      // insets 60, 45
      {0.75, 3, {92, 69, 60, 46}, 0},       // insets 90, 67
      {0.5625, 0, {2, 24, 240, 135}, 22},   // 16:9 centred in the 4:3 box
      {0.5625, 2, {62, 57, 120, 69}, 22},   // insets 60, 33
      {0.75, 7, {92, 69, 60, 46}, 0},       // a zoom outside 0..3 is held there
      {0.75, -1, {2, 2, 240, 180}, 0},
  };
  for (const Case& c : cases) {
    const PreviewGeometry g = MakePreviewGeometry(kCw, kCh, c.aspect, c.zoom);
    EXPECT_EQ(g.Image(), c.image) << c.aspect << " zoom " << c.zoom;
    EXPECT_EQ(g.it, c.it) << c.aspect << " zoom " << c.zoom;
  }
  EXPECT_EQ(PreviewAspect(0), 0.75);
  EXPECT_EQ(PreviewAspect(5), 0.5625);
}

TEST(PreviewGeometry, ATallPictureIsCutToThePane) {
  const PreviewGeometry g = MakePreviewGeometry(244, 100, 0.75, 0);
  EXPECT_EQ(g.ah, 96);
  EXPECT_EQ(g.it, 0);
  EXPECT_EQ(g.qt, (100 - 180 - 4) / 2);  // the 4:3 box reaches above the pane
}

TEST(PreviewPlacement, MaskRectangleAndTheImageSetNestedInIt) {
  const PreviewGeometry g = MakePreviewGeometry(kCw, kCh, 0.75, 0);
  const Placement whole = MaskPlacement(g, {});
  EXPECT_EQ(whole.cx, 122);
  EXPECT_EQ(whole.cy, 92);
  EXPECT_EQ(whole.sw, 240);
  EXPECT_EQ(whole.sh, 180);

  const PlacementValues mask{0.25, -0.25, 50};
  const Placement m = MaskPlacement(g, mask);
  EXPECT_EQ(m.cx, 60 + 122);
  EXPECT_EQ(m.cy, -45 + 92);
  EXPECT_EQ(m.sw, 120);
  EXPECT_EQ(m.sh, 90);
  // The image set at its defaults fills the mask set's rectangle; moved by
  // half its own width it moves by a quarter of the image.
  const Placement same = ImagePlacement(g, mask, {});
  EXPECT_EQ(same.cx, m.cx);
  EXPECT_EQ(same.cy, m.cy);
  EXPECT_EQ(same.sw, m.sw);
  EXPECT_EQ(same.sh, m.sh);
  const Placement moved = ImagePlacement(g, mask, {0.5, 0, 50});
  EXPECT_EQ(moved.cx, m.cx + 60);
  EXPECT_EQ(moved.sw, 60);
}

TEST(PreviewPlacement, ValuesFromABadBlockGiveBoundedPixels) {
  const PreviewGeometry g = MakePreviewGeometry(kCw, kCh, 0.75, 0);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (const PlacementValues v : {PlacementValues{nan, nan, nan}, PlacementValues{inf, -inf, inf},
                                  PlacementValues{1e300, -1e300, 1e300}}) {
    const Placement p = ImagePlacement(g, v, v);
    EXPECT_LE(std::abs(static_cast<double>(p.cx)), 1 << 25);
    EXPECT_LE(std::abs(static_cast<double>(p.sw)), 1 << 25);
    const Placement q = MaskPlacement(g, v);
    EXPECT_LE(std::abs(static_cast<double>(q.cy)), 1 << 25);
    EXPECT_LE(std::abs(static_cast<double>(q.sh)), 1 << 25);
  }
}

TEST(PreviewMode, EffectModeChoosesTheSetColourAndHandles) {
  struct Case {
    int v, showPipUi;
    bool imageSet, safeAllowed, handles;
    bool coloured;
    uint32_t colour;
  };
  const Case cases[] = {
      {0, 1, false, false, false, false, 0},
      {1, 1, false, true, true, true, 0xC0FFFF},
      {2, 1, true, true, true, true, 0xFFFFC0},   // PIP (Moving Inside): the image placement
      {3, 1, false, true, true, true, 0xFFC0FF},  // Moving Mask: the mask placement
      {4, 1, false, true, true, true, 0x40FF40},
      {5, 1, false, true, true, true, 0xFF4040},
      {6, 1, false, true, true, false, 0},        // no colour of its own: keeps the last
      {1, 0, false, true, false, true, 0xC0FFFF}, // Show Handles off
  };
  for (const Case& c : cases) {
    const PreviewMode m = PreviewModeFrom(c.v, c.showPipUi);
    EXPECT_EQ(m.imageSet, c.imageSet) << c.v;
    EXPECT_EQ(m.safeAllowed, c.safeAllowed) << c.v;
    EXPECT_EQ(m.handles, c.handles) << c.v;
    uint32_t colour = 0x123456;
    EXPECT_EQ(PreviewModeColour(m.mode, colour), c.coloured) << c.v;
    EXPECT_EQ(colour, c.coloured ? c.colour : 0x123456u) << c.v;
  }
}

PreviewPaintState PaintState(int v, int showPipUi, int showSafe) {
  const PreviewMode m = PreviewModeFrom(v, showPipUi);
  PreviewPaintState s;
  s.cw = kCw;
  s.ch = kCh;
  s.handles = m.handles;
  s.safeAllowed = m.safeAllowed;
  s.showSafe = showSafe != 0;
  s.imageSet = m.imageSet;
  s.mask = {0, 0, 50};
  s.colour = 0xC0FFFF;
  return s;
}

TEST(PreviewPaint, EffectModeOffDrawsNoRectangleNoMarkerNoSafeArea) {
  const PreviewPaint off = PlanPreviewPaint(PaintState(0, 1, 1));
  EXPECT_FALSE(off.frame);
  EXPECT_FALSE(off.marker);
  EXPECT_TRUE(off.safe.empty());
  // The same options with a mode draw all three.
  const PreviewPaint on = PlanPreviewPaint(PaintState(1, 1, 1));
  EXPECT_TRUE(on.frame);
  EXPECT_TRUE(on.marker);
  EXPECT_EQ(on.safe.size(), 2u);
}

TEST(PreviewPaint, RectangleMarkerAndSafeFrames) {
  PreviewPaintState s = PaintState(1, 1, 1);
  const PreviewPaint p = PlanPreviewPaint(s);
  EXPECT_EQ(p.edge, (PreviewBox{0, 0, 244, 184}));
  EXPECT_EQ(p.frameBox, (PreviewBox{61, 46, 122, 92}));  // 120 x 90 about (122, 92), one pixel outside
  EXPECT_EQ(p.clipOut, (PreviewBox{0, 182, 244, 34}));
  EXPECT_EQ(p.markerSquare, (PreviewBox{120, 90, 5, 5}));
  EXPECT_EQ(p.markerLineH, (PreviewBox{118, 92, 9, 1}));
  EXPECT_EQ(p.markerLineV, (PreviewBox{122, 88, 1, 9}));
  EXPECT_EQ(p.markerColour, 0xC0FFFFu & 0xC0C0C0u);
  ASSERT_EQ(p.safe.size(), 2u);
  EXPECT_EQ(p.safe[0], (SafeFrame{14, 11, 229, 172}));  // 1/20
  EXPECT_EQ(p.safe[1], (SafeFrame{26, 20, 217, 163}));  // 1/10
  EXPECT_TRUE(p.face.empty());  // 4:3 at 100 %: nothing to clear

  // The whole image at 100 %: the frame is pulled in by one pixel.
  s.mask.s = 100;
  EXPECT_EQ(PlanPreviewPaint(s).frameBox, (PreviewBox{2, 2, 240, 180}));
  s.zoom = 2;  // not at 50 %
  EXPECT_EQ(PlanPreviewPaint(s).frameBox, (PreviewBox{61, 46, 122, 92}));

  // While the centre is dragged the marker is left out.
  s.drag = kDragMove;
  EXPECT_FALSE(PlanPreviewPaint(s).marker);
  s.drag = kDragResize;
  EXPECT_TRUE(PlanPreviewPaint(s).marker);
}

TEST(PreviewPaint, BandsAndZoomMarginsAreClearedToTheFace) {
  PreviewPaintState s = PaintState(0, 1, 0);
  s.aspect = 0.5625;
  s.zoom = 2;
  const PreviewPaint p = PlanPreviewPaint(s);
  const PreviewBox expected[] = {
      {2, 2, 240, 22}, {2, 159, 240, 22},                          // above and below the 16:9 picture
      {2, 24, 240, 33}, {2, 24, 60, 135}, {182, 24, 60, 135}, {2, 126, 240, 33},  // zoom margins
  };
  ASSERT_EQ(p.face.size(), std::size(expected));
  for (size_t i = 0; i < p.face.size(); ++i) EXPECT_EQ(p.face[i], expected[i]) << i;
  EXPECT_EQ(p.image, (PreviewBox{62, 57, 120, 69}));
}

TEST(PreviewPaint, DottedFrameInvertsEverySecondPixel) {
  const auto px = DottedFramePixels({10, 20, 15, 24});
  // x 10, 12, 14 on the top and bottom lines; y 20, 22 on the left and right.
  const std::vector<std::pair<int, int>> expected = {{10, 20}, {10, 24}, {12, 20}, {12, 24}, {14, 20},
                                                     {14, 24}, {10, 20}, {15, 20}, {10, 22}, {15, 22}};
  EXPECT_EQ(px, expected);
}

TEST(PreviewHitTest, CentreAndBorderBand) {
  const Placement p{122, 92, 120, 90};  // rectangle 62..182 x 47..137
  struct Case {
    int x, y, kind;
  };
  const Case cases[] = {
      {122, 92, kDragMove},  {124, 94, kDragMove},  {125, 92, kDragNone},  {119, 92, kDragNone},
      {62, 92, kDragResize}, {59, 92, kDragResize}, {58, 92, kDragNone},   {64, 92, kDragResize},
      {65, 92, kDragNone},   {184, 92, kDragResize}, {185, 92, kDragNone}, {122, 47, kDragResize},
      {122, 139, kDragResize}, {122, 140, kDragNone}, {100, 100, kDragNone},
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewHitTest(p, c.x, c.y), c.kind) << c.x << ", " << c.y;
  // A rectangle smaller than the band has no inside: all of it resizes, but the centre moves.
  const Placement tiny{50, 50, 4, 4};
  EXPECT_EQ(PreviewHitTest(tiny, 50, 50), kDragMove);
  EXPECT_EQ(PreviewHitTest(tiny, 53, 50), kDragResize);
}

TEST(PreviewDrag, ShiftDragThatStartsSidewaysKeepsY) {
  const PreviewGeometry g = MakePreviewGeometry(kCw, kCh, 0.75, 0);
  const PlacementValues mask{0.1, 0.2, 50};
  const Placement p = MaskPlacement(g, mask);
  const int ax = p.cx, ay = p.cy;  // pressed on the centre
  double y0 = 0;
  for (int step = 1; step <= 4; ++step) {
    int mx = ax + 10 * step, yy = ay + 3 * step;  // mostly sideways, drifting down
    KeepToOneAxis(ax, ay, mx, yy);
    EXPECT_EQ(yy, ay);
    double x = 0, y = 0;
    ASSERT_TRUE(MovedPlacement(g, false, mask, mx, yy, x, y));
    EXPECT_DOUBLE_EQ(x, (ax + 10 * step - 120 - 1) / 240.0);
    if (step == 1) y0 = y;
    EXPECT_EQ(y, y0) << "Y held at the anchor's row";
  }
  // The move subtracts 1 where the drawing adds 2: the anchor's row gives
  // Y one pixel below the drawn centre.
  EXPECT_DOUBLE_EQ(y0, (std::trunc(180 * 0.2) + 1) / 180.0);
  // Mostly upward: X is held instead.
  int mx = ax + 2, yy = ay - 9;
  KeepToOneAxis(ax, ay, mx, yy);
  EXPECT_EQ(mx, ax);
  EXPECT_EQ(yy, ay - 9);
}

TEST(PreviewDrag, ImageSetMovesRelativeToTheMaskRectangle) {
  const PreviewGeometry g = MakePreviewGeometry(kCw, kCh, 0.75, 0);
  const PlacementValues mask{0.25, 0, 50};
  double x = 0, y = 0;
  // The mask rectangle's centre: the image set's X 0.
  ASSERT_TRUE(MovedPlacement(g, true, mask, 120 + 60 + 2, 90 + 2, x, y));
  EXPECT_DOUBLE_EQ(x, 0);
  EXPECT_DOUBLE_EQ(y, 0);
  ASSERT_TRUE(MovedPlacement(g, true, mask, 120 + 60 + 2 + 30, 90 + 2, x, y));
  EXPECT_DOUBLE_EQ(x, 0.25);  // a quarter of the mask rectangle's 120 pixels
  // A mask set at size 0 divides by 0.001 instead.
  ASSERT_TRUE(MovedPlacement(g, true, {0, 0, 0}, 120 + 2 + 24, 90 + 2, x, y));
  EXPECT_DOUBLE_EQ(x, 24 / (0.001 * 240));
}

TEST(PreviewDrag, ResizeEndingOnTheCentreGivesSizeZero) {
  struct Case {
    int zoom;
    bool imageSet;
    PlacementValues mask, image;
    int dx, dy;  // where the drag ends, from the centre
    double s;
  };
  const Case cases[] = {
      {0, false, {0, 0, 50}, {}, 0, 0, 0.0},
      {0, false, {0, 0, 50}, {}, 60, 0, 50.0},     // on the border: the size it had
      {0, false, {0, 0, 50}, {}, 10, -45, 50.0},   // the larger of the two ratios
      {2, false, {0, 0, 50}, {}, 30, 0, 50.0},     // at 50 % the image is half as wide
      {0, true, {0, 0, 50}, {0, 0, 100}, 60, 0, 100.0},
      {0, true, {0, 0, 50}, {0, 0, 100}, 0, 0, 0.0},
      {0, true, {0, 0, 0}, {0, 0, 100}, 24, 0, 20 / 0.001},
  };
  for (const Case& c : cases) {
    const PreviewGeometry g = MakePreviewGeometry(kCw, kCh, 0.75, c.zoom);
    const Placement p = c.imageSet ? ImagePlacement(g, c.mask, c.image) : MaskPlacement(g, c.mask);
    double s = -1;
    ASSERT_TRUE(ResizedPlacement(g, c.imageSet, c.mask, p, p.cx + c.dx, p.cy + c.dy, s));
    EXPECT_NEAR(s, c.s, 1e-9) << c.zoom << " " << c.imageSet << " " << c.dx << "," << c.dy;
  }
}

TEST(PreviewDrag, PaneTooSmallForAnImageWritesNothing) {
  // Width 4 leaves a zero-wide image, width 2 a negative one, height 4 a flat one.
  for (const auto& [cw, ch] : {std::pair{4, 184}, std::pair{2, 184}, std::pair{244, 4}, std::pair{0, 0}}) {
    for (int zoom = 0; zoom < 4; ++zoom) {
      const PreviewGeometry g = MakePreviewGeometry(cw, ch, 0.75, zoom);
      EXPECT_FALSE(g.Usable());
      double x = 7, y = 7, s = 7;
      EXPECT_FALSE(MovedPlacement(g, false, {}, 1, 1, x, y));
      EXPECT_FALSE(MovedPlacement(g, true, {}, 1, 1, x, y));
      EXPECT_FALSE(ResizedPlacement(g, false, {}, MaskPlacement(g, {}), 3, 3, s));
      EXPECT_FALSE(ResizedPlacement(g, true, {}, MaskPlacement(g, {}), 3, 3, s));
      EXPECT_EQ(x, 7);
      EXPECT_EQ(y, 7);
      EXPECT_EQ(s, 7);
    }
  }
  // The smallest pane that shows a 4:3 image: every zoom leaves it at least a pixel.
  for (int zoom = 0; zoom < 4; ++zoom) EXPECT_TRUE(MakePreviewGeometry(6, 5, 0.75, zoom).Usable()) << zoom;
  EXPECT_FALSE(MakePreviewGeometry(5, 5, 0.75, 0).Usable());
}

TEST(PreviewRow, HiddenRowAndItsKeyLeds) {
  EXPECT_EQ(PlaceRowControl(kPreviewRow[2], kCw, kCh), (PreviewBox{52, 166, 14, 16}));   // LED X
  EXPECT_EQ(PlaceRowControl(kPreviewRow[9], kCw, kCh), (PreviewBox{232, 164, 12, 20}));  // Size box
  EXPECT_EQ(PlaceRowControl(kPreviewRow[10], kCw, kCh), (PreviewBox{200, 164, 32, 20})); // set button
  const bool onlyX[3] = {true, false, false}, all[3] = {true, true, true};
  EXPECT_EQ(KeyLedUnder(kCw, kCh, 52, 166, onlyX), 0);
  EXPECT_EQ(KeyLedUnder(kCw, kCh, 65, 181, onlyX), 0);
  EXPECT_EQ(KeyLedUnder(kCw, kCh, 66, 170, all), -1);   // the Y label, not an LED
  EXPECT_EQ(KeyLedUnder(kCw, kCh, 120, 170, onlyX), -1); // Y's LED, Y static
  EXPECT_EQ(KeyLedUnder(kCw, kCh, 120, 170, all), 1);
  EXPECT_EQ(KeyLedUnder(kCw, kCh, 190, 170, all), 2);
  EXPECT_EQ(KeyLedUnder(kCw, kCh, 52, 165, all), -1);   // above the row
}

TEST(PreviewRow, EditTexts) {
  const PlacementTexts t = FormatPlacement({0.25, -0.0624, 250.04});
  EXPECT_EQ(t.x, "0.250");
  EXPECT_EQ(t.y, "-0.062");
  EXPECT_EQ(t.s, "250.0");
}

TEST(PreviewMenu, EntriesShownGreyedAndChecked) {
  PreviewMenuState s;
  s.zoom = 2;
  auto find = [](const std::vector<PreviewMenuItem>& items, int id) -> const PreviewMenuItem* {
    for (const PreviewMenuItem& i : items)
      if (i.id == id) return &i;
    return nullptr;
  };
  auto items = PreviewMenuItems(s);
  ASSERT_NE(find(items, kPreviewZoom50), nullptr);
  EXPECT_TRUE(find(items, kPreviewZoom50)->grayed);
  EXPECT_FALSE(find(items, kPreviewZoom100)->grayed);
  EXPECT_STREQ(find(items, kPreviewZoom25)->text, "25%");
  EXPECT_EQ(find(items, kPreviewGrid), nullptr);            // editor mode 0
  EXPECT_EQ(find(items, kPreviewReverseFields), nullptr);   // without Shift and Control
  EXPECT_TRUE(find(items, kPreviewShowHandles)->checked);
  EXPECT_FALSE(find(items, kPreviewShowSafe)->checked);
  EXPECT_EQ(items.back().id, kPreviewSyncTimeline);
  for (const PreviewMenuItem& i : items) EXPECT_EQ(i.submenu, i.id <= kPreviewZoom25 ? 1 : 0) << i.id;  // sizes in Size...

  s.editorMode = 2;
  s.backgroundMode = 3;
  s.shiftAndControl = true;
  s.reverseFields = 1;
  items = PreviewMenuItems(s);
  ASSERT_NE(find(items, kPreviewWhite), nullptr);
  EXPECT_TRUE(find(items, kPreviewWhite)->grayed);
  EXPECT_EQ(find(items, kPreviewWhite)->submenu, 2);
  EXPECT_STREQ(find(items, kPreviewReverseFields)->text, "Reverse vesker fields");
  EXPECT_TRUE(find(items, kPreviewReverseFields)->checked);

  s.fieldOptions = 0x30001;  // Contract Alpha on: no background to choose
  EXPECT_EQ(find(PreviewMenuItems(s), kPreviewGrid), nullptr);
}

}  // namespace
}  // namespace mapwipe
