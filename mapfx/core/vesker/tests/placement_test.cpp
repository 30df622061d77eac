#include "mapfx/core/vesker/placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 5 x 4 map with distinct samples: v = 10 * y + x.
std::vector<uint8_t> Grid(int w, int h) {
  std::vector<uint8_t> m(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m[y * w + x] = static_cast<uint8_t>(10 * y + x);
  return m;
}

TEST(Placement, PlainStretchesSlidesMirrorsAndInverts) {
  auto src = Grid(5, 4);
  std::vector<uint8_t> d(5 * 4);
  PlaceMap8(5, 4, 5, src.data(), 5, 4, 5, d.data(), 0, 0, 0, 0);
  EXPECT_EQ(d, src);
  PlaceMap8(5, 4, 5, src.data(), 5, 4, 5, d.data(), 0, 0, 1, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(d[y * 5 + x], src[y * 5 + 4 - x]);
  PlaceMap8(5, 4, 5, src.data(), 5, 4, 5, d.data(), 0, 0, 0, 1);
  for (size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i], 255 - src[i]);
  // Offset x = 1: the left half (s = 0.5), vertically centred at y origin 0.25.
  std::vector<uint8_t> wide(9 * 1, 0);
  for (int x = 0; x < 9; ++x) wide[x] = static_cast<uint8_t>(x * 10);
  std::vector<uint8_t> half(5);
  PlaceMap8(9, 1, 9, wide.data(), 5, 1, 5, half.data(), 1.0f, 0.0f, 0, 0);
  EXPECT_EQ(half, (std::vector<uint8_t>{0, 10, 20, 30, 40}));
  // A one-pixel destination samples the origin only.
  uint8_t one = 0;
  PlaceMap8(5, 4, 5, src.data(), 1, 1, 1, &one, 0, 0, 0, 0);
  EXPECT_EQ(one, 0);
  std::vector<uint16_t> s16 = {0, 4095, 100, 200}, d16(4);
  PlaceMap16(2, 2, 2, s16.data(), 2, 2, 2, d16.data(), 0, 0, 0, 4095);
  EXPECT_EQ(d16, (std::vector<uint16_t>{4095, 0, 3995, 3895}));
}

TEST(Placement, RotatedMatchesPlainAtZeroAngle) {
  auto src = Grid(6, 4);
  std::vector<uint8_t> a(6 * 4), b(6 * 4);
  PlaceMap8(6, 4, 6, src.data(), 6, 4, 6, a.data(), 0, 0, 0, 0);
  PlaceMapRotated8(6, 4, 6, src.data(), 6, 4, 6, b.data(), 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(a, b);
  // Fit keeps the window the same at every angle: 0 and 360 give the same bytes.
  PlaceMapRotated8(6, 4, 6, src.data(), 6, 4, 6, a.data(), 0, 0, 0.0001, 1, 0, 0);
  PlaceMapRotated8(6, 4, 6, src.data(), 6, 4, 6, b.data(), 0, 0, 360.0001, 1, 0, 0);
  EXPECT_EQ(a, b);
  // One-row map and odd sizes, NaN angle: no crash, the band is written.
  std::vector<uint8_t> row = {1, 2, 3}, out(7 * 5, 0xEE);
  PlaceMapRotated8(3, 1, 3, row.data(), 7, 5, 7, out.data(), 0.5, -0.5, 45, 0, 3, 1);
  for (uint8_t v : out) EXPECT_NE(v, 0xEE);
  PlaceMapRotated8(3, 1, 3, row.data(), 7, 5, 7, out.data(), 0, 0, 0.0 / 0.0, 0, 0, 0);
}

}  // namespace
