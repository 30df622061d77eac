/*
 * Checks ConvertArgbToYuy2 on rows of pixels given as B, G, R, A bytes. One test compares solid
 * colours with known bytes, the other an odd row and its end, both through a buffer with guard
 * bytes behind the output.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dxtplugins/hadrune/yuy2.h"

namespace hadrune {
namespace {

std::vector<uint8_t> Convert(const std::vector<uint8_t>& bgra) {
  const int w = static_cast<int>(bgra.size() / 4);
  // Three pixels make two pairs, so 8 output bytes with 4 guard bytes of 0xEE behind them.
  std::vector<uint8_t> out((w + 1) / 2 * 4 + 4, 0xEE);
  ConvertArgbToYuy2(bgra.data(), w, out.data());
  return out;
}

TEST(Yuy2, KnownColours) {
  // Worked by hand: Y = (16829 R + 33039 G + 6416 B + 0x108000) >> 16.
  struct Case {
    const char* what;
    uint8_t b, g, r;
    uint8_t y, u, v;
  } cases[] = {
      {"black", 0, 0, 0, 16, 128, 128},
      {"white", 255, 255, 255, 235, 128, 128},
      {"red", 0, 0, 255, 81, 91, 240},
      {"blue", 255, 0, 0, 41, 240, 110},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> out = Convert({c.b, c.g, c.r, 255, c.b, c.g, c.r, 255});
    // The bytes run Y0, U, Y1, V, and equal pixels share one luma.
    EXPECT_EQ(out[0], c.y) << c.what;
    EXPECT_EQ(out[2], c.y) << c.what;
    EXPECT_EQ(out[1], c.u) << c.what;
    EXPECT_EQ(out[3], c.v) << c.what;
  }
}

TEST(Yuy2, OddRowPairsTheLastPixelWithItselfAndWritesNoFurther) {
  const std::vector<uint8_t> row = {0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 255, 255};  // black, white, red
  const std::vector<uint8_t> out = Convert(row);
  EXPECT_EQ(out[0], 16);
  EXPECT_EQ(out[2], 235);
  EXPECT_EQ(out[4], 81);  // red with itself
  EXPECT_EQ(out[6], 81);
  EXPECT_EQ(out[8], 0xEE);  // nothing past (3 + 1) / 2 pairs
  EXPECT_EQ(Convert({1, 2, 3, 4}).size(), 8u);
}

}  // namespace
}  // namespace hadrune
