#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "lens/edge_coverage.h"

namespace fx::lens {
namespace {

TEST(EdgeCoverage, TableCountsBothNibbles) {
  uint16_t t[256];
  BuildCoverageTable(t);
  EXPECT_EQ(t[0x00], 0);
  EXPECT_EQ(t[0x0F], 4);
  EXPECT_EQ(t[0xF0], 4 * 256);
  EXPECT_EQ(t[0x35], 2 * 256 + 2);
  EXPECT_EQ(t[0xFF], 4 * 256 + 4);
}

TEST(EdgeCoverage, MarkStaysInsideTheMask) {
  uint8_t mask[2 * 3] = {};
  for (int x = -7; x <= -1; ++x) MarkCoverageSample(x, 0, mask, 2, 3);
  MarkCoverageSample(16, 0, mask, 2, 3);  // x / 8 == row bytes
  MarkCoverageSample(0, 3, mask, 2, 3);
  MarkCoverageSample(0, -1, mask, 2, 3);
  for (uint8_t b : mask) EXPECT_EQ(b, 0);
  MarkCoverageSample(9, 2, mask, 2, 3);
  MarkCoverageSample(15, 2, mask, 2, 3);
  EXPECT_EQ(mask[5], 0x82);
}

// Masks merge byte by byte: every length up to a few words, from any start,
// bits already set stay set.
TEST(EdgeCoverage, OrMergesEveryByte) {
  std::mt19937 rng(7);
  std::vector<uint8_t> dst(64), src(64);
  for (size_t start = 0; start < 9; ++start)
    for (size_t n = 0; n + start <= 40; ++n) {
      for (auto& v : dst) v = static_cast<uint8_t>(rng());
      for (auto& v : src) v = static_cast<uint8_t>(rng());
      std::vector<uint8_t> expected = dst;
      for (size_t i = start; i < start + n; ++i) expected[i] |= src[i];
      OrCoverageMask(dst.data() + start, src.data() + start, n);
      ASSERT_EQ(dst, expected) << start << " " << n;
    }
}

TEST(EdgeCoverage, ReduceCountsSixteenSubsamplesAsFifteen) {
  uint16_t t[256];
  BuildCoverageTable(t);
  // One pixel row of three pixels (two bytes a mask row): pixel 0 full,
  // pixel 1 with 15 samples, pixel 2 with 5.
  std::vector<uint8_t> mask(2 * 4, 0);
  for (int r = 0; r < 4; ++r) mask[r * 2] = 0xFF;
  mask[0] = 0x7F;
  mask[1] = 0x0F;
  mask[3] = 0x01;
  std::vector<uint8_t> cov(2, 0xEE);
  ReduceCoverageMask(t, 3, 1, 2, mask.data(), cov.data());
  EXPECT_EQ(cov[0], 15 * 16 + 15);
  EXPECT_EQ(cov[1], 0 * 16 + 5);
  std::vector<uint8_t> cov1(2, 0xEE);
  ReduceCoverageMask(t, 2, 1, 2, mask.data(), cov1.data());
  EXPECT_EQ(cov1[1], 0xEE);  // beyond (pixelWidth + 1) / 2 bytes nothing is written
}

TEST(EdgeCoverage, BlendByCoverage) {
  const int w = 5, h = 1;
  std::vector<uint8_t> dst(w * 4), bg(w * 4);
  for (int i = 0; i < w * 4; ++i) {
    dst[i] = 200;
    bg[i] = static_cast<uint8_t>(10 + i);
  }
  // Box of 6 pixels from x = 0: coverage 15, 0, 8, 15, then the pair (4, 5)
  // whose left pixel is the last column.
  const uint8_t cov[3] = {0x0F, 0xF8, 0x00};
  auto plain = dst;
  BlendEdgeCoverage(0, 0, w, h, 6, 1, 3, w * 4, w * 4, plain.data(), bg.data(), cov, false);
  for (int ch = 0; ch < 4; ++ch) {
    EXPECT_EQ(plain[ch], 200);
    EXPECT_EQ(plain[4 + ch], bg[4 + ch]);
    const double a = 8 * 17 / 255.0;
    EXPECT_EQ(plain[8 + ch], static_cast<int>(bg[8 + ch] * (1 - a) + 200 * a));
    EXPECT_EQ(plain[12 + ch], 200);
    EXPECT_EQ(plain[16 + ch], 200);  // last column: not blended
  }
  auto cut = dst;
  BlendEdgeCoverage(0, 0, w, h, 6, 1, 3, w * 4, w * 4, cut.data(), bg.data(), cov, true);
  EXPECT_EQ(cut[4], 0);
  EXPECT_EQ(cut[5], 200);
  EXPECT_EQ(cut[8], 8 * 17);
  EXPECT_EQ(cut[9], 200);
  EXPECT_EQ(cut[0], 200);
  // A box hanging over the left edge skips the pairs outside.
  auto shifted = dst;
  BlendEdgeCoverage(-2, 0, w, h, 6, 1, 3, w * 4, w * 4, shifted.data(), bg.data(), cov, false);
  const double a = 8 * 17 / 255.0;
  EXPECT_EQ(shifted[0], static_cast<int>(bg[0] * (1 - a) + 200 * a));  // pixel 0: coverage 8
  EXPECT_EQ(shifted[4], 200);      // pixel 1: coverage 15
  EXPECT_EQ(shifted[8], bg[8]);    // pixels 2 and 3: coverage 0
  EXPECT_EQ(shifted[12], bg[12]);
}

// The probe's answers for boxes of any size against the blocks themselves:
// masks whose rows are no multiple of 8, blocks set whole or all but one
// subsample, boxes inside, across and wholly outside the mask, offsets.
TEST(EdgeCoverage, ProbeFindsSettledBlocksInBoxesOfAnySize) {
  std::mt19937 random(77);
  for (int n = 0; n < 30; ++n) {
    const int rowBytes = 1 + static_cast<int>(random() % 9), rows = 1 + static_cast<int>(random() % 45);
    std::vector<uint8_t> mask(static_cast<size_t>(rowBytes) * rows, 0);
    const int blockRows = (rows + 7) / 8;
    std::vector<int> whole(static_cast<size_t>(rowBytes) * blockRows);
    for (int by = 0; by < blockRows; ++by)
      for (int bx = 0; bx < rowBytes; ++bx) {
        const int kind = static_cast<int>(random() % 3);  // 0 empty, 1 whole, 2 one subsample short
        for (int y = by * 8; y < std::min(rows, by * 8 + 8); ++y)
          mask[static_cast<size_t>(y) * rowBytes + bx] = kind ? 0xFF : static_cast<uint8_t>(random());
        if (kind == 2) mask[static_cast<size_t>(std::min(rows - 1, by * 8 + static_cast<int>(random() % 8))) * rowBytes + bx] &= 0xEF;
        whole[static_cast<size_t>(by) * rowBytes + bx] = kind == 1 || (kind == 0 && [&] {
          uint8_t all = 0xFF;
          for (int y = by * 8; y < std::min(rows, by * 8 + 8); ++y) all &= mask[static_cast<size_t>(y) * rowBytes + bx];
          return all == 0xFF;
        }());
      }
    const long long ox = static_cast<long long>(random() % 21) - 10, oy = static_cast<long long>(random() % 21) - 10;
    CoverageProbe probe(mask.data(), rowBytes, rows, ox, oy);
    probe.Refresh();
    for (int q = 0; q < 200; ++q) {
      const long long x0 = static_cast<long long>(random() % (rowBytes * 8 + 40)) - 20 - ox;
      const long long y0 = static_cast<long long>(random() % (rows + 40)) - 20 - oy;
      const long long x1 = x0 + static_cast<long long>(random() % (q % 4 ? 12 : rowBytes * 8 + 20));
      const long long y1 = y0 + static_cast<long long>(random() % (q % 4 ? 12 : rows + 20));
      bool all = true, any = false;
      for (long long y = std::max(0LL, y0 + oy); y <= std::min(rows - 1LL, y1 + oy); ++y)
        for (long long x = std::max(0LL, x0 + ox); x <= std::min(rowBytes * 8 - 1LL, x1 + ox); ++x) {
          const bool set = whole[static_cast<size_t>(y / 8) * rowBytes + x / 8] != 0;
          all = all && set;
          any = any || set;
        }
      ASSERT_EQ(probe.BlocksSettled(x0, y0, x1, y1), all) << n << " " << x0 << "," << y0 << " " << x1 << "," << y1;
      ASSERT_EQ(probe.AnyBlockSettled(x0, y0, x1, y1), any) << n << " " << x0 << "," << y0 << " " << x1 << "," << y1;
    }
  }
}

// A run of a row read a word at a time against the subsamples one by one:
// masks mostly set, rows of 1 to 20 bytes (runs ending within a word of the
// row's end), runs inside, across and past the mask, offsets; without the
// block map too.
TEST(EdgeCoverage, ProbeReadsRunsOfARowAsTheSubsamplesSay) {
  std::mt19937 random(78);
  for (int n = 0; n < 40; ++n) {
    const int rowBytes = 1 + static_cast<int>(random() % 20), rows = 1 + static_cast<int>(random() % 12);
    std::vector<uint8_t> mask(static_cast<size_t>(rowBytes) * rows, 0xFF);
    for (int k = static_cast<int>(random() % 6); k > 0; --k)
      mask[random() % mask.size()] &= static_cast<uint8_t>(~(1u << (random() % 8)));
    const long long ox = static_cast<long long>(random() % 21) - 10, oy = static_cast<long long>(random() % 9) - 4;
    const CoverageProbe probe(mask.data(), rowBytes, rows, ox, oy, n % 2 == 0);
    EXPECT_EQ(probe.MapsBlocks(), n % 2 == 0);
    for (int q = 0; q < 300; ++q) {
      const long long y = static_cast<long long>(random() % (rows + 6)) - 3 - oy;
      const long long x0 = static_cast<long long>(random() % (rowBytes * 8 + 40)) - 20 - ox;
      const long long x1 = x0 + static_cast<long long>(random() % (q % 3 ? 70 : rowBytes * 8 + 30));
      ASSERT_EQ(probe.RowSettled(x0, x1, y), probe.Settled(x0, y, x1, y))
          << n << ": row " << y << " " << x0 << ".." << x1;
    }
  }
}

}  // namespace
}  // namespace fx::lens
