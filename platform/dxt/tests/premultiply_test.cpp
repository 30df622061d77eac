/*
 * Checks the rounding, clamping and zero-alpha results of the sample conversions, then whole rows
 * converted in place.
 */
#include <gtest/gtest.h>

#include "platform/dxt/premultiply.h"

namespace fx::dxt {
namespace {

TEST(Premultiply, RoundsToNearest) {
  struct Case {
    // Either side of the rounding step: {1, 127} gives 254 / 255 = 0 and {1, 128} gives 255 / 255
    // = 1.
    uint8_t c, a, premultiplied;
  } cases[] = {{255, 255, 255}, {0, 255, 0}, {255, 0, 0}, {200, 128, 100}, {1, 127, 0}, {1, 128, 1}, {255, 1, 1}};
  for (const auto& k : cases) EXPECT_EQ(Premultiply(k.c, k.a), k.premultiplied) << int(k.c) << "," << int(k.a);
  EXPECT_EQ(Unpremultiply(100, 128), 199);  // 100·255/128 = 199.2
  EXPECT_EQ(Unpremultiply(9, 0), 0);
  EXPECT_EQ(Unpremultiply(200, 100), 255);  // above alpha: clamped
}

TEST(Premultiply, OpaqueRoundTripsAndRowsConvertInPlace) {
  uint8_t row[8] = {10, 20, 30, 255, 200, 100, 50, 128};
  PremultiplyRow(row, row, 2);
  EXPECT_EQ(row[0], 10);
  EXPECT_EQ(row[4], 100);
  EXPECT_EQ(row[7], 128);
  UnpremultiplyRow(row, row, 2);
  EXPECT_EQ(row[2], 30);
  EXPECT_EQ(row[4], 199);  // one level lost at alpha 128 by the rounding
  // At alpha 255 both divisions give c back, so no level is lost.
  for (int c = 0; c < 256; ++c) EXPECT_EQ(Unpremultiply(Premultiply(uint8_t(c), 255), 255), c);
}

}  // namespace
}  // namespace fx::dxt
