// Ball.dll through the transform host: registration, presets, rendering
// against the portable routine, the unkeyed record and the page.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "dxtplugins/ball/ball.h"
#include "dxtplugins/ball/win/ids.h"
#include "testhost/transform/page_frame.h"
#include "testhost/transform/plugin_checks.h"
#include "testhost/transform/transform_host.h"

namespace fxhost {
namespace {

using ball::tBALLPROPS;

std::vector<uint8_t> Bytes(const tBALLPROPS& p) { return RecordBytes(p); }
tBALLPROPS Current(const TransformHost& host) { return CurrentRecord<tBALLPROPS>(host); }
// The reference takes its size from a and passes the record through SanitizeBall, as WorkProc
// does, so plugin and reference draw from the same sanitized settings.
Picture Expected(const Picture& a, const Picture& b, double progress, double aspect, const tBALLPROPS& props) {
  Picture out(a.width, a.height);
  ball::RenderBallTransition(a.pixels(), b.pixels(), out.pixels(), progress, aspect, ball::SanitizeBall(props));
  return out;
}

// A string literal cannot be a template argument, so the name is an array with static storage that
// PluginTest can take.
constexpr char kDll[] = "Ball.dll";
using Ball = PluginTest<kDll, &ball::CLSID_Plugin>;

TEST_F(Ball, RegistrationAndResources) {
  ExpectRegistered({"Ball.dll", "Ball", "{A0C6FAC6-8EAA-4685-A23B-36230CCAF299}", "Ball Properties",
                    "{6A3E8B7E-720B-465c-91BF-3F9C0F11291D}", "Main.Plugin", "{BBD9426E-2860-429c-9B1E-B80A98F0B13C}",
                    "Main 1.0 Type Library"});
  ExpectStrings("Ball.dll", {{100, L"Ball"},
                             {102, L"Ball"},
                             {103, L"ball.chm"},
                             {104, L"ball.txt"},
                             {10000, L"(Default)"},
                             {10007, L"Roll right"},
                             {10014, L"Rise up"}});
  ExpectDialogUnits("Ball.dll", 106, 236, 245);
}

TEST_F(Ball, InfoPresetsAndUnkeyedRecord) {
  ExpectSettings(host_, {.inputs = 2, .kind = 5, .flags = 0, .duration = 0.5f});
  ExpectPresets(host_, ball::kBallPresets, 15);
  EXPECT_EQ(host_.PresetNames()[12], L"Bouncing in right");
  // Keys play no part: the static record renders.
  ASSERT_EQ(host_.ApplyPreset(9), S_OK);
  const Picture a = MakeCardA(48, 36), b = MakeCardB(48, 36);
  // Neither key is preset 9. CPlugin's InterpolateProps is empty, so the working record must still
  // hold preset 9 afterwards; a record mixed from presets 0 and 14 would fail the comparison
  // below.
  ASSERT_EQ(host_.SetKeys(Bytes(ball::kBallPresets[0]), Bytes(ball::kBallPresets[14]), 0.5), S_OK);
  host_.SetProgress(0.6f);
  Picture out;
  ASSERT_EQ(host_.Render({&a, &b}, 48, 36, {}, out), S_OK);
  // Written 0.6f, not 0.6, so that the reference gets the very value the host was given; the float
  // widens to a slightly different double.
  EXPECT_EQ(out.bgra, Expected(a, b, 0.6f, 1.0, ball::kBallPresets[9]).bgra);
}

TEST_F(Ball, RendersAsTheRoutineSays) {
  const Picture a = MakeCardA(64, 48), b = MakeCardB(64, 48);
  struct Case {
    int preset;
    float progress;
    double aspect;
    bool premultiplied, bottom_up;
  } cases[] = {{0, 0.0f, 1.0, true, false},  {0, 0.1f, 1.0, true, false},  {0, 0.6f, 1.0, false, false},
               {1, 0.45f, 1.0, true, true},  {12, 0.3f, 1.0, false, true}, {14, 0.8f, 1.0, true, false},
               {5, 0.7f, 1.25, true, false}, {0, 1.0f, 0.0, true, false}};
  for (const Case& c : cases) {
    ASSERT_EQ(host_.ApplyPreset(c.preset), S_OK);
    ASSERT_EQ(host_.SetProgress(c.progress), S_OK);
    // These options vary the host's surfaces only, and Expected is called without premultiplied or
    // bottom_up. Each case therefore asks for the same pixels whatever layout the surfaces have.
    const SurfaceOptions o = Surfaces(c.premultiplied, c.bottom_up, c.aspect);
    Picture out;
    ASSERT_EQ(host_.Render({&a, &b}, 64, 48, o, out), S_OK);
    EXPECT_EQ(out.bgra, Expected(a, b, c.progress, c.aspect, ball::kBallPresets[c.preset]).bgra)
        << c.preset << " at " << c.progress;
  }
  // 1 x 1 frames and a failing lock.
  const Picture one_a = MakeCardA(1, 1), one_b = MakeCardB(1, 1);
  for (float p : {0.0f, 0.5f, 1.0f}) {
    host_.SetProgress(p);
    Picture out;
    ASSERT_EQ(host_.Render({&one_a, &one_b}, 1, 1, {}, out), S_OK);
    EXPECT_TRUE(out.bgra == one_a.bgra || out.bgra == one_b.bgra) << p;
  }
  Picture out;
  // WorkProc returns a failed LockSurfaces result before it draws anything, and the caller must
  // receive that same code.
  EXPECT_EQ(host_.Render({&a, &b}, 64, 48, FailingSurfaces(), out), E_ACCESSDENIED);
}

TEST_F(Ball, CorruptRecordsRenderWithoutHarm) {
  const Picture a = MakeCardA(40, 30), b = MakeCardB(40, 30);
  for (uint8_t fill : {0x00, 0x7f, 0x80, 0xff}) {
    // 48 bytes cover twelve 32-bit fields, the page's eleven rows and reverse. Filled with 0x7f
    // each field reads 2139062143, with 0x80 it reads -2139062144 and with 0xff it reads -1, so
    // values far outside the page's ranges are tried on both sides of zero.
    std::vector<uint8_t> junk(48, fill);
    ASSERT_EQ(host_.SetRecord(junk), S_OK);
    std::vector<uint8_t> got;
    host_.GetRecord(got);
    // The bytes come back unchanged because WorkProc sanitizes a local copy; the stored record is
    // not repaired.
    EXPECT_EQ(got, junk);
    for (float p : {0.0f, 0.5f, 1.0f}) {
      host_.SetProgress(p);
      Picture out;
      EXPECT_EQ(host_.Render({&a, &b}, 40, 30, {}, out), S_OK) << int(fill) << " " << p;
    }
  }
}

TEST_F(Ball, PageSlidersEditsAndReverse) {
  ASSERT_EQ(host_.ApplyPreset(0), S_OK);
  PageFrame frame;
  std::string error;
  ASSERT_TRUE(frame.Open(ball::CLSID_PluginPP, host_.object(), "Ball", error)) << error;
  HWND page = frame.page_window();
  ASSERT_NE(page, nullptr);
  char text[32];
  GetDlgItemTextA(page, 210, text, sizeof text);
  EXPECT_STREQ(text, "+90");  // angle, signed
  GetDlgItemTextA(page, 208, text, sizeof text);
  EXPECT_STREQ(text, "15");
  EXPECT_EQ(SendDlgItemMessageA(page, 209, TBM_GETRANGEMIN, 0, 0), -720);
  EXPECT_EQ(SendDlgItemMessageA(page, 207, TBM_GETRANGEMIN, 0, 0), 1);

  // A slider move writes its edit and applies.
  HWND slider = GetDlgItem(page, 217);
  // Slider 217 is row 8 (201 + 2 * 8), the wind. TBM_SETPOS moves the thumb without notifying the
  // parent, so WM_HSCROLL is sent by hand; the page asks the slider for its position and ignores
  // the one in wParam.
  SendMessageA(slider, TBM_SETPOS, TRUE, -30);
  SendMessageA(page, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 0), reinterpret_cast<LPARAM>(slider));
  EXPECT_EQ(Current(host_).wind, -30);
  GetDlgItemTextA(page, 218, text, sizeof text);
  EXPECT_STREQ(text, "-30");
  // Edits act when they lose focus: in range sets field and slider; out of range puts the value back.
  const struct {
    int edit;
    const char* typed;
    int32_t tBALLPROPS::*field;
    int32_t want;
    const char* shown;
  } edits[] = {{202, "35", &tBALLPROPS::startProgress, 35, "35"},
               {208, "0", &tBALLPROPS::radius, 15, "15"},
               {208, "51", &tBALLPROPS::radius, 15, "15"},
               {210, "-700", &tBALLPROPS::angle, -700, "-700"},
               {210, "x", &tBALLPROPS::angle, -700, "-700"},
               {222, "100", &tBALLPROPS::perspective, 100, "100"}};
  for (const auto& e : edits) {
    SetDlgItemTextA(page, e.edit, e.typed);
    // Setting the text does not move the focus, so EN_KILLFOCUS is sent by hand. Edit 208 is the
    // radius with range 1 to 50: 0 and 51 fall just outside it, so the field keeps 15 and the text
    // is put back.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(e.edit, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(page, e.edit)));
    EXPECT_EQ(Current(host_).*e.field, e.want) << e.edit << " " << e.typed;
    GetDlgItemTextA(page, e.edit, text, sizeof text);
    EXPECT_STREQ(text, e.shown) << e.edit << " " << e.typed;
  }
  // The accepted -700 must also have moved the angle slider, since ShowRow writes both controls of
  // a row.
  EXPECT_EQ(SendDlgItemMessageA(page, 209, TBM_GETPOS, 0, 0), -700);
  SendDlgItemMessageA(page, 223, BM_CLICK, 0, 0);
  EXPECT_EQ(Current(host_).reverse, 1);
  ASSERT_EQ(host_.ApplyPreset(14), S_OK);
  // Messages are pumped so that the open page can take in the preset before its controls are read.
  // Edit 212 is row 5, the ground.
  PumpMessages(50);
  GetDlgItemTextA(page, 212, text, sizeof text);
  EXPECT_STREQ(text, "-50");
  EXPECT_EQ(IsDlgButtonChecked(page, 223), BST_CHECKED);

  ExpectPageInfo(frame.page(), L"Ball", L"ball.chm", L"ball.txt");
  ASSERT_TRUE(CaptureWindow(frame.frame(), "ball_page_test.png", error)) << error;
  frame.Close();
}

}  // namespace
}  // namespace fxhost
