/*
 * Builds constexpr parameter tables with presets and checks what the framework reads back from
 * them: parameter descriptions, preset cells, slider values and the COM-style object that serves a
 * table. The tables go through a compile-time conversion first, so part of the checking is done by
 * static_assert before a test runs. The runtime tests then fill caller-owned structures from
 * kTable under both sets of generation rules, which differ in the bytes they write and in how they
 * treat NaN. Probe ties kTable to an effect object for the slider and reference-counting tests.
 */
#include "effectlib/framework/effect_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "effectlib/framework/param_reading.h"
#include "effectlib/framework/protocol_objects.h"
#include "effectlib/framework/tests/param_host.h"

namespace effectlib {
namespace {

constexpr const char* kItems[] = {"One", "Two", "Three"};
constexpr ParamSpec kParams[] = {
    Slider("Amount").Range(-100, 100).Decimals(1).Stored(0.25f).At(10, 20, 198, 30),
    Colour("A fairly long label that is cut at thirty-nine", 0x00102030).At(5, 6, 48, 30),
    Menu("Items", kItems, 2).At(0, 90, 114, 20),
    Point("Centre", 0.25f, 0.75f).At(66, 90, 180, 30),
};
constexpr const char* kNames[] = {"One", "Two"};
// The rows are converted together with kParams because a cell's stored form depends on its
// column's kind: V(1) in the menu column is read back as the integer 1, while a slider column
// stores float bits.
constexpr PresetCell kRows[][4] = {{V(0.5f), Raw(1), V(0), P(0, 1)}, {V(1), Raw(2), V(1), P(1, 0)}};
constexpr auto kCells = PresetCells(kParams, kRows);
constexpr EffectTable kTable{
    .name = "Test", .flags = kFlagFilter, .params = Params(kParams), .presets = Presets(kNames, kCells)};

// One preset with fewer columns than parameters.
constexpr const char* kTempNames[] = {"Temp"};
constexpr PresetCell kTempRows[][1] = {{Raw(0)}};
constexpr auto kTempCells = PresetCells(kParams, kTempRows);
constexpr EffectTable kTemp{.name = "Temp", .params = Params(kParams), .presets = Presets(kTempNames, kTempCells)};

// A table in shown units: presets and defaults stored as (v - minimum) / span.
constexpr ParamSpec kShownParams[] = {Slider("Grid").Range(2, 10).Shown(3.6f), Check("Rotate", false)};
// 10 is the slider's maximum and becomes (10 - 2) / 8 = 1; 4.52 becomes 0.315. The check box
// column is not scaled, so V(1) and V(0) stay the integers 1 and 0.
constexpr PresetCell kShownRows[][2] = {{V(10), V(1)}, {V(4.52f), V(0)}};
constexpr auto kShownCells = PresetCells(kShownParams, kShownRows, Units::kShown);
// Bits are compared so that a difference in the last place fails. The 2.0 makes the arithmetic
// double, with one rounding to float at the end; float arithmetic throughout could round
// differently.
static_assert(kShownParams[0].value.words[0] == std::bit_cast<uint32_t>(static_cast<float>((3.6f - 2.0) / 8)));
static_assert(kShownCells.cells[0][0].words[0] == std::bit_cast<uint32_t>(1.0f));
static_assert(kShownCells.cells[1][0].words[0] == std::bit_cast<uint32_t>(static_cast<float>((4.52f - 2.0) / 8)));
static_assert(kShownCells.cells[0][1].words[0] == 1 && kShownCells.cells[1][1].words[0] == 0);

// The structure is flooded with the canary before the call, so a byte that FillParamInfo leaves
// alone still holds it afterwards. Choose a canary that no expected field value contains.
ParamInfo Filled(const GenerationRules& rules, int index, uint8_t canary) {
  ParamInfo info;
  std::memset(&info, canary, sizeof info);
  EXPECT_TRUE(FillParamInfo(kTable, rules, index, &info));
  return info;
}

TEST(EffectTable, WritesOnlyTheFieldsOfTheKind) {
  for (const GenerationRules& rules : {kFirstGeneration, kSecondGeneration}) {
    ParamInfo info = Filled(rules, 0, 0xAB);
    EXPECT_EQ(info.kind, kKindSlider);
    EXPECT_EQ(info.default_value.slider(), 0.25f);
    EXPECT_EQ(info.minimum, -100.0f);
    EXPECT_EQ(info.maximum, 100.0f);
    EXPECT_EQ(info.decimals, 1);
    EXPECT_STREQ(info.label, "Amount");
    EXPECT_EQ(info.x, 10);
    EXPECT_EQ(info.y, 20);
    EXPECT_EQ(info.width, 198);
    EXPECT_EQ(info.height, 30);
    EXPECT_EQ(info.shown, 1);

    info = Filled(rules, 1, 0xAB);
    EXPECT_EQ(info.kind, kKindColour);
    EXPECT_EQ(info.default_value.colour(), 0x00102030u);
    EXPECT_EQ(info.decimals, static_cast<int32_t>(0xABABABABu));  // colours write no range or decimals
    // The source label has 46 characters. A length of 39 also shows that a NUL was written after
    // the cut, since the canary bytes would not end the string.
    EXPECT_EQ(std::strlen(info.label), 39u);

    info = Filled(rules, 2, 0xAB);
    EXPECT_EQ(info.item_count, 3);
    EXPECT_STREQ(info.items[2], "Three");
    EXPECT_EQ(info.default_value.menu(), 2);

    info = Filled(rules, 3, 0xAB);
    EXPECT_EQ(info.default_value.x(), 0.25f);
    EXPECT_EQ(info.default_value.y(), 0.75f);

    // Index 4 equals the parameter count, so it is the first one past the end.
    EXPECT_FALSE(FillParamInfo(kTable, rules, 4, &info));
    EXPECT_FALSE(FillParamInfo(kTable, rules, -1, &info));
    EXPECT_FALSE(FillParamInfo(kTable, rules, 0, nullptr));
  }
}

// The generations differ in the default's bytes and in clearing the texts.
TEST(EffectTable, GenerationRules) {
  ParamInfo first = Filled(kFirstGeneration, 0, 0xAB), second = Filled(kSecondGeneration, 0, 0xAB);
  EXPECT_EQ(first.default_value.words[1], 0u);            // the whole cell
  EXPECT_EQ(second.default_value.words[1], 0xABABABABu);  // the second word left to the caller
  EXPECT_EQ(static_cast<uint8_t>(first.label[7]), 0xAB);  // after "Amount" and its NUL
  EXPECT_EQ(second.label[7], 0);
  first = Filled(kFirstGeneration, 2, 0xAB);
  second = Filled(kSecondGeneration, 2, 0xAB);
  // "One" and its NUL take bytes 0 to 3, so byte 5 lies past the text; items[3] is the first entry
  // past the menu's three items.
  EXPECT_EQ(static_cast<uint8_t>(first.items[0][5]), 0xAB);
  EXPECT_EQ(static_cast<uint8_t>(first.items[3][0]), 0xAB);
  EXPECT_EQ(second.items[0][5], 0);
  EXPECT_EQ(second.items[3][0], 0);
}

TEST(EffectTable, PresetsAreRangeChecked) {
  // Starts at a value that none of the successful reads below expects, so a read that reports
  // success without writing would be noticed.
  ParamValue cell = ParamValue::Word(7);
  EXPECT_STREQ(PresetName(kTable, 1), "Two");
  EXPECT_EQ(PresetName(kTable, 2), nullptr);
  EXPECT_EQ(PresetName(kTable, -1), nullptr);
  ASSERT_TRUE(PresetValue(kTable, 1, 1, &cell));
  EXPECT_EQ(cell.colour(), 2u);
  ASSERT_TRUE(PresetValue(kTable, 1, 2, &cell));
  EXPECT_EQ(cell.menu(), 1);
  ASSERT_TRUE(PresetValue(kTable, 0, 3, &cell));
  EXPECT_EQ(cell.y(), 1.0f);
  // Each pair has one index out of range and the other valid: below zero first, then equal to the
  // count (2 presets, 4 parameters).
  for (auto [preset, param] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 4}}) {
    EXPECT_FALSE(PresetValue(kTable, preset, param, &cell)) << preset << "," << param;
  }
  EXPECT_FALSE(PresetValue(kTable, 0, 0, nullptr));
  EXPECT_TRUE(PresetValue(kTemp, 0, 0, &cell));
  EXPECT_FALSE(PresetValue(kTemp, 0, 1, &cell));  // beyond the preset's columns
}

// The smallest effect that can be created: the base takes its name, flags and parameters from
// Table(), and Process refuses because no test here renders a frame.
class Probe final : public EffectObject<Probe> {
 public:
  static const EffectTable& Table() { return kTable; }
  bool FXLIB_MEMBER Process(IVideoHost*, const VideoFrame*, const VideoFrame*, VideoFrame*, const FrameInfo*) override {
    return false;
  }
};
// Checked on 32-bit builds only. The vtable pointer takes 4 of the 8 bytes, so one more data
// member in the base would break the build.
static_assert(sizeof(void*) != 4 || sizeof(Probe) == 8);

TEST(SliderPolicy, KeptToTheUnitRangeWithTheGenerationsNanRule) {
  // NaN is where the generations part: the first falls back to the table's default of 0.25, the
  // second gives 0. Infinity clamps to 1 like any large value.
  const struct {
    float host, first, second;
  } cases[] = {
      {0.5f, 0.5f, 0.5f}, {7.5f, 1, 1}, {-3, 0, 0}, {-0.0f, 0, 0}, {NAN, 0.25f, 0}, {INFINITY, 1, 1},
  };
  Probe probe;
  for (const auto& c : cases) {
    testing::ParamHost host(probe);
    host.SetSlider(0, c.host);
    const float first = ReadSlider(&host, kTable, kFirstGeneration, 0);
    const float second = ReadSlider(&host, kTable, kSecondGeneration, 0);
    // Compared as bits because == would accept -0 where the table asks for +0.
    EXPECT_EQ(std::bit_cast<uint32_t>(first), std::bit_cast<uint32_t>(c.first)) << c.host;
    EXPECT_EQ(std::bit_cast<uint32_t>(second), std::bit_cast<uint32_t>(c.second)) << c.host;
  }
  // No host: the default, or the preload given.
  EXPECT_EQ(ReadSlider(nullptr, kTable, kSecondGeneration, 0), 0.25f);
  // This overload gets no table, so it returns the 0.0f passed in and not the 0.25 stored in
  // kTable.
  EXPECT_EQ(ReadSlider(nullptr, 0, 0.0f, kSecondGeneration), 0.0f);
  EXPECT_EQ(ReadParam(nullptr, kTable, 3).y(), 0.75f);
  EXPECT_EQ(ReadParam(nullptr, kTable, 9).word(), 0u);  // outside the table
}

TEST(ProtocolObjects, CountsAndQueries) {
  // Create hands over one reference, which is why the first AddRef returns 2.
  IVideoEffect* e = Probe::Create();
  EXPECT_EQ(e->AddRef(), 2u);
  EXPECT_EQ(e->Release(), 1u);
  // A non-null start value makes it visible that a failed query clears the pointer.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(e->QueryInterface(kIidVideoAllocator, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(e->QueryInterface(kIidVideoEffect, nullptr), E_FAIL);
  // A successful query adds a reference, which the Release two lines down gives back.
  ASSERT_EQ(e->QueryInterface(kIidVideoEffect, &out), S_OK);
  EXPECT_EQ(out, e);
  EXPECT_EQ(e->Release(), 1u);
  EXPECT_STREQ(e->GetName(), "Test");
  EXPECT_EQ(e->GetFlags(), kFlagFilter);
  // Drops the reference from Create; e must not be used after this.
  EXPECT_EQ(e->Release(), 0u);
}

}  // namespace
}  // namespace effectlib
