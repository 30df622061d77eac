#include "effectlib/transformations/kelvoran.h"

#include <gtest/gtest.h>

#include <memory>

#include "effectlib/engine3d/tests/library_checks.h"

namespace effectlib::kelvoran {
namespace {

// The library's factory order with each class's table sizes and flags.
constexpr testing::EffectCounts kCounts[] = {
    {0, "D3DBoxInversion", 8, 5, 6}, {1, "D3DChessBoard", 18, 7, 6}, {2, "D3DComb", 20, 11, 2},
    {3, "D3DHalfRotate", 8, 8, 6},   {4, "D3DFlyAway", 13, 6, 2},    {5, "D3DMNJalousie", 12, 9, 6},
    {6, "D3DJalousie", 11, 8, 6},    {7, "D3DWave", 6, 4, 2},        {8, "D3DPageCurl", 14, 5, 2},
    {9, "D3DLayers", 18, 11, 6},     {10, "D3DRings", 11, 8, 6},     {11, "D3DSpiralJelly", 10, 7, 6},
    {12, "D3DTwist", 16, 11, 6},
};

TEST(Kelvoran, LibraryObject) {
  Kelvoran* library = new Kelvoran();
  EXPECT_STREQ(library->GetName(), "Ostrany Kelvoran");
  void* out = nullptr;
  EXPECT_EQ(library->QueryInterface(kIidVideoEffect, &out), E_NOINTERFACE);
  EXPECT_EQ(library->QueryInterface(kIidEffectLibrary, &out), S_OK);
  EXPECT_EQ(library->Release(), 1u);
  EXPECT_EQ(library->Release(), 0u);
}

TEST(Kelvoran, DescriptorAndPresetCountsOfEveryTransition) {
  Kelvoran library;
  testing::ExpectLibraryCounts(library, kCounts, 13);
}

float Stored(IVideoEffect& effect, int preset, int param) {
  ParamValue v;
  EXPECT_TRUE(effect.GetPresetValue(preset, param, &v));
  return v.slider();
}

TEST(Kelvoran, DisplayedUnitsBecomeNormalisedCells) {
  Kelvoran library;
  std::unique_ptr<IVideoEffect, testing::Released> box(library.CreateEffect(0)), board(library.CreateEffect(1)),
      comb(library.CreateEffect(2)), grid(library.CreateEffect(5)), carpet(library.CreateEffect(7));
  ParamInfo info{};
  ASSERT_TRUE(box->GetParamInfo(0, &info));
  EXPECT_FLOAT_EQ(info.default_value.slider(), 0.5f);  // speed 50 of 0..100
  EXPECT_EQ(info.maximum, 100);
  EXPECT_EQ(info.decimals, 1);
  ASSERT_TRUE(board->GetParamInfo(0, &info));
  EXPECT_FLOAT_EQ(info.default_value.slider(), 0.2f);  // grid 3.6 of 2..10
  EXPECT_EQ(info.decimals, 0);
  ASSERT_TRUE(board->GetParamInfo(4, &info));
  EXPECT_STREQ(info.label, "End");
  EXPECT_FLOAT_EQ(Stored(*board, 15, 0), 1.0f);          // "Spinning Mosaic": 10
  EXPECT_FLOAT_EQ(Stored(*board, 1, 0), 2.52f / 8);      // 4.52
  EXPECT_FLOAT_EQ(Stored(*comb, 4, 6), 0.0f);            // flight speed -100 of -100..100
  EXPECT_FLOAT_EQ(Stored(*comb, 0, 6), 128.0f / 200);    // 28
  // "2.9 columns" reads as 2 columns through trunc(1 + 19 v).
  EXPECT_EQ(static_cast<int>(1 + 19.0 * Stored(*grid, 0, 1)), 2);
  ParamValue v;
  ASSERT_TRUE(box->GetPresetValue(1, 4, &v));  // "Enter the Box": second image
  EXPECT_EQ(v.menu(), 1);
  ASSERT_TRUE(box->GetPresetValue(1, 2, &v));
  EXPECT_FLOAT_EQ(v.x(), 0.5f);
  // The magic carpet's table holds stored values.
  EXPECT_FLOAT_EQ(Stored(*carpet, 0, 1), 0.28f);
  EXPECT_STREQ(comb->GetPresetName(14), comb->GetPresetName(15));  // two "Pastels Right"
}

}  // namespace
}  // namespace effectlib::kelvoran
