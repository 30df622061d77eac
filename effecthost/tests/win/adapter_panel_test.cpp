// The control kit and the parameter panel on a plain window of this
// process, over a described effect of the test's own, driven by messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "effecthost/panel_math.h"
#include "effecthost/win/control_kit.h"
#include "effecthost/win/param_panel.h"

namespace effecthost {
namespace {

using ::effectlib::ParamInfo;
using ::effectlib::ParamValue;

// Builds the parameter panel and its controls as children of a visible popup window, sends them
// mouse and command messages, and compares control state, texts and value cells with expected
// numbers. PanelFixture joins the pieces: DescribedEffect answers the panel's questions from
// Described rows, Owner receives stored values and counts the applies, and Parent collects
// WM_COMMAND. A change runs from a control through the panel to Owner, which writes the cell.
// Messages are mostly sent, so their effect is there on return; posted ones need Pump. Parent's
// command list is shared by its instances and cleared by each new one.
struct Described {
  int kind;
  float minimum, maximum;
  // A negative count leaves the decimals field of the ParamInfo as the panel handed it in, which
  // tests the panel's own default: 0.375 then shows one decimal.
  int decimals;
  uint8_t framed;
  // For a number this is the fraction of the range and not the number itself: 0.5 in a row from 10
  // to 20 stands for 15.
  ParamValue value;
  int x, y;
};

// An effect that describes the rows it is given.
class DescribedEffect : public ::effectlib::IVideoEffect {
 public:
  explicit DescribedEffect(std::vector<Described> rows, const char* name = "Described")
      : rows_(std::move(rows)), name_(name) {}
  // Offers no other interface, and clears the out pointer as COM asks of a failed query.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  // Counts down without deleting, because the effect is a plain member of PanelFixture and goes
  // with it.
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
  const char* FXLIB_MEMBER GetName() override { return name_; }
  uint32_t FXLIB_MEMBER GetFlags() override { return 2; }
  bool FXLIB_MEMBER GetParamInfo(int index, ParamInfo* out) override {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return false;
    const Described& d = rows_[index];
    out->kind = d.kind;
    out->default_value = d.value;
    if (d.kind == kMenu) {
      out->item_count = 12;  // more than fit: the panel shows ten
      // Ten names are written although twelve are announced, so the panel has to limit the list
      // itself rather than go by item_count.
      for (int i = 0; i < 10; ++i) std::snprintf(out->items[i], 20, "item %d", i);
    } else if (d.kind == kGroup) {
      out->framed = d.framed;
    } else if (d.kind == kNumber) {
      out->minimum = d.minimum;
      out->maximum = d.maximum;
      if (d.decimals >= 0) out->decimals = d.decimals;
    }
    // Fills the label to its last byte, so that a reader relying on a terminator would run on into
    // the next field. The panel's copy is expected to end after 39 characters.
    std::memset(out->label, 'L', sizeof out->label);  // unterminated
    out->x = d.x;
    out->y = d.y;
    out->width = 120;
    out->height = 40;
    return true;
  }
  bool FXLIB_MEMBER Process(::effectlib::IVideoHost*, const ::effectlib::VideoFrame*, const ::effectlib::VideoFrame*,
                            ::effectlib::VideoFrame*, const ::effectlib::FrameInfo*) override {
    return false;
  }
  const char* FXLIB_MEMBER GetPresetName(int) override { return nullptr; }
  bool FXLIB_MEMBER GetPresetValue(int, int, ParamValue*) override { return false; }
  ULONG refs() const { return refs_; }

 private:
  std::vector<Described> rows_;
  const char* name_;
  ULONG refs_ = 1;
};

// Plays the object behind the panel. It writes values into the same cell array the panel was given
// and keeps a log of the calls, so a test can tell a stored value from an applied one.
struct Owner : PanelOwner {
  std::vector<int> stored;
  int applied = 0, help = 0;
  std::vector<bool> dropper;
  ParamValue* cells = nullptr;
  int count = 0;
  void SetParamValue(int index, const ParamValue& v) override {
    // The index is logged before the range check, so a call for a cell outside the record shows up
    // in the log even though nothing is written.
    stored.push_back(index);
    if (index >= 0 && index < count) cells[index] = v;
  }
  HRESULT STDMETHODCALLTYPE Apply() override {
    ++applied;
    return S_OK;
  }
  void OnDropper(bool finished) override { dropper.push_back(finished); }
  // Counts command 4 alone; a click on the help button is expected to arrive here as that command.
  void OnPanelCommand(int command, int) override { help += command == 4; }
};

// A window that counts the commands it gets.
struct Parent {
  HWND window = nullptr;
  // Static because the window procedure has no instance to reach. Two Parent objects alive at once
  // would mix their commands.
  static inline std::vector<WPARAM> commands;
  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND) commands.push_back(wp);
    return DefWindowProcA(w, msg, wp, lp);
  }
  Parent() {
    WNDCLASSA c = {};
    c.lpfnWndProc = &Proc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "AdapterPanelTestParent";
    // From the second Parent on, this fails because the class already exists. The result is
    // ignored, since the first registration has the same procedure and serves every later window.
    RegisterClassA(&c);
    window = CreateWindowExA(0, c.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr,
                             c.hInstance, nullptr);
    commands.clear();
  }
  // Destroying the window takes its remaining child controls with it.
  ~Parent() { DestroyWindow(window); }
};

// Dispatches what is waiting in this thread's queue and returns when it is empty. Tests that count
// commands call it first, because a posted WM_COMMAND would otherwise still be in the queue.
void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// The casts keep the low 16 bits, so a negative coordinate survives as a signed word: -200 becomes
// 0xFF38 and does not spill into the y half.
LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// Returns up to 63 characters. A missing window gives an empty string, because the buffer starts
// zeroed.
std::string Text(HWND w) {
  char t[64] = {};
  GetWindowTextA(w, t, sizeof t);
  return t;
}

class AdapterPanel : public ::testing::Test {
 protected:
  // The control classes have to be registered before a test creates a child by class name, as
  // KitChild does.
  static void SetUpTestSuite() { RegisterControls(GetModuleHandleA(nullptr)); }
};

TEST_F(AdapterPanel, GeneratedBitmapsHaveTheirSizesAndArePremultiplied) {
  struct Expect {
    int id, w, h;
  } expect[] = {{201, 48, 2160}, {202, 18, 54}, {206, 28, 84}, {231, 48, 84}, {233, 112, 69}, {236, 48, 126}};
  for (const Expect& e : expect) {
    HBITMAP b = TheBitmapCache().Get(e.id);
    ASSERT_NE(b, nullptr) << e.id;
    DIBSECTION d = {};
    // GetObject fills the whole DIBSECTION just for a DIB section. The size check therefore also
    // guards the direct read of the pixel bits below.
    ASSERT_EQ(GetObjectA(b, sizeof d, &d), static_cast<int>(sizeof d)) << e.id;
    EXPECT_EQ(d.dsBm.bmWidth, e.w) << e.id;
    EXPECT_EQ(std::abs(d.dsBm.bmHeight), e.h) << e.id;
    ASSERT_EQ(d.dsBm.bmBitsPixel, 32) << e.id;
    const auto* px = static_cast<const uint8_t*>(d.dsBm.bmBits);
    int over = 0, clear = 0;
    for (int i = 0; i < e.w * e.h; ++i) {
      const uint8_t* p = px + 4 * i;
      // The bytes are blue, green, red and alpha. Premultiplied colour can't exceed its alpha, so
      // a pixel with alpha 128 and blue 200 would be counted; AlphaBlend expects its source in
      // this form.
      over += p[0] > p[3] || p[1] > p[3] || p[2] > p[3];
      clear += p[3] == 0;
    }
    EXPECT_EQ(over, 0) << e.id;
    // Bitmap 233 is excused from having fully clear pixels; the other five need at least one.
    if (e.id != 233) {
      EXPECT_GT(clear, 0) << e.id;  // shaped: some pixels let the face through
    }  // shaped: some pixels let the face through
  }
  EXPECT_NE(TheBitmapCache().Cursor(), nullptr);
}

TEST_F(AdapterPanel, CacheHoldsTwentyAndRefusesTheTwentyFirst) {
  // A cache of the test's own, so that filling it to the limit leaves the shared one usable for
  // the other tests.
  BitmapCache cache;
  cache.Init(GetModuleHandleA(nullptr));
  // If the failed load took a slot, the loop below would be refused at its twentieth bitmap,
  // ids[19], which is 314.
  EXPECT_EQ(cache.Get(999), nullptr);  // a failed load is not kept
  std::vector<int> ids = {201, 202, 206, 231, 233, 236};
  // Six ids and fifteen more make 21, one above the limit. The last, ids[20], is 315.
  for (int id = 301; id <= 315; ++id) ids.push_back(id);  // this test's extra bitmaps
  for (int i = 0; i < 20; ++i) ASSERT_NE(cache.Get(ids[i]), nullptr) << ids[i];
  // Asking again returns the same handle and takes no new slot, as the count of 20 on the next
  // line confirms.
  EXPECT_EQ(cache.Get(201), cache.Get(201));
  EXPECT_EQ(cache.Count(), 20);
  // A full cache answers null for a new id and evicts nothing to make room.
  EXPECT_EQ(cache.Get(ids[20]), nullptr);
  EXPECT_EQ(cache.Count(), 20);
  cache.Clear();
}

TEST_F(AdapterPanel, BitButtonSendsOneCommandOnlyWhenReleasedInside) {
  Parent parent;
  BitButton b;
  // Create gets a position but no size; the button takes its 28 by 28 pixels from the bitmap.
  ASSERT_TRUE(b.Create(parent.window, 77, TheBitmapCache().Get(kHelpBitmap), 10, 10));
  RECT r;
  GetClientRect(b.window(), &r);
  EXPECT_EQ(r.right, 28);
  EXPECT_EQ(r.bottom, 28);
  SendMessageA(b.window(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  // At x 60 the pointer is outside the 28 pixel wide button. The press is kept as kPressedOutside,
  // so that coming back inside restores it.
  SendMessageA(b.window(), WM_MOUSEMOVE, MK_LBUTTON, At(60, 5));
  EXPECT_EQ(b.state(), BitButton::kPressedOutside);
  SendMessageA(b.window(), WM_MOUSEMOVE, MK_LBUTTON, At(6, 6));
  EXPECT_EQ(b.state(), BitButton::kPressed);
  SendMessageA(b.window(), WM_LBUTTONUP, 0, At(6, 6));
  Pump();
  ASSERT_EQ(Parent::commands.size(), 1u);
  // Comparing the whole WPARAM also checks the notification code: id 77 in the low word and 0,
  // BN_CLICKED, in the high word.
  EXPECT_EQ(Parent::commands[0], 77u);
  SendMessageA(b.window(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageA(b.window(), WM_MOUSEMOVE, MK_LBUTTON, At(60, 5));
  // Released outside, the press is dropped and the command count stays at one.
  SendMessageA(b.window(), WM_LBUTTONUP, 0, At(60, 5));
  Pump();
  EXPECT_EQ(Parent::commands.size(), 1u);
  b.Destroy();
}

TEST_F(AdapterPanel, LongTitleShrinksToTwelvePixels) {
  Parent parent;
  TitleControl t;
  ASSERT_TRUE(t.Create(parent.window, 5, 0, 0, 40, 31, "A title far too long for its narrow control"));
  // The height is chosen while painting, so UpdateWindow forces the paint now. The second paint
  // below shows that a repaint ends at the same height.
  UpdateWindow(t.window());
  InvalidateRect(t.window(), nullptr, FALSE);
  UpdateWindow(t.window());
  // The text is still too wide for 40 pixels at this height, so 12 is the floor where shrinking
  // stops.
  EXPECT_EQ(t.drawn_height(), 12);
  EXPECT_EQ(TitleControl::Measure(nullptr).cx, 0);
  EXPECT_GT(TitleControl::Measure("Box").cx, 0);
}

// The panel over point, menu, number 0..1 (1 decimal), unframed group,
// number 0..100, colour, check box, framed group, number 10..20 (0 decimals).
std::vector<Described> Rows() {
  // The rows cover each kind of parameter, with values for kind, minimum, maximum, decimals,
  // framed, default, x and y. Row numbers are also cell numbers, and the expected ids in the tests
  // depend on this order.
  return {{kPoint, 0, 0, -1, 0, ParamValue::Point(0.5f, 0.5f), 0, 0},
          {kMenu, 0, 0, -1, 0, ParamValue::Menu(2), 200, 0},
          {kNumber, 0, 1, -1, 0, ParamValue::Slider(0.375f), 0, 120},
          {kGroup, 0, 0, -1, 0, ParamValue::Word(0), 0, 0},
          {kNumber, 0, 100, 1, 0, ParamValue::Slider(0.5f), 70, 120},
          {kColour, 0, 0, -1, 0, ParamValue::Colour(0x123456), 140, 120},
          {kCheck, 0, 0, -1, 0, ParamValue::Check(true), 200, 60},
          {kGroup, 0, 0, -1, 1, ParamValue::Word(0), 190, 50},
          {kNumber, 10, 20, 0, 0, ParamValue::Slider(0.5f), 210, 120}};
}

// Members are destroyed in reverse, so the panel goes first, while the owner, cells, effect and
// parent window it was given still exist. Reordering them would leave it with dead pointers.
struct PanelFixture {
  Parent parent;
  DescribedEffect effect;
  // Twelve cells for nine rows: the three spare ones and the fill pattern make a write past the
  // record visible.
  ParamValue cells[12] = {};
  Owner owner;
  ParamPanel panel;
  explicit PanelFixture(int count = 9) : effect(Rows()) {
    std::memset(cells, 0x5C, sizeof cells);
    owner.cells = cells;
    owner.count = count;
    panel.Create(parent.window, 5, 5, GetModuleHandleA(nullptr), &owner, &effect, cells, count, &TheBitmapCache());
    // The header flags are set before Build, which creates the controls, so the title and the help
    // button come out of the same build.
    panel.SetHeaderFlags(kPanelTitle | kPanelHelp);
    panel.Build();
  }
  HWND Item(int id) const { return GetDlgItem(parent.window, id); }
};

TEST_F(AdapterPanel, IdsRunWithoutGapsAndTextsShowTheCut) {
  PanelFixture f;
  ASSERT_EQ(f.panel.entry_count(), 9);
  // A point takes three ids (its field and two edits), a number two (knob and edit), a colour two
  // (swatch and eyedropper), and a menu, check box or framed group one. Starting at 1000, the
  // point ends at 1002, the menu is 1003 and the first number has 1004 and 1005.
  const int first[] = {1000, 1003, 1004, 1006, 1006, 1008, 1010, 1011, 1012};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f.panel.entry(i).first_id, first[i]) << i;
  // An empty range is held as last_id one below first_id, here 1005 and 1006, so a test of first
  // <= id <= last matches nothing.
  EXPECT_EQ(f.panel.entry(3).last_id, 1005);  // the unframed group takes none
  EXPECT_EQ(GetDlgItem(f.parent.window, 1014), nullptr);
  // 0.375 is cut to one decimal, not rounded, which would show 0.4.
  EXPECT_EQ(Text(f.Item(1005)), "0.3");
  EXPECT_EQ(Text(f.Item(1007)), "50.0");
  EXPECT_EQ(Text(f.Item(1013)), "15");
  // A point coordinate is shown from -100 to 100 with 0 in the middle, so the stored 0.5 reads
  // 0.0.
  EXPECT_EQ(Text(f.Item(1001)), "0.0");
  EXPECT_EQ(SendMessageA(f.Item(1003), CB_GETCOUNT, 0, 0), 10);
  EXPECT_EQ(SendMessageA(f.Item(1003), CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(std::strlen(f.panel.entry(0).info.label), 39u);
  EXPECT_NE(f.Item(kTitleId), nullptr);
  EXPECT_NE(f.Item(kHelpId), nullptr);
  // Defaults went into the cells, nothing was applied.
  EXPECT_EQ(f.owner.applied, 0);
  EXPECT_FLOAT_EQ(f.cells[2].slider(), 0.375f);
}

TEST_F(AdapterPanel, KnobDragAppliesAtOnceAndSettingReportsNothing) {
  PanelFixture f;
  HWND knob = f.Item(1006);
  const PanelEntry& e = f.panel.entry(4);
  SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 150));
  // Moving up raises the value. From 0.5, these 100 pixels reach the upper end, 1.0, and with it
  // the last frame, 44.
  SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(20, 50));
  EXPECT_FLOAT_EQ(e.knob.value(), 1.0f);
  EXPECT_EQ(e.knob.frame(), 44);
  EXPECT_EQ(f.owner.applied, 1);
  SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(20, 0));  // further up: no more reports
  SendMessageA(knob, WM_LBUTTONUP, 0, At(20, 0));
  EXPECT_EQ(f.owner.applied, 1);
  EXPECT_FLOAT_EQ(f.cells[4].slider(), 1.0f);
  EXPECT_EQ(Text(f.Item(1007)), "100.0");
  f.panel.Refresh();  // the cells as they are: nothing reported
  EXPECT_EQ(f.owner.applied, 1);
}

TEST_F(AdapterPanel, TypedValuesAreReadClampedAndStored) {
  PanelFixture f;
  SetWindowTextA(f.Item(1001), "150");
  // Setting the text from code doesn't move the focus, so the test passes the panel the
  // EN_KILLFOCUS notice that makes it read the edit. 150 is clamped to 100 and stored as 1.0.
  EXPECT_TRUE(f.panel.OnCommand(MAKEWPARAM(1001, EN_KILLFOCUS), 0));
  const PanelEntry& point = f.panel.entry(0);
  EXPECT_FLOAT_EQ(f.cells[0].x(), 1.0f);
  EXPECT_EQ(point.xy.handle_rect().left, 4 + 112 - 8 - 18);
  SetWindowTextA(f.Item(1002), "-100");
  EXPECT_TRUE(f.panel.OnCommand(MAKEWPARAM(1002, EN_KILLFOCUS), 0));
  // The y axis is turned over: the text -100 is stored as 1.0, while 100 in the x edit is also
  // 1.0.
  EXPECT_FLOAT_EQ(f.cells[0].y(), 1.0f);
  SetWindowTextA(f.Item(1013), "word");
  EXPECT_TRUE(f.panel.OnCommand(MAKEWPARAM(1013, EN_KILLFOCUS), 0));
  // Text that is no number ends at the row's minimum of 10, which is the fraction 0.
  EXPECT_FLOAT_EQ(f.cells[8].slider(), 0.0f);
  EXPECT_EQ(f.panel.entry(8).knob.frame(), 0);
  SendMessageA(f.Item(1010), BM_SETCHECK, BST_UNCHECKED, 0);
  // BM_SETCHECK changes the mark without sending BN_CLICKED, so the notice is passed on by hand.
  EXPECT_TRUE(f.panel.OnCommand(MAKEWPARAM(1010, BN_CLICKED), 0));
  EXPECT_EQ(f.cells[6].bytes[0], 0);
  // One apply for each accepted edit: x, y, the number and the check box.
  EXPECT_EQ(f.owner.applied, 4);
  // Other notices, ids outside every range and the colour change nothing.
  EXPECT_FALSE(f.panel.OnCommand(MAKEWPARAM(1001, EN_CHANGE), 0));
  EXPECT_FALSE(f.panel.OnCommand(MAKEWPARAM(1008, BN_CLICKED), 0));
  EXPECT_FALSE(f.panel.OnCommand(MAKEWPARAM(1500, EN_KILLFOCUS), 0));
  // The help click reaches the owner although OnCommand returns false, so false doesn't mean that
  // the notice had no effect.
  EXPECT_FALSE(f.panel.OnCommand(MAKEWPARAM(kHelpId, BN_CLICKED), 0));
  EXPECT_EQ(f.owner.help, 1);
  EXPECT_EQ(f.owner.applied, 4);
}

TEST_F(AdapterPanel, EntriesPastTheRecordsCellsWriteNothing) {
  // Nine rows are described but the record has three cells. The later rows still get controls, and
  // using those must not touch memory beyond cell 2.
  PanelFixture f(3);
  // Owner would drop such an index by itself, so the log is checked to show that the panel doesn't
  // even pass it on.
  for (int i : f.owner.stored) EXPECT_LT(i, 3);
  for (int c = 3; c < 12; ++c) EXPECT_EQ(f.cells[c].word(), 0x5C5C5C5Cu) << c;
  SendMessageA(f.Item(1006), WM_LBUTTONDOWN, MK_LBUTTON, At(20, 150));
  SendMessageA(f.Item(1006), WM_MOUSEMOVE, MK_LBUTTON, At(20, 50));
  SendMessageA(f.Item(1006), WM_LBUTTONUP, 0, At(20, 50));
  SetWindowTextA(f.Item(1013), "12");
  f.panel.OnCommand(MAKEWPARAM(1013, EN_KILLFOCUS), 0);
  f.panel.Refresh();
  for (int c = 3; c < 12; ++c) EXPECT_EQ(f.cells[c].word(), 0x5C5C5C5Cu) << c;
}

TEST_F(AdapterPanel, HandlePressReportsOnceAndPressBesideDoesNothing) {
  PanelFixture f;
  const PanelEntry& e = f.panel.entry(0);
  const RECT h = e.xy.handle_rect();
  SendMessageA(f.Item(1000), WM_LBUTTONDOWN, MK_LBUTTON, At(2, 2));
  EXPECT_EQ(f.owner.applied, 0);
  // Three pixels inside the handle's corner. The press and release together bring one apply, after
  // the press at (2, 2) brought none.
  SendMessageA(f.Item(1000), WM_LBUTTONDOWN, MK_LBUTTON, At(h.left + 3, h.top + 3));
  SendMessageA(f.Item(1000), WM_LBUTTONUP, 0, At(h.left + 3, h.top + 3));
  EXPECT_EQ(f.owner.applied, 1);
}

TEST_F(AdapterPanel, EyedropperPicksOnTheSecondClick) {
  PanelFixture f;
  const PanelEntry& e = f.panel.entry(5);
  HWND dropper = f.Item(1009);
  SendMessageA(dropper, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageA(dropper, WM_LBUTTONUP, 0, At(5, 5));
  // The first full click starts the picking and reports false; the click that ends it reports
  // true.
  ASSERT_EQ(f.owner.dropper, std::vector<bool>{false});
  EXPECT_TRUE(e.dropper.picking());
  EXPECT_EQ(f.cells[5].colour(), 0x123456u);
  // Without the capture, moves over other windows would not reach the eyedropper.
  EXPECT_EQ(GetCapture(), dropper);
  SendMessageA(dropper, WM_MOUSEMOVE, 0, At(300, 300));
  EXPECT_EQ(e.swatch.color(), e.dropper.color());
  // The press alone completes the pick; no release is needed.
  SendMessageA(dropper, WM_LBUTTONDOWN, MK_LBUTTON, At(300, 300));
  EXPECT_EQ(f.owner.dropper, (std::vector<bool>{false, true}));
  EXPECT_FALSE(e.dropper.picking());
  EXPECT_EQ(f.cells[5].colour(), e.dropper.color());
  EXPECT_EQ(f.owner.applied, 1);
  Pump();
  for (WPARAM c : Parent::commands) EXPECT_NE(LOWORD(c), 1009);  // the eyedropper sends no command
}

TEST_F(AdapterPanel, BuildingAndClosingLeaksNoGdiObjectOrWindow) {
  auto gdi = [] { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); };
  { PanelFixture warm; }
  // Taken after one fixture has come and gone, since bitmaps and fonts loaded on first use may
  // stay and would look like a leak.
  const DWORD before = gdi();
  for (int i = 0; i < 3; ++i) {
    PanelFixture f;
    InvalidateRect(f.parent.window, nullptr, TRUE);
    UpdateWindow(f.parent.window);
    f.panel.Build();  // a second build replaces every control
    EXPECT_EQ(f.panel.entry_count(), 9);
  }
  EXPECT_LE(gdi(), before);
}

// A child of `parent` of window class `cls` with id `id`.
HWND KitChild(HWND parent, const char* cls, int id, int x, int y) {
  // For a child window the menu argument carries the control id, by which Attach finds it. The 10
  // by 10 size is a placeholder that the slider's Attach replaces.
  return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE, x, y, 10, 10, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

// A 112 x 84 strip for the slider, opaque: the thumb's rows red, the empty
// track's green, the filled track's blue.
constexpr COLORREF kThumbRed = RGB(255, 0, 0), kEmptyGreen = RGB(0, 255, 0), kFilledBlue = RGB(0, 0, 255);
// Three bands of 28 rows in plain colours let a single pixel tell which part was drawn there. The
// caller owns the bitmap and gets null if it can't be made.
HBITMAP SliderStrip() {
  BITMAPINFO bi = {};
  // The negative height puts row 0 at the top, so the first band in memory is the thumb.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 112, -84, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!b) return b;
  // A pixel here is 0xAARRGGBB while a COLORREF is 0x00BBGGRR, so red is 0xFFFF0000 in the strip
  // and 0x000000FF in kThumbRed.
  auto* px = static_cast<uint32_t*>(bits);
  for (int y = 0; y < 84; ++y)
    for (int x = 0; x < 112; ++x) px[y * 112 + x] = y < 28 ? 0xFFFF0000u : y < 56 ? 0xFF00FF00u : 0xFF0000FFu;
  return b;
}

struct SliderSpy : SliderOwner {
  std::vector<float> reports;
  void OnSliderChange(SliderControl* s) override { reports.push_back(s->value()); }
};

// A press on the track puts the thumb's centre under the pointer and reports
// once; a drag past either end holds 0 or 1 without further reports; a press
// on the thumb keeps the grab offset.
TEST_F(AdapterPanel, SliderFollowsThePointerAndReportsEachChange) {
  Parent parent;
  HBITMAP strip = SliderStrip();
  ASSERT_NE(strip, nullptr);
  SliderSpy owner;
  SliderControl slider;
  EXPECT_FALSE(slider.Attach(&owner, parent.window, 88, strip));  // no such child
  HWND w = KitChild(parent.window, kSliderClass, 88, 20, 20);
  EXPECT_FALSE(SliderControl().Attach(&owner, parent.window, 88, nullptr));
  ASSERT_TRUE(slider.Attach(&owner, parent.window, 88, strip));
  RECT r;
  GetClientRect(w, &r);
  EXPECT_EQ(r.right, 112);
  EXPECT_EQ(r.bottom, 31);
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(60, 10));
  ASSERT_EQ(owner.reports.size(), 1u);
  // The thumb is 28 wide, so a centre at 60 puts its left edge at 46. The edge can travel 112 - 28
  // = 84 pixels, which gives 46/84.
  EXPECT_FLOAT_EQ(slider.value(), 46.0f / 84);
  for (int x : {500, 600, -100, -200}) SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(x, 10));
  EXPECT_EQ(owner.reports, (std::vector<float>{46.0f / 84, 1.0f, 0.0f}));
  SendMessageA(w, WM_LBUTTONUP, 0, At(-200, 10));
  SendMessageA(w, WM_MOUSEMOVE, 0, At(60, 10));  // released: no drag
  EXPECT_EQ(owner.reports.size(), 3u);
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));  // on the thumb at 0: grabbed 10 in
  EXPECT_EQ(owner.reports.size(), 3u);
  SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(52, 10));
  // Grabbed 10 pixels in and moved to 52, the left edge is at 42, half of the 84 pixel travel.
  // Centring the thumb on the pointer would give 38/84.
  EXPECT_FLOAT_EQ(slider.value(), 42.0f / 84);
  SendMessageA(w, WM_LBUTTONUP, 0, At(52, 10));
  EXPECT_EQ(GetCapture(), nullptr);
  // At 46/84 the thumb spans x 46..73 from y 3; left of its centre the
  // filled track shows, right of it the empty one.
  for (int x : {100, 60}) {  // off the thumb each time
    // The thumb covers 42 to 69 after the drag, so a press at 60 would just grab it. The press at
    // 100 first sends it to the right end, 84 to 111, and 60 is then on the open track.
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(x, 10));
    SendMessageA(w, WM_LBUTTONUP, 0, At(x, 10));
  }
  EXPECT_FLOAT_EQ(slider.value(), 46.0f / 84);
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);
  HDC dc = GetDC(w);
  // The points lie in pairs on either side of each edge. The fill ends at the thumb's centre, 46 +
  // 14 = 60, and rows 1 and 2 are above the thumb, where the track is visible.
  const struct {
    int x, y;
    COLORREF colour;
  } seen[] = {{0, 1, kFilledBlue},  {59, 1, kFilledBlue}, {60, 1, kEmptyGreen}, {111, 1, kEmptyGreen},
               {45, 15, kFilledBlue}, {46, 3, kThumbRed},   {73, 30, kThumbRed},  {74, 15, kEmptyGreen},
               {60, 2, kEmptyGreen}};
  for (const auto& p : seen) EXPECT_EQ(GetPixel(dc, p.x, p.y), p.colour) << p.x << "," << p.y;
  ReleaseDC(w, dc);
  // The window that paints from the strip goes before the strip is deleted.
  DestroyWindow(w);
  DeleteObject(strip);
}

struct KnobSpy : KnobOwner {
  std::vector<bool> reports;  // the by-user flag of each
  void OnKnobChange(KnobControl*, bool by_user) override { reports.push_back(by_user); }
};

// The owner's own setting reports once with the flag false, an equal value not at all.
TEST_F(AdapterPanel, KnobSettingReportsOnlyChanges) {
  Parent parent;
  HWND w = KitChild(parent.window, kKnobClass, 89, 20, 20);
  KnobSpy owner;
  KnobControl knob;
  ASSERT_TRUE(knob.Attach(&owner, parent.window, 89, 0, TheBitmapCache().Get(kKnobBitmap), kKnobFrames));
  // Values are clamped before they are compared: 7 becomes 1, which the knob already holds, so
  // nothing is reported, while -2 becomes 0 and counts as a change. The first 0 is reported too,
  // so a new knob doesn't start out equal to 0.
  const struct {
    float set;
    bool changed;
    float value;
  } steps[] = {{0.0f, true, 0.0f}, {0.0f, false, 0.0f}, {1.0f, true, 1.0f}, {7.0f, false, 1.0f}, {-2.0f, true, 0.0f}};
  size_t reports = 0;
  for (const auto& s : steps) {
    EXPECT_EQ(knob.SetValue(s.set), s.changed) << s.set;
    reports += s.changed;
    EXPECT_EQ(owner.reports, std::vector<bool>(reports, false)) << s.set;
    EXPECT_EQ(knob.value(), s.value) << s.set;
  }
  DestroyWindow(w);
}

// Closes the colour chooser of this thread with `g_chooser_answer`.
WPARAM g_chooser_answer = IDCANCEL;
BOOL CALLBACK AnswerDialog(HWND w, LPARAM) {
  char cls[16] = {};
  GetClassNameA(w, cls, sizeof cls);
  // #32770 is the window class of standard dialogs. The answer is posted, so the dialog handles it
  // in its own message loop, as if its button had been clicked.
  if (std::strcmp(cls, "#32770") == 0 && IsWindowVisible(w)) PostMessageA(w, WM_COMMAND, g_chooser_answer, 0);
  return TRUE;
}
void CALLBACK AnswerChooser(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), &AnswerDialog, 0); }

// A cancelled colour chooser changes neither the swatch nor the record; a
// confirmed one reports once.
TEST_F(AdapterPanel, CancelledColourChooserChangesNothing) {
  PanelFixture f;
  const PanelEntry& e = f.panel.entry(5);
  HWND swatch = f.Item(1008);
  // The click below stays in the chooser's modal loop until it closes, so the timer has to be
  // running beforehand. It repeats every 200 ms, and a tick that comes before the dialog is
  // visible is made up for by the next.
  const UINT_PTR timer = SetTimer(nullptr, 0, 200, &AnswerChooser);
  g_chooser_answer = IDCANCEL;
  SendMessageA(swatch, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageA(swatch, WM_LBUTTONUP, 0, At(5, 5));  // returns when the chooser closes
  EXPECT_EQ(f.owner.applied, 0);
  EXPECT_EQ(e.swatch.color(), 0x123456u);
  EXPECT_EQ(f.cells[5].colour(), 0x123456u);
  g_chooser_answer = IDOK;
  SendMessageA(swatch, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageA(swatch, WM_LBUTTONUP, 0, At(5, 5));
  KillTimer(nullptr, timer);
  EXPECT_EQ(f.owner.applied, 1);
  EXPECT_EQ(f.cells[5].colour(), 0x123456u);  // confirmed as it was offered
}

// The pointer over four pixels painted on the screen: moving shows their
// average in the swatch, the second click stores the pixel under the pointer.
TEST_F(AdapterPanel, EyedropperPreviewsTheAverageAndStoresOnePixel) {
  PanelFixture f;
  const PanelEntry& e = f.panel.entry(5);
  HWND dropper = f.Item(1009);
  UpdateWindow(f.parent.window);
  // The parent is a borderless popup at the screen's origin, so the same numbers serve as its
  // client coordinates and as screen coordinates.
  const POINT at{400, 300};
  const COLORREF pixels[4] = {RGB(10, 20, 30), RGB(50, 60, 70), RGB(90, 100, 110), RGB(130, 140, 151)};
  HDC dc = GetDC(f.parent.window);
  for (int i = 0; i < 4; ++i) SetPixelV(dc, at.x + i % 2, at.y + i / 2, pixels[i]);
  ReleaseDC(f.parent.window, dc);
  GdiFlush();
  for (int i = 0; i < 5; ++i) Sleep(20), Pump();  // the window's pixels reach the screen
  {
    HDC screen = GetDC(nullptr);
    const COLORREF seen = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    // Checks that the painted pixel is really on the screen, so that a covering window fails here
    // and not as a wrong colour later.
    ASSERT_EQ(seen, pixels[0]) << std::hex << seen;
  }
  // The real pointer is moved as well, because coordinates in a message to the eyedropper are
  // relative to that control and would not name this point of the screen.
  ASSERT_TRUE(SetCursorPos(at.x, at.y));
  POINT now;
  GetCursorPos(&now);
  ASSERT_EQ(now.x, at.x);
  SendMessageA(dropper, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageA(dropper, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(e.swatch.color(), 0x123456u);  // the first click changes no colour
  SendMessageA(dropper, WM_MOUSEMOVE, 0, At(at.x, at.y));
  // Red is (10 + 50 + 90 + 130) / 4 = 70 and green 320 / 4 = 80. Blue is 361 / 4 = 90.25, which
  // comes out as 90.
  EXPECT_EQ(e.swatch.color(), RGB(70, 80, 90));
  EXPECT_EQ(f.cells[5].colour(), 0x123456u);
  SendMessageA(dropper, WM_LBUTTONDOWN, MK_LBUTTON, At(at.x, at.y));
  // The record gets the one pixel under the pointer, (10, 20, 30), and not the average that was
  // previewed.
  EXPECT_EQ(f.cells[5].colour(), pixels[0]);
  EXPECT_EQ(e.swatch.color(), RGB(70, 80, 90));  // the preview stays until the owner sets it
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);  // off every window
}

}  // namespace
}  // namespace effecthost
