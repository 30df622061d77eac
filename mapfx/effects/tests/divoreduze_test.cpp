/*
 * Checks a directional blur driven by a map: its defaults and parameter lists, the settings that
 * must leave the picture alone, and the settings that must change it. The render tests build a
 * Card, set parameters, and compare the output with the source, with Refilled, with other renders
 * or with stored hashes. Because kClip starts at 2 and rebuilds the borders, tests that expect the
 * bare blur result set it to 0 first.
 */
#include "mapfx/effects/divoreduze.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "mapfx/core/image/image.h"
#include "mapfx/effects/tests/effect_fixture.h"

namespace fxeffects::test {
namespace {

using E = CFxGB;
using Ids = std::vector<int>;

TEST(DivorEduze, DefaultsWithoutADefaultFile) {
  E e;
  const struct {
    int id;
    double value;
  } doubles[] = {{E::kProgress, 50}, {E::kAmount, 2}, {E::kSoftness, 20}, {E::kSpread, 1}, {E::kRamping, 50},
                 {E::kRise, 50},     {E::kFall, 50},  {E::kFactorX, 1},   {E::kFactorY, 1}, {4, 0.5}, {5, 0.5}};
  // Exact comparison works because each of these defaults has an exact binary form.
  for (const auto& d : doubles) EXPECT_EQ(GetDouble(e, d.id), d.value) << d.id;
  EXPECT_EQ(GetInt(e, E::kType), 1);
  EXPECT_EQ(GetInt(e, E::kLite), 0);
  EXPECT_EQ(GetInt(e, E::kClip), 2);
  EXPECT_EQ(e.GetCurveParamID(), E::kProgress);
  EXPECT_EQ(e.GetParamCount(), 35);
  // Ids run from 1 to 35 without a gap, each one above its index. The tests below that use plain
  // numbers as ids depend on this order.
  for (int i = 0; i < 35; ++i) EXPECT_EQ(e.GetParamID(i), i + 1);
}

TEST(DivorEduze, KeyableListsAndTheBlurSection) {
  E e;
  int list[128], count = 0;
  e.GetKeyableParams(list, count, 5);
  Ids all;
  for (int id = 1; id <= 25; ++id) all.push_back(id);
  EXPECT_EQ(Ids(list, list + count), all);
  e.GetKeyableParams(list, count, 4);
  EXPECT_EQ(Ids(list, list + count), (Ids{2, 3}));

  FakeEditor editor;
  editor.settingsUser = [](fxeditor::FxSettingsItem* items, int n) {
    // Plays a user who clears each kind 9 item except the one labelled "Blur". Writing through
    // value reaches the effect's own flag, so only that section's ids come back.
    for (int i = 0; i < n; ++i)
      if (items[i].kind == 9 && std::strcmp(items[i].text, "Blur") != 0) *items[i].value = 0;
  };
  ASSERT_EQ(e.ImportExportSettings(list, count, 1), 1);
  EXPECT_EQ(Ids(list, list + count), (Ids{14, 15, 17, 19, 20, 21, 23, 24, 25}));
  EXPECT_EQ(editor.settingsItems.size(), 8u);
  editor.settingsUser = nullptr;
  ASSERT_EQ(e.ImportExportSettings(list, count, 1), 1);
  // With nothing cleared, all 25 keyable ids return once each, but in section order: id 1 follows
  // 11, and the Blur ids from the first run sit together in the middle. The earlier clearing
  // leaves no trace.
  EXPECT_EQ(Ids(list, list + count), (Ids{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 14, 15, 17, 19, 20, 21, 23, 24, 25,
                                          12, 13, 22, 16, 18}));
}

TEST(DivorEduze, DefaultsWithoutAFileKeepTheVeskerFile) {
  E e;
  SetText(e, E::kName, "map.bmp");
  SetText(e, E::kFullPath, "c:\\maps\\map.bmp");
  // SetValue cuts 0.25 to 0 for 4-byte parameters, so 28 and 30 hold 0 before the load. The clip
  // width defaults to 2, so finding 0 there afterwards shows that the load left it as it was.
  for (int id : {1, 4, 15, 22, 25, 26, 27, 28, 30}) SetValue(e, id, 0.25);
  // The return value is 0 because no file was read, yet the defaults are still put back, as the
  // checks below show.
  EXPECT_EQ(e.LoadDefaultSettings(nullptr, 0), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(e.FindParam(E::kName)->GetKeyValuePtr(0)), "map.bmp");
  EXPECT_STREQ(reinterpret_cast<const char*>(e.FindParam(E::kFullPath)->GetKeyValuePtr(0)), "c:\\maps\\map.bmp");
  EXPECT_EQ(GetDouble(e, 1), 50);
  EXPECT_EQ(GetDouble(e, 4), 0.5);
  EXPECT_EQ(GetDouble(e, 15), 2);
  EXPECT_EQ(GetDouble(e, 25), 0);
  EXPECT_EQ(GetInt(e, 28), 0);  // tab state is no content
  EXPECT_EQ(GetInt(e, 30), 0);  // nor is the clip width
}

// Displacement vanishes either through an amount of 0 or through both factors being 0, as in 5 x
// 0. The level limit and the split preview are switched on to show that they are passed over,
// while the border refill still takes place.
TEST(DivorEduze, NoDisplacementGivesTheSourceWithoutTheTail) {
  const Pixels a = Card(40, 30, false, 4);
  struct Case {
    double amount, fx, fy;
    int clip;
  } cases[] = {{0, 1, 1, 0}, {2, 0, 0, 0}, {0, 1, 1, 3}, {5, 0, 0, 2}};
  for (const Case& c : cases) {
    E e;
    SetValue(e, E::kAmount, c.amount);
    SetValue(e, E::kFactorX, c.fx);
    SetValue(e, E::kFactorY, c.fy);
    SetValue(e, E::kClip, c.clip);
    SetValue(e, E::kCCIR, 1);
    SetValue(e, E::kOutput, 1);
    RenderOptions o;
    o.hostFlags = 1;
    const Pixels out = Render(e, a, o);
    if (c.clip == 0)
      EXPECT_EQ(out, a) << c.amount;
    else
      EXPECT_EQ(out, Refilled(a, c.clip, 3)) << c.amount << " clip " << c.clip;
  }
}

TEST(DivorEduze, ClipThreeOnAFieldRebuildsThreeColumnsAndTwoRows) {
  const Pixels a = Card(40, 30, false, 4);
  E e;
  SetValue(e, E::kAmount, 0);
  SetValue(e, E::kClip, 3);
  RenderOptions o;
  o.fieldFlags = 2;
  const Pixels out = Render(e, a, o);
  const Pixels expected = Refilled(a, 3, 2);
  // One field of 30 rows holds 15, and the rows below them are not compared.
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 40; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(out.At(x, y, c), expected.At(x, y, c)) << x << ',' << y;
}

TEST(DivorEduze, ProgressAtEitherEndGivesNoBlur) {
  for (bool deep : {false, true}) {
    const Pixels a = Card(48, 36, deep, 9);
    std::vector<Pixels> outs;
    // The order fixes the indexes used below: 0 and 1 are the two ends, 2 is the middle. The
    // amount of 6 is not zero, so the unchanged pictures come from the progress and not from a
    // missing displacement.
    for (double progress : {0.0, 100.0, 50.0}) {
      E e;
      SetValue(e, E::kClip, 0);
      SetValue(e, E::kMixer, 60);  // the card's luminance gives the map its contours
      SetValue(e, E::kAmount, 6);
      SetValue(e, E::kProgress, progress);
      SetValue(e, E::kSpread, 30);
      outs.push_back(Render(e, a));
    }
    EXPECT_EQ(outs[0], a) << deep;
    EXPECT_EQ(outs[1], a) << deep;
    EXPECT_NE(outs[2], a) << deep;  // the band in the middle of the levels smears
  }
}

TEST(DivorEduze, EachTypeAndLiteSmearsItsOwnWay) {
  const Pixels a = Card(48, 36, false, 3);
  std::vector<Pixels> outs;
  for (int lite : {0, 1})
    for (int type : {0, 1, 2}) {
      E e;
      SetValue(e, E::kClip, 0);
      SetValue(e, E::kMixer, 60);
      SetValue(e, E::kAmount, 5);
      SetValue(e, E::kSpread, 40);
      SetValue(e, E::kType, type);
      SetValue(e, E::kLite, lite);
      SetValue(e, E::kMultiplier, 3);
      outs.push_back(Render(e, a));
      EXPECT_NE(outs.back(), a) << lite << ' ' << type;
    }
  // Index i stands for lite x 3 + type, so 4 is lite 1 with type 1. Six renders give fifteen
  // pairs.
  for (size_t i = 0; i < outs.size(); ++i)
    for (size_t j = i + 1; j < outs.size(); ++j) EXPECT_NE(outs[i], outs[j]) << i << ' ' << j;
}

TEST(DivorEduze, AngleAndFieldOrderTurnTheVectors) {
  const Pixels a = Card(48, 36, false, 3);
  auto render = [&](double angle, int lower) {
    E e;
    SetValue(e, E::kClip, 0);
    SetValue(e, E::kMixer, 60);
    SetValue(e, E::kAmount, 5);
    SetValue(e, E::kSpread, 40);
    SetValue(e, E::kType, 2);
    SetValue(e, E::kAngle, angle);
    RenderOptions o;
    o.lowerFieldFirst = lower;
    return Render(e, a, o);
  };
  const Pixels plain = render(0, 0);
  EXPECT_NE(render(90, 0), plain);
  // The field order is compared at 90 degrees because a turn of 0 is the same with either sign.
  EXPECT_NE(render(90, 0), render(90, 1));  // the turn's sign follows the field order
}

// Committed renders of settings that reach each step's constants: the
// strength curve's flanks and peak, the map's blur, the gradient and the
// direction tables, the vector turn and the field order.
TEST(DivorEduze, RendersMatchTheirCommittedHashes) {
  // The size and seed are part of each hash, and so is the way Card draws. Changing any of them
  // changes all six values even when the effect is untouched.
  const Pixels a = Card(64, 48, false, 5);
  struct Case {
    std::vector<std::pair<int, double>> params;
    int lowerFirst;
    uint32_t hash;
  } cases[] = {
      {{{E::kRamping, 30}, {E::kRise, 10}, {E::kFall, 90}}, 0, 0xAFFB11AD},
      {{{E::kRamping, 100}, {E::kSpread, 60}}, 0, 0x539F5205},
      {{{E::kSoftness, 70}, {E::kType, 2}}, 0, 0xD08A13FD},
      {{{E::kLite, 1}, {E::kMultiplier, 3}, {E::kType, 2}}, 0, 0x6FDEE1EB},
      {{{E::kLite, 1}, {E::kMultiplier, 3}, {E::kType, 2}}, 1, 0x45C338F4},
      {{{E::kAngle, 90}, {E::kType, 0}, {E::kFactorY, -0.5}}, 1, 0x55ECEDDC},
  };
  // The loop variable has to be a reference, since &c - cases yields the index of the case only
  // while c lies inside the array.
  for (const Case& c : cases) {
    E e;
    SetValue(e, E::kClip, 0);
    SetValue(e, E::kMixer, 60);
    SetValue(e, E::kAmount, 4);
    SetValue(e, E::kSpread, 40);
    // Runs after the common settings so that a case can override them, as the second one does by
    // raising kSpread from 40 to 60.
    for (const auto& [id, value] : c.params) SetValue(e, id, value);
    RenderOptions o;
    o.lowerFieldFirst = c.lowerFirst;
    EXPECT_EQ(Hash(Render(e, a, o)), c.hash) << &c - cases;
  }
}

}  // namespace
}  // namespace fxeffects::test
