/*
 * Pins the in-memory layout of a protocol identifier and the encoding of value cells, which
 * separately built hosts and libraries must share.
 */
#include <gtest/gtest.h>

#include "effectlib/framework/protocol.h"

namespace effectlib {
namespace {

TEST(Protocol, IdentifiersAreTheProtocolBytes) {
  const uint8_t library[16] = {0x5F, 0x0B, 0x8D, 0x9B, 0x5A, 0x06, 0xB1, 0x46,
                               0x88, 0x9C, 0xF0, 0x57, 0x93, 0x4C, 0xE8, 0xA4};
  EXPECT_EQ(std::memcmp(&kIidEffectLibrary, library, 16), 0);  // little-endian on the wire
  EXPECT_FALSE(fx::SameGuid(kIidVideoEffect, kIidVideoHost));
}

TEST(Protocol, ValueCellsEncodeEachKind) {
  // Halves and quarters are exact in binary floating point, so these values can be compared for
  // equality.
  EXPECT_EQ(ParamValue::Slider(0.5f).slider(), 0.5f);
  const ParamValue p = ParamValue::Point(0.25f, 0.75f);
  EXPECT_EQ(p.x(), 0.25f);
  EXPECT_EQ(p.y(), 0.75f);
  EXPECT_EQ(ParamValue::Colour(0x00FF0000).bytes[2], 0xFF);  // blue in the third byte
  EXPECT_EQ(ParamValue::Menu(3).menu(), 3);
  EXPECT_TRUE(ParamValue::Check(true).check());
}

}  // namespace
}  // namespace effectlib
