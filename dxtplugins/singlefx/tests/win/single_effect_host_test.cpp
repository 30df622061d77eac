// The single-effect DLLs through the transform host under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dxtplugins/singlefx/blur.h"
#include "dxtplugins/singlefx/glow.h"
#include "dxtplugins/singlefx/letterbox.h"
#include "dxtplugins/singlefx/grain.h"
#include "dxtplugins/singlefx/random_motion.h"
#include "dxtplugins/singlefx/win/grain/ids.h"
#include "dxtplugins/singlefx/win/random/ids.h"
#include "dxtplugins/singlefx/win/blur/ids.h"
#include "dxtplugins/singlefx/win/glow/ids.h"
#include "dxtplugins/singlefx/win/letterbox/ids.h"
#include "testhost/picture.h"
#include "testhost/transform/plugin_checks.h"
#include "testhost/transform/transform_host.h"

namespace fxhost {
namespace {

using singlefx::tLETTERBOXPROPS;

// SetRecord and SetKeys take a record as plain bytes, so typed records pass through here first.
template <class Props>
std::vector<uint8_t> Bytes(const Props& p) {
  return RecordBytes(p);
}

// The portable render of the same record, for comparison.
Picture Expected(const Picture& in, const tLETTERBOXPROPS& props) {
  // The output starts as a copy of the input, which gives Store a picture of the right size to
  // write into. The record is sanitized here, so a corrupt one can be compared too.
  singlefx::CImageBuffer buffer;
  Picture out = in;
  buffer.Load(in.view());
  singlefx::RenderLetterbox(buffer, singlefx::SanitizeLetterbox(props));
  buffer.Store(out.view());
  return out;
}

// A named array, because a string literal cannot be a template argument.
constexpr char kLetterboxDll[] = "Calvora_Letterbox.dll";

class Letterbox : public PluginTest<kLetterboxDll, &singlefx::CLSID_Letterbox> {
 protected:
  Picture Render(const tLETTERBOXPROPS& p, const Picture& card, const SurfaceOptions& o = {}) {
    // The record has to be set first: host_.Render takes none and draws with what the host holds.
    // A failure here is noted but does not stop the test, so the caller still gets a picture to
    // compare.
    EXPECT_EQ(host_.SetRecord(Bytes(p)), S_OK);
    Picture out;
    EXPECT_EQ(host_.Render({}, card.width, card.height, o, out, &card), S_OK);
    return out;
  }
};

TEST_F(Letterbox, RegistersItsClassesAndPresets) {
  ExpectSettings(host_, {.inputs = 0, .kind = 2, .flags = 1, .duration = 0.5f});
  auto names = host_.PresetNames();
  ASSERT_EQ(names.size(), 8u);
  EXPECT_EQ(names[1], L"16:9 Footage");
  EXPECT_EQ(names[7], L"Wedding Day");
}

// Every key of the two scripts (102 and 106), the category, the type library,
// the module's strings and the page dialog, for the five DLLs.
TEST(SingleEffects, RegistrationAndResources) {
  // The registered names are Chinese while the string resources carry the English product name,
  // hence the separate wide string beside the facts.
  const struct {
    PluginFacts facts;
    const wchar_t* product;
  } dlls[] = {
      {{"Calvora_Letterbox.dll", "Calvora 遮幅", "{F912A6D3-4068-4f63-8948-499544F867ED}", "Calvora 遮幅",
        "{FAE04E8A-E879-4f1b-BBB8-E029BBAF18EA}", "Letterbox.Letterbox", "{77BF6332-5D3B-49f6-B6F0-67BE2EF46732}",
        "Calvora Letterbox 1.0 Type Library", "LetterboxPP.LetterboxPP"},
       L"Calvora Letterbox"},
      {{"Calvora_Random.dll", "Calvora 随机运动", "{5A7D883B-92FB-4a9b-B48A-1717330C5DCD}", "Calvora 随机运动",
        "{A419007C-6C87-4bd4-A89C-82A5EAE551C8}", "Random.Random", "{300806D8-0958-47a8-A69B-BC3983A7348A}",
        "Calvora Random 1.0 Type Library", "RandomPP.RandomPP"},
       L"Calvora Random"},
      {{"Calvora_Grain.dll", "Calvora 胶片颗粒", "{35416172-CA18-492c-B20E-8F955667C17E}", "Calvora 胶片颗粒",
        "{10BD077C-282E-42a7-8DB7-EFBF9BCF2BF2}", "Grain.Grain", "{6A0484BC-0A04-4537-940E-E6C79D495AE1}",
        "Calvora Grain 1.0 Type Library", "GrainPP.GrainPP"},
       L"Calvora Grain"},
      {{"Calvora_Glow.dll", "Calvora 辉光", "{CEBE01A2-CAC8-420e-B684-267B7C1208CC}", "Calvora 辉光",
        "{E2975D2F-0292-4b28-9BD9-0E1989ABF7B6}", "Glow.Glow", "{5C7E6308-2E24-49de-8540-1EBA0E90E9C2}",
        "Calvora Glow 1.0 Type Library", "GlowPP.GlowPP"},
       L"Calvora Glow"},
      {{"Calvora_Blur.dll", "Calvora 模糊", "{5446B783-1B53-41b3-BC79-0B568A8453C0}", "Calvora 模糊",
        "{E1593083-2DDC-42c5-8415-227A7604AA76}", "Blur.Blur", "{E762BF2B-EEA9-46a9-922A-F33C4A8D4F43}",
        "Calvora Blur 1.0 Type Library", "BlurPP.BlurPP"},
       L"Calvora Blur"},
  };
  for (const auto& d : dlls) {
    std::string error;
    // Registration comes before the checks, since ExpectRegistered looks for what regsvr32 has
    // just written.
    ASSERT_TRUE(RunRegsvr32(ModuleBesideTest(d.facts.dll), false, error)) << error;
    ExpectRegistered(d.facts);
    // Both strings need names because the table below holds bare pointers into them, which must
    // stay valid through the call. For the blur they are "&Calvora Blur" and "Calvora Blur
    // Documentation".
    const std::wstring title = L"&" + std::wstring(d.product), doc = std::wstring(d.product) + L" Documentation";
    ExpectStrings(d.facts.dll, {{100, d.product}, {103, title.c_str()}, {104, L"Calvora Help.chm"}, {105, doc.c_str()}},
                  {102, 106});
    EXPECT_GT(DialogUnits(d.facts.dll, 107).cx, 0) << d.facts.dll;
  }
}

TEST_F(Letterbox, RendersAsThePortableCodeOnEitherSurface) {
  const Picture card = MakeCardA(720, 576);
  for (int preset : {0, 1, 3, 5}) {
    const tLETTERBOXPROPS& p = singlefx::kLetterboxPresets[preset];
    // One expected picture serves both surfaces, so neither the row order nor the alpha form may
    // show in the result.
    const Picture want = Expected(card, p);
    EXPECT_EQ(Render(p, card).bgra, want.bgra) << preset;
    SurfaceOptions plain;
    plain.premultiplied = false;
    plain.bottom_up = true;
    EXPECT_EQ(Render(p, card, plain).bgra, want.bgra) << preset;
  }
  // Default preset: 93 black rows at each end.
  Picture out = Render(singlefx::kLetterboxPresets[0], card);
  // Of 576 rows the last 93 start at 576 - 93 = 483, so rows 93 to 482 keep the card. The checks
  // sit on both sides of the upper edge and on the first row of the lower bar.
  EXPECT_EQ(out.row(92)[0], 0);
  EXPECT_EQ(out.row(483)[2], 0);
  EXPECT_EQ(0, std::memcmp(out.row(93), card.row(93), card.stride()));
}

TEST_F(Letterbox, OverlayChangesOnlyItsArea) {
  const Picture card = MakeCardB(360, 288);
  tLETTERBOXPROPS p = singlefx::kLetterboxPresets[0];
  const Picture plain = Render(p, card);
  // The two renders differ in this field alone, so a differing pixel belongs to the overlay.
  p.renderSettings = 1;
  const Picture shown = Render(p, card);
  int changed = 0;
  for (int y = 0; y < card.height; ++y)
    for (int x = 0; x < card.width; ++x)
      if (std::memcmp(plain.row(y) + x * 4, shown.row(y) + x * 4, 4)) {
        ++changed;
        // For 360 x 288 the text area starts at 51, 36, and the one pixel of slack makes the
        // limits 50 and 35.
        ASSERT_GE(x, card.width / 7 - 1);
        ASSERT_GE(y, card.height / 8 - 1);
      }
  EXPECT_GT(changed, 100);
}

TEST_F(Letterbox, CorruptRecordsRenderInsideTheFrame) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Picture card = MakeCardA(64, 48);
  const tLETTERBOXPROPS bad[] = {
      {nan, nan, nan, -1, 999, 7, 2, 1, 0},
      {1e308, -1e308, 1e308, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& p : bad) {
    const Picture out = Render(p, card);
    if (p.renderSettings != 1) {  // else the overlay is on it too
      // Expected sanitizes the same bad record, so the DLL has to arrive at the same clamped
      // values, not merely survive.
      EXPECT_EQ(out.bgra, Expected(card, p).bgra);
    }
  }
  // A short record is refused by the stream load, which falls back to preset 0.
  std::vector<uint8_t> shorter(20, 0xFF);
  // 20 bytes do not even fill the record's three leading floating-point fields, which take 24. The
  // result is not checked, as only the render after it has to succeed.
  host_.SetRecord(shorter);
  Picture out;
  EXPECT_EQ(host_.Render({}, 1, 1, {}, out, &card), S_OK);
}

TEST_F(Letterbox, KeysInterpolateTheRecord) {
  const Picture card = MakeCardA(200, 150);
  tLETTERBOXPROPS a = singlefx::kLetterboxPresets[0], b = singlefx::kLetterboxPresets[7];
  // Halfway between presets 0 and 7. The expected picture comes from interpolating the record and
  // rendering once, not from mixing two rendered pictures.
  ASSERT_EQ(host_.SetKeys(Bytes(a), Bytes(b), 0.5), S_OK);
  Picture out;
  ASSERT_EQ(host_.Render({}, card.width, card.height, {}, out, &card), S_OK);
  tLETTERBOXPROPS mid{};
  singlefx::InterpolateLetterbox(mid, a, b, 0.5);
  EXPECT_EQ(out.bgra, Expected(card, mid).bgra);
}

// Each preset: the DLL gives the portable result on either surface.
template <class Props, class Render>
void ExpectSameAsPortable(const char* dll, const CLSID& clsid, const Props* presets, int count, Render render,
                          const HostSurfaceInfo& info = {}) {
  std::string error;
  // A failed ASSERT leaves only this function, so the calling test still goes on to its next DLL.
  ASSERT_TRUE(RunRegsvr32(ModuleBesideTest(dll), false, error)) << error;
  // Declared before the host so that it is destroyed after it, when the host has let go of its COM
  // objects.
  ComApartment com;
  TransformHost host;
  ASSERT_TRUE(host.Create(clsid, error)) << error;
  EXPECT_EQ(static_cast<int>(host.PresetNames().size()), count);
  const Picture card = MakeCardA(160, 120);
  for (int k = 0; k < count; ++k) {
    // A fresh copy and a fresh buffer for each preset keep anything the buffer remembers from
    // reaching the next one.
    Picture want = card;
    singlefx::CImageBuffer buffer;
    ASSERT_TRUE(buffer.Load(card.view()));
    render(buffer, presets[k], want);
    ASSERT_EQ(host.SetRecord(Bytes(presets[k])), S_OK);
    // The straight surface is compared byte for byte; the premultiplied one needs the looser check
    // below.
    for (bool premultiplied : {true, false}) {
      SurfaceOptions o;
      o.premultiplied = premultiplied;
      o.info = info;
      Picture out;
      ASSERT_EQ(host.Render({}, card.width, card.height, o, out, &card), S_OK);
      if (!premultiplied) {
        EXPECT_EQ(out.bgra, want.bgra) << dll << " preset " << k;
        continue;
      }
      // Through premultiplied memory only opaque and clear pixels come back exact.
      for (size_t i = 0; i < want.bgra.size(); i += 4) {
        // Premultiplying rounds: 200 at alpha 100 is stored as 78 and comes back as 199. At alpha
        // 255 nothing is scaled, and at alpha 0 the colour is lost, so there only the alpha itself
        // is compared.
        const uint8_t alpha = want.bgra[i + 3];
        if (alpha != 255 && alpha != 0) continue;
        ASSERT_EQ(out.bgra[i + 3], alpha) << dll << " preset " << k << " at " << i / 4;
        if (alpha == 255) {
          ASSERT_EQ(0, std::memcmp(&out.bgra[i], &want.bgra[i], 3)) << dll << " preset " << k << " at " << i / 4;
        }
      }
    }
  }
}

TEST(SingleEffects, DllsRenderAsThePortableCode) {
  ExpectSameAsPortable("Calvora_Blur.dll", singlefx::CLSID_Blur, singlefx::kBlurPresets, singlefx::kBlurPresetCount,
                       [](singlefx::CImageBuffer& b, const singlefx::tBLURSIZEPROPS& p, Picture& out) {
                         singlefx::RenderBlur(b, singlefx::SanitizeBlur(p));
                         b.Store(out.view());
                       });
  ExpectSameAsPortable("Calvora_Glow.dll", singlefx::CLSID_Glow, singlefx::kGlowPresets, singlefx::kGlowPresetCount,
                       [](singlefx::CImageBuffer& b, const singlefx::tGLOWPROPS& p, Picture& out) {
                         // No Store here: RenderGlow writes to the view it is given, as
                         // RenderGrain does below, while blur and random motion leave their result
                         // in the buffer.
                         singlefx::RenderGlow(b, singlefx::SanitizeGlow(p), out.view());
                       });
  // The random motion reads the frame's time from the surface record.
  HostSurfaceInfo at;
  // Set before the calls, because the same record goes to the host's surface and its time to the
  // portable render. With different times the two pictures would show different moments.
  at.time = 123456789;
  ExpectSameAsPortable(
      "Calvora_Random.dll", singlefx::CLSID_Random, singlefx::kRandomPresets, singlefx::kRandomPresetCount,
      [&](singlefx::CImageBuffer& b, const singlefx::tRANDOMPROPS& p, Picture& out) {
        singlefx::RenderRandom(b, singlefx::SanitizeRandom(p), at.time);
        b.Store(out.view());
      },
      at);
  ExpectSameAsPortable(
      "Calvora_Grain.dll", singlefx::CLSID_Grain, singlefx::kGrainPresets, singlefx::kGrainPresetCount,
      [&](singlefx::CImageBuffer& b, const singlefx::tGRAINPROPS& p, Picture& out) {
        singlefx::RenderGrain(b, singlefx::SanitizeGrain(p), out.view(), at.time);
      },
      at);
}

}  // namespace
}  // namespace fxhost
