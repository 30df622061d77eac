#include "effectlib/motion/motion_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "effectlib/framework/memory_allocator.h"
#include "effectlib/motion/smear.h"

namespace effectlib::gaspeth {
namespace {

// A 4-byte image over a vector, filled with one byte value.
struct Picture {
  std::vector<uint8_t> bytes;
  ImageBuffer image;
  Picture(int w, int h, uint8_t fill, int bpp = 4) : bytes(static_cast<size_t>(w) * h * bpp, fill) {
    image.Attach(bytes.data(), w, h, w * bpp, bpp, 0);
  }
  uint8_t* at(int x, int y) { return image.PixelAt(x, y, 0); }
};

// The SSE2 sampler against the plain loop: every pair of weights, over
// pixels of random bytes and of the extremes (0 and 255, where the sums are
// largest), a pixel apart and a stride apart.
TEST(MotionOperations, BilinearSamplerGivesThePlainLoopsBytes) {
  std::vector<uint8_t> random(16 * 2), high(16 * 2, 255), mixed(16 * 2);
  uint32_t state = 12345;
  for (size_t i = 0; i < random.size(); ++i) {
    state = state * 1103515245u + 12345u;
    random[i] = static_cast<uint8_t>(state >> 23);
    mixed[i] = (i & 4) != 0 ? 255 : 0;
  }
  for (const std::vector<uint8_t>* block : {&random, &high, &mixed}) {
    for (int a = 0; a <= 256; ++a) {
      for (int b = 0; b <= 256; b += 3) {
        // Weights from fractions, and beyond both ends.
        const float fx = (a - 1) / 255.0f, fy = (b - 1) / 255.0f;
        uint8_t fast[4], plain[4];
        SampleBilinear(block->data(), 4, fast, fx, fy);
        SampleBilinearPlain(block->data(), 4, plain, fx, fy);
        ASSERT_EQ(std::vector<uint8_t>(fast, fast + 4), std::vector<uint8_t>(plain, plain + 4)) << a << " " << b;
      }
    }
  }
}

// Warp's row, four pixels at a time, against the plain loop: random maps
// and pictures (the picture on a padded stride), every channel order,
// odd widths and the smallest picture, displacements within, far past both
// edges, infinite and NaN (both clamp), and maps of the extreme bytes.
TEST(MotionOperations, DisplacedRowsGiveThePlainLoopsBytes) {
  const struct {
    float c, s, sx, sy;
  } settings[] = {{1.0f, 0.0f, 3.7f, 3.7f},     {0.6f, -0.8f, 21.6f, 43.2f}, {-0.3f, 0.95f, 400.0f, 0.5f},
                  {0.2f, 0.1f, -9.0f, 1e-3f},   {1.0f, 1.0f, INFINITY, -INFINITY}, {0.5f, 0.5f, NAN, 2.0f}};
  const int orders[][3] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}, {3, 2, 1}};
  uint32_t state = 99;
  auto next = [&] { return static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 23); };
  for (auto [w, h] : {std::pair{37, 23}, std::pair{8, 5}, std::pair{2, 2}, std::pair{13, 2}})
    for (int fill = 0; fill < 2; ++fill) {
      const int stride = w * 4 + 12;
      std::vector<uint8_t> picture(static_cast<size_t>(stride) * h), map(static_cast<size_t>(w) * h * 4);
      for (auto& b : picture) b = next();
      for (size_t i = 0; i < map.size(); ++i) map[i] = fill == 0 ? next() : (i / 4 + i) % 3 == 0 ? 0 : 255;
      ImageBuffer source;
      source.Attach(picture.data(), w, h, stride, 4, 0);
      for (const auto& t : settings)
        for (const auto& o : orders) {
          const Displacement d{o[0], o[1], o[2], t.c, t.s, t.sx, t.sy};
          for (int y = 0; y < h; ++y) {
            std::vector<uint8_t> fast(static_cast<size_t>(w) * 4, 1), plain(fast.size(), 2);
            const uint8_t* row = map.data() + static_cast<size_t>(y) * w * 4;
            DisplaceRow(d, row, source, y, w, h, fast.data());
            DisplaceRowPlain(d, row, source, y, w, h, plain.data());
            ASSERT_EQ(fast, plain) << w << "x" << h << " row " << y << " sx " << t.sx << " order " << o[0];
          }
        }
    }
}

TEST(MotionOperations, TentKernels) {
  struct Case {
    int n;
    std::vector<int32_t> taps;
    int sum;
  };
  const Case cases[] = {{1, {1}, 1}, {4, {1, 2, 2, 1}, 6}, {5, {1, 2, 3, 2, 1}, 9}, {6, {1, 2, 3, 3, 2, 1}, 12}};
  for (const Case& c : cases) {
    std::vector<int32_t> taps(static_cast<size_t>(c.n));
    EXPECT_EQ(TentKernel(taps.data(), c.n), c.sum) << c.n;
    EXPECT_EQ(taps, c.taps) << c.n;
  }
}

TEST(MotionOperations, TentBlurCopiesBelowOneTapAndCapsAtAHundred) {
  Picture source(40, 30, 0), out(40, 30, 7);
  for (int y = 0; y < 30; ++y)
    for (int x = 20; x < 40; ++x) source.at(x, y)[0] = source.at(x, y)[1] = source.at(x, y)[2] = 200;
  ASSERT_TRUE(TentBlur(source.image, out.image, 0.9f, 5.0f, nullptr));
  EXPECT_EQ(out.bytes, source.bytes);  // a plain copy, alpha included

  Picture wide(40, 30, 7), capped(40, 30, 7);
  ASSERT_TRUE(TentBlur(source.image, wide.image, 250.0f, 1.0f, nullptr));
  ASSERT_TRUE(TentBlur(source.image, capped.image, 100.0f, 1.0f, nullptr));
  EXPECT_EQ(wide.bytes, capped.bytes);
  // The step is smeared over the whole row, monotonically; alpha is not written.
  EXPECT_GT(wide.at(0, 10)[0], 0);
  EXPECT_LT(wide.at(39, 10)[0], 200);
  for (int x = 1; x < 40; ++x) EXPECT_GE(wide.at(x, 10)[0], wide.at(x - 1, 10)[0]);
  EXPECT_EQ(wide.at(5, 5)[3], 7);
  // A uniform picture stays uniform, also where the border is replicated.
  Picture flat(9, 4, 90), blurred(9, 4, 0);
  ASSERT_TRUE(TentBlur(flat.image, blurred.image, 7.0f, 3.0f, nullptr));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(blurred.at(x, y)[1], 90);
}

// Into a picture of its own the blur runs in one sweep, over itself through
// the bordered copies: both give the same bytes, for kernels wider or taller
// than the picture, pictures too small for the inset, odd and even taps.
TEST(MotionOperations, TentBlurInOneSweepGivesTheBorderedCopiesBytes) {
  uint32_t state = 2024;
  const struct {
    int w, h;
    float sx, sy;
  } cases[] = {{40, 30, 7, 3}, {41, 29, 2, 12}, {17, 9, 100, 1}, {5, 5, 3, 3},    {4, 9, 6, 2},
               {9, 4, 2, 5},   {3, 2, 9, 9},    {1, 1, 2, 2},    {1, 3, 4, 1.5f}, {60, 7, 33.7f, 8.2f}};
  for (const auto& c : cases) {
    Picture source(c.w, c.h, 0);
    for (uint8_t& b : source.bytes) {
      state = state * 1103515245u + 12345u;
      b = static_cast<uint8_t>(state >> 23);
    }
    Picture apart(c.w, c.h, 0), over(c.w, c.h, 0);
    std::copy(source.bytes.begin(), source.bytes.end(), apart.bytes.begin());
    std::copy(source.bytes.begin(), source.bytes.end(), over.bytes.begin());
    ASSERT_TRUE(TentBlur(source.image, apart.image, c.sx, c.sy, nullptr));
    ASSERT_TRUE(TentBlur(over.image, over.image, c.sx, c.sy, nullptr));
    EXPECT_EQ(apart.bytes, over.bytes) << c.w << "x" << c.h << " taps " << c.sx << "x" << c.sy;
  }
}

TEST(MotionOperations, MixImages) {
  struct Case {
    int d, o;
    uint8_t expected;
  };
  // 200 mixed with 100: unequal weights scale both, equal ones average.
  const Case cases[] = {{128, 127, 149}, {300, 255, 150}, {255, 0, 200}, {0, 255, 100}, {-4, 0, 150}};
  for (const Case& c : cases) {
    Picture a(3, 2, 200), b(3, 2, 100);
    ASSERT_TRUE(MixImages(a.image, c.d, c.o, b.image));
    EXPECT_EQ(a.bytes[5], c.expected) << c.d << " " << c.o;
  }
  Picture a(1, 1, 200), b(1, 1, 101);
  ASSERT_TRUE(AverageInto(a.image, b.image));
  EXPECT_EQ(a.bytes[0], 150);  // 150.5 to even
}

TEST(MotionOperations, Samplers) {
  Picture p(2, 2, 255);
  uint8_t out[4];
  SampleBilinear(p.at(0, 0), 2, out, 0.0f, 0.0f);
  EXPECT_EQ(out[0], 253);
  SampleBilinearPerTerm(p.at(0, 0), 2, out, 0.0f, 0.0f);
  EXPECT_EQ(out[3], 253);
  // Halfway between 0 and 200 across: a = 127.
  Picture q(2, 2, 0);
  q.at(1, 0)[0] = q.at(1, 1)[0] = 200;
  SampleBilinear(q.at(0, 0), 2, out, 0.5f, 0.0f);
  EXPECT_EQ(out[0], ((200 * 127) >> 8) * 255 >> 8);
  q.at(0, 1)[1] = 255;
  SampleBilinearPerTerm(q.at(0, 0), 2, out, 0.0f, 1.0f);
  EXPECT_EQ(out[1], (((255 * 255) >> 8) * 255) >> 8);
}

TEST(MotionOperations, WarpClearAndCopyInto) {
  Picture source(16, 8, 60), out(16, 8, 9);
  source.at(3, 2)[0] = 250;
  Mat3 identity;
  Mat3Identity(identity);
  ASSERT_TRUE(WarpAffine(identity, out.image, source.image));
  EXPECT_EQ(out.bytes, source.bytes);
  Picture moved(16, 8, 9);
  ASSERT_TRUE(WarpAffine(Translation(10.0f, 0.0f), moved.image, source.image));
  for (int x = 0; x < 10; ++x) EXPECT_EQ(moved.at(x, 4)[0], 9) << x;
  EXPECT_EQ(moved.at(10, 4)[0], 60);
  EXPECT_FALSE(WarpAffine(Scaling(0.0f), moved.image, source.image));

  Picture rgb(4, 4, 5, 3);
  EXPECT_FALSE(ClearImage(rgb.image));
  EXPECT_EQ(rgb.bytes[0], 5);
  Picture grey(4, 4, 5, 1);
  EXPECT_TRUE(ClearImage(grey.image));
  EXPECT_EQ(grey.bytes[15], 0);

  Picture into(6, 5, 0), small(4, 4, 77);
  ASSERT_TRUE(CopyImageInto(into.image, 10, 3, small.image, 4, 3));
  EXPECT_EQ(into.at(4, 3)[0], 77);
  EXPECT_EQ(into.at(5, 4)[0], 77);
  EXPECT_EQ(into.at(3, 3)[0], 0);
}

// A w x h picture of random bytes in a larger block: rows `pad` bytes
// longer, bottom-up in memory when flipped.
struct Padded {
  std::vector<uint8_t> bytes;
  ImageBuffer image;
  Padded(int w, int h, int pad, bool flipped, uint32_t seed) : bytes(static_cast<size_t>(w * 4 + pad) * h) {
    for (uint8_t& b : bytes) seed = seed * 1103515245u + 12345u, b = static_cast<uint8_t>(seed >> 23);
    const int stride = w * 4 + pad;
    image.Attach(bytes.data() + (flipped ? static_cast<size_t>(stride) * (h - 1) : 0), w, h, flipped ? -stride : stride,
                 4, 0);
  }
};

// Picture to picture against the plain loop in place: the result, and the
// warped picture the plain loop leaves in its partner, for the smears'
// steps (shift, shear, spin, zoom), steps far off the picture, a singular
// step and a huge one, over odd, tiny, padded and bottom-up pictures; on
// one band worker here (the band tests take four).
TEST(MotionOperations, SmearPicturePasses) {
  using Step = Mat3 (*)(float);
  const Step steps[] = {
      [](float s) { return Smear{Smear::kShift, 0.7f, 0, 0}.At(s); },
      [](float s) { return Smear{Smear::kShift, 3.1415927f, 0, 0}.At(s); },
      [](float s) { return Smear{Smear::kShear, 1.3f, 11.5f, 7.25f, 0.01f, -0.02f}.At(s); },
      [](float s) { return Smear{Smear::kSpin, 0, 18.0f, 11.0f}.At(s); },
      [](float s) { return Chain(Translation(-20.0f, -3.0f), Scaling(1.0f + s), Translation(20.0f, 3.0f)); },
      [](float s) { return Chain(Translation(-40.0f, 90.0f), Scaling(1.0f + s), Translation(40.0f, -90.0f)); },
      [](float s) { return Translation(s * 1e6f, -s * 3e5f); },
      [](float s) { return Scaling(s * 1e-7f); },
      [](float s) { return Chain(Rotation(s), Scaling(1e4f * s)); },
  };
  struct Shape {
    int w, h, pad;
    bool flipped;
  };
  const Shape shapes[] = {{37, 23, 0, false}, {36, 17, 12, true}, {1, 1, 0, false}, {2, 5, 4, false}, {9, 1, 0, true}};
  for (const Shape& sh : shapes)
    for (size_t k = 0; k < std::size(steps); ++k)
      for (int count : {0, 1, 2, 5})
        for (float first : {0.37f, 0.015625f}) {
          const int w = sh.w, h = sh.h;
          Padded source(w + 3, h + 2, sh.pad, sh.flipped, 5u + static_cast<uint32_t>(k));
          // The plain loop: a copy stepped in place, its partner the warped picture.
          Padded plain(w, h, 0, false, 1), plain_partner(w, h, 0, false, 2);
          SmearPasses(source.image, w, h, count, first, steps[k], plain.image, plain_partner.image, nullptr, true);
          Padded fast(w, h, sh.pad, false, 3), partner(w, h, 0, sh.flipped, 4), warped(w, h, 8, false, 5);
          const std::vector<uint8_t> warped_before = warped.bytes;
          SmearPasses(source.image, w, h, count, first, steps[k], fast.image, partner.image, &warped.image, false);
          const std::string where = std::to_string(w) + "x" + std::to_string(h) + " step " + std::to_string(k) +
                                    " count " + std::to_string(count) + " first " + std::to_string(first);
          for (int y = 0; y < h; ++y) {
            ASSERT_EQ(0, std::memcmp(fast.image.Row(y), plain.image.Row(y), static_cast<size_t>(w) * 4))
                << where << " row " << y;
            if (count > 0) {
              ASSERT_EQ(0, std::memcmp(warped.image.Row(y), plain_partner.image.Row(y), static_cast<size_t>(w) * 4))
                  << where << " warped row " << y;
            }
          }
          if (count == 0) {
            EXPECT_EQ(warped.bytes, warped_before) << where;
          }
        }
}

// The step refuses pictures that meet and sizes beyond them, writing nothing.
TEST(MotionOperations, WarpMeanRefusesPicturesThatMeet) {
  Padded a(8, 6, 0, false, 1), b(8, 6, 0, false, 2);
  const std::vector<uint8_t> before = b.bytes;
  Mat3 identity;
  Mat3Identity(identity);
  EXPECT_FALSE(WarpMean(identity, a.image, a.image, nullptr, 8, 6));
  EXPECT_FALSE(WarpMean(identity, a.image, b.image, &b.image, 8, 6));
  EXPECT_FALSE(WarpMean(identity, a.image, b.image, nullptr, 9, 6));
  EXPECT_FALSE(WarpMean(identity, a.image, b.image, nullptr, 8, 0));
  ImageBuffer empty;
  EXPECT_FALSE(WarpMean(identity, empty, b.image, nullptr, 8, 6));
  EXPECT_FALSE(WarpMean(identity, a.image, b.image, &empty, 8, 6));
  EXPECT_EQ(b.bytes, before);
  ASSERT_TRUE(WarpMean(identity, a.image, b.image, nullptr, 8, 6));
  EXPECT_EQ(b.bytes, a.bytes);  // the mean of a picture and itself
}

TEST(MotionOperations, MatricesChainLeftToRight) {
  const Mat3 m = Chain(Translation(1.0f, 2.0f), Scaling(2.0f), Rotation(0.0f));
  EXPECT_EQ(m.m[6], 2.0f);
  EXPECT_EQ(m.m[7], 4.0f);
  const Mat3 s = Shearing(0.5f, 0.25f);  // x' = x + 0.5 y, y' = 0.25 x + y
  EXPECT_EQ(s.m[3], 0.5f);
  EXPECT_EQ(s.m[1], 0.25f);
}

TEST(MotionOperations, SineTableAndGenerator) {
  EXPECT_EQ(SineTable(6.2831855f), 0.0f);  // entry 628
  EXPECT_FLOAT_EQ(SineTable(1.5707964f), 1.0f);
  EXPECT_EQ(SineTable(-1.5707964f), SineTable(4.712389f));
  EXPECT_EQ(SineTable(NAN), 0.0f);
  ShakeRandom().Seed(1);
  EXPECT_EQ(ShakeRandom().Next(), 41);
  EXPECT_EQ(TruncToInt(NAN), 0);
  EXPECT_EQ(TruncToInt(-2.7), -2);
  EXPECT_EQ(TruncToInt(1e300), INT32_MAX);
}

}  // namespace
}  // namespace effectlib::gaspeth
