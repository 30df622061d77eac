/*
 * Checks the rules that size, place and choose things in the editor dialogs as plain arithmetic,
 * creating no window here. Numbers or small structs go in and the results are compared field by
 * field, often through a table of cases run by a loop. The tests share no state; Item and Bmp
 * build the settings items and bitmap files that some of them feed in. Expected positions are
 * written out as numbers, so changing a size or limit means working the affected rows out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mapfx/editor/dialogs/dialog_rules.h"
#include "platform/base/le.h"

namespace fxdialogs {
namespace {

using fxeditor::FxSettingsItem;

// The word holds the left index in bits 0-1, the right index in bits 4-5 and the dual view in bit
// 8. In the dual view the left index is reported as 0 and selectLeft is false. For 0x02E the digit
// E leaves left 2 in its two low bits.
TEST(TabState, RequestedWordsRestoreOnlyTheirBits) {
  struct Case {
    int word;
    int right, left;
    bool selectLeft, dual;
  } const cases[] = {
      {0x111, 1, 0, false, true},  // dual view: the left index 1 is not used
      {0x031, 2, 1, true, false},  // right index 3 becomes 2
      {0x0F3, 2, 3, true, false},  // only bits 4-5 and 0-1 are read
      {0x02E, 2, 2, true, false},
      {0x000, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    const TabRequest r = UnpackTabState(c.word);
    EXPECT_EQ(r.right, c.right) << std::hex << c.word;
    EXPECT_EQ(r.left, c.left) << std::hex << c.word;
    EXPECT_EQ(r.selectLeft, c.selectLeft) << std::hex << c.word;
    EXPECT_EQ(r.dual, c.dual) << std::hex << c.word;
  }
  EXPECT_EQ(PackTabState(3, 2, 1), 0x123);
  EXPECT_EQ(PackTabState(17, 18, 3), 0x121);  // each field keeps its own bits
}

TEST(TabState, StoredRightIndexIsLimited) {
  EXPECT_EQ(LimitRightIndex(5), 2);
  EXPECT_EQ(LimitRightIndex(2), 2);
  EXPECT_EQ(LimitRightIndex(1), 1);
  // The value is passed 64 bits wide, so it counts as 4294967295 and stops at 2; read as a 32-bit
  // -1 it would give 0.
  EXPECT_EQ(LimitRightIndex(0xFFFFFFFFll), 2);
  EXPECT_EQ(LimitRightIndex(-1), 0);
}

TEST(TabButtonsPlace, SinglePageHidesTheDualBoxAndMovesUndoRight) {
  const TabButtons one = PlaceTabButtons(true), many = PlaceTabButtons(false);
  EXPECT_FALSE(one.dual.visible);
  EXPECT_TRUE(many.dual.visible);
  EXPECT_FALSE(one.help.visible || many.help.visible);
  EXPECT_EQ(one.undo.x, 424);
  EXPECT_EQ(one.redo.x, 441);
  EXPECT_EQ(many.undo.x, 177);
  EXPECT_EQ(many.redo.x, 194);
  // Single page: the buttons sit at the right end of the 459-pixel dialog.
  EXPECT_EQ(one.redo.x + 15 + 3, 459);
  EXPECT_EQ(one.dual.x, many.dual.x);
  // The whole table: help, dual pane, UnDo, ReDo.
  struct Want {
    int id, x, y;
    bool visible;
  };
  auto same = [](const TabButton& b, const Want& w) {
    return b.id == w.id && b.x == w.x && b.y == w.y && b.visible == w.visible;
  };
  const Want single[] = {{1204, 0, 2, false}, {1205, 211, 3, false}, {1252, 424, 3, true}, {1253, 441, 3, true}};
  const Want dual[] = {{1204, 0, 2, false}, {1205, 211, 3, true}, {1252, 177, 3, true}, {1253, 194, 3, true}};
  const TabButton* got[2][4] = {{&one.help, &one.dual, &one.undo, &one.redo},
                                {&many.help, &many.dual, &many.undo, &many.redo}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(same(*got[0][i], single[i])) << i;
    EXPECT_TRUE(same(*got[1][i], dual[i])) << i;
  }
}

TEST(TabSwitch, DualViewKeepsTheShownPageOnTheRight) {
  // A wanted result gives the number of left tabs, the left tab to select and the right tab to
  // select, where -1 leaves the right side alone. The right tabs leave out page 0, so page n is
  // right tab n - 1.
  struct Case {
    int pages;
    bool single, wide;
    int left;
    DualSwitch want;
  } const cases[] = {
      {4, false, true, 2, {1, 0, 1}},    // page 2 alone before: right tab 1 (page 2)
      {4, false, true, 0, {1, 0, -1}},   // page 0 was shown: the right keeps its tab
      {3, false, false, 2, {3, 2, -1}},  // back to one view: every page, the left index selected
      {2, false, false, 1, {2, 1, -1}},
      {4, true, true, 0, {0, 0, -1}},  // single page: no tabs on the left
  };
  for (const Case& c : cases) {
    const DualSwitch s = SwitchDualPane(c.pages, c.single, c.wide, c.left);
    EXPECT_EQ(s.leftTabs, c.want.leftTabs) << c.pages << c.wide << c.left;
    EXPECT_EQ(s.leftSelect, c.want.leftSelect) << c.pages << c.wide << c.left;
    EXPECT_EQ(s.rightSelect, c.want.rightSelect) << c.pages << c.wide << c.left;
  }
}

// The right index counts from page 1: with 3 pages, index 2 would mean page 3, one past the last,
// and gives -1. In the single view the right side is -1 whatever its index.
TEST(TabSwitch, PagesShownOnEachSide) {
  struct Case {
    int pages;
    bool wide;
    int left, right;
    ShownPages want;
  } const cases[] = {
      {2, true, 0, 0, {0, 1}},  // two pages side by side
      {4, true, 3, 2, {0, 3}},
      {3, true, 0, 2, {0, -1}},  // a right index past the pages shows none
      {3, false, 2, 1, {2, -1}},
      {3, false, 5, 0, {-1, -1}},
  };
  for (const Case& c : cases) {
    const ShownPages s = PagesShown(c.pages, c.wide, c.left, c.right);
    EXPECT_EQ(s.left, c.want.left);
    EXPECT_EQ(s.right, c.want.right);
  }
}

TEST(TabSwitch, DisplayAreaGrowsWhereTheMarginIsWide) {
  const Edges window{0, 0, 228, 220};
  // Left, right and bottom move outwards by one pixel when they lie more than 3 from the window:
  // 228 - 224 is 4, so 224 becomes 225. The top stays at 22 although its margin is far wider.
  EXPECT_EQ(GrowDisplayArea(window, {4, 22, 224, 216}), (Edges{3, 22, 225, 217}));
  EXPECT_EQ(GrowDisplayArea(window, {3, 22, 225, 217}), (Edges{3, 22, 225, 217}));  // 3 is not above 3
  EXPECT_EQ(GrowDisplayArea(window, {2, 30, 200, 210}), (Edges{2, 30, 201, 211}));
}

TEST(PresetPicker, PressesChooseByCell) {
  // The cells form three columns of 30 pixels and six rows of 20, numbered down each column, so
  // the result is column * 6 + row + 1: x 60, y 120 is column 2, row 5 and gives 18. The line y 13
  // belongs to neither the title nor a cell.
  struct Case {
    int x, y, previous;
    PresetPress want;
  } const cases[] = {
      {5, 32, 0, {true, 1}},    {5, 33, 0, {true, 2}},    {60, 120, 0, {true, 18}}, {29, 132, 0, {true, 6}},
      {30, 14, 0, {true, 7}},   {59, 113, 0, {true, 12}}, {89, 50, 0, {true, 14}},
      {5, 13, 0, {true, 0}},    {5, 133, 0, {true, 0}},   {-50, -50, 0, {true, 0}},  // outside: nothing chosen
      {90, 50, 4, {true, 4}},   {-1, 50, 4, {true, 4}},   {5, 140, 9, {true, 9}},    // the earlier choice stays
      {5, 5, 3, {false, 3}},    {89, 12, 0, {false, 0}},                              // the title keeps it open
  };
  for (const Case& c : cases) {
    const PresetPress p = PressPreset(c.x, c.y, c.previous);
    EXPECT_EQ(p.close, c.want.close) << c.x << "," << c.y;
    EXPECT_EQ(p.result, c.want.result) << c.x << "," << c.y;
  }
  // Every cell's press gives its own result.
  for (const PresetCell& cell : kPresetCells) EXPECT_EQ(PressPreset(cell.x + 15, cell.y + 10, 0).result, cell.result);
}

FxSettingsItem Item(int kind, int x, int y, int w, int h, int* value = nullptr) {
  return {kind, x, y, w, h, 0, 0, "x", value};
}

// The items reach only to x 100, so the width is raised to 160, while the height is the lowest
// edge, 20 + 15 = 35. The client area adds 4 and 46. The x of OK works out as 160 + 6 - 82 = 84,
// with 6 the second argument.
TEST(SettingsLayoutRule, NarrowItemsStillLayOut160Wide) {
  const std::vector<FxSettingsItem> items = {Item(6, 0, 0, 100, 18), Item(9, 10, 20, 90, 15)};
  const SettingsLayout l = LayoutSettings(items, 6);
  EXPECT_EQ(l.contentWidth, 160);
  EXPECT_EQ(l.contentHeight, 35);
  EXPECT_EQ(l.clientWidth, 164);
  EXPECT_EQ(l.clientHeight, 81);
  EXPECT_EQ(l.turnAllOn, (Box{2, 39, 78, 19}));
  EXPECT_EQ(l.turnAllOff, (Box{2, 59, 78, 19}));
  EXPECT_EQ(l.ok, (Box{84, 39, 78, 19}));
  EXPECT_EQ(l.cancel, (Box{84, 59, 78, 19}));
}

TEST(SettingsLayoutRule, WideItemsAndWildRectangles) {
  const std::vector<FxSettingsItem> wide = {Item(9, 200, 10, 120, 15), Item(6, 0, 100, 50, 18)};
  const SettingsLayout l = LayoutSettings(wide, 0);
  EXPECT_EQ(l.contentWidth, 320);
  EXPECT_EQ(l.contentHeight, 118);
  EXPECT_EQ(l.ok.x, 238);
  // Adding these positions and sizes in 32 bits would overflow; the extent stops at 32768 instead.
  // The item at negative coordinates does not reduce it.
  const std::vector<FxSettingsItem> wild = {Item(9, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 5), Item(9, -50, -50, 10, 10)};
  const SettingsLayout w = LayoutSettings(wild, 0);
  EXPECT_EQ(w.contentWidth, 1 << 15);
  EXPECT_EQ(w.contentHeight, 1 << 15);
  EXPECT_EQ(LayoutSettings({}, 0).contentWidth, 160);
  EXPECT_EQ(LayoutSettings({}, 0).contentHeight, 0);
}

// Items of kind 9 are written through their value pointers. The heading of kind 6 keeps its 7
// although it has a pointer, and a check box with a null pointer is passed over.
TEST(SettingsLayoutRule, TurnAllWritesOnlyCheckBoxes) {
  int a = 1, b = 1, heading = 7;
  std::vector<FxSettingsItem> items = {Item(9, 0, 0, 1, 1, &a), Item(6, 0, 0, 1, 1, &heading), Item(9, 0, 0, 1, 1, &b),
                                       Item(9, 0, 0, 1, 1, nullptr)};
  SetAllSections(items, 0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(heading, 7);
  SetAllSections(items, 1);
  EXPECT_EQ(a + b, 2);
}

TEST(PreviewPanel, TypesWithoutPreview) {
  // With a preview the panel is the 242 by 182 frame plus 4 and 40. Without one only the width
  // shrinks, to 24, or to 160 with the choose flag. That flag changes nothing for type 12, which
  // has a preview.
  struct Case {
    int type;
    bool choose;
    Size want;
  } const cases[] = {
      {8, false, {24, 222}},  {11, false, {24, 222}}, {9, true, {160, 222}},
      {7, false, {246, 222}}, {12, true, {246, 222}}, {-1, false, {246, 222}},
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewPanelSize(c.type, c.choose, 242, 182), c.want) << c.type;
  EXPECT_FALSE(HasPreview(8));
  EXPECT_TRUE(HasPreview(12));
  EXPECT_EQ(SamplePictureFor(5), 522);
  EXPECT_EQ(SamplePictureFor(4), 427);
  EXPECT_EQ(SamplePictureFor(-1), 427);
}

TEST(PreviewPanel, DrawingRectangleInsideTheFrame) {
  // The picture is centred across: (250 - 240) / 2 = 5. In the notes below, h is the frame height
  // less 180. The vertical offset falls back from 19 at h 21 to 16 at h 22, and halves round down:
  // h 25 gives 15 / 2 + 10 = 17.
  struct Case {
    int w, h;
    Box want;
  } const cases[] = {
      {242, 182, {1, 1, 240, 180}},   // h 2: half of it
      {240, 181, {0, 0, 240, 180}},   // h 1
      {250, 183, {5, 1, 240, 180}},   // h 3 .. 21: h - 2
      {240, 201, {0, 19, 240, 180}},  // h 21
      {240, 202, {0, 16, 240, 180}},  // h 22: (h - 10) / 2 + 10
      {240, 203, {0, 16, 240, 180}},
      {240, 205, {0, 17, 240, 180}},
      {200, 100, {0, 0, 200, 100}},   // smaller frames are used as they are
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewDrawingRect(c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST(PreviewPanel, CheckBoxesBelowTheFrame) {
  const PreviewControls p = PlacePreviewControls(7);
  EXPECT_EQ(p.preview, (Box{7, 192, 120, 20}));
  EXPECT_EQ(p.animate, (Box{127, 192, 120, 20}));
  EXPECT_EQ(p.chooseSettings, (Box{7, 212, 220, 20}));
  EXPECT_EQ(p.includeVesker, (Box{127, 212, 120, 20}));
}

TEST(PreviewPanel, TimerDrawsAllButTheWrapTick) {
  int counter = 0, drawn = 0;
  std::vector<int> shown;
  // The counter runs from 0 to 29 and wraps. Of 61 ticks, the 1st, 31st and 61st see counter 0 and
  // draw nothing, which leaves 58.
  for (int i = 0; i < 61; ++i) {
    const Tick t = PreviewTick(counter);
    if (t.draw) ++drawn, shown.push_back(counter);
    counter = t.next;
  }
  EXPECT_EQ(drawn, 58);  // ticks at counter 0 keep the last picture
  EXPECT_EQ(shown.front(), 1);
  EXPECT_EQ(shown[28], 29);
  EXPECT_EQ(shown[29], 1);
  EXPECT_EQ(PreviewTick(45).next, 0);  // a counter out of range starts again
}

// Builds a bitmap file with a 54-byte header and zeroed pixels. Rows are padded to a multiple of 4
// bytes: 241 pixels at 24 bits take 723 and become 724. A negative height goes into the header as
// it is, while its absolute value sizes the data.
std::vector<uint8_t> Bmp(int w, int h, int bits, uint32_t offset = 54) {
  const size_t row = ((static_cast<size_t>(w) * bits / 8) + 3) & ~size_t{3};
  std::vector<uint8_t> f(54 + row * static_cast<size_t>(h > 0 ? h : -h));
  f[0] = 'B', f[1] = 'M';
  fx::le::PutU32(&f[2], static_cast<uint32_t>(f.size()));
  fx::le::PutU32(&f[10], offset);
  fx::le::PutU32(&f[14], 40);
  fx::le::PutU32(&f[18], static_cast<uint32_t>(w));
  fx::le::PutU32(&f[22], static_cast<uint32_t>(h));
  fx::le::PutU16(&f[26], 1);
  fx::le::PutU16(&f[28], static_cast<uint16_t>(bits));
  return f;
}

TEST(SamplePicture, PixelsInStoredOrderBlackTransparent) {
  std::vector<uint8_t> f = Bmp(240, 180, 24);
  // Pixel bytes are stored blue, green, red, so 0x10, 0x20, 0x30 becomes 0xFF302010.
  const uint8_t first[] = {0x10, 0x20, 0x30}, last[] = {1, 2, 3};
  std::copy(first, first + 3, f.begin() + 54);
  std::copy(last, last + 3, f.end() - 3);
  std::vector<uint32_t> out(240 * 180, 0xDEADBEEF);
  ASSERT_TRUE(DecodeSamplePicture(f, out));
  EXPECT_EQ(out.front(), 0xFF302010u);  // the first stored row (the bottom) comes first
  EXPECT_EQ(out.back(), 0xFF030201u);
  EXPECT_EQ(out[1], 0u);  // pure black is wholly transparent
}

TEST(SamplePicture, OtherFilesAreRefused) {
  std::vector<uint8_t> good = Bmp(240, 180, 24);
  std::vector<uint32_t> out(240 * 180, 7);
  std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
  std::vector<uint8_t> notBmp = good;
  notBmp[0] = 'X';
  std::vector<uint8_t> compressed = good;
  compressed[30] = 1;
  std::vector<uint8_t> compressedHigh = good;
  // Byte 33 is the top byte of the 32-bit compression field that starts at byte 30, so a check of
  // the low byte or low word alone would let this file through.
  compressedHigh[33] = 1;
  const std::vector<uint8_t> bad[] = {truncated, notBmp, compressed, compressedHigh, Bmp(240, -180, 24), Bmp(241, 180, 24),
                                      Bmp(240, 180, 32), Bmp(240, 180, 24, 58), {}};
  for (const auto& f : bad) {
    EXPECT_FALSE(DecodeSamplePicture(f, out));
    EXPECT_EQ(out[0], 7u);
  }
  std::vector<uint32_t> small(100);
  EXPECT_FALSE(DecodeSamplePicture(good, small));
}

TEST(Checkerboard, EightPixelSquares) {
  std::vector<uint32_t> px(20 * 17, 0);
  // The width 18 and the stride 20 are both in pixels, so columns 0 and 19 must keep their zeros.
  // Counted from the start of the area, a square is light when x / 8 + y / 8 is even: x 8, y 0 is
  // dark, x 16, y 16 is light.
  FillCheckerboard(px.data() + 1, 18, 17, 20);  // inside a wider buffer
  EXPECT_EQ(px[0], 0u);
  EXPECT_EQ(px[19], 0u);
  EXPECT_EQ(px[1], 0xFFC0C080u);
  EXPECT_EQ(px[1 + 7], 0xFFC0C080u);
  EXPECT_EQ(px[1 + 8], 0xFF408080u);
  EXPECT_EQ(px[8 * 20 + 1], 0xFF408080u);
  EXPECT_EQ(px[8 * 20 + 1 + 8], 0xFFC0C080u);
  EXPECT_EQ(px[16 * 20 + 1 + 16], 0xFFC0C080u);
  std::vector<uint32_t> column(3, 0);
  FillCheckerboard(column.data(), 1, 3, 1);  // one pixel wide
  EXPECT_EQ(column[2], 0xFFC0C080u);
  FillCheckerboard(nullptr, 5, 5, 5);  // no buffer: nothing
}

TEST(PreviewPaneRule, PictureAndBands) {
  const PaneGeometry four = PreviewPaneGeometry(244, 190, 0.75);
  EXPECT_EQ(four.picture, (Box{2, 5, 240, 180}));
  EXPECT_FALSE(four.bands);
  // 240 * 0.5625 = 135 rows start at 27, with the half pixel dropped. The bands fill the rest of
  // the 180 rows that the taller picture takes: rows 5 to 26 above and 162 to 184 below.
  const PaneGeometry wide = PreviewPaneGeometry(244, 190, 0.5625);
  EXPECT_EQ(wide.picture, (Box{2, 27, 240, 135}));
  ASSERT_TRUE(wide.bands);
  EXPECT_EQ(wide.upperBand, (Box{2, 5, 240, 22}));
  EXPECT_EQ(wide.lowerBand, (Box{2, 162, 240, 23}));
  // A static lower than the picture squeezes it to H - 4.
  const PaneGeometry low = PreviewPaneGeometry(244, 100, 0.75);
  EXPECT_EQ(low.picture, (Box{2, 2, 240, 96}));
  EXPECT_EQ(PaneAspect(0), 0.75);
  EXPECT_EQ(PaneAspect(2), 0.5625);
}

TEST(PreviewPaneRule, TooSmallDrawsNothing) {
  for (auto [w, h] : {std::pair{4, 100}, {0, 0}, {100, 4}, {-10, 50}}) {
    const PaneGeometry g = PreviewPaneGeometry(w, h, 0.75);
    EXPECT_EQ(g.picture.w * g.picture.h, 0) << w << "x" << h;
  }
  EXPECT_EQ(PreviewPaneGeometry(100, 5, 0.75).picture, (Box{2, 2, 96, 1}));  // one row left
  // NaN fails every ordered comparison, so a range check has to be written so that NaN ends up
  // with the zero and negative shapes.
  for (double aspect : {0.0, -1.0, std::nan("")}) EXPECT_FALSE(PreviewPaneGeometry(244, 190, aspect).bands);
}

}  // namespace
}  // namespace fxdialogs
