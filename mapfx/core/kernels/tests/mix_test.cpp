/*
 * Checks the kernels that combine two images, by alpha, by mask, by crossfade weight or around a
 * pivot, and the table lookups. Small cases pin down exact rounding with hand-computed numbers.
 * Larger ones fill padded buffers from a seeded generator and compare the kernel with a plain loop
 * or with the formula written out in the test, several of them once per vector path. Filler values
 * in padding and guard bytes reveal writes outside the requested area. The last test changes the
 * shared worker count and has to restore it for whatever runs next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/mix.h"
#include "platform/imaging/tests/vector_paths.h"

namespace {

// Arguments must lie in 0..255: nothing is masked, so a larger value would spill into the channel
// above it.
uint32_t Px(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

TEST(Mix, CompositesAndMaskBlends) {
  uint32_t base = Px(10, 20, 30, 40), over255 = Px(255, 200, 100, 0), over0 = Px(0, 1, 2, 3),
           over127 = Px(127, 255, 255, 255);
  uint32_t a[3] = {base, base, base}, b[3] = {over255, over0, over127}, d[3];
  CompositeARGB(3, 1, a, 3, b, 3, d, 3);
  EXPECT_EQ(d[0], over255);
  // Alpha 0 must leave the base exactly as it is. Mixing with a weight of 0 + 1 would already
  // darken red: (20 * 255 + 1 * 1) >> 8 = 19.
  EXPECT_EQ(d[1], base);
  // w = 128: (20*128 + 255*128) >> 8 = 137 ...; alpha (10*128 + 127*128) >> 8 = 68.
  EXPECT_EQ(d[2], Px(68, 137, 142, 147));
  // Here the base keeps its own alpha of 10, while the colours mix with the same weights as
  // before.
  CompositeARGBFull(3, 1, a, 3, b, 3, d, 3);
  EXPECT_EQ(d[0], Px(10, (20 * 0 + 200 * 256) >> 8, 100, 0));
  EXPECT_EQ(d[2], Px(10, 137, 142, 147));

  // The mask weight is the mask value plus one, so 255 becomes the full 256 and returns the first
  // image unchanged, while 0 leaves 255 * 1 >> 8 = 0 of it.
  uint8_t m[3] = {0, 255, 128};
  uint32_t x[3] = {Px(255, 255, 255, 255), Px(255, 255, 255, 255), Px(255, 255, 255, 255)}, y[3] = {0, 0, 0};
  MaskBlendARGB(3, 1, x, 3, y, 3, d, 3, m, 3);
  EXPECT_EQ(d[0], 0u);
  EXPECT_EQ(d[1], x[1]);
  EXPECT_EQ(d[2], Px(128, 128, 128, 128));  // 255 * 129 >> 8

  uint16_t a64[4] = {1000, 2000, 3000, 4000}, b64[4] = {65535, 0, 65535, 65535}, d64[4];
  CompositeARGB64(1, 1, a64, 8, b64, 8, d64, 8);
  // At the highest 16-bit alpha the base still has a weight of 1 in 65536, so the result is 65534
  // and not 65535. The operands are unsigned because the product does not fit a signed 32-bit int.
  EXPECT_EQ(d64[0], (1000u * 1 + 65535u * 65535) >> 16);
  // The last of the four channels is alpha, and it stays that of the base although the upper pixel
  // has 65535.
  EXPECT_EQ(d64[3], 4000);
  uint16_t mask16[1] = {65535};
  MaskBlendARGB64(1, 1, a64, 1, b64, 1, d64, 1, mask16, 1);
  EXPECT_EQ(d64[1], 2000);
}

// The byte mix of the crossfades against the plain loop: every weight pair
// the crossfades make at the ends and between, short and odd counts, the
// destination apart or over either input.
TEST(Mix, ByteMixMatchesThePlainLoop) {
  uint32_t seed = 21;
  for (uint32_t wa : {1u, 2u, 128u, 255u, 256u})
    for (int count : {0, 1, 15, 16, 17, 33, 100})
      for (int over = 0; over < 3; ++over) {
        // One byte beyond count serves as a guard and keeps the buffers non-empty when count is 0.
        std::vector<uint8_t> a(static_cast<size_t>(count) + 1), b(a.size());
        for (uint8_t& v : a) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
        for (uint8_t& v : b) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
        std::vector<uint8_t> want(a.size(), 0x5A), fastA = a, fastB = b, apart(a.size(), 0x5A);
        // The plain loop reads a and b, while the fast one works on copies, so an in-place run
        // cannot spoil the input of the reference.
        fxmix::reference::MixBytes(a.data(), b.data(), want.data(), count, wa, 256 - wa);
        uint8_t* d = over == 0 ? apart.data() : over == 1 ? fastA.data() : fastB.data();
        fxmix::MixBytes(fastA.data(), fastB.data(), d, count, wa, 256 - wa);
        std::vector<uint8_t> got(d, d + count);
        EXPECT_EQ(got, std::vector<uint8_t>(want.begin(), want.begin() + count)) << wa << " " << count << " " << over;
        // The guard has a known value only in the separate buffer; in the other two cases the byte
        // after the end is random input.
        if (over == 0) {
          EXPECT_EQ(apart[static_cast<size_t>(count)], 0x5A) << wa << " " << count;
        }
      }
}

TEST(Mix, CrossfadesAndPivots) {
  uint8_t a[2] = {200, 10}, b[2] = {100, 0}, d[2];
  Crossfade8(2, 1, a, 2, b, 2, d, 2, 255);
  EXPECT_EQ(d[0], 200);
  // At 0 the first image still has a weight of 1 and the second 255: 25700 >> 8 = 100.
  Crossfade8(2, 1, a, 2, b, 2, d, 2, 0);
  EXPECT_EQ(d[0], (200 + 255 * 100) >> 8);  // not B
  uint16_t a16[1] = {40000}, b16[1] = {1000}, d16[1];
  Crossfade16(1, 1, a16, 2, b16, 2, d16, 2, 65535);
  EXPECT_EQ(d16[0], 40000);
  uint32_t ca[1] = {Px(255, 0, 100, 200)}, cb[1] = {Px(0, 255, 100, 0)}, cd[1];
  // 127 acts as a weight of 128, so all four channels, alpha included, are halved and added: 200 *
  // 128 >> 8 = 100 for blue.
  CrossfadeARGB(1, 1, ca, 1, cb, 1, cd, 1, 127);
  EXPECT_EQ(cd[0], Px(127, 127, 100, 100));

  MixAroundPivot8(2, 1, a, 2, b, 2, d, 2, 256, 0, 0);
  EXPECT_EQ(d[0], 200);
  EXPECT_EQ(d[1], 10);
  // A weight of 512 doubles the distance from the pivot 128: 200 would go to 272 and 10 to -108,
  // so both ends of the clamp are hit.
  MixAroundPivot8(2, 1, a, 2, b, 2, d, 2, 512, 0, 128);
  EXPECT_EQ(d[0], 255);
  EXPECT_EQ(d[1], 0);
  uint16_t m16[1] = {1000};
  uint8_t m8[1] = {100};
  // Reflect: (100 - 200) * (1000 - 744) >> 8 = -100 -> base - 100 folds up to base + 100.
  ModulateAroundPivot16x8(1, 1, m16, 2, m8, 1, d16, 2, 1, 2000, 200, 744, 4095);
  EXPECT_EQ(d16[0], 2100);
  // Without reflection the same product of -100 is simply added: 2000 - 100 = 1900.
  ModulateAroundPivot16x8(1, 1, m16, 2, m8, 1, d16, 2, 0, 2000, 200, 744, 4095);
  EXPECT_EQ(d16[0], 1900);
  MixAroundPivot16x8(1, 1, m16, 2, m8, 1, d16, 2, 256, 256, 0, 0, 1050);
  EXPECT_EQ(d16[0], 1050);  // 1000 + 100 clamped to the limit
}

// The modulation on random rows of odd widths and padded strides, folded
// and not, on every path, against the formula pixel by pixel.
TEST(Mix, ModulationMatchesItsFormulaOnEveryPath) {
  struct Case {
    int w, h, pad, reflect, base, pivotB, pivotA, limit;
  };
  fxi::testing::OnEveryPath([] {
    // The cases push the result out of range. With base 30000 and pivots 255 and 0 the fold can
    // climb past 65535; with base -500 and pivot 65535 the sum never rises above -500; a limit of
    // -1 must act like 0.
    for (const Case c : {Case{1, 1, 0, 1, 2000, 200, 744, 4095}, Case{7, 3, 1, 0, 2048, 128, 2048, 4095},
                         Case{37, 5, 3, 1, 30000, 255, 0, 65535}, Case{65, 4, 0, 0, -500, 0, 65535, 70000},
                         Case{131, 2, 5, 1, 100, 17, 3000, -1}}) {
      // The two strides differ by one, so a kernel that used one for both images would read wrong
      // samples from the second row on.
      const int as = c.w + c.pad, bs = c.w + c.pad + 1;
      std::vector<uint16_t> a(static_cast<size_t>(as) * c.h), d(a.size(), 0xAAAA);
      std::vector<uint8_t> b(static_cast<size_t>(bs) * c.h);
      uint32_t seed = static_cast<uint32_t>(c.w * 7 + c.reflect);
      for (uint16_t& v : a) v = static_cast<uint16_t>((seed = seed * 1103515245u + 12345u) >> 12);
      for (uint8_t& v : b) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
      ModulateAroundPivot16x8(c.w, c.h, a.data(), 2 * as, b.data(), bs, d.data(), 2 * as, c.reflect, c.base,
                              c.pivotB, c.pivotA, c.limit);
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < as; ++x) {
          const size_t i = static_cast<size_t>(y) * as + x;
          int v = c.base + (((b[static_cast<size_t>(y) * bs + x] - c.pivotB) * (a[i] - c.pivotA)) >> 8);
          // Values under the base are mirrored above it, as 1900 becomes 2100 around 2000. This
          // comes before the clamp, so a negative sum can still end inside the range.
          if (c.reflect && v < c.base) v = 2 * c.base - v;
          // Raising the limit to at least 0 keeps the bounds in order, which std::clamp requires.
          // Columns in the padding must still hold the filler.
          const int want = x < c.w ? std::clamp(v, 0, std::max(c.limit, 0)) : 0xAAAA;
          ASSERT_EQ(d[i], want) << c.w << " x " << c.h << " at " << x << ", " << y;
        }
    }
  });
}

// The pivot mixes on random rows of odd widths and padded strides, on
// every path, against their formulas pixel by pixel.
TEST(Mix, PivotMixesMatchTheirFormulasOnEveryPath) {
  struct Case {
    int w, h, pad, wa, wb, pivotB, pivotA, limit;
  };
  fxi::testing::OnEveryPath([] {
    // The weights need not add up to 256 and may be negative, so the mix can overshoot on either
    // side before it is clamped.
    for (const Case c : {Case{1, 1, 0, 256, 0, 0, 0, 1050}, Case{9, 3, 1, 200, 56, 128, 300, 4095},
                         Case{37, 5, 3, -300, 700, 255, 40000, 65535}, Case{67, 2, 0, 512, -256, 17, 9, -1}}) {
      const int s8 = c.w + c.pad, s16 = c.w + c.pad + 2;
      std::vector<uint8_t> a8(static_cast<size_t>(s8) * c.h), b8(a8.size()), d8(a8.size(), 0xAA);
      std::vector<uint16_t> a16(static_cast<size_t>(s16) * c.h), b16(a16.size()), d16(a16.size(), 0xAAAA),
          e16(a16.size(), 0xAAAA);
      uint32_t seed = static_cast<uint32_t>(c.w * 13 + c.wa);
      auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
      for (uint8_t& v : a8) v = static_cast<uint8_t>(next());
      for (uint8_t& v : b8) v = static_cast<uint8_t>(next());
      for (uint16_t& v : a16) v = static_cast<uint16_t>(next());
      for (uint16_t& v : b16) v = static_cast<uint16_t>(next());
      // The pure 8-bit and 16-bit mixes take one pivot for both inputs; the mixed-depth call takes
      // one for each.
      const int pivot8 = c.pivotB, pivot16 = c.pivotA;
      MixAroundPivot8(c.w, c.h, a8.data(), s8, b8.data(), s8, d8.data(), s8, c.wa, c.wb, pivot8);
      MixAroundPivot16(c.w, c.h, a16.data(), 2 * s16, b16.data(), 2 * s16, d16.data(), 2 * s16, c.wa, c.wb, pivot16);
      // A 16-bit, B the 8-bit rows.
      MixAroundPivot16x8(c.w, c.h, a16.data(), 2 * s16, b8.data(), s8, e16.data(), 2 * s16, c.wa, c.wb, c.pivotB,
                         c.pivotA, c.limit);
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w + c.pad; ++x) {
          const size_t i8 = static_cast<size_t>(y) * s8 + x, i16 = static_cast<size_t>(y) * s16 + x;
          const bool in = x < c.w;
          const int m8 = (((a8[i8] - pivot8) * c.wa + (b8[i8] - pivot8) * c.wb) >> 8) + pivot8;
          const int m16 = (((a16[i16] - pivot16) * c.wa + (b16[i16] - pivot16) * c.wb) >> 8) + pivot16;
          // The result is centred on the 16-bit pivot. With weights 200 and 56 and pivots 128 and
          // 300, samples 556 and 228 give (256 * 200 + 100 * 56) >> 8 = 221, plus 300 = 521.
          const int mixed = (((a16[i16] - c.pivotA) * c.wa + (b8[i8] - c.pivotB) * c.wb) >> 8) + c.pivotA;
          ASSERT_EQ(d8[i8], in ? std::clamp(m8, 0, 255) : 0xAA) << c.w << " at " << x << ", " << y;
          ASSERT_EQ(d16[i16], in ? std::clamp(m16, 0, 65535) : 0xAAAA) << c.w << " at " << x << ", " << y;
          ASSERT_EQ(e16[i16], in ? std::clamp(mixed, 0, std::max(c.limit, 0)) : 0xAAAA)
              << c.w << " at " << x << ", " << y;
        }
    }
  });
}

TEST(Mix, Lookups) {
  std::vector<uint16_t> table(4096);
  std::iota(table.begin(), table.end(), 0);
  uint16_t s[2] = {2047, 2048}, d[2];
  // The index is offset by 2048 and wrapped by the mask 4095, and 2048 is taken off the entry
  // again. With the identity table 2047 stays 2047, while 2048 wraps to entry 0 and yields -2048
  // as 16 bits.
  WrapLookup16(2, 1, 4, s, 4, d, table.data(), 2048, 4095);
  EXPECT_EQ(d[0], static_cast<uint16_t>(4095 - 2048));
  EXPECT_EQ(d[1], static_cast<uint16_t>(0 - 2048));
  uint8_t t8[256], s8[2] = {3, 250}, d8[2];
  for (int i = 0; i < 256; ++i) t8[i] = static_cast<uint8_t>(255 - i);
  Lookup8(2, 1, 2, s8, 2, d8, t8);
  EXPECT_EQ(d8[0], 252);
  EXPECT_EQ(d8[1], 5);
}

TEST(Mix, EmptyAreasWriteNothingAndBandsMatchInline) {
  uint8_t a[1] = {9}, d[1] = {77};
  // With zero width or zero height the kernel must not touch the destination, so 77 survives both
  // calls.
  Crossfade8(0, 1, a, 1, a, 1, d, 1, 0);
  Crossfade8(1, 0, a, 1, a, 1, d, 1, 0);
  EXPECT_EQ(d[0], 77);

  const int W = 61, H = 53;  // odd sizes, and a bottom-up destination
  std::vector<uint32_t> A(W * H), B(W * H), one(W * H), eight(W * H);
  for (int i = 0; i < W * H; ++i) {
    A[i] = i * 2654435761u;
    B[i] = i * 40503u + 17;
  }
  // The worker count is shared by the whole process, so it is put back before the comparison.
  int saved = FxWorkerCount.load();
  for (auto [workers, out] : {std::pair{1, &one}, std::pair{8, &eight}}) {
    FxWorkerCount.store(workers);
    // The destination starts at its last row and steps back by W pixels, so bands must work out
    // their rows correctly with a negative stride.
    CompositeARGB(W, H, A.data(), W, B.data(), W, out->data() + (H - 1) * W, -W);
  }
  FxWorkerCount.store(saved);
  EXPECT_EQ(one, eight);
}

}  // namespace
