#include "mapfx/effects/dazozedivov.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "mapfx/effects/tests/effect_fixture.h"
#include "platform/picture/picture.h"

namespace fxeffects::test {
namespace {

using E = CFxGW;
using Ids = std::vector<int>;

TEST(DazozeDivov, DefaultsWithoutADefaultFile) {
  E e;
  const struct {
    int id;
    double value;
  } doubles[] = {{E::kProgress, 50}, {E::kAmount, 2},  {E::kMaskSoftness, 10}, {E::kMixer, 0}, {E::kDensity, 100},
                 {E::kMotion, 20},   {E::kRamping, 50}, {E::kFactorX, 1},      {E::kFactorY, 1}, {4, 0.5}};
  for (const auto& d : doubles) EXPECT_EQ(GetDouble(e, d.id), d.value) << d.id;
  EXPECT_FALSE(e.IsKeyframed(E::kProgress));
  EXPECT_EQ(GetInt(e, E::kMaskMode), 0);
  EXPECT_EQ(GetInt(e, E::kGrainMode), 1);
  EXPECT_EQ(GetInt(e, E::kClip), 2);
  EXPECT_EQ(GetInt(e, E::kTabState), -1);
  Ids order;
  for (int i = 0; i < e.GetParamCount(); ++i) order.push_back(e.GetParamID(i));
  Ids expected;
  for (int id = 1; id <= 26; ++id) expected.push_back(id);
  for (int id : {31, 32, 27, 28, 29, 30, 35, 33, 34}) expected.push_back(id);
  for (int id = 36; id <= 44; ++id) expected.push_back(id);
  EXPECT_EQ(order, expected);
  // The mask softness clamps at 400, beyond a 0..100 slider.
  SetValue(e, E::kMaskSoftness, 900);
  EXPECT_EQ(GetDouble(e, E::kMaskSoftness), 400);
  EXPECT_STREQ(e.settingsHeader, "Riduvividuv Setings V1.0");
  EXPECT_STREQ(e.settingsExtension, "zgf");
  EXPECT_STREQ(e.defaultSettingsName, "DefaultZGSettings.kxf");
  EXPECT_STREQ(e.effectFolder, "\\dazozedivov");
  EXPECT_EQ(e.GetCurveParamID(), E::kProgress);
  EXPECT_FALSE(e.IsParamSelected(E::kProgress));
  EXPECT_EQ(e.GetBlockVersion(), 1);
  EXPECT_EQ(e.GetTabState(), -1);
  const int sizes[] = {e.GetPanelSize(0), e.GetPanelSize(1), e.GetPanelSize(2), e.GetPanelSize(3), e.GetPanelSize(-1)};
  EXPECT_EQ(std::vector<int>(sizes, sizes + 5), (std::vector<int>{390, 622, 222, 0, 0}));
  char page[64] = {};
  ASSERT_EQ(e.GetHelpPage(page, 15, 0, 0), 1);
  EXPECT_STREQ(page, "zg01.htm");
}

TEST(DazozeDivov, KeyableListsSectionsAndTheZadureEffectRow) {
  E e;
  int list[128], count = 0;
  e.GetKeyableParams(list, count, 1);
  Ids keyable = {1};
  for (int id = 4; id <= 26; ++id) keyable.push_back(id);
  for (int id : {31, 32, 27, 28, 29, 30, 33, 34}) keyable.push_back(id);  // in list order
  EXPECT_EQ(Ids(list, list + count), keyable);
  e.GetKeyableParams(list, count, 4);
  EXPECT_EQ(Ids(list, list + count), (Ids{2, 3}));
  for (int n : {6, 7, 8}) EXPECT_EQ(e.IsSectionPresetControl(Command(n)), 1);
  for (int id : {Command(5), Command(9), 6}) EXPECT_EQ(e.IsSectionPresetControl(id), 0);

  FakeEditor editor;
  editor.settingsUser = [](fxeditor::FxSettingsItem* items, int n) {
    for (int i = 0; i < n; ++i)
      if (items[i].kind == 9 && std::strcmp(items[i].text, "Zadure Effect") != 0) *items[i].value = 0;
  };
  ASSERT_EQ(e.ImportExportSettings(list, count, 1), 1);
  EXPECT_EQ(Ids(list, list + count), (Ids{1, 17, 33, 34}));
  EXPECT_EQ(editor.settingsItems.size(), 8u);
  editor.settingsUser = nullptr;
  ASSERT_EQ(e.ImportExportSettings(list, count, 1), 1);
  EXPECT_EQ(Ids(list, list + count), (Ids{14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 2,
                                          3,  4,  5,  6,  7,  8,  9,  10, 11, 1,  17, 33, 34, 12, 13}));
  editor.settingsAnswer = false;
  EXPECT_EQ(e.ImportExportSettings(list, count, 1), 0);
}

TEST(DazozeDivov, DefaultsWithoutAFileKeepTheVeskerFile) {
  E e;
  SetText(e, E::kName, "map.bmp");
  SetText(e, E::kFullPath, "c:\\maps\\map.bmp");
  for (int id : {1, 15, 29, 33, 36, 37, 39}) SetValue(e, id, 3);
  EXPECT_EQ(e.LoadDefaultSettings(nullptr, 0), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(e.FindParam(E::kName)->GetKeyValuePtr(0)), "map.bmp");
  EXPECT_STREQ(reinterpret_cast<const char*>(e.FindParam(E::kFullPath)->GetKeyValuePtr(0)), "c:\\maps\\map.bmp");
  EXPECT_EQ(GetDouble(e, 1), 50);
  EXPECT_EQ(GetDouble(e, 15), 2);
  EXPECT_EQ(GetDouble(e, 29), 100);
  EXPECT_EQ(GetInt(e, 33), 0);
  EXPECT_EQ(GetInt(e, 36), 0);  // the split output is content
  EXPECT_EQ(GetInt(e, 37), 3);  // the tab state is not
  EXPECT_EQ(GetInt(e, 39), 3);  // nor is the clip width
}

TEST(DazozeDivov, TheCurvePresetCommandSwitchesTheMaskOn) {
  E e;
  EXPECT_EQ(e.OnControlCommand(33), 0);
  EXPECT_EQ(e.OnControlCommand(8191), 0);
  EXPECT_EQ(GetInt(e, E::kMaskMode), 0);
  EXPECT_EQ(e.OnControlCommand(8192), 1);
  EXPECT_EQ(GetInt(e, E::kMaskMode), 1);
}

TEST(DazozeDivov, NoDisplacementGivesTheSourceWithoutTheTail) {
  EXPECT_EQ(NoDisplacementMismatch(6, {E::kAmount, E::kFactorX, E::kFactorY, E::kClip, E::kCCIR, E::kOutput}), "");
}

TEST(DazozeDivov, WithoutTheMaskProgressAndSoftnessAreFixed) {
  for (bool deep : {false, true}) {
    const Pixels a = Card(48, 36, deep, 9);
    auto render = [&](int mode, double progress, double softness, int softOnly) {
      E e;
      SetValue(e, E::kClip, 0);
      SetValue(e, E::kMixer, 60);
      SetValue(e, E::kMaskMode, mode);
      SetValue(e, E::kProgress, progress);
      SetValue(e, E::kMaskSoftness, softness);
      SetValue(e, E::kSoftOnly, softOnly);
      return Render(e, a);
    };
    const Pixels none = render(0, 50, 10, 0);
    EXPECT_NE(none, a);
    EXPECT_EQ(render(0, 0, 10, 0), none);
    EXPECT_EQ(render(0, 100, 250, 1), none);
    EXPECT_EQ(render(1, 50, 300, 1), none);  // progress 0.5, softness 3.0, soft areas only
    EXPECT_NE(render(1, 50, 10, 1), none);
    EXPECT_NE(render(1, 20, 300, 1), none);
    EXPECT_NE(render(1, 50, 300, 0), none);
  }
}

// A picture whose colour channels all rise by 3 a column: a sample moved to
// the right reads more, one moved to the left less.
Pixels Ramp(int width, int height) {
  Pixels p = Blank(width, height, false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) p.Set(x, y, c, 3 * x);
      p.Set(x, y, 3, 255);
    }
  return p;
}

// How many interior pixels got lighter and how many darker than the source.
std::pair<int, int> LighterDarker(const Pixels& out, const Pixels& a, int margin) {
  int lighter = 0, darker = 0;
  for (int y = margin; y < a.height - margin; ++y)
    for (int x = margin; x < a.width - margin; ++x) {
      lighter += out.At(x, y, 0) > a.At(x, y, 0);
      darker += out.At(x, y, 0) < a.At(x, y, 0);
    }
  return {lighter, darker};
}

TEST(DazozeDivov, SingleChannelGrainMovesEveryPixelOneWay) {
  const Pixels a = Ramp(80, 40);
  for (int mode : {0, 1}) {
    E e;
    SetValue(e, E::kClip, 0);
    SetValue(e, E::kMixer, 100);  // the map is the ramp: its gradient points along the rows
    SetValue(e, E::kFactorY, 0);
    SetValue(e, E::kGrainMode, mode);
    const auto [lighter, darker] = LighterDarker(Render(e, a), a, 8);
    if (mode == 0) {
      // The mask never falls below 2047: the grain only ever pushes one way.
      EXPECT_GT(lighter + darker, 200);
      EXPECT_EQ(std::min(lighter, darker), 0) << lighter << ' ' << darker;
    } else {
      EXPECT_GT(lighter, 50);
      EXPECT_GT(darker, 50);
    }
  }
}

// A flat vesker: uniform wave vectors and a uniform mask, so each pixel's
// displacement follows its grain value alone.
class FlatVesker : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / "fx_dazozedivov_flat";
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "flat.png").string();
    std::vector<uint8_t> gray(80 * 40 * 4, 128);
    ASSERT_TRUE(fx::picture::WritePng(path_, gray.data(), 80, 40, 80 * 4));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The differences out - source of the interior pixels.
  std::set<int> Steps(int hard, double grainSoftness) {
    E e;
    SetText(e, E::kName, path_);
    SetText(e, E::kFullPath, path_);
    SetValue(e, E::kClip, 0);
    SetValue(e, E::kVectorMode, 1);  // level 2048 points the vectors along the rows
    SetValue(e, E::kFactorY, 0);
    SetValue(e, E::kHard, hard);
    SetValue(e, E::kGrainSoftness, grainSoftness);
    const Pixels a = Ramp(80, 40);
    const Pixels out = Render(e, a);
    std::set<int> steps;
    for (int y = 4; y < 36; ++y)
      for (int x = 8; x < 72; ++x) steps.insert(out.At(x, y, 0) - a.At(x, y, 0));
    return steps;
  }

  std::filesystem::path folder_;
  std::string path_;
};

TEST_F(FlatVesker, HardParticlesTakeFourStrengthsOnly) {
  const std::set<int> hard = Steps(1, 0);
  EXPECT_GE(hard.size(), 2u);
  EXPECT_LE(hard.size(), 4u);             // 63, 127, 191 and 255: no blur in between
  EXPECT_LE(Steps(1, 60).size(), 4u);     // blurred before the bands: still four
  EXPECT_GT(Steps(0, 0).size(), 6u);      // a grain of every level
  EXPECT_GT(Steps(0, 60).size(), 4u);     // the soft grain blurs the mask itself
}

TEST(DazozeDivov, TheGrainMovesWithMotionAndFrames) {
  const Pixels a = Card(48, 36, false, 2);
  auto render = [&](double motion, int frame, int fieldFlags) {
    E e;
    SetValue(e, E::kClip, 0);
    SetValue(e, E::kMotion, motion);
    RenderOptions o;
    o.frames = 250;
    o.frame = frame;
    o.fieldFlags = fieldFlags;
    return Render(e, a, o);
  };
  // Motion 0: one field of seed 0 in every frame.
  EXPECT_EQ(render(0, 0, 3), render(0, 249, 3));
  EXPECT_EQ(render(0, 10, 1), render(0, 40, 1));
  EXPECT_NE(render(100, 10, 3), render(100, 40, 3));
  EXPECT_EQ(render(100, 40, 3), render(100, 40, 3));
  EXPECT_NE(render(100, 40, 3), render(0, 40, 3));
  // Two fields crossfaded by the fraction of the motion, halved on a field render.
  EXPECT_EQ(Hash(render(100, 120, 3)), 0xAC74385Du);
  EXPECT_EQ(Hash(render(100, 120, 2)), 0x3BFAE2DAu);
  EXPECT_EQ(Hash(render(100, 249, 3)), 0xB1745080u);
}

// Committed renders of settings that reach each step: both curve forms, the
// flanks, the luminance mix, wave vectors and their turn, grain size,
// contrast, hard and soft particles, single-channel grain, the base blur, a
// field render and a 16-bit frame.
TEST(DazozeDivov, RendersMatchTheirCommittedHashes) {
  struct Case {
    std::vector<std::pair<int, double>> params;
    int fieldFlags;
    bool deep;
    uint32_t hash;
  } cases[] = {
      {{}, 3, false, 0x215E86EF},
      {{{E::kMaskMode, 1}, {E::kProgress, 40}, {E::kMaskSoftness, 60}, {E::kRamping, 30}}, 3, false, 0x61405FAA},
      {{{E::kMaskMode, 1}, {E::kSoftOnly, 1}, {E::kRise, 10}, {E::kFall, 90}, {E::kMixer, 50}}, 3, false, 0x49A03223},
      {{{E::kVectorMode, 1}, {E::kFrequency, 3}, {E::kAngle, 45}, {E::kBaseSoftness, 40}}, 3, false, 0xC87D91DD},
      {{{E::kGrainX, 60}, {E::kGrainY, 30}, {E::kDensity, 40}, {E::kGrainMode, 0}}, 3, false, 0xF0B49243},
      {{{E::kGrainY, 45}}, 3, false, 0x394B30C7},
      {{{E::kHard, 1}, {E::kGrainSoftness, 50}, {E::kInvertMixer, 1}, {E::kMixer, 70}}, 1, false, 0xBA064458},
      {{{E::kGrainSoftness, 50}, {E::kAmount, 6}, {E::kFactorX, -0.5}}, 2, false, 0xE0663092},
      {{{E::kMaskMode, 1}, {E::kMixer, 80}, {E::kAmount, 4}}, 3, true, 0xD330DD13},
  };
  for (const Case& c : cases) {
    E e;
    SetValue(e, E::kClip, 0);
    for (const auto& [id, value] : c.params) SetValue(e, id, value);
    RenderOptions o;
    o.fieldFlags = c.fieldFlags;
    const Pixels a = Card(64, 48, c.deep, 5);
    EXPECT_EQ(Hash(Render(e, a, o)), c.hash) << &c - cases;
  }
}

}  // namespace
}  // namespace fxeffects::test
