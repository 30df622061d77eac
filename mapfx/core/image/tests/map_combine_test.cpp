#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/image/combine_rows.h"
#include "mapfx/core/image/image.h"
#include "mapfx/core/image/laplacian_rows.h"
#include "mapfx/core/image/tests/image_fixture.h"
#include "mapfx/core/kernels/tests/workers.h"
#include "platform/imaging/tests/vector_paths.h"

namespace {

using fxtest::GetPixel;
using fxtest::Make;
using fxtest::SetPixel;
using V = std::vector<int>;

struct ToneCase {
  int depth;
  unsigned mode;
  float amount;
  int v, m, want;
};

TEST(CombineWithMap, OneChannelTable) {
  ToneCase cases[] = {
      {8, 0, 1, 255, 255, 1},        // A = 255 subtracts 254
      {8, 3, 0, 77, 200, 77},        {8, 5, 0, 77, 200, 77}, {8, 1, 0, 77, 200, 77},
      {8, 4, 1, 255, 255, 255},      // white stays white
      {8, 2, 1, 0, 255, 0},          // black stays black
      {8, 2, 1, 200, 255, 200 - ((254 * 200) >> 8)},
      {8, 1, 1, 100, 255, 100 + ((127 * 255) >> 8)},
      {8, 1, -1, 100, 200, 100 + ((72 * -255) >> 8)},  // negative amount reverses
      {8, 3, 1, 100, 255, (100 * 254) >> 7}, {8, 5, 1, 100, 0, 0},
      {16, 0, 1, 65535, 65535, 65535 - ((65535 * 255) >> 8)},
      {16, 2, 1, 40000, 65535, 40000 - ((((65535 * 255) >> 10) * 40000) >> 14)},
      {16, 3, 0, 1234, 9, 1234},     {16, 4, 0.5f, 65535, 1000, 65535},
      {16, 5, 1, 60000, 32768, 60000},
  };
  for (const ToneCase& c : cases) {
    CFxImage img, map;
    Make(img, 2, 2, CFxImage::Gray, c.depth, c.v);
    Make(map, 2, 2, CFxImage::Gray, c.depth, c.m);
    ASSERT_EQ(img.CombineWithMap(&map, c.mode, c.amount, 0, 1, 0, 0, 0, 0), 1);
    int got = c.depth == 8 ? *fxtest::Px<uint8_t>(img, 1, 1) : *fxtest::Px<uint16_t>(img, 1, 1);
    EXPECT_EQ(got, c.want) << "mode " << c.mode << " v " << c.v << " m " << c.m;
  }
}

TEST(CombineWithMap, ColourLayoutsAndAlphaRule) {
  CFxImage img, gray, colour;
  Make(img, 1, 1, CFxImage::Color, 8);
  Make(gray, 1, 1, CFxImage::Gray, 8, 255);
  // Mode 0 with the alpha flag: alpha driven to 0 blacks every colour channel.
  SetPixel<uint8_t>(img, 0, 0, {100, 150, 200, 200});
  ASSERT_EQ(img.CombineWithMap(&gray, 0, 1, 0, 0, 1, 0, 0, 1), 1);
  EXPECT_EQ(GetPixel<uint8_t>(img, 0, 0), (V{0, 0, 0, 0}));
  // Without the alpha flag: flagged channels only, alpha copied.
  SetPixel<uint8_t>(img, 0, 0, {100, 150, 200, 200});
  *fxtest::Px<uint8_t>(gray, 0, 0) = 100;
  ASSERT_EQ(img.CombineWithMap(&gray, 0, 1, 0, 0, 1, 0, 1, 0), 1);
  int d = (100 * 255) >> 8;
  EXPECT_EQ(GetPixel<uint8_t>(img, 0, 0), (V{100 - d, 150, 200 - d, 200}));
  // Mode 2 with a gray map: one term from the brightest channel.
  SetPixel<uint8_t>(img, 0, 0, {100, 150, 200, 200});
  ASSERT_EQ(img.CombineWithMap(&gray, 2, 1, 0, 0, 1, 1, 1, 0), 1);
  int t = (200 * ((100 * 255) >> 8)) >> 8;
  EXPECT_EQ(GetPixel<uint8_t>(img, 0, 0), (V{100 - t, 150 - t, 200 - t, 200}));
  // Colour map: channel k by map channel k.
  Make(colour, 1, 1, CFxImage::Color, 8);
  SetPixel<uint8_t>(colour, 0, 0, {0, 128, 255, 0});
  SetPixel<uint8_t>(img, 0, 0, {100, 100, 100, 50});
  ASSERT_EQ(img.CombineWithMap(&colour, 1, 1, 0, 0, 1, 1, 1, 0), 1);
  EXPECT_EQ(GetPixel<uint8_t>(img, 0, 0), (V{0, 100, 100 + ((127 * 255) >> 8), 50}));
}

TEST(CombineWithMap, Tests) {
  CFxImage img, map16, gray1, colour;
  Make(img, 2, 2, CFxImage::Gray, 8, 5);
  Make(map16, 2, 2, CFxImage::Gray, 16, 5);
  Make(colour, 2, 2, CFxImage::Color, 8, 5);
  EXPECT_EQ(img.CombineWithMap(&map16, 0, 1, 0, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(img.CombineWithMap(&colour, 0, 1, 0, 0, 1, 1, 1, 1), 0);  // colour map, one channel
  EXPECT_EQ(img.CombineWithMap(nullptr, 0, 1, 0, 0, 1, 1, 1, 1), 0);
  Make(gray1, 2, 2, CFxImage::Gray, 8, 200);
  EXPECT_EQ(img.CombineWithMap(&gray1, 6, 1, 0, 0, 1, 1, 1, 1), 1);
  EXPECT_EQ(*fxtest::Px<uint8_t>(img, 1, 1), 5);
  EXPECT_EQ(img.CombineWithMap(&gray1, 0, 3e38f, 0, 0, 1, 1, 1, 1), 1);
  EXPECT_EQ(*fxtest::Px<uint8_t>(img, 1, 1), 0);
}

TEST(WarpChannels, FoldGainsOffsetsAndMap) {
  struct Case {
    double gain, offset;
    int v, want;
  } cases[] = {{1, 0, 200, 200}, {2, 0, 200, 111}, {1, 0.5, 10, 245}, {1, 1.0, 77, 77}, {-1, 0, 10, 9}};
  for (const Case& c : cases) {
    CFxImage img;
    Make(img, 2, 1, CFxImage::Color, 8, c.v);
    ASSERT_EQ(img.WarpChannels(c.gain, c.offset, c.gain, c.offset, c.gain, c.offset, 1, 0, nullptr, 0), 1);
    EXPECT_EQ(GetPixel<uint8_t>(img, 1, 0), (V{c.want, c.want, c.want, c.v})) << c.gain << " " << c.offset;
  }
  CFxImage wide;
  Make(wide, 1, 1, CFxImage::Gray, 16, 40000);
  ASSERT_EQ(wide.WarpChannels(2, 0, 0, 0, 0, 0, 0, 0, nullptr, 0), 1);
  EXPECT_EQ(*fxtest::Px<uint16_t>(wide, 0, 0), 131071 - 80000);
  // Map value 0: gain 1 and no offset; 4096: the full gain and offset.
  CFxImage img, map;
  Make(img, 2, 1, CFxImage::Color, 8, 100);
  Make(map, 2, 1, CFxImage::Gray, IPL_DEPTH_16S, 0);
  *fxtest::Px<int16_t>(map, 1, 0) = 4096;
  ASSERT_EQ(img.WarpChannels(2, 0.25, 2, 0.25, 2, 0.25, 1, 0.5, &map, 3), 1);
  EXPECT_EQ(GetPixel<uint8_t>(img, 0, 0), (V{100, 100, 100, 100}));
  EXPECT_EQ(GetPixel<uint8_t>(img, 1, 0), (V{511 - 328, 511 - 328, 511 - 328, 100}));
  CFxImage bad;
  Make(bad, 2, 1, CFxImage::Gray, 8, 1);
  EXPECT_EQ(img.WarpChannels(1, 0, 1, 0, 1, 0, 1, 0, &bad, 3), 0);
  CFxImage s8;
  Make(s8, 2, 1, CFxImage::Color, IPL_DEPTH_8S, 1);
  EXPECT_EQ(s8.WarpChannels(1, 0, 1, 0, 1, 0, 1, 0, nullptr, 0), 0);
}

TEST(LaplacianBlend, NeutralAndWeights) {
  CFxImage img, out, weights, blended;
  Make(img, 12, 10, CFxImage::Color, 8);
  fxtest::Noise(img, 5);
  Make(out, 12, 10, CFxImage::Color, 8);
  out.SetSource(&img);
  // The temporaries read the working image's own pixels: work on img itself.
  img.SetDest(&out);
  ASSERT_EQ(img.LaplacianBlend(0, 0), 1);
  EXPECT_EQ(fxtest::Bytes(out), fxtest::Bytes(img));
  Make(weights, 12, 10, CFxImage::Color, 8);
  img.SetDest(&weights);
  ASSERT_EQ(img.LaplacianBlend(1, 0.0001f), 1);
  Make(blended, 12, 10, CFxImage::Color, 8);
  img.SetDest(&blended);
  ASSERT_EQ(img.LaplacianBlend(1, -0.0001f), 1);
  int nonzero = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      V w = GetPixel<uint8_t>(weights, x, y), s = GetPixel<uint8_t>(img, x, y), b = GetPixel<uint8_t>(blended, x, y);
      EXPECT_EQ(w[3], s[3]);
      for (int k = 0; k < 3; ++k) {
        nonzero += w[k] != 0;
        if (w[k] == 0) {
          EXPECT_EQ(b[k], s[k]);
        }
      }
    }
  EXPECT_GT(nonzero, 0);
  CFxImage empty;
  EXPECT_EQ(empty.LaplacianBlend(1, 1), 0);
}

// The fast map shift rows against the plain steps: both modes, every choice
// of colour channels, amounts at the 32-bit bound and past it, alpha flagged
// or another mode (not taken, nothing written), in place and apart.
TEST(CombineWithMap, FastShiftRowsMatchThePlainSteps) {
  uint32_t seed = 8;
  auto bytes = [&seed](size_t n) { return fxtest::RandomBytes(seed, n); };
  const int64_t amounts[] = {255, -1020, 1, 0, 1 << 22, -(1 << 22), (1 << 22) + 1, 4 << 20};
  for (unsigned mode : {0u, 1u, 2u})
    for (int f = 0; f < 16; ++f)
      for (int64_t a : amounts)
        for (int width : {1, 3, 4, 5, 9, 64}) {
          const bool flags[4] = {(f & 1) != 0, (f & 2) != 0, (f & 4) != 0, (f & 8) != 0};
          const size_t n = 4 * static_cast<size_t>(width);
          const std::vector<uint8_t> src = bytes(n), map = bytes(n);
          std::vector<uint8_t> want(n, 0x5A), apart(n, 0x5A), inPlace = src;
          fxcombine::reference::ShiftRow8({src.data(), map.data(), want.data(), width}, mode, a, flags);
          const bool taken = fxcombine::ShiftRow8({src.data(), map.data(), apart.data(), width}, mode, a, flags);
          EXPECT_EQ(fxcombine::ShiftRow8({inPlace.data(), map.data(), inPlace.data(), width}, mode, a, flags), taken);
          const bool fits = mode <= 1 && !flags[3] && a >= -(1 << 22) && a <= (1 << 22);
          EXPECT_EQ(taken, fits) << mode << " " << f << " " << a;
          if (taken) {
            EXPECT_EQ(apart, want) << mode << " " << f << " " << a << " " << width;
            EXPECT_EQ(inPlace, want) << mode << " " << f << " " << a << " " << width;
          } else {
            EXPECT_EQ(apart, std::vector<uint8_t>(n, 0x5A));
            EXPECT_EQ(inPlace, src);
          }
        }
}

// The fast row against the plain one on every path: random samples, every
// short width, in place and apart, amounts at the 32-bit bounds and past them.
TEST(LaplacianBlend, FastRowsMatchThePlainLoop) {
  struct Amounts {
    int64_t a, c;
  } amounts[] = {{65025, -520455}, {0, 0}, {1, -1}, {-65025, -260100}, {262144, -(int64_t{1} << 30)},
                 {-262144, -(int64_t{1} << 30)}, {262145, -7}, {300, -(int64_t{1} << 30) - 1}, {16777216, -16777216}};
  uint32_t seed = 5;
  auto bytes = [&seed](size_t n) { return fxtest::RandomBytes(seed, n); };
  fxi::testing::OnEveryPath([&] {
    for (const Amounts& m : amounts)
      for (bool weightsOnly : {false, true})
        for (int width : {1, 2, 3, 4, 5, 7, 8, 9, 13, 17, 64}) {
          const size_t n = 4 * static_cast<size_t>(width);
          const std::vector<uint8_t> s = bytes(n), b = bytes(n), l = bytes(n), g = bytes(n);
          std::vector<uint8_t> want(n + 4, 0x5A), apart(n + 4, 0x5A), inPlace = s;
          const auto row = [&](uint8_t* d, const uint8_t* src) {
            return fxlaplace::Row{src, b.data(), reinterpret_cast<const int8_t*>(l.data()), g.data(), d, width};
          };
          fxlaplace::reference::BlendRow(row(want.data(), s.data()), m.a, m.c, weightsOnly);
          fxlaplace::BlendRow(row(apart.data(), s.data()), m.a, m.c, weightsOnly);
          fxlaplace::BlendRow(row(inPlace.data(), inPlace.data()), m.a, m.c, weightsOnly);
          EXPECT_EQ(apart, want) << m.a << " " << m.c << " " << weightsOnly << " " << width;
          EXPECT_EQ(inPlace, std::vector<uint8_t>(want.begin(), want.begin() + static_cast<ptrdiff_t>(n)))
              << m.a << " " << m.c << " " << weightsOnly << " " << width;
        }
  });
}

// The Laplacian and spread rows against their plain loops: random rows of
// every short width and some longer ones, the samples' full range.
TEST(LaplacianBlend, FastLaplacianAndSpreadRowsMatchThePlainLoops) {
  uint32_t seed = 29;
  for (int width : {1, 2, 3, 4, 5, 6, 7, 9, 16, 33, 64}) {
    const size_t n = 4 * static_cast<size_t>(width);
    const std::vector<uint8_t> up = fxtest::RandomBytes(seed, n), mid = fxtest::RandomBytes(seed, n),
                               down = fxtest::RandomBytes(seed, n);
    std::vector<int8_t> want(n + 8, 0x5A), got(n + 8, 0x5A);
    fxlaplace::reference::LaplacianRow(up.data(), mid.data(), down.data(), want.data(), width);
    fxlaplace::LaplacianRow(up.data(), mid.data(), down.data(), got.data(), width);
    EXPECT_EQ(got, want) << width;
    std::vector<uint8_t> spread(n + 8, 0x5A), plain(n + 8, 0x5A);
    fxlaplace::reference::SpreadRow(up.data(), mid.data(), down.data(), plain.data(), width);
    fxlaplace::SpreadRow(up.data(), mid.data(), down.data(), spread.data(), width);
    EXPECT_EQ(spread, plain) << width;
  }
}

// The blend in strips against its whole-image passes, on 1, 4 and 8
// workers: random pictures of odd and short sizes (one strip, a strip and
// a row, many strips), in place, into a separate image, reading a bound
// source other than the working image, and in place on one field of a
// frame (rows two apart, scaled as a field, so the box is a copy); the
// amounts of the effects, weights only, a zero amount.
class LaplacianStrips : public fxtest::WithWorkers {};

TEST_F(LaplacianStrips, GiveTheBytesOfTheWholeImagePasses) {
  struct Amount {
    float amount, bias;
  } amounts[] = {{255.0f, -2.001f}, {90.0f, 1.0f}, {0, 0}, {40.5f, -0.3f}};
  enum Layout { kInPlace, kApart, kOtherSource, kField };
  uint32_t seed = 17;
  for (const auto& [w, h] : {std::pair{1, 1}, {3, 2}, {37, 9}, {61, 8}, {19, 33}, {2, 17}, {64, 70}})
    for (const Amount& m : amounts)
      for (Layout layout : {kInPlace, kApart, kOtherSource, kField}) {
        const size_t row = 4 * static_cast<size_t>(w);
        const std::vector<uint8_t> picture = fxtest::RandomBytes(seed, 2 * row * h), other = fxtest::RandomBytes(seed, row * h);
        const auto render = [&](bool strips, int workers) {
          Workers(workers);
          std::vector<uint8_t> frame = picture, second = other, out(row * h, 0x5A);
          CFxImage img, src, dst;
          if (layout == kField) {
            img.Attach(w, h, frame.data() + row, static_cast<int>(2 * row), CFxImage::Color, 0, 8);
            img.SetScale(0x8000, 1);
          } else {
            img.Attach(w, h, frame.data(), static_cast<int>(row), CFxImage::Color, 0, 8);
          }
          if (layout == kApart || layout == kOtherSource) {
            dst.Attach(w, h, out.data(), static_cast<int>(row), CFxImage::Color, 0, 8);
            img.SetDest(&dst);
          }
          if (layout == kOtherSource) {
            src.Attach(w, h, second.data(), static_cast<int>(row), CFxImage::Color, 0, 8);
            img.SetSource(&src);
          }
          EXPECT_EQ(strips ? img.LaplacianBlend(m.amount, m.bias) : img.LaplacianBlendByPasses(m.amount, m.bias), 1);
          frame.insert(frame.end(), out.begin(), out.end());
          return frame;
        };
        const std::vector<uint8_t> want = render(false, 1);
        for (int workers : {1, 4, 8})
          EXPECT_EQ(render(true, workers), want) << w << " x " << h << ", amount " << m.amount << " bias " << m.bias
                                                 << ", layout " << layout << ", workers " << workers;
      }
}

}  // namespace
