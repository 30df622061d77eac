#include "platform/imaging/noise.h"
#include "platform/imaging/tests/vector_paths.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// {0.5, 0} puts every byte on a rounding edge, where the plain evaluation decides.
constexpr double kSpreads[][2] = {{128, 100}, {0, 255}, {255, 255}, {0, 0}, {3, 1}, {200, 37}, {0.5, 0}};

TEST(GaussianBytes, FastEqualsPlainAtTheEdgesOfBothValues) {
  // a: u1 at 2^-32, just under and at 1; b: every quarter turn and both
  // sides of every eighth, where the fast cosine changes its branch.
  const uint32_t as[] = {0, 1, 2, 0x7FFFFFFF, 0x80000000, 0xB504F333, 0xFFFFFFFE, 0xFFFFFFFF};
  const uint32_t bs[] = {0,          1,          0x1FFFFFFF, 0x20000000, 0x3FFFFFFF, 0x40000000,
                         0x5FFFFFFF, 0x60000000, 0x80000000, 0x9FFFFFFF, 0xA0000000, 0xC0000000,
                         0xDFFFFFFF, 0xE0000000, 0xFFFFFFFE, 0xFFFFFFFF};
  std::vector<uint32_t> va, vb;
  std::vector<uint8_t> bytes;
  for (uint32_t a : as)
    for (uint32_t b : bs)
      for (int v : {0, 1, 127, 128, 254, 255}) {
        va.push_back(a);
        vb.push_back(b);
        bytes.push_back(static_cast<uint8_t>(v));
      }
  for (const auto& s : kSpreads)
    for (int shift : {0, 1, 2, 3}) fxi::testing::OnEveryPath([&] {  // each case in every lane
      const int n = static_cast<int>(bytes.size()) - shift;
      std::vector<uint8_t> fast(bytes.begin() + shift, bytes.end());
      fxi::AddGaussianBatch(fast.data(), n, va.data() + shift, vb.data() + shift, s[0], s[1]);
      for (int i = 0; i < n; ++i) {
        const int k = i + shift;
        ASSERT_EQ(fast[i], fxi::AddGaussianBytePlain(bytes[k], va[k], vb[k], s[0], s[1]))
            << "a " << va[k] << " b " << vb[k] << " v " << int{bytes[k]} << " mean " << s[0] << " sd " << s[1];
        ASSERT_EQ(fxi::AddGaussianByte(bytes[k], va[k], vb[k], s[0], s[1]), fast[i]);
      }
    });
}

// The fast z stays within a hundredth of the slack the byte test allows
// (1e-9 over sd <= 255 and |z| <= 6.7), in every lane and the odd tail, and
// the wide lanes give the narrow ones' values.
TEST(GaussianBytes, FastZKeepsItsErrorBound) {
  std::vector<uint32_t> a, b;
  const uint32_t edges[] = {0, 1, 2, 0x1FFFFFFF, 0x20000000, 0x3FFFFFFF, 0x40000000, 0x5FFFFFFF, 0x60000000,
                            0x7FFFFFFF, 0x80000000, 0xB504F333, 0xB504F334, 0xDFFFFFFF, 0xE0000000, 0xFFFFFFFF};
  for (uint32_t x : edges)
    for (uint32_t y : edges) {
      a.push_back(x);
      b.push_back(y);
    }
  fxi::Noise gen(3);
  for (int i = 0; i < 200001; ++i) {
    a.push_back(gen.Next());
    b.push_back(gen.Next());
  }
  for (int shift : {0, 1, 2, 3}) {
    const int n = static_cast<int>(a.size()) - shift;
    std::vector<double> narrow(n);
    fxi::AllowWideVectors(false);
    fxi::GaussianZ(a.data() + shift, b.data() + shift, n, narrow.data());
    fxi::AllowWideVectors(true);
    for (int i = 0; i < n; ++i) {
      const double plain = fxi::Noise::GaussianOf(a[i + shift], b[i + shift], 0, 1);
      ASSERT_NEAR(narrow[i], plain, 1e-13) << "a " << a[i + shift] << " b " << b[i + shift];
    }
    std::vector<double> z(n);
    fxi::GaussianZ(a.data() + shift, b.data() + shift, n, z.data());
    for (int i = 0; i < n; ++i) ASSERT_EQ(z[i], narrow[i]) << "a " << a[i + shift] << " b " << b[i + shift];
  }
}

TEST(GaussianBytes, FastEqualsPlainOverLongRuns) {
  for (const auto& s : kSpreads) {
    std::vector<uint8_t> fast(1 << 19), plain;
    fxi::Noise bytes(77);
    for (auto& v : fast) v = static_cast<uint8_t>(bytes.Next());
    plain = fast;
    fxi::Noise g2(0xC0FFEE);
    fxi::AddGaussianBytesPlain(plain.data(), static_cast<int>(plain.size()), g2, s[0], s[1]);
    fxi::testing::OnEveryPath([&] {
      auto out = fast;
      fxi::Noise g1(0xC0FFEE), g3(0xC0FFEE);
      g3.Skip(2 * out.size());
      fxi::AddGaussianBytes(out.data(), static_cast<int>(out.size()), g1, s[0], s[1]);
      ASSERT_EQ(out, plain) << "mean " << s[0] << " sd " << s[1];
      EXPECT_EQ(g1.Next(), g3.Next());
    });
  }
}

// The generator's pairs in bulk (each one, or one of every few) are its
// values one by one, at counts around the vector steps, and it goes on
// from the same place.
TEST(GaussianBytes, PairsInBulkAreTheValuesInTurn) {
  for (uint32_t seed : {0u, 1u, 0x9E3779B9u, 0xFFFFFFFFu})
    for (int every : {1, 2, 4, 7})
      for (int n : {0, 1, 7, 8, 9, 63, 200}) fxi::testing::OnEveryPath([&] {
          fxi::Noise bulk(seed), one(seed);
          std::vector<uint32_t> a(n), b(n);
          if (every == 1) bulk.NextPairs(a.data(), b.data(), n);
          else bulk.PairsEvery(a.data(), b.data(), n, every);
          for (int i = 0; i < n; ++i) {
            ASSERT_EQ(a[i], one.Next()) << "seed " << seed << " every " << every << " pair " << i;
            ASSERT_EQ(b[i], one.Next()) << "seed " << seed << " every " << every << " pair " << i;
            one.Skip(2 * static_cast<uint64_t>(every - 1));
          }
          EXPECT_EQ(bulk.Next(), one.Next()) << "seed " << seed << " every " << every << " n " << n;
        });
}

// Noise on some bytes of each pixel: those bytes are the plain loop's over
// every byte, the others stay, and the generator ends where it would.
TEST(GaussianBytes, ChosenBytesOfEachPixel) {
  for (unsigned lanes = 0; lanes < 16; ++lanes)
    for (int count : {1, 5, 33, 67})
      for (const auto& s : {kSpreads[0], kSpreads[1], kSpreads[6]}) fxi::testing::OnEveryPath([&] {
          std::vector<uint8_t> in(static_cast<size_t>(count) * 4);
          fxi::Noise fill(lanes * 100 + count);
          for (auto& v : in) v = static_cast<uint8_t>(fill.Next());
          std::vector<uint8_t> plain = in, got = in;
          fxi::Noise gp(42), gg(42);
          fxi::AddGaussianBytesPlain(plain.data(), static_cast<int>(plain.size()), gp, s[0], s[1]);
          fxi::AddGaussianToBytesOf(got.data(), count, gg, s[0], s[1], lanes);
          for (size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ(got[i], (lanes >> (i % 4) & 1) ? plain[i] : in[i])
                << "lanes " << lanes << " count " << count << " byte " << i << " mean " << s[0] << " sd " << s[1];
          EXPECT_EQ(gg.Next(), gp.Next());
        });
}

}  // namespace

