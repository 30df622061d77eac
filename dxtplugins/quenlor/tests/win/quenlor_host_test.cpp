// Quenlor.dll through the transform host: registration, presets, rendering
// with the built-in map and a map file against the portable routine, records
// and the page.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dxtplugins/quenlor/luma.h"
#include "dxtplugins/quenlor/win/ids.h"
#include "platform/dxt/premultiply.h"
#include "platform/picture/picture.h"
#include "testhost/transform/page_frame.h"
#include "testhost/transform/plugin_checks.h"
#include "testhost/transform/transform_host.h"

namespace fxhost {
namespace {

using quenlor::tLUMINANCEPROPS;

std::vector<uint8_t> Bytes(const tLUMINANCEPROPS& p) { return RecordBytes(p); }
tLUMINANCEPROPS Current(const TransformHost& host) { return CurrentRecord<tLUMINANCEPROPS>(host); }
// Clears all 256 units first so nothing of an earlier path remains, then copies at most 255, which
// keeps the last unit a terminator. Each char becomes one unit, which suits ASCII paths.
tLUMINANCEPROPS WithPath(tLUMINANCEPROPS p, const std::string& path) {
  std::fill(std::begin(p.bitmapPath), std::end(p.bitmapPath), u'\0');
  for (size_t i = 0; i < path.size() && i < 255; ++i) p.bitmapPath[i] = static_cast<char16_t>(path[i]);
  return p;
}
// Repeats the steps of CPlugin::WorkProc with the portable code: fit the map to the frame,
// sanitise the record, render. A step changed there has to change here as well.
Picture Expected(const Picture& a, const Picture& b, const quenlor::RgbMap& map, double p, const tLUMINANCEPROPS& props) {
  Picture out(a.width, a.height);
  const quenlor::RgbMap scaled = quenlor::ScaleMapToFit(map, a.width, a.height);
  quenlor::RenderLuminance(a.pixels(), b.pixels(), scaled, out.pixels(), p, quenlor::SanitizeLuma(props));
  // The routine writes premultiplied samples, and its alpha may come out as
  // 254 (trunc of 254.99...): the host reads the frame back plain.
  fx::dxt::UnpremultiplyRow(out.bgra.data(), out.bgra.data(), out.bgra.size() / 4);
  return out;
}

// A string literal cannot be a template argument, so the DLL name needs an array with static
// storage.
constexpr char kDll[] = "Quenlor.dll";
using Quenlor = PluginTest<kDll, &quenlor::CLSID_Plugin>;

TEST_F(Quenlor, RegistrationAndResources) {
  ExpectRegistered({"Quenlor.dll", "Luminance", "{C138125C-5F38-4783-B49F-D5C0E6DB906E}", "Luminance Properties",
                    "{C138125F-5F38-4783-B49F-D5C0E6DB906E}", "Quenlor.Plugin",
                    "{C138125D-5F38-4783-B49F-D5C0E6DB906E}", "Quenlor 1.0 Type Library"});
  // The names from 10000 on follow the order of kLumaPresets, so a preset added or moved there
  // needs its string moved too.
  ExpectStrings("Quenlor.dll", {{100, L"Quenlor"},
                                {102, L"Luminance"},
                                {103, L"Quenlor.hlp"},
                                {104, L"Quenlor.doc"},
                                {10000, L"Bitmap"},
                                {10001, L"Softer Bitmap"},
                                {10002, L"Film-Style Optical"}});
  ExpectDialogUnits("Quenlor.dll", 106, 286, 128);
  EXPECT_GT(DialogUnits("Quenlor.dll", 201).cx, 0);
}

TEST_F(Quenlor, InfoPresetsAndKeys) {
  ExpectSettings(host_, {.inputs = 2, .kind = 5, .flags = 192, .duration = 2.0f});
  ExpectPresets(host_, quenlor::kLumaPresets, 3);
  // Keys: an older record interpolates to bitmap mode with strength 50.
  tLUMINANCEPROPS a = quenlor::kLumaPresets[2], b = quenlor::kLumaPresets[1];
  // Version 0 is not current, so the third preset's video mode must drop out, leaving bitmap mode
  // with softness 100 + (50 - 100) * 0.5 = 75. The key position 0.5 is separate from the
  // transition's progress, 0.4.
  a.version = 0;
  const Picture ca = MakeCardA(40, 30), cb = MakeCardB(40, 30);
  ASSERT_EQ(host_.SetKeys(Bytes(a), Bytes(b), 0.5), S_OK);
  host_.SetProgress(0.4f);
  Picture out;
  ASSERT_EQ(host_.Render({&ca, &cb}, 40, 30, {}, out), S_OK);
  tLUMINANCEPROPS want = a;
  quenlor::InterpolateLuma(want, a, b, 0.5);
  EXPECT_EQ(want.useVideo, 0);
  // The progress is 0.4f and not 0.4, since the host was given a float: the widened value differs
  // slightly from the double, which could tip a truncated sample.
  EXPECT_EQ(out.bgra, Expected(ca, cb, quenlor::BuiltinLumaMap(), 0.4f, want).bgra);
}

TEST_F(Quenlor, RendersWithTheBuiltInMapAndAMapFile) {
  const Picture a = MakeCardA(64, 48), b = MakeCardB(64, 48);
  // A map file: a horizontal ramp, 32 x 8.
  Picture ramp(32, 8);
  // The ramp is built twice, as 4-byte pixels for the file and as 3-byte pixels for the expected
  // frame. Values run from 0 to 31 * 8 = 248, so no byte wraps.
  quenlor::RgbMap ramp_map = quenlor::MakeRgbMap(32, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x) {
      uint8_t* p = ramp.row(y) + x * 4;
      p[0] = p[1] = p[2] = static_cast<uint8_t>(x * 8);
      p[3] = 255;
      uint8_t* m = ramp_map.view().Row(y) + x * 3;
      m[0] = m[1] = m[2] = static_cast<uint8_t>(x * 8);
    }
  const std::string file = "quenlor_ramp_test.png";
  ASSERT_TRUE(fx::picture::WritePng(file, ramp.bgra.data(), 32, 8, ramp.stride()));
  char full[MAX_PATH];
  GetFullPathNameA(file.c_str(), MAX_PATH, full, nullptr);

  struct Case {
    const char* what;
    tLUMINANCEPROPS props;
    // Null means the built-in map is expected, whether the path is empty or names a file that
    // cannot be read.
    const quenlor::RgbMap* map;
    float p;
    bool premultiplied, bottom_up;
  } cases[] = {
      {"empty path: diamond", quenlor::kLumaPresets[0], nullptr, 0.5f, true, false},
      {"softer", quenlor::kLumaPresets[1], nullptr, 0.3f, false, true},
      {"video", quenlor::kLumaPresets[2], nullptr, 0.6f, true, false},
      {"ramp file", WithPath(quenlor::kLumaPresets[1], full), &ramp_map, 0.5f, true, false},
      {"ramp, white first", WithPath(quenlor::kLumaPresets[0], full), &ramp_map, 0.7f, false, false},
      {"unreadable file: diamond", WithPath(quenlor::kLumaPresets[0], "C:\\no\\such\\map.png"), nullptr, 0.5f, true, true},
      {"ends", quenlor::kLumaPresets[0], nullptr, 0.0f, true, false},
      {"ends", quenlor::kLumaPresets[0], nullptr, 1.0f, true, false},
  };
  // Index 4 is the "ramp, white first" case; a case inserted above it in the table shifts this
  // index.
  cases[4].props.blackFirst = 0;
  const quenlor::RgbMap diamond = quenlor::BuiltinLumaMap();
  for (const Case& c : cases) {
    ASSERT_EQ(host_.SetRecord(Bytes(c.props)), S_OK);
    host_.SetProgress(c.p);
    const SurfaceOptions o = Surfaces(c.premultiplied, c.bottom_up);
    Picture out;
    ASSERT_EQ(host_.Render({&a, &b}, 64, 48, o, out), S_OK);
    const Picture want = Expected(a, b, c.map ? *c.map : diamond, c.p, c.props);
    // Counts the differing bytes and keeps the first, so one message sums up a bad frame. The
    // index is in bytes, 4 a pixel: 9 would be the green of pixel 2.
    int differ = 0, first = -1;
    for (size_t i = 0; i < want.bgra.size(); ++i)
      if (want.bgra[i] != out.bgra[i]) {
        if (first < 0) first = static_cast<int>(i);
        ++differ;
      }
    EXPECT_EQ(differ, 0) << c.what << " first " << first << " got " << (first >= 0 ? int(out.bgra[first]) : 0)
                         << " want " << (first >= 0 ? int(want.bgra[first]) : 0);
  }
  // Corrupt records and 1 x 1 frames.
  const Picture one_a = MakeCardA(1, 1), one_b = MakeCardB(1, 1);
  // The fills reach different limits of SanitizeLuma: 0x00 gives softness 0 and an empty path,
  // 0x41 huge positive numbers and an unterminated path, 0x80 huge negative numbers, and 0xff -1
  // in each int. The check is that rendering succeeds, not what it draws.
  for (uint8_t fill : {0x00, 0x41, 0x80, 0xff}) {
    ASSERT_EQ(host_.SetRecord(std::vector<uint8_t>(532, fill)), S_OK);
    host_.SetProgress(0.5f);
    Picture out;
    EXPECT_EQ(host_.Render({&a, &b}, 64, 48, {}, out), S_OK) << int(fill);
    EXPECT_EQ(host_.Render({&one_a, &one_b}, 1, 1, {}, out), S_OK) << int(fill);
  }
  // A valid record goes back first, so the expected error comes from the surfaces; WorkProc
  // returns a failed lock's code unchanged.
  ASSERT_EQ(host_.SetRecord(Bytes(quenlor::kLumaPresets[0])), S_OK);
  Picture out;
  EXPECT_EQ(host_.Render({&a, &b}, 64, 48, FailingSurfaces(), out), E_ACCESSDENIED);
  DeleteFileA(file.c_str());
}

TEST_F(Quenlor, PageControls) {
  ASSERT_EQ(host_.ApplyPreset(0), S_OK);
  PageFrame frame;
  std::string error;
  ASSERT_TRUE(frame.Open(quenlor::CLSID_PluginPP, host_.object(), "Quenlor", error)) << error;
  HWND page = frame.page_window();
  ASSERT_NE(page, nullptr);
  // Control ids used below: 214 bitmap mode, 213 video mode, 206 dark first, 207 bright first, 203
  // the path, 208 softness with up-down 209, 215 strength with up-down 216, 212 the thumbnail.
  EXPECT_EQ(IsDlgButtonChecked(page, 214), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(page, 206), BST_CHECKED);
  EXPECT_EQ(GetDlgItemInt(page, 208, nullptr, TRUE), 100u);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 208)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 215)));
  // Mode radio buttons: video enables strength, disables the bitmap controls.
  SendDlgItemMessageA(page, 213, BM_CLICK, 0, 0);
  EXPECT_EQ(Current(host_).useVideo, 1);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 215)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 203)));
  SendDlgItemMessageA(page, 207, BM_CLICK, 0, 0);
  EXPECT_EQ(Current(host_).blackFirst, 0);
  // Edits on losing focus: softness 0 -> 1, above 100 -> 100; strength unreadable -> 0.
  const struct {
    int edit;
    const char* typed;
    int32_t tLUMINANCEPROPS::*field;
    int32_t want;
  } edits[] = {{208, "0", &tLUMINANCEPROPS::softness, 1},
               {208, "250", &tLUMINANCEPROPS::softness, 100},
               {208, "40", &tLUMINANCEPROPS::softness, 40},
               {215, "x", &tLUMINANCEPROPS::strength, 0},
               {215, "101", &tLUMINANCEPROPS::strength, 100}};
  // The order of the edits matters: they leave softness at 40 and strength at 100, where the
  // up-down checks start. Strength plus 1 must stay at 100 and softness minus 1 must give 39.
  for (const auto& e : edits) {
    SetDlgItemTextA(page, e.edit, e.typed);
    // Setting the text does not move the focus, so the notification that makes the page store the
    // value is sent by hand.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(e.edit, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(page, e.edit)));
    EXPECT_EQ(Current(host_).*e.field, e.want) << e.edit << " " << e.typed;
  }
  // Up-downs step by one within range.
  NMUPDOWN up{};
  up.hdr.idFrom = 216;
  up.hdr.code = UDN_DELTAPOS;
  up.iDelta = 1;
  SendMessageA(page, WM_NOTIFY, 216, reinterpret_cast<LPARAM>(&up));
  EXPECT_EQ(Current(host_).strength, 100);
  up.hdr.idFrom = 209;
  up.iDelta = -1;
  SendMessageA(page, WM_NOTIFY, 209, reinterpret_cast<LPARAM>(&up));
  EXPECT_EQ(Current(host_).softness, 39);
  // The path on losing focus.
  SetDlgItemTextA(page, 203, "C:\\maps\\Wipe.png");
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(203, EN_KILLFOCUS), reinterpret_cast<LPARAM>(GetDlgItem(page, 203)));
  const tLUMINANCEPROPS p = Current(host_);
  EXPECT_EQ(std::u16string(p.bitmapPath, quenlor::PathLength(p)), u"C:\\maps\\Wipe.png");
  EXPECT_NE(SendDlgItemMessageA(page, 212, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);  // the thumbnail
  // A preset reloads the page.
  ASSERT_EQ(host_.ApplyPreset(1), S_OK);
  // Lets the page handle its pending messages before the controls are read; softness 50 and the
  // emptied path then show that the preset replaced the earlier edits.
  PumpMessages(50);
  EXPECT_EQ(GetDlgItemInt(page, 208, nullptr, TRUE), 50u);
  EXPECT_EQ(IsDlgButtonChecked(page, 214), BST_CHECKED);
  char text[64];
  GetDlgItemTextA(page, 203, text, sizeof text);
  EXPECT_STREQ(text, "");
  ExpectPageInfo(frame.page(), L"Luminance", L"Quenlor.hlp", L"Quenlor.doc");
  ASSERT_TRUE(CaptureWindow(frame.frame(), "quenlor_page_test.png", error)) << error;
  frame.Close();
}

}  // namespace
}  // namespace fxhost
