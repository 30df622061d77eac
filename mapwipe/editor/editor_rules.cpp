/*
 * Computes the editor window's placement, its bottom row and its help pages from plain numbers and
 * constant tables, with no window calls and no state kept between calls. Positions pass through
 * PullInside, so a stored and a computed corner obey the same margin. Help pages are found in the
 * context table first and then overridden by more specific rules, so the order of those tests
 * decides the result.
 */
#include "mapwipe/editor/editor_rules.h"

namespace mapwipe {

namespace {

// A coordinate closer than 32 pixels to the far edge (or beyond it) is
// pulled back; stored values may be anything, hence the wide sum.
int PullInside(int v, int edge) { return static_cast<long long>(v) + 32 > edge ? edge - 32 : v; }

// Pages by the low word of the context id; null: no page. Contexts 3, 4
// and 19 have rules of their own below.
struct ContextPage {
  int context;
  const char* page;
};
// clang-format off
constexpr ContextPage kContextPages[] = {
    {1,  "sbs01.htm"},
    {2,  "sbs60.htm"},
    {3,  "k01.htm"},
    {4,  "sbs20.htm"},
    {5,  "sbs01.htm"},
    {6,  "sbs25.htm"},
    {7,  nullptr},
    {8,  nullptr},
    {9,  "sbs26.htm"},
    {10, "sbs31.htm"},
    {11, "sbs36.htm"},
    {12, "sbs43.htm"},
    {13, "sbs52.htm"},
    {14, "at01.htm"},
    {15, "prefs01.htm"},
    {16, "byb01.htm"},
    {17, "sfe01.htm"},
    {18, "sbs64.htm"},
    {19, "help.htm"},
    {20, "sfe01.htm"},
};

// Context 19's header strip (y < 20): pages by x, first > x, x <= last.
struct StripPage {
  int first, last;
  const char* page;
};
constexpr StripPage kStripBoth[] = {{424, 465, "sbs25.htm"}};
constexpr StripPage kStripNarrow[] = {{465, 506, "sbs25.htm"}, {506, 547, "at01.htm"}, {547, 588, "prefs01.htm"}};
constexpr StripPage kStripWide[] = {{655, 696, "sbs25.htm"}, {696, 737, "at01.htm"}, {737, 778, "prefs01.htm"}};
// clang-format on

template <int N>
const char* StripPageAt(const StripPage (&strip)[N], int x) {
  // The left bound is excluded and the right one included, so neighbouring ranges share a number
  // without overlapping: in the narrow strip 506 gives sbs25.htm and 507 gives at01.htm.
  for (const StripPage& s : strip)
    if (x > s.first && x <= s.last) return s.page;
  return nullptr;
}

}  // namespace

const EditorTip kEditorTips[kEditorTipCount] = {
    {"Tip 1 -> Contents", "help.htm"},
    {"Tip 2 -> Preview Your Effect REAL-TIME", "sbs60.htm"},
    {"Tip 3 -> Keyframing Introduction", "k01.htm"},
    {"Tip 4 -> How to Add a New Completion Keyframe", "k04.htm"},
};

int EditorCaptionHeight(int systemCaptionHeight) {
  return systemCaptionHeight <= 0 || systemCaptionHeight > 96 ? 21 : systemCaptionHeight;
}

// On a desktop from 0 to 1920, a stored x of 1900 becomes 1888, as 1900 + 32 passes the edge. With
// nothing stored, x is (1920 - 780) / 2 = 570.
EditorPoint EditorPosition(bool stored, int storedX, int storedY, const DesktopRect& d) {
  if (stored) return {PullInside(storedX, d.right), PullInside(storedY, d.bottom)};
  const int width = d.right - d.left;
  EditorPoint p{width > 800 ? (width - 780) / 2 : 64, 40};
  p.x = PullInside(p.x, d.right);
  // This is PullInside's rule for y = 40, since 40 + 32 = 72: a bottom of 60 gives 28.
  if (d.bottom < 72) p.y = d.bottom - 32;
  return p;
}

void EditorLayout(bool wide, EditorPlace (&places)[kEditorPlaceCount]) {
  // The first place fills the gap from 512 up to the buttons, so its width is 751 - 512 = 239 in
  // the wide layout and 8 in the narrow one.
  const int b = wide ? 751 : 520;  // the button row's start
  const int tipWidth = wide ? 818 : 587, tipX = wide ? 821 : 590;
  const EditorPlace layout[kEditorPlaceCount] = {
      {1206, 512, 342, b - 512, 28},
      {1207, 420, 342, 92, 28},
      {1054, b, 342, 24, 28},
      {1055, b + 24, 342, 24, 28},
      {1122, b + 48, 342, 24, 28},
      {2, b + 72, 342, 24, 28},
      {1226, b + 96, 342, 30, 28},
      {1252, 368, 190, 23, 28},
      {1253, 393, 190, 23, 28},
      {1275, 2, 375, tipWidth, 36},
      {1278, tipX, 375, 56, 18},
      {1279, tipX, 393, 56, 18},
  };
  for (int i = 0; i < kEditorPlaceCount; ++i) places[i] = layout[i];
}

const char* EditorHelpPage(uint32_t context, int x, int y, int clientWidth, bool f1Down) {
  if (f1Down) return "help.htm";
  const int low = static_cast<int>(context & 0xFFFF), high = static_cast<int>(context >> 16);
  const char* page = nullptr;
  for (const ContextPage& c : kContextPages)
    if (c.context == low) page = c.page;
  if (low == 3 && y > 232 && y < 244 && x > 4 && x < 34) page = "k16.htm";
  if (low == 4 && (high == 1 || high == 6)) page = "sbs17.htm";
  if (low == 19 && y < 20) {
    const char* strip = StripPageAt(kStripBoth, x);
    // The range shared by both layouts is tried first; the client width matters just for an x
    // outside it.
    if (!strip) strip = clientWidth > 700 ? StripPageAt(kStripWide, x) : StripPageAt(kStripNarrow, x);
    if (strip) page = strip;
  }
  // The high word is tested last and so beats the table, even for a context without a page:
  // 0x01000007 has low word 7, whose entry is null, and still gives k09.htm.
  if (high == 0x100) page = "k09.htm";
  if (high == 0x200) page = "sfe01.htm";
  return page;
}

// Index 2 gives 3, while 3 and -1 both give 0.
int NextTipIndex(int index) { return index + 1 >= kEditorTipCount || index < 0 ? 0 : index + 1; }

int TipIndexToOpen(int index) { return index >= kEditorTipCount || index < 0 ? 0 : index; }

}  // namespace mapwipe
