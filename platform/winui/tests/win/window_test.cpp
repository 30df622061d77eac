/*
 * Tests the window layer on live windows: message handlers, subclassing, reflection of messages to
 * child controls, owner-drawn menus and the message hook. Small subclasses count or record the
 * calls that reach them, and the tests send or post messages and compare the records. The hook
 * tests run plain message loops, so translation before dispatch can come from the hook alone. The
 * last test compares counts of live windows and GDI objects before and after, which relies on
 * destructors running in the right order.
 */
#include <gtest/gtest.h>

#include "platform/winui/controls.h"
#include "platform/winui/dialog.h"
#include "platform/winui/gdi.h"
#include "platform/winui/menu.h"
#include "platform/winui/message_hook.h"
#include "platform/winui/tests/win/test_ids.h"

namespace winui {
namespace {

TEST(Window, HandleMapMessageMapAndSubclassing) {
  Window w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, 0));
  EXPECT_EQ(Window::FromHandle(w.hwnd()), &w);
  int commands = 0, last_range_id = 0;
  w.OnMessage(WM_USER + 1, [](WPARAM wp, LPARAM lp) { return static_cast<LRESULT>(wp + lp); });
  w.OnCommandId(40001, [&] { ++commands; });
  // The range matches on both id and code: 40013 with a click gets through, while 40014 with a
  // double click does not.
  w.OnCommandRange(40010, 40019, BN_CLICKED, [&](int id) { last_range_id = id; });
  w.OnNotifyCode(7, TCN_SELCHANGE, [](NMHDR*) { return LRESULT{5}; });
  EXPECT_EQ(w.Send(WM_USER + 1, 2, 3), 5);
  w.Send(WM_COMMAND, MAKEWPARAM(40001, 0));
  w.Send(WM_COMMAND, MAKEWPARAM(40013, BN_CLICKED));
  w.Send(WM_COMMAND, MAKEWPARAM(40014, BN_DOUBLECLICKED));  // other code: not this entry
  EXPECT_EQ(commands, 1);
  EXPECT_EQ(last_range_id, 40013);
  NMHDR hdr{nullptr, 7, static_cast<UINT>(TCN_SELCHANGE)};
  EXPECT_EQ(w.Send(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&hdr)), 5);

  // A system control subclassed, then released unharmed.
  HWND raw = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, w.hwnd(), nullptr, nullptr, nullptr);
  // Kept to prove that Detach puts the control's own window procedure back.
  const LONG_PTR proc = GetWindowLongPtrA(raw, GWLP_WNDPROC);
  Edit e;
  ASSERT_TRUE(e.Attach(raw));
  // The refused temporary object is destroyed at once and must not disturb the attachment of e,
  // which is used right after.
  EXPECT_FALSE(Edit().Attach(raw));  // one object per window
  e.SetText("abc");
  EXPECT_EQ(e.Text(), "abc");
  EXPECT_EQ(e.Detach(), raw);
  EXPECT_EQ(GetWindowLongPtrA(raw, GWLP_WNDPROC), proc);
  EXPECT_EQ(Window::FromHandle(raw), nullptr);

  // Destroying the parent also destroys the raw child, so its handle may no longer lead to an
  // object.
  w.Destroy();
  EXPECT_EQ(w.hwnd(), nullptr);
  EXPECT_EQ(Window::FromHandle(raw), nullptr);
}

// Children of the plain template that record what their parent reflects.
class DrawnButton : public Button {
 public:
  // Returning false leaves a message to the usual handling; returning true makes result the answer
  // to it.
  bool OnReflected(UINT msg, WPARAM, LPARAM lp, LRESULT& result) override {
    if (msg != WM_DRAWITEM) return false;
    ++draws;
    const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    result = TRUE;
    return true;
  }
  int draws = 0;
};

class Label : public Static {
 public:
  bool OnReflected(UINT msg, WPARAM, LPARAM, LRESULT& result) override {
    if (msg != WM_CTLCOLORSTATIC) return false;
    result = reinterpret_cast<LRESULT>(brush.get());
    return true;
  }
  // A member, because the system paints with the brush after the handler has returned it, so it
  // has to outlive the message.
  Brush brush = MakeSolidBrush(RGB(1, 2, 3));
};

class Combo : public ComboBox {
 public:
  // Claims each WM_COMMAND reflected to it, which keeps the dialog's OnCommand from seeing it.
  bool OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT& result) override {
    if (msg != WM_COMMAND) return false;
    last_code = HIWORD(wp);
    result = 0;
    return true;
  }
  int last_code = -1;
};

class ChildrenDialog : public Dialog {
 public:
  ChildrenDialog() : Dialog(IDD_PLAIN) {}
  // The controls of the template already exist at this point, so the member objects can attach to
  // them by id.
  BOOL OnInitDialog() override {
    drawn.AttachChild(hwnd(), IDC_DRAWN);
    label.AttachChild(hwnd(), IDC_LABEL);
    combo.AttachChild(hwnd(), IDC_COMBO);
    return Dialog::OnInitDialog();
  }
  // Counts combo commands that get past reflection; the test expects none.
  bool OnCommand(int id, int code, HWND control) override {
    if (id == IDC_COMBO) ++parent_saw_combo;
    return Dialog::OnCommand(id, code, control);
  }
  DrawnButton drawn;
  Label label;
  Combo combo;
  int parent_saw_combo = 0;
};

TEST(Window, ReflectionReachesTheControlObjects) {
  ChildrenDialog d;
  ASSERT_TRUE(d.Create(nullptr));
  d.Show(SW_SHOW);
  RedrawWindow(d.drawn.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_GE(d.drawn.draws, 1);

  HDC dc = GetDC(d.hwnd());
  // The message goes to the dialog, as the system would send it, yet the brush that comes back
  // belongs to the label.
  const LRESULT brush = d.Send(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(d.label.hwnd()));
  ReleaseDC(d.hwnd(), dc);
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(d.label.brush.get()));

  d.Send(WM_COMMAND, MAKEWPARAM(IDC_COMBO, CBN_SETFOCUS), reinterpret_cast<LPARAM>(d.combo.hwnd()));
  EXPECT_EQ(d.combo.last_code, CBN_SETFOCUS);
  EXPECT_EQ(d.parent_saw_combo, 0);
  d.Destroy();
}

// A popup with owner-drawn items; the first draw closes the menu.
class DrawnMenu : public Menu {
 public:
  void MeasureItem(MEASUREITEMSTRUCT* mis) override {
    ++measures;
    last_data = mis->itemData;
    mis->itemWidth = 80;
    mis->itemHeight = 20;
  }
  void DrawItem(DRAWITEMSTRUCT* dis) override {
    ++draws;
    FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Ends the menu's modal loop, so that Track returns without a user.
    EndMenu();
  }
  int measures = 0, draws = 0;
  ULONG_PTR last_data = 0;
};

TEST(Menu, OwnerDrawnItemsAreMeasuredAndDrawnWhileTracked) {
  Window owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 100, nullptr, 0));
  // A guard in case the menu never shows.
  owner.OnMessage(WM_TIMER, [](WPARAM, LPARAM) {
    EndMenu();
    return 0;
  });
  SetTimer(owner.hwnd(), 1, 3000, nullptr);
  SetForegroundWindow(owner.hwnd());
  DrawnMenu m;
  ASSERT_TRUE(m.CreatePopup());
  ASSERT_TRUE(m.AppendOwnerDrawn(MF_ENABLED, 501, 0x1234));
  ASSERT_TRUE(m.Append(MF_STRING | MF_CHECKED, 502, "Second"));
  EXPECT_EQ(m.ItemString(502, MF_BYCOMMAND), "Second");
  EXPECT_EQ(Menu::FromHandle(m.handle()), &m);
  // With TPM_RETURNCMD the chosen id is the return value; 0 means that the menu closed without a
  // choice.
  const int chosen = m.Track(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, 120, 120, owner.hwnd());
  KillTimer(owner.hwnd(), 1);
  EXPECT_EQ(chosen, 0);
  EXPECT_GE(m.measures, 1);
  EXPECT_EQ(m.last_data, 0x1234u);
  EXPECT_GE(m.draws, 1);
  EXPECT_EQ(TrackedMenu(), nullptr);
  HMENU h = m.handle();
  m.Destroy();
  EXPECT_EQ(Menu::FromHandle(h), nullptr);
}

TEST(Menu, MeasuringFindsTheSubmenuThatOwnsTheItem) {
  Window owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, 0));
  DrawnMenu outer, inner;
  ASSERT_TRUE(outer.CreatePopup());
  ASSERT_TRUE(inner.CreatePopup());
  ASSERT_TRUE(outer.AppendOwnerDrawn(0, 501, 1));
  ASSERT_TRUE(inner.AppendOwnerDrawn(0, 601, 2));
  ASSERT_TRUE(outer.Append(MF_POPUP, reinterpret_cast<UINT_PTR>(inner.handle()), "More"));
  // Names the root menu for the search without showing a menu, so measuring can be tested with
  // plain messages.
  SetTrackedMenu(&outer);
  // 601 is found in the submenu and 501 in the outer menu. 777 is in neither and falls to the
  // outer menu, and its height must still change from 0 to 20.
  for (UINT id : {601u, 501u, 777u}) {
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, id, 0, 0, static_cast<ULONG_PTR>(id)};
    EXPECT_EQ(owner.Send(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)), TRUE);
    EXPECT_EQ(mis.itemHeight, 20u);
  }
  SetTrackedMenu(nullptr);
  EXPECT_EQ(inner.measures, 1);
  EXPECT_EQ(outer.measures, 2);  // its own item, and the unknown one
  inner.Detach();                // owned by the outer menu now
}

// A modeless dialog with a tooltip and an accelerator, run by a plain loop.
class RecordingTooltip : public Tooltip {
 public:
  // Notes the message inside each relay event before passing it on, so the test can see what
  // reached the tooltip.
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == TTM_RELAYEVENT && lp) relayed.push_back(reinterpret_cast<const MSG*>(lp)->message);
    return Tooltip::WindowProc(msg, wp, lp);
  }
  std::vector<UINT> relayed;
};

constexpr int kAccelCommand = 4001;

// Its accelerator handler posts the quit message, so F5 both proves the translation and ends the
// test's loop.
class HookedDialog : public Dialog {
 public:
  HookedDialog() : Dialog(IDD_PLAIN) {
    ACCEL a{FVIRTKEY, VK_F5, kAccelCommand};
    accel = CreateAcceleratorTableA(&a, 1);
    OnCommandId(kAccelCommand, [this] {
      ++accelerated;
      PostQuitMessage(0);
    });
  }
  ~HookedDialog() override { DestroyAcceleratorTable(accel); }
  BOOL OnInitDialog() override {
    tip.Create(hwnd());
    tip.AddTool(Item(IDOK), "Apply");
    tip.Activate(true);
    return Dialog::OnInitDialog();
  }
  bool PreTranslateMessage(MSG* msg) override {
    // Relayed first, because a message taken by the accelerator or by dialog navigation goes no
    // further.
    tip.RelayEvent(msg);
    if (TranslateAcceleratorA(hwnd(), accel, msg)) return true;
    return Dialog::PreTranslateMessage(msg);
  }
  RecordingTooltip tip;
  HACCEL accel;
  int accelerated = 0;
};

TEST(MessageHook, PreTranslationRunsInsideAForeignLoop) {
  {
    // The inner block destroys the dialog before the test checks that the hook is gone.
    HookedDialog d;
    ASSERT_TRUE(d.Create(nullptr));
    EXPECT_TRUE(HookInstalled());
    d.Show(SW_SHOW);
    SetForegroundWindow(d.hwnd());
    SetFocus(d.Item(IDC_NUMBER));
    PostMessageA(d.Item(IDC_NUMBER), WM_KEYDOWN, VK_TAB, 0);  // tab navigation of the dialog
    PostMessageA(d.Item(IDOK), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    // Posted last because it ends the loop; the Tab and the mouse move must be handled before it.
    PostMessageA(d.Item(IDC_NUMBER), WM_KEYDOWN, VK_F5, 0);
    // A timer without a window posts to the thread, and the loop recognises it by its null handle.
    // It ends the test after 5 seconds if F5 never gets through.
    const UINT_PTR guard = SetTimer(nullptr, 0, 5000, nullptr);
    // Not this layer's loop: nothing here calls PreTranslateMessage.
    MSG msg;
    int seen_f5 = 0;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == WM_TIMER && msg.hwnd == nullptr) break;
      if (msg.message == WM_KEYDOWN && msg.wParam == VK_F5) ++seen_f5;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    KillTimer(nullptr, guard);
    EXPECT_EQ(d.accelerated, 1);
    EXPECT_EQ(seen_f5, 0);  // swallowed by the accelerator
    // The Tab key moved the focus on from the number field, which shows that dialog navigation
    // also runs in this loop.
    EXPECT_EQ(GetFocus(), d.Item(IDC_TEXT));
    EXPECT_NE(std::find(d.tip.relayed.begin(), d.tip.relayed.end(), WM_MOUSEMOVE), d.tip.relayed.end());
  }
  EXPECT_FALSE(HookInstalled());  // the last window is gone
}

// Ctrl+Z/X/A become hot keys 0/1/2 for a window that asks for them.
class HotKeyDialog : public Dialog {
 public:
  HotKeyDialog() : Dialog(IDD_PLAIN) { SetKeyHotKeys(true); }
  bool PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_HOTKEY) {
      ids.push_back(static_cast<int>(msg->wParam));
      return true;
    }
    return Dialog::PreTranslateMessage(msg);
  }
  std::vector<int> ids;
};

TEST(MessageHook, ControlKeysBecomeHotKeysOfTheEditor) {
  HotKeyDialog d;
  ASSERT_TRUE(d.Create(nullptr));
  BYTE keys[256];
  GetKeyboardState(keys);
  BYTE with_ctrl[256];
  std::copy(keys, keys + 256, with_ctrl);
  // The high bit marks a key as held down. Posted key messages do not change the keyboard state,
  // so Ctrl has to be set in the table itself.
  with_ctrl[VK_CONTROL] |= 0x80;
  SetKeyboardState(with_ctrl);
  for (WPARAM k : {WPARAM{'Z'}, WPARAM{'X'}, WPARAM{'A'}, WPARAM{'Q'}}) PostMessageA(d.Item(IDC_NUMBER), WM_KEYDOWN, k, 0);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  SetKeyboardState(keys);
  PostMessageA(d.Item(IDC_NUMBER), WM_KEYDOWN, 'Z', 0);  // without Ctrl: an ordinary key
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  // Z, X and A give 0, 1 and 2. Q has no hot key, and the last Z came without Ctrl, so neither
  // adds an entry.
  EXPECT_EQ(d.ids, (std::vector<int>{0, 1, 2}));
  d.Destroy();
}

TEST(Leaks, CreateDestroyCycleLeavesNoWindowOrGdiObject) {
  const LiveCounts before = GetLiveCounts();
  for (int i = 0; i < 3; ++i) {
    ChildrenDialog d;
    ASSERT_TRUE(d.Create(nullptr));
    d.Show(SW_SHOW);
    UpdateWindow(d.hwnd());
    {
      WindowDC dc(d.hwnd());
      RECT r{0, 0, 40, 30};
      MemoryDC mem(dc, r);
      Pen pen = MakePen(PS_DOT, 1, RGB(0, 0, 0));
      Brush hatch = MakeHatchBrush(HS_DIAGCROSS, RGB(255, 0, 0));
      Font font = MakeGuiFont(14);
      // Declared after the pen, brush and font, so the guards are destroyed before them. A GDI
      // object should not be deleted while it is still selected into a device context.
      SelectGuard sp(mem, pen), sb(mem, hatch), sf(mem, font);
      Rectangle(mem, 0, 0, 40, 30);
      // Proves that the counter notices these objects; otherwise equal counts at the end would
      // mean nothing.
      EXPECT_GT(GetLiveCounts().gdi_objects, before.gdi_objects);
    }
    HookedDialog h;
    ASSERT_TRUE(h.Create(nullptr));
    EXPECT_GT(GetLiveCounts().windows, before.windows);
  }
  // Taken outside the loop, when the destructors of both dialogs have run in each round without an
  // explicit Destroy.
  const LiveCounts after = GetLiveCounts();
  EXPECT_EQ(after.windows, before.windows);
  EXPECT_EQ(after.gdi_objects, before.gdi_objects);
}

}  // namespace
}  // namespace winui
