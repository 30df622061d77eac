// The lens page and its controls in this process, in the stand-in host's
// page frame over an object whose record exchange records every call.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "lens/lens_frame.h"
#include "lens/lens_kernels.h"
#include "lens/lens_params.h"
#include "lens/win/lens_page.h"
#include "lens/win/resource.h"
#include "testhost/transform/page_frame.h"

namespace fx::lens {
namespace {

using fx::com::CComObject;
using fxhost::PumpMessages;

// The effect's side of the page protocol: a record and a log of calls.
class RecordingExchange : public ISfExchangeProps<tLENSPARAMS> {
 public:
  // Answers for IUnknown and the exchange interface alone. No reference is counted, because the
  // fixture owns this object.
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ISfExchangeProps) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // AddRef and Release return fixed numbers and nothing is deleted: the object is a fixture member
  // and lives until the test ends, whatever the page does with its references.
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetProps)(tLENSPARAMS* p) override {
    ++gets;
    *p = block;
    return S_OK;
  }
  STDMETHOD(SetProps)(const tLENSPARAMS* p) override {
    // The record is logged and then becomes the current one, so the page's next GetProps returns
    // what it last applied.
    sets.push_back(*p);
    block = *p;
    return S_OK;
  }
  // Only the command number is kept. Tests send the same number to the page as WM_COMMAND to play
  // the host's change notice.
  STDMETHOD(SetNotifyWindow)(HWND, UINT command) override {
    notify = command;
    return S_OK;
  }

  // A test writes here before Open to choose the starting record. A write after Open is not logged
  // in sets, and the page learns of it only through the notify command.
  tLENSPARAMS block = DefaultLensParams();
  std::vector<tLENSPARAMS> sets;
  int gets = 0;
  UINT notify = 0;
};

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
// Frames open away from the top-left corner, where other test programs' windows are.
constexpr POINT kAway{480, 700};

// Opens a page over x_ and drives it with window messages, then compares what the controls show
// with the records that reached x_. Messages are sent, not posted, so their direct effects are in
// place when the call returns; what the page does later needs PumpMessages.
class LensPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The preview is shown only once a frame size is known, so most tests start with one. This
    // size, the auto-update flag and the services belong to the whole process and would carry over
    // from test to test.
    StoreLastFrameSize(640, 480);
    AutoUpdate() = false;
    saved_ = Services();
  }
  void TearDown() override {
    // The page goes first, so that it still has the test's services while it closes.
    frame_.Close();
    Services() = saved_;
    AutoUpdate() = false;
  }
  void Open() {
    CComObject<CLensEffectPP>* page = nullptr;
    ASSERT_EQ(CComObject<CLensEffectPP>::CreateInstance(&page), S_OK);
    std::string error;
    ASSERT_TRUE(frame_.Open(page, &x_, "Lens", error, kAway)) << error;
    // Gives up the test's own reference; the frame keeps the page alive from here on.
    page->Release();
    page_ = frame_.page_window();
    ASSERT_TRUE(page_);
    // Starts each test with an empty log, so that counts cover only what the test itself does.
    x_.sets.clear();
  }
  HWND Item(int id) const { return GetDlgItem(page_, id); }
  // Reaches the state object behind a control's window, so tests can read values that the window
  // does not show, such as the unrounded number.
  template <class T>
  T& Control(int id) {
    T* c = ControlOf<T>(Item(id));
    EXPECT_TRUE(c) << id;
    return *c;
  }
  bool ShapeChecked(int button) { return SendMessageA(Item(IDC_SHAPEBAR), TB_ISBUTTONCHECKED, button, 0) != 0; }
  bool HighlightChecked(int i) {
    return SendMessageA(Item(IDC_HIGHLIGHTBAR), TB_ISBUTTONCHECKED, IDC_HIGHLIGHT_FIRST + i, 0) != 0;
  }
  // The sender's window goes along in lParam, since the number alone is ambiguous: shape button 1
  // has the same id as IDOK.
  void Command(int id, HWND from) { SendMessageA(page_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(from)); }
  // A left-button drag through the points of a control's client area.
  void DragIn(HWND w, std::initializer_list<POINT> points) {
    // The first point presses, the others move and the last one also releases, so a list of one
    // point is a click. The list must not be empty.
    auto it = points.begin();
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(it->x, it->y));
    POINT last = *it;
    for (++it; it != points.end(); ++it) {
      SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(it->x, it->y));
      last = *it;
    }
    SendMessageA(w, WM_LBUTTONUP, 0, At(last.x, last.y));
  }
  // Press and release without moving: the field opens its inner edit.
  HWND StartTyping(HWND field) {
    SendMessageA(field, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    SendMessageA(field, WM_LBUTTONUP, 0, At(5, 5));
    // Child 1 is returned whether or not it became visible, so callers check that themselves.
    return GetDlgItem(field, 1);
  }
  void Shot(const char* name) {
    std::string error;
    // Painting and pending messages are finished first, or the capture could show a half-drawn
    // page.
    UpdateWindow(frame_.frame());
    PumpMessages(50);
    EXPECT_TRUE(fxhost::CaptureWindow(frame_.frame(), name, error)) << error;
  }

  // Members are destroyed in reverse order, so x_ outlives frame_, whose page holds a pointer to
  // it.
  RecordingExchange x_;
  fxhost::PageFrame frame_;
  HWND page_ = nullptr;
  PageServices saved_{};
};

TEST_F(LensPage, LoadedBlockShowsItsShapeFieldsAndHighlight) {
  // Shape ids are not button positions: id 9 belongs to button 0. Highlight mode 5 matches none of
  // the three buttons, yet the dial still shows its star.
  x_.block.shapeId = 9;
  x_.block.highlightMode = 5;
  Open();
  EXPECT_EQ(x_.notify, 0x7f00u);
  EXPECT_TRUE(ShapeChecked(0));
  for (int i = 1; i < kShapeButtonCount; ++i) EXPECT_FALSE(ShapeChecked(i)) << i;
  // The shape decides which fields can be used: this one has a vertex count but no bevel.
  EXPECT_TRUE(IsWindowEnabled(Item(IDC_LBL_VERTEXCOUNT)));
  EXPECT_TRUE(Control<NumberField>(IDC_VERTEXCOUNT).enabled);
  EXPECT_FALSE(IsWindowEnabled(Item(IDC_LBL_BEVEL)));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(HighlightChecked(i));
  EXPECT_TRUE(Control<LightDialWindow>(IDC_DIAL).state.starShown);
  EXPECT_TRUE(IsWindowVisible(Item(IDC_PREVIEW)));
  EXPECT_FALSE(IsWindowVisible(Item(IDC_PH_PREVIEW)));
  EXPECT_TRUE(x_.sets.empty());
}

TEST_F(LensPage, ShapeAndHighlightButtons) {
  Open();
  HWND bar = Item(IDC_SHAPEBAR);
  Command(0, bar);  // already checked
  EXPECT_TRUE(x_.sets.empty());
  EXPECT_TRUE(ShapeChecked(0));
  Command(3, bar);
  ASSERT_EQ(x_.sets.size(), 1u);
  EXPECT_EQ(x_.sets[0].shapeId, kShapePrism);
  EXPECT_TRUE(ShapeChecked(3));
  EXPECT_FALSE(ShapeChecked(0));
  Command(1, page_);  // the dialog manager's IDOK is no shape
  EXPECT_EQ(x_.sets.size(), 1u);
  // The button's position is not the mode: the third button gives mode 4, which also hides the
  // dial's star.
  Command(IDC_HIGHLIGHT_FIRST + 2, Item(IDC_HIGHLIGHTBAR));
  ASSERT_EQ(x_.sets.size(), 2u);
  EXPECT_EQ(x_.sets[1].highlightMode, 4);
  EXPECT_TRUE(HighlightChecked(2));
  EXPECT_FALSE(Control<LightDialWindow>(IDC_DIAL).state.starShown);
}

TEST_F(LensPage, PreviewStaysHiddenBeforeAnyFrame) {
  // Replaces the size stored by SetUp, and must come before Open, when the page decides whether to
  // show the preview.
  StoreLastFrameSize(0, 0);
  Open();
  EXPECT_FALSE(IsWindowVisible(Item(IDC_PREVIEW)));
}

TEST_F(LensPage, PresetInTheHostRefreshesAndAppliesNothing) {
  Open();
  // Written straight into the record, as a preset chosen in the host would be, so sets stays empty
  // unless the page writes back.
  x_.block = LensPresetBlocks()[9];  // a solid
  x_.block.refraction = 42;
  x_.block.bevel = 0.25;
  const int gets = x_.gets;
  SendMessageA(page_, WM_COMMAND, 0x7f00, 0);
  EXPECT_GT(x_.gets, gets);
  EXPECT_TRUE(ShapeChecked(ShapeButtonOf(x_.block.shapeId)));
  EXPECT_DOUBLE_EQ(Control<NumberField>(IDC_REFRACTION).value, 42);
  // The field works in percent while the record holds a fraction: 0.25 shows as 25.
  EXPECT_DOUBLE_EQ(Control<NumberField>(IDC_BEVEL).value, 25);
  EXPECT_TRUE(x_.sets.empty());
}

TEST_F(LensPage, CorruptBlockOpens) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), huge = 1e300;
  for (double* f : {&x_.block.centerX, &x_.block.sizeX, &x_.block.sizeY, &x_.block.rotation, &x_.block.bevel,
                    &x_.block.lightDirection, &x_.block.lightElevation, &x_.block.refraction})
    *f = nan;
  x_.block.centerY = huge;
  x_.block.starAngle = -huge;
  x_.block.vertexCount = -7;
  x_.block.highlightMode = 1000;
  Open();
  UpdateWindow(frame_.frame());
  PumpMessages(50);
  // The fields must end up with usable numbers: -7 vertices comes up as 3, and a refraction that
  // is not a number as -100.
  EXPECT_DOUBLE_EQ(Control<NumberField>(IDC_VERTEXCOUNT).value, 3);
  EXPECT_DOUBLE_EQ(Control<NumberField>(IDC_REFRACTION).value, -100);
}

TEST_F(LensPage, GeometryDragAppliesAtTheEndOrEveryStepWithAutoUpdate) {
  x_.block.shapeId = kShapeCube;
  x_.block.bevel = 0.2;
  Open();
  HWND bevel = Item(IDC_BEVEL);
  auto& preview = Control<PreviewWindow>(IDC_PREVIEW);
  std::vector<double> seen;
  // One pixel is one percent. From x = 10 and bevel 20, moves to 14, 17 and 20 give 24, 27 and 30,
  // which the preview's own copy of the block follows while nothing reaches the effect yet.
  SendMessageA(bevel, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 5));
  for (int x : {14, 17, 20}) {
    SendMessageA(bevel, WM_MOUSEMOVE, MK_LBUTTON, At(x, 5));
    seen.push_back(preview.block.bevel);
  }
  EXPECT_TRUE(x_.sets.empty());
  SendMessageA(bevel, WM_LBUTTONUP, 0, At(20, 5));
  EXPECT_EQ(seen, (std::vector<double>{0.24, 0.27, 0.30}));
  ASSERT_EQ(x_.sets.size(), 1u);
  EXPECT_DOUBLE_EQ(x_.sets[0].bevel, 0.30);

  // A click on the check box sets a flag shared by the whole process; TearDown clears it again.
  SendMessageA(Item(IDC_AUTOUPDATE), BM_CLICK, 0, 0);
  EXPECT_TRUE(AutoUpdate());
  x_.sets.clear();
  DragIn(bevel, {{10, 5}, {14, 5}, {17, 5}});
  EXPECT_EQ(x_.sets.size(), 3u);  // two steps and the end
}

TEST_F(LensPage, NumericFieldDragTypeAndEscape) {
  x_.block.refraction = 0;
  Open();
  HWND refraction = Item(IDC_REFRACTION);
  EXPECT_DOUBLE_EQ(Control<NumberField>(IDC_REFRACTION).range.step, 1);
  DragIn(refraction, {{20, 5}, {16, 5}, {13, 5}});
  // From x = 20 to 13 is seven pixels to the left, so 0 becomes -7 at a step of 1.
  EXPECT_DOUBLE_EQ(Control<NumberField>(IDC_REFRACTION).value, -7);
  ASSERT_FALSE(x_.sets.empty());
  EXPECT_DOUBLE_EQ(x_.sets.back().refraction, -7);

  // The value and its text are checked apart. 250 is held to the upper limit of 100. 12.6 is kept
  // in full but shown as 13, and the tie 12.5 is shown as 12, the even neighbour.
  struct Case {
    int id;
    const char* typed;
    double value;
    const char* shown;
  } cases[] = {{IDC_ABERRATION, "250", 100, "100"}, {IDC_SHINE, "12.6", 12.6, "13"}, {IDC_SHINE, "12.5", 12.5, "12"}};
  for (const Case& c : cases) {
    HWND field = Item(c.id);
    HWND edit = StartTyping(field);
    ASSERT_TRUE(IsWindowVisible(edit));
    EXPECT_TRUE(KeyHookInstalled());
    SetWindowTextA(edit, c.typed);
    SendMessageA(field, WM_KEYDOWN, VK_RETURN, 0);  // as the hook sends it
    char text[32];
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_DOUBLE_EQ(ControlOf<NumberField>(field)->value, c.value) << c.typed;
    EXPECT_STREQ(text, c.shown) << c.typed;
    // Return takes the value at once, but the edit and the hook go only later, from the message
    // loop. The text is therefore read before this wait.
    PumpMessages(400);  // the edit hides and the hook goes
    EXPECT_FALSE(IsWindowVisible(edit));
    EXPECT_FALSE(KeyHookInstalled());
  }
  HWND shine = Item(IDC_SHINE);
  HWND edit = StartTyping(shine);
  SetWindowTextA(edit, "77");
  // Escape drops the typed 77 and brings back the value left by the last case, 12.5, shown as 12.
  SendMessageA(shine, WM_KEYDOWN, VK_ESCAPE, 0);
  char text[32];
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "12");
  EXPECT_DOUBLE_EQ(ControlOf<NumberField>(shine)->value, 12.5);
  PumpMessages(300);
  EXPECT_FALSE(KeyHookInstalled());
}

TEST_F(LensPage, DisabledFieldIgnoresMouseAndKeys) {
  x_.block.shapeId = kShapeEllipse;  // no bevel
  x_.block.bevel = 0.5;
  Open();
  HWND bevel = Item(IDC_BEVEL);
  // Windows holds back real mouse input from a disabled window, but sent messages still arrive, so
  // the field itself has to refuse them.
  DragIn(bevel, {{10, 5}, {30, 5}});
  StartTyping(bevel);
  SendMessageA(bevel, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_DOUBLE_EQ(ControlOf<NumberField>(bevel)->value, 50);
  EXPECT_EQ(ControlOf<NumberField>(bevel)->state, 0);
  EXPECT_FALSE(KeyHookInstalled());
  EXPECT_TRUE(x_.sets.empty());
}

// A chooser that records its calls and answers as told.
struct FakeChooser {
  // The service is a plain function pointer with no room for a context, so the state is static. It
  // lasts beyond a test, which is why the test resets it.
  static inline int calls = 0;
  static inline bool confirm = false;
  static inline COLORREF answer = 0, slot0 = 0;
  static bool Choose(HWND, COLORREF& c, COLORREF* custom) {
    ++calls;
    // Slot 0 is noted before any answer is given, so the test sees what the swatch had stored by
    // the time the chooser opened.
    slot0 = custom[0];
    if (confirm) c = answer;
    return confirm;
  }
};

TEST_F(LensPage, SwatchChooserAndSharedSlots) {
  Services().chooseColour = &FakeChooser::Choose;
  FakeChooser::calls = 0;
  FakeChooser::confirm = false;
  x_.block.glassColor = 0x00123456;
  x_.block.lightColor = 0x00abcdef;
  Open();
  HWND glass = GetDlgItem(Item(IDC_GLASSCOLOR), 46), light = GetDlgItem(Item(IDC_LIGHTCOLOR), 46);
  // The slot counter is shared by all swatches in the process, so it is set to a known start.
  CustomSlot() = 0;
  SendMessageA(glass, BM_CLICK, 0, 0);
  EXPECT_EQ(FakeChooser::calls, 1);
  EXPECT_EQ(FakeChooser::slot0, 0x00123456u);  // written before the chooser opens
  // A cancelled chooser leaves the colour alone and applies nothing.
  EXPECT_EQ(Control<ColourSwatch>(IDC_GLASSCOLOR).colour, 0x00123456u);
  EXPECT_TRUE(x_.sets.empty());
  // The first click used slot 0 and these fifteen use slots 1 to 15, taking turns between the two
  // swatches, so the shared counter comes round to 0.
  for (int i = 1; i < 16; ++i) SendMessageA(i % 2 ? light : glass, BM_CLICK, 0, 0);
  EXPECT_EQ(CustomSlot(), 0);
  FakeChooser::confirm = true;
  FakeChooser::answer = 0x00010203;
  SendMessageA(light, BM_CLICK, 0, 0);  // the seventeenth: slot 0 again
  EXPECT_EQ(FakeChooser::slot0, 0x00abcdefu);
  ASSERT_EQ(x_.sets.size(), 1u);
  EXPECT_EQ(x_.sets[0].lightColor, 0x00010203u);
}

TEST_F(LensPage, EscapeDuringAPickRestoresTheColour) {
  x_.block.glassColor = 0x00405060;
  Open();
  HWND swatch = Item(IDC_GLASSCOLOR);
  // Child 47 starts picking a colour from the screen, where child 46 opens the chooser.
  SendMessageA(GetDlgItem(swatch, 47), BM_CLICK, 0, 0);
  auto& s = Control<ColourSwatch>(IDC_GLASSCOLOR);
  EXPECT_TRUE(s.picking);
  EXPECT_TRUE(KeyHookInstalled());
  s.SetColor(0x00ffffff);  // as a move over white shows it
  // Sent to the swatch itself, as the hook would do. The colour from before the pick must return,
  // and the passing white must not reach the record.
  SendMessageA(swatch, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(s.picking);
  EXPECT_EQ(s.colour, 0x00405060u);
  PumpMessages(300);
  EXPECT_FALSE(KeyHookInstalled());
  EXPECT_TRUE(x_.sets.empty());
}

TEST_F(LensPage, DestroyedWhileTypingOrPickingLeavesNoHook) {
  Open();
  // Counted after Open, so the locks that the page itself holds are left out of the comparison.
  const long locks = fx::com::ThisModule().GetLockCount();
  StartTyping(Item(IDC_SHINE));
  SendMessageA(GetDlgItem(Item(IDC_LIGHTCOLOR), 47), BM_CLICK, 0, 0);
  EXPECT_TRUE(KeyHookInstalled());
  EXPECT_EQ(fx::com::ThisModule().GetLockCount(), locks + 1);  // one hook for both users
  // The hook stays while the swatch is still picking. Only when its last user goes are the hook
  // and its module lock released.
  DestroyWindow(Item(IDC_SHINE));
  EXPECT_TRUE(KeyHookInstalled());
  DestroyWindow(Item(IDC_LIGHTCOLOR));
  EXPECT_FALSE(KeyHookInstalled());
  EXPECT_EQ(fx::com::ThisModule().GetLockCount(), locks);
}

TEST_F(LensPage, PreviewResizeRotateAndOutlineBox) {
  x_.block.shapeId = kShapeCube;
  x_.block.centerX = x_.block.centerY = 0.5;
  x_.block.sizeX = x_.block.sizeY = 0.5;
  x_.block.rotation = 0;
  Open();
  HWND w = Item(IDC_PREVIEW);
  UpdateWindow(w);
  auto& p = Control<PreviewWindow>(IDC_PREVIEW);
  PreviewView view = p.view;
  PreviewLayout l = LayoutPreview(view, p.block);
  const PagePoint h5 = l.handles[5];
  // The drag ends 3000 pixels to the right, far beyond the preview, so the width must stop at its
  // limit of 1.5.
  DragIn(w, {{h5.x, h5.y}, {h5.x + 100, h5.y}, {h5.x + 3000, h5.y}});
  ASSERT_FALSE(x_.sets.empty());
  EXPECT_DOUBLE_EQ(x_.sets.back().sizeX, 1.5);

  SendMessageA(page_, WM_COMMAND, 0x7f00, 0);
  x_.block.sizeX = 0.5;
  // The page has its own copy of the block, so the new size counts only after this command. The
  // layout is then computed again, because the handles and the box have moved.
  SendMessageA(page_, WM_COMMAND, 0x7f00, 0);
  l = LayoutPreview(view, p.block);
  // Ten pixels outside the box's half-width the drag turns the shape instead of moving or resizing
  // it.
  const int cx = LensRound(l.cx), cy = LensRound(l.cy), r = static_cast<int>(l.halfX + 10);
  std::vector<POINT> circle;
  // Sixteen steps of an eighth turn make two full turns, 720 degrees, so the rotation must add up
  // and not wrap at 360. Each step is less than half a turn, which keeps its direction clear. The
  // tolerance of 2 covers rounding to whole pixels.
  for (int step = 0; step <= 16; ++step) {
    const double a = step * std::acos(-1.0) / 4;  // eighths of a turn, counter-clockwise
    circle.push_back({cx + LensRound(r * std::cos(a)), cy - LensRound(r * std::sin(a))});
  }
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(circle[0].x, circle[0].y));
  for (const POINT& pt : circle) SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(pt.x, pt.y));
  SendMessageA(w, WM_LBUTTONUP, 0, At(circle.back().x, circle.back().y));
  EXPECT_NEAR(x_.sets.back().rotation, 720, 2);

  x_.block.shapeId = kShapeEllipse;
  SendMessageA(page_, WM_COMMAND, 0x7f00, 0);
  x_.sets.clear();
  // For this outline shape, a press in the middle and a drag from there change nothing.
  DragIn(w, {{cx, cy}, {cx + 20, cy + 20}});
  EXPECT_TRUE(x_.sets.empty());
}

TEST_F(LensPage, DialPressesAndTurns) {
  x_.block.highlightMode = 1;
  Open();
  HWND w = Item(IDC_DIAL);
  RECT rc;
  GetClientRect(w, &rc);
  const DialGeometry g = DialGeometryOf(rc.right, rc.bottom);
  // A press on the exact centre of the ball means light from straight ahead, an elevation of 90.
  DragIn(w, {{g.cx, g.cy}});
  ASSERT_EQ(x_.sets.size(), 1u);
  EXPECT_DOUBLE_EQ(x_.sets[0].lightElevation, 90);

  // Stays four pixels inside the ball's edge, so that the whole turn runs over the ball.
  const int r = static_cast<int>(g.ball) - 4;
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(g.cx + 1, g.cy + r));
  for (int step = 0; step <= 2 * 12; ++step) {  // twice round, counter-clockwise from below
    // Starts at -90 degrees, straight below, and goes on by 30 degrees a step: 24 steps are two
    // turns. The sine is subtracted below because y grows downward on the screen.
    const double a = -std::acos(-1.0) / 2 + step * std::acos(-1.0) / 6;
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(g.cx + LensRound(r * std::cos(a)) + 1, g.cy - LensRound(r * std::sin(a))));
  }
  SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(g.cx + r, g.cy));
  SendMessageA(w, WM_LBUTTONUP, 0, At(g.cx + r, g.cy));
  EXPECT_GT(x_.sets.back().lightDirection, 720);

  x_.block.highlightMode = 4;  // the star handle hidden
  SendMessageA(page_, WM_COMMAND, 0x7f00, 0);
  x_.sets.clear();
  // Presses two pixels inside the dial's rim; with the star hidden there must be nothing there to
  // take hold of.
  DragIn(w, {{g.cx + static_cast<int>(g.dial) - 2, g.cy}});
  EXPECT_TRUE(x_.sets.empty());
}

TEST_F(LensPage, FieldsDrawInAnInstalledFace) {
  Open();
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Drawing().underlined[0]);
  char face[LF_FACESIZE] = {};
  // GDI quietly puts another font in place of one that is missing, and this call returns the face
  // really selected. It equals the requested name only if that face is installed.
  GetTextFaceA(dc, LF_FACESIZE, face);
  // The old font goes back before the screen's device context is released, so the shared font is
  // no longer selected in it.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  EXPECT_STREQ(face, PageFontFace());
  std::printf("fields drawn in \"%s\"\n", face);
}

struct FakeShell {
  static inline std::string opened;
  // Keeps the path instead of opening it, so no help window appears during the test.
  static void Open(HWND, const char* path) { opened = path; }
};

TEST_F(LensPage, HelpOpensTheFileBesideTheModule) {
  Services().shellOpen = &FakeShell::Open;
  Open();
  Command(IDC_HELPBUTTON, Item(IDC_HELPBUTTON));
  char module[MAX_PATH];
  // A null module means the test program itself, which the page code is linked into here. Cutting
  // after the last backslash keeps the separator for the file name.
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string folder(module);
  folder.resize(folder.rfind('\\') + 1);
  EXPECT_EQ(FakeShell::opened, folder + "MRVBurinex3_5_Reriz4.chm");
}

TEST_F(LensPage, TwoPagesShareAndOpeningLeavesNoHandles) {
  const PageCounts before = GetPageCounts();
  Open();
  {
    fxhost::PageFrame second;
    CComObject<CLensEffectPP>* page = nullptr;
    ASSERT_EQ(CComObject<CLensEffectPP>::CreateInstance(&page), S_OK);
    std::string error;
    ASSERT_TRUE(second.Open(page, &x_, "Second", error, kAway)) << error;
    page->Release();
    // Both pages count as users of one set of drawing resources. The second leaves at the end of
    // this scope, and the set must last for the first.
    EXPECT_EQ(GetPageCounts().drawingUsers, before.drawingUsers + 2);
  }
  EXPECT_EQ(GetPageCounts().drawingUsers, before.drawingUsers + 1);
  // The first page still draws with the shared resources.
  InvalidateRect(Item(IDC_PREVIEW), nullptr, FALSE);
  UpdateWindow(Item(IDC_PREVIEW));
  frame_.Close();
  const PageCounts after = GetPageCounts();
  EXPECT_EQ(after.gdi, before.gdi);
  EXPECT_EQ(after.windows, before.windows);
  // With the last page closed, no user of the drawing resources may be left, and the handle and
  // window counts are back where they began. The window class must be unregistered too, so asking
  // for it fails.
  EXPECT_EQ(after.drawingUsers, 0);
  WNDCLASSA wc;
  EXPECT_FALSE(GetClassInfoA(PageModule(), kNumberClass, &wc));
}

TEST_F(LensPage, PicturesOfOutlineAndSolidPresets) {
  x_.block = LensPresetBlocks()[2];  // Torus
  Open();
  Shot("lens_page_outline.png");
  x_.block = LensPresetBlocks()[7];  // Cube
  SendMessageA(page_, WM_COMMAND, 0x7f00, 0);
  // Mid-drag on the preview's handle 4.
  HWND w = Item(IDC_PREVIEW);
  auto& p = Control<PreviewWindow>(IDC_PREVIEW);
  PreviewView view = p.view;
  // The handle's place comes from the same layout function with the preview's current view and
  // block, so the press lands on it whatever the window's size.
  const PagePoint h4 = LayoutPreview(view, p.block).handles[4];
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, At(h4.x, h4.y));
  SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, At(h4.x + 12, h4.y + 8));
  // Taken with the button still down, so the picture shows the preview during the drag. The
  // release afterwards ends it in order.
  Shot("lens_page_solid_drag.png");
  SendMessageA(w, WM_LBUTTONUP, 0, At(h4.x + 12, h4.y + 8));
}

}  // namespace
}  // namespace fx::lens

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // A main of its own is needed because OLE and the module object must be ready before the first
  // page is created.
  OleInitialize(nullptr);
  // The page code is part of this program, so the module is given the program's own handle in
  // place of a DLL's, and no table of classes.
  fx::com::ThisModule().Init({}, GetModuleHandleA(nullptr), nullptr);
  // The result is kept so that OLE can be closed after the last test and before the program
  // returns it.
  const int rc = RUN_ALL_TESTS();
  OleUninitialize();
  return rc;
}
