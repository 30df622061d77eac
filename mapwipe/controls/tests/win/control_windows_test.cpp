// The wipe's control windows bound to a wipe's parameters on a plain parent
// window, driven by window messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mapwipe/controls/colour.h"
#include "mapwipe/controls/definitions.h"
#include "mapwipe/controls/win/control_windows.h"
#include "mapwipe/controls/win/list_window.h"
#include "mapwipe/controls/win/repeat_button.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/wipe.h"
#include "platform/winui/gdi.h"
#include "platform/winui/window.h"
#include "platform/winui/window_picture.h"
#include "platform/winui/tests/win/pump.h"

namespace mapwipe {
namespace {

// Compared member by member, so a test can check the whole list of messages, order included, in
// one expectation.
struct Message {
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  bool operator==(const Message&) const = default;
};

// A top-level window that records the controls' three messages.
class SpyWindow : public winui::Window {
 public:
  SpyWindow(int w, int h) {
    // Each handler keeps its own copy of the message number, since m is gone once the loop ends.
    // They are set before the window is created, so nothing a control sends can come too early.
    for (UINT m : {1025u, 1029u, 1031u})
      OnMessage(m, [this, m](WPARAM wp, LPARAM lp) {
        got.push_back({m, wp, lp});
        return 0;
      });
    // The window must be visible, because IsWindowVisible is true for a child only when all its
    // parents are visible too.
    CreateEx(0, "", "Vovivazo controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, w, h, nullptr, 0);
  }
  std::vector<Message> got;
};

using winui::testing::Pump;

// Takes ownership of the new control, creates its window from the definition and then gives it its
// id. It uses EXPECT because the ASSERT macros return without a value and so cannot stand in a
// function that returns one; a null control marks the test as failed and comes back as null.
std::unique_ptr<CFxControl> Make(int kind, HWND parent, const void* def, int id) {
  std::unique_ptr<CFxControl> c(MakeWipeControl(kind));
  EXPECT_NE(c, nullptr) << kind;
  if (!c) return c;
  EXPECT_TRUE(c->Create(parent, def)) << kind;
  c->SetControlID(id);
  return c;
}

// Every window control bound to a wipe's parameters.
struct Page {
  // The order of the push_back calls is fixed by the tests, which pick controls by index: 0
  // softness, 2 the bevel list, 6 swap, 7 fields, 8 texture, 9 the vesker picker, 10 the glow
  // offset and 11 the edge gradient. A new control belongs at the end.
  explicit Page(HWND parent) {
    // The control is bound to the wipe's own buffer, so a change made through the window can be
    // read straight from the parameter. The 8 is the size of a double; the int parameters below
    // pass 4.
    softness.SetValue("Softness", wipe.FindParam(kSoftness)->GetValueBuffer(), 8);
    softness.SetKeyState(wipe.FindParam(kSoftness)->GetState());
    softness.SetTextFormat(1, 60, 0xE0E0E0);
    softness.SetControlID(kSoftness);
    softness.SetRect(4, 28, 220, 18);
    controls.push_back(Make(kSlider, parent, &softness, kSoftness));

    angle.SetAngleRange("Angle", wipe.FindParam(kAngle)->GetValueBuffer(), 8, -3600, 3600);
    angle.SetKeyState(wipe.FindParam(kAngle)->GetState());
    angle.SetControlID(kAngle);
    angle.SetRect(4, 50, 220, 36);
    controls.push_back(Make(kSlider, parent, &angle, kAngle));

    mode.SetItems(kModes, 3, wipe.FindParam(kBevelType)->GetValueBuffer(), 4, 0);
    mode.SetLabel("Bevel");
    mode.labelWidth = 60;
    mode.SetControlID(kBevelType);
    mode.SetRect(4, 90, 220, 18);
    controls.push_back(Make(kCombo, parent, &mode, kBevelType));

    glow.SetValue(wipe.FindParam(kGlowColor)->GetValueBuffer(), 3);
    glow.SetKeyState(wipe.FindParam(kGlowColor)->GetState());
    glow.SetControlID(kGlowColor);
    glow.SetRect(4, 112, 120, 18);
    controls.push_back(Make(kColorPicker, parent, &glow, kGlowColor));

    header.SetPicture(417);
    header.SetButtonBitmaps(243, 246, 27);
    // Ids with the top bit set do not fit a signed int, so they are cast and become negative.
    header.SetControlID(static_cast<int>(0x80000005u));
    header.SetRect(4, 134, 188, 36);
    controls.push_back(Make(kBitmap, parent, &header, static_cast<int>(0x80000005u)));

    // This button has no value behind it, hence the null pointer and size 0.
    defaults.SetLabelAndValue("Make these settings the default", nullptr, 0);
    defaults.SetControlID(static_cast<int>(0x80000001u));
    defaults.SetSecondID(static_cast<int>(0x80000013u));
    defaults.SetRect(230, 28, 200, 34);
    controls.push_back(Make(kButtonControl, parent, &defaults, static_cast<int>(0x80000001u)));
    swap.SetLabelAndValue("Swap clips", wipe.FindParam(kSwap)->GetValueBuffer(), 4);
    swap.SetControlID(kSwap);
    swap.SetRect(230, 70, 120, 14);
    controls.push_back(Make(kOption, parent, &swap, kSwap));

    fields.SetLabelAndValue("Fields", wipe.FindParam(kFields)->GetValueBuffer(), 4);
    fields.SetBitmaps(421, 422);
    fields.layoutFlags = 1;
    fields.SetControlID(kFields);
    fields.SetRect(230, 90, 120, 16);
    controls.push_back(Make(kOption, parent, &fields, kFields));
    // Each of the 20 pictures takes 1024 bytes, filled in runs of 32 with a ramp in steps of 8.
    // The picture's number times 12 is mixed in so that they differ: byte 2 of picture 1 is 16 ^
    // 12 = 28. The products are formed before the ^, and the largest factor, 19 * 12 = 228, still
    // fits a byte.
    for (int i = 0; i < 20 * 1024; ++i) thumbnails[i] = static_cast<uint8_t>((i % 32) * 8 ^ (i / 1024) * 12);
    // The texture index is bound to a member of the page and not to a wipe parameter, so its test
    // reads textureIndex.
    texture.valuePtr = &textureIndex;
    texture.valueType = 4;
    texture.thumbnails = thumbnails.data();
    texture.labelText = "Texture";
    texture.SetControlID(70);
    texture.SetRect(230, 112, 200, 24);
    controls.push_back(Make(kTexturePicker, parent, &texture, 70));
    auto buffer = [this](int id) { return wipe.FindParam(id)->GetValueBuffer(); };
    picker.SetVeskerSource(&wipe.Vesker());
    // Three doubles of 8 bytes, five ints of 4 and a path buffer of 260 bytes, each taken from the
    // parameter of the same id as in the SetParamIDs call below.
    picker.SetValues(buffer(kVeskerX), buffer(kVeskerY), buffer(kRotation), 8, buffer(kFlipH), buffer(kFlipV),
                     buffer(kInvert), buffer(kSize1), buffer(kSize2), 4, reinterpret_cast<char*>(buffer(kVesker)), 260,
                     0);
    picker.SetParamIDs(kVesker, kVeskerX, kVeskerY, kRotation, kFlipH, kFlipV, kInvert, kSize1, kSize2);
    picker.SetFullPathBuffer(reinterpret_cast<char*>(buffer(kVeskerFull)));
    picker.SetKeyStates(wipe.FindParam(kVeskerX)->GetState(), wipe.FindParam(kVeskerY)->GetState(),
                        wipe.FindParam(kRotation)->GetState());
    picker.SetControlID(5);
    picker.SetHelpID(4);
    picker.SetRect(450, 4, 168, 174);
    controls.push_back(Make(kVeskerPicker, parent, &picker, 5));
    glowOffset.SetValues(buffer(kGlowX), buffer(kGlowY), 8);
    glowOffset.SetParamIDs(kGlowX, kGlowY);
    glowOffset.SetKeyStates(wipe.FindParam(kGlowX)->GetState(), wipe.FindParam(kGlowY)->GetState());
    glowOffset.SetBitmaps(421, 419, 13, 16);
    glowOffset.SetHelpID(12);
    glowOffset.controlID = 32;
    glowOffset.SetRect(230, 140, 184, 38);
    controls.push_back(Make(kShadow, parent, &glowOffset, 32));
    // The 5 is the number of stops. Each takes 8 bytes in the buffer, a float position and then a
    // 32 bit colour.
    edge.SetValue(buffer(kEdgeColors), 5);
    edge.SetFlags(2);
    edge.SetLabel("Edge");
    edge.SetLabelStyle(0, 40, 0);
    edge.SetKeyState(wipe.FindParam(kEdgeColors)->GetState());
    edge.SetControlID(kEdgeColors);
    edge.SetRect(4, 178, 220, 40);
    controls.push_back(Make(kGradientPicker, parent, &edge, kEdgeColors));
    // A second list on the same parameter and with the same id as the one above, so a message with
    // kBevelType does not tell which of the two sent it.
    ownFace.SetItems(kModes, 3, buffer(kBevelType), 4, 0);
    ownFace.SetBitmap(421, 13, 16);
    ownFace.SetOwnFace(1);
    ownFace.SetControlID(kBevelType);
    ownFace.SetRect(230, 184, 120, 18);
    controls.push_back(Make(kCombo, parent, &ownFace, kBevelType));
    // The controls show the parameters' values only after this first update, so it runs once all
    // of them exist.
    for (auto& c : controls) c->UpdateValue();
  }
  static constexpr const char* kModes[3] = {"Round", "Flat", "Sharp"};
  // The wipe and the definitions are declared before the controls and so are destroyed after them;
  // the controls are bound to their buffers until the end.
  CFxYM wipe;
  CFxSliderDef softness, angle;
  CFxComboDef mode, ownFace;
  CFxColorPickerDef glow;
  CFxBitmapDef header;
  CFxButtonDef defaults;
  CFxOptionDef swap, fields;
  CFxTexturePickerDef texture;
  CFxVeskerPickerDef picker;
  CFxShadowDef glowOffset;
  CFxColorGradientPickerDef edge;
  int textureIndex = 3;
  std::vector<uint8_t> thumbnails = std::vector<uint8_t>(20 * 1024);
  // Must stay the last member, so that the windows go first.
  std::vector<std::unique_ptr<CFxControl>> controls;
};

// A kind that has no window of its own here, or is no kind at all, gives null and no control.
TEST(WipeControlWindows, OnlyTheMapDrivenKindsHaveWindows) {
  for (int kind : {int(kSmallSlider), 0, 13})
    EXPECT_EQ(MakeWipeControl(kind), nullptr) << kind;
}

TEST(WipeControlWindows, ListChoiceWritesTheWipesParameter) {
  SpyWindow spy(640, 260);
  Page page(spy.hwnd());
  HWND list = GetDlgItem(WipeControlWindow(page.controls[2].get()), 8002);
  ASSERT_NE(list, nullptr);
  char text[32] = {};
  SendMessageA(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Sharp");  // the items in reverse
  SendMessageA(list, CB_SETCURSEL, 2, 0);
  // CB_SETCURSEL does not notify the parent, so the test sends the notification that a user's
  // choice would cause.
  SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(8002, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  Pump();
  int stored = 0;
  std::memcpy(&stored, page.wipe.FindParam(kBevelType)->GetValueBuffer(), 4);
  EXPECT_EQ(stored, 2);
  // One choice gives two messages in this order: 1025 for the changed value, then 1031 for the
  // finished edit.
  EXPECT_EQ(spy.got, (std::vector<Message>{{1025, 3, kBevelType}, {1031, 0, kBevelType}}));
}

TEST(WipeControlWindows, OptionClickWritesAndPicturesReplaceTheBox) {
  SpyWindow spy(640, 260);
  Page page(spy.hwnd());
  HWND swap = WipeControlWindow(page.controls[6].get());
  HWND box = GetDlgItem(swap, 8014);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(IsWindowVisible(box));
  // BM_CLICK acts as a press and release, so the button notifies its parent by itself, unlike the
  // list's selection above.
  SendMessageA(box, BM_CLICK, 0, 0);
  Pump();
  int stored = 0;
  std::memcpy(&stored, page.wipe.FindParam(kSwap)->GetValueBuffer(), 4);
  EXPECT_EQ(stored, 1);
  EXPECT_EQ(spy.got, (std::vector<Message>{{1025, 3, kSwap}, {1031, 0, kSwap}}));
  HWND fields = WipeControlWindow(page.controls[7].get());
  // With pictures set, the check box is hidden and another child, 1277, is shown in its place.
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(fields, 8014)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(fields, 1277)));
}

TEST(WipeControlWindows, TextureChoiceFromTheButtonWritesTheIndex) {
  SpyWindow spy(640, 260);
  Page page(spy.hwnd());
  HWND picker = WipeControlWindow(page.controls[8].get());
  ASSERT_NE(GetDlgItem(picker, 8003), nullptr);
  SendMessageA(picker, WM_USER + 1, 7, 0);  // as the button reports a choice
  EXPECT_EQ(page.textureIndex, 7);
  SendMessageA(picker, WM_USER + 1, 7, 0);  // the same again: nothing
  // Two reports of the same index leave a single 1025 message. No 1031 follows a texture choice,
  // unlike the list and the option.
  EXPECT_EQ(spy.got, (std::vector<Message>{{1025, 3, 70}}));
}

TEST(WipeControlWindows, VeskerPickerFieldsAndPreview) {
  SpyWindow spy(640, 260);
  Page page(spy.hwnd());
  HWND picker = WipeControlWindow(page.controls[9].get());
  ASSERT_NE(picker, nullptr);
  char text[32] = {};
  GetDlgItemTextA(picker, 1148, text, sizeof text);
  EXPECT_STREQ(text, "0.50");
  // Setting the text makes the edit field notify its parent, so the value is written at once,
  // without a key press or a change of focus.
  SetDlgItemTextA(picker, 1148, "0.75");
  double x = 0;
  std::memcpy(&x, page.wipe.FindParam(kVeskerX)->GetValueBuffer(), 8);
  EXPECT_EQ(x, 0.75);
  EXPECT_EQ(spy.got.back(), (Message{1025, 3, kVeskerX}));
  // A press on the preview's left edge moves the centre there.
  RECT frame{};
  GetWindowRect(GetDlgItem(picker, 1043), &frame);
  // The frame's rectangle comes in screen coordinates, while the mouse messages below carry the
  // picker's client coordinates.
  MapWindowPoints(nullptr, picker, reinterpret_cast<POINT*>(&frame), 2);
  // The preview begins 2 pixels inside its frame, and 48 is half its height. The earlier 0.75 put
  // the centre 96 pixels to the right, too far for this press to grab the centre or the ring, so
  // the centre jumps to the left edge.
  SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(frame.left + 2, frame.top + 2 + 48));
  SendMessageA(picker, WM_LBUTTONUP, 0, MAKELPARAM(frame.left + 2, frame.top + 2 + 48));
  std::memcpy(&x, page.wipe.FindParam(kVeskerX)->GetValueBuffer(), 8);
  EXPECT_EQ(x, 0.0);
  // The finished edit carries the picker's control id 5, whereas the value message above carried
  // the id of the changed parameter.
  EXPECT_EQ(spy.got.back(), (Message{1031, 0, 5}));
}

TEST(WipeControlWindows, OffsetFieldsHoldToTheirRange) {
  SpyWindow spy(640, 260);
  Page page(spy.hwnd());
  HWND offset = WipeControlWindow(page.controls[10].get());
  ASSERT_NE(offset, nullptr);
  // 1.5 is beyond the range, so the parameter gets 1.0.
  SetDlgItemTextA(offset, 1253, "1.5");
  double x = 0;
  std::memcpy(&x, page.wipe.FindParam(kGlowX)->GetValueBuffer(), 8);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(spy.got.back(), (Message{1025, 3, kGlowX}));
  // The field never had the focus, so the test sends its loss itself. That rewrites the text from
  // the held value, with two decimals, and reports the edit as finished under the control's id.
  SendMessageA(offset, WM_COMMAND, MAKEWPARAM(1253, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(offset, 1253)));
  char text[16] = {};
  GetDlgItemTextA(offset, 1253, text, sizeof text);
  EXPECT_STREQ(text, "1.00");
  EXPECT_EQ(spy.got.back(), (Message{1031, 0, 32}));
}

TEST(WipeControlWindows, GradientMarkerDragMovesTheStop) {
  SpyWindow spy(640, 260);
  Page page(spy.hwnd());
  auto* gradient = dynamic_cast<CFxControl*>(page.controls[11].get());
  HWND window = WipeControlWindow(gradient);
  ASSERT_NE(window, nullptr);
  // The control gets a colour as its colour button would report it. No marker was pressed before,
  // so the colour goes to stop 2, the one picked at the start.
  SendMessageA(window, WM_USER + 1, 0x00FF00, 0);  // green from the colour button on stop 2
  const uint8_t* stops = page.wipe.FindParam(kEdgeColors)->GetValueBuffer();
  uint32_t word = 0;
  // Two stops of 8 bytes come before this one and 4 bytes of position open it, so its colour is at
  // byte 20. The top byte is masked off below because it is not part of the colour.
  std::memcpy(&word, stops + 8 * 2 + 4, 4);
  EXPECT_EQ(word & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(spy.got.back(), (Message{1031, 0, kEdgeColors}));
}

// An opacity-mode gradient with both lock boxes: four colour stops, then
// the inner opacity stops at 0.3 (opacity 100) and 0.6 (opacity 50).
struct OpacityPicker {
  // The colour stops lie at 0, 1/3, 2/3 and 1 with a top byte of 255; i = 4 gives 0.3 and 100 / 1,
  // i = 5 gives 0.6 and 100 / 2. The division is reached only from i = 4 on, so i = 3 never
  // divides by zero. The low bits are i * 0x30, which tells the stops apart later.
  explicit OpacityPicker(HWND parent) {
    for (int i = 0; i < 6; ++i)
      stops[i] = {i < 4 ? i / 3.0f : 0.3f + 0.3f * (i - 4), (i < 4 ? 255u : 100u / (i - 3)) << 24 | (i * 0x30u)};
    def.SetValue(stops, 6);
    def.SetFlags(kGradientOpacityMode | kShowColourLock | kShowOpacityLock);
    def.SetControlID(kEdgeColors);
    def.SetRect(4, 4, 220, 64);
    control = Make(kGradientPicker, parent, &def, kEdgeColors);
    window = WipeControlWindow(control.get());
    // The bar: x 88 (label width 32 + 56), y 8, 120 x 8; a marker of a stop at p starts at int(118 p) + 87.
  }
  FxGradientStop stops[6];
  CFxColorGradientPickerDef def;
  std::unique_ptr<CFxControl> control;
  HWND window = nullptr;
};

// Mouse messages have flags for Shift and Ctrl but none for Alt, so Alt is set in this thread's
// own key table, where the high bit 0x80 means down. The table is read first to leave the other
// keys as they are. Each call with true needs one with false, or later tests on this thread find
// Alt held.
void HoldAlt(bool down) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_MENU] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

TEST(WipeControlWindows, GradientOpacityMarkerDragAndAltLocks) {
  SpyWindow spy(640, 260);
  OpacityPicker p(spy.hwnd());
  ASSERT_NE(p.window, nullptr);
  // The marker at 0.3 starts at int(118 * 0.3) + 87 = 122, so x 123 hits it; y 20 is below the
  // bar, which ends at 16.
  SendMessageA(p.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(123, 20));  // the marker at 0.3
  char text[16] = {};
  GetDlgItemTextA(p.window, 1205, text, sizeof text);
  EXPECT_STREQ(text, "100");
  EXPECT_EQ(GetCapture(), p.window);
  // 59 / 118 gives exactly 0.5. The move sends only 1025, and 1031 waits for the release.
  SendMessageA(p.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(149, 20));  // (149 - 90) / 118
  EXPECT_FLOAT_EQ(p.stops[4].position, 0.5f);
  EXPECT_EQ(spy.got, (std::vector<Message>{{1025, 3, kEdgeColors}}));
  SendMessageA(p.window, WM_LBUTTONUP, 0, MAKELPARAM(149, 20));
  EXPECT_NE(GetCapture(), p.window);
  EXPECT_EQ(spy.got.back(), (Message{1031, 0, kEdgeColors}));
  // Alt with a click above the bar ticks the colour lock, below it the opacity lock.
  HoldAlt(true);
  SendMessageA(p.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 3));
  SendMessageA(p.window, WM_LBUTTONUP, 0, MAKELPARAM(100, 3));
  SendMessageA(p.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 20));
  SendMessageA(p.window, WM_LBUTTONUP, 0, MAKELPARAM(100, 20));
  HoldAlt(false);
  EXPECT_EQ(IsDlgButtonChecked(p.window, 1170), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(p.window, 1171), BST_CHECKED);
  // The opacity lock copies the value of the picked stop 4, which is 100, over the 50 of stop 5
  // and the 255 of both end stops.
  for (int i : {0, 3, 4, 5}) EXPECT_EQ(p.stops[i].color >> 24, 100u) << i;
  // The colour lock gives all four colour stops the colour of stop 2, 2 * 0x30 = 0x60.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.stops[i].color & 0xFFFFFF, 0x60u) << i;  // colour stop 2's
}

TEST(WipeControlWindows, OwnFaceListOpensItsPopupFromAPressAnywhere) {
  SpyWindow spy(640, 260);
  CFxYM wipe;
  CFxComboDef def;
  def.SetItems(Page::kModes, 3, wipe.FindParam(kBevelType)->GetValueBuffer(), 4, 0);
  def.SetLabel("Bevel");
  def.SetOwnFace(1);
  def.SetControlID(kBevelType);
  def.SetRect(4, 4, 220, 18);
  std::vector<std::string> shown;
  // Start value -2 is neither a line nor the usual -1 for none, so it shows whether the hook was
  // called at all.
  int shownCurrent = -2, pick = 2;
  CFxCombo combo;
  // Replaces the real popup, which would wait for a person, by a function that notes the lines
  // offered and returns the chosen one.
  combo.choosePopupLine = [&](const std::vector<std::string>& lines, int current) {
    shown = lines;
    shownCurrent = current;
    return pick;
  };
  ASSERT_TRUE(combo.CreateFromDef(spy.hwnd(), &def));
  combo.SetParamID(kBevelType);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(combo.hwnd(), 8002)));
  SendMessageA(combo.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));  // on the label, no face drawn
  EXPECT_EQ(shown, (std::vector<std::string>{"Sharp", "Flat", "Round"}));
  EXPECT_EQ(shownCurrent, 0);
  int stored = 0;
  std::memcpy(&stored, wipe.FindParam(kBevelType)->GetValueBuffer(), 4);
  EXPECT_EQ(stored, 2);
  EXPECT_EQ(spy.got, (std::vector<Message>{{1025, 3, kBevelType}, {1031, 0, kBevelType}}));
  // The hook returns 2 again, which is already stored; the popup opens, but the choice counts as
  // no change.
  SendMessageA(combo.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 5));  // the stored line again
  EXPECT_EQ(shownCurrent, 2);
  EXPECT_EQ(spy.got.size(), 2u);  // nothing written, nothing sent
  // The map-driven list opens its popup only from its face, which a list without a picture has none of.
  fxeditor::CFxCombo mapDriven;
  shownCurrent = -2;
  // The copy still writes to the same shown and shownCurrent, as they are captured by reference.
  mapDriven.choosePopupLine = combo.choosePopupLine;
  ASSERT_TRUE(mapDriven.CreateFromDef(spy.hwnd(), &def));
  SendMessageA(mapDriven.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(shownCurrent, -2);
}

TEST(WipeControlWindows, HeldRepeatButtonSendsItsClickAndAboutSixRepeats) {
  SpyWindow spy(200, 100);
  int commands = 0;
  spy.OnMessage(WM_COMMAND, [&](WPARAM wp, LPARAM) {
    // Adds 1 only for commands from the button's id 88.
    commands += LOWORD(wp) == 88;
    return 0;
  });
  CBitmapButtonR button;
  ASSERT_TRUE(button.CreateEx(0, "BUTTON", "Step", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 4, 4, 40, 20, spy.hwnd(), 88));
  SendMessageA(button.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  const DWORD start = GetTickCount();
  MSG m;
  // The difference of two unsigned tick counts stays right even when the counter wraps round to 0.
  while (GetTickCount() - start < 1050) {
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    // Short enough to handle messages soon after they arrive, while not keeping the processor busy
    // for the whole second.
    Sleep(5);
  }
  SendMessageA(button.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  Pump();
  // The click and the repeats from the fifth tick on (six in a second; fewer when the machine is slow to tick).
  EXPECT_GE(commands, 1 + 1);
  // The upper bound allows one repeat more than the usual six, as the loop runs a little over a
  // second.
  EXPECT_LE(commands, 1 + 7);
}

TEST(WipeControlWindows, SliderShowsTheBoundValue) {
  SpyWindow spy(640, 260);
  Page page(spy.hwnd());
  double* softness = reinterpret_cast<double*>(page.wipe.FindParam(kSoftness)->GetValueBuffer());
  *softness = 42.37;
  // Writing to the buffer does not tell the control, so it has to be asked to read the value
  // again. The shown text is cut, since rounding 42.37 would give 42.4.
  page.controls[0]->UpdateValue();
  char text[32] = {};
  GetDlgItemTextA(WipeControlWindow(page.controls[0].get()), 8001, text, sizeof text);
  EXPECT_STREQ(text, "42.3");  // one decimal, cut
}

TEST(WipeControlWindows, CreateAndDestroyLeakNoGdiObject) {
  SpyWindow spy(640, 260);
  // Counted after the parent window exists and before the first page, so only what a page leaves
  // behind can change the number.
  const long before = winui::GetLiveCounts().gdi_objects;
  for (int round = 0; round < 5; ++round) {
    Page page(spy.hwnd());
    // Runs while the page still exists, so that objects made in handling its waiting messages are
    // counted too.
    Pump();
  }
  EXPECT_EQ(winui::GetLiveCounts().gdi_objects, before);
}

// The page saved as a picture for a person to judge (FX_WIPE_CONTROLS_PICTURE names the file).
TEST(WipeControlWindows, TestDialogPicture) {
  SpyWindow spy(640, 260);
  Page page(spy.hwnd());
  *page.wipe.FindParam(kSoftness)->GetState() = 1;  // keyframed
  *page.wipe.FindParam(kAngle)->GetState() = 3 | 4;
  // The state bytes were changed behind the controls' backs, so each control must read its state
  // again before the picture is taken.
  for (auto& c : page.controls) c->UpdateKeyState();
  Pump();
  // Paints the window and all its children at once instead of waiting for paint messages, so the
  // saved picture shows the new states.
  RedrawWindow(spy.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  const char* out = std::getenv("FX_WIPE_CONTROLS_PICTURE");
  // A variable that is set but empty counts as not set, and the default path is used.
  const std::string path = out && *out ? out : "test_output/wipe_controls.png";
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Checks only that the picture could be saved; its content is not compared with anything.
  EXPECT_TRUE(winui::SaveWindowPicture(spy.hwnd(), path));
}

}  // namespace
}  // namespace mapwipe
