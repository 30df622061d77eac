/*
 * Checks where the program's window opens and how that position is kept between runs. The tests
 * work on plain rectangles with a fixed desktop, so no window is needed; the stored values go
 * through an in-memory registry. ChooseStartPlacement combines the two halves: it takes the stored
 * values, the way the program was started and the link dialog's rectangle, if there is one.
 */
#include <gtest/gtest.h>

#include "platform/regvalues/reg_values.h"
#include "veskerlib/placement.h"
#include "veskerlib/startup.h"

namespace veskerlib {
namespace {

constexpr ScreenRect kDesktop{0, 0, 1280, 1024};

// The window starts 196 pixels below the dialog's bottom and reaches down to the desktop's: 401 +
// 196 = 597. If fewer than 160 pixels remain, its top moves up to 1024 - 160 = 864.
TEST(Placement, TilingUnderTheLinkDialog) {
  // the plug-in keeps its link dialog as a 1 x 1 window at its bottom edge
  EXPECT_EQ(TileUnder({0, 400, 1, 401}, kDesktop), (ScreenRect{0, 597, 1280, 1024}));
  // 196 below a bottom at 724 leaves 104 pixels: the window takes the bottom 160
  EXPECT_EQ(TileUnder({0, 723, 1, 724}, kDesktop), (ScreenRect{0, 864, 1280, 1024}));
  EXPECT_EQ(TileUnder({0, 700, 1, 668}, kDesktop).height(), 160);  // exactly 160 stays
}

// The stored fields are left, top, width, height, the tiled flag and the left pane's width, while
// the expected rectangle holds edges: left 100 and width 700 give right 800. More than 16 pixels
// must remain on the desktop: left -751 with width 768 leaves 17 and is kept, but left 1264 leaves
// 16 and is replaced by a centred window of 768 x 400.
TEST(Placement, ValidityAndStartRules) {
  struct Case {
    const char* what;
    StoredPlacement stored;
    bool plugin;
    bool dialog;
    ScreenRect rect;
    int tiled;
  } cases[] = {
      {"first plug-in start tiles", {}, true, true, {0, 597, 1280, 1024}, 1},
      {"first plug-in start without the dialog", {}, true, false, {256, 192, 1024, 704}, 1},
      {"run by itself never tiles", {}, false, true, {256, 192, 1024, 704}, 1},
      {"stored placement after the first start", {100, 120, 700, 400, 1, 192}, true, true, {100, 120, 800, 520}, 1},
      {"not tiled stays", {100, 120, 700, 400, 0, 192}, true, true, {100, 120, 800, 520}, 0},
      {"small sizes grow", {10, 10, 50, 20, 0, 192}, false, false, {10, 10, 210, 110}, 0},
      {"left -2000 is off the desktop", {-2000, 192, 768, 512, 1, 192}, false, false, {256, 312, 1024, 712}, 1},
      {"top above the desktop", {10, -16, 768, 512, 1, 192}, false, false, {256, 312, 1024, 712}, 1},
      {"top at the desktop's bottom", {10, 1008, 768, 512, 1, 192}, false, false, {256, 312, 1024, 712}, 1},
      {"left at the desktop's right", {1264, 10, 768, 512, 1, 192}, false, false, {256, 312, 1024, 712}, 1},
      {"just on the desktop", {-752 + 1, -15, 768, 512, 1, 192}, false, false, {-751, -15, 17, 497}, 1},
      {"absurd stored values", {0x7FFFFFF0, 0, 0x7FFFFFF0, 512, 1, 192}, false, false, {256, 312, 1024, 712}, 1},
  };
  const ScreenRect dialog{0, 400, 1, 401};
  for (const Case& c : cases) {
    // A null dialog stands for a start without one; tiling then has nothing to go under and the
    // stored or default rectangle is used.
    const StartPlacement p = ChooseStartPlacement(c.stored, c.plugin, c.dialog ? &dialog : nullptr, kDesktop);
    EXPECT_EQ(p.rect, c.rect) << c.what;
    EXPECT_EQ(p.tiled, c.tiled) << c.what;
  }
  EXPECT_EQ(CentredOnDesktop(768, 512, kDesktop), (ScreenRect{256, 256, 1024, 768}));
}

// Reading from an empty registry gives the defaults. The tiled default 2 differs from the stored 0
// and 1 and so marks a first start.
TEST(Placement, StoredValuesAndDefaults) {
  fx::regvalues::MemoryBackend registry;
  fx::regvalues::Configure(kProgramKey, &registry);
  const StoredPlacement d = ReadStoredPlacement();
  EXPECT_EQ(d.left, 256);
  EXPECT_EQ(d.top, 192);
  EXPECT_EQ(d.width, 768);
  EXPECT_EQ(d.height, 512);
  EXPECT_EQ(d.tiled, 2);
  EXPECT_EQ(d.left_pane_width, 192);
  // Writing takes edges and stores sizes: 792 - (-8) = 800 wide and 530 - 30 = 500 high. The
  // negative left edge must survive the round trip.
  WriteStoredPlacement({-8, 30, 792, 530}, 1, 150);
  const StoredPlacement s = ReadStoredPlacement();
  EXPECT_EQ(s.left, -8);
  EXPECT_EQ(s.top, 30);
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 500);
  EXPECT_EQ(s.tiled, 1);
  EXPECT_EQ(s.left_pane_width, 150);
  // The backend is a local object, so it has to be disconnected before it goes out of scope.
  fx::regvalues::Configure(nullptr, nullptr);
}

}  // namespace
}  // namespace veskerlib
