/*
 * Checks an image effect by rendering small synthetic frames and comparing the bytes exactly, with
 * no tolerance. The expected frame is often the untouched source; otherwise a test rebuilds it by
 * calling the image primitives and kernels directly, in the order and with the amounts the effect
 * should use. A change to a scale factor, a rounding step or the order of two passes therefore
 * shows up as a failure. The later tests swap in a memory registry and a scripted editor, then
 * check which messages a missing or unreadable file raises and which path is remembered
 * afterwards.
 */
#include "mapfx/effects/zezarov.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "mapfx/core/kernels/mix.h"
#include "mapfx/core/effect/registry.h"
#include "mapfx/core/vesker/vesker.h"
#include "mapfx/effects/map_mask.h"
#include "mapfx/effects/tests/effect_fixture.h"

namespace fxeffects::test {
namespace {

using E = CFxZK;

// ZezaRov with nothing to do: no blur, no style, no vesker effect, no edge refill.
void Neutral(CFxEffect& e) {
  // Both values have to be written: with the blur at 0 and the clip left at its default, the
  // border is still rebuilt, as DefaultClipRebuildsOnlyTheBorder shows, and no render would equal
  // its source.
  SetValue(e, E::kBlurAmount, 0);
  SetValue(e, E::kClip, 0);
}

// An image of the pixels as the effect sees them (attached, whole frame).
void Attach(CFxImage& img, Pixels& p) {
  // The image works on p's own bytes, so drawing into img changes p, and p must outlive img
  // without its buffer being reallocated. Rows are packed, with no padding between them.
  img.Attach(p.width, p.height, p.bytes.data(), p.width * p.PixelBytes(), CFxImage::Color, 0, p.deep ? 16 : 8);
}

TEST(ZezaRov, NothingToDoGivesSourceA) {
  for (bool deep : {false, true}) {
    E e;
    Neutral(e);
    const Pixels a = Card(48, 36, deep);
    EXPECT_EQ(Render(e, a), a) << deep;
    SetValue(e, E::kVeskerEffect, 1);  // the mask blends the source with itself
    EXPECT_EQ(Render(e, a), a) << deep;
  }
}

TEST(ZezaRov, StylesWithoutAnEntryDoNothing) {
  const Pixels a = Card(30, 20, false);
  // The style table runs from 1 to 12, so 13 is the first value past its end; the other two probe
  // a negative and a very large index.
  for (int style : {13, -4, 1 << 30}) {
    E e;
    Neutral(e);
    SetValue(e, E::kStyle, style);
    EXPECT_EQ(Render(e, a), a) << style;
  }
}

TEST(ZezaRov, DefaultClipRebuildsOnlyTheBorder) {
  E e;
  SetValue(e, E::kBlurAmount, 0);
  const Pixels a = Card(48, 36, false);
  const Pixels out = Render(e, a);
  Pixels expected = a;
  CFxImage copy;  // Src: a copy of source A refilled in place
  Attach(copy, expected);
  // Even at mix 0 a refilled pixel can differ from e by one: e = 200 and m = 100 give 51100 >> 8 =
  // 199, while e = m = 200 gives 200. That is why the reference calls FillBorders instead of
  // copying edge pixels.
  ASSERT_EQ(copy.FillBorders(2, 2, 2, 2, 0, 0, 0, 0, 0), 1);  // mirror mix 0: (e x 255 + m) >> 8
  EXPECT_EQ(out, expected);
  // Without this check the test would also pass if the refill changed nothing in either frame.
  EXPECT_NE(out, a);
}

TEST(ZezaRov, FoldKeepsTheEffectInTheSoftBand) {
  // The four points fit a tent over 0..4095: 2 * v in the lower half and 2 * (4095 - v) in the
  // upper. The two middle entries, 2047 and 2048, therefore share the peak of 4094, and both ends
  // fall to 0.
  EXPECT_EQ(FoldCurveEntry(0), 0);
  EXPECT_EQ(FoldCurveEntry(2047), 4094);
  EXPECT_EQ(FoldCurveEntry(2048), 4094);
  EXPECT_EQ(FoldCurveEntry(4095), 0);
}

TEST(ZezaRov, MixerTakesTheSourceChannel) {
  for (int depth : {8, 16}) {
    CFxImage k, c;
    k.Create(4, 1, CFxImage::Gray, 0, 16);
    c.Create(4, 1, CFxImage::Gray, 0, depth);
    // The header's contents are not used. The two calls are made so that GetFirstRow has pixels to
    // return, and so must come before the loop that fills them.
    IplImage h;
    k.BuildIplHeader(&h);  // allocates the pixels
    c.BuildIplHeader(&h);
    for (int x = 0; x < 4; ++x) {
      // 3000 is not among the results expected below, so any map value that survives the mix fails
      // the test.
      reinterpret_cast<uint16_t*>(k.GetFirstRow())[x] = 3000;
      if (depth == 8) c.GetFirstRow()[x] = static_cast<uint8_t>(60 * x);
      else reinterpret_cast<uint16_t*>(c.GetFirstRow())[x] = static_cast<uint16_t>(15000 * x);
    }
    // The result is on the map's 12-bit scale whatever the channel's depth. For x = 3 an 8-bit 180
    // becomes 180 * 16 = 2880, and a 16-bit 45000 becomes 45000 >> 4 = 2812.
    MixChannel(k, c, 1.0, depth);  // weights 0 and 256: the map no longer counts
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(reinterpret_cast<uint16_t*>(k.GetFirstRow())[x], depth == 8 ? 16 * 60 * x : (15000 * x) >> 4);
  }
}

TEST(ZezaRov, SelectiveBlurStandsForKeepEdgesWithTheGaussianKind) {
  E e;
  Neutral(e);
  SetValue(e, E::kBlurAmount, 40);
  SetValue(e, E::kBlurKind, 2);
  SetValue(e, E::kStyle, 1);
  SetValue(e, E::kStyleAmount, 30);
  Pixels a = Card(60, 45, false);
  const Pixels out = Render(e, a);
  Pixels expected = Blank(60, 45, false);
  CFxImage src, dst;
  Attach(src, a);
  Attach(dst, expected);
  // Blur amount 40 gives 0.4 * 60 / 240 = 0.1 across and 0.4 * 45 / 180 = 0.1 down, so this frame
  // size makes both equal. Style amount 30 gives a threshold of 0.7^4 = 0.2401; a larger style
  // amount lowers it.
  const float across = 0.4f * 60 / 240, down = 0.4f * 45 / 180, threshold = float(std::pow(1 - 0.3, 4));
  const float rows[4] = {across, across, across, across}, columns[4] = {down, down, down, down};
  dst.SetSource(&src);
  dst.SelectiveBlurRows(rows, threshold);
  dst.SelectiveBlurColumns(columns, threshold);
  EXPECT_EQ(out, expected);
  SetValue(e, E::kBlurKind, 0);  // box kind: the style step runs after the blur
  EXPECT_NE(Render(e, a), out);
}

TEST(ZezaRov, MaskShowsTheProcessedFrameWhereTheCurveIsFull) {
  E e;
  Neutral(e);
  SetValue(e, E::kBlurAmount, 50);
  const Pixels a = Card(48, 36, false);
  // Rendered while the mask is still off, this is the fully processed frame that the masked
  // renders are measured against. The assert makes sure it can be told apart from the source.
  const Pixels blurred = Render(e, a);
  ASSERT_NE(blurred, a);
  SetValue(e, E::kVeskerEffect, 1);
  SetValue(e, E::kProgress, 0);  // progress 0: every curve entry 4095
  EXPECT_EQ(Render(e, a), blurred);
  SetValue(e, E::kProgress, 100);  // progress 1: every entry 0
  EXPECT_EQ(Render(e, a), a);
  // Halfway, the frame must match neither end, which catches a mask stuck at full or at empty.
  SetValue(e, E::kProgress, 50);
  const Pixels half = Render(e, a);
  EXPECT_NE(half, a);
  EXPECT_NE(half, blurred);
}

// Source A as Src and a destination as Dst, whole frames or the first field's rows.
struct Images {
  // The pixel buffers are declared before the images attached to them, so they are destroyed after
  // them.
  Pixels a, out;
  CFxImage src, dst;
  Images(const Pixels& source, bool field = false) : a(source), out(Blank(source.width, source.height, source.deep)) {
    // For a field the images cover half the rows, but out keeps the full height. With 48 rows,
    // drawing goes to the first 24 and the rest stay as Blank made them.
    const int rows = field ? a.height / 2 : a.height, depth = a.deep ? 16 : 8;
    src.Attach(a.width, rows, a.bytes.data(), a.width * a.PixelBytes(), CFxImage::Color, 0, depth);
    dst.Attach(a.width, rows, out.bytes.data(), a.width * a.PixelBytes(), CFxImage::Color, 0, depth);
    if (field) {
      src.SetScale(0x40000, 1);  // the destination holds one field
      dst.SetScale(0x40000, 1);
    }
  }
  // Reads src and writes dst, so the unblurred source remains available as the second operand of
  // the style and blend steps that follow.
  void BoxBlur(float amount) {
    dst.SetSource(&src);
    dst.BoxBlur(amount);
  }
  // The Part's directional gradient of Src, and its emboss image.
  void Gradient(CFxImage& g, float turns, float offset) {
    // g takes its format from src and gets its own pixels, leaving src unchanged. Callers vary
    // just the turns and the offset; the other two arguments are the same for all styles that use
    // a gradient.
    g.CopyFormat(&src);
    g.SetSource(&src);
    g.DirectionalGradient(2.0f, turns, offset, 1.0f);
  }
};

TEST(ZezaRov, StylesFollowTheirTable) {
  const float k = 0.6f;  // the style amount
  // Field order changes the reference for styles 8, 9 and 10 alone, where it flips the sign of the
  // gradient's turns. The other styles must give the same frame both ways.
  for (bool lower : {false, true})
    for (int s = 1; s <= 12; ++s) {
      E zk;
      Neutral(zk);
      SetValue(zk, E::kBlurAmount, 20);
      SetValue(zk, E::kStyle, s);
      SetValue(zk, E::kStyleAmount, 60);
      const Pixels a = Card(48, 40, false, 9);
      RenderOptions o;
      o.lowerFieldFirst = lower;
      const Pixels out = Render(zk, a, o);
      Images r(a);
      // The box blur carries an extra factor of 0.66 that the selective and Gaussian references do
      // not have: 0.2 * 48 / 240 = 0.04, then 0.04 * 0.66 = 0.0264.
      r.BoxBlur(0.2f * 48 / 240 * 0.66f);
      CFxImage g, x, *o2 = &r.src;
      // Styles 8 and 9 need two steps: the gradient is first combined with the unblurred source
      // into x, and the blurred frame is then lightened or darkened toward x.
      if (s == 8 || s == 9) {
        r.Gradient(g, lower ? 0.75f : -0.75f, 0.5f);
        x.CopyFormat(o2);
        x.SetSource(o2);
        x.CombineWithMap(&g, 1, 1.0f, 1.0f, 1.0f, 1, 1, 1, 0);
      }
      if (s == 10) r.Gradient(g, lower ? -0.125f : 0.125f, 0.5f);
      if (s == 11) r.Gradient(g, 0.75f, 0.33f);
      CFxImage& d = r.dst;
      // The amount enters differently by style. With k = 0.6, styles 1 and 6 shrink as k grows
      // (0.4 * 0.25 = 0.1 and 0.4 * 0.4 = 0.16), style 5 squares it to 0.36, and styles 4 and 7
      // use 0.6 * 8 = 4.8. Style 12 is style 4 with the sign turned.
      switch (s) {
        case 1: d.SubtractDifferenceFolded(o2, (1 - k) * 0.25f); break;
        case 2: d.DarkenToward(o2, k); break;
        case 3: d.LightenToward(o2, k); break;
        case 4: d.AddDifference(o2, k * 8); break;
        case 5: d.AddDifferenceCored(o2, k * k); break;
        case 6: d.AddDifferenceSoftCore(o2, (1 - k) * (1 - k)); break;
        case 7: d.ScaleDifference(o2, k * 8, 0.5f); break;
        case 8: d.LightenToward(&x, k); break;
        case 9: d.DarkenToward(&x, k); break;
        case 10: d.CombineWithMap(&g, 1, k, 1.0f, 1.0f, 1, 1, 1, 0); break;
        case 11: d.LightenToward(&g, k); break;
        case 12: d.AddDifference(o2, -k * 8); break;
      }
      EXPECT_EQ(out, r.out) << "style " << s << (lower ? " lower field first" : "");
    }
}

TEST(ZezaRov, SourceBlendsFollowTheirTable) {
  const float S = 0.7f;
  for (int b = 1; b <= 11; ++b) {
    E zk;
    Neutral(zk);
    SetValue(zk, E::kBlurAmount, 30);
    SetValue(zk, E::kBlendMode, b);
    SetValue(zk, E::kSourceAmount, 70);
    const Pixels a = Card(40, 30, false, 4);
    const Pixels out = Render(zk, a);
    Images r(a);
    r.BoxBlur(0.3f * 40 / 240 * 0.66f);
    CFxImage& d = r.dst;
    CFxImage* o = &r.src;
    auto* dp = reinterpret_cast<uint32_t*>(r.out.bytes.data());
    switch (b) {
      // The product is truncated before the subtraction: 0.7 * 255 is about 178.5, cut to 178,
      // which leaves 77. Subtracting first and truncating afterwards would give 76. The blend runs
      // in place on the blurred pixels, and its strides count pixels, not bytes.
      case 1: CrossfadeARGB(40, 30, dp, 40, reinterpret_cast<const uint32_t*>(r.a.bytes.data()), 40, dp, 40,
                            255 - static_cast<int>(0.7 * 255)); break;
      case 2: d.LightenToward(o, S); break;
      case 3: d.DarkenToward(o, S); break;
      // The second argument is not the blend number: blends 4 to 9 pass 0, 4, 5, 3, 1 and 2 in
      // that order, and 4, 5 and 9 take the amount negated.
      case 4: d.CombineWithMap(o, 0, -S, 0, 0, 1, 1, 1, 0); break;
      case 5: d.CombineWithMap(o, 4, -S, 0, 0, 1, 1, 1, 0); break;
      case 6: d.CombineWithMap(o, 5, S, 0, 0, 1, 1, 1, 0); break;
      case 7: d.CombineWithMap(o, 3, S, 0, 0, 1, 1, 1, 0); break;
      case 8: d.CombineWithMap(o, 1, S, 0, 0, 1, 1, 1, 0); break;
      case 9: d.CombineWithMap(o, 2, -S, 0, 0, 1, 1, 1, 0); break;
      case 10: d.ScaleDifference(o, S, 0.5f); break;
      case 11: d.ScaleDifference(o, -S, 0.5f); break;
    }
    EXPECT_EQ(out, r.out) << "blend " << b;
  }
}

TEST(ZezaRov, FieldsBlurLessAcrossTheRows) {
  for (int kind : {0, 2}) {
    E zk;
    Neutral(zk);
    SetValue(zk, E::kBlurKind, kind);
    SetValue(zk, E::kBlurAmount, 40);
    const Pixels a = Card(60, 48, false, 2);
    RenderOptions field;
    field.fieldFlags = 1;
    const Pixels out = Render(zk, a, field);
    Images r(a, true);
    if (kind == 0) {
      // A field adds a factor of 0.8 to the box amount: 0.4 * 60 / 240 * 0.8 * 0.66 = 0.0528.
      r.BoxBlur(0.4f * 60 / 240 * 0.8f * 0.66f);
    } else {
      // 0.1 is 0.4 * 60 / 240 written out. The amount down the columns is computed from the full
      // 48 rows, although the attached images hold 24.
      const float across[4] = {0.1f, 0.1f, 0.1f, 0.1f}, down[4] = {0.4f * 48 / 180, 0.4f * 48 / 180,
                                                                 0.4f * 48 / 180, 0.4f * 48 / 180};
      r.dst.SetSource(&r.src);
      r.dst.GaussianBlurRows(across, 1.0f);
      r.dst.GaussianBlurColumns(down, 1.0f);
    }
    // Just the 24 rows of the field are compared. ASSERT stops at the first differing byte, so one
    // wrong amount does not print thousands of failures.
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 60; ++x)
        for (int c = 0; c < 4; ++c) ASSERT_EQ(out.At(x, y, c), r.out.At(x, y, c)) << kind << ' ' << x << ',' << y;
  }
}

TEST(ZezaRov, MaskFromTheMapAndASourceChannel) {
  E zk;
  Neutral(zk);
  SetValue(zk, E::kBlurAmount, 30);
  SetValue(zk, E::kVeskerEffect, 1);
  SetValue(zk, E::kMixer, 60);
  SetValue(zk, E::kMixedChannel, 1);  // red: channel 2 of the pixel
  SetValue(zk, E::kInvertMixer, 1);
  SetValue(zk, E::kMapBlur, 30);
  SetValue(zk, E::kProgress, 40);
  SetValue(zk, E::kSoftness, 20);
  SetValue(zk, E::kFold, 1);
  const Pixels a = Card(48, 36, false, 8);
  const Pixels out = Render(zk, a);
  // The same steps by hand on the default map.
  Images r(a);
  r.BoxBlur(0.3f * 48 / 240 * 0.66f);
  CFxVesker vesker;
  // Two bytes per map pixel, which has to agree with the 48 * 2 row step and the 16-bit depth used
  // when the map is attached below.
  vesker.SetDepth(2);
  int status = 0;
  void* map = vesker.GetMap("", 48, 36, 0, 0, -0.0, 0, 1.0, 0, 0, 0, &status);
  ASSERT_NE(map, nullptr);
  CFxImage m, k, c;
  m.Attach(48, 36, map, 48 * 2, CFxImage::Gray, 0, 16);
  // The steps below write into k, so it is a copy and the map itself stays as it was delivered.
  k.CopyFormat(&m);
  k.SetSource(&m);
  k.CopyPixels();
  c.Create(48, 36, CFxImage::Gray, 0, 8);
  // The channel comes from the unblurred source, and it is inverted before mixing so that the
  // map's own values are not inverted with it.
  c.SetSource(&r.src);
  c.ExtractChannel(2, 0);
  c.Invert();
  MixChannel(k, c, 0.6, 8);
  // The map blur follows the same width rule as the picture's box blur, giving 0.3 * 48 / 240 *
  // 0.66 = 0.0396. It comes after the mix, so the mixed-in channel is softened too, and before the
  // progress curve.
  k.BoxBlur(0.3f * 48 / 240 * 0.66f);
  ApplySoftness(k, 0.4, 0.2, true);
  // Curve values reach 4095, so four bits are dropped to bring them into byte range before the
  // depth changes: 4095 >> 4 = 255.
  k.ShiftRight(4);
  k.ConvertDepth(8);
  auto* dp = reinterpret_cast<uint32_t*>(r.out.bytes.data());
  MaskBlendARGB(48, 36, dp, 48, reinterpret_cast<const uint32_t*>(r.a.bytes.data()), 48, dp, 48, k.GetFirstRow(),
                k.GetRowStep());
  EXPECT_EQ(out, r.out);
}

TEST(ZezaRov, CurvePresetSwitchesTheMaskOn) {
  E e;
  // The command returns 1 when it is acted on and 0 for a number it does not know, such as 7.
  EXPECT_EQ(e.OnControlCommand(kCurvePresetCommand), 1);
  EXPECT_EQ(GetInt(e, E::kVeskerEffect), 1);
  EXPECT_EQ(e.OnControlCommand(7), 0);
  EXPECT_EQ(e.HandlesParamChange(1), 0);
}

// A ZezaRov whose mask uses a vesker file that is not there.
class MissingVesker : public ::testing::Test {
 protected:
  void SetUp() override {
    // The effect's Silent setting lives in the registry, so a memory registry keeps the machine's
    // own setting out of the tests and their writes off the machine.
    previous_ = FxGetRegistry();
    FxSetRegistry(&registry_);
    folder_ = std::filesystem::temp_directory_path() / "fx_zezarov_vesker";
    std::filesystem::create_directories(folder_);
    missing_ = (folder_ / "gone.png").string();
  }
  void TearDown() override {
    // The global pointer must go back before the fixture dies, because registry_ is a member and
    // is destroyed with it.
    FxSetRegistry(previous_);
    std::filesystem::remove_all(folder_);
  }
  std::unique_ptr<E> Effect(int silent = -1) {
    // Written before the effect is constructed, so the value is in place whether it is read then
    // or later. The default of -1 leaves the setting absent.
    if (silent >= 0) RegWriteDword("SOFTWARE\\Vuriroz Software\\ZeravivE\\ZezaRov\\1.0", "Silent", silent);
    auto e = std::make_unique<E>();
    Neutral(*e);
    SetValue(*e, E::kVeskerEffect, 1);
    SetText(*e, E::kName, missing_);
    return e;
  }
  // The editor owns the prompt and the returned pointer only observes it. A second call on the
  // same editor destroys the earlier prompt, so pointers from before that call must not be used
  // again.
  ScriptedPrompt* Prompt(FakeEditor& editor, std::vector<fx::PromptAnswer> answers) {
    editor.prompt = std::make_unique<ScriptedPrompt>(std::move(answers));
    return static_cast<ScriptedPrompt*>(editor.prompt.get());
  }
  FxMemoryRegistry registry_;
  FxRegistry* previous_ = nullptr;
  std::filesystem::path folder_;
  std::string missing_;
  // 48 pixels wide, because a 32-pixel frame counts as a thumbnail and raises no message.
  const Pixels a_ = Card(48, 36, false);
};

TEST_F(MissingVesker, AnsweringNoStoresThePath) {
  FakeEditor editor;
  ScriptedPrompt* prompt = Prompt(editor, {fx::PromptAnswer::No});
  auto e = Effect();
  EXPECT_EQ(Render(*e, a_), a_);  // the default map, with nothing processed
  ASSERT_EQ(prompt->asked.size(), 1u);
  EXPECT_EQ(prompt->asked[0].caption, "File not Found!");
  EXPECT_EQ(prompt->asked[0].buttons, fx::PromptButtons::YesNo);
  EXPECT_EQ(prompt->asked[0].text, "The following file was not found:\n\n" + missing_ +
                                       "\n\nPerhaps you moved or deleted it. Click Yes if you want to try to find this "
                                       "file. Click No to have Vedazaz substitute a default file.");
  std::string stored;
  e->GetVeskerFile(stored);
  EXPECT_EQ(stored, missing_);
  EXPECT_EQ(reinterpret_cast<const char*>(e->GetValueBuffer(E::kName))[0], 0);  // its saved keys: empty
  // The first render emptied the name, so the path has to be set again to show that it is the
  // remembered path that holds back the question.
  SetText(*e, E::kName, missing_);
  Render(*e, a_);
  EXPECT_EQ(prompt->asked.size(), 1u);  // the same path is not asked about again
}

TEST_F(MissingVesker, YesAndCancelAsksAgain) {
  FakeEditor editor;
  // No file choice is set, so each Yes opens a dialog that returns nothing and the question comes
  // back. Two Yes answers make two dialogs and three questions; the final No ends the loop.
  ScriptedPrompt* prompt = Prompt(editor, {fx::PromptAnswer::Yes, fx::PromptAnswer::Yes, fx::PromptAnswer::No});
  auto e = Effect();
  Render(*e, a_);
  EXPECT_EQ(prompt->asked.size(), 3u);
  ASSERT_EQ(editor.fileDialogs.size(), 2u);
  const OpenFileRequest& r = editor.fileDialogs[0];
  // The dialog receives the whole missing path, file name included, not just its folder.
  EXPECT_EQ(r.initialFolder, missing_);
  EXPECT_STREQ(r.defaultExtension, "bmp");
  ASSERT_EQ(r.filterRows, 8);
  EXPECT_STREQ(r.filter[0].label, "All Format Types ");
  EXPECT_STREQ(r.filter[7].pattern, "*.vkg");
}

TEST_F(MissingVesker, AFoundFileBecomesTheVesker) {
  FakeEditor editor;
  ScriptedPrompt* prompt = Prompt(editor, {fx::PromptAnswer::Yes});
  const std::string found = (folder_ / "found.png").string();
  // One byte is enough: the file has to exist and open for its path to be accepted. The temporary
  // stream closes at the end of the statement, before the effect looks at the file.
  std::ofstream(found) << "x";
  editor.fileChoice = found;
  auto e = Effect();
  Render(*e, a_);
  EXPECT_EQ(prompt->asked.size(), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(e->GetValueBuffer(E::kName)), found.c_str());
  EXPECT_STREQ(reinterpret_cast<const char*>(e->GetValueBuffer(E::kFullPath)), found.c_str());
  // A chosen file that cannot be opened: "File not found!", nothing stored.
  auto other = Effect();
  editor.fileChoice = (folder_ / "nowhere.png").string();
  // The answers follow the expected sequence: Yes picks the bad file, Ok dismisses the error, and
  // No ends the question that is then asked again. The error is therefore message 1 of 3.
  Prompt(editor, {fx::PromptAnswer::Yes, fx::PromptAnswer::Ok, fx::PromptAnswer::No});
  Render(*other, a_);
  auto* again = static_cast<ScriptedPrompt*>(editor.prompt.get());
  ASSERT_EQ(again->asked.size(), 3u);
  EXPECT_EQ(again->asked[1].text, "File not found!");
  EXPECT_EQ(again->asked[1].caption, "Error!");
}

TEST_F(MissingVesker, SilentModesThumbnailsAndSkippedPrompts) {
  FakeEditor editor;
  {
    ScriptedPrompt* prompt = Prompt(editor, {fx::PromptAnswer::Ok});
    // Silent value 1 still reports the missing file, but with a lone Ok button, and then remembers
    // the path just as a No answer does.
    auto e = Effect(1);
    EXPECT_EQ(e->SilentMode(), 1);
    Render(*e, a_);
    ASSERT_EQ(prompt->asked.size(), 1u);
    EXPECT_EQ(prompt->asked[0].buttons, fx::PromptButtons::Ok);
    EXPECT_NE(prompt->asked[0].text.find("Vedazaz will substitute a default file."), std::string::npos);
    std::string stored;
    e->GetVeskerFile(stored);
    EXPECT_EQ(stored, missing_);
  }
  {
    ScriptedPrompt* prompt = Prompt(editor, {fx::PromptAnswer::Yes});
    // Silent value 2 shows nothing at all, and the default map is used without a question.
    auto e = Effect(2);
    EXPECT_EQ(Render(*e, a_), a_);
    EXPECT_TRUE(prompt->asked.empty());
  }
  // Assigning a fresh registry clears the Silent value while keeping the object's address, so the
  // pointer handed over in SetUp stays valid.
  registry_ = FxMemoryRegistry();
  {
    ScriptedPrompt* prompt = Prompt(editor, {fx::PromptAnswer::Yes});
    auto e = Effect();
    const Pixels thumb = Card(32, 24, false);
    Render(*e, thumb);
    EXPECT_TRUE(prompt->asked.empty());  // 32 pixels wide: no message
    e->missingPromptsToSkip = 1;
    Render(*e, a_);
    EXPECT_TRUE(prompt->asked.empty());
    // The drop from 1 to 0 shows that a question was due and was skipped. It also means that the
    // thumbnail render before it had not already settled the path.
    EXPECT_EQ(e->missingPromptsToSkip, 0);
    std::string stored;
    e->GetVeskerFile(stored);
    EXPECT_EQ(stored, missing_);
  }
}

TEST_F(MissingVesker, UnreadableFileIsReportedOnceAndKept) {
  FakeEditor editor;
  ScriptedPrompt* prompt = Prompt(editor, {fx::PromptAnswer::Ok});
  const std::string junk = (folder_ / "junk.png").string();
  std::ofstream(junk) << "not a picture";
  auto e = Effect();
  // Replaces the missing path before the first render, so the file is found and fails later, when
  // its content is read.
  SetText(*e, E::kName, junk);
  EXPECT_EQ(Render(*e, a_), a_);
  Render(*e, a_);
  ASSERT_EQ(prompt->asked.size(), 1u);
  EXPECT_EQ(prompt->asked[0].text, "Unsupported file format!");
  EXPECT_EQ(prompt->asked[0].caption, "Error!");
  // Unlike a missing file, which empties the name once it is answered with No, an unreadable one
  // keeps its name.
  EXPECT_STREQ(reinterpret_cast<const char*>(e->GetValueBuffer(E::kName)), junk.c_str());
}

}  // namespace
}  // namespace fxeffects::test
