// The five single-effect pages in the stand-in host's page frame, driven by
// messages, over an object whose record exchange and page services record
// what the page asks.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dxtplugins/singlefx/blur.h"
#include "dxtplugins/singlefx/glow.h"
#include "dxtplugins/singlefx/grain.h"
#include "dxtplugins/singlefx/letterbox.h"
#include "dxtplugins/singlefx/page_math.h"
#include "dxtplugins/singlefx/random_motion.h"
#include "dxtplugins/singlefx/win/blur/ids.h"
#include "dxtplugins/singlefx/win/glow/ids.h"
#include "dxtplugins/singlefx/win/grain/ids.h"
#include "dxtplugins/singlefx/win/letterbox/ids.h"
#include "dxtplugins/singlefx/win/random/ids.h"
#include "dxtplugins/singlefx/win/skinned_page.h"
#include "platform/hostsdk/sfvideo.h"
#include "testhost/transform/page_frame.h"
#include "testhost/transform/plugin_checks.h"

namespace fxhost {
namespace {

using namespace singlefx;

// An effect object as the page sees it: the record exchange and the page's services.
template <class Props>
class FakeEffect final : public ISfExchangeProps<Props>, public IPageSeams {
 public:
  // Holds the record a page edits and counts or stores the page's requests, so that tests can read
  // them back. The pointer, the clock and the colour dialog's answer are plain fields that a test
  // sets beforehand.
  explicit FakeEffect(const Props& start) : record(start) {}
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    // IUnknown is answered with the exchange's pointer, since COM expects the same address
    // whenever an object is asked for it. The casts matter because the two bases lie at different
    // addresses inside the object.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISfExchangeProps))
      *out = static_cast<ISfExchangeProps<Props>*>(this);
    else if (IsEqualIID(iid, IID_IPageSeams))
      *out = static_cast<IPageSeams*>(this);
    else
      return *out = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  // Only counts and never deletes: the object is a member of OpenPage, which ends its life.
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  STDMETHOD(GetProps)(Props* p) override {
    ++gets;
    *p = record;
    return S_OK;
  }
  STDMETHOD(SetProps)(const Props* p) override {
    ++sets;
    record = *p;
    return S_OK;
  }
  // The page names the window and command by which it wants to hear of changed records; Refresh
  // sends that command.
  STDMETHOD(SetNotifyWindow)(HWND w, UINT command) override {
    notified = w;
    notify_command = command;
    return S_OK;
  }
  BOOL STDMETHODCALLTYPE ChooseColour(HWND, COLORREF* c) override {
    ++dialogs;
    // CLR_INVALID plays the cancelled dialog: the caller's colour stays as it was and the answer
    // is false.
    if (dialog_answer != CLR_INVALID) *c = dialog_answer;
    return dialog_answer != CLR_INVALID;
  }
  void STDMETHODCALLTYPE OpenAddress(HWND, const wchar_t* address) override { opened.push_back(address); }
  // Stands still until a test changes it, which makes seeds taken from it predictable.
  LONG STDMETHODCALLTYPE Seconds() override { return clock; }
  // The page gets this position in place of the real mouse, so a test can point anywhere, even
  // outside the window.
  void STDMETHODCALLTYPE CursorPos(POINT* at) override { *at = cursor; }

  Props record;
  ULONG refs = 1;
  // sets is the count the tests rely on to tell an edit from a mere reading of the record.
  int gets = 0, sets = 0, dialogs = 0;
  HWND notified = nullptr;
  UINT notify_command = 0;
  COLORREF dialog_answer = CLR_INVALID;
  std::vector<std::wstring> opened;
  LONG clock = 1000;
  POINT cursor{};
};

// One page open over a fake object.
template <class Props>
class OpenPage {
 public:
  // Registers the DLL before opening, as the frame finds the page by its class id, and hands it
  // the fake as the object to edit. The page window is kept because the tests send their messages
  // straight to it.
  OpenPage(const char* dll, const CLSID& page_clsid, const Props& start) : fake(start) {
    std::string error;
    EXPECT_TRUE(RunRegsvr32(ModuleBesideTest(dll), false, error)) << error;
    EXPECT_TRUE(frame.Open(page_clsid, static_cast<ISfExchangeProps<Props>*>(&fake), dll, error)) << error;
    page = frame.page_window();
  }
  ~OpenPage() { frame.Close(); }

  // The pointer at `share` of control `id`'s width (negative or above 1: outside), halfway down.
  void PointAt(int id, double share, double down = 0.5) {
    RECT r{};
    GetWindowRect(GetDlgItem(page, id), &r);
    // Screen coordinates: on a control 200 wide starting at x = 300, a share of 1.7 gives 300 +
    // 340 = 640. This only places the pointer; the page notices with the next message.
    fake.cursor = {r.left + static_cast<LONG>(std::lround(share * (r.right - r.left))),
                   r.top + static_cast<LONG>(down * (r.bottom - r.top))};
  }
  // SendMessageW returns after the page has handled the message, so a test can check the record
  // right away. The position in lParam is always 0, because the page takes it from CursorPos.
  void Send(UINT msg, WPARAM wp = 0) { SendMessageW(page, msg, wp, 0); }
  void Press() { Send(WM_LBUTTONDOWN, MK_LBUTTON); }
  void MoveTo(int id, double share) {
    PointAt(id, share);
    Send(WM_MOUSEMOVE, MK_LBUTTON);
  }
  void Release() { Send(WM_LBUTTONUP); }
  void Refresh(const Props& p) {
    fake.record = p;
    // The command the page passed to SetNotifyWindow. The record is replaced first, since the page
    // reads it while handling this.
    Send(WM_COMMAND, 0x7f00);
  }
  std::string Text(int id) const {
    // Zeroed, so a missing control reads as empty text.
    char text[64] = {};
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
  }
  // The value a pointer at `share` of slider `id` gives.
  double ValueAt(int id, double share, double lo = 0, double hi = 100) {
    // Leaves the pointer there, so a Press right after it lands on this value. The result is
    // worked out from the rounded pixel and can be compared exactly with what the page stores.
    PointAt(id, share);
    RECT r{};
    GetWindowRect(GetDlgItem(page, id), &r);
    return SliderValue(fake.cursor.x, r.left, r.right, lo, hi);
  }

  // The order of these members matters. They are destroyed from the last to the first, so the
  // frame goes while the fake object it was given still exists, and COM is closed at the end.
  ComApartment com;
  FakeEffect<Props> fake;
  PageFrame frame;
  HWND page = nullptr;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SingleEffectPage, LetterboxSlidersHoldTheirEndsAndRefreshCallsNothing) {
  OpenPage<tLETTERBOXPROPS> p("Calvora_Letterbox.dll", CLSID_LetterboxPP, kLetterboxPresets[0]);
  ASSERT_NE(p.page, nullptr);
  EXPECT_EQ(p.fake.notified, p.page);
  EXPECT_EQ(p.fake.notify_command, 0x7f00u);

  // The texts belong to the ends of each range; the ratio's carries ":1" and keeps at least one
  // decimal.
  const struct {
    int slider, edit;
    double lo, hi;
    const char *low_text, *high_text;
    double tLETTERBOXPROPS::*field;
  } sliders[] = {{231, 209, 0, 100, "0", "100", &tLETTERBOXPROPS::crop},
                 {230, 210, 1.33, 3.0, "1.33:1", "3.0:1", &tLETTERBOXPROPS::ratio},
                 {229, 216, 0, 100, "0", "100", &tLETTERBOXPROPS::position}};
  for (const auto& s : sliders) {
    const int before = p.fake.sets;
    p.PointAt(s.slider, 0.5);
    p.Press();
    // A press also takes the keyboard focus, so that arrow keys then act on the same slider.
    EXPECT_EQ(GetFocus(), GetDlgItem(p.page, s.slider));
    // 0.6 of the width left of the slider, and 0.7 beyond its right end further down: the drag
    // goes on outside the control and holds the nearest end.
    p.MoveTo(s.slider, -0.6);
    EXPECT_EQ(p.fake.record.*s.field, s.lo);
    EXPECT_EQ(p.Text(s.edit), s.low_text);
    p.MoveTo(s.slider, 1.7);
    EXPECT_EQ(p.fake.record.*s.field, s.hi);
    EXPECT_EQ(p.Text(s.edit), s.high_text);
    p.Release();
    EXPECT_EQ(p.fake.sets - before, 4) << s.slider;  // press, two moves, release
    p.MoveTo(s.slider, 0.2);                        // no drag after the release
    // Share 0.2 would have changed the value, so the unchanged end shows that the drag is over.
    EXPECT_EQ(p.fake.record.*s.field, s.hi);
  }

  tLETTERBOXPROPS preset = kLetterboxPresets[3];
  preset.ratio = 1.85;
  preset.crop = 100.0 / 3;
  preset.style = 1;
  preset.renderSettings = 1;
  const int sets = p.fake.sets;
  p.Refresh(preset);
  // Filling the controls from a record must not count as an edit. If it did, loading a preset
  // would write values back.
  EXPECT_EQ(p.fake.sets, sets);
  EXPECT_EQ(p.Text(210), "1.85:1");
  // 100 / 3 is cut to two decimals, 1.85 stays as it is, and a whole 2 is written as 2.0.
  EXPECT_EQ(p.Text(209), "33.33");
  EXPECT_EQ(SendDlgItemMessageW(p.page, 214, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(IsDlgButtonChecked(p.page, 234), BST_CHECKED);
  preset.ratio = 2;
  p.Refresh(preset);
  EXPECT_EQ(p.Text(210), "2.0:1");

  // A stored record out of range or NaN shows clamped values.
  preset.crop = kNaN, preset.ratio = 99, preset.position = -5;
  p.Refresh(preset);
  EXPECT_EQ(p.Text(209), "0");
  EXPECT_EQ(p.Text(210), "3.0:1");
  EXPECT_EQ(p.Text(216), "0");
  // Paints at once, so drawing has to cope with the bad record too.
  UpdateWindow(p.page);

  // A click toggles the box, and the record held 1 before it.
  SendDlgItemMessageW(p.page, 234, BM_CLICK, 0, 0);
  EXPECT_EQ(p.fake.record.renderSettings, 0);
  SendDlgItemMessageW(p.page, 214, CB_SETCURSEL, 0, 0);
  // CB_SETCURSEL changes the selection without notifying the parent, so the message a user's
  // choice would cause is sent by hand.
  SendMessageW(p.page, WM_COMMAND, MAKEWPARAM(214, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(p.page, 214)));
  EXPECT_EQ(p.fake.record.style, 0);

  // The logo area opens the maker's address.
  p.PointAt(233, 0.5);
  p.Press();
  p.Release();
  // Press and release together open it once, not once each.
  ASSERT_EQ(p.fake.opened.size(), 1u);
  EXPECT_EQ(p.fake.opened[0], L"https://www.calvora.example/");
}

TEST(SingleEffectPage, LetterboxColourAreaZones) {
  tLETTERBOXPROPS start = kLetterboxPresets[0];
  start.red = 1, start.green = 2, start.blue = 3;
  OpenPage<tLETTERBOXPROPS> p("Calvora_Letterbox.dll", CLSID_LetterboxPP, start);
  RECT area{};
  GetWindowRect(GetDlgItem(p.page, 228), &area);
  const int w = area.right - area.left, h = area.bottom - area.top;
  // Offsets from the area's corner. Columns 10 and 24 hit the swatch, 25 and 54 the dropper and
  // 100 the strip, so the pairs 24, 25 and 54 test the borders of the zones.
  auto at = [&](int d, int y) { p.fake.cursor = {area.left + d, area.top + y}; };

  // The swatch: the colour dialog; cancelling it changes nothing.
  at(10, h / 2);
  p.Press();
  p.Release();
  EXPECT_EQ(p.fake.dialogs, 1);
  // The fake cancels until it is given a colour, so the dialog was shown but no record was
  // written.
  EXPECT_EQ(p.fake.sets, 0);
  p.fake.dialog_answer = RGB(10, 20, 30);
  at(24, h / 2);
  p.Press();
  p.Release();
  EXPECT_EQ(p.fake.dialogs, 2);
  EXPECT_EQ((Rgb{p.fake.record.red, p.fake.record.green, p.fake.record.blue}), (Rgb{10, 20, 30}));

  // The strip: a press takes its colour and starts a drag that follows the pointer.
  at(100, h / 2);
  p.Press();
  EXPECT_EQ((Rgb{p.fake.record.red, p.fake.record.green, p.fake.record.blue}), StripColor(100, h / 2, w, h));
  // Right of the area and above it. The drag must not stop at the border, and StripColor gets the
  // same outside point to say which colour is due.
  at(w + 40, -30);
  p.Send(WM_MOUSEMOVE, MK_LBUTTON);
  std::string error;
  // Paints what is pending, so the captured picture shows the state after the move.
  UpdateWindow(p.frame.frame());
  EXPECT_TRUE(CaptureWindow(p.frame.frame(), "letterbox_strip_drag.png", error)) << error;
  EXPECT_EQ((Rgb{p.fake.record.red, p.fake.record.green, p.fake.record.blue}), StripColor(w + 40, -30, w, h));
  p.Release();
  EXPECT_EQ(p.fake.dialogs, 2);

  // The dropper: from 25 to 54, then the screen's pixel under the pointer, kept at release.
  at(25, h / 2);
  p.Press();
  UpdateWindow(p.frame.frame());
  EXPECT_TRUE(CaptureWindow(p.frame.frame(), "letterbox_dropper.png", error)) << error;
  at(54, h / 2);
  p.Press();  // a second press while picking changes nothing but the colour
  RECT skin{};
  GetWindowRect(p.page, &skin);
  // A place passed on the way: its colour may be shown but must not be what remains.
  p.fake.cursor = {skin.left + 40, skin.top + 30};  // over the skin's logo
  p.Send(WM_MOUSEMOVE, MK_LBUTTON);
  p.fake.cursor = {skin.left + 12, skin.top + 150};
  p.Release();
  HDC screen = GetDC(nullptr);
  // The same pixel read independently of the page. It is read after the release, while the pointer
  // is still at that spot.
  const COLORREF pixel = GetPixel(screen, p.fake.cursor.x, p.fake.cursor.y);
  ReleaseDC(nullptr, screen);
  ASSERT_NE(pixel, CLR_INVALID);
  EXPECT_EQ((Rgb{p.fake.record.red, p.fake.record.green, p.fake.record.blue}),
            (Rgb{GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)}));
  const int sets = p.fake.sets;
  p.Send(WM_MOUSEMOVE);
  // Releasing ended the picking, so a later move must not take another colour.
  EXPECT_EQ(p.fake.sets, sets);
  EXPECT_EQ(p.fake.dialogs, 2);
}

TEST(SingleEffectPage, BlurLinkMovesTheOtherSizesEachClamped) {
  tBLURSIZEPROPS start{10, 10, 10, 1, 0};
  OpenPage<tBLURSIZEPROPS> p("Calvora_Blur.dll", CLSID_BlurPP, start);
  // Kept for comparison: this bitmap handle stands for the linked state in the checks below.
  const auto linked_picture = SendDlgItemMessageW(p.page, 228, STM_GETIMAGE, IMAGE_BITMAP, 0);
  EXPECT_NE(linked_picture, 0);

  const double v = p.ValueAt(231, 0.4);
  p.Press();
  p.Release();
  // Share 0.4 of 0 to 100 is 40, give or take one for whole pixels. Red moved by v - 10 and the
  // other two by the same step; as all began at 10, all end at v.
  EXPECT_NEAR(p.fake.record.redSize, 40, 1);
  EXPECT_DOUBLE_EQ(p.fake.record.greenSize, p.fake.record.redSize);
  EXPECT_DOUBLE_EQ(p.fake.record.blueSize, v);

  // Unequal sizes show that the step is shared, not the value. The press takes red to about 95,
  // green from 95 to its limit of 100 and blue to about 25. The move takes red to 100 and blue to
  // 30, while green stays at 100.
  p.Refresh({90, 95, 20, 1, 0});
  p.PointAt(231, 0.95);
  p.Press();
  p.MoveTo(231, 1.5);
  p.Release();
  EXPECT_EQ(p.fake.record.redSize, 100);
  EXPECT_EQ(p.fake.record.greenSize, 100);
  EXPECT_DOUBLE_EQ(p.fake.record.blueSize, 30);

  // Unlinked by a preset: the picture follows, and a drag moves one size.
  p.Refresh({50, 50, 50, 0, 0});
  // A different handle means the page changed the link picture after reading the record, without a
  // click.
  EXPECT_NE(SendDlgItemMessageW(p.page, 228, STM_GETIMAGE, IMAGE_BITMAP, 0), linked_picture);
  p.PointAt(230, 0.1);
  p.Press();
  p.Release();
  EXPECT_EQ(p.fake.record.redSize, 50);
  EXPECT_NEAR(p.fake.record.greenSize, 10, 1);
  // The link button flips the link at once.
  p.PointAt(228, 0.5);
  p.Press();
  p.Release();
  EXPECT_EQ(p.fake.record.linked, 1);
  // The first bitmap is back, so the page swaps between pictures it keeps and does not load a new
  // one at each change.
  EXPECT_EQ(SendDlgItemMessageW(p.page, 228, STM_GETIMAGE, IMAGE_BITMAP, 0), linked_picture);
}

TEST(SingleEffectPage, GrainKeysStepSizeAndCharactersDoNothing) {
  tGRAINPROPS start = kGrainPresets[0];
  start.size = 50;
  OpenPage<tGRAINPROPS> p("Calvora_Grain.dll", CLSID_GrainPP, start);
  HWND slider = GetDlgItem(p.page, 230);
  // Without this flag the dialog's keyboard handling would use the arrows to move between
  // controls, and the slider would not see them.
  EXPECT_EQ(SendMessageW(slider, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
  // These characters have the same codes as the keys below: '!' is 0x21 like VK_PRIOR and '(' is
  // 0x28 like VK_DOWN. A page that treated WM_CHAR like WM_KEYDOWN would step the value.
  for (WPARAM c : {'!', '"', '%', '&', '\'', '('}) SendMessageW(slider, WM_CHAR, c, 0);
  EXPECT_EQ(p.fake.sets, 0);
  // Page keys step by 10 and arrows by 1, with up and right raising the value. The run climbs to
  // 100 and presses once more to show that it stops there.
  const struct {
    WPARAM key;
    double want;
  } steps[] = {{VK_PRIOR, 60}, {VK_LEFT, 59}, {VK_UP, 60}, {VK_RIGHT, 61}, {VK_DOWN, 60}, {VK_NEXT, 50},
               {VK_PRIOR, 60}, {VK_PRIOR, 70}, {VK_PRIOR, 80}, {VK_PRIOR, 90}, {VK_PRIOR, 100}, {VK_PRIOR, 100},
               {VK_HOME, 100}};
  for (const auto& s : steps) {
    SendMessageW(slider, WM_KEYDOWN, s.key, 0);
    EXPECT_EQ(p.fake.record.size, s.want) << s.key;
  }
  // Thirteen keys were sent. Home writes nothing, while the last Page Up writes although the value
  // was already 100.
  EXPECT_EQ(p.fake.sets, 12);
  EXPECT_EQ(p.Text(209), "100");
  p.Refresh({0, 3, 0, 0, 0, 0});
  SendMessageW(p.page, WM_KEYDOWN, VK_NEXT, 0);  // the page's own keys too
  // 3 - 10 would be -7 and is held at 0.
  EXPECT_EQ(p.fake.record.size, 0);
  // The last of the nine entries, 0 to 8.
  SendDlgItemMessageW(p.page, 215, CB_SETCURSEL, 8, 0);
  SendMessageW(p.page, WM_COMMAND, MAKEWPARAM(215, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(p.page, 215)));
  EXPECT_EQ(p.fake.record.transfer, 8);
  EXPECT_EQ(SendDlgItemMessageW(p.page, 214, CB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(SendDlgItemMessageW(p.page, 215, CB_GETCOUNT, 0, 0), 9);
}

TEST(SingleEffectPage, RandomSeedsComeFromTheClock) {
  tRANDOMPROPS start = kRandomPresets[0];
  start.seed = 0;
  OpenPage<tRANDOMPROPS> p("Calvora_Random.dll", CLSID_RandomPP, start);
  // A seed of 0 alone does not make the page write; it waits for the first edit.
  EXPECT_EQ(p.fake.sets, 0);
  SendDlgItemMessageW(p.page, 234, BM_CLICK, 0, 0);  // the next Apply carries the seed
  EXPECT_EQ(p.fake.record.seed, 1000);
  // Moved on, so that a newly taken seed could not be mistaken for the old one.
  p.fake.clock = 5000;
  p.PointAt(231, 0.3);  // amount keeps the seed
  p.Press();
  p.Release();
  EXPECT_EQ(p.fake.record.seed, 1000);
  p.PointAt(229, 0.3);  // speed takes a new one
  p.Press();
  p.Release();
  EXPECT_EQ(p.fake.record.seed, 5000);
  EXPECT_EQ(SendDlgItemMessageW(p.page, 214, CB_GETCOUNT, 0, 0), 6);
  SendMessageW(GetDlgItem(p.page, 230), WM_KEYDOWN, VK_PRIOR, 0);
  // PageValue applies the same limits, so this holds even where adding 10 would pass 100.
  EXPECT_EQ(p.fake.record.probability, PageValue(kRandomPresets[0].probability + 10, 0, 100));
}

TEST(SingleEffectPage, GlowSlidersEditTheirFields) {
  // Four different start values, none of them 100, so each slider has to reach its own field to
  // pass.
  OpenPage<tGLOWPROPS> p("Calvora_Glow.dll", CLSID_GlowPP, tGLOWPROPS{1, 2, 3, 4, 0, 0});
  const struct {
    int slider;
    double tGLOWPROPS::*field;
  } sliders[] = {{231, &tGLOWPROPS::size}, {230, &tGLOWPROPS::amount}, {229, &tGLOWPROPS::clipping}, {228, &tGLOWPROPS::blend}};
  for (const auto& s : sliders) {
    p.PointAt(s.slider, 0.5);
    p.Press();
    // Twice the width lies well past the right end, so the value is exactly 100 whatever the pixel
    // size of the slider.
    p.MoveTo(s.slider, 2);
    p.Release();
    EXPECT_EQ(p.fake.record.*s.field, 100) << s.slider;
  }
  EXPECT_EQ(SendDlgItemMessageW(p.page, 214, CB_GETCOUNT, 0, 0), 7);
}

// An object without the record exchange: the page opens and changes nothing.
struct BareObject final : IUnknown {
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    *out = IsEqualIID(iid, IID_IUnknown) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // Fixed answers are enough, because the object lives on the test's stack and outlives every
  // frame it is given to.
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
};

TEST(SingleEffectPage, EveryPageOpensWithoutAnExchangeAndLeavesNoHandles) {
  const struct {
    const char* dll;
    const CLSID* page;
  } pages[] = {{"Calvora_Letterbox.dll", &CLSID_LetterboxPP}, {"Calvora_Random.dll", &CLSID_RandomPP},
               {"Calvora_Grain.dll", &CLSID_GrainPP},         {"Calvora_Glow.dll", &CLSID_GlowPP},
               {"Calvora_Blur.dll", &CLSID_BlurPP}};
  ComApartment com;
  BareObject bare;
  // Declared outside the frame's scope, because the handles are examined after the page is gone.
  std::vector<LRESULT> pictures;
  for (const auto& pg : pages) {
    std::string error;
    ASSERT_TRUE(RunRegsvr32(ModuleBesideTest(pg.dll), false, error)) << error;
    for (int round = 0; round < 2; ++round) {  // the second round counts handles after the first loaded the DLL
      // Counted before the page opens and again after it closes; equal numbers in the second round
      // mean that opening, dragging and painting left nothing behind.
      const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
      const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
      {
        PageFrame frame;
        ASSERT_TRUE(frame.Open(*pg.page, &bare, pg.dll, error)) << error;
        HWND page = frame.page_window();
        RECT r{};
        GetWindowRect(GetDlgItem(page, 231), &r);
        // The bare object offers no cursor position of its own, so the real pointer is put on the
        // slider.
        SetCursorPos(r.left + 5, r.top + 2);
        SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageW(page, WM_MOUSEMOVE, MK_LBUTTON, 0);
        SendMessageW(page, WM_LBUTTONUP, 0, 0);
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);  // off every window
        SendMessageW(GetDlgItem(page, 231), WM_KEYDOWN, VK_PRIOR, 0);
        SendMessageW(page, WM_COMMAND, 0x7f00, 0);
        UpdateWindow(frame.frame());
        PumpMessages(20);
        pictures = {SendDlgItemMessageW(page, 200, STM_GETIMAGE, IMAGE_BITMAP, 0),
                    SendDlgItemMessageW(page, 232, STM_GETIMAGE, IMAGE_BITMAP, 0)};
      }
      PumpMessages(20);
      for (LRESULT picture : pictures) {  // the page's bitmaps went with it
        EXPECT_NE(picture, 0) << pg.dll;
        // GetObjectType gives 0 for a handle that is no longer an object, which shows the bitmaps
        // were deleted.
        EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(picture)), 0u) << pg.dll;
      }
      if (round == 1) {
        EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi) << pg.dll;
        EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user) << pg.dll;
      }
    }
  }
}

// Every picture and the dropper cursor, by id, type and size.
TEST(SingleEffectPage, DllsCarryThePagePictures) {
  // Hides the host's Picture inside this test; here it is just a resource id with its expected
  // size.
  struct Picture {
    int id, w, h;
  };
  const std::vector<Picture> common = {{209, 382, 187}, {210, 193, 11}, {211, 193, 11}};
  const struct {
    const char* dll;
    // The first of six pictures of 59 x 116 with ids in a row: 212 to 217, or 213 to 218 for the
    // grain, whose numbering starts one later.
    int first_hint;
    std::vector<Picture> own;
    bool cursor;
  } dlls[] = {{"Calvora_Letterbox.dll", 212, {{218, 235, 28}, {220, 19, 19}}, true},
              {"Calvora_Random.dll", 212, {}, false},
              {"Calvora_Grain.dll", 213, {}, false},
              {"Calvora_Glow.dll", 212, {}, false},
              {"Calvora_Blur.dll", 212, {{218, 21, 21}, {219, 21, 21}}, false}};
  for (const auto& d : dlls) {
    // Loaded as data only: none of the DLL's code runs and it need not be registered.
    HMODULE m = LoadLibraryExA(ModuleBesideTest(d.dll).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(m, nullptr) << d.dll;
    std::vector<Picture> all = common;
    for (int i = 0; i < 6; ++i) all.push_back({d.first_hint + i, 59, 116});
    all.insert(all.end(), d.own.begin(), d.own.end());
    for (const Picture& p : all) {
      HRSRC r = FindResourceW(m, MAKEINTRESOURCEW(p.id), MAKEINTRESOURCEW(2));  // RT_BITMAP
      ASSERT_NE(r, nullptr) << d.dll << " " << p.id;
      // A bitmap resource is stored without the file header, so its bytes begin with the info
      // header and can be read as one.
      const auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(m, r)));
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->biWidth, p.w) << d.dll << " " << p.id;
      // The height is negative in a bitmap stored from the top down, so only its size is compared.
      EXPECT_EQ(std::abs(info->biHeight), p.h) << d.dll << " " << p.id;
    }
    // Compared as a yes or no, so the test also fails if a DLL other than the letterbox gains the
    // cursor.
    EXPECT_EQ(FindResourceW(m, MAKEINTRESOURCEW(232), MAKEINTRESOURCEW(12)) != nullptr, d.cursor) << d.dll;  // RT_GROUP_CURSOR
    EXPECT_NE(FindResourceW(m, MAKEINTRESOURCEW(107), MAKEINTRESOURCEW(5)), nullptr) << d.dll;               // RT_DIALOG
    wchar_t address[128] = {};
    EXPECT_GT(LoadStringW(m, 150, address, 128), 0);
    EXPECT_NE(std::wstring(address).find(L".example/"), std::wstring::npos);
    FreeLibrary(m);
  }
}

}  // namespace
}  // namespace fxhost
