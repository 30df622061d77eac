/*
 * Checks bitmap buttons, colour-mapped bitmaps, the tracker and property sheets by looking at real
 * pixels and windows. The drawing tests render into memory bitmaps and compare single pixels at
 * the edges of the expected area. The property sheet test runs a live sheet whose page presses OK
 * twice through messages it posts to itself, first with a bad number and then with a good one.
 */
#include <gtest/gtest.h>

#include "platform/winui/controls.h"
#include "platform/winui/property_sheet.h"
#include "platform/winui/tests/win/test_ids.h"
#include "platform/winui/tracker.h"

namespace winui {
namespace {

// A plain bitmap of one colour.
Bitmap Solid(int w, int h, COLORREF c) {
  HDC screen = GetDC(nullptr);
  Bitmap b(CreateCompatibleBitmap(screen, w, h));
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, b);
  RECT r{0, 0, w, h};
  Brush brush = MakeSolidBrush(c);
  FillRect(dc, &r, brush);
  // A bitmap can be selected into only one device context at a time, so it is released before the
  // caller uses it.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return b;
}

TEST(BitmapButton, StateBitmapsWithFallbackDrawnCentred) {
  BitmapButton b;
  Bitmap up = Solid(16, 16, RGB(255, 0, 0));
  Bitmap down = Solid(16, 16, RGB(0, 0, 255));
  // The handles are noted before the bitmaps are moved into the button, so they can still be
  // compared afterwards.
  const HBITMAP up_h = up, down_h = down;
  b.SetBitmaps(std::move(up), std::move(down), Bitmap(), Bitmap());
  EXPECT_EQ(b.BitmapFor(0), up_h);
  EXPECT_EQ(b.BitmapFor(ODS_SELECTED), down_h);
  EXPECT_EQ(b.BitmapFor(ODS_FOCUS), up_h);     // no focus bitmap: up
  EXPECT_EQ(b.BitmapFor(ODS_DISABLED), up_h);  // no disabled bitmap: up

  // 16 x 16 on a 23 x 28 button: at (3, 6), the rest button face
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  Bitmap canvas(CreateCompatibleBitmap(screen, 23, 28));
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, canvas);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.hDC = dc;
  dis.rcItem = {0, 0, 23, 28};
  dis.itemState = ODS_SELECTED;
  b.DrawItem(dis);
  // Centring gives (23 - 16) / 2 = 3 and (28 - 16) / 2 = 6, so the bitmap covers x 3 to 18 and y 6
  // to 21. The four pixels checked lie just inside and just outside two opposite corners.
  EXPECT_EQ(GetPixel(dc, 3, 6), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 18, 21), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 2, 6), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetPixel(dc, 19, 21), GetSysColor(COLOR_BTNFACE));
  SelectObject(dc, old);
  DeleteDC(dc);
}

TEST(Gdi, MappedBitmapTurnsTealIntoTheButtonFace) {
  Bitmap b = LoadMappedBitmap(Window::Module(), IDB_TEAL);
  ASSERT_TRUE(b);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetPixel(dc, 1, 3), GetSysColor(COLOR_BTNFACE));
  // A colour other than teal must come through unchanged.
  EXPECT_EQ(GetPixel(dc, 3, 0), RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  // No bitmap has this number, so the result must be empty.
  EXPECT_FALSE(LoadMappedBitmap(Window::Module(), 4242));
}

TEST(Tracker, TrueRectGrowsByTheBorderAndDrawsThere) {
  // Normalised this is 10, 10, 50, 40; a border of one pixel on each side gives 9, 9, 51, 41.
  RectTracker t(RECT{50, 40, 10, 10}, RectTracker::kDottedLine);  // not normalised
  const RECT r = t.TrueRect();
  EXPECT_EQ(r.left, 9);
  EXPECT_EQ(r.top, 9);
  EXPECT_EQ(r.right, 51);
  EXPECT_EQ(r.bottom, 41);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  Bitmap canvas(CreateCompatibleBitmap(screen, 64, 64));
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, canvas);
  RECT all{0, 0, 64, 64};
  Brush grey = MakeSolidBrush(RGB(128, 128, 128));
  FillRect(dc, &all, grey);
  t.Draw(dc);
  EXPECT_EQ(GetPixel(dc, 30, 30), RGB(128, 128, 128));  // inside untouched
  EXPECT_EQ(GetPixel(dc, 8, 20), RGB(128, 128, 128));   // outside untouched
  int line = 0;
  // Adds 1 for each changed pixel. The bottom, 41, is exclusive, so rows 9 to 40 make 32 pixels,
  // and the gaps count too because they are drawn white.
  for (int y = 9; y <= 40; ++y) line += GetPixel(dc, 9, y) != RGB(128, 128, 128);
  EXPECT_EQ(line, 32);  // the left edge: black dots on white gaps
  SelectObject(dc, old);
  DeleteDC(dc);
}

constexpr UINT kPageStep = WM_APP + 20;

class SettingsPage : public PropertyPage {
 public:
  SettingsPage() : PropertyPage(IDD_PAGE) {
    // The fixed prompt answers Ok itself and records the text, so no message box stops the run.
    SetPrompt(&prompt);
    OnMessage(kPageStep, [this](WPARAM step, LPARAM) {
      HWND sheet = GetParent(hwnd());
      if (step == 0) {
        SetDlgItemTextA(hwnd(), IDC_XMIN, "abc");
        // The button press is queued ahead of step 1, so step 1 runs after the sheet has dealt
        // with the bad number and can tell whether the page survived.
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        PostMessageA(hwnd(), kPageStep, 1, 0);
      } else {
        still_open = IsWindow(hwnd()) != 0;
        SetDlgItemTextA(hwnd(), IDC_XMIN, "0.25");
        CheckDlgButton(hwnd(), IDC_SHOW_GRID, BST_CHECKED);
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
      }
      return 0;
    });
  }
  BOOL OnInitDialog() override {
    // The base call fills the controls from the members, so the text must be read after it.
    PropertyPage::OnInitDialog();
    char buf[32] = {};
    GetDlgItemTextA(hwnd(), IDC_XMIN, buf, sizeof buf);
    shown = buf;
    // Posted so that the script starts only when initialisation is over.
    PostMessageA(hwnd(), kPageStep, 0, 0);
    return TRUE;
  }
  void DoDataExchange(DataExchange& dx) override {
    dx.Number(IDC_XMIN, xmin);
    dx.Check(IDC_SHOW_GRID, grid);
  }
  double xmin = 1.5;
  int grid = 0;
  std::string shown;
  bool still_open = false;
  fx::FixedPrompt prompt{fx::PromptAnswer::Ok};
};

TEST(PropertySheetDialog, PageExchangesDataAndRefusesANonNumber) {
  SettingsPage page;
  PropertySheetDialog sheet("Properties", nullptr);
  sheet.AddPage(&page);
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // The starting value of xmin, as the page first showed it.
  EXPECT_EQ(page.shown, "1.5");
  EXPECT_EQ(page.prompt.last_text, "Please enter a number.");
  EXPECT_GE(page.prompt.asked, 1);
  EXPECT_TRUE(page.still_open);
  // Only the second OK saved: "abc" never reached xmin.
  EXPECT_DOUBLE_EQ(page.xmin, 0.25);
  EXPECT_EQ(page.grid, 1);
  EXPECT_EQ(page.hwnd(), nullptr);
}

}  // namespace
}  // namespace winui
