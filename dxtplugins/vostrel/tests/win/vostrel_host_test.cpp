// Vostrel.dll through the transform host: registration, presets, rendering
// with manual and analysed levels, the analysis request, records and the page.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "dxtplugins/vostrel/levels_engine.h"
#include "dxtplugins/vostrel/win/ids.h"
#include "testhost/transform/page_frame.h"
#include "testhost/transform/plugin_checks.h"
#include "testhost/transform/transform_host.h"

namespace fxhost {
namespace {

using vostrel::tLEVELSPROPS;

std::vector<uint8_t> Bytes(const tLEVELSPROPS& p) { return RecordBytes(p); }
tLEVELSPROPS Current(const TransformHost& host) { return CurrentRecord<tLEVELSPROPS>(host); }
tLEVELSPROPS Manual(int32_t min, int32_t range) {
  tLEVELSPROPS p = vostrel::kLevelsPresets[0];
  p.autoAnalysis = 0;
  p.minR = p.minG = p.minB = min;
  p.rangeR = p.rangeG = p.rangeB = range;
  return p;
}

// What the engine makes of a picture, for comparison with the DLL.
Picture Expected(const Picture& in, const tLEVELSPROPS& props, bool analyse) {
  vostrel::LevelsEngine e;
  vostrel::LevelsInit(e);
  vostrel::LevelsSetProps(e, vostrel::SanitizeLevels(props));
  if (analyse) vostrel::LevelsAnalyze(e, in.view());
  Picture out(in.width, in.height);
  vostrel::LevelsBuildTables(e, in.view(), out.view());
  return out;
}

// A low-contrast picture: every channel within 60..180.
Picture Dull(int w, int h) {
  Picture p = MakeCardA(w, h);
  for (size_t i = 0; i < p.bgra.size(); ++i)
    if (i % 4 != 3) p.bgra[i] = static_cast<uint8_t>(60 + p.bgra[i] * 120 / 255);
  return p;
}

constexpr char kDll[] = "Vostrel.dll";
using Vostrel = PluginTest<kDll, &vostrel::CLSID_Plugin>;

TEST_F(Vostrel, RegistrationAndResources) {
  ExpectRegistered({"Vostrel.dll", "Levels Correction", "{0E67F4BC-85E5-4AF6-83D9-ABBF1B2DF5A7}",
                    "Levels Correction Properties", "{A6EC5845-D32F-47DA-A764-3675E9856BF5}", "Main.Plugin",
                    "{EDF9EDFC-7B5D-4FC4-BE84-AAB2D68CF295}", "Main 1.0 Type Library"});
  ExpectStrings("Vostrel.dll", {{100, L"Vostrel"},
                                {102, L"Levels Correction"},
                                {103, L"Vostrel.chm"},
                                {104, L"Vostrel.doc"},
                                {10000, L"(Default - No color correction)"},
                                {10001, L"Soft color corection"},
                                {10002, L"Full color corection"},
                                {10003, L"No color correction with film levels"},
                                {10004, L"Soft color correction with film levels"},
                                {10005, L"Full color correction with film levels"}});
  ExpectDialogUnits("Vostrel.dll", 106, 522, 210);
}

TEST_F(Vostrel, InfoPresetsAndInterpolation) {
  ExpectSettings(host_, {.inputs = 1, .kind = 2, .flags = 0, .duration = 0.5f});
  CLSID page{};
  ASSERT_TRUE(host_.PageClass(page));
  EXPECT_TRUE(IsEqualCLSID(page, vostrel::CLSID_PluginPP));

  ExpectPresets(host_, vostrel::kLevelsPresets, 6);
  EXPECT_EQ(host_.PresetNames()[5], L"Full color correction with film levels");

  // Keys: fields interpolated, autoAnalysis from key A.
  const Picture card = Dull(24, 16);
  tLEVELSPROPS a = Manual(0, 255), b = Manual(100, 55);
  b.autoAnalysis = 1;
  ASSERT_EQ(host_.SetKeys(Bytes(a), Bytes(b), 0.5), S_OK);
  Picture out;
  ASSERT_EQ(host_.Render({&card}, 24, 16, {}, out), S_OK);
  EXPECT_EQ(out.bgra, Expected(card, Manual(50, 155), false).bgra);
}

TEST_F(Vostrel, RendersManualAndAnalysedLevels) {
  const Picture dull = Dull(40, 30);
  struct Case {
    const char* what;
    tLEVELSPROPS props;
    bool analyse;
  } cases[] = {
      {"identity", Manual(0, 255), false},
      {"manual stretch", Manual(60, 120), false},
      {"range 0", Manual(10, 0), false},
      {"auto, default", vostrel::kLevelsPresets[0], true},
      {"auto, full film", vostrel::kLevelsPresets[5], true},
  };
  for (const Case& c : cases)
    for (bool premultiplied : {true, false})
      for (bool bottom_up : {false, true}) {
        ASSERT_EQ(host_.SetRecord(Bytes(c.props)), S_OK);
        const SurfaceOptions o = Surfaces(premultiplied, bottom_up);
        Picture out;
        ASSERT_EQ(host_.Render({&dull}, dull.width, dull.height, o, out), S_OK);
        EXPECT_EQ(out.bgra, Expected(dull, c.props, c.analyse).bgra) << c.what << " premultiplied " << premultiplied;
      }
  // Identity gives the input back; auto levels widen the dull picture.
  ASSERT_EQ(host_.SetRecord(Bytes(Manual(0, 255))), S_OK);
  Picture out;
  ASSERT_EQ(host_.Render({&dull}, dull.width, dull.height, {}, out), S_OK);
  EXPECT_EQ(out.bgra, dull.bgra);
  // With Auto levels on, the manual levels have no effect.
  tLEVELSPROPS on = Manual(90, 3);
  on.autoAnalysis = 1;
  ASSERT_EQ(host_.SetRecord(Bytes(on)), S_OK);
  ASSERT_EQ(host_.Render({&dull}, dull.width, dull.height, {}, out), S_OK);
  EXPECT_EQ(out.bgra, Expected(dull, on, true).bgra);

  // 1 x 1 frames and a failing lock.
  const Picture one = Dull(1, 1);
  ASSERT_EQ(host_.Render({&one}, 1, 1, {}, out), S_OK);
  EXPECT_EQ(out.bgra, one.bgra);  // a single pixel analyses to identity levels
  EXPECT_EQ(host_.Render({&dull}, dull.width, dull.height, FailingSurfaces(), out), E_ACCESSDENIED);
}

TEST_F(Vostrel, CorruptRecordsRenderWithoutHarm) {
  const Picture card = MakeCardA(16, 12);
  for (uint8_t fill : {0x00, 0x7f, 0x80, 0xff}) {
    std::vector<uint8_t> junk(64, fill);
    ASSERT_EQ(host_.SetRecord(junk), S_OK);
    std::vector<uint8_t> got;
    host_.GetRecord(got);
    EXPECT_EQ(got, junk);  // stored raw
    Picture out;
    EXPECT_EQ(host_.Render({&card}, 16, 12, {}, out), S_OK) << int(fill);
  }
  host_.SetRecord({1, 2, 3});  // short: preset 0
  EXPECT_EQ(Bytes(Current(host_)), Bytes(vostrel::kLevelsPresets[0]));
}

tLEVELSPROPS AfterClick(HWND page, int id, TransformHost& host) {
  SendDlgItemMessageA(page, id, BM_CLICK, 0, 0);
  return Current(host);
}

TEST_F(Vostrel, PageRowsAutoLevelsAndTakeOver) {
  ASSERT_EQ(host_.ApplyPreset(0), S_OK);
  PageFrame frame;
  std::string error;
  ASSERT_TRUE(frame.Open(vostrel::CLSID_PluginPP, host_.object(), "Vostrel", error)) << error;
  HWND page = frame.page_window();
  ASSERT_NE(page, nullptr);
  char text[32];
  GetDlgItemTextA(page, 1055, text, sizeof text);
  EXPECT_STREQ(text, "255");
  EXPECT_EQ(IsDlgButtonChecked(page, 1079), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageA(page, 1012, TBM_GETPOS, 0, 0), 50);  // white target 0 at +50

  // "+" on a general row: the field and the analysis request.
  tLEVELSPROPS p = AfterClick(page, 1031, host_);
  EXPECT_EQ(p.brightClip, 11);
  EXPECT_EQ(p.autoAnalysis, 1);
  // Signed rows: "-" twice then reset; the value box signed.
  AfterClick(page, 1025, host_);
  p = AfterClick(page, 1025, host_);
  EXPECT_EQ(p.whiteTarget, -2);
  GetDlgItemTextA(page, 1016, text, sizeof text);
  EXPECT_STREQ(text, "-2");
  EXPECT_EQ(SendDlgItemMessageA(page, 1012, TBM_GETPOS, 0, 0), 48);
  p = AfterClick(page, 1024, host_);
  p = AfterClick(page, 1024, host_);
  p = AfterClick(page, 1024, host_);
  GetDlgItemTextA(page, 1016, text, sizeof text);
  EXPECT_STREQ(text, "+1");
  // A reset sets its own row only.
  p = AfterClick(page, 1028, host_);
  EXPECT_EQ(p.brightClip, 20);
  EXPECT_EQ(p.whiteTarget, 1);
  // Within range: "-" at 0 stays 0.
  for (int i = 0; i < 3; ++i) p = AfterClick(page, 1047, host_);
  EXPECT_EQ(p.correction, 0);

  // A per-channel row clears Auto levels and the request.
  p = AfterClick(page, 1051, host_);
  EXPECT_EQ(p.minR, 1);
  EXPECT_EQ(p.autoAnalysis, 0);
  EXPECT_EQ(IsDlgButtonChecked(page, 1079), BST_UNCHECKED);
  const Picture dull = Dull(32, 24);
  Picture out;
  ASSERT_EQ(host_.Render({&dull}, 32, 24, {}, out), S_OK);
  EXPECT_EQ(out.bgra, Expected(dull, Current(host_), false).bgra);  // no analysis left requested

  // A slider moved by the user.
  HWND slider = GetDlgItem(page, 1053);
  SendMessageA(slider, TBM_SETPOS, TRUE, 200);
  SendMessageA(page, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 200), reinterpret_cast<LPARAM>(slider));
  EXPECT_EQ(Current(host_).rangeR, 200);
  GetDlgItemTextA(page, 1055, text, sizeof text);
  EXPECT_STREQ(text, "200");

  // ">>" without a pending analysis does nothing.
  const tLEVELSPROPS before = Current(host_);
  EXPECT_EQ(Bytes(AfterClick(page, 1078, host_)), Bytes(before));
  // A change of a general row with Auto levels off: the next frame alone is
  // analysed, and ">>" then takes its levels.
  AfterClick(page, 1035, host_);  // max gain + 1: request
  ASSERT_EQ(host_.Render({&dull}, 32, 24, {}, out), S_OK);
  EXPECT_EQ(out.bgra, Expected(dull, Current(host_), true).bgra);
  Picture next;
  ASSERT_EQ(host_.Render({&dull}, 32, 24, {}, next), S_OK);
  EXPECT_EQ(next.bgra, Expected(dull, Current(host_), false).bgra);
  vostrel::LevelsEngine e;
  vostrel::LevelsInit(e);
  vostrel::LevelsSetProps(e, vostrel::SanitizeLevels(Current(host_)));
  vostrel::LevelsAnalyze(e, dull.view());
  p = AfterClick(page, 1078, host_);
  EXPECT_EQ(p.minR, e.minR);
  EXPECT_EQ(p.rangeG, e.rangeG);
  EXPECT_EQ(p.rangeB, e.rangeB);
  EXPECT_EQ(p.autoAnalysis, 0);
  EXPECT_EQ(IsDlgButtonChecked(page, 1079), BST_UNCHECKED);
  const tLEVELSPROPS taken = Current(host_);
  EXPECT_EQ(Bytes(AfterClick(page, 1078, host_)), Bytes(taken));  // taken once
  GetDlgItemTextA(page, 1050, text, sizeof text);
  EXPECT_EQ(std::string(text), std::to_string(e.minR));

  // 1079 sets Auto levels; a preset reloads the page.
  p = AfterClick(page, 1079, host_);
  EXPECT_EQ(p.autoAnalysis, 1);
  ASSERT_EQ(host_.ApplyPreset(4), S_OK);
  PumpMessages(50);
  GetDlgItemTextA(page, 1044, text, sizeof text);
  EXPECT_STREQ(text, "50");
  GetDlgItemTextA(page, 1000, text, sizeof text);
  EXPECT_STREQ(text, "-16");

  ExpectPageInfo(frame.page(), L"Levels Correction", L"Vostrel.chm", L"Vostrel.doc");
  ASSERT_TRUE(CaptureWindow(frame.frame(), "vostrel_page_test.png", error)) << error;
  frame.Close();
}

}  // namespace
}  // namespace fxhost
