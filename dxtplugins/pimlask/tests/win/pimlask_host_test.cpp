// Pimlask.dll through the transform host: registration, presets, frames in
// order against the portable engine, records and the page.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dxtplugins/pimlask/dnr.h"
#include "dxtplugins/pimlask/win/ids.h"
#include "testhost/transform/page_frame.h"
#include "testhost/transform/plugin_checks.h"
#include "testhost/transform/transform_host.h"

namespace fxhost {
namespace {

// Drives the DLL and a local DnrEngine with the same pictures and expects equal bytes. Both carry
// a previous frame from one render to the next, so they must start together and see the same
// frames in the same order. The page test then moves the threshold both ways, from slider to
// record and from preset to slider.
std::vector<uint8_t> Record(int32_t t) { return RecordBytes(pimlask::tDNRPROPS{t}); }
int32_t Current(TransformHost& host) { return CurrentRecord<pimlask::tDNRPROPS>(host).threshold; }
// A noisy copy of card A, still opaque: each colour byte moved by up to ±(amount).
Picture Noisy(int w, int h, int seed, int amount) {
  Picture p = MakeCardA(w, h);
  // The same seed gives the same noise on every run, and the 1 keeps seed 0 from starting the
  // generator at zero.
  uint32_t s = static_cast<uint32_t>(seed) * 2654435761u + 1;
  for (size_t i = 0; i < p.bgra.size(); ++i) {
    if (i % 4 == 3) continue;
    uint8_t& v = p.bgra[i];
    // Unsigned arithmetic wraps by definition. The next line takes the high half, because the low
    // bits of such a generator repeat after short periods.
    s = s * 1103515245u + 12345u;
    // For amount 6 the remainder mod 13 is 0..12, so d runs from -6 to 6.
    const int d = static_cast<int>((s >> 16) % (2 * amount + 1)) - amount;
    v = static_cast<uint8_t>(std::clamp(v + d, 0, 255));
  }
  return p;
}

constexpr char kDll[] = "Pimlask.dll";
using Pimlask = PluginTest<kDll, &pimlask::CLSID_Plugin>;

TEST_F(Pimlask, RegistrationAndResources) {
  ExpectRegistered({"Pimlask.dll", "Dynamic Noise Reduction", "{14BA6455-4BC1-4b37-AB75-3B68A14DC489}",
                    "Dynamic Noise Reduction Properties", "{D41B3E8E-4C66-47ef-834D-B0643F80C65E}", "Main.Plugin",
                    "{3E5EEFF1-A6FB-4733-91FF-E899B08BBBC7}", "Main 1.0 Type Library"});
  ExpectStrings("Pimlask.dll", {{100, L"Pimlask"},
                                {102, L"Dynamic Noise Reduction"},
                                {103, L"Pimlask.chm"},
                                {104, L"Pimlask.doc"},
                                {10000, L"(Default)"},
                                {10001, L"Light"},
                                {10002, L"Hard"}});
  ExpectDialogUnits("Pimlask.dll", 106, 266, 118);
}

TEST_F(Pimlask, InfoAndPresets) {
  ExpectSettings(host_, {.inputs = 1, .kind = 2, .flags = 0, .duration = 0.5f});
  ExpectPresets(host_, pimlask::kDnrPresets, 3);
}

TEST_F(Pimlask, FramesInOrderFollowTheEngine) {
  for (bool premultiplied : {true, false})
    for (bool bottom_up : {false, true}) {
      // A fresh host for each combination starts from a black previous frame, as the new engine
      // does; a host kept from the last round would carry its frames over.
      TransformHost host;
      std::string error;
      ASSERT_TRUE(host.Create(pimlask::CLSID_Plugin, error)) << error;
      ASSERT_EQ(host.SetRecord(Record(20)), S_OK);
      pimlask::DnrEngine engine;
      ASSERT_TRUE(engine.Init(48, 32, 48 * 32 * 4));
      // Must equal the record's value. The noise moves a byte by at most 12 between frames, within
      // 20, so bytes the first frame passed are blended from then on.
      engine.threshold = 20;
      const SurfaceOptions o = Surfaces(premultiplied, bottom_up);
      for (int frame = 0; frame < 4; ++frame) {
        const Picture in = Noisy(48, 32, frame, 6);
        Picture out, want(48, 32);
        ASSERT_EQ(host.Render({&in}, 48, 32, o, out), S_OK);
        engine.Process(in.pixels(), want.pixels());
        EXPECT_EQ(out.bgra, want.bgra) << "frame " << frame << " premultiplied " << premultiplied;
      }
      // A size change starts again from black.
      const Picture small = Noisy(20, 10, 9, 6);
      Picture out, want(20, 10);
      ASSERT_EQ(host.Render({&small}, 20, 10, o, out), S_OK);
      // The engine needs its new buffer by hand, 20 * 10 * 4 = 800 bytes; the effect calls Init
      // itself when Ready fails for the new size.
      ASSERT_TRUE(engine.Init(20, 10, 800));
      engine.Process(small.pixels(), want.pixels());
      EXPECT_EQ(out.bgra, want.bgra);
    }
}

TEST_F(Pimlask, ThresholdZeroCorruptRecordsAndOneByOne) {
  const Picture in = Noisy(16, 12, 1, 4);
  ASSERT_EQ(host_.SetRecord(Record(0)), S_OK);
  Picture out;
  ASSERT_EQ(host_.Render({&in}, 16, 12, {}, out), S_OK);
  EXPECT_EQ(out.bgra, in.bgra);
  // WorkProc clamps the threshold to 0..31, so -1 acts as 0 and 1000 as 31. The lowest value is
  // written as a difference because 2147483648 does not fit an int and the list needs one type.
  for (int32_t t : {-1, 32, 1000, -2147483647 - 1, 2147483647}) {
    ASSERT_EQ(host_.SetRecord(Record(t)), S_OK);
    EXPECT_EQ(host_.Render({&in}, 16, 12, {}, out), S_OK) << t;
  }
  const Picture one = MakeCardA(1, 1);
  ASSERT_EQ(host_.SetRecord(Record(31)), S_OK);
  EXPECT_EQ(host_.Render({&one}, 1, 1, {}, out), S_OK);
  // WorkProc hands back a failed lock's code as it is, before the engine runs.
  EXPECT_EQ(host_.Render({&in}, 16, 12, FailingSurfaces(), out), E_ACCESSDENIED);
}

TEST_F(Pimlask, PageSlider) {
  PageFrame frame;
  std::string error;
  ASSERT_TRUE(frame.Open(pimlask::CLSID_PluginPP, host_.object(), "Pimlask", error)) << error;
  HWND page = frame.page_window();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(SendDlgItemMessageA(page, 202, TBM_GETRANGEMAX, 0, 0), 31);
  EXPECT_EQ(GetDlgItemInt(page, 207, nullptr, TRUE), 10u);
  HWND slider = GetDlgItem(page, 202);
  SendMessageA(slider, TBM_SETPOS, TRUE, 17);
  // TBM_SETPOS does not notify the parent, so the scroll message is sent by hand; the page
  // compares its lParam with the slider's handle.
  SendMessageA(page, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 17), reinterpret_cast<LPARAM>(slider));
  EXPECT_EQ(Current(host_), 17);
  EXPECT_EQ(GetDlgItemInt(page, 207, nullptr, TRUE), 17u);
  // Preset 2 holds threshold 20; here the change comes from the effect object, and the page has to
  // follow it.
  ASSERT_EQ(host_.ApplyPreset(2), S_OK);
  PumpMessages(50);
  EXPECT_EQ(SendDlgItemMessageA(page, 202, TBM_GETPOS, 0, 0), 20);
  EXPECT_EQ(GetDlgItemInt(page, 207, nullptr, TRUE), 20u);
  ExpectPageInfo(frame.page(), L"Dynamic Noise Reduction", L"Pimlask.chm", L"Pimlask.doc");
  ASSERT_TRUE(CaptureWindow(frame.frame(), "pimlask_page_test.png", error)) << error;
  frame.Close();
}

}  // namespace
}  // namespace fxhost
