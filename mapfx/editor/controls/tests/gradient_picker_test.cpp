/*
 * Checks the gradient picker's layout, hit areas, editing rules and drawing through
 * GradientPickerModel, without a window. Most tests build a Picker, send it presses, moves, slider
 * positions or text in pixel coordinates, and then look at the bound stops and the recorded
 * messages. Selection, links and an ongoing drag persist in the model between calls, so the steps
 * within a test depend on each other and tables use a fresh Picker per row. Stops hold 0xAARRGGBB
 * while chosen and shown colours are COLORREF, with red lowest, so the expected bytes swap ends.
 */
#include "mapfx/editor/controls/gradient_picker_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "mapfx/editor/controls/tests/control_spy.h"

namespace fxeditor {
namespace {

using Sent = std::vector<SentMessage>;
constexpr int kControl = 31;

// Opacity mode: colour stops 0..3 (black, red, green, blue at 0, 0.3, 0.6, 1),
// inner opacity stops 0x80 at 0.25 and 0x40 at 0.75. Laid out 200 x 41, so the
// strip frame is L 87, T 7, R 190, B 18 and a stop's marker at 87 + trunc(p x 98).
struct Picker {
  // The strip must be set before any press or move, since markers and arrows are placed from it. A
  // test that changes def afterwards has to build another model.
  explicit Picker(int flags = kGradientOpacityMode, int count = 6) {
    def.valuePtr = stops;
    def.controlID = kControl;
    def.stopCount = count;
    def.gradientFlags = flags;
    model = std::make_unique<GradientPickerModel>(core, def);
    GradientLayout layout;
    LayoutGradientPicker(200, 41, def.labelWidth, flags, layout);
    model->SetStrip(layout.strip);
  }
  void Clear() { parent.sent.clear(); }
  // Takes the index of an opacity stop, not of the array. Opacity stops 0 and 3 are the high bytes
  // of the outer colour stops, and 1 and 2 are array entries 4 and 5.
  int Opacity(int i) const { return static_cast<int>(model->Gradient().GetOpacityStopValue(i) >> 24); }
  uint32_t Rgb(int i) const { return stops[i].color & 0xFFFFFF; }

  // Colour stops come first and the inner opacity stops follow, so the array as a whole is not in
  // order of position.
  FxGradientStop stops[6] = {{0.0f, 0xFF000000}, {0.3f, 0xFFFF0000}, {0.6f, 0xFF00FF00},
                             {1.0f, 0xFF0000FF}, {0.25f, 0x80000000}, {0.75f, 0x40000000}};
  CFxColorGradientPickerDef def;
  SpyParent parent;
  ControlCore core{&parent, nullptr};
  std::unique_ptr<GradientPickerModel> model;
};

TEST(GradientPicker, LayoutPlacesTheChildrenAndTheStrip) {
  GradientLayout l;
  // Height 37 is refused and 38 is the least that fits: two rows of 18 pixels, the second starting
  // at 20.
  EXPECT_FALSE(LayoutGradientPicker(200, 37, 32, 0, l));
  ASSERT_TRUE(LayoutGradientPicker(200, 38, 40, kGradientOpacityLinkShown, l));
  struct Case {
    PixelRect got, want;
  } cases[] = {
      {l.label, {14, 0, 40, 18}},       {l.led, {0, 2, 14, 14}},          {l.colourButton, {55, 0, 31, 18}},
      {l.opacityBox, {55, 20, 31, 18}}, {l.colourLink, {164, 1, 18, 15}}, {l.opacityLink, {164, 46, 18, 15}},
      {l.strip, {96, 8, 92, 8}},        {l.opacityLabel, {14, 20, 40, 18}}, {l.slider, {86, 20, 114, 18}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::vector<int>({c.got.x, c.got.y, c.got.w, c.got.h}),
              std::vector<int>({c.want.x, c.want.y, c.want.w, c.want.h}));
  EXPECT_FALSE(l.colourLinkShown);
  EXPECT_TRUE(l.opacityLinkShown);

  Picker p;
  EXPECT_EQ(p.model->L(), 87);
  EXPECT_EQ(p.model->R(), 190);
  // 0.3 x 98 = 29.4 is cut to 29, which gives 87 + 29 = 116.
  EXPECT_EQ(p.model->MarkerX(0.3f), 116);
  EXPECT_EQ(p.model->MarkerX(1.0f), 185);
}

TEST(GradientPicker, ArrowsPassTheColourToTheNeighbourButNotPastTheInnerStops) {
  Picker p;
  EXPECT_TRUE(p.model->Press(117, 3, false));  // the marker of stop 1
  p.model->Release();
  EXPECT_EQ(p.model->SelectedColourStop(), 1);
  // Colour arrows stop at the inner stops 1 and 2, so neither end press does anything. Pressing
  // and releasing a marker without a move only selects, which is why nothing has been sent up to
  // here.
  p.model->Press(83, 3, false);  // left arrow with the first inner stop selected
  EXPECT_TRUE(p.model->Press(146, 3, false));
  p.model->Release();
  p.model->Press(195, 3, false);  // right arrow with the last inner stop selected
  EXPECT_TRUE(p.parent.sent.empty());
  EXPECT_EQ(p.stops[1].color, 0xFFFF0000u);

  // Now stop 2 is selected, so the left arrow steps to stop 1 and carries the green along. The
  // opacity selection steps from 2 to 1 with it and takes its 0x40, yet all of it is reported as
  // one value change and one commit.
  p.model->Press(83, 3, false);
  EXPECT_EQ(p.model->SelectedColourStop(), 1);
  EXPECT_EQ(p.model->SelectedOpacityStop(), 1);
  EXPECT_EQ(p.stops[1].color, 0xFF00FF00u);
  EXPECT_EQ(p.stops[0].color, 0xFF00FF00u);  // stop 1 reached: the first stop follows
  EXPECT_EQ(p.stops[4].color >> 24, 0x40u);  // opacity stop 2's opacity went to 1
  EXPECT_EQ(p.parent.sent, (Sent{ValueChanged(kControl), Commit(kControl)}));

  p.Clear();
  p.model->Press(195, 3, false);  // back right from stop 1: stop 2 is the last inner one, so stop 3 follows
  EXPECT_EQ(p.model->SelectedColourStop(), 2);
  EXPECT_EQ(p.Rgb(3), 0x00FF00u);
  EXPECT_EQ(p.stops[3].color >> 24, 0xFFu);  // its own opacity stays
  EXPECT_EQ(p.parent.sent, (Sent{ValueChanged(kControl), Commit(kControl)}));
}

// With linked ends an inner stop passes its colour to the outer stop beside it: 1 to 0 and 2 to 3.
// Stop 3 is blue from the start, so its entry is the same in both rows.
TEST(GradientPicker, LinkedEndsColourTheOuterStops) {
  struct Case {
    int select;
    std::vector<uint32_t> rgb;  // stops 0..3 afterwards
  } cases[] = {
      {1, {0x0000FF, 0x0000FF, 0x00FF00, 0x0000FF}},
      {2, {0x000000, 0xFF0000, 0x0000FF, 0x0000FF}},
  };
  for (const Case& c : cases) {
    Picker p(kGradientOpacityMode | kGradientLinkedEnds);
    p.model->SelectColorStop(c.select);
    EXPECT_TRUE(p.model->OnColourChosen(0xFF0000, false));  // COLORREF blue
    EXPECT_EQ(std::vector<uint32_t>({p.Rgb(0), p.Rgb(1), p.Rgb(2), p.Rgb(3)}), c.rgb) << c.select;
    EXPECT_EQ(p.parent.sent, (Sent{ValueChanged(kControl), Commit(kControl)}));
  }
  // Without the flag the outer stop keeps its black. With Alt the colour goes to all four stops,
  // outer ones included.
  Picker plain;
  plain.model->SelectColorStop(1);
  plain.model->OnColourChosen(0xFF0000, false);
  EXPECT_EQ(plain.Rgb(0), 0u);
  plain.model->OnColourChosen(0x00FFFF, true);  // Alt: every stop
  for (int i = 0; i < 4; ++i) EXPECT_EQ(plain.Rgb(i), 0xFFFF00u);
}

TEST(GradientPicker, TheColourTheStopHasSendsNothing) {
  Picker p;
  uint32_t shown = 0;
  ASSERT_TRUE(p.model->ShownColour(shown));
  EXPECT_EQ(shown, 0x00FF00u);
  // Only the low 24 bits are compared. Stop 2 is selected at the start and is already green, so
  // there is nothing to write.
  EXPECT_FALSE(p.model->OnColourChosen(0x0100FF00, false));  // the high byte is not a colour
  EXPECT_TRUE(p.parent.sent.empty());

  Picker two(0, 2);  // two stops: the selection 2 does not exist
  EXPECT_FALSE(two.model->ShownColour(shown));
  EXPECT_FALSE(two.model->OnColourChosen(0x123456, false));
  EXPECT_TRUE(two.parent.sent.empty());
}

TEST(GradientPicker, DraggingAnInnerStopPastTheEndKeepsTheSpacing) {
  Picker p;
  ASSERT_TRUE(p.model->Press(117, 3, false));
  EXPECT_TRUE(p.model->OverDraggable(120, 5));
  // Far to the right the stop is held 1/32 below stop 2 at 0.6. Neighbours limit a drag, so the
  // order of the stops cannot change.
  EXPECT_TRUE(p.model->Move(1000, 3));
  EXPECT_FLOAT_EQ(p.stops[1].position, 0.6f - 1.0f / 32);
  EXPECT_TRUE(p.model->Move(88, 3));  // p = (88 - 87 - 3) / 98 held to 0, then 1/32 above stop 0
  EXPECT_FLOAT_EQ(p.stops[1].position, 1.0f / 32);
  // Release returns true only if a drag was going on, and sends one commit for both moves.
  // Afterwards neither a second release nor a move has any effect.
  EXPECT_TRUE(p.model->Release());
  EXPECT_FALSE(p.model->Release());
  EXPECT_FALSE(p.model->Move(120, 3));
  EXPECT_EQ(p.parent.sent, (Sent{ValueChanged(kControl), ValueChanged(kControl), Commit(kControl)}));

  Picker ends(kGradientOpacityMode);
  EXPECT_FALSE(ends.model->Press(87, 21, false));  // opacity stop 0 selects but does not drag
  EXPECT_EQ(ends.model->SelectedOpacityStop(), 0);
  EXPECT_EQ(ends.model->OpacityText(), "255");
  EXPECT_FALSE(ends.model->OverDraggable(88, 21));
  EXPECT_TRUE(ends.model->Press(112, 21, false));  // inner opacity stop 1 at 0.25
  // The pointer is taken 3 pixels right of the marker's origin, so this is (139 - 87 - 3) / 98 =
  // 0.5.
  ends.model->Move(87 + 3 + 49, 21);
  EXPECT_FLOAT_EQ(ends.stops[4].position, 0.5f);
  ends.model->Release();
}

TEST(GradientPicker, MarkersAndArrowsHaveExactEdges) {
  struct Hit {
    int x, y;
    bool over;
  } hits[] = {
      // colour stop 1's marker: x 116..120, y 1..6
      {116, 1, true}, {120, 6, true}, {121, 3, false}, {115, 3, false}, {118, 0, false}, {118, 7, false},
      // opacity stop 1's marker: x 111..115, y 19..24
      {111, 19, true}, {115, 24, true}, {116, 20, false}, {113, 18, false}, {113, 25, false},
      {185, 3, false},  // the last colour stop is not inner
      {87, 21, false},  // nor is opacity stop 0
      {186, 21, false},  // nor opacity stop 3
  };
  Picker p;
  // An inner marker is 5 pixels wide from MarkerX and 6 high, both edges included. The outer stops
  // can be selected but not dragged, so they never count here.
  for (const Hit& h : hits) EXPECT_EQ(p.model->OverDraggable(h.x, h.y), h.over) << h.x << "," << h.y;
  Picker plain(0, 4);
  EXPECT_FALSE(plain.model->OverDraggable(111, 20));  // no opacity markers without opacity mode

  struct Arrow {
    int x, y;
    int selectedAfter;  // colour stop, from stop 2
  } arrows[] = {
      {80, 3, 1}, {79, 3, 2}, {86, 8, 1}, {86, 9, 2}, {87, 3, 2},
  };
  // The left colour arrow covers x 80..86, just outside L at 87, and ends at y 8. Each press may
  // change the selection, hence a new Picker for every row.
  for (const Arrow& a : arrows) {
    Picker q;
    q.model->Press(a.x, a.y, false);
    EXPECT_EQ(q.model->SelectedColourStop(), a.selectedAfter) << a.x << "," << a.y;
  }
  struct RightArrow {
    int x, y;
    bool moves;  // from stop 1
  } rights[] = {{191, 3, true}, {197, 8, true}, {198, 3, false}, {190, 3, false}, {195, 9, false}};
  for (const RightArrow& a : rights) {
    Picker q;
    // Starts from stop 1 because the default, 2, is the last inner stop and the right arrow could
    // not move it. This arrow covers x 191..197, just outside R at 190.
    q.model->SelectColorStop(1);
    q.model->Press(a.x, a.y, false);
    EXPECT_EQ(q.model->SelectedColourStop(), a.moves ? 2 : 1) << a.x << "," << a.y;
  }
  struct OpacityArrow {
    int x, y;
    int selectedAfter;  // opacity stop, from 2
  } steps[] = {{80, 12, 1}, {86, 12, 1}, {87, 12, 2}, {83, 11, 2}, {197, 12, 3}, {198, 12, 2}};
  // The opacity arrows take the same columns from y 12 down; y 11 is still outside them. They may
  // step on to the outer stops, so a press on the right goes from 2 to 3.
  for (const OpacityArrow& a : steps) {
    Picker q;
    q.model->Press(a.x, a.y, false);
    EXPECT_EQ(q.model->SelectedOpacityStop(), a.selectedAfter) << a.x << "," << a.y;
  }
}

TEST(GradientPicker, UnboundPickerOnlyNotifies) {
  Picker p;
  p.def.valuePtr = nullptr;
  // The Picker's own model was built before the pointer was cleared, so a second one is needed. It
  // shares the core, and its messages therefore reach the same spy.
  GradientPickerModel m(p.core, p.def);
  m.OnSlider(9, 8, false);
  EXPECT_EQ(p.parent.sent, (Sent{ValueChanged(kControl)}));  // nothing written, nothing to commit
}

TEST(GradientPicker, OpacityArrowsStepTheSelection) {
  Picker p;
  p.model->Press(83, 14, false);
  EXPECT_EQ(p.model->SelectedOpacityStop(), 1);
  p.model->Press(83, 14, false);
  // The selection is already 0 and stays there; the five presses to the right likewise end at 3.
  // Opacity arrows at this height only select and carry no opacity along, so nothing is sent.
  p.model->Press(83, 14, false);
  EXPECT_EQ(p.model->SelectedOpacityStop(), 0);
  for (int i = 0; i < 5; ++i) p.model->Press(195, 14, false);
  EXPECT_EQ(p.model->SelectedOpacityStop(), 3);
  EXPECT_TRUE(p.parent.sent.empty());
}

TEST(GradientPicker, OpacityBoxHoldsItsNumberTo0To255) {
  struct Case {
    const char* text;
    int opacity;
    const char* left;  // the text after the focus left
  } cases[] = {
      {"300", 255, "255"}, {"-5", 0, "0"}, {"ab", 0, "0"}, {"12.7", 12, "12"}, {"", 0, "0"}, {"64", 64, "64"},
  };
  // While typing, the number is cut and held to 0..255 for the stop and the slider, but the box
  // keeps the text as typed; "300" turns into "255" only when the focus leaves. "64" is the 0x40
  // the stop already has, so it sends neither message.
  for (const Case& c : cases) {
    Picker p;  // opacity stop 2 selected, 0x40
    p.model->OnOpacityText(c.text, false);
    EXPECT_EQ(p.Opacity(2), c.opacity) << c.text;
    EXPECT_EQ(p.model->SliderPosition(), c.opacity);
    EXPECT_EQ(p.model->OpacityText(), c.text);
    EXPECT_EQ(p.parent.Count(kMsgValueChanged), c.opacity == 64 ? 0 : 1) << c.text;
    p.model->OnOpacityText(c.text, true);
    EXPECT_EQ(p.model->OpacityText(), c.left);
    EXPECT_EQ(p.parent.Count(kMsgCommit), c.opacity == 64 ? 0 : 1) << c.text;
  }
}

// Alt spreads the opacity to inner stops 1 and 2 and leaves the outer ones at 255, unlike Alt with
// a colour, which reaches every colour stop. Scroll codes 5 and 0 send only value changes; code 8
// ends the gesture and adds the commit for all of them.
TEST(GradientPicker, SliderWithAltChangesOnlyTheInnerOpacityStops) {
  Picker p;
  p.model->OnSlider(200, 5, true);
  EXPECT_EQ(std::vector<int>({p.Opacity(0), p.Opacity(1), p.Opacity(2), p.Opacity(3)}),
            std::vector<int>({255, 200, 200, 255}));
  EXPECT_EQ(p.model->OpacityText(), "200");
  p.model->OnSlider(300, 0, false);  // held to the range
  EXPECT_EQ(p.Opacity(2), 255);
  EXPECT_EQ(p.model->OpacityText(), "255");
  p.model->OnSlider(10, 8, false);
  EXPECT_EQ(p.Opacity(2), 10);
  EXPECT_EQ(p.Opacity(1), 200);
  EXPECT_EQ(p.parent.sent,
            (Sent{ValueChanged(kControl), ValueChanged(kControl), ValueChanged(kControl), Commit(kControl)}));
}

TEST(GradientPicker, LinkButtonsUnifyAndUpdateValueUnlinks) {
  Picker p;
  // Linking copies the selected stop's colour, here the green of stop 2, to the others. Unlinking
  // leaves the colours as they are, so linking again finds nothing to change.
  p.model->OnColourLink(true);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.Rgb(i), 0x00FF00u);
  EXPECT_EQ(p.parent.sent, (Sent{ValueChanged(kControl), Commit(kControl)}));
  p.Clear();
  p.model->OnColourLink(false);
  p.model->OnColourLink(true);  // already one colour: nothing to send
  EXPECT_TRUE(p.parent.sent.empty());
  p.model->OnOpacityLink(true);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.Opacity(i), 0x40);
  // While linked, the slider moves the outer opacities too, without Alt.
  p.model->OnSlider(99, 8, false);  // linked: all four
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.Opacity(i), 99);

  EXPECT_TRUE(p.model->ColoursLinked());
  // Written from outside, then read again: unequal colours drop the colour link. The 0xFF in this
  // entry does not touch the opacity link, because in opacity mode an inner colour stop's high
  // byte is not one of the four opacities.
  p.stops[2].color = 0xFF123456;
  p.model->UpdateValue();
  EXPECT_FALSE(p.model->ColoursLinked());
  EXPECT_TRUE(p.model->OpacitiesLinked());
  p.stops[4].color = 0x01000000;
  p.model->UpdateValue();
  EXPECT_FALSE(p.model->OpacitiesLinked());
  uint32_t shown = 0;
  p.model->ShownColour(shown);
  EXPECT_EQ(shown, 0x563412u);

  // Without opacity mode the colour link is refused, and the gradient stays as it was.
  Picker plain(0, 4);
  plain.model->OnColourLink(true);
  EXPECT_FALSE(plain.model->ColoursLinked());
  EXPECT_TRUE(plain.parent.sent.empty());
}

// An Alt press toggles a link only strictly between L and R. The height decides which: y 3 is for
// the colours and y 20 for the opacities.
TEST(GradientPicker, AltPressTogglesTheLinks) {
  Picker p;
  p.model->Press(87, 3, true);  // on L: nothing
  p.model->Press(190, 3, true);  // on R: nothing
  EXPECT_FALSE(p.model->ColoursLinked());
  p.model->Press(100, 3, true);
  EXPECT_TRUE(p.model->ColoursLinked());
  p.model->Press(100, 20, true);
  EXPECT_TRUE(p.model->OpacitiesLinked());
  p.model->Press(100, 3, true);
  EXPECT_FALSE(p.model->ColoursLinked());
  // Linked colours have no markers to press.
  p.model->Press(100, 3, true);
  EXPECT_FALSE(p.model->Press(117, 3, false));
}

// A gradient needs at least two stops and 33 are too many; with such a count the model holds no
// stops at all. Edits then leave the bound array alone, and no markers are drawn.
TEST(GradientPicker, BadStopCountsWriteNothingBack) {
  for (int count : {1, 33, 0}) {
    Picker p(kGradientOpacityMode, count);
    const FxGradientStop before = p.stops[2];
    p.model->OnSlider(7, 8, false);
    p.model->OnColourChosen(0x123456, true);
    EXPECT_EQ(p.stops[2].color, before.color) << count;
    EXPECT_EQ(p.model->Gradient().GetColorStopCount(), 0);
    for (const StripShape& s : p.model->StripShapes()) EXPECT_NE(s.kind, StripShape::kSquare) << count;
  }
}

TEST(GradientPicker, StripPixelsBlendOverTheCheckerboard) {
  Picker p(0, 2);
  p.stops[0] = {0.0f, 0x00000000};
  p.stops[1] = {1.0f, 0x00FFFFFF};
  p.model->UpdateValue();
  std::vector<uint32_t> px(kStripPixels * kStripRows);
  p.model->StripPixels(px.data());
  EXPECT_EQ(px[0], 0u);
  // Column k takes the gradient's colour 2 x k, so 127 reads 254. With no flags set the opacity is
  // ignored, and these fully transparent stops show their plain colour.
  EXPECT_EQ(px[127], p.model->Gradient().GetColor(254) & 0xFFFFFF);

  Picker checked(kGradientLinkedEnds, 2);  // a low flag bit: blended, transparent shows the squares
  checked.stops[0] = {0.0f, 0x00000000};
  checked.stops[1] = {1.0f, 0x00000000};
  checked.model->UpdateValue();
  checked.model->StripPixels(px.data());
  // The stop's colour is weighted with its opacity + 1 and the square with 255 - opacity, over
  // 256. At opacity 0 the white square therefore loses one step and comes out as 254, not 255.
  EXPECT_EQ(px[0], 0x00FEFEFEu);                 // white square: 255 x 255 / 256
  EXPECT_EQ(px[3], 0x00FEFEFEu);                 // squares of four columns
  EXPECT_EQ(px[4], 0u);                          // k / 4 odd
  EXPECT_EQ(px[kStripPixels], 0u);               // row 1
  EXPECT_EQ(px[kStripPixels + 4], 0x00FEFEFEu);

  checked.stops[0] = {0.0f, 0x80FFFFFF};  // half opaque white: 255 x 129 / 256 over black
  checked.stops[1] = {1.0f, 0x80FFFFFF};
  checked.model->UpdateValue();
  checked.model->StripPixels(px.data());
  // Opacity 0x80 gives the weight 129: 255 x 129 / 256 = 128.5, cut to 0x80 over a black square.
  EXPECT_EQ(px[4], 0x00808080u);
  EXPECT_EQ(px[0], 0x00FFFFFFu);  // (255 x 127 + 255 x 129) / 256
}

TEST(GradientPicker, ShapesMarkTheStopsAndTheArrows) {
  Picker p;
  const std::vector<StripShape> shapes = p.model->StripShapes();
  // Looks for one shape by kind, rectangle and colour, in any order. Button faces match by
  // rectangle alone, since their colour is not compared.
  auto has = [&](StripShape::Kind kind, PixelRect r, uint32_t colour) {
    return std::any_of(shapes.begin(), shapes.end(), [&](const StripShape& s) {
      return s.kind == kind && s.rect.x == r.x && s.rect.y == r.y && s.rect.w == r.w && s.rect.h == r.h &&
             (kind == StripShape::kButtonFace || s.colour == colour);
    });
  };
  EXPECT_TRUE(has(StripShape::kButtonFace, {87, 1, 103, 5}, 0));
  EXPECT_TRUE(has(StripShape::kButtonFace, {80, -1, 7, 21}, 0));
  // The selected marker is a 5 x 5 square at MarkerX: 87 + trunc(58.8) = 145. An unselected inner
  // colour stop gets two 3 x 3 squares instead, its own colour at MarkerX + 1 and a gray one a
  // pixel further right and down.
  EXPECT_TRUE(has(StripShape::kSquare, {145, 1, 5, 5}, 0x0000FF));    // selected colour stop 2, red
  EXPECT_TRUE(has(StripShape::kSquare, {118, 3, 3, 3}, 0x808080));    // stop 1, gray
  EXPECT_TRUE(has(StripShape::kSquare, {117, 2, 3, 3}, 0x0000FF));    // stop 1's own colour
  EXPECT_TRUE(has(StripShape::kSquare, {160, 19, 5, 5}, 0xFF0000));   // selected opacity stop 2, blue
  EXPECT_TRUE(has(StripShape::kSquare, {88, 20, 3, 3}, 0xFFFFFF));    // opacity stop 0
  int squares = 0;
  for (const StripShape& s : shapes) squares += s.kind == StripShape::kSquare;
  EXPECT_EQ(squares, 4 + 5);  // two inner colour stops with their colours; four opacity stops, one selected
  // Each triangle becomes six numbers, x and y of its three corners. Comparing the whole list also
  // fixes the number of arrows and the order they are drawn in.
  std::vector<std::vector<int>> triangles;
  for (const StripShape& s : shapes)
    if (s.kind == StripShape::kTriangle) triangles.emplace_back(s.points, s.points + 6);
  // Strip x 88, y 8, width 100, height 8: red arrows above, blue ones below.
  EXPECT_EQ(triangles, (std::vector<std::vector<int>>{{84, 0, 84, 6, 81, 3},
                                                      {192, 0, 192, 6, 195, 3},
                                                      {84, 18, 84, 24, 81, 21},
                                                      {192, 18, 192, 24, 195, 21}}));

  // With both links on there is no single stop to pick, so markers and arrows both disappear and
  // only the button faces remain.
  p.model->OnColourLink(true);
  p.model->OnOpacityLink(true);
  for (const StripShape& s : p.model->StripShapes()) EXPECT_EQ(s.kind, StripShape::kButtonFace);
}

}  // namespace
}  // namespace fxeditor
