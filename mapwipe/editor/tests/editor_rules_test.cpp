/*
 * Checks the editor window's rules as plain functions: where the window opens, where its controls
 * go, which help page a context leads to and how the tips advance. The larger tests run tables of
 * inputs and expected results through one call, and their messages name the failing row. No window
 * is created, so desktop sizes, widths and points are passed in as numbers.
 */
#include "mapwipe/editor/editor_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace mapwipe {
namespace {

TEST(EditorRules, PositionOnTheDesktop) {
  // The far limits are 1024 - 32 = 992 and 768 - 32 = 736. The centred rows fit (width - 780) / 2
  // rounded down: 122 for 1024 and 10 for 801. On the 90 x 60 desktop the first-start place of 64,
  // 40 is held to 90 - 32 = 58 and 60 - 32 = 28.
  const DesktopRect d1024{0, 0, 1024, 768};
  struct Case {
    bool stored;
    int x, y;
    DesktopRect desk;
    EditorPoint want;
  } cases[] = {
      {true, 5000, 5000, d1024, {992, 736}},     // beyond the desktop: 32 inside its edges
      {true, 993, 737, d1024, {992, 736}},       // less than 32 inside
      {true, 992, 736, d1024, {992, 736}},       // exactly 32 inside stays
      {true, -5, 10, d1024, {-5, 10}},           // nothing pulls it in from the left
      {true, INT_MAX, INT_MAX, d1024, {992, 736}},  // wild stored values do not wrap
      {true, INT_MIN, INT_MIN, d1024, {INT_MIN, INT_MIN}},
      {false, 0, 0, d1024, {122, 40}},           // first start: centred
      {false, 0, 0, {0, 0, 801, 600}, {10, 40}},
      {false, 0, 0, {0, 0, 800, 600}, {64, 40}},  // 800 or less: at 64
      {false, 0, 0, {0, 0, 90, 60}, {58, 28}},   // a tiny desktop keeps it reachable
  };
  for (const Case& c : cases) {
    const EditorPoint p = EditorPosition(c.stored, c.x, c.y, c.desk);
    EXPECT_EQ(p.x, c.want.x) << c.stored << " " << c.x << " " << c.desk.right;
    EXPECT_EQ(p.y, c.want.y) << c.stored << " " << c.y << " " << c.desk.bottom;
  }
}

// Heights from 1 to 96 are expected to pass unchanged, while 0, negative values and anything from
// 97 up fall back to 21. A negative coordinate is stored as 0, although EditorPosition itself
// leaves one as it is.
TEST(EditorRules, CaptionHeightAndStoredCoordinates) {
  EXPECT_EQ(EditorCaptionHeight(0), 21);
  EXPECT_EQ(EditorCaptionHeight(-3), 21);
  EXPECT_EQ(EditorCaptionHeight(97), 21);
  EXPECT_EQ(EditorCaptionHeight(96), 96);
  EXPECT_EQ(EditorCaptionHeight(18), 18);
  EXPECT_EQ(StoredCoordinate(-5), 0);
  EXPECT_EQ(StoredCoordinate(0), 0);
  EXPECT_EQ(StoredCoordinate(1), 1);
}

TEST(EditorRules, LayoutPlacesTheButtonRowByWidth) {
  struct Want {
    int id, x, y, w, h;
  };
  // The wide window has 231 more pixels. Boxes 1206 and 1275 stretch by that much (8 to 239, 587
  // to 818), those to the right of them move by it (520 to 751), and 1207, 1252 and 1253 stay put.
  const Want narrow[] = {{1206, 512, 342, 8, 28},  {1207, 420, 342, 92, 28}, {1054, 520, 342, 24, 28},
                         {1055, 544, 342, 24, 28}, {1122, 568, 342, 24, 28}, {2, 592, 342, 24, 28},
                         {1226, 616, 342, 30, 28}, {1252, 368, 190, 23, 28}, {1253, 393, 190, 23, 28},
                         {1275, 2, 375, 587, 36},  {1278, 590, 375, 56, 18}, {1279, 590, 393, 56, 18}};
  const Want wide[] = {{1206, 512, 342, 239, 28}, {1207, 420, 342, 92, 28}, {1054, 751, 342, 24, 28},
                       {1055, 775, 342, 24, 28},  {1122, 799, 342, 24, 28}, {2, 823, 342, 24, 28},
                       {1226, 847, 342, 30, 28},  {1252, 368, 190, 23, 28}, {1253, 393, 190, 23, 28},
                       {1275, 2, 375, 818, 36},   {1278, 821, 375, 56, 18}, {1279, 821, 393, 56, 18}};
  for (bool isWide : {false, true}) {
    EditorPlace places[kEditorPlaceCount];
    EditorLayout(isWide, places);
    const Want* want = isWide ? wide : narrow;
    // Rows are matched by index, so the order in which EditorLayout fills the places is part of
    // what is tested.
    for (int i = 0; i < kEditorPlaceCount; ++i) {
      EXPECT_EQ(places[i].id, want[i].id) << isWide << " " << i;
      EXPECT_EQ(places[i].x, want[i].x) << want[i].id;
      EXPECT_EQ(places[i].y, want[i].y) << want[i].id;
      EXPECT_EQ(places[i].width, want[i].w) << want[i].id;
      EXPECT_EQ(places[i].height, want[i].h) << want[i].id;
    }
    // The apply button ends 9 pixels inside the window's width.
    EXPECT_EQ(places[6].x + places[6].width + 9, isWide ? kEditorWideWidth : kEditorNarrowWidth);
  }
}

TEST(EditorRules, HelpPagesByContext) {
  constexpr int narrow = 649, wide = 880;
  struct Case {
    uint32_t context;
    int x, y, width;
    bool f1;
    const char* page;  // null: none
  } cases[] = {
      {18, 0, 0, narrow, false, "sbs64.htm"},          // the clear button
      {18, 0, 0, narrow, true, "help.htm"},            // F1 over anything
      {7, 0, 0, narrow, true, "help.htm"},
      {1, 0, 0, narrow, false, "sbs01.htm"},
      {5, 0, 0, narrow, false, "sbs01.htm"},
      {2, 0, 0, narrow, false, "sbs60.htm"},
      {3, 20, 238, narrow, false, "k16.htm"},          // the graph's preset corner
      {3, 34, 238, narrow, false, "k01.htm"},          // its edges belong to the graph
      {3, 20, 244, narrow, false, "k01.htm"},
      {4, 0, 0, narrow, false, "sbs20.htm"},
      {0x10004, 0, 0, narrow, false, "sbs17.htm"},
      {0x60004, 0, 0, narrow, false, "sbs17.htm"},
      {0x20004, 0, 0, narrow, false, "sbs20.htm"},
      {7, 0, 0, narrow, false, nullptr},
      {8, 0, 0, narrow, false, nullptr},
      {21, 0, 0, narrow, false, nullptr},
      {0, 0, 0, narrow, false, nullptr},
      {17, 0, 0, narrow, false, "sfe01.htm"},
      {20, 0, 0, narrow, false, "sfe01.htm"},
      {0x1000000 | 11, 0, 0, narrow, false, "k09.htm"},  // a key LED
      {0x1000000 | 7, 0, 0, narrow, false, "k09.htm"},
      {0x2000000 | 11, 0, 0, narrow, false, "sfe01.htm"},  // a picture control's button
      // the section tabs' header strip
      {19, 430, 30, narrow, false, "help.htm"},
      {19, 430, 10, narrow, false, "sbs25.htm"},
      {19, 424, 10, narrow, false, "help.htm"},
      {19, 465, 10, wide, false, "sbs25.htm"},
      {19, 466, 10, narrow, false, "sbs25.htm"},
      {19, 507, 10, narrow, false, "at01.htm"},
      {19, 588, 10, narrow, false, "prefs01.htm"},
      {19, 589, 10, narrow, false, "help.htm"},
      {19, 507, 10, wide, false, "help.htm"},
      {19, 700, 10, wide, false, "at01.htm"},
      {19, 778, 10, wide, false, "prefs01.htm"},
      {19, 700, 10, 700, false, "help.htm"},           // 700 counts as narrow
  };
  // The strip's rows depend on the width as well as on x: 507 gives at01.htm in the narrow window
  // but help.htm in the wide one, where 700 gives at01.htm.
  for (const Case& c : cases) {
    const char* page = EditorHelpPage(c.context, c.x, c.y, c.width, c.f1);
    // A std::string must not be built from a null pointer, so both sides turn null into "(none)",
    // which also reads well in a failure.
    EXPECT_EQ(page ? std::string(page) : "(none)", c.page ? std::string(c.page) : "(none)")
        << std::hex << c.context << std::dec << " at " << c.x << "," << c.y << " width " << c.width;
  }
}

TEST(EditorRules, TipsCycleThroughFour) {
  EXPECT_STREQ(kEditorTips[1].text, "Tip 2 -> Preview Your Effect REAL-TIME");
  EXPECT_STREQ(kEditorTips[3].page, "k04.htm");
  int i = 0;
  // The assignment inside the check carries each result into the next call: 0, 1, 2, 3, then back
  // to 0.
  for (int want : {1, 2, 3, 0, 1}) EXPECT_EQ(i = NextTipIndex(i), want);
  EXPECT_EQ(NextTipIndex(-7), 0);
  // An index out of range restarts at 0 rather than wrapping: (40 + 1) mod 4 would be 1.
  EXPECT_EQ(NextTipIndex(40), 0);
  EXPECT_EQ(TipIndexToOpen(3), 3);
  EXPECT_EQ(TipIndexToOpen(4), 0);
  EXPECT_EQ(TipIndexToOpen(-1), 0);
}

}  // namespace
}  // namespace mapwipe
