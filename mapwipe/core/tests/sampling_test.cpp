#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mapfx/core/vesker/placement.h"

#include "mapfx/core/kernels/procedural.h"
#include "mapwipe/core/sampling.h"

namespace mapwipe {
namespace {

TEST(WipeSampling, Q12AndSignedSamplers) {
  const uint8_t row[2] = {10, 110};
  // x = -2048: column 0, the weight from the coordinate's bits ((x >> 4) & 0xFF = 128).
  EXPECT_EQ(SampleBilinear8Q12(1, 0, -2048, 0, row, 2), (110u * 128 + 10 * 128) >> 8);
  EXPECT_EQ(SampleBilinear8Q12(1, 0, 4096 + 1024, 0, row, 2), 110u);  // the right neighbour clamps at mx
  const uint32_t px[2] = {0xFF000000u, 0x01FF8040u};
  EXPECT_EQ(SampleBilinearARGBQ12(1, 0, 2048, 0, px, 2), 0x807F4020u);
  const int16_t s[2] = {-100, 100};
  // Two rows: the lower row weighs by the y fraction.
  const uint8_t grid[4] = {0, 100, 200, 40};
  EXPECT_EQ(SampleBilinear8Q12(1, 1, 2048, 1024, grid, 2), ((((100u * 128 + 0 * 128) >> 8) * 192) + (((40u * 128 + 200 * 128) >> 8) * 64)) >> 8);
  const uint32_t quad[4] = {0x00000000u, 0x00000000u, 0xFF000000u, 0xFF000000u};
  EXPECT_EQ(SampleBilinearARGBQ12(1, 1, 0, 2048, quad, 2), 0x7F000000u);
  const int16_t sgrid[4] = {-100, 100, 400, 0};
  EXPECT_EQ(SampleBilinear16S(1, 1, 32768, 16384, sgrid, 2), (16384 * 200 + 0 * 49152) >> 16);  // rows 0 and 200
  EXPECT_EQ(SampleBilinear16S(1, 0, 32768, 0, s, 2), 0);
  EXPECT_EQ(SampleBilinear16S(1, 0, 49152, 0, s, 2), 50);
  // A negative cell reads column 0 with the weight from the coordinate's bits.
  EXPECT_EQ(SampleBilinear16S(1, 0, -70000, 0, s, 2), (61072 * 100 - 100 * (65536 - 61072)) >> 16);
}

std::vector<uint8_t> Ramp(int w, int h) {
  std::vector<uint8_t> m(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((x * 7 + y * 3) & 255);
  return m;
}

TEST(WipeSampling, RotationAtZeroKeepsTheMap) {
  const int w = 720, h = 576;
  const auto map = Ramp(w, h);
  std::vector<uint8_t> out(map.size());
  RotateMap8(w, h, w, map.data(), w, h, w, out.data(), 0, 0, 0, 0, 0, 0);
  int worst = 0;
  for (size_t i = 0; i < map.size(); ++i) worst = std::max(worst, std::abs(int{out[i]} - map[i]) % 255);
  EXPECT_LE(worst, 1);  // cover factor 1: the map itself, within the positions' last bit
}

TEST(WipeSampling, AnOffsetAtZeroDegreesZoomsLikeTheOffsetTransform) {
  const int n = 32;  // even: the halves are exact and the cover factor is 1
  std::vector<uint8_t> map(n * n), turned(n * n), shifted(n * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) map[y * n + x] = static_cast<uint8_t>(x * 7 + y);
  RotateMap8(n, n, n, map.data(), n, n, n, turned.data(), 0.6, -0.2, 0, 0, 0, 0);
  PlaceMap8(n, n, n, map.data(), n, n, n, shifted.data(), 0.6f, -0.2f, 0, 0);
  for (int i = 0; i < n * n; ++i) ASSERT_LE(std::abs(turned[i] - shifted[i]), 1) << i;
}

TEST(WipeSampling, TurnedTwelveBitMapsStayInsideTheMap) {
  // At 45 degrees the corners sample beyond the map: positions are clamped.
  std::vector<uint16_t> map(5 * 4), out(7 * 6);
  for (int i = 0; i < 20; ++i) map[i] = static_cast<uint16_t>(i * 200);
  RotateMap12(5, 4, 5, map.data(), 7, 6, 7, out.data(), 0, 0, 45, 1, 3, 4095);
  for (uint16_t v : out) EXPECT_LE(v, 4095);
  std::vector<uint16_t> plain(out.size());
  RotateMap12(5, 4, 5, map.data(), 7, 6, 7, plain.data(), 0, 0, 45, 1, 3, 0);
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], plain[i] ^ 4095);
}

TEST(WipeSampling, OddMapsUseTruncatedHalves) {
  // 3 x 3 at 90 degrees: halves 1 and 1 give a cover factor of 1.5, so the
  // map shows 2/3 of itself and the first sample lies at (1.667, 0.333).
  const uint8_t map[9] = {0, 40, 80, 120, 160, 200, 240, 20, 60};
  uint8_t out[9];
  RotateMap8(3, 3, 3, map, 3, 3, 3, out, 0, 0, 90, 0, 0, 0);
  EXPECT_EQ(out[0], SampleBilinear8Clamped(2, 2, 109226, 21845, map, 3));
  EXPECT_EQ(out[3], SampleBilinear8Clamped(2, 2, 109226 - 43690, 21845, map, 3));
  EXPECT_EQ(out[1], SampleBilinear8Clamped(2, 2, 109226, 21845 + 43690, map, 3));
  RotateMap8(3, 3, 3, map, 3, 3, 3, out, 0, 0, 90, 0, 0, 1);
  EXPECT_EQ(out[0], 255 - SampleBilinear8Clamped(2, 2, 109226, 21845, map, 3));
}

TEST(WipeSampling, OffsetZoomShowsTheWholeMapOrAHalf) {
  // Values x + 16 y; 9 x 9 keeps every position on a half sample.
  std::vector<uint16_t> map(81), out(81);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) map[y * 9 + x] = static_cast<uint16_t>(x + 16 * y);
  OffsetZoomMap12(9, 9, 9, map.data(), 9, 9, 9, out.data(), 0, 0, 0, 0);
  EXPECT_EQ(out, map);
  // (1, 0): the left half across, the middle half down, both twice as large.
  OffsetZoomMap12(9, 9, 9, map.data(), 9, 9, 9, out.data(), 1, 0, 0, 0);
  for (int i = 0; i < 9; i += 2)
    for (int j = 0; j < 9; j += 2) EXPECT_EQ(out[i * 9 + j], j / 2 + 16 * (2 + i / 2)) << i << "," << j;
}

TEST(WipeSampling, SoftnessCurves) {
  uint8_t t[256];
  BuildSoftnessCurve8(0.5, 0.2, 0.2, t);  // h = 0.6: 0 up to 0.4, a ramp to 0.6, then 255
  for (int i = 0; i <= 102; ++i) EXPECT_EQ(t[i], 0) << i;
  for (int i = 153; i < 256; ++i) EXPECT_EQ(t[i], 255) << i;
  for (int i = 104; i < 153; ++i) EXPECT_GT(t[i], t[i - 1]) << i;
  BuildSoftnessCurve8(0, 0.2, 0.2, t);
  EXPECT_EQ(t[0], 255);
  EXPECT_EQ(t[255], 255);
  std::vector<uint8_t> u(4096, 7);
  BuildSoftnessCurve12to8(1, 0.2, 0.2, u.data());
  EXPECT_EQ(u, std::vector<uint8_t>(4096, 0));
  // A zero ramp is a hard step at h with no division: 0 up to h, then 255.
  BuildSoftnessCurve12to8(0.25, 0, 0, u.data());
  EXPECT_EQ(u[1023], 0);  // 1023 / 4095 < 0.25
  EXPECT_EQ(u[1024], 255);
  BuildSoftnessCurve8(2, 0.2, 0.2, t);  // progress held within 0..1
  EXPECT_EQ(t[255], 0);
  BuildSoftnessCurve8(std::nan(""), 0.2, 0.2, t);
  EXPECT_EQ(t[0], 255);
  BuildSoftnessCurve8(0.5, 0.2, 0.2, nullptr);  // nothing to write
}

}  // namespace
}  // namespace mapwipe
