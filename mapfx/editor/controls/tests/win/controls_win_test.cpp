// The control windows on a plain parent window, driven by window messages,
// with a spy on what the parent receives.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "mapfx/core/effect/app.h"
#include "mapfx/editor/controls/resource_ids.h"
#include "mapfx/editor/controls/win/gradient_picker.h"
#include "mapfx/editor/controls/win/vesker_picker.h"
#include "mapfx/editor/controls/win/shadow_control.h"
#include "mapfx/editor/controls/win/value_controls.h"
#include "mapfx/editor/widgets/win/mask_edit_win.h"
#include "mapfx/editor/widgets/win/menus.h"
#include "mapfx/editor/widgets/win/range_slider.h"
#include "platform/winui/application.h"
#include "platform/winui/gdi.h"
#include "platform/winui/window_picture.h"
#include "platform/winui/tests/win/pump.h"

namespace fxeditor {
namespace {

// Drives the parameter controls the way Windows and a user would, and checks two results: the
// variable bound to the control and the messages that reach the parent. A test binds local
// variables in a definition, lets the control create itself as a child of a SpyWindow, sends it
// mouse, text or command messages, then compares the spy's list. Messages that are sent act at
// once, while those a control posts wait until Pump runs the queue, so the place of each Pump
// decides what has been handled. The spy is built before its controls and therefore outlives them.
// Font measure, link factory and program folder are shared state, and the tests that change them
// put them back.
struct Message {
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  // Lets whole message lists be compared with one EXPECT_EQ, so an extra message, a missing one or
  // a different order fails the test just as a wrong parameter does.
  bool operator==(const Message&) const = default;
};
using Messages = std::vector<Message>;

// A top-level window that records the controls' three messages.
class SpyWindow : public winui::Window {
 public:
  // The window is created visible because IsWindowVisible on a child is true only when its parents
  // are visible too, and several tests ask that of LEDs and link buttons.
  SpyWindow(int w = 360, int h = 200) {
    // 1025 reports a changed value, 1029 a key code and 1031 a commit; Value, Key and Commit below
    // build the same three for comparison.
    for (UINT m : {1025u, 1029u, 1031u})
      OnMessage(m, [this, m](WPARAM wp, LPARAM lp) {
        // The message number is captured by value, one copy for each handler, so a single list
        // keeps the three kinds in their order of arrival.
        got.push_back({m, wp, lp});
        return 0;
      });
    CreateEx(0, "", "controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, w, h, nullptr, 0);
  }
  Messages got;
};

using winui::testing::Pump;

// The definition is often a temporary that is gone once this call returns, so a control can't
// count on the pointer after CreateFromDef. What the definition points to, such as the bound
// value, has to live as long as the control.
template <typename Control, typename Def>
std::unique_ptr<Control> Make(HWND parent, const Def& def) {
  auto c = std::make_unique<Control>();
  // EXPECT rather than ASSERT, since the ASSERT macros return without a value and can't be used in
  // a function that returns one. After a failed creation the caller still gets the object, but the
  // test is already marked as failed.
  EXPECT_TRUE(c->CreateFromDef(parent, &def));
  return c;
}

// The id travels in lParam here and in a commit, but in wParam in a key message.
Message Value(int id) { return {1025, 3, id}; }
Message Key(int id, int code) { return {1029, static_cast<WPARAM>(id), code}; }
Message Commit(int id) { return {1031, 0, id}; }

// WM_CONTEXTMENU carries screen coordinates, unlike the button messages that Click sends, so the
// centre is taken from the window rectangle and not from the client one.
LPARAM ScreenCentre(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Coordinates are in the client area of the window clicked. Both messages are sent, so the control
// has handled them on return, but a notice it posts to its owner still needs a Pump.
void Click(HWND w, int x = 3, int y = 3) {
  SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A vesker picker bound as the effects bind it: ids 41 (path) to 49, control 40.
struct VeskerBinding {
  // The definition keeps addresses of this object's own members, so a copied or moved binding
  // would still point into the old one. Tests therefore make it in place and change the members
  // directly, before or after the control exists.
  VeskerBinding() {
    // The 8 goes with the double values, the 4 with the int switches, and 260 is the size of the
    // path buffer.
    def.SetValues(&x, &y, &rotation, 8, &switches[0], &switches[1], &switches[2], &switches[3], &switches[4], 4, path,
                  260, 9);
    def.SetFullPath(fullPath);
    def.SetVesker(&effectVesker);
    def.SetControlID(40);
    // In order: path, x, y, rotation, then the five switches. A change is reported under one of
    // these ids, but its commit under control id 40, so dragging x gives Value(42), Commit(40).
    def.SetParamIDs(41, 42, 43, 44, 45, 46, 47, 48, 49);
    def.SetKeyStates(&keys[0], &keys[1], &keys[2]);
    def.SetRect(0, 0, 161, 190);
  }
  double x = 0.5, y = 0.5, rotation = 0;
  int switches[5] = {};
  // Bit 0 marks a keyframed parameter and bit 1 a selected one: x is static, y is keyframed, and
  // rotation is keyframed and selected.
  int keys[3] = {0, 1, 3};
  char path[260] = {};
  char fullPath[260] = {};
  CFxVesker effectVesker;
  CFxVeskerPickerDef def;
};

// An opacity-mode gradient: colour stops black, red, green, blue; inner opacities 0x80 and 0x40.
struct GradientBinding {
  // As with the vesker binding, the definition points into this object, so it must stay where it
  // was built.
  GradientBinding() {
    def.valuePtr = stops;
    def.controlID = 50;
    // Four colour stops at indices 0 to 3, then two opacity stops at 4 and 5, which carry their
    // opacity in the top byte.
    def.stopCount = 6;
    def.gradientFlags = kGradientOpacityMode | kGradientOpacityLinkShown;
    def.rect.Set(0, 0, 200, 64);
    def.ledEnabled = 1;
    def.keyState = &keys;
  }
  FxGradientStop stops[6] = {{0.0f, 0xFF000000}, {0.3f, 0xFFFF0000}, {0.6f, 0xFF00FF00},
                             {1.0f, 0xFF0000FF}, {0.25f, 0x80000000}, {0.75f, 0x40000000}};
  int keys = 1;
  CFxColorGradientPickerDef def;
};

// Stands in for the connection to the library program: it records what it is asked to start and
// keeps the notice handler, so a test can play the program's part by calling notice itself.
class FakeLink : public VeskerLibraryLink {
 public:
  bool StartOrShow(const std::string& path) override {
    started.push_back(path);
    return true;
  }
  // The counter lives outside the link because the link dies with its picker, and the test reads
  // the count after that. It has to be set before Exit can be called.
  void Exit() override { ++*exits; }
  void SetNoticeHandler(NoticeHandler n) override { notice = std::move(n); }
  std::vector<std::string> started;
  int* exits = nullptr;
  NoticeHandler notice;
};

// Makes a real one-character file, for the code paths that look for a file on disk. The name is
// appended directly because GetTempPathA ends its result with a backslash. The caller removes the
// file.
std::string TempFile(const char* name) {
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  const std::string path = std::string(tmp) + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fputs("x", f);
    std::fclose(f);
  }
  return path;
}

// Works for any window whose children have ids, not just for dialogs. Text beyond 63 characters is
// cut off.
std::string ItemText(HWND dialog, int id) {
  char text[64] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// The slider several tests share: a double with id 7, a track running from 0 to 100 and narrower
// limits of 10 to 90. The gap between the two ranges shows which inputs are held to the limits:
// typed 95 becomes 90, but the track can reach 100.
CFxSliderDef EffectSlider(double* value, int* keys) {
  CFxSliderDef d;
  d.SetValueAndRange(" Original", value, 8, 0, 100, 10, 90);
  d.SetLayout(1, 54, 11579624);
  d.SetBitmap(429);
  d.SetRect(0, 0, 219, 18);
  d.SetControlID(7);
  d.SetKeyState(keys);
  d.SetHelpID(15);
  return d;
}

// Follows one parameter through its key states: code 3 makes it keyframed, 1 selects it, 2
// deselects it and 4 removes its keys. Codes 3 and 4 change the parameter and are followed by a
// commit with id 0; selecting and deselecting send no commit.
TEST(ControlWindows, LedClicksSendKeyCodesAndTheCommit) {
  SpyWindow spy;
  double v = 50;
  int keys = 0;
  auto s = Make<CFxSlider>(spy.hwnd(), EffectSlider(&v, &keys));
  HWND led = GetDlgItem(s->hwnd(), IDC_FX_SLIDER_LED);
  ASSERT_TRUE(IsWindowVisible(led));
  Click(led);
  EXPECT_EQ(spy.got, (Messages{Key(7, 3), Commit(0)}));
  EXPECT_EQ(keys, 1);
  spy.got.clear();
  Click(led);
  Click(led);
  EXPECT_EQ(spy.got, (Messages{Key(7, 1), Key(7, 2)}));

  fx::FixedPrompt cancel(fx::PromptAnswer::Cancel);
  s->SetPrompt(&cancel);
  spy.got.clear();
  // The right click on the LED asks before it removes the keys. With the answer Cancel nothing is
  // sent.
  SendMessageA(s->hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(led), ScreenCentre(led));
  EXPECT_EQ(cancel.asked, 1);
  EXPECT_TRUE(spy.got.empty());
  RECT r;
  GetWindowRect(s->hwnd(), &r);
  SendMessageA(s->hwnd(), WM_CONTEXTMENU, 0, MAKELPARAM(r.right - 2, r.top + 2));  // away from the LED
  EXPECT_EQ(cancel.asked, 1);
  // With the first option set the question is skipped. The prompt would still answer Cancel, so
  // the key message below can arrive only if it wasn't heeded.
  s->SetOptions(1, 0);
  SendMessageA(s->hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(led), ScreenCentre(led));
  EXPECT_EQ(spy.got, (Messages{Key(7, 4), Commit(0)}));
  EXPECT_EQ(keys & 1, 0);
}

TEST(ControlWindows, SliderDragWritesEachMoveAndCommitsOnce) {
  SpyWindow spy;
  double v = 50;
  int keys = 0;
  auto s = Make<CFxSlider>(spy.hwnd(), EffectSlider(&v, &keys));
  HWND track = GetDlgItem(s->hwnd(), IDC_FX_TRACK);
  RECT c;
  GetClientRect(track, &c);
  // The owner reads the track's position when it handles each posted scroll.
  SendMessageA(track, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right - 1, 5));
  // Pumping after each mouse step matters: if the press and the move were both still queued, the
  // owner would read the final position twice and the first value would be lost.
  Pump();
  SendMessageA(track, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.right / 4, 5));
  Pump();
  SendMessageA(track, WM_LBUTTONUP, 0, MAKELPARAM(c.right / 4, 5));
  Pump();
  ASSERT_FALSE(spy.got.empty());
  EXPECT_EQ(spy.got.front(), Value(7));
  EXPECT_EQ(spy.got.back(), Commit(7));
  int values = 0, commits = 0;
  for (const Message& m : spy.got) values += m.msg == 1025, commits += m.msg == 1031;
  // The press and the move give one value each. The release at the same place adds the commit but
  // no third value.
  EXPECT_EQ(values, 2);
  EXPECT_EQ(commits, 1);
  EXPECT_GT(v, 0.0);
  EXPECT_LT(v, 40.0);  // below the lower limit: a track value is not held

  // Far right: the track's end, beyond the upper limit 90.
  SendMessageA(track, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right + 50, 5));
  // No Pump between press and release here, as only the final value is checked.
  SendMessageA(track, WM_LBUTTONUP, 0, MAKELPARAM(c.right + 50, 5));
  Pump();
  EXPECT_EQ(v, 100);
}

TEST(ControlWindows, JumpTrackPostsThePositionInTheHighWord) {
  SpyWindow spy;
  double v = 50;
  int keys = 0;
  auto s = Make<CFxSlider>(spy.hwnd(), EffectSlider(&v, &keys));
  HWND track = GetDlgItem(s->hwnd(), IDC_FX_TRACK);
  // Takes the scroll messages out of the queue before they are dispatched, so the slider never
  // handles them and the raw codes can be compared. Each call also empties the queue for the next
  // step.
  auto posted = [&] {
    std::vector<WPARAM> codes;
    MSG m;
    while (PeekMessageA(&m, s->hwnd(), WM_HSCROLL, WM_HSCROLL, PM_REMOVE)) codes.push_back(m.wParam);
    return codes;
  };
  SendMessageA(track, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 5));  // left of the channel
  EXPECT_EQ(posted(), (std::vector<WPARAM>{5}));                      // code 5, minimum 0 above it
  EXPECT_EQ(GetCapture(), track);
  SendMessageA(track, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5000, 5));
  // The shift binds tighter than the or, so this is 1000 in the high word and 5 in the low word.
  // The track counts from 0 to 1000 whatever the value's range, and the far point 5000 is held to
  // its end.
  EXPECT_EQ(posted(), (std::vector<WPARAM>{5 | 1000 << 16}));
  SendMessageA(track, WM_LBUTTONUP, 0, MAKELPARAM(5000, 5));
  // The release posts the final position with code 4 and then the end of the scroll with code 8,
  // both still carrying 1000.
  EXPECT_EQ(posted(), (std::vector<WPARAM>{4 | 1000 << 16, 8 | 1000 << 16}));
  EXPECT_NE(GetCapture(), track);
}

TEST(ControlWindows, TypedTextIsCheckedHeldAndShownOnLeaving) {
  SpyWindow spy;
  double v = 50;
  int keys = 0;
  auto s = Make<CFxSlider>(spy.hwnd(), EffectSlider(&v, &keys));
  fx::FixedPrompt ok(fx::PromptAnswer::Ok);
  s->SetPrompt(&ok);
  HWND edit = GetDlgItem(s->hwnd(), IDC_FX_EDIT);
  // Setting the text of an edit box makes it notify its parent of the change, so this acts like
  // typing. The refused text leaves the value at 50 and sends nothing.
  SetWindowTextA(edit, "1a");
  EXPECT_EQ(ok.last_text, "Please enter a number.");
  EXPECT_EQ(v, 50);
  SetWindowTextA(edit, "95");
  EXPECT_EQ(v, 90);
  char text[32];
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "95");  // kept until the box is left
  // The focus never really moves in this test, so the notice that the box was left is sent by
  // hand. It is what rewrites the text and sends the commit.
  SendMessageA(s->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_EDIT, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "90");
  // A single value message: neither the refused text nor the rewriting of 95 to 90 reports a
  // change.
  EXPECT_EQ(spy.got, (Messages{Value(7), Commit(7)}));
}

TEST(ControlWindows, OptionsListsAndPictureButtons) {
  SpyWindow spy;
  // Neither 0 nor 1, to show that the box is not checked for just any non-zero value. The click
  // then stores 1.
  uint8_t byte = 2;
  CFxOptionDef od;
  od.SetLabelAndValue("Fields", &byte, 1);
  od.SetRect(0, 0, 219, 15);
  od.SetControlID(20);
  auto option = Make<CFxOption>(spy.hwnd(), od);
  option->UpdateValue();
  HWND check = GetDlgItem(option->hwnd(), IDC_FX_CHECK);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  Click(check);
  EXPECT_EQ(byte, 1);
  EXPECT_EQ(spy.got, (Messages{Value(20), Commit(20)}));

  int keysOn = 0;
  CFxOptionDef sw;
  sw.SetBitmaps(410, 411);
  sw.SetRect(0, 20, 54, 17);
  sw.SetControlID(static_cast<int>(0x80000019u));
  sw.valuePtr = &keysOn;
  sw.valueType = 4;
  auto keysSwitch = Make<CFxOption>(spy.hwnd(), sw);
  EXPECT_STREQ(keysSwitch->Model()->Tip(), "Keyframes.");
  spy.got.clear();
  // The picture switch acts on the press alone, so no release is sent; its command is posted and
  // needs the Pump.
  SendMessageA(GetDlgItem(keysSwitch->hwnd(), IDC_FX_CHECK_PICTURE), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  Pump();
  EXPECT_EQ(keysOn, 1);
  EXPECT_EQ(spy.got.size(), 2u);  // one command: one change and its commit

  const char* items[] = {"Large", "Small", "None"};
  int row = 0;
  CFxComboDef cd;
  cd.SetItems(items, 3, &row, 4, 0);
  cd.SetPicture(436, 54, 18);
  cd.SetRect(0, 40, 219, 18);
  cd.SetControlID(21);
  auto list = Make<CFxCombo>(spy.hwnd(), cd);
  HWND box = GetDlgItem(list->hwnd(), IDC_FX_LIST);
  spy.got.clear();
  // CB_SETCURSEL doesn't notify the parent, so the selection notice has to be sent separately,
  // here and below.
  SendMessageA(box, CB_SETCURSEL, 0, 0);
  SendMessageA(list->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_LIST, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
  EXPECT_TRUE(spy.got.empty());  // the bound line again
  SendMessageA(box, CB_SETCURSEL, 2, 0);
  SendMessageA(list->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_LIST, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(spy.got, (Messages{Value(21), Commit(21)}));
}

TEST(ControlWindows, ColourPickerWritesOnlyNewColours) {
  SpyWindow spy;
  // The bound colour has red in its lowest byte, as a Windows COLORREF does: green is 0x0000FF00
  // and red 0x000000FF. The gradient's stops use the opposite order.
  uint32_t colour = 0x0000FF00;
  int keys = 0;
  CFxColorPickerDef d;
  d.SetValue(&colour, 3);
  d.SetLabelPicture(495, 54, 18);
  d.SetRect(0, 0, 100, 18);
  d.SetControlID(6);
  d.SetKeyState(&keys);
  auto p = Make<CFxColorPicker>(spy.hwnd(), d);
  p->UpdateValue();
  EXPECT_EQ(p->Button().colour, RGB(0, 255, 0));
  // The same number as the spy's value message, but sent to the picker itself, with the new colour
  // in wParam. The second send repeats the colour and must change nothing.
  SendMessageA(p->hwnd(), WM_USER + 1, RGB(255, 0, 0), 0);
  EXPECT_EQ(colour, 0x000000FFu);
  SendMessageA(p->hwnd(), WM_USER + 1, RGB(255, 0, 0), 0);
  EXPECT_EQ(spy.got, (Messages{Value(6), Commit(6)}));

  // A right press while picking restores the colour and sends nothing.
  HWND button = p->Button().hwnd();
  p->Button().StartPicking();
  EXPECT_TRUE(p->Button().Picking());
  EXPECT_EQ(GetCursor(), LoadCursorA(winui::Window::Module(), MAKEINTRESOURCEA(IDCUR_FX_EYEDROPPER)));
  // Plays a colour picked up from the screen, so that the right press has something to undo.
  p->Button().colour = RGB(1, 2, 3);
  SendMessageA(button, WM_RBUTTONDOWN, MK_RBUTTON, 0);
  EXPECT_FALSE(p->Button().Picking());
  EXPECT_EQ(p->Button().colour, RGB(0, 255, 0));
  EXPECT_EQ(spy.got.size(), 2u);
}

TEST(ControlWindows, PictureAndPushButtonsReportTheirCommands) {
  SpyWindow spy;
  CFxBitmapDef title;
  title.SetPicture(468);
  title.SetButton(346, 347, 36);
  title.SetRect(0, 0, 219, 18);
  title.SetControlID(static_cast<int>(0x80000006u));
  auto header = Make<CFxBitmap>(spy.hwnd(), title);
  HWND preset = GetDlgItem(header->hwnd(), IDC_FX_PRESET_BUTTON);
  // No mouse button is down: moving over the button is enough for the pressed look. It takes the
  // capture so that it still hears of the move that leaves it, here to x = -5.
  SendMessageA(preset, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));  // over it: the pressed look
  EXPECT_TRUE(SendMessageA(preset, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(GetCapture(), preset);
  SendMessageA(preset, WM_MOUSEMOVE, 0, MAKELPARAM(-5, 3));  // gone: the normal one
  EXPECT_FALSE(SendMessageA(preset, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_NE(GetCapture(), preset);
  SendMessageA(header->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_PRESET_BUTTON, BN_CLICKED), reinterpret_cast<LPARAM>(preset));
  CFxButtonDef bd;
  bd.SetLabelAndValue("Make these settings the default", nullptr, 0);
  bd.SetControlID(static_cast<int>(0x80000001u));
  bd.SetSecondID(static_cast<int>(0x80000013u));
  bd.SetRect(0, 30, 197, 34);
  auto buttons = Make<CFxButtonControl>(spy.hwnd(), bd);
  HWND clear = GetDlgItem(buttons->hwnd(), IDC_FX_CLEAR);
  EXPECT_TRUE(IsWindowVisible(clear));
  SendMessageA(buttons->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_CLEAR, BN_CLICKED), reinterpret_cast<LPARAM>(clear));
  // Written out rather than built with Value, whose int would be negative for these ids and
  // sign-extend in a 64-bit lParam. The clear button reports the second id, and neither button
  // sends a commit.
  EXPECT_EQ(spy.got, (Messages{{1025, 3, static_cast<LPARAM>(0x80000006u)}, {1025, 3, static_cast<LPARAM>(0x80000013u)}}));
}

// An application that counts the help it is asked for.
class HelpCounter : public winui::Application {
 public:
  // Records the command instead of opening a help window.
  void WinHelp(DWORD_PTR, UINT command) override { commands.push_back(command); }
  std::vector<UINT> commands;
};

TEST(ControlWindows, PictureDoubleClickOpensHelpOnlyWithItsOption) {
  SpyWindow spy;
  HelpCounter app;
  for (int options : {0, 2}) {
    CFxBitmapDef illustration;
    illustration.SetPicture(504);
    illustration.options = options;
    illustration.SetRect(0, 0, 47, 33);
    auto picture = Make<CFxBitmap>(spy.hwnd(), illustration);
    SendMessageA(picture->hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  }
  // One help request over both rounds, and no message to the parent.
  EXPECT_EQ(app.commands, std::vector<UINT>{HELP_FINDER});
  EXPECT_TRUE(spy.got.empty());
}

TEST(ControlWindows, PopupListOffersItsLinesAndRepaintsLater) {
  SpyWindow spy;
  const char* items[] = {"Large", "Medium", "Small"};
  int row = 0;
  CFxComboDef cd;
  cd.SetItems(items, 3, &row, 4, 0);
  cd.SetPicture(436, 54, 18);
  cd.SetPopupMode(1);
  cd.SetControlID(12);
  cd.SetRect(0, 0, 219, 18);
  auto list = Make<CFxCombo>(spy.hwnd(), cd);
  HWND box = GetDlgItem(list->hwnd(), IDC_FX_LIST);
  EXPECT_FALSE(IsWindowVisible(box));
  const RECT closed = list->ClosedBox();
  EXPECT_EQ(std::vector<long>({closed.left, closed.top, closed.right, closed.bottom}),
            std::vector<long>({69, 0, 215, 18}));
  std::vector<std::string> offered;
  int current = -2;
  // Answers in place of the popup menu, which would otherwise wait for a user. The hook gets the
  // lines and the current one and returns the chosen line.
  list->choosePopupLine = [&](const std::vector<std::string>& lines, int now) {
    offered = lines;
    current = now;
    return 2;
  };
  Click(list->hwnd(), 10, 5);  // on the label picture: no menu
  EXPECT_TRUE(offered.empty());
  Click(list->hwnd(), 100, 5);
  EXPECT_EQ(offered, (std::vector<std::string>{"Small", "Medium", "Large"}));  // value 0 is the top line
  EXPECT_EQ(current, 0);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(spy.got, (Messages{Value(12), Commit(12)}));
  // KillTimer succeeds only if the timer exists, so this both proves that it was set and removes
  // it.
  EXPECT_TRUE(KillTimer(box, 1));  // the second repaint was waiting

  row = 1;
  list->UpdateValue();
  EXPECT_EQ(SendMessageA(box, CB_GETCURSEL, 0, 0), 1);
  // Long enough for the repaint timer to run out; Pump then delivers its message.
  Sleep(60);
  Pump();
  EXPECT_FALSE(KillTimer(box, 1));  // it fired and was killed
  // -1 means the menu was closed without a choice: nothing is written and the spy's count stays at
  // 2.
  list->choosePopupLine = [](const std::vector<std::string>&, int) { return -1; };
  Click(list->hwnd(), 100, 5);
  EXPECT_EQ(spy.got.size(), 2u);
}

// A screen of more than 1.9 pixels a dialog unit, then one of more than 1.6.
double VeryLargeFonts(std::span<const uint8_t>) { return 2.0; }
double LargeFonts(std::span<const uint8_t>) { return 1.7; }
double SmallFonts(std::span<const uint8_t>) { return 1.5; }

TEST(ControlWindows, LargeFontScreensGetTheSmallerTemplateFont) {
  SpyWindow spy;
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  struct Case {
    CFxControlWindow::TemplateMeasure measure;
    const char* face;
    int points;
  } cases[] = {
      {VeryLargeFonts, "Microsoft Sans Serif", 6},
      {LargeFonts, "Microsoft Sans Serif", 7},
      {SmallFonts, "MS Sans Serif", 7},  // the template's own
  };
  for (const Case& c : cases) {
    // The measure belongs to the class, not to one window, so it must be set before the controls
    // are made.
    CFxControlWindow::SetTemplateMeasure(c.measure);
    CFxButtonDef bd;
    bd.SetLabelAndValue("Make these settings the default", nullptr, 0);
    bd.SetControlID(static_cast<int>(0x80000001u));
    auto buttons = Make<CFxButtonControl>(spy.hwnd(), bd);
    double value = 1;
    int keys = 0;
    auto slider = Make<CFxSlider>(spy.hwnd(), EffectSlider(&value, &keys));
    for (HWND w : {buttons->hwnd(), slider->hwnd()}) {
      LOGFONTA lf{};
      GetObjectA(reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)), sizeof lf, &lf);
      EXPECT_STREQ(lf.lfFaceName, c.face);
      // Font heights are negative to give the character height, in pixels. At 96 dots an inch, 6
      // points give -8 and 7 points give -9, as MulDiv rounds 9.33.
      EXPECT_EQ(lf.lfHeight, -MulDiv(c.points, dpi, 72)) << c.face << " " << c.points;
    }
  }
  // Back to the default, or the controls of later tests would take the last font measure.
  CFxControlWindow::SetTemplateMeasure(nullptr);
}

TEST(ControlWindows, ShadowBoxHoldsTypedOffsetsAndResetsQuietly) {
  SpyWindow spy;
  double x = 0, y = 0;
  CFxShadowDef d;
  d.xValue = &x;
  d.yValue = &y;
  d.valueType = 8;
  d.controlID = 30;
  d.xID = 31;
  d.yID = 32;
  d.rect.Set(0, 0, 140, 40);
  auto* made = MakeWindowControl(FxCtlShadow);
  ASSERT_NE(made, nullptr);
  std::unique_ptr<CFxControl> owner(made);
  // The factory returns the base type. The cast is unchecked, so it relies on this kind making a
  // CFxShadow.
  auto* shadow = static_cast<CFxShadow*>(made);
  ASSERT_TRUE(shadow->CreateFromDef(spy.hwnd(), &d));
  shadow->UpdateValue();
  HWND reset = GetDlgItem(shadow->hwnd(), IDC_FX_RESET);
  EXPECT_NE(SendMessageA(reset, BM_GETIMAGE, IMAGE_ICON, 0), 0);  // the generator's icon
  SendMessageA(shadow->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_RESET, BN_CLICKED), reinterpret_cast<LPARAM>(reset));
  EXPECT_TRUE(spy.got.empty());  // already at 0, 0
  HWND edit = GetDlgItem(shadow->hwnd(), IDC_FX_X_EDIT);
  SetWindowTextA(edit, "1.5");
  // A typed offset is held to 1 as it is typed, while the text is corrected only on leaving the
  // box.
  EXPECT_EQ(x, 1.0);
  SendMessageA(shadow->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_X_EDIT, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
  char text[16];
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "1.00");
  // The change goes out under the x offset's id 31, the commit under the control's id 30.
  EXPECT_EQ(spy.got, (Messages{Value(31), Commit(30)}));
}

TEST(ControlWindows, SmallSliderTurnsItsWheelWithoutCommits) {
  SpyWindow spy;
  double v = 50;
  int keys = 0;
  CFxSSliderDef d;
  d.SetValueAndRange("Turn", &v, 8, 0, 100, 10, 90);
  d.SetLayout(2, 40, 0);
  d.SetRect(0, 0, 200, 18);
  d.SetControlID(9);
  d.SetKeyState(&keys);
  std::unique_ptr<CFxControl> made(MakeWindowControl(FxCtlSmallSlider));
  ASSERT_NE(made, nullptr);
  auto* s = static_cast<CFxSSlider*>(made.get());
  ASSERT_TRUE(s->CreateFromDef(spy.hwnd(), &d));
  RECT r;
  GetWindowRect(s->hwnd(), &r);
  // Lets the right click act without a question. On this slider a click away from any LED counts
  // too, which the larger slider ignores.
  s->SetOptions(1, 0);
  SendMessageA(s->hwnd(), WM_CONTEXTMENU, 0, MAKELPARAM(r.right - 3, r.top + 3));  // anywhere on it
  EXPECT_EQ(spy.got, (Messages{Key(9, 3), Commit(0)}));
  spy.got.clear();
  HWND wheel = GetDlgItem(s->hwnd(), IDC_FX_TRACK);
  RECT c;
  GetClientRect(wheel, &c);
  SendMessageA(wheel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right / 2, c.bottom / 2));
  SendMessageA(wheel, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.right * 3, c.bottom / 2));
  Pump();
  SendMessageA(wheel, WM_LBUTTONUP, 0, MAKELPARAM(c.right * 3, c.bottom / 2));
  Pump();
  EXPECT_EQ(v, 90);  // the wheel stops at the upper limit
  // The press on the middle changes nothing and the drag gives one value. The release sends no
  // commit, unlike the larger slider's.
  EXPECT_EQ(spy.got, (Messages{Value(9)}));
  HWND edit = GetDlgItem(s->hwnd(), IDC_FX_EDIT);
  SetWindowTextA(edit, "20");
  EXPECT_EQ(v, 20);
  for (const Message& m : spy.got) EXPECT_NE(m.msg, 1031u);
}

TEST(ControlWindows, MaskEditTypesATimeCode) {
  SpyWindow spy;
  fxwidgets::CMaskEdit edit;
  ASSERT_TRUE(edit.CreateEx(0, "EDIT", "00:00:00", WS_CHILD | WS_VISIBLE, 4, 4, 80, 18, spy.hwnd(), 100));
  edit.SetMask("00:00:00", "__:__:__", nullptr);
  edit.SetTimecode(1, 25);
  edit.SetSel(0, 0);
  // The first five digits fill 12:34:2, with the caret stepping over the colons. Then 5 would make
  // frame 25, where 24 is the last, so the 4 takes that place.
  for (char c : std::string("12342549")) SendMessageA(edit.hwnd(), WM_CHAR, static_cast<WPARAM>(c), 0);
  EXPECT_EQ(edit.Text(), "12:34:24");  // the 5 refused at 25 frames a second, the 9 past the end
}

// The timer messages are sent by hand and the queue is never pumped, so the steps don't depend on
// real time.
TEST(ControlWindows, RangeSliderRepeatsAPageAfterItsDelay) {
  SpyWindow spy;
  fxwidgets::CRSlider r;
  ASSERT_TRUE(r.CreateEx(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | TBS_ENABLESELRANGE, 4, 4, 232, 20, spy.hwnd(), 101));
  r.SetUp();
  r.SetRange(0, 2000, false);
  r.SetPageSize(100);
  r.SetSelection(500, 1500);
  auto start = [&] { return static_cast<int>(SendMessageA(r.hwnd(), TBM_GETSELSTART, 0, 0)); };
  SendMessageA(r.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 10));  // on the channel before the thumb
  // The press itself moves the selection by one page of 100, before any timer tick.
  EXPECT_EQ(start(), 400);
  for (int tick = 0; tick < 10; ++tick) SendMessageA(r.hwnd(), WM_TIMER, 1, 0);
  EXPECT_EQ(start(), 400);  // the first delay
  // The eleventh tick is the first to repeat the step; the ten before it only count down.
  SendMessageA(r.hwnd(), WM_TIMER, 1, 0);
  EXPECT_EQ(start(), 300);
  SendMessageA(r.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(30, 10));
  SendMessageA(r.hwnd(), WM_TIMER, 1, 0);
  EXPECT_EQ(start(), 300);  // released: no more steps
  int a = 0, b = 0;
  // Both ends moved by two pages, from 500 and 1500 to 300 and 1300. Measured from the top of the
  // range that is 2000 - 1300 = 700 and 2000 - 300 = 1700.
  r.GetSelectionReversed(&a, &b);
  EXPECT_EQ(a, 700);
  EXPECT_EQ(b, 1700);
}

TEST(ControlWindows, MenuButtonPostsPressesAndRightClicks) {
  SpyWindow spy;
  std::vector<WPARAM> commands;
  spy.OnMessage(WM_COMMAND, [&](WPARAM wp, LPARAM) {
    commands.push_back(wp);
    return 0;
  });
  fxwidgets::CFxMenuButton b;
  ASSERT_TRUE(b.CreateEx(0, "BUTTON", "Value", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 4, 4, 60, 20, spy.hwnd(), 77));
  SendMessageA(b.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageA(b.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  SendMessageA(b.hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(b.hwnd()), 0);
  Pump();
  // The low word is the button's id and the high word the code. Exactly two commands may arrive; a
  // plain button's click on release would be a third.
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(77, 5), MAKEWPARAM(77, 0)}));  // no click of its own
}

TEST(ControlWindows, VeskerPickerDragsTypesAndChoosesFiles) {
  SpyWindow spy(400, 300);
  VeskerBinding b;
  std::unique_ptr<CFxControl> made(MakeWindowControl(FxCtlVeskerPicker));  // kind 7
  EXPECT_NE(dynamic_cast<CFxVeskerPicker*>(made.get()), nullptr);
  auto p = Make<CFxVeskerPicker>(spy.hwnd(), b.def);
  p->UpdateValue();
  EXPECT_EQ(ItemText(p->hwnd(), IDC_FX_VESKER_X_EDIT), "0.50");
  EXPECT_EQ(ItemText(p->hwnd(), IDC_FX_VESKER_FILE), "Default");
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(p->hwnd(), IDC_FX_VESKER_INVERT)));
  const PixelRect r = p->Model()->PreviewRect();
  EXPECT_EQ(std::vector<int>({r.x, r.y, r.w, r.h}), std::vector<int>({2, 70, 128, 96}));

  // The middle of the preview, 2 + 64 = 66 and 70 + 48 = 118.
  const int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  SendMessageA(p->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, cy));
  SendMessageA(p->hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cx + 1, cy));
  SendMessageA(p->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(cx + 1, cy));
  // The preview is 128 pixels wide for 2048 units, so one pixel is 16 units or 0.0078125. That
  // makes 0.5078125, which a double holds exactly and the box shows as 0.51.
  EXPECT_EQ(b.x, 0.5 + 16.0 / 2048);
  EXPECT_EQ(ItemText(p->hwnd(), IDC_FX_VESKER_X_EDIT), "0.51");
  SendMessageA(p->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_VESKER_CENTRE, BN_CLICKED), 0);
  EXPECT_EQ(b.x, 0.5);
  SendMessageA(p->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_VESKER_CENTRE, BN_CLICKED), 0);  // centred: nothing
  // The drag was level and centring found y already at 0.5, so id 43 never appears. The second
  // centring sends nothing.
  EXPECT_EQ(spy.got, (Messages{Value(42), Commit(40), Value(42), Commit(40)}));

  spy.got.clear();
  HWND rotation = GetDlgItem(p->hwnd(), IDC_FX_VESKER_R_EDIT);
  SetWindowTextA(rotation, "99999");
  // Rotation typed beyond the limit is held to 36000 at once; the box shows this only after it is
  // left.
  EXPECT_EQ(b.rotation, 36000);
  SendMessageA(p->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_VESKER_R_EDIT, EN_KILLFOCUS), reinterpret_cast<LPARAM>(rotation));
  EXPECT_EQ(ItemText(p->hwnd(), IDC_FX_VESKER_R_EDIT), "36000");
  Click(GetDlgItem(p->hwnd(), IDC_FX_VESKER_FLIP_H));
  Pump();
  EXPECT_EQ(b.switches[0], 1);
  EXPECT_EQ(spy.got, (Messages{Value(44), Commit(40), Value(45), Commit(40)}));

  spy.got.clear();
  fx::FixedPrompt ok(fx::PromptAnswer::Ok);
  p->SetPrompt(&ok);
  // The hook replaces the file dialog. A path that doesn't exist brings up the message and leaves
  // the bound path alone.
  p->chooseFile = [] { return std::string("c:\\nowhere\\gone.bmp"); };
  SendMessageA(p->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_VESKER_FILE, BN_CLICKED), 0);
  EXPECT_EQ(ok.last_text, "File not found!");
  EXPECT_STREQ(b.path, "");
  const std::string there = TempFile("ripples.vkg");
  p->chooseFile = [&there] { return there; };
  // The second file button leads to the same choice as the first. The picker stores the full path
  // but shows only the file name.
  SendMessageA(p->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_VESKER_FILE_KEY, BN_CLICKED), 0);
  EXPECT_EQ(std::string(b.fullPath), there);
  EXPECT_EQ(ItemText(p->hwnd(), IDC_FX_VESKER_FILE), "ripples.vkg");
  EXPECT_EQ(spy.got, (Messages{Value(41), Commit(40)}));

  // The X LED of a static parameter makes it keyframed; the rotation's deselects.
  spy.got.clear();
  SendMessageA(p->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_VESKER_X_LED, STN_CLICKED), 0);
  SendMessageA(p->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_VESKER_R_LED, STN_CLICKED), 0);
  EXPECT_EQ(spy.got, (Messages{Key(42, 3), Commit(0), Key(44, 2)}));
  std::remove(there.c_str());
}

TEST(ControlWindows, VeskerPickerStartsTheLibraryAndClosesIt) {
  SpyWindow spy(400, 300);
  const std::string program = TempFile("Zadure.exe");
  const std::string saved = FxProgramFolder;
  // Cuts off the separator along with the name, so the folder has no backslash at its end and
  // paths below it are joined with one.
  FxProgramFolder = program.substr(0, program.size() - std::strlen("\\Zadure.exe"));
  FakeLink* link = nullptr;
  int exits = 0;
  // Must be in place before the picker is made, since the picker gets its link while it is being
  // created. The picker owns the link; the raw pointer is for the test and is valid only until the
  // picker is gone.
  SetVeskerLinkFactory([&link, &exits](HWND) -> std::unique_ptr<VeskerLibraryLink> {
    auto l = std::make_unique<FakeLink>();
    l->exits = &exits;
    link = l.get();
    return l;
  });
  VeskerBinding b;
  // Without a bound value the invert switch has nothing to set, and the picker hides it.
  b.def.invertValue = nullptr;
  auto p = Make<CFxVeskerPicker>(spy.hwnd(), b.def);
  ASSERT_NE(link, nullptr);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(p->hwnd(), IDC_FX_VESKER_INVERT)));
  SendMessageA(p->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_VESKER_FILE, BN_CLICKED), 0);
  ASSERT_EQ(link->started, std::vector<std::string>{""});
  const std::string chosen = FxProgramFolder + "\\veskers\\wave.vkg";
  // Plays the library's report of a chosen file. The program folder is stored as a token in place
  // of its real path. The test never creates wave.vkg, so a file named by the library is taken
  // without being found on disk.
  link->notice(0, chosen);
  EXPECT_STREQ(b.path, "<RAVodira>\\veskers\\wave.vkg");
  EXPECT_EQ(ItemText(p->hwnd(), IDC_FX_VESKER_FILE), "wave.vkg");
  link->notice(1, chosen);
  link->notice(2, chosen);
  // The three notices 0, 1 and 2 together give two values and a single commit.
  EXPECT_EQ(spy.got, (Messages{Value(41), Value(41), Commit(40)}));
  p.reset();  // closing the picker asks the program to close, once
  EXPECT_EQ(exits, 1);
  // The factory and the folder are shared by later tests, so both are put back.
  SetVeskerLinkFactory({});
  FxProgramFolder = saved;
  std::remove(program.c_str());
}

TEST(ControlWindows, GradientPickerColoursArrowsAndOpacity) {
  SpyWindow spy;
  GradientBinding b;
  std::unique_ptr<CFxControl> made(MakeWindowControl(FxCtlGradientPicker));  // kind 11
  ASSERT_TRUE(made && made->CreateFromDef(spy.hwnd(), &b.def));
  auto* g = dynamic_cast<CFxColorGradientPicker*>(made.get());
  ASSERT_NE(g, nullptr);
  g->UpdateValue();
  EXPECT_EQ(g->Button().colour, RGB(0, 255, 0));  // colour stop 2 is selected at first
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(g->hwnd(), IDC_FX_GRADIENT_COLOR_LINK)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(g->hwnd(), IDC_FX_GRADIENT_OPACITY_LINK)));
  // 64 is 0x40, the top byte of stops[5]: the opacity stop that goes with colour stop 2.
  EXPECT_EQ(ItemText(g->hwnd(), IDC_FX_GRADIENT_OPACITY_EDIT), "64");
  SendMessageA(g->hwnd(), WM_USER + 1, RGB(0, 255, 0), 0);
  EXPECT_TRUE(spy.got.empty());
  SendMessageA(g->hwnd(), WM_USER + 1, RGB(255, 0, 0), 0);
  // The message carries red in the lowest byte, but the stop keeps it above green and blue, so
  // RGB(255, 0, 0) is stored as FF0000 under the unchanged opacity FF.
  EXPECT_EQ(b.stops[2].color, 0xFFFF0000u);
  EXPECT_EQ(spy.got, (Messages{Value(50), Commit(50)}));

  // The left arrow hands stop 2's colour to stop 1 and on to stop 0.
  const GradientPickerModel& m = *g->Model();
  spy.got.clear();
  // The arrow's place is computed from the model's own left and top edges, so the click follows a
  // change of layout.
  SendMessageA(g->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(m.L() - 4, m.T() - 3));
  SendMessageA(g->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(m.L() - 4, m.T() - 3));
  EXPECT_EQ(m.SelectedColourStop(), 1);
  EXPECT_EQ(b.stops[0].color & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(spy.got, (Messages{Value(50), Commit(50)}));

  spy.got.clear();
  HWND box = GetDlgItem(g->hwnd(), IDC_FX_GRADIENT_OPACITY_EDIT);
  SetWindowTextA(box, "300");
  // The arrow moved the selection to colour stop 1, so the box now writes to stops[4]. 300 is held
  // to 255, the most its byte can take.
  EXPECT_EQ(b.stops[4].color >> 24, 255u);  // opacity stop 1 follows the selection of the arrow
  SendMessageA(g->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FX_GRADIENT_OPACITY_EDIT, EN_KILLFOCUS), reinterpret_cast<LPARAM>(box));
  EXPECT_EQ(ItemText(g->hwnd(), IDC_FX_GRADIENT_OPACITY_EDIT), "255");
  HWND slider = GetDlgItem(g->hwnd(), IDC_FX_GRADIENT_SLIDER);
  // Setting the position doesn't notify the parent, so the end of the scroll is sent by hand.
  // Position 100 is opacity 100.
  SendMessageA(slider, TBM_SETPOS, TRUE, 100);
  SendMessageA(g->hwnd(), WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(slider));
  EXPECT_EQ(b.stops[4].color >> 24, 100u);
  EXPECT_EQ(ItemText(g->hwnd(), IDC_FX_GRADIENT_OPACITY_EDIT), "100");
  // Typing then leaving the box, and the scroll's end, each give one value and one commit.
  EXPECT_EQ(spy.got, (Messages{Value(50), Commit(50), Value(50), Commit(50)}));
}

TEST(ControlWindows, GeneratedCursorsAndIconsLoad) {
  for (int id : {IDCUR_FX_EYEDROPPER, IDCUR_FX_TURN, IDCUR_FX_STOP_DRAG})
    EXPECT_NE(LoadCursorA(winui::Window::Module(), MAKEINTRESOURCEA(id)), nullptr) << id;
  HICON reset = static_cast<HICON>(
      LoadImageA(winui::Window::Module(), MAKEINTRESOURCEA(IDI_FX_RESET), IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(reset, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(reset, &info));
  // Zeroed so that the width check also fails for an icon without a colour bitmap.
  BITMAP colour{};
  GetObjectA(info.hbmColor, sizeof colour, &colour);
  EXPECT_EQ(colour.bmWidth, 16);
  // GetIconInfo hands out copies of both bitmaps, which the caller must delete apart from the
  // icon. The cursors above are shared by the system and are not destroyed.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(reset);
}

TEST(ControlWindows, CreateAndDestroyLeakNoGdiObject) {
  SpyWindow spy;
  double v = 5;
  int keys = 1;
  uint32_t colour = 0xFF;
  // Counted after the parent exists, so that its own objects don't show up as a difference.
  const long before = winui::GetLiveCounts().gdi_objects;
  const DWORD systemBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  // The controls and their bindings live inside the loop body, so each round destroys them before
  // the next begins. Each binding is declared before its picker and outlives it.
  for (int round = 0; round < 5; ++round) {
    auto s = Make<CFxSlider>(spy.hwnd(), EffectSlider(&v, &keys));
    CFxColorPickerDef d;
    d.SetValue(&colour, 3);
    d.SetLabelPicture(495, 54, 18);
    d.SetKeyState(&keys);
    auto p = Make<CFxColorPicker>(spy.hwnd(), d);
    double sx = 0.5, sy = 0;
    CFxShadowDef sd;
    sd.xValue = &sx;
    sd.yValue = &sy;
    sd.valueType = 8;
    auto sp = Make<CFxShadow>(spy.hwnd(), sd);
    VeskerBinding vb;
    auto vp = Make<CFxVeskerPicker>(spy.hwnd(), vb.def);
    GradientBinding gb;
    auto gp = Make<CFxColorGradientPicker>(spy.hwnd(), gb.def);
    s->UpdateValue();
    p->UpdateValue();
    vp->UpdateValue();
    gp->UpdateValue();
    // Runs what the updates left in the queue, painting included, so objects made while drawing
    // are counted as well.
    Pump();
  }
  EXPECT_EQ(winui::GetLiveCounts().gdi_objects, before);
  if (systemBefore) {
    // The process-wide count can also move for objects Windows keeps for itself, hence the margin
    // of 4. Five rounds still exceed it if each leaks a single object. A first reading of 0 gives
    // nothing to compare with, and the check is skipped.
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), systemBefore + 4);
  }
}

// Every control kind on one page, the LEDs in their three states, saved as a
// picture for a person to judge (FX_CONTROLS_PICTURE names the file).
TEST(ControlWindows, TestDialogPicture) {
  SpyWindow page(640, 280);
  SetWindowTextA(page.hwnd(), "Parameter controls");
  double values[3] = {25, 50, 75};
  int keys[3] = {0, 1, 3 | 4};  // static; keyframed; selected with a key here
  std::vector<std::unique_ptr<CFxControlWindow>> controls;
  const int pictures[3] = {429, 435, 460};
  for (int i = 0; i < 3; ++i) {
    CFxSliderDef d = EffectSlider(&values[i], &keys[i]);
    d.SetBitmap(pictures[i]);
    // Rows 19 pixels apart for controls 18 high, at 24, 43 and 62, which leaves a line of one
    // pixel between them.
    d.SetRect(4, 24 + 19 * i, 219, 18);
    controls.push_back(Make<CFxSlider>(page.hwnd(), d));
  }
  CFxBitmapDef title;
  title.SetPicture(468);
  title.SetButton(346, 347, 36);
  title.SetRect(4, 4, 219, 18);
  controls.push_back(Make<CFxBitmap>(page.hwnd(), title));
  CFxBitmapDef rule;
  rule.SetPicture(381);
  rule.pictureMode = 2;
  rule.SetRect(14, 84, 197, 2);
  controls.push_back(Make<CFxBitmap>(page.hwnd(), rule));
  const char* items[] = {"Large", "Medium", "Small"};
  int row = 1;
  CFxComboDef cd;
  cd.SetItems(items, 3, &row, 4, 0);
  cd.SetPicture(436, 54, 18);
  cd.SetRect(4, 90, 219, 18);
  controls.push_back(Make<CFxCombo>(page.hwnd(), cd));
  uint32_t colour = 0x3050E0;
  CFxColorPickerDef pd;
  pd.SetValue(&colour, 3);
  pd.SetLabelPicture(495, 54, 18);
  pd.SetRect(4, 110, 100, 18);
  pd.SetKeyState(&keys[1]);
  controls.push_back(Make<CFxColorPicker>(page.hwnd(), pd));
  int on = 1, off = 0;
  CFxOptionDef o1;
  o1.SetLabelAndValue("Fields", &on, 4);
  o1.SetBitmaps(503, 502);
  o1.SetRect(20, 132, 100, 15);
  controls.push_back(Make<CFxOption>(page.hwnd(), o1));
  CFxOptionDef o2;
  o2.SetLabelAndValue("Filter only", &off, 4);
  o2.SetBitmaps(503, 502);
  o2.SetRect(120, 132, 100, 15);
  controls.push_back(Make<CFxOption>(page.hwnd(), o2));
  CFxOptionDef sw;
  sw.SetBitmaps(410, 411);
  sw.SetControlID(static_cast<int>(0x80000019u));
  sw.SetRect(240, 4, 54, 17);
  sw.valuePtr = &on;
  sw.valueType = 4;
  controls.push_back(Make<CFxOption>(page.hwnd(), sw));
  // Used here as a plain caption: it has text and a font but no bound value.
  CFxTexturePickerDef caption;
  caption.SetLabel("Keyframes");
  caption.fontSize = 11;
  caption.fontFace = "Arial";
  caption.bold = 1;
  caption.SetRect(298, 4, 80, 17);
  controls.push_back(Make<CFxTexturePicker>(page.hwnd(), caption));
  CFxButtonDef bd;
  bd.SetLabelAndValue("Make these settings the default", nullptr, 0);
  bd.SetControlID(static_cast<int>(0x80000001u));
  bd.SetSecondID(static_cast<int>(0x80000013u));
  bd.SetRect(240, 30, 197, 34);
  controls.push_back(Make<CFxButtonControl>(page.hwnd(), bd));
  // Given no range, layout or picture, to show the slider's plain text form beside the ones above.
  CFxSliderDef textSlider;
  double amount = 12.5;
  textSlider.SetValue("Amount", &amount, 8);
  textSlider.SetRect(240, 70, 200, 36);
  textSlider.SetKeyState(&keys[0]);
  controls.push_back(Make<CFxSlider>(page.hwnd(), textSlider));
  CFxSSliderDef wheel;
  double turn = 40;
  wheel.SetValueAndRange("Turn", &turn, 8, 0, 100, 0, 100);
  wheel.SetLayout(2, 40, 0);
  wheel.SetRect(240, 112, 200, 18);
  wheel.SetKeyState(&keys[1]);
  controls.push_back(Make<CFxSSlider>(page.hwnd(), wheel));
  int popupRow = 2;
  CFxComboDef popup;
  popup.SetItems(items, 3, &popupRow, 4, 0);
  popup.SetPicture(486, 54, 18);
  popup.SetPopupMode(1);
  popup.SetRect(4, 170, 219, 18);
  controls.push_back(Make<CFxCombo>(page.hwnd(), popup));
  double offsetX = 0.25, offsetY = -0.5;
  CFxShadowDef offset;
  offset.xValue = &offsetX;
  offset.yValue = &offsetY;
  offset.valueType = 8;
  offset.xPictureID = 432;
  offset.yPictureID = 433;
  offset.pictureWidth = 54;
  offset.pictureHeight = 18;
  offset.keyLeds = 1;
  offset.xKeyState = &keys[1];
  offset.yKeyState = &keys[0];
  offset.rect.Set(4, 194, 219, 40);
  controls.push_back(Make<CFxShadow>(page.hwnd(), offset));
  GradientBinding gradient;
  gradient.def.rect.Set(240, 136, 200, 64);
  gradient.def.labelText = " Color";
  gradient.def.labelBackgroundColour = RGB(240, 196, 196);
  controls.push_back(Make<CFxColorGradientPicker>(page.hwnd(), gradient.def));
  VeskerBinding vesker;
  // Changed after the binding was built: the definition holds the address, so the picker still
  // reads 0.7.
  vesker.x = 0.7;
  vesker.rotation = 30;
  vesker.def.SetRect(460, 4, 161, 190);
  controls.push_back(Make<CFxVeskerPicker>(page.hwnd(), vesker.def));
  // Done once everything is made, so that each control shows its bound value before the Pump
  // paints the page.
  for (auto& c : controls) c->UpdateValue();
  Pump();
  const char* out = std::getenv("FX_CONTROLS_PICTURE");
  // An empty variable counts as unset and gives the default name in the current folder.
  const std::string path = out && *out ? out : "controls_dialog.png";
  EXPECT_TRUE(winui::SaveWindowPicture(page.hwnd(), path));
}

}  // namespace
}  // namespace fxeditor
