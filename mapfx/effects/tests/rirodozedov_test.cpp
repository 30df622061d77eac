#include "mapfx/effects/rirodozedov.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "mapfx/effects/tests/effect_fixture.h"

namespace fxeffects::test {
namespace {

using E = CFxGD;
using Ids = std::vector<int>;

// Progress held at one value over the clip.
void StaticProgress(E& e, double value) {
  // The default two keys would make the value follow the frame. After the mode change and the new
  // value a single key is left, which the keyed-progress test asserts before it reloads the
  // defaults.
  e.FindParam(E::kProgress)->SetKeyMode(4);
  SetValue(e, E::kProgress, value);
}

// The mean of the colour channels over the picture.
double Mean(const Pixels& p) {
  // Channel 3, the alpha, stays out of the sum, since a constant 255 there would only dilute a
  // change in brightness.
  double sum = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      for (int c = 0; c < 3; ++c) sum += p.At(x, y, c);
  // The factor 3.0 makes this a floating division, so differences well below one level survive.
  // The picture must not be empty, or the divisor is 0.
  return sum / (p.width * p.height * 3.0);
}

TEST(RirodOzedov, IdentityAndParameterTable) {
  E e;
  EXPECT_STREQ(e.displayName, "RirodOzedov 2");
  EXPECT_STREQ(e.versionText, "2.1");
  EXPECT_STREQ(e.settingsHeader, "RirodOzedov Setings V1.0");
  EXPECT_STREQ(e.fileFilter, "RirodOzedov Settings (*.vjf)|*.vjf|");
  EXPECT_STREQ(e.defaultSettingsName, "DefaultVJSettings.vjf");
  EXPECT_STREQ(e.registryKey, "SOFTWARE\\Vuriroz Software\\ZeravivE\\RirodOzedov\\1.0");
  EXPECT_EQ(e.GetCurveParamID(), E::kProgress);
  EXPECT_EQ(e.GetBlockVersion(), 1);
  EXPECT_EQ(e.CanChooseSettings(), 1);

  // The table is not in id order: id 1 comes first, then 27 to 38, 2 to 26 and 39 to 48, which
  // makes 48 ids. The vector comparison fails on a wrong order as well as on a missing or doubled
  // id.
  Ids order = {1};
  for (int id = 27; id <= 38; ++id) order.push_back(id);
  for (int id = 2; id <= 26; ++id) order.push_back(id);
  for (int id = 39; id <= 48; ++id) order.push_back(id);
  Ids ids;
  for (int i = 0; i < e.GetParamCount(); ++i) ids.push_back(e.GetParamID(i));
  EXPECT_EQ(ids, order);

  // Defaults without a default file.
  const std::pair<int, double> doubles[] = {
      {E::kHeight, 5},     {E::kSoftness, 20}, {E::kSpread, 1},         {E::kWaves, 1},       {E::kRamping, 50},
      {E::kAttack, 50},    {E::kDecay, 50},    {E::kFactorX, 1},        {E::kFactorY, 1},     {E::kRotation, 0},
      {E::kShade, 0},      {E::kLightSoftness, 10}, {E::kLightAngle, 225}, {E::kRadius, 50},  {E::kExponent, 50},
      {E::kLift, 0},       {E::kShadow, 0},    {E::kIntensity, 2},      {E::kTexAmount, 0},   {E::kMixer, 100},
      {29, 0.5},           {30, 0.5},          {31, 0}};
  for (const auto& [id, value] : doubles) EXPECT_EQ(GetDouble(e, id), value) << id;
  const std::pair<int, int> ints[] = {{E::kAntiAlias, 1}, {E::kLightMode, 0}, {E::kInvertMixer, 0}, {E::kClip, 2},
                                      {41, -1}, {44, -1}, {45, -1}, {46, 0}, {47, 1}, {48, 0}};
  for (const auto& [id, value] : ints) EXPECT_EQ(GetInt(e, id), value) << id;
  EXPECT_EQ(e.GetFieldOptions(), 2);

  // Ranges and key-block flags of the kinds the table names.
  struct Range {
    int id;
    double min, max;
    int flags;
  } ranges[] = {{1, 0, 100, 7}, {2, 0, 1000, 4}, {4, 0, 100, 4}, {9, -1, 1, 4}, {11, -3600, 3600, 4},
                {13, 0, 1000, 4}, {21, 0, 1000, 4}, {31, -36000, 36000, 4}, {37, 0, 100, 4}};
  // The assertion stops the test when a parameter has no clamp range, because min and max would
  // then still hold the zeros set above and the comparisons would say nothing.
  for (const Range& r : ranges) {
    double min = 0, max = 0;
    ASSERT_TRUE(e.FindParam(r.id)->GetClampRange(min, max)) << r.id;
    EXPECT_EQ(min, r.min) << r.id;
    EXPECT_EQ(max, r.max) << r.id;
    EXPECT_EQ(e.FindParam(r.id)->GetFlags(), r.flags) << r.id;
  }
  EXPECT_EQ(e.FindParam(12)->GetFlags(), 0);
  EXPECT_EQ(e.FindParam(27)->GetValueSize(), 262);

  const std::pair<int, uint32_t> colours[] = {{1, 0xffc0c0c0}, {28, 0xffff00ff}, {29, 0xff0000ff}, {30, 0xffff0000},
                                              {11, 0xffffff00}, {15, 0xffffff00}, {20, 0xffffff00}, {38, 0xffff00ff},
                                              {43, 0xffffff00}, {13, 0xff00ffff}, {37, 0xff00ffff}};
  for (const auto& [id, colour] : colours) EXPECT_EQ(e.FindParam(id)->GetGraphColor(), colour) << id;
}

// The loop body runs twice over the same checks. Round 0 looks at a new effect, then flattens
// progress to one key and reloads the defaults without a file; round 1 passes only if that reload
// brought back both keys, their interpolation and the current key.
TEST(RirodOzedov, ProgressStartsKeyedOverTheClipAndComesBackSo) {
  E e;
  EXPECT_EQ(e.GetSelectedParamID(), E::kProgress);
  for (int round = 0; round < 2; ++round) {
    const CFxParam& p = *e.FindParam(E::kProgress);
    ASSERT_EQ(p.GetKeyCount(), 2) << round;
    EXPECT_TRUE(p.IsKeyframed());
    EXPECT_EQ(p.GetKeyTime(0), 0);
    EXPECT_EQ(p.GetKeyTime(1), 1);
    EXPECT_EQ(p.GetKeyDouble(0), 0);
    EXPECT_EQ(p.GetKeyDouble(1), 100);
    EXPECT_EQ(p.GetKeyInterp(0), 0x3f3f3f3fu);
    EXPECT_EQ(p.GetKeyInterp(1), 0x3f3f3f3fu);
    EXPECT_EQ(p.GetCurrentKey(), 0);
    double v = 0;
    // A quarter of the way between key 0 at time 0 and key 100 at time 1 must give 0.25 x 100 =
    // 25, so the stored interpolation value has to act as a straight line here.
    ASSERT_TRUE(e.GetParamValue(E::kProgress, 0.25, &v));
    EXPECT_DOUBLE_EQ(v, 25);
    if (round == 0) {
      StaticProgress(e, 30);
      ASSERT_EQ(e.FindParam(E::kProgress)->GetKeyCount(), 1);
      e.LoadDefaultSettings(nullptr, 0);
    }
  }
  // Every other parameter starts with one key.
  for (int i = 1; i < e.GetParamCount(); ++i) EXPECT_EQ(e.FindParam(e.GetParamID(i))->GetKeyCount(), 1);
}

TEST(RirodOzedov, KeyableListsSectionsAndPanel) {
  E e;
  int list[128], count = 0;
  // The last argument works as a set of bits. Bit 1 gives 1 + 10 + 25 = 36 content ids, bit 4
  // gives the two ids 27 and 28, and 5 gives both groups, 38 ids. They are merged in table order
  // and not appended, which is why 27 then stands at index 1, straight after progress.
  Ids content = {1};
  for (int id = 29; id <= 38; ++id) content.push_back(id);
  for (int id = 2; id <= 26; ++id) content.push_back(id);
  EXPECT_EQ(e.GetKeyableParams(list, count, 1), static_cast<int>(content.size()));
  EXPECT_EQ(Ids(list, list + count), content);
  e.GetKeyableParams(list, count, 4);
  EXPECT_EQ(Ids(list, list + count), (Ids{27, 28}));
  e.GetKeyableParams(list, count, 5);
  EXPECT_EQ(count, 38);
  EXPECT_EQ(list[1], 27);

  // The three accepted commands are tested with their neighbours on both sides, 5 and 9, and with
  // a plain 0.
  for (int c : {Command(6), Command(7), Command(8)}) EXPECT_EQ(e.IsSectionPresetControl(c), 1) << c;
  for (int c : {Command(5), Command(9), 0}) EXPECT_EQ(e.IsSectionPresetControl(c), 0) << c;
  // Indices outside 0 to 2 must give 0, including a negative one and one far too large.
  const std::pair<int, int> sizes[] = {{0, 390}, {1, 622}, {2, 222}, {3, 0}, {-1, 0}, {1 << 30, 0}};
  for (const auto& [index, size] : sizes) EXPECT_EQ(e.GetPanelSize(index), size) << index;

  char page[64] = {};
  // The pairs sit on both sides of each switch: the preferences page answers for 123 to 163 and
  // again for 307 to 347, both ends included, and the main page for the tested positions around
  // them.
  const std::pair<int, const char*> pages[] = {{0, "vj01.htm"},    {122, "vj01.htm"}, {123, "prefs01.htm"},
                                               {163, "prefs01.htm"}, {164, "vj01.htm"}, {306, "vj01.htm"},
                                               {307, "prefs01.htm"}, {347, "prefs01.htm"}, {348, "vj01.htm"}};
  for (const auto& [dx, name] : pages) {
    ASSERT_EQ(e.GetHelpPage(page, 13, dx, 5), 1) << dx;
    EXPECT_STREQ(page, name) << dx;
  }
}

TEST(RirodOzedov, ImportExportRows) {
  E e;
  int list[128], count = 0;
  FakeEditor editor;
  // This plays the user in the dialog: it writes 0 through the value pointer of each item of kind
  // 9 but the light group's, so only that group's ids may come back.
  editor.settingsUser = [](fxeditor::FxSettingsItem* items, int n) {
    for (int i = 0; i < n; ++i)
      if (items[i].kind == 9 && std::strcmp(items[i].text, "Light controls") != 0) *items[i].value = 0;
  };
  ASSERT_EQ(e.ImportExportSettings(list, count, 1), 1);
  // The light group starts with 21 and then runs from 13 to 20, so the list follows the group's
  // own order and not the ids.
  EXPECT_EQ(Ids(list, list + count), (Ids{21, 13, 14, 15, 16, 17, 18, 19, 20}));
  ASSERT_EQ(editor.settingsItems.size(), 10u);
  EXPECT_EQ(editor.settingsItems[7].x, 120);
  EXPECT_EQ(editor.settingsItems[5].y, 94);

  // With nobody clearing items every group stays chosen. The result holds the ids 1 to 38, the
  // same set as the keyable list for 5, but ordered group by group.
  editor.settingsUser = nullptr;
  ASSERT_EQ(e.ImportExportSettings(list, count, 1), 1);
  Ids all = {27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 37, 38,
             21, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26};
  EXPECT_EQ(Ids(list, list + count), all);
  // A dialog that is turned down must make the call return 0, whatever the items hold.
  editor.settingsAnswer = false;
  EXPECT_EQ(e.ImportExportSettings(list, count, 1), 0);
}

TEST(RirodOzedov, DefaultsWithoutAFileKeepTheVeskerFileAndTheState) {
  E e;
  SetText(e, E::kName, "map.bmp");
  SetText(e, E::kFullPath, "c:\\maps\\map.bmp");
  // The value 3 differs from all the values expected after the reload (5, 2, 0.5, 100 and 0), so a
  // restored parameter cannot be mistaken for a kept one.
  for (int id : {2, 21, 29, 37, 39, 40, 41, 43, 45}) SetValue(e, id, 3);
  EXPECT_EQ(e.LoadDefaultSettings(nullptr, 0), 0);
  // A text parameter keeps its characters in the key's value, so the pointer to key 0 can be read
  // as a C string.
  EXPECT_STREQ(reinterpret_cast<const char*>(e.FindParam(E::kName)->GetKeyValuePtr(0)), "map.bmp");
  EXPECT_STREQ(reinterpret_cast<const char*>(e.FindParam(E::kFullPath)->GetKeyValuePtr(0)), "c:\\maps\\map.bmp");
  const std::pair<int, double> restored[] = {{2, 5}, {21, 2}, {29, 0.5}, {37, 100}};
  for (const auto& [id, value] : restored) EXPECT_EQ(GetDouble(e, id), value) << id;
  EXPECT_EQ(GetInt(e, 39), 0);
  EXPECT_EQ(GetInt(e, 40), 0);
  for (int id : {41, 43, 45}) EXPECT_EQ(GetInt(e, id), 3) << id;  // after the content ids
}

// When no stage passes its threshold, the render must be the source with at most its edges
// refilled. The last two cases use small values that are not zero: with waves 9 and spread 0, k is
// 1 / 10, and 0.009 x 0.1 = 0.0009 stays below 0.001; with waves 0 and spread 1, k is 2, and
// 0.0005 x 2 only reaches 0.001, which is not enough.
TEST(RirodOzedov, NoStageGivesTheSourceWithoutTheTail) {
  struct Case {
    double height, shade, intensity, waves, spread;
    int clip, fieldFlags;
    bool deep;
  } cases[] = {
      {0, 0, 0, 1, 1, 0, 3, false},      {0, 0, 0, 1, 1, 2, 3, true},
      {0, 0, 0, 1, 1, 4, 3, false},      {0, 0, 0, 1, 1, 4, 1, false},  // 4 columns, 2 rows
      {0.009, 0.9, 0.009, 9, 0, 3, 2, false},                         // k = 0.1 leaves each at 0.001 or less
      {0.0005, 0.04, 0.0005, 0, 1, 1, 3, true},                       // k = 2 likewise
  };
  for (const Case& c : cases) {
    E e;
    SetValue(e, E::kHeight, c.height);
    SetValue(e, E::kShade, c.shade);
    SetValue(e, E::kIntensity, c.intensity);
    SetValue(e, E::kWaves, c.waves);
    SetValue(e, E::kSpread, c.spread);
    SetValue(e, E::kClip, c.clip);
    // The colour limit is switched on so that a tail that ran by mistake would show in the pixels.
    SetValue(e, E::kCCIR, 1);
    SetValue(e, E::kOutput, 1);
    const Pixels a = Card(40, 30, c.deep, 4);
    RenderOptions o;
    o.hostFlags = 1;
    o.fieldFlags = c.fieldFlags;
    const Pixels out = Render(e, a, o);
    // Clip 0 leaves the edges alone. For other values the expected picture is built from the clip
    // and the field flags, because the border differs when a single field is rendered.
    const Pixels expected = c.clip == 0 ? a : Refilled(a, c.clip, c.fieldFlags);
    // Flags 3 mean both fields and all 30 rows; a single field has half of them, so only the first
    // 15 are compared.
    const int rows = c.fieldFlags == 3 ? 30 : 15;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < 40; ++x)
        for (int ch = 0; ch < 4; ++ch)
          ASSERT_EQ(out.At(x, y, ch), expected.At(x, y, ch)) << &c - cases << " at " << x << ',' << y;
  }
}

// Each stage switches on just above its threshold after the division by
// k = (spread + 1) / (waves + 1). With spread 0 the field is flat, so no
// stage changes a pixel and only the colour limit of the tail shows that
// one ran.
TEST(RirodOzedov, WavesNineWithSpreadZeroDivideByTen) {
  // This is the expected picture when a stage ran: colours held to 16 to 240, alpha untouched. The
  // assertion below proves that the card has colours outside that range; otherwise the two
  // outcomes would look alike and the cases would prove nothing.
  const Pixels a = Card(40, 30, false, 4);
  Pixels limited = a;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      for (int c = 0; c < 3; ++c) limited.Set(x, y, c, std::clamp(a.At(x, y, c), 16, 240));
  ASSERT_NE(limited, a);
  struct Case {
    double height, shade, intensity, waves;
    bool on;
  } cases[] = {
      {0.011, 0, 0, 9, true}, {0.009, 0, 0, 9, false}, {0.009, 0, 0, 0, true},
      {0, 1.1, 0, 9, true},   {0, 0.9, 0, 9, false},   {0, 0.9, 0, 0, true},
      {0, 0, 0.011, 9, true}, {0, 0, 0.009, 9, false}, {0, 0, 0.009, 0, true},
      {50, 40, 30, 9, true},
  };
  // With spread 0, k is 1 / (waves + 1). At waves 9 a height of 0.011 becomes 0.0011 and switches
  // on, while 0.009 becomes 0.0009 and does not; at waves 0 the same 0.009 stays whole and does.
  // Shade switches a hundred times higher, between 0.09 and 0.11.
  for (const Case& c : cases) {
    E e;
    SetValue(e, E::kClip, 0);
    SetValue(e, E::kSpread, 0);
    SetValue(e, E::kWaves, c.waves);
    SetValue(e, E::kHeight, c.height);
    SetValue(e, E::kShade, c.shade);
    SetValue(e, E::kIntensity, c.intensity);
    SetValue(e, E::kCCIR, 1);
    EXPECT_EQ(Render(e, a), c.on ? limited : a) << &c - cases;
  }
}

TEST(RirodOzedov, SpreadZeroMakesTheWaveFlat) {
  for (bool deep : {false, true}) {
    const Pixels a = Card(48, 36, deep, 9);
    for (double spread : {0.0, 1.0}) {
      E e;
      SetValue(e, E::kClip, 0);
      // Intensity is not 0 by default, so it has to be cleared to leave height as the only stage
      // at work. Height 40 is far above its threshold, so the equal picture at spread 0 comes from
      // the flat field and not from a skipped stage.
      SetValue(e, E::kIntensity, 0);
      SetValue(e, E::kHeight, 40);
      SetValue(e, E::kSpread, spread);
      const Pixels out = Render(e, a);
      if (spread == 0)
        EXPECT_EQ(out, a) << deep;
      else
        EXPECT_NE(out, a) << deep;
    }
  }
}

TEST(RirodOzedov, FullMixerReplacesTheMapByTheLuminance) {
  const Pixels a = Card(48, 36, false, 2);
  auto render = [&](double mixer, int invertMap, int invertMixer) {
    E e;
    SetValue(e, E::kClip, 0);
    SetValue(e, E::kHeight, 30);
    SetValue(e, E::kMixer, mixer);
    SetValue(e, 34, invertMap);
    SetValue(e, E::kInvertMixer, invertMixer);
    return Render(e, a);
  };
  // At mixer 100 inverting the map must change nothing, while at 40 the map has a share and
  // inverting it must show. Without that last check a map inversion that did nothing at all would
  // pass.
  const Pixels full = render(100, 0, 0);
  EXPECT_NE(full, a);
  EXPECT_EQ(render(100, 1, 0), full);      // the map does not count
  EXPECT_NE(render(100, 0, 1), full);      // the inverted luminance does
  EXPECT_NE(render(40, 1, 0), render(40, 0, 0));
}

TEST(RirodOzedov, TextureWithoutMotionIsOneFieldForEveryFrame) {
  const Pixels a = Card(48, 36, false, 6);
  auto render = [&](double amount, double motion, int frame) {
    E e;
    // Progress has to stand still, or frames 0 and 7 would differ through it and the texture's own
    // motion could not be told apart.
    StaticProgress(e, 50);
    SetValue(e, E::kClip, 0);
    SetValue(e, E::kHeight, 20);
    SetValue(e, E::kMixer, 30);
    SetValue(e, E::kTexAmount, amount);
    SetValue(e, E::kMotion, motion);
    SetValue(e, E::kDensity, 40);
    SetValue(e, E::kTexX, 50);
    RenderOptions o;
    o.frames = 10;
    o.frame = frame;
    return Render(e, a, o);
  };
  const Pixels still = render(60, 0, 0);
  EXPECT_NE(still, render(0, 0, 0));
  EXPECT_EQ(render(60, 0, 7), still);
  EXPECT_EQ(render(60, 50, 0), still);  // no motion ramped in yet at the first frame
  EXPECT_NE(render(60, 50, 7), still);
  EXPECT_NE(render(60, 50, 7), render(60, 50, 8));

  // Two frames: at the last, n = 2 x motion x 0.0001; below 0.001 the one field stays alone.
  auto last = [&](double motion) {
    E e;
    StaticProgress(e, 50);
    SetValue(e, E::kClip, 0);
    SetValue(e, E::kHeight, 20);
    SetValue(e, E::kMixer, 30);
    SetValue(e, E::kTexAmount, 60);
    SetValue(e, E::kMotion, motion);
    RenderOptions o;
    o.frames = 2;
    o.frame = 1;
    return Render(e, a, o);
  };
  // The two motions lie on either side of the limit: 2 x 4.5 x 0.0001 = 0.0009 gives the still
  // picture, 2 x 5.5 x 0.0001 = 0.0011 no longer does.
  EXPECT_EQ(last(4.5), last(0));
  EXPECT_NE(last(5.5), last(0));
}

TEST(RirodOzedov, TextureAtTheEndsOfItsRanges) {
  for (bool deep : {false, true}) {
    // Width and height are odd, and the 16-bit round renders one field of the 21 rows, so uneven
    // halves are covered too.
    const Pixels a = Card(33, 21, deep, 8);
    std::vector<Pixels> outs;
    for (double size : {100.0, 0.0}) {
      E e;
      StaticProgress(e, 50);
      SetValue(e, E::kMixer, 0);
      for (int id : {E::kTexAmount, E::kDensity, E::kMotion}) SetValue(e, id, 100);
      SetValue(e, E::kTexX, size);
      SetValue(e, E::kTexY, size);
      RenderOptions o;
      o.frames = 1000;
      // The last of 1000 frames, with motion at 100, takes the moving texture far from its start.
      o.frame = 999;
      o.fieldFlags = deep ? 1 : 3;
      outs.push_back(Render(e, a, o));
    }
    EXPECT_NE(outs[0], outs[1]) << deep;  // a zoom into one sample against the full field
  }
}

// A picture whose luminance rises from top to bottom over levels where the
// wave curve rises too. Without the lower-field-first bit the light turns by
// -(angle / 360 + 180), with it by +(angle / 360 + 180): 225 degrees on one
// is 135 on the other, up to the rounding of the turn.
TEST(RirodOzedov, LightAngleTakesItsSignFromTheFieldOrder) {
  // The levels run from 10 in the top row to 49 in the bottom one, the same in all colours and
  // with full alpha, so the slope points straight down and the light's vertical direction decides
  // the result.
  Pixels a = Blank(48, 40, false);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x)
      for (int c = 0; c < 4; ++c) a.Set(x, y, c, c == 3 ? 255 : 10 + y);
  auto render = [&](bool shading, double angle, int lower) {
    E e;
    SetValue(e, E::kClip, 0);
    SetValue(e, E::kHeight, 0);
    // One run uses only the shade stage and the other only the relief, so each has to follow the
    // sign of the angle by itself.
    SetValue(e, E::kShade, shading ? 300 : 0);
    SetValue(e, E::kShadow, 60);
    SetValue(e, E::kIntensity, shading ? 0 : 8);
    SetValue(e, E::kLightAngle, angle);
    RenderOptions o;
    o.lowerFieldFirst = lower;
    return Render(e, a, o);
  };
  auto largestDifference = [](const Pixels& x, const Pixels& y) {
    int most = 0;
    for (int j = 0; j < x.height; ++j)
      for (int i = 0; i < x.width; ++i)
        for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(x.At(i, j, c) - y.At(i, j, c)));
    return most;
  };
  for (bool shading : {false, true}) {
    const Pixels upper = render(shading, 225, 0), lower = render(shading, 225, 1);
    EXPECT_GT(std::abs(Mean(upper) - Mean(lower)), 0.5) << shading;
    // Counted in turns, 225 / 360 = 0.625 and 135 / 360 = 0.375. The 180 whole turns drop out, and
    // -0.625 is the same direction as 0.375, so swapping both the angle and the field order must
    // give the picture back within one level.
    EXPECT_LE(largestDifference(upper, render(shading, 135, 1)), 1) << shading;
    EXPECT_LE(largestDifference(lower, render(shading, 135, 0)), 1) << shading;
  }
  // The relief darkens where the light comes from below.
  EXPECT_LT(Mean(render(false, 225, 0)), Mean(a) - 0.5);
  EXPECT_GT(Mean(render(false, 225, 1)), Mean(a) + 0.5);
}

TEST(RirodOzedov, LightModesAndAnUnknownMode) {
  const Pixels a = Card(48, 36, false, 3);
  std::vector<Pixels> outs;
  for (int mode : {0, 1, 2, 3, -1}) {
    E e;
    SetValue(e, E::kClip, 0);
    SetValue(e, E::kHeight, 0);
    SetValue(e, E::kIntensity, 0);
    SetValue(e, E::kShade, 50);
    SetValue(e, E::kLightMode, mode);
    outs.push_back(Render(e, a));
  }
  // Modes 0 to 2 must each change the source and differ from one another. The inner loop starts at
  // i + 1, so each pair is compared once and no picture with itself.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(outs[i], a) << i;
    for (int j = i + 1; j < 3; ++j) EXPECT_NE(outs[i], outs[j]) << i << ' ' << j;
  }
  EXPECT_EQ(outs[3], a);  // nothing of the light, the source as it is
  EXPECT_EQ(outs[4], a);
}

// Committed renders of settings that reach each stage's constants: the wave's
// flanks, the vector turn, the texture's zoom and density, the light modes
// and shapes, a field of a lower-field-first frame and 16-bit samples.
TEST(RirodOzedov, RendersMatchTheirCommittedHashes) {
  struct Case {
    std::vector<std::pair<int, double>> params;
    int fieldFlags, lowerFirst;
    bool deep;
    uint32_t hash;
  } cases[] = {
      {{{E::kRamping, 20}, {E::kAttack, 10}, {E::kDecay, 90}, {E::kWaves, 3}, {E::kSpread, 4}}, 3, 0, false, 0xD087D661},
      {{{E::kRotation, 70}, {E::kSoftness, 60}, {E::kFactorY, -0.5}}, 3, 0, false, 0xDDFA615B},
      {{{E::kTexAmount, 50}, {E::kTexX, 30}, {E::kTexY, 60}, {E::kDensity, 30}, {E::kMotion, 40}}, 3, 0, false, 0x348A7983},
      {{{E::kShade, 60}, {E::kRadius, 20}, {E::kExponent, 80}, {E::kLift, 30}, {E::kShadow, 40}}, 3, 0, false, 0xB0EE847F},
      {{{E::kShade, 30}, {E::kLightMode, 1}, {E::kLightSoftness, 40}, {E::kIntensity, 6}}, 3, 0, false, 0xA1DCD50A},
      {{{E::kShade, 30}, {E::kLightMode, 2}, {E::kMixer, 40}, {E::kInvertMixer, 1}}, 2, 1, false, 0x38FCEADC},
      {{{E::kShade, 30}, {E::kTexAmount, 40}, {E::kHeight, 12}}, 3, 0, true, 0x37908198},
  };
  // The hash covers the whole rendered picture, so changing the card's size or seed, the frame
  // numbers or a default that a case leaves alone calls for new hashes. Clip is cleared before the
  // case's own list is applied, so a list may still override it.
  for (const Case& c : cases) {
    E e;
    const Pixels a = Card(64, 48, c.deep, 5);
    SetValue(e, E::kClip, 0);
    for (const auto& [id, value] : c.params) SetValue(e, id, value);
    RenderOptions o;
    o.fieldFlags = c.fieldFlags;
    o.lowerFieldFirst = c.lowerFirst;
    o.frames = 5;
    o.frame = 3;
    EXPECT_EQ(Hash(Render(e, a, o)), c.hash) << &c - cases;
  }
}

}  // namespace
}  // namespace fxeffects::test
