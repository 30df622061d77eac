/*
 * Checks the table lookups and the reference counting of an effect object built on such a table.
 * The table tests fill the output with a known pattern or value and then look at which fields were
 * written and which indices are refused. The object test follows one effect from creation to its
 * last release, so its steps depend on their order: each expected count builds on the calls before
 * it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "effectlib/framework2/effect_tables.h"
#include "effectlib/framework2/protocol_objects.h"

namespace effectlib {
namespace {

// The second label has 46 characters, more than the 39 that are kept, so it exercises the cut.
constexpr ParamSpec kParams[] = {
    Slider("Amount", 0.25f, 10, 20, 198, 30, -100.0f, 100.0f, 1),
    Colour("A fairly long label that is cut at thirty-nine", 0x00102030, 5, 6, 48, 30),
};
constexpr const char* kNames[] = {"One", "Two"};
// Two rows of two cells, each row in parameter order: preset 1 is the slider 1.0 and the colour 2.
constexpr ParamValue kCells[] = {ParamValue::Slider(0.5f), ParamValue::Colour(1),
                                 ParamValue::Slider(1.0f), ParamValue::Colour(2)};
const EffectTable kTable{"Test", kFlagFilter, kParams, 2, {kNames, 2, kCells, 2}};

// One preset with fewer columns than parameters.
constexpr const char* kTempNames[] = {"Temp"};
// One column against two parameters makes parameter 1 valid for the effect but absent from the
// preset.
constexpr ParamValue kTempCells[] = {ParamValue::Word(0)};
const EffectTable kTemp{"Temp", kFlagFilter, kParams, 2, {kTempNames, 1, kTempCells, 1}};

TEST(EffectTables, WritesOnlyTheFieldsOfTheKind) {
  ParamInfo info;
  // The fill makes skipped fields visible: whatever FillParamInfo leaves alone still reads 0xAB in
  // each byte.
  std::memset(&info, 0xAB, sizeof info);
  ASSERT_TRUE(FillParamInfo(kTable, 0, &info));
  EXPECT_EQ(info.kind, kKindSlider);
  EXPECT_EQ(info.default_value.slider(), 0.25f);
  EXPECT_EQ(info.default_value.words[1], 0xABABABABu);  // second word left to the caller
  EXPECT_EQ(info.minimum, -100.0f);
  EXPECT_EQ(info.maximum, 100.0f);
  EXPECT_EQ(info.decimals, 1);
  EXPECT_STREQ(info.label, "Amount");
  EXPECT_EQ(info.x, 10);
  EXPECT_EQ(info.y, 20);
  EXPECT_EQ(info.width, 198);
  EXPECT_EQ(info.height, 30);
  EXPECT_EQ(info.shown, 1);

  // The pattern is laid again so that values left by the slider cannot pass for fields written by
  // the colour.
  std::memset(&info, 0xAB, sizeof info);
  ASSERT_TRUE(FillParamInfo(kTable, 1, &info));
  EXPECT_EQ(info.kind, kKindColour);
  EXPECT_EQ(info.default_value.colour(), 0x00102030u);
  EXPECT_EQ(info.decimals, static_cast<int32_t>(0xABABABABu));  // colours write no range or decimals
  EXPECT_EQ(std::strlen(info.label), 39u);

  // Index 2 equals the parameter count, the first one past the end.
  EXPECT_FALSE(FillParamInfo(kTable, 2, &info));
  EXPECT_FALSE(FillParamInfo(kTable, -1, &info));
  EXPECT_FALSE(FillParamInfo(kTable, 0, nullptr));
}

TEST(EffectTables, PresetsAreRangeChecked) {
  ParamValue cell = ParamValue::Word(7);
  EXPECT_STREQ(PresetName(kTable, 1), "Two");
  EXPECT_EQ(PresetName(kTable, 2), nullptr);
  EXPECT_EQ(PresetName(kTable, -1), nullptr);
  ASSERT_TRUE(PresetValue(kTable, 1, 1, &cell));
  EXPECT_EQ(cell.colour(), 2u);
  // Each pair has one index just outside its range and the other valid, so both checks are tested
  // separately.
  for (auto [preset, param] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
    EXPECT_FALSE(PresetValue(kTable, preset, param, &cell)) << preset << "," << param;
  }
  EXPECT_FALSE(PresetValue(kTable, 0, 0, nullptr));
  EXPECT_TRUE(PresetValue(kTemp, 0, 0, &cell));
  EXPECT_FALSE(PresetValue(kTemp, 0, 1, &cell));  // beyond the preset's columns
}

// The smallest concrete effect: it supplies a table and a Process that does nothing, as the test
// only needs counting and queries.
class Probe final : public EffectObject<Probe> {
 public:
  static const EffectTable& Table() { return kTable; }
  bool FXLIB_MEMBER Process(IVideoHost*, const VideoFrame*, const VideoFrame*, VideoFrame*, const FrameInfo*) override {
    return false;
  }
};
// Binds only where pointers have 4 bytes; there the object must take exactly 8.
static_assert(sizeof(void*) != 4 || sizeof(Probe) == 8);

TEST(ProtocolObjects, CountsAndQueries) {
  IVideoEffect* e = Probe::Create();
  // Create hands over one reference already, so the first AddRef reports 2.
  EXPECT_EQ(e->AddRef(), 2u);
  EXPECT_EQ(e->Release(), 1u);
  // A non-null start value proves that the failed query itself cleared the pointer.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(e->QueryInterface(kIidVideoAllocator, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(e->QueryInterface(kIidVideoEffect, nullptr), E_FAIL);
  ASSERT_EQ(e->QueryInterface(kIidVideoEffect, &out), S_OK);
  EXPECT_EQ(out, e);
  // The successful query added a reference, which this call gives back.
  EXPECT_EQ(e->Release(), 1u);
  EXPECT_STREQ(e->GetName(), "Test");
  EXPECT_EQ(e->GetFlags(), kFlagFilter);
  // This drops the last reference; e must not be used afterwards.
  EXPECT_EQ(e->Release(), 0u);
}

}  // namespace
}  // namespace effectlib
