/*
 * Exercises the logic behind the settings page without a window: shape and highlight tables, the
 * preview with its draggable lens box, numeric edit fields, colour swatches and the light dial. A
 * preview gesture runs from LayoutPreview through HitTestPreview and BeginPreviewDrag to
 * DragPreview, which writes into the block or the view, so the layout must be computed again
 * before the next step. The dial works alike, with PressDial setting a mode in DialState that
 * DragDial acts on until ReleaseDial clears it. Angles count whole turns, and each new one is
 * placed next to the previous value.
 */
#include "lens/page_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <limits>

namespace fx::lens {
namespace {

// NearestTurn adds whole turns until the angle is closest to the second argument: -170 + 720 = 550
// is 160 away from 710, while 910 would be 200 away. MouseAngle grows counter-clockwise on the
// screen, opposite to TurnPoint. ClampValue turns NaN into the minimum.
TEST(PageHelpers, TurnAngleAndNearestTurn) {
  EXPECT_EQ(TurnPoint(10, 0, 90).x, 0);
  EXPECT_EQ(TurnPoint(10, 0, 90).y, 10);  // positive turns run clockwise on the screen
  EXPECT_EQ(TurnPoint(2.5, 0, 0).x, 2);   // ties toward zero
  EXPECT_DOUBLE_EQ(MouseAngle(10, 10, 20, 10), 0);
  EXPECT_DOUBLE_EQ(MouseAngle(10, 10, 10, 0), 90);  // above the centre
  EXPECT_DOUBLE_EQ(NearestTurn(-170, 710), 550);
  EXPECT_DOUBLE_EQ(NearestTurn(10, 0), 10);
  EXPECT_DOUBLE_EQ(ClampValue(std::nan(""), -1, 1), -1);
}

TEST(PageTables, ShapeButtonsAndEnables) {
  EXPECT_EQ(ShapeButtonOf(9), 0);  // no shape: the first button
  EXPECT_EQ(ShapeButtonOf(21), 13);
  EXPECT_EQ(ShapeIdOfButton(3), 11);
  EXPECT_EQ(ShapeTooltipOfButton(3), 9);
  EXPECT_EQ(ShapeImageOfButton(0), 0);
  EXPECT_EQ(ShapeImageOfButton(1), 7);
  EXPECT_EQ(ShapeImageOfButton(13), 13);
  EXPECT_TRUE(GeometryFieldEnabled(kFieldVertexCount, 9));
  EXPECT_FALSE(GeometryFieldEnabled(kFieldVertexCount, 20));
  EXPECT_TRUE(GeometryFieldEnabled(kFieldBevel, 8));
  EXPECT_FALSE(GeometryFieldEnabled(kFieldPeak2, 18));
  EXPECT_TRUE(GeometryFieldEnabled(kFieldBase, 21));
  EXPECT_FALSE(GeometryFieldEnabled(kFieldHeight, 21));
}

// The buttons interleave two runs of seven. Even button i has image i / 2 and tooltip i / 2 + 1;
// odd button i has image i / 2 + 7 and tooltip i / 2 + 8, so button 3 gets image 8 and tooltip 9.
TEST(PageTables, WholeTables) {
  const int shapes[14] = {0, 8, 1, 11, 2, 15, 3, 17, 4, 18, 5, 20, 6, 21};
  const int tips[14] = {1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 6, 13, 7, 14};
  const int images[14] = {0, 7, 1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 6, 13};
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(ShapeImageOfButton(i), images[i]) << i;
    EXPECT_EQ(ShapeIdOfButton(i), shapes[i]) << i;
    EXPECT_EQ(ShapeTooltipOfButton(i), tips[i]) << i;
    EXPECT_EQ(ShapeButtonOf(shapes[i]), i) << i;
  }
  // Enabled ids per geometry field, for ids 0..22.
  const std::vector<int> enabled[6] = {{5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 22},
                                       {8, 11, 17, 18},
                                       {11, 15, 17, 18},
                                       {11, 15, 17, 18, 21},
                                       {11, 15, 17, 18, 20, 21},
                                       {11, 15, 17, 20, 21}};
  // The rows must stand in the order of GeometryField, since the index is cast to it. Ids without
  // a button, such as 7 or 22, enable the first field alone.
  for (int f = 0; f < 6; ++f)
    for (int id = 0; id <= 22; ++id) {
      const bool want = std::find(enabled[f].begin(), enabled[f].end(), id) != enabled[f].end();
      EXPECT_EQ(GeometryFieldEnabled(static_cast<GeometryField>(f), id), want) << f << " " << id;
    }
}

TEST(PageTables, HighlightModes) {
  // A mode can be known and still have no button, shown as -1, and the star does not depend on the
  // button: mode 5 shows a star with no button pressed.
  struct Case {
    int mode;
    bool known;
    int button;
    bool star;
  } cases[] = {{0, true, 0, false}, {1, true, 1, true},   {4, true, 2, false}, {5, true, -1, true},
               {13, true, -1, false}, {14, true, -1, true}, {2, false, -1, false}};
  for (const Case& c : cases) {
    const HighlightView v = HighlightViewOf(c.mode);
    EXPECT_EQ(v.known, c.known) << c.mode;
    EXPECT_EQ(v.button, c.button) << c.mode;
    EXPECT_EQ(v.star, c.star) << c.mode;
  }
  EXPECT_EQ(HighlightModeOfButton(2), 4);
}

// The client and the frame are both 4:3, so the frame shows at 200 by 150 and the lens box is
// centred at (110, 82.5) with half-sizes of 50. The pixel positions in the tests below rest on
// these numbers.
class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    block = DefaultLensParams();
    block.shapeId = kShapeCube;
    block.centerX = block.centerY = 0.5;
    block.rotation = block.tiltX = block.tiltY = 0;
    block.sizeX = block.sizeY = 0.5;
    view.clientW = 220;
    view.clientH = 165;
    view.frameW = 640;
    view.frameH = 480;
  }
  PreviewLayout Layout() { return LayoutPreview(view, block); }
  // Presses at (x0, y0), drags through the points and returns the hit.
  PreviewHit Drag(int x0, int y0, std::initializer_list<std::pair<int, int>> points) {
    // The hit and the drag start are taken once, at the press, while the layout is refreshed for
    // each point because the previous one may have changed the block or the view.
    const PreviewLayout l = Layout();
    const PreviewHit hit = HitTestPreview(l, block, x0, y0);
    const PreviewDrag d = BeginPreviewDrag(l, block, hit, x0, y0);
    for (auto [x, y] : points) DragPreview(d, LayoutPreview(view, block), view, block, x, y);
    return hit;
  }
  tLENSPARAMS block{};
  PreviewView view;
};

// The margins are (220 - 200) / 2 = 10 on the left and (165 + 150) / 2 = 157.5 at the bottom. The
// grown box lies 6 pixels outside the box and bounds the band in which a press moves the lens.
TEST_F(Preview, LayoutFitsTheFrameAndCentresTheLens) {
  const PreviewLayout l = Layout();
  EXPECT_NEAR(l.dispW, 200, 1e-9);  // 10/11 of the client width
  EXPECT_NEAR(l.dispH, 150, 1e-9);
  EXPECT_EQ(l.left, 10);
  EXPECT_EQ(l.bottom, 157);  // 157.5: ties toward zero
  EXPECT_DOUBLE_EQ(l.cx, 110);
  EXPECT_DOUBLE_EQ(l.halfY, 50);  // sizeY is a fraction of the width
  const int box[4][2] = {{60, 32}, {160, 32}, {160, 132}, {60, 132}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(l.box[i].x, box[i][0]) << i;
    EXPECT_EQ(l.box[i].y, box[i][1]) << i;
    EXPECT_EQ(l.grown[i].x, box[i][0] + (box[i][0] > 110 ? 6 : -6)) << i;
    EXPECT_EQ(l.grown[i].y, box[i][1] + (box[i][1] > 82 ? 6 : -6)) << i;
  }
  EXPECT_EQ(l.grown[2].y, 82 + 56);
}

// From the centre outwards a press means tilt inside the box, then move in the band around it,
// then rotate beyond that. The small handle squares win over the band they lie in, so 53 pixels
// out is a resize at mid-height but a move 20 pixels higher.
TEST_F(Preview, PressOrder) {
  const PreviewLayout l = Layout();
  EXPECT_EQ(HitTestPreview(l, block, l.right, l.bottom).mode, kDragFrameGrip);
  EXPECT_EQ(HitTestPreview(l, block, 110, 82).mode, kDragTilt);       // inside a solid's box
  EXPECT_EQ(HitTestPreview(l, block, 110, 82 - 50 - 5).mode, kDragResize);
  EXPECT_EQ(HitTestPreview(l, block, 110 + 50 + 3, 82).handle, 5);
  EXPECT_EQ(HitTestPreview(l, block, 110 + 50 + 3, 82 - 20).mode, kDragMove);
  EXPECT_EQ(HitTestPreview(l, block, 110 + 62, 82).mode, kDragRotate);
  EXPECT_EQ(HitTestPreview(l, block, 2, 2).mode, kDragNone);
  block.shapeId = kShapeEllipse;
  EXPECT_EQ(HitTestPreview(Layout(), block, 110, 82).mode, kDragNone);  // outline shapes: no tilt
}

TEST_F(Preview, EveryHandleSquareAndWhatItSizes) {
  const PreviewLayout l = Layout();
  // Centres just outside the box (half-sizes 50, offset 53), in handle order.
  const int at[8][2] = {{-53, -53}, {-53, 0}, {-53, 53}, {0, 53}, {53, 53}, {53, 0}, {53, -53}, {0, -53}};
  // Which sizes a handle sets, dragged 10 pixels further out on both axes.
  const bool setsX[8] = {true, true, true, false, true, true, true, false};
  const bool setsY[8] = {true, false, true, true, true, false, true, true};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(l.handles[i].x, 110 + at[i][0]) << i;
    EXPECT_EQ(l.handles[i].y, 82 + at[i][1]) << i;
    EXPECT_EQ(HitTestPreview(l, block, 110 + at[i][0], 82 + at[i][1]).handle, i) << i;
    // Each handle starts again from 0.5, since the drag before it changed the block and the
    // positions in l hold only for that size.
    block.sizeX = block.sizeY = 0.5;
    const int dx = at[i][0] > 0 ? 10 : at[i][0] < 0 ? -10 : 0, dy = at[i][1] > 0 ? 10 : at[i][1] < 0 ? -10 : 0;
    // An edge handle is also pulled 10 pixels sideways, to show that it ignores the axis it does
    // not size.
    Drag(110 + at[i][0], 82 + at[i][1], {{110 + at[i][0] + dx + (dx ? 0 : 10), 82 + at[i][1] + dy + (dy ? 0 : 10)}});
    EXPECT_EQ(block.sizeX != 0.5, setsX[i]) << i;
    EXPECT_EQ(block.sizeY != 0.5, setsY[i]) << i;
  }
  // The grip is 7 pixels square about the frame's corner.
  EXPECT_EQ(HitTestPreview(l, block, l.right + 3, l.bottom + 3).mode, kDragFrameGrip);
  EXPECT_NE(HitTestPreview(l, block, l.right + 4, l.bottom).mode, kDragFrameGrip);
  // A clam is no solid: its box is no tilt.
  block.shapeId = kShapeClam;
  EXPECT_EQ(HitTestPreview(Layout(), block, 100, 82).mode, kDragNone);
}

TEST_F(Preview, EdgeHandleStopsAtThreeTimesTheOtherSize) {
  // The pointer ends 190 pixels from the centre, which would be 190 / 100 * 0.5... of the frame
  // width: 2 * 190 / 200 = 1.9, cut to 3 * 0.5. The other size stays as it was.
  EXPECT_EQ(Drag(163, 82, {{200, 82}, {300, 82}}).handle, 5);
  EXPECT_DOUBLE_EQ(block.sizeX, 1.5);
  EXPECT_DOUBLE_EQ(block.sizeY, 0.5);
}

TEST_F(Preview, CornerHandleKeepsBothSizesWithinAThird) {
  block.rotation = 90;  // the local frame turns with the box
  const PreviewLayout l = Layout();
  const PagePoint h4 = l.handles[4];
  const PreviewHit hit = HitTestPreview(l, block, h4.x, h4.y);
  ASSERT_EQ(hit.handle, 4);
  // Both cases fit one step per 45 degrees with opposite handles sharing a cursor: 4 + 2 = 6 looks
  // like 2, and 1 - 1 = 0.
  EXPECT_EQ(ResizeCursorOf(4, 90), 2);
  EXPECT_EQ(ResizeCursorOf(1, -45), 0);
  const PreviewDrag d = BeginPreviewDrag(l, block, hit, h4.x, h4.y);
  // Local offsets become sizes as 2 * offset / 200, giving 0.4 by 0.1. When the two are too far
  // apart, sizeX is the one that yields.
  DragPreview(d, l, view, block, 110 + 10, 82 - 40);  // local (40, 10): wide and flat
  EXPECT_NEAR(block.sizeX, 0.3, 1e-12);  // 0.4 kept within three times 0.1
  EXPECT_DOUBLE_EQ(block.sizeY, 0.1);
  block.sizeX = block.sizeY = 0.5;
  DragPreview(d, l, view, block, 110 + 40, 82 - 5);  // local (5, 40): narrow and tall
  EXPECT_NEAR(block.sizeX, 0.4 / 3, 1e-12);  // a third of sizeY, which then stands
  EXPECT_DOUBLE_EQ(block.sizeY, 0.4);
}

TEST_F(Preview, RotatingTwiceAroundKeepsTheTurns) {
  // The path runs counter-clockwise in quarter turns and ends where the press began, so the result
  // is exactly two turns. Steps of half a turn or more would leave the direction ambiguous.
  std::initializer_list<std::pair<int, int>> path = {{110, 20}, {47, 82}, {110, 146}, {173, 82}, {110, 20},
                                                     {47, 82},  {110, 146}, {173, 82}};
  EXPECT_EQ(Drag(173, 82, path).mode, kDragRotate);
  EXPECT_NEAR(block.rotation, 720, 1e-9);
}

TEST_F(Preview, MoveAndTiltStartFromThePress) {
  // Moves count from the press, not from the lens centre: 10 pixels are 10 / 200 of the width and
  // 10 / 150 of the height.
  Drag(163, 60, {{173, 70}});
  EXPECT_NEAR(block.centerX, 0.55, 1e-12);
  EXPECT_NEAR(block.centerY, 0.5 + 10.0 / 150, 1e-12);
  block.centerX = block.centerY = 0.5;
  // Tilt changes by 0.01 per pixel. Horizontal motion drives tiltY and vertical motion tiltX.
  Drag(120, 82, {{130, 72}});
  EXPECT_NEAR(block.tiltY, 0.1, 1e-12);
  EXPECT_NEAR(block.tiltX, -0.1, 1e-12);
}

TEST_F(Preview, ShapeHandles) {
  block.shapeId = kShapeClam;
  block.clamOpening = 0.5;
  block.clamSkew = 0.5;
  const PagePoint before = Layout().shapeHandle;
  EXPECT_EQ(before.x, 110 + 25);
  EXPECT_EQ(before.y, 82 + 25);
  block.rotation = 77;  // a clam's handle ignores the rotation
  EXPECT_EQ(Layout().shapeHandle.x, before.x);
  // The opening falls as the handle goes right, 1 - 50 / 50 = 0, and the skew follows its height,
  // reaching -1 at the top edge of the box.
  EXPECT_EQ(Drag(before.x, before.y, {{110 + 50, 82 - 50}}).mode, kDragShapeHandle);
  EXPECT_DOUBLE_EQ(block.clamOpening, 0);
  EXPECT_DOUBLE_EQ(block.clamSkew, -1);

  block.shapeId = kShapeTorus;
  block.rotation = 0;
  block.ringWidth = 0.5;
  EXPECT_EQ(Layout().shapeHandle.x, 110 - 25);
  // The ring width is 1 - 40 / 50 = 0.2. The next press starts at x = 70, where the handle now
  // sits, and going past the box edge stops at 0.
  Drag(85, 82, {{110 - 40, 82}});
  EXPECT_DOUBLE_EQ(block.ringWidth, 0.2);
  Drag(70, 82, {{110 - 60, 82}});
  EXPECT_DOUBLE_EQ(block.ringWidth, 0);

  block.shapeId = kShapeRose;
  block.roseDepth = 0.2;
  // The handle sits at 50 * (1 - 0.2) = 40 pixels, and 10 pixels out means a depth of 0.8.
  Drag(110 + 40, 82, {{110 + 10, 82}});
  EXPECT_DOUBLE_EQ(block.roseDepth, 0.8);
}

TEST_F(Preview, DropletHandleIsTheInverseOfItsDrag) {
  block.shapeId = kShapeDroplet;
  block.dropletTip = 0.4;
  block.dropletStretch = 100;
  const PagePoint h = Layout().shapeHandle;
  // Dragging the handle onto its own spot must give back nearly the same values; the tolerances
  // cover the whole-pixel handle position.
  Drag(h.x, h.y, {{h.x, h.y}});
  EXPECT_NEAR(block.dropletTip, 0.4, 0.02);
  EXPECT_NEAR(block.dropletStretch, 100, 10);  // the handle point is truncated
  Drag(Layout().shapeHandle.x, Layout().shapeHandle.y, {{400, 22}});
  EXPECT_DOUBLE_EQ(block.dropletTip, 1);
  // Putting the values back makes h the handle's position again.
  block.dropletTip = 0.4;
  block.dropletStretch = 100;
  Drag(h.x, h.y, {{h.x, 160}});  // far below: v < 0
  EXPECT_DOUBLE_EQ(block.dropletStretch, 0);
}

TEST_F(Preview, FrameGripKeepsTheFrameWithinTheClient) {
  const PreviewLayout l = Layout();
  Drag(l.right, l.bottom, {{400, 400}});
  EXPECT_NEAR(Layout().dispH, 165, 1e-9);
  // The grip has moved with the enlarged frame, so its position is read anew. The displayed height
  // stays between 20 and the client's 165.
  Drag(Layout().right, Layout().bottom, {{0, 0}});
  EXPECT_NEAR(Layout().dispH, 20, 1e-9);
}

TEST_F(Preview, BadBlocksLayOutWithinRange) {
  // Unlike SanitizeLensParams, the layout sends infinity to the upper limit and NaN to the lower
  // one, and it does not hold the two sizes within a factor of three.
  block.sizeX = std::numeric_limits<double>::infinity();
  block.sizeY = std::nan("");
  block.rotation = std::nan("");
  const PreviewLayout l = Layout();
  EXPECT_DOUBLE_EQ(l.halfX, 7 * 100);
  EXPECT_DOUBLE_EQ(l.halfY, 0.01 * 100);
  EXPECT_DOUBLE_EQ(l.rotation, 0);
}

TEST_F(Preview, SilhouetteBlockOnTheClientFrame) {
  const tLENSPARAMS s = SilhouetteBlock(block, Layout(), view);
  EXPECT_DOUBLE_EQ(s.centerX, 0.5);
  // Sizes are fractions of the frame width, so moving from the 200-pixel frame to the 220-pixel
  // client scales them by 200 / 220.
  EXPECT_DOUBLE_EQ(s.sizeX, 0.5 * 200 / 220);
  EXPECT_EQ(s.glassColor, 0x00010101u);
  EXPECT_EQ(s.ringWidth, 1.0);
}

TEST(NumericEdit, RangesAndSteps) {
  // A third argument of 0 picks the step from the span, and the limits belong to the finer step: a
  // span of 10 gives 0.1, while 10.5 gives 1. Any other value here is used as the step itself.
  EXPECT_DOUBLE_EQ(MakeEditRange(-100, 100, 0).step, 1);
  EXPECT_DOUBLE_EQ(MakeEditRange(0, 10, 0).step, 0.1);
  EXPECT_DOUBLE_EQ(MakeEditRange(0, 10.5, 0).step, 1);
  EXPECT_DOUBLE_EQ(MakeEditRange(0, 1, 0).step, 0.01);
  EXPECT_DOUBLE_EQ(MakeEditRange(0, 0.1, 0).step, 0.001);
  EXPECT_DOUBLE_EQ(MakeEditRange(0, 6000, 0).step, 5);
  EXPECT_DOUBLE_EQ(MakeEditRange(0, 6000, 2).step, 2);
  const EditRange r = MakeEditRange(100, 3, 0);  // either order
  EXPECT_DOUBLE_EQ(r.minimum, 3);
  EXPECT_DOUBLE_EQ(r.maximum, 100);
}

TEST(NumericEdit, DragTypeAndFormat) {
  const EditRange r = MakeEditRange(-100, 100, 0);
  // The value moves one step per pixel, 20 - 7 = 13, and stops at the range limit.
  EXPECT_DOUBLE_EQ(DragEditValue(r, 20, -7), 13);
  EXPECT_DOUBLE_EQ(DragEditValue(r, 98, 7), 100);
  EXPECT_FALSE(StartsEditDrag(2, 2));
  EXPECT_TRUE(StartsEditDrag(0, -3));
  EXPECT_TRUE(StartsEditDrag(3, 0));
  EXPECT_DOUBLE_EQ(ParseEditText(MakeEditRange(0, 100, 0), "250"), 100);
  EXPECT_DOUBLE_EQ(ParseEditText(r, "12.6"), 12.6);
  // Text that is no number, "nan" included, becomes 0, so NaN does not reach the block from
  // typing.
  EXPECT_DOUBLE_EQ(ParseEditText(r, "abc"), 0);
  EXPECT_DOUBLE_EQ(ParseEditText(r, "nan"), 0);
  EXPECT_DOUBLE_EQ(ParseEditText(r, "0000000000000000001234"), 1);  // 19 characters read
  EXPECT_EQ(FormatEditValue(12.6, 1), "13");
  // 12.5 is an exact tie and goes down to 12; adding a half and truncating would give 13.
  EXPECT_EQ(FormatEditValue(12.5, 1), "12");
  EXPECT_EQ(FormatEditValue(-0.5, 0), "-0.50");
}

TEST(Swatch, SlotsAndHalfway) {
  int slot = 0;
  for (int i = 0; i < 16; ++i) slot = NextCustomSlot(slot);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(NextCustomSlot(14), 15);
  EXPECT_EQ(NextCustomSlot(99), 0);
  // Each channel becomes (c + 255) / 2 rounded down, so 0 gives 0x7f, 1 gives 0x80 and 0xff stays.
  EXPECT_EQ(HalfwayToWhite(0x00000000), 0x007f7f7fu);
  EXPECT_EQ(HalfwayToWhite(0x00ff0001), 0x00ff7f80u);
}

class Dial : public ::testing::Test {
 protected:
  DialGeometry g = DialGeometryOf(60, 60);  // centre (30, 30), ball radius 21
  DialState s;
};

TEST_F(Dial, DirectionsKeepTheirTurns) {
  // The turns are rounded down, not toward zero, which keeps the angle within one positive turn:
  // -90 is -1 turn plus 270.
  SetDialState(s, 725, 30, 0);
  EXPECT_DOUBLE_EQ(s.turns, 2);
  EXPECT_DOUBLE_EQ(s.angle, 5);
  SetDialState(s, -90, 30, 0);
  EXPECT_DOUBLE_EQ(s.turns, -1);
  EXPECT_DOUBLE_EQ(s.angle, 270);
}

TEST_F(Dial, PressAtTheCentreLightsFromAbove) {
  s.lightElevation = 10;
  SetDialState(s, 45, 10, 0);
  EXPECT_TRUE(PressDial(g, s, 30, 30));
  EXPECT_DOUBLE_EQ(s.lightElevation, 90);
  EXPECT_DOUBLE_EQ(s.lightDirection, 45);  // straight above or below leaves the angle
}

TEST_F(Dial, AnglesAroundTheBall) {
  struct Case {
    int x, y;
    double angle;
  } cases[] = {{40, 30, 90}, {30 - 1, 30 - 10000, 180}, {20, 30, 270}, {31, 40, 0.0}};
  for (const Case& c : cases) {
    // Mode 2 is the ball drag, set directly here in place of a press.
    s.mode = 2;
    DragDial(g, s, c.x, c.y);
    // Zero points down and angles grow counter-clockwise. The tolerance of 6 covers (31, 40),
    // which lies one pixel off the vertical: atan(1 / 10) is 5.71 degrees.
    EXPECT_NEAR(s.angle, c.angle, 6) << c.x << "," << c.y;
  }
  s.mode = 2;
  DragDial(g, s, 30 + 28, 30);  // 2 pixels from the dial's edge
  EXPECT_DOUBLE_EQ(s.lightElevation, 0);
}

TEST_F(Dial, TwoTurnsCounterClockwiseAndBack) {
  // Counter-clockwise on the screen: below, right, above, left.
  const int path[][2] = {{40, 30}, {30 + 7, 30 - 7}, {31, 20}, {23, 23}, {20, 30}, {23, 37}, {31, 40}};
  ASSERT_TRUE(PressDial(g, s, 31, 40));
  for (int turn = 0; turn < 2; ++turn)
    for (auto& p : path) DragDial(g, s, p[0], p[1]);
  // After two rounds the direction is 725.71, and this point makes it 810. Going back gives 725.71
  // and then 675, so crossing zero backwards takes a turn off again.
  DragDial(g, s, 40, 30);
  EXPECT_GT(s.lightDirection, 720);
  const double high = s.lightDirection;
  DragDial(g, s, 31, 40);
  EXPECT_NEAR(s.lightDirection, high - 90 + 5.71, 0.01);  // back through the value of the way up
  DragDial(g, s, 23, 37);
  EXPECT_NEAR(s.lightDirection, 675, 1e-9);
  ReleaseDial(s);
  EXPECT_EQ(s.mode, 0);
}

TEST_F(Dial, TheRingTurnsTheStarOnlyWhenShown) {
  SetDialState(s, 0, 90, 350);
  // 26 pixels from the centre is outside the ball's radius of 21 but still on the dial, so the
  // press takes the ring and leaves the light direction alone.
  ASSERT_TRUE(PressDial(g, s, 30 + 26, 30));
  EXPECT_DOUBLE_EQ(s.starAngle, 360);  // the nearest turn to 350
  DragDial(g, s, 30, 30 - 26);  // along the ring to the top
  EXPECT_DOUBLE_EQ(s.starAngle, 450);
  EXPECT_DOUBLE_EQ(s.lightDirection, 0);
  ReleaseDial(s);
  s.starShown = false;
  EXPECT_FALSE(PressDial(g, s, 30 + 26, 30));
  EXPECT_EQ(DialModeAt(g, s, 30 + 26, 30), 0);
}

TEST(DialPaint, StarHandleAndBall) {
  EXPECT_EQ(StarHandleCentre(60, 60, 0).x, 56);
  EXPECT_EQ(StarHandleCentre(60, 60, 90).y, 6);
  // Light from straight above: the middle is brightest.
  EXPECT_EQ(BallGrey(0, 0, 20, 0, 90), 255);
  // Light along the surface normal at 60 degrees: c = 0.5, v = 0.125.
  EXPECT_EQ(BallGrey(0, 0, 20, 0, 30), static_cast<int>(205 * (0.125 + std::pow(0.125, 15)) + 50));
  // Grey is 205 * (v + v^15) + 50 with v the cube of the cosine to the light, capped at 255, so it
  // falls off towards the rim when the light is overhead.
  EXPECT_LT(BallGrey(15, 0, 20, 0, 90), BallGrey(5, 0, 20, 0, 90));
  EXPECT_GE(BallGrey(20, 0, 20, 0, 0), 0);
  // Light low from direction 90 brightens the upper side of the ball.
  EXPECT_GT(BallGrey(3, -12, 20, 90, 10), BallGrey(3, 12, 20, 90, 10));
}

}  // namespace
}  // namespace fx::lens
