// Brimsel.dll through the transform host: registration, presets, rendering
// against the portable routine, records, keys and the page.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "dxtplugins/brimsel/cubes.h"
#include "dxtplugins/brimsel/win/ids.h"
#include "testhost/transform/page_frame.h"
#include "testhost/transform/plugin_checks.h"
#include "testhost/transform/transform_host.h"

namespace fxhost {
namespace {

std::vector<uint8_t> Record(int32_t n) { return RecordBytes(brimsel::tCUBESPROPS{n}); }
int32_t Current(TransformHost& host) { return CurrentRecord<brimsel::tCUBESPROPS>(host).cubesAcross; }
// Runs the portable routine on plain pictures, giving the bytes that the host's result must match
// exactly.
Picture Expected(const Picture& a, const Picture& b, double p, double aspect, int32_t n) {
  Picture out(a.width, a.height);
  brimsel::RenderCubes(a.pixels(), b.pixels(), out.pixels(), p, aspect, n);
  return out;
}

constexpr char kDll[] = "Brimsel.dll";
using Brimsel = PluginTest<kDll, &brimsel::CLSID_Plugin>;

TEST_F(Brimsel, RegistrationAndResources) {
  ExpectRegistered({"Brimsel.dll", "Cubes", "{FF6190CE-93DA-4877-A397-A5AE2FA47C9B}", "Cubes Properties",
                    "{614AA7A7-43E0-4690-963E-47C81FBF2697}", "Brimsel.Plugin",
                    "{EBAA2C28-B9C6-4fa5-87FE-4A3AEF3FA6AF}", "Brimsel 1.0 Type Library"});
  ExpectStrings("Brimsel.dll", {{100, L"Brimsel"}, {102, L"Cubes"}, {103, L"Brimsel.hlp"}, {104, L"Brimsel.doc"},
                                {10000, L"(Default)"}});
  ExpectDialogUnits("Brimsel.dll", 106, 271, 105);
  EXPECT_GT(DialogUnits("Brimsel.dll", 201).cx, 0);  // the About box
}

TEST_F(Brimsel, InfoPresetsAndKeys) {
  ExpectSettings(host_, {.inputs = 2, .kind = 5, .flags = 128, .duration = 2.0f});
  ExpectPresets(host_, brimsel::kCubesPresets, 1);
  EXPECT_EQ(host_.PresetNames()[0], L"(Default)");
  EXPECT_EQ(Current(host_), 5);
  // Keys: key A unchanged.
  const Picture a = MakeCardA(60, 40), b = MakeCardB(60, 40);
  // The record for key A must render as it stands. Interpolating 3 and 40 at 0.9 would give about
  // 36 cubes, so the comparison below would show it.
  ASSERT_EQ(host_.SetKeys(Record(3), Record(40), 0.9), S_OK);
  host_.SetProgress(0.3f);
  Picture out;
  ASSERT_EQ(host_.Render({&a, &b}, 60, 40, {}, out), S_OK);
  // The progress is 0.3f, not 0.3, so the routine starts from the same float value the host was
  // given.
  EXPECT_EQ(out.bgra, Expected(a, b, 0.3f, 1.0, 3).bgra);
}

TEST_F(Brimsel, RendersAsTheRoutineSays) {
  const Picture a = MakeCardA(80, 48), b = MakeCardB(80, 48);
  // The cases cover both ends of the progress, the column limits 1 and 50, and a pixel aspect of
  // 0. Surface alpha and row order vary too, but the expected picture ignores them, so neither may
  // alter the bytes that come back.
  struct Case {
    int32_t n;
    float p;
    double aspect;
    bool premultiplied, bottom_up;
  } cases[] = {{5, 0.0f, 1.0, true, false},  {5, 1.0f, 1.0, true, false},  {5, 0.05f, 1.0, true, false},
               {1, 0.3f, 1.0, false, false}, {8, 0.5f, 1.0, true, true},   {3, 0.7f, 1.5, false, true},
               {50, 0.95f, 1.0, true, false}, {5, 0.4f, 0.0, true, false}};
  for (const Case& c : cases) {
    ASSERT_EQ(host_.SetRecord(Record(c.n)), S_OK);
    ASSERT_EQ(host_.SetProgress(c.p), S_OK);
    const SurfaceOptions o = Surfaces(c.premultiplied, c.bottom_up, c.aspect);
    Picture out;
    ASSERT_EQ(host_.Render({&a, &b}, 80, 48, o, out), S_OK);
    EXPECT_EQ(out.bgra, Expected(a, b, c.p, c.aspect, c.n).bgra) << c.n << " at " << c.p;
  }
  // Corrupt records (n of 0, negative, huge) render without harm; 1 x 1 frames.
  const Picture one_a = MakeCardA(1, 1), one_b = MakeCardB(1, 1);
  // The lowest int32_t is written as a subtraction because 2147483648 doesn't fit an int, and a
  // wider element would break the list's type deduction. Only the result code is checked for these
  // records, not the picture.
  for (int32_t n : {0, -7, 51, 2147483647, -2147483647 - 1}) {
    ASSERT_EQ(host_.SetRecord(Record(n)), S_OK);
    host_.SetProgress(0.5f);
    Picture out;
    EXPECT_EQ(host_.Render({&a, &b}, 80, 48, {}, out), S_OK) << n;
    EXPECT_EQ(host_.Render({&one_a, &one_b}, 1, 1, {}, out), S_OK) << n;
  }
  Picture out;
  // WorkProc returns a failed surface lock unchanged, so the host sees the surface's own error
  // code.
  EXPECT_EQ(host_.Render({&a, &b}, 80, 48, FailingSurfaces(), out), E_ACCESSDENIED);
}

TEST_F(Brimsel, PageEditAndUpDown) {
  PageFrame frame;
  std::string error;
  ASSERT_TRUE(frame.Open(brimsel::CLSID_PluginPP, host_.object(), "Brimsel", error)) << error;
  HWND page = frame.page_window();
  ASSERT_NE(page, nullptr);
  // The page opens on the effect's current record, still the default of 5. Control 203 is the edit
  // and 202 its up-down.
  EXPECT_EQ(GetDlgItemInt(page, 203, nullptr, FALSE), 5u);
  // Every change of the edit acts: 0 or nothing becomes 1, above 50 becomes 50.
  const struct {
    const char* typed;
    int32_t want;
    const char* shown;
  } edits[] = {{"12", 12, "12"}, {"0", 1, "1"}, {"", 1, "1"}, {"77", 50, "50"}, {"9", 9, "9"}};
  char text[16];
  for (const auto& e : edits) {
    // Setting the text sends EN_CHANGE before the call returns, so the record can be read at once.
    // The cases run in order on one page: "" follows "0" with the record already at 1, so the text
    // must be rewritten though the value stays. The closing 9 is where the up-down starts.
    SetDlgItemTextA(page, 203, e.typed);
    EXPECT_EQ(Current(host_), e.want) << e.typed;
    GetDlgItemTextA(page, 203, text, sizeof text);
    EXPECT_STREQ(text, e.shown) << e.typed;
  }
  // The up-down steps by one within 1..50.
  NMUPDOWN up{};
  // The notification is built by hand, with the fields the page reads: the control id, the code
  // and the delta.
  up.hdr.hwndFrom = GetDlgItem(page, 202);
  up.hdr.idFrom = 202;
  up.hdr.code = UDN_DELTAPOS;
  up.iDelta = 1;
  SendMessageA(page, WM_NOTIFY, 202, reinterpret_cast<LPARAM>(&up));
  EXPECT_EQ(Current(host_), 10);
  up.iDelta = -1;
  // Nine steps take 10 down to 1, and the other eleven must leave it there.
  for (int i = 0; i < 20; ++i) SendMessageA(page, WM_NOTIFY, 202, reinterpret_cast<LPARAM>(&up));
  EXPECT_EQ(Current(host_), 1);
  GetDlgItemTextA(page, 203, text, sizeof text);
  EXPECT_STREQ(text, "1");
  // A preset reloads the page.
  ASSERT_EQ(host_.ApplyPreset(0), S_OK);
  // Messages are pumped so that the page can take up the preset before the edit is read.
  PumpMessages(50);
  EXPECT_EQ(GetDlgItemInt(page, 203, nullptr, FALSE), 5u);
  ExpectPageInfo(frame.page(), L"Cubes", L"Brimsel.hlp", L"Brimsel.doc");
  ASSERT_TRUE(CaptureWindow(frame.frame(), "brimsel_page_test.png", error)) << error;
  frame.Close();
}

}  // namespace
}  // namespace fxhost
