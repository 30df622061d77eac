// Hadrune.dll through the transform host: registration, the unchanged frame,
// an overlay start that fails here (no DirectDraw overlays under Wine) without
// hanging or crashing, records and the page.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dxtplugins/hadrune/win/ids.h"
#include "dxtplugins/hadrune/yuy2.h"
#include "testhost/transform/page_frame.h"
#include "testhost/transform/plugin_checks.h"
#include "testhost/transform/transform_host.h"

namespace fxhost {
namespace {

std::vector<uint8_t> Record(int32_t hide, int32_t top) { return RecordBytes(hadrune::tOVERLAYPROPS{hide, top}); }

// The overlay thread's failure message, closed once read; empty when none shows within `ms`.
std::string TakeFailureMessage(DWORD ms) {
  const DWORD until = GetTickCount() + ms;
  while (GetTickCount() < until) {
    if (HWND box = FindWindowA("#32770", "TV Out")) {
      char text[256] = {};
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
      PostMessageA(box, WM_COMMAND, IDOK, 0);
      Sleep(100);
      return text;
    }
    PumpMessages(20);
  }
  return {};
}

constexpr char kDll[] = "Hadrune.dll";
using Hadrune = PluginTest<kDll, &hadrune::CLSID_Plugin, true>;

TEST_F(Hadrune, RegistrationAndResources) {
  ExpectRegistered({"Hadrune.dll", "TV Out", "{FE630542-E2F5-421c-9839-2EED59E17920}", "TV Out Properties",
                    "{DD9FA055-6F65-45b4-AF82-E349A5509E16}", "Main.Plugin", "{3E5EEFF1-A6FB-4733-91FF-E899B08BBBC7}",
                    "Main 1.0 Type Library"});
  ExpectStrings("Hadrune.dll", {{100, L"Hadrune"},
                                {102, L"TV Out"},
                                {103, L"Hadrune.chm"},
                                {104, L"Hadrune.doc"},
                                {107, L"TV Out"},
                                {10000, L"(Default)"}});
  ExpectDialogUnits("Hadrune.dll", 106, 245, 139);
}

TEST_F(Hadrune, InfoAndInPlaceFlag) {
  ExpectSettings(host_, {.inputs = 0, .kind = 2, .flags = 0, .duration = 0.5f});
  ExpectPresets(host_, hadrune::kOverlayPresets, 1);
}

// Under Wine DirectDraw has no overlays: the first frame's start fails on the
// overlay thread, which says so in a message box, while the host's call
// returns at once with the frame unchanged; later frames do not try again.
TEST_F(Hadrune, FramesPassUnchangedAndAFailedStartNeitherHangsNorRepeats) {
  const Picture card = MakeCardA(64, 48);
  Picture out;
  const DWORD before = GetTickCount();
  ASSERT_EQ(host_.Render({}, 64, 48, {}, out, &card), S_OK);
  EXPECT_LT(GetTickCount() - before, 20000u);
  EXPECT_EQ(out.bgra, card.bgra);
  const std::string message = TakeFailureMessage(3000);
  std::printf("overlay start: %s; overlay window %s\n", message.empty() ? "(no message)" : message.c_str(),
              FindWindowA("TV Out", "TV Out") ? "open" : "absent");
  if (message.empty()) {
    EXPECT_NE(FindWindowA("TV Out", "TV Out"), nullptr);  // a display with overlays: the window shows them
  } else {
    const bool known = message == "DirectDraw init failed. " ||
                       message == "The DirectDraw device does not support overlays. " ||
                       message == "Failed to create surfaces.  The DirectDraw device may not support overlays. ";
    EXPECT_TRUE(known) << message;
  }
  // Later frames, other sizes, options, a second instance, bottom-up and plain surfaces.
  TransformHost second;
  std::string error;
  ASSERT_TRUE(second.Create(hadrune::CLSID_Plugin, error)) << error;
  ASSERT_EQ(host_.SetRecord(Record(1, 1)), S_OK);
  for (bool premultiplied : {true, false})
    for (bool bottom_up : {false, true}) {
      const SurfaceOptions o = Surfaces(premultiplied, bottom_up);
      const Picture small = MakeCardA(33, 17);
      ASSERT_EQ(host_.Render({}, 33, 17, o, out, &small), S_OK);
      EXPECT_EQ(out.bgra, small.bgra);
      ASSERT_EQ(second.Render({}, 64, 48, o, out, &card), S_OK);
      EXPECT_EQ(out.bgra, card.bgra);
    }
  EXPECT_EQ(TakeFailureMessage(500), "");  // not retried
  // Corrupt records, 1 x 1 frames and a failing lock.
  const Picture one = MakeCardA(1, 1);
  for (uint8_t fill : {0x00, 0x7f, 0xff}) {
    ASSERT_EQ(host_.SetRecord(std::vector<uint8_t>(8, fill)), S_OK);
    ASSERT_EQ(host_.Render({}, 1, 1, {}, out, &one), S_OK);
    EXPECT_EQ(out.bgra, one.bgra);
  }
  second.Release();
}

TEST_F(Hadrune, PageCheckBoxes) {
  PageFrame frame;
  std::string error;
  ASSERT_TRUE(frame.Open(hadrune::CLSID_PluginPP, host_.object(), "Hadrune", error)) << error;
  HWND page = frame.page_window();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(IsDlgButtonChecked(page, 209), BST_UNCHECKED);
  SendDlgItemMessageA(page, 209, BM_CLICK, 0, 0);
  std::vector<uint8_t> got;
  host_.GetRecord(got);
  EXPECT_EQ(got, Record(1, 0));
  SendDlgItemMessageA(page, 210, BM_CLICK, 0, 0);
  host_.GetRecord(got);
  EXPECT_EQ(got, Record(1, 1));
  ASSERT_EQ(host_.ApplyPreset(0), S_OK);
  PumpMessages(50);
  EXPECT_EQ(IsDlgButtonChecked(page, 209), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(page, 210), BST_UNCHECKED);
  ExpectPageInfo(frame.page(), L"TV Out", L"Hadrune.chm", L"Hadrune.doc");
  ASSERT_TRUE(CaptureWindow(frame.frame(), "hadrune_page_test.png", error)) << error;
  frame.Close();
}

// The host releases every object and COM lets the DLL go while a failed
// start's message still shows on the overlay thread: the thread keeps the
// module until it has left it, then the module goes.
TEST(HadruneModule, AFailedStartKeepsTheModuleUntilItsThreadEnds) {
  {
    ComApartment com;
    std::string error;
    ASSERT_TRUE(RunRegsvr32(ModuleBesideTest(kDll), false, error)) << error;
  }
  for (int cycle = 0; cycle < 3; ++cycle) {
    {
      ComApartment com;
      TransformHost host;
      std::string error;
      ASSERT_TRUE(host.Create(hadrune::CLSID_Plugin, error)) << error;
      const Picture card = MakeCardA(32, 24);
      Picture out;
      ASSERT_EQ(host.Render({}, 32, 24, {}, out, &card), S_OK);
      host.Release();
      CoFreeUnusedLibrariesEx(0, 0);
    }
    HWND box = nullptr;
    for (int i = 0; i < 150 && !(box = FindWindowA("#32770", "TV Out")); ++i) PumpMessages(20);
    if (!box) continue;  // a display with overlays: the start did not fail
    EXPECT_NE(GetModuleHandleA(kDll), nullptr) << "cycle " << cycle;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 250 && GetModuleHandleA(kDll); ++i) PumpMessages(20);
    EXPECT_EQ(GetModuleHandleA(kDll), nullptr) << "cycle " << cycle;
  }
}

}  // namespace
}  // namespace fxhost
