/*
 * Checks the noise effect CFxNoise from two sides. The first tests pin what it reports to the
 * editor: parameter table, texts, settings dialog, preset menus, help pages and channel labels.
 * The render tests then build an expected picture from the image primitives, through the helpers
 * Noise, DensityCurve, Grain and Combined, and compare it with what Render returns; others check
 * limits, ratios or pixel counts instead. Since the expected pictures repeat the seeds, the
 * truncations and the order of the steps, a change to one of these in the effect shows up as a
 * failure.
 */
#include "mapfx/effects/ruderuduv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "mapfx/core/effect/app.h"
#include "mapfx/core/effect/registry.h"
#include "mapfx/core/kernels/mix.h"
#include "mapfx/core/vesker/vesker.h"
#include "mapfx/effects/map_mask.h"
#include "mapfx/effects/tests/effect_fixture.h"
#include "mapfx/vedazaz/exports.h"
#include "platform/base/le.h"

namespace fxeffects::test {
namespace {

using E = CFxNoise;
using Ids = std::vector<int>;

// ---------------------------------------------------------------- tables

TEST(RudeRuduv, ParameterTable) {
  // id type default group control graph-colour "name" "label", in definition order.
  const char* const expected[] = {
      "1 5 0 1 1 ffff00 Location|Grain > Location",
      "2 5 0 2 2 ffff00 Lite and Dark|Grain > Lite and Dark",
      "3 5 0 3 3 ffff00 Model|Extras > Model",
      "4 1 20 4 4 ffff Strength|Grain > Strength",
      "5 5 0 5 5 ffff00 Invert|Grain > Invert",
      "6 1 0 6 6 ffff X Size|Grain > X Size",
      "7 1 0 7 7 ffff Y Size|Grain > Y Size",
      "9 1 100 9 9 ffff Density|Grain > Density",
      "8 1 0 8 8 ffff Softness|Grain > Softness",
      "10 1 0 10 10 ffff Motion|Grain > Motion",
      "11 1 100 11 11 ffff R|Extras > R Level",
      "12 1 100 12 12 ffff G|Extras > G Level",
      "13 1 100 13 13 ffff B|Extras > B Level",
      "14 5 0 14 14 ffff00 Alpha|Extras > Alpha",
      "15 5 0 15 15 ffff00 Color|Color noise",
      "22 11 0 22 22 ff00ff Zadure|Choose Zadure File",
      "21 11 0 22 22 ff00ff VeskerFull|Zadure File Path",
      "16 5 0 16 16 ffff00 Lite|Lite Type",
      "17 5 0 17 17 ff00ff S|Size",
      "18 1 50 18 0 c0c0c0 Progress|Zadure Effect > Progress",
      "19 1 10 19 19 ffff Softness|Zadure Effect > Softness",
      "20 1 2 20 20 ffff Softness2|Zadure Effect > Softness2",
      "23 1 0.5 23 22 ff X|Zadure > X Offset",
      "24 1 0.5 23 22 ff0000 Y|Zadure > Y Offset",
      "25 1 0 25 22 ffff00 R|Zadure > Rotation",
      "26 5 0 26 22 ff00ff H|H Flip",
      "27 5 0 27 22 ff00ff V|V Flip",
      "28 5 0 28 22 ff00ff I|Invert",
      "29 5 0 29 22 ff00ff S|Size",
      "30 5 0 30 22 ff00ff S|Size",
      "31 1 0 31 31 ffff Original|Zadure Effect > Mixer",
      "32 5 0 32 32 ff00ff S|Source > Blend",
      "33 5 0 33 33 ff00ff S|Source > Blend",
      "34 1 0 34 34 ffff Original|Extras > Blend Amount",
      "35 5 0 35 35 ff00ff S|Source > Blend",
      "36 5 0 36 36 ffff00 CCIR Levels|Limit Colors To CCIR Levels",
      "37 5 0 37 37 ffff00 Output|YM Output",
      "38 5 -1 38 38 ffff00 Lite|Lite Type",
      "39 5 0 39 39 ffff00 Widescreen|Subpixel Precision For PIP",
      "40 5 -1 40 40 ffff00 Lite|Lite Type",
      "41 5 -1 41 41 ffff00 Lite|Lite Type",
      "42 5 0 42 42 ffff00 Fields|Field Options",
      "43 5 1 43 43 ffff00 Field Resolution|Field Options",
      "44 5 0 44 44 ffff00 Fields Zadure|Field Options",
  };
  E e;
  // Stops the test on a mismatch, because the loop below indexes expected by the effect's own
  // count and would run past the array if a parameter were added without a row.
  ASSERT_EQ(e.GetParamCount(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < e.GetParamCount(); ++i) {
    CFxParam* p = e.FindParam(e.GetParamID(i));
    std::ostringstream o;
    o << p->GetID() << ' ' << p->GetType() << ' ';
    // Key 0 holds the default, and its form depends on the type: a double, a text shown by its
    // first byte (0 when the text is empty), or a little-endian 32-bit integer.
    if (p->GetType() == FxTypeDouble) o << p->GetKeyDouble(0);
    else if (p->GetType() == FxTypeText) o << static_cast<int>(p->GetKeyValuePtr(0)[0]);
    else o << fx::le::I32(p->GetKeyValuePtr(0));
    // The colour has to come after the decimal columns, because std::hex stays set on the stream;
    // a new stream for each row brings decimal back. The mask drops the top byte, and leading
    // zeros are not printed, so 00ffff appears as ffff.
    o << ' ' << p->GetGroup() << ' ' << p->GetControlID() << ' ' << std::hex << (p->GetGraphColor() & 0xFFFFFF)
      << ' ' << p->GetName() << '|' << p->GetLabel();
    // Compares by position, so the definition order counts too: parameter 9 stands before 8, and
    // 22 and 21 stand before 16. EXPECT lets the loop go on and report each row that differs.
    EXPECT_EQ(o.str(), expected[i]);
  }
  // The ranges the table names: the vesker softness clamps at 1000, the offsets at 0..1.
  double lo = 0, hi = 0;
  ASSERT_TRUE(e.FindParam(19)->GetClampRange(lo, hi));
  EXPECT_EQ(hi, 1000);
  ASSERT_TRUE(e.FindParam(24)->GetClampRange(lo, hi));
  EXPECT_EQ(hi, 1);
  ASSERT_TRUE(e.FindParam(25)->GetClampRange(lo, hi));
  EXPECT_EQ(lo, -36000);
  // Rotation is checked in both of its ranges: the clamp starts at -36000, while the upper end
  // that GetLimits reports is 400.
  e.FindParam(25)->GetLimits(lo, hi);
  EXPECT_EQ(hi, 400);
  EXPECT_EQ(e.FindParam(22)->GetValueSize(), 262);
  // Strength carries the interpolation flag for its keys; the choice in parameter 16 carries no
  // flags at all.
  EXPECT_EQ(e.FindParam(4)->GetFlags(), FxKeyLerp);
  EXPECT_EQ(e.FindParam(16)->GetFlags(), 0);
}

TEST(RudeRuduv, TextsAndFixedAnswers) {
  auto e = Make(3);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetEffectType(), 3);
  EXPECT_STREQ(e->displayName, "RudeRuduv 2");
  EXPECT_STREQ(e->versionText, "2.1");
  EXPECT_STREQ(e->settingsHeader, "RudeRuduv Setings V1.0");
  EXPECT_STREQ(e->settingsExtension, "ykf");
  EXPECT_STREQ(e->fileFilter, "RudeRuduv Settings (*.ykf)|*.ykf|");
  EXPECT_STREQ(e->registryKey, "SOFTWARE\\Vuriroz Software\\ZeravivE\\RudeRuduv\\1.0");
  EXPECT_STREQ(e->presetListName, "YK_MRU_PresetList_V");
  EXPECT_STREQ(e->veskerListName, "YK_MRU_VeskerList_V");
  EXPECT_STREQ(e->sectionPresetsFolder, "\\ruderuduv\\section presets");
  EXPECT_STREQ(e->defaultSettingsName, "DefaultYKSettings.ykf");
  // The indices 3 and -1 lie just outside the three panels and must give size 0 rather than read
  // beyond the sizes.
  const int panel[][2] = {{0, 390}, {1, 622}, {2, 222}, {3, 0}, {-1, 0}};
  for (const auto& [index, size] : panel) EXPECT_EQ(e->GetPanelSize(index), size) << index;
  EXPECT_EQ(e->GetBlockVersion(), 1);
  EXPECT_EQ(e->CanChooseSettings(), 1);
  EXPECT_EQ(e->CanKeyframe(), 1);
  EXPECT_EQ(e->GetCurveParamID(), 18);
  EXPECT_EQ(e->NeedsSourceUpdate(), 0);
  EXPECT_EQ(e->CanIncludeVesker(), 0);
  // These ids do not fit a signed int: the literals are unsigned and turn negative when copied
  // into id, so the effect has to match them as negative control ids.
  for (int id : {0x80000006, 0x80000007, 0x80000008}) EXPECT_EQ(e->IsSectionPresetControl(id), 1);
  EXPECT_EQ(e->IsSectionPresetControl(0x80000009), 0);
  // Of the ids tried here only 3, the model, asks to be told of a change; the channel labels and
  // pictures depend on it.
  for (int id : {1, 2, 4, 11}) EXPECT_EQ(e->HandlesParamChange(id), 0);
  EXPECT_EQ(e->HandlesParamChange(3), 1);
  EXPECT_EQ(e->OnControlCommand(8192), 1);  // a chosen vesker switches the mask on
  EXPECT_EQ(GetInt(*e, E::kVeskerEffect), 1);
  EXPECT_EQ(e->OnControlCommand(4), 0);
  // Without a default file the content parameters 1..37 take their defaults back; the editor's state stays.
  SetValue(*e, E::kStrength, 70);
  SetValue(*e, E::kCompare, 1);
  SetValue(*e, 38, 0x12);
  SetValue(*e, 41, 9);
  // The answer is 0 although values were reset, so it tells whether a file was loaded and not
  // whether anything changed. Parameters 38 and 41 have the default -1 in the table, so finding
  // 0x12 and 9 afterwards shows they were passed over.
  EXPECT_EQ(e->LoadDefaultSettings(nullptr, 0), 0);
  EXPECT_EQ(GetDouble(*e, E::kStrength), 20);
  EXPECT_EQ(GetInt(*e, E::kCompare), 0);
  EXPECT_EQ(GetInt(*e, 38), 0x12);
  EXPECT_EQ(GetInt(*e, 41), 9);
  std::vector<uint8_t> block(kFxParamBlockMax, 0);
  ASSERT_EQ(GetDefaultData(block.data(), 3), 1);
  // The count sits at byte 16 of the block, stored little-endian, and must agree with the 44 rows
  // of the parameter table.
  EXPECT_EQ(fx::le::I32(block.data() + 16), 44);  // every parameter's key block
}

TEST(RudeRuduv, KeyableListsAndSections) {
  E e;
  // Starting from -1 makes a count that was never written visible, as 0 would be a valid answer.
  int list[128], count = -1;
  // Kind 1 leaves out the two file parameters 21 and 22 and everything from 36 on, which gives 33
  // ids in definition order, with 9 before 8. Kind 4 gives just the two file parameters, and kind
  // 0 gives none.
  const Ids keyable = {1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 11, 12, 13, 14, 15, 16, 17,
                       18, 19, 20, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
  EXPECT_EQ(e.GetKeyableParams(list, count, 1), static_cast<int>(keyable.size()));
  EXPECT_EQ(Ids(list, list + count), keyable);
  e.GetKeyableParams(list, count, 4);
  EXPECT_EQ(Ids(list, list + count), (Ids{22, 21}));
  EXPECT_EQ(e.GetKeyableParams(list, count, 0), 0);

  FakeEditor editor;
  int ids[128];
  ASSERT_EQ(e.ImportExportSettings(ids, count, 1), 1);
  // One ticked row can stand for several parameters, and the ids come out in row order. Size gives
  // 6 and 7, Type gives 2, 15 and 5, Channels gives 11 to 13, Blend gives 35 and 34, Zadure gives
  // 22, 21 and 23 to 30, and Zadure Effect gives 16 to 19 and 31 to 33.
  EXPECT_EQ(Ids(ids, ids + count), (Ids{1, 4, 6, 7, 9, 10, 2, 15, 5, 3, 11, 12, 13, 35, 34, 22, 21, 23, 24, 25,
                                        26, 27, 28, 29, 30, 16, 17, 18, 19, 31, 32, 33}));
  std::ostringstream rows;
  for (const auto& it : editor.settingsItems)
    rows << it.kind << ' ' << it.x << ',' << it.y << ' ' << it.width << 'x' << it.height << ' ' << it.text << ' '
         << it.controlID << ';';
  // Rows of kind 6 are headings with control id 0, and rows of kind 9 are the choices. The first
  // choice lies 20 below its heading and the next ones 16 apart; the second column starts at x
  // 120.
  EXPECT_EQ(rows.str(),
            "6 8,6 96x18 Grain 0;9 8,26 96x15 Location 1;9 8,42 96x15 Strength 4;9 8,58 96x15 Size 6;"
            "9 8,74 96x15 Density 9;9 8,90 96x15 Motion 10;9 8,106 96x15 Type 2;6 120,6 96x18 Channels 0;"
            "9 120,26 96x15 Model 3;9 120,42 96x15 Channels 11;9 120,58 96x15 Blend 35;"
            "6 120,74 96x18 Zadure Effect 0;9 120,94 96x15 Zadure 22;9 120,110 96x15 Zadure Effect 16;");
  // Plays the user in the dialog: clears every choice except Motion, control 10. Headings are
  // skipped by their kind. The next call must then return that single id.
  editor.settingsUser = [](fxeditor::FxSettingsItem* items, int n) {
    for (int i = 0; i < n; ++i)
      if (items[i].kind == 9 && items[i].controlID != 10) *items[i].value = 0;
  };
  ASSERT_EQ(e.ImportExportSettings(ids, count, 1), 1);
  EXPECT_EQ(Ids(ids, ids + count), Ids{10});
}

TEST(RudeRuduv, SectionPresetFolders) {
  // The program folder is a global that the preset paths are built from. It is replaced by a known
  // value here and put back in the last line, so later tests see the original.
  const std::string saved = FxProgramFolder;
  FxProgramFolder = "C:\\Prog";
  FakeEditor editor;
  E e;
  ASSERT_EQ(e.CreateControls(PaneHandle(9), 0, 0), 1);
  const char* folders[] = {"\\Grain", "\\Channels", "\\Zadure Effect"};
  // A menu that is dismissed answers 0, just like a refused call, so the recorded menus below are
  // what proves that three were opened.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(e.SectionPresetMenu(0x80000006 + i, PaneHandle(9)), 0);  // dismissed
  ASSERT_EQ(editor.menus.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(editor.menus[i].folder, std::string("C:\\Prog\\ruderuduv\\section presets") + folders[i]);
    EXPECT_EQ(editor.menus[i].x, 300 + 199);
    EXPECT_EQ(editor.menus[i].y, 218);
  }
  // A control id outside the three sections and a missing pane both answer 0 as well; the
  // unchanged menu count shows that nothing was opened for them.
  EXPECT_EQ(e.SectionPresetMenu(0x80000009, PaneHandle(9)), 0);
  EXPECT_EQ(e.SectionPresetMenu(0x80000006, nullptr), 0);
  EXPECT_EQ(editor.menus.size(), 3u);
  FxProgramFolder = saved;
}

TEST(RudeRuduv, HelpPages) {
  FakeEditor editor;
  E e;
  ASSERT_EQ(e.CreateControls(PaneHandle(9), 10, 0), 1);  // the tab dialog at x 174
  // Context 13 is resolved by position. Measured from the dialog's left edge at 174, the offsets
  // 123 to 163 and 307 to 347 at y 5 lead to prefs01.htm; the other points tried inside lead to
  // yk01.htm, and x 173 leads nowhere. High bits change the answer: 8 alone has no page, 0x1000008
  // has k01.htm, and 0x1000000 also overrides the position lookup of 13.
  struct Case {
    int context, x, y;
    const char* page;  // null: none
  } cases[] = {
      {0, 0, 0, "help.htm"},           {1, 0, 0, "yk01.htm"},           {15, 0, 0, "yk01.htm"},
      {2, 0, 0, "bt01.htm"},           {16, 0, 0, "bt01.htm"},          {3, 0, 0, "k01.htm"},
      {4, 0, 0, "ws02.htm"},           {0x10004, 0, 0, "ws01.htm"},     {9, 0, 0, "prefs01.htm"},
      {8, 0, 0, nullptr},              {0x1000008, 0, 0, "k01.htm"},    {0x2000001, 0, 0, "sfe01.htm"},
      {13, 173, 5, nullptr},           {13, 174, 5, "yk01.htm"},        {13, 174 + 122, 5, "yk01.htm"},
      {13, 174 + 123, 5, "prefs01.htm"}, {13, 174 + 163, 5, "prefs01.htm"}, {13, 174 + 164, 5, "yk01.htm"},
      {13, 174 + 306, 5, "yk01.htm"},  {13, 174 + 307, 5, "prefs01.htm"}, {13, 174 + 347, 5, "prefs01.htm"},
      {13, 174 + 348, 5, "yk01.htm"},  {13, 174 + 130, 20, "yk01.htm"},  {13 | 0x1000000, 0, 5, "k01.htm"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so a page name left by the case before cannot satisfy the comparison.
    char page[32] = "";
    EXPECT_EQ(e.GetHelpPage(page, c.context, c.x, c.y), c.page ? 1 : 0) << c.context << " x " << c.x;
    if (c.page) {
      EXPECT_STREQ(page, c.page) << c.context << " x " << c.x;
    }
  }
}

TEST(RudeRuduv, ChannelLabelsAndPicturesFollowTheModel) {
  FakeEditor editor;
  E e;
  ASSERT_EQ(e.CreateControls(PaneHandle(9), 0, 0), 1);
  // Models outside 0 to 4 are held to the nearest end for the labels: -3 shows the same as 0, and
  // 9 the same as 4.
  struct Case {
    int model;
    int pictures[3];
    const char* labels[3];
  } cases[] = {
      {0, {448, 439, 438}, {"Channels > R Level", "Channels > G Level", "Channels > B Level"}},
      {1, {440, 447, 444}, {"Channels > H Level", "Channels > S Level", "Channels > V Level"}},
      {2, {440, 441, 447}, {"Channels > H Level", "Channels > L Level", "Channels > S Level"}},
      {3, {446, 443, 444}, {"Channels > Y Level", "Channels > U Level", "Channels > V Level"}},
      {4, {445, 446, 442}, {"Channels > X Level", "Channels > Y Level", "Channels > Z Level"}},
      {-3, {448, 439, 438}, {"Channels > R Level", "Channels > G Level", "Channels > B Level"}},
      {9, {445, 446, 442}, {"Channels > X Level", "Channels > Y Level", "Channels > Z Level"}},
  };
  for (const Case& c : cases) {
    SetValue(e, E::kModel, c.model);
    // Setting the value does not go through the editor, so the notification is sent by hand; the
    // labels and pictures are checked only after it.
    EXPECT_EQ(e.OnControlNotify(2, 0), 0);  // the editor's notification after a change
    for (int i = 0; i < 3; ++i) {
      // The three level parameters have consecutive ids, 11 to 13, so adding i walks through the
      // channels in the order of the tables above.
      EXPECT_EQ(editor.recorder.Find(E::kLevelR + i)->picture, c.pictures[i]) << c.model;
      EXPECT_STREQ(e.GetParamLabel(E::kLevelR + i), c.labels[i]) << c.model;
    }
  }
  EXPECT_STREQ(e.GetParamLabel(E::kStrength), "Grain > Strength");
  e.DeleteControls();
  SetValue(e, E::kModel, 2);
  EXPECT_EQ(e.OnControlCommand(E::kModel), 1);  // without controls nothing to change
}

// ---------------------------------------------------------------- render

// An image of the first `rows` rows of the pixels (all rows when 0).
void Attach(CFxImage& image, Pixels& p, int rows = 0) {
  // The image works directly on the bytes of p: whatever is drawn into it lands in p, and p has to
  // outlive it. With rows given, the image ends early and the rows below stay untouched.
  image.Attach(p.width, rows ? rows : p.height, p.bytes.data(), p.width * p.PixelBytes(), CFxImage::Color, 0,
               p.deep ? 16 : 8);
}

// Gray uniform noise of pattern n over the whole frame.
void Noise(CFxImage& g, int w, int h, int64_t n, int depth = 8, bool colour = false) {
  g.Create(w, h, colour ? CFxImage::Color : CFxImage::Gray, 0, depth);
  // For 16-bit samples the level mode is set before the noise is added, so that the noise can span
  // 0 to 65535.
  if (depth == 16) g.SetLevelMode(1);
  g.Fill(0);
  // The cast keeps the 32 bits of the seed, so seeds past the signed range, such as the one of
  // pattern 38, arrive as negative numbers and still name the same pattern.
  g.AddNoise(1, static_cast<int>(E::Seed(n)), 0, depth == 16 ? 65535 : 255);
}

// The density curve of D (8-bit units) and the identity, times 256 for 16-bit samples.
void DensityCurve(int* curve, int* identity, double D, bool lite, bool deep) {
  // D = 0 gives exponent 1, a straight line, and D = 10 gives 321. Density 80 has D = 0.016 and
  // exponent 1.512, so entry 100 becomes (100 / 255)^1.512 x 255 = 61.9, cut to 61.
  const double k = D * 32 + 1;
  for (int i = 0; i < 256; ++i) {
    const double x = i / 255.0;
    double y = std::pow(x, k);
    // Light and dark grain bends both halves away from the ends toward the middle, mirrored around
    // 0.5, so that 0, 0.5 and 1 keep their places.
    if (lite) y = x > 0.5 ? 0.5 + 0.5 * std::pow((x - 0.5) * 2, k) : 0.5 - 0.5 * std::pow((0.5 - x) * 2, k);
    curve[i] = static_cast<int>(y * 255);
    identity[i] = i;
  }
  // Entry 254 is set to the top here instead of following the formula, which for exponent 321
  // would give 137. Only 8-bit light and dark grain has this exception, and the expected pictures
  // depend on it.
  if (lite && !deep) curve[254] = 255;
  // Does not run at all for 8 bits. Multiplying by 256 makes the top entry 65280, not 65535.
  for (int i = 0; i < 256 && deep; ++i) {
    curve[i] *= 256;
    identity[i] *= 256;
  }
}

// The 8-bit gray grain of pattern n crossfaded toward n + 1 by the fraction,
// both through the density curve of D when D is not 0.
void Grain(CFxImage& g, int w, int h, int64_t n, double fraction, bool odd, double D = 0) {
  Noise(g, w, h, n);
  CFxImage next;
  Noise(next, w, h, n + 1);
  // Without a density curve the noise is used as generated. Both patterns need the curve before
  // they are mixed; bending the mixture instead would give other values.
  if (D != 0) {
    int curve[256], identity[256];
    DensityCurve(curve, identity, D, odd, false);
    g.ApplyCurve(curve, curve, curve, identity);
    next.ApplyCurve(curve, curve, curve, identity);
  }
  // The exponent grows with D from a base of 0.5 for light and dark grain and 0.85 otherwise; D =
  // 0.016 raises 0.85 to about 0.856.
  const double e = odd ? std::pow(D, 0.33) * 0.34 + 0.5 : std::pow(D, 0.5) * 0.05 + 0.85;
  // The weights are in 1/256 and need not add up to 256: a fraction of 0.25 with exponent 0.85
  // gives 200 and 78, and with exponent 0.5 gives 221 and 128. Fraction 0 gives 256 and 0, which
  // leaves pattern n alone.
  const int wa = static_cast<int>(std::pow(1 - fraction, e) * 256), wb = static_cast<int>(std::pow(fraction, e) * 256);
  // Light and dark grain is weighted around the middle value 128 and the other kind around 0. The
  // result is written over g, which is also the first input.
  MixAroundPivot8(w, h, g.GetFirstRow(), g.GetRowStep(), next.GetFirstRow(), next.GetRowStep(), g.GetFirstRow(),
                  g.GetRowStep(), wa, wb, odd ? 128 : 0);
}

// Source A combined with the grain: the first `rows` rows (all when 0).
Pixels Combined(const Pixels& a, CFxImage& grain, unsigned mode, float amount, int rows = 0, int alpha = 0) {
  // Two copies are needed because the attached images write into the pixels they are given; a
  // itself stays unchanged, and rows beyond the limit keep the pixels of a in the result.
  Pixels source = a, out = a;
  CFxImage s, r;
  Attach(s, source, rows);
  Attach(r, out, rows);
  r.SetSource(&s);
  EXPECT_EQ(r.CombineWithMap(&grain, mode, amount, 0, 0, 1, 1, 1, alpha), 1);
  return out;
}

bool RowsEqual(const Pixels& a, const Pixels& b, int rows) {
  // Counts bytes, so both pictures need the same width and depth and at least this many rows; the
  // rest is ignored.
  const size_t n = static_cast<size_t>(rows) * a.width * a.PixelBytes();
  return std::equal(a.bytes.begin(), a.bytes.begin() + static_cast<ptrdiff_t>(n), b.bytes.begin());
}

TEST(RudeRuduv, SeedsWrapInUnsignedArithmetic) {
  // The seed is 77187722 + n x 56781234 modulo 2^32. For n = 100 the sum is 5755311122, and taking
  // off 4294967296 leaves 1460343826.
  EXPECT_EQ(E::Seed(0), 77187722u);
  EXPECT_EQ(E::Seed(1), 133968956u);
  EXPECT_EQ(E::Seed(38), 2234874614u);   // past the signed range
  EXPECT_EQ(E::Seed(100), 1460343826u);  // wrapped
  EXPECT_EQ(E::Seed(-1), 77187722u - 56781234u);
}

TEST(RudeRuduv, NothingToCombineCopiesTheSource) {
  for (bool deep : {false, true}) {
    E e;
    SetValue(e, E::kStrength, 0);
    SetValue(e, E::kLevelR, 30);  // the levels do not matter without grain
    const Pixels a = Card(40, 30, deep, 3);
    // With strength 0 the output has to equal the source exactly, so not even rounding may touch a
    // sample.
    EXPECT_EQ(Render(e, a), a) << deep;
    SetValue(e, E::kCcir, 1);  // the colour limit still applies
    // With 16-bit samples the low byte is lost even inside the limits: 0x1234 is looked up as 0x12
    // and comes back as 0x1200.
    const Pixels limited = Render(e, a);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(limited.At(x, y, c), deep ? std::clamp(a.At(x, y, c) >> 8, 16, 240) << 8  // curve entry v >> 8
                                              : std::clamp(a.At(x, y, c), 16, 240));
  }
}

TEST(RudeRuduv, PlacementPicksTheCombinationAndLightAndDarkTheOddOnes) {
  const Pixels a = Card(48, 36, false, 2);
  CFxImage grain;
  Noise(grain, 48, 36, 0);  // motion 0: pattern 0, seed 77187722, at every frame
  for (int location = 0; location <= 2; ++location)
    for (int lite = 0; lite <= 1; ++lite)
      for (int invert = 0; invert <= 1; ++invert) {
        E e;
        SetValue(e, E::kLocation, location);
        SetValue(e, E::kLiteAndDark, lite);
        SetValue(e, E::kInvert, invert);
        // The frame differs from location to location on purpose: with motion 0 the same grain
        // must appear on each of them.
        RenderOptions o;
        o.frames = 10;
        o.frame = 3 + location;
        // The default strength of 20 gives an amount of 0.2. Its sign is negative by default, and
        // invert and light and dark each flip it, so both together give -0.2 again.
        const float amount = (invert ? 0.2f : -0.2f) * (lite ? -1 : 1);
        // Two modes belong to each location, the odd one for light and dark, so location 2 with
        // light and dark is mode 5.
        EXPECT_EQ(Render(e, a, o), Combined(a, grain, 2 * location + lite, amount))
            << location << ' ' << lite << ' ' << invert;
      }
  // 16-bit samples: noise over 0..65535, the same combination.
  const Pixels deep = Card(48, 36, true, 2);
  CFxImage deepGrain;
  Noise(deepGrain, 48, 36, 0, 16);
  for (int lite : {0, 1}) {
    E e;
    SetValue(e, E::kLiteAndDark, lite);
    EXPECT_EQ(Render(e, deep), Combined(deep, deepGrain, lite, lite ? 0.2f : -0.2f)) << lite;
  }
  // Stored values beyond the menu: the placement is held to 0..5.
  E beyond;
  // Left unlimited, 2 x 7 + 1 would ask for mode 15 and 2 x -4 for mode -8; the modes expected are
  // the ends 5 and 0.
  SetValue(beyond, E::kLocation, 7);
  SetValue(beyond, E::kLiteAndDark, 1);
  EXPECT_EQ(Render(beyond, a), Combined(a, grain, 5, 0.2f));
  E below;
  SetValue(below, E::kLocation, -4);
  EXPECT_EQ(Render(below, a), Combined(a, grain, 0, -0.2f));
}

TEST(RudeRuduv, MotionAdvancesAndCrossfadesThePatterns) {
  const Pixels a = Card(40, 30, false, 6);
  // At motion 100 these cases use t = frames x frame / (frames - 1). The whole part is pattern n
  // and the rest is the fraction toward n + 1: 5 frames at frame 3 give 5 x 0.75 = 3.75, so n = 3
  // and the fraction 0.75.
  struct Case {
    int frames, frame, lite;
    int64_t n;
    double fraction;
  } cases[] = {
      {2, 1, 0, 2, 0},      // t = 2 x 1: pattern 2 alone
      {5, 1, 0, 1, 0.25},   // t = 5 x 0.25
      {5, 3, 1, 3, 0.75},   // light and dark grain mix around the middle
      {100, 99, 0, 100, 0}, // a seed past the signed range
  };
  for (const Case& c : cases) {
    E e;
    SetValue(e, E::kMotion, 100);
    SetValue(e, E::kLiteAndDark, c.lite);
    RenderOptions o;
    o.frames = c.frames;
    o.frame = c.frame;
    CFxImage grain;
    Grain(grain, 40, 30, c.n, c.fraction, c.lite);
    EXPECT_EQ(Render(e, a, o), Combined(a, grain, c.lite, c.lite ? 0.2f : -0.2f)) << c.frames << ' ' << c.frame;
  }
  // Motion 0: one pattern and no crossfade.
  E still;
  RenderOptions o;
  o.frames = 5;
  o.frame = 1;
  const Pixels first = Render(still, a, o);
  o.frame = 4;
  EXPECT_EQ(Render(still, a, o), first);
  // A second render of the same frame gives the same grain.
  E moving;
  // Both renders use the same effect object, so nothing it keeps from the first may move the
  // pattern in the second.
  SetValue(moving, E::kMotion, 37);
  EXPECT_EQ(Render(moving, a, o), Render(moving, a, o));
}

TEST(RudeRuduv, FieldsUseHalfTheMotionForBothFields) {
  const Pixels a = Card(40, 30, false, 8);
  CFxImage grain;
  // The grain is still generated for all 30 rows, and only its first 15 are combined, one field's
  // worth.
  Grain(grain, 40, 30, 1, 0.25, false);  // t = 5 x 0.5 = 2.5, halved
  const Pixels expected = Combined(a, grain, 0, -0.2f, 15);
  // The two fields of a frame have to show the same grain, so one expected picture serves both
  // flags.
  for (int field : {1, 2}) {
    E e;
    SetValue(e, E::kMotion, 100);
    RenderOptions o;
    o.frames = 5;
    o.frame = 2;
    o.fieldFlags = field;
    EXPECT_TRUE(RowsEqual(Render(e, a, o), expected, 15)) << field;
  }
}

TEST(RudeRuduv, DensityCurveShapesTheGrain) {
  // Density 100 gives D = 0, no curve, and density 0 gives D = 10; at 80 it is 10 x 0.2^4 = 0.016.
  const double D = 10 * std::pow(1 - 0.8, 4);  // density 80
  for (bool deep : {false, true})
    for (int lite : {0, 1}) {
      const Pixels a = Card(40, 30, deep, 11);
      E e;
      SetValue(e, E::kDensity, 80);
      SetValue(e, E::kLiteAndDark, lite);
      int curve[256], identity[256];
      DensityCurve(curve, identity, D, lite, deep);
      CFxImage grain;
      Noise(grain, 40, 30, 0, deep ? 16 : 8);
      grain.ApplyCurve(curve, curve, curve, identity);
      EXPECT_EQ(Render(e, a), Combined(a, grain, lite, lite ? 0.2f : -0.2f)) << deep << lite;
      // The crossfade is checked with 8-bit samples only, as the Grain helper makes and mixes
      // 8-bit noise.
      if (deep) continue;
      // Moving: both patterns through the curve, crossfaded with the density's exponent.
      SetValue(e, E::kMotion, 100);
      RenderOptions o;
      o.frames = 5;
      o.frame = 1;
      CFxImage moving;
      Grain(moving, 40, 30, 1, 0.25, lite, D);
      EXPECT_EQ(Render(e, a, o), Combined(a, moving, lite, lite ? 0.2f : -0.2f)) << lite;
    }
}

TEST(RudeRuduv, GrayGrainIsTintedThroughTheLevelTable) {
  struct Case {
    double levels[3];  // red, green, blue
    int lite, alpha;
  } cases[] = {{{1.0, 0.5, 0.3}, 0, 0}, {{1.0, 0.5, 0.3}, 1, 0}, {{0.6, 1.0, 1.0}, 0, 1}, {{1.0, 1.0, 0.8}, 1, 1}};
  for (bool deep : {false, true})
    for (const Case& c : cases) {
      const Pixels a = Card(40, 30, deep, 12);
      E e;
      SetValue(e, E::kLiteAndDark, c.lite);
      SetValue(e, E::kAlpha, c.alpha);
      SetValue(e, E::kLevelR, c.levels[0] * 100);
      SetValue(e, E::kLevelG, c.levels[1] * 100);
      SetValue(e, E::kLevelB, c.levels[2] * 100);
      // The level curves T1 (red), T2, T3 and the identity T4, in 8-bit units.
      int t[4][256];
      for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 256; ++i)
          t[k][i] = c.lite ? static_cast<int>(((i / 255.0 - 0.5) * c.levels[k] + 0.5) * 255)
                           : static_cast<int>(i / 255.0 * c.levels[k] * 255);
      for (int i = 0; i < 256; ++i) t[3][i] = i;
      CFxImage gray, grain;
      Noise(gray, 40, 30, 0, deep ? 16 : 8);
      grain.Create(40, 30, CFxImage::Color, 0, deep ? 16 : 8);
      std::vector<int32_t> table;
      if (deep) {
        // Value v: each curve (times 256) at v >> 8, stepped toward the next entry by the low byte.
        auto at = [&](int k, uint32_t v) {
          // The identity curve shows the effect of the stepping: v = 0x0180 has i = 1 and r = 128
          // and gives 256 + 128 = 384, which is v again. From 65280 up there is no next entry, so
          // the result stays at 65280.
          const int i = static_cast<int>(v >> 8), r = static_cast<int>(v & 255);
          return static_cast<uint32_t>(i < 255 ? t[k][i] * 256 + ((r * (t[k][i + 1] - t[k][i]) * 256) >> 8)
                                               : t[k][255] * 256);
        };
        // Four 16-bit channels do not fit one 32-bit entry, so each value takes two: blue with
        // green above it, then red with alpha above it.
        for (uint32_t v = 0; v < 65536; ++v) {
          table.push_back(static_cast<int32_t>(at(2, v) | at(1, v) << 16));
          table.push_back(static_cast<int32_t>(at(0, v) | at(3, v) << 16));
        }
      } else {
        for (uint32_t i = 0; i < 256; ++i)
          table.push_back(static_cast<int32_t>(i << 24 | static_cast<uint32_t>(t[0][i]) << 16 |
                                               static_cast<uint32_t>(t[1][i]) << 8 | static_cast<uint32_t>(t[2][i])));
      }
      // The size passed is the number of sample values, not of table entries; the 16-bit table
      // holds twice as many entries as that.
      ASSERT_EQ(grain.ColorizeByTable(&gray, table.data(), deep ? 65536 : 256), 1);
      EXPECT_EQ(Render(e, a), Combined(a, grain, c.lite, c.lite ? 0.2f : -0.2f, 0, c.alpha))
          << deep << ' ' << c.levels[0] << ' ' << c.alpha;
    }
}

TEST(RudeRuduv, DensityCurvePushesTheGrainTowardNothing) {
  const Pixels a = Card(64, 48, false, 4);
  // Pixels whose green moved by more than 2.
  auto changed = [&](double density, int lite) {
    E e;
    SetValue(e, E::kDensity, density);
    SetValue(e, E::kLiteAndDark, lite);
    SetValue(e, E::kStrength, 100);
    const Pixels out = Render(e, a);
    int n = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) n += std::abs(out.At(x, y, 1) - a.At(x, y, 1)) > 2;
    return n;
  };
  for (int lite : {0, 1}) {
    EXPECT_GT(changed(100, lite), 64 * 48 / 2) << lite;
    // Exponent 321: every noise value but the top (and, around the middle, the
    // bottom) becomes 0, or 127 next to the middle 128 with light and dark grain.
    EXPECT_LT(changed(0, lite), 64 * 48 / 40) << lite;
  }
}

TEST(RudeRuduv, LevelsTintTheGrainAndFullLevelsKeepItGray) {
  Pixels gray = Blank(48, 36, false);
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 48; ++x) {
      for (int c = 0; c < 3; ++c) gray.Set(x, y, c, (x * 5 + y * 3) % 256);
      gray.Set(x, y, 3, 255);
    }
  // Alpha is left out; a picture counts as gray when blue, green and red agree at every pixel.
  auto channelsEqual = [&](const Pixels& p) {
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 48; ++x)
        if (p.At(x, y, 0) != p.At(x, y, 1) || p.At(x, y, 1) != p.At(x, y, 2)) return false;
    return true;
  };
  for (int lite : {0, 1}) {
    E full;
    SetValue(full, E::kLiteAndDark, lite);
    EXPECT_TRUE(channelsEqual(Render(full, gray))) << lite;
    // Separate noise in each channel must break up the gray even though all levels are full, so
    // the colour comes from the noise and not from a tint.
    E colour;  // a noise per channel
    SetValue(colour, E::kLiteAndDark, lite);
    SetValue(colour, E::kColour, 1);
    EXPECT_FALSE(channelsEqual(Render(colour, gray))) << lite;
    for (bool deep : {false, true}) {
      // Blue at level 0 is left alone; red and green take their tinted grain.
      E tinted;
      SetValue(tinted, E::kLiteAndDark, lite);
      SetValue(tinted, E::kStrength, 60);
      SetValue(tinted, E::kLevelG, 50);
      SetValue(tinted, E::kLevelB, 0);
      // The 16-bit source is a coloured card, so the check for unequal channels further down makes
      // sense only for the 8-bit gray picture.
      const Pixels a = deep ? Card(48, 36, true, 9) : gray;
      const Pixels out = Render(tinted, a);
      int blue = 0, red = 0, green = 0;
      for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 48; ++x) {
          // Samples are stored blue, green, red, alpha, so index 0 belongs to the blue level
          // although the parameters run red, green, blue.
          blue += out.At(x, y, 0) != a.At(x, y, 0);
          green += out.At(x, y, 1) != a.At(x, y, 1);
          red += out.At(x, y, 2) != a.At(x, y, 2);
        }
      EXPECT_EQ(blue, 0) << lite << deep;
      EXPECT_GT(red, 48 * 36 / 2) << lite << deep;
      // Green gets half the level, so more of its changes vanish in rounding; it is therefore held
      // to a quarter of the pixels where red is held to half.
      EXPECT_GT(green, 48 * 36 / 4) << lite << deep;
      if (!deep) {
        EXPECT_FALSE(channelsEqual(out));
      }
    }
  }
}

TEST(RudeRuduv, EachChannelTakesItsLevelOfTheGrain) {
  for (bool deep : {false, true}) {
    // A flat middle gray gives every pixel the same starting point and leaves room above, so the
    // summed changes can be compared between the channels.
    const int top = deep ? 65535 : 255, middle = deep ? 32768 : 128;
    Pixels a = Blank(64, 48, deep);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        for (int c = 0; c < 4; ++c) a.Set(x, y, c, c == 3 ? top : middle);
    E e;
    SetValue(e, E::kLevelR, 100);
    SetValue(e, E::kLevelG, 50);
    SetValue(e, E::kLevelB, 30);
    const Pixels out = Render(e, a);
    double sum[3] = {};
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        for (int c = 0; c < 3; ++c) sum[c] += out.At(x, y, c) - middle;
    // Red carries the full level and serves as the divisor for the other two. Its sum has to be
    // positive for the ratios to mean anything, hence the ASSERT.
    ASSERT_GT(sum[2], 0) << deep;
    EXPECT_NEAR(sum[1] / sum[2], 0.5, 0.03) << deep;  // green
    EXPECT_NEAR(sum[0] / sum[2], 0.3, 0.03) << deep;  // blue
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(out.At(x, y, 3), top);
  }
}

TEST(RudeRuduv, ModelsCombineInTheirColourSpace) {
  const Pixels a = Card(40, 30, false, 5);
  CFxImage grain;
  Noise(grain, 40, 30, 0);
  // The expected picture is converted, combined and converted back with these codes. For models 1
  // to 4 the way back is the way there plus 4, and model 5 uses 8 and 9. Values such as 6 and -2
  // are combined without any conversion.
  struct Case {
    int model;
    int there, back;  // -1: no conversion
  } cases[] = {{1, 0, 4}, {2, 1, 5}, {3, 2, 6}, {4, 3, 7}, {5, 8, 9}, {6, -1, -1}, {-2, -1, -1}};
  for (const Case& c : cases) {
    E e;
    SetValue(e, E::kModel, c.model);
    Pixels source = a, expected = a;
    CFxImage s, r;
    Attach(s, source);
    Attach(r, expected);
    r.SetSource(&s);
    // Only the result image is converted; the attached source keeps its original colours.
    if (c.there >= 0) r.ConvertColorSpace(static_cast<unsigned>(c.there));
    r.CombineWithMap(&grain, 0, -0.2f, 0, 0, 1, 1, 1, 0);
    if (c.back >= 0) r.ConvertColorSpace(static_cast<unsigned>(c.back));
    EXPECT_EQ(Render(e, a), expected) << c.model;
  }
}

TEST(RudeRuduv, SizeEnlargesAndSoftnessBlursTheGrain) {
  for (int field : {3, 1}) {
    const Pixels a = Card(48, 36, false, 7);
    E e;
    SetValue(e, E::kSizeX, 30);
    SetValue(e, E::kSizeY, 60);
    SetValue(e, E::kSoftness, 40);
    RenderOptions o;
    o.fieldFlags = field;
    // Sizes to the power 240 / width and 180 / rows of the view; a blur of
    // 0.4 x width / 240 x 0.125, times 0.8 on a field.
    const int rows = field == 3 ? 36 : 18;
    CFxImage grain;
    Noise(grain, 48, 36, 0);
    // At width 48 the power is 1 / 0.2 = 5, so size 30 gives 1 - 0.3^5 = 0.9976. The power for the
    // height follows the rows of the view: 5 for the frame but 10 for the field's 18 rows, so the
    // same setting of 60 gives 0.922 and 0.994.
    grain.ZoomCentered(static_cast<float>(1 - std::pow(0.3, 1 / (48 / 240.0))),
                       static_cast<float>(1 - std::pow(0.6, 1 / (rows / 180.0))));
    // The blur comes after the enlargement and works on the enlarged grain: 0.4 x 0.2 x 0.125 =
    // 0.01 on a frame and 0.008 on a field.
    grain.BoxBlur(static_cast<float>(0.4 * (48 / 240.0) * (field == 3 ? 1.0 : 0.8) * 0.125));
    EXPECT_TRUE(RowsEqual(Render(e, a, o), Combined(a, grain, 0, -0.2f, rows), rows)) << field;
  }
  // Each of the three must change the picture by itself, at both depths and on a frame whose width
  // and height are odd.
  for (int id : {E::kSizeX, E::kSizeY, E::kSoftness}) {
    E e;
    SetValue(e, id, 60);
    for (bool deep : {false, true}) {
      const Pixels d = Card(33, 17, deep, 7);
      E plain;
      EXPECT_NE(Render(e, d), Render(plain, d)) << id << deep;
    }
  }
}

TEST(RudeRuduv, VeskerProgressSweepsTheGrainAway) {
  for (bool deep : {false, true}) {
    const Pixels a = Card(48, 36, deep, 1);
    E plain;
    const Pixels grained = Render(plain, a);
    E e;
    SetValue(e, E::kVeskerEffect, 1);
    SetValue(e, E::kProgress, 0);  // the whole frame
    const Pixels covered = Render(e, a);
    if (deep) {
      // The full 12-bit mask shifted to 16 bits is 65520: 16 / 65536 of the source stays.
      for (size_t i = 0; i < a.bytes.size() / 2; ++i) {
        const int g = fx::le::U16(&grained.bytes[2 * i]), c = fx::le::U16(&covered.bytes[2 * i]);
        ASSERT_LE(std::abs(g - c), 16) << i;
      }
    } else {
      // With 8-bit samples the full mask reaches the top value, so here the match has to be exact.
      EXPECT_EQ(covered, grained);
    }
    SetValue(e, E::kProgress, 100);  // none of it
    EXPECT_EQ(Render(e, a), a) << deep;
    SetValue(e, E::kProgress, 50);
    // With the mixer this low the chosen channel has no influence, so channels 1 and 3 must give
    // the same picture; at 60 they must differ.
    SetValue(e, E::kMixedChannel, 1);
    SetValue(e, E::kMixer, 0.2);  // below the least share: the map alone
    const Pixels mapOnly = Render(e, a);
    SetValue(e, E::kMixedChannel, 3);
    EXPECT_EQ(Render(e, a), mapOnly) << deep;
    SetValue(e, E::kMixer, 60);
    const Pixels blue = Render(e, a);
    SetValue(e, E::kMixedChannel, 1);
    const Pixels half = Render(e, a);
    // The half-way picture has to differ from both ends as well, or a mask that was ignored or
    // stuck at one level would pass.
    EXPECT_NE(half, blue) << deep;
    EXPECT_NE(half, mapOnly) << deep;
    EXPECT_NE(half, a) << deep;
    EXPECT_NE(half, grained) << deep;
  }
}

TEST(RudeRuduv, MaskFromTheMapBlurredAndFolded) {
  const Pixels a = Card(48, 36, false, 8);
  E plain;
  SetValue(plain, E::kStrength, 70);
  // Starts as the grained picture without a mask; the blend at the end lets the source show
  // through it.
  Pixels expected = Render(plain, a);
  E e;
  SetValue(e, E::kStrength, 70);
  SetValue(e, E::kVeskerEffect, 1);
  SetValue(e, E::kProgress, 40);
  SetValue(e, E::kMaskSoftness, 20);
  SetValue(e, E::kMapBlur, 30);
  SetValue(e, E::kSoftOnly, 1);
  const Pixels out = Render(e, a);
  // The same steps by hand on the default map: blurred by 0.3 x 48 / 240 x 0.66, through the folded curve.
  CFxVesker vesker;
  // Depth 2 means two bytes per sample, which is why the map is attached below with a row step of
  // 48 x 2 and 16 bits.
  vesker.SetDepth(2);
  int status = 0;
  void* map = vesker.GetMap("", 48, 36, 0, 0, 0, 0, 1.0, 0, 0, 0, &status);
  ASSERT_NE(map, nullptr);
  CFxImage m, k;
  m.Attach(48, 36, map, 48 * 2, CFxImage::Gray, 0, 16);
  // k takes its own copy of the pixels, because the steps that follow change their image in place
  // while m looks straight at the memory returned by GetMap.
  k.CopyFormat(&m);
  k.SetSource(&m);
  k.CopyPixels();
  k.BoxBlur(static_cast<float>(0.3 * (48 / 240.0) * 1.0 * 0.66));
  // The blur has to come first: softness turns the map into the mask for progress 0.4, and
  // blurring after it would smear the finished edge.
  ApplySoftness(k, 0.4, 0.2, true);
  // Dividing by 16 before the depth changes brings a level of 65520 down to 4095, so the
  // conversion to 8 bits starts from 12-bit levels.
  k.ShiftRight(4);
  k.ConvertDepth(8);
  auto* d = reinterpret_cast<uint32_t*>(expected.bytes.data());
  // The grained picture in d is both the first input and the destination, which works pixel by
  // pixel. The steps of 48 count whole 32-bit pixels, whereas the mask brings its own row step.
  MaskBlendARGB(48, 36, d, 48, reinterpret_cast<const uint32_t*>(a.bytes.data()), 48, d, 48, k.GetFirstRow(),
                k.GetRowStep());
  EXPECT_EQ(out, expected);
  // Makes sure that the mask really did something: the result must be neither the bare source nor
  // the fully grained picture.
  EXPECT_NE(out, a);
  EXPECT_NE(out, Render(plain, a));
}

TEST(RudeRuduv, BroadcastLevelsAndTheSplitPreview) {
  for (bool deep : {false, true}) {
    E e;
    SetValue(e, E::kStrength, 100);
    SetValue(e, E::kColour, 1);
    SetValue(e, E::kLiteAndDark, 1);
    SetValue(e, E::kCcir, 1);
    Pixels a = Card(40, 30, deep, 2);
    // Puts in a blue sample of 0, so at least one value starts below the lower limit.
    a.Set(3, 3, 0, 0);
    const Pixels out = Render(e, a);
    // The 16-bit limits are the 8-bit ones times 256, 4096 and 61440, matching a limit that is
    // looked up by the high byte.
    const int lo = deep ? 16 * 256 : 16, hi = deep ? 240 * 256 : 240;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        for (int c = 0; c < 3; ++c) ASSERT_TRUE(out.At(x, y, c) >= lo && out.At(x, y, c) <= hi) << x << ',' << y;
    SetValue(e, E::kCcir, 0);
    SetValue(e, E::kCompare, 1);
    RenderOptions o;
    o.hostFlags = 0x100;
    // Both pictures are rendered with the compare parameter on; only the first also has the host
    // flag, and it is expected to hold back the effect in the left half.
    const Pixels split = Render(e, a, o), whole = Render(e, a);
    for (int y = 0; y < 30; ++y)
      for (int x = 20; x < 40; ++x)
        for (int c = 0; c < 4; ++c) ASSERT_EQ(split.At(x, y, c), whole.At(x, y, c));
    // Every pixel on the left has to be at least as near to the source as in the whole render.
    // Equal distance counts, since some pixels carry no grain in either picture.
    int closer = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 20; ++x)
        closer += std::abs(split.At(x, y, 1) - a.At(x, y, 1)) <= std::abs(whole.At(x, y, 1) - a.At(x, y, 1));
    EXPECT_EQ(closer, 20 * 30) << deep;
  }
}

TEST(RudeRuduv, StandardBlendAtFullAmountShowsTheSource) {
  const Pixels a = Card(40, 30, false, 3);
  E e;
  SetValue(e, E::kStrength, 80);
  SetValue(e, E::kBlendMode, 1);
  SetValue(e, E::kBlendAmount, 100);
  const Pixels out = Render(e, a);
  // Allows a difference of 1 for the rounding of the blend; anything larger would be grain still
  // showing.
  int distant = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) distant += std::abs(out.At(x, y, 1) - a.At(x, y, 1)) > 1;
  EXPECT_EQ(distant, 0);
  SetValue(e, E::kBlendMode, 0);  // no mode: the amount does nothing
  E plain;
  SetValue(plain, E::kStrength, 80);
  EXPECT_EQ(Render(e, a), Render(plain, a));
}

// RudeRuduv with its mask on a vesker file that is not there.
class RudeRuduvMissing : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = FxGetRegistry();
    // The effect's settings are read from this in-memory registry instead of the machine's own, so
    // a stored Silent value cannot disturb the tests. TearDown puts the previous one back before
    // the member is destroyed.
    FxSetRegistry(&registry_);
    missing_ = (std::filesystem::temp_directory_path() / "fx_ruderuduv_gone.png").string();
  }
  void TearDown() override { FxSetRegistry(previous_); }
  std::unique_ptr<E> Effect(int silent) {
    // A negative argument leaves the value unset, to test the default. It is written before the
    // effect is created, so it is in place however early the effect reads it.
    if (silent >= 0) RegWriteDword("SOFTWARE\\Vuriroz Software\\ZeravivE\\RudeRuduv\\1.0", "Silent", silent);
    auto e = std::make_unique<E>();
    SetValue(*e, E::kVeskerEffect, 1);
    SetText(*e, E::kName, missing_);
    return e;
  }
  FxMemoryRegistry registry_;
  FxRegistry* previous_ = nullptr;
  std::string missing_;
};

TEST_F(RudeRuduvMissing, SilentTwoAndNarrowFramesNeverAsk) {
  FakeEditor editor;
  editor.prompt = std::make_unique<ScriptedPrompt>(std::vector<fx::PromptAnswer>{fx::PromptAnswer::Yes});
  // The editor owns the prompt, so this pointer is good only until editor.prompt is replaced, and
  // it has to be fetched again after that.
  auto* prompt = static_cast<ScriptedPrompt*>(editor.prompt.get());
  const Pixels a = Card(48, 36, false);
  auto silent = Effect(2);
  EXPECT_EQ(silent->SilentMode(), 2);
  E withDefaultMap;
  SetValue(withDefaultMap, E::kVeskerEffect, 1);
  EXPECT_EQ(Render(*silent, a), Render(withDefaultMap, a));  // the default map
  // Assigning a fresh object drops the stored Silent value while the address that was registered
  // in SetUp stays the same.
  registry_ = FxMemoryRegistry();
  auto asking = Effect(-1);
  EXPECT_EQ(asking->SilentMode(), 0);
  // At 32 columns the frame is still too narrow to ask, so the missing file is passed over
  // quietly. The checks on the first prompt have to come before it is replaced below.
  Render(*asking, Card(32, 24, false));
  EXPECT_TRUE(prompt->asked.empty());
  EXPECT_TRUE(editor.fileDialogs.empty());
  editor.prompt = std::make_unique<ScriptedPrompt>(std::vector<fx::PromptAnswer>{fx::PromptAnswer::No});
  prompt = static_cast<ScriptedPrompt*>(editor.prompt.get());
  // Two renders by the same effect must lead to one question only: the answer No is remembered.
  // The ASSERT on the count also guards the access to the first entry.
  Render(*asking, Card(33, 24, false));  // one column more: asked once
  Render(*asking, Card(33, 24, false));
  ASSERT_EQ(prompt->asked.size(), 1u);
  EXPECT_NE(prompt->asked[0].text.find("Click No to have Vedazaz substitute a default file."), std::string::npos);
}

}  // namespace
}  // namespace fxeffects::test
