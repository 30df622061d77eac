/*
 * Checks the arithmetic between two images: a mask or one-channel map applied to an image, two
 * colour images combined, and fast 8-bit row routines compared with their plain references.
 * RunMapCases and RunPairCases take a table and an operation, build fresh images for each entry,
 * run the operation in place and compare one pixel. Other tests separate input that is refused
 * with 0 from input that is accepted without a write, and check that a view onto part of a buffer
 * leaves the other rows alone. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/image/combine_rows.h"
#include "mapfx/core/image/image.h"
#include "mapfx/core/image/tests/image_fixture.h"

namespace {

using fxtest::GetPixel;
using fxtest::Make;
using fxtest::SetPixel;
using V = std::vector<int>;

// Unsigned pairs expect the product shifted down by the sample width: (200 x 255) >> 8 = 199.
// Signed images expect both factors halved and a shift of 14, so -2000 with 16384 gives (-1000 x
// 8192) >> 14 = -500.
TEST(Arith, MultiplyMaskByDepth) {
  struct Case {
    int depth, mdepth, s, m, want;
  } cases[] = {
      {8, 8, 200, 255, 199},
      {8, 8, 255, 128, 127},
      {16, 16, 40000, 65535, 39999},
      {IPL_DEPTH_16S, IPL_DEPTH_16S, -2000, 16384, ((-2000 >> 1) * (16384 >> 1)) >> 14},
      {IPL_DEPTH_16S, 16, 1000, 65534, ((1000 >> 1) * (65534 >> 1)) >> 14},
      {IPL_DEPTH_16S, 8, 1000, 200, 1000},  // no formula: left as it was
  };
  for (const Case& c : cases) {
    // The operation overwrites img, so each case needs new images.
    CFxImage img, mask;
    Make(img, 2, 2, CFxImage::Gray, c.depth, c.s);
    Make(mask, 2, 2, CFxImage::Gray, c.mdepth, c.m);
    EXPECT_EQ(img.MultiplyMask(&mask), 1);
    // Reads the last pixel, so a loop that stops short shows up, and reads it in the case's own
    // type so that -500 compares as a negative number.
    int got = iplBytesPerSample(c.depth) == 1 ? *fxtest::Px<uint8_t>(img, 1, 1)
              : c.depth == IPL_DEPTH_16S      ? *fxtest::Px<int16_t>(img, 1, 1)
                                              : *fxtest::Px<uint16_t>(img, 1, 1);
    EXPECT_EQ(got, c.want) << c.depth << " " << c.mdepth;
  }
}

// Each refused call must return 0, and the closing check shows that none of them changed the
// sampled source pixel.
TEST(Arith, TestsBeforeTheWork) {
  CFxImage img, mask, colourMask, dst;
  Make(img, 2, 2, CFxImage::Color, 8, 10);
  Make(mask, 2, 2, CFxImage::Gray, 8, 10);
  Make(colourMask, 2, 2, CFxImage::Color, 8, 10);
  EXPECT_EQ(img.MultiplyMask(&mask), 0);  // source has four channels
  EXPECT_EQ(img.OffsetByMap(&colourMask), 0);
  EXPECT_EQ(img.AddDifference(&mask, 1), 0);
  EXPECT_EQ(img.AddDifference(nullptr, 1), 0);
  Make(dst, 2, 2, CFxImage::Color, 16, 0);
  img.SetDest(&dst);
  EXPECT_EQ(img.OffsetByMap(&mask), 0);  // depths differ
  CFxImage small;
  Make(small, 1, 2, CFxImage::Gray, 8, 10);
  // Without this reset the 16-bit destination would still be set, and its depth mismatch alone
  // could explain the 0 expected for the small map.
  img.SetDest(nullptr);
  EXPECT_EQ(img.OffsetByMap(&small), 0);  // map smaller than the working area
  CFxImage pixelless;
  pixelless.Create(2, 2, CFxImage::Gray, 0, 8);
  EXPECT_EQ(img.ModulateByMap(&pixelless), 0);
  EXPECT_EQ(GetPixel<uint8_t>(img, 1, 1), (V{10, 10, 10, 10}));
}

// One colour pixel through a map operation; the map is one sample.
struct MapCase {
  int depth, mdepth, m;
  V pixel, want;
};

template <typename F>
void RunMapCases(const std::vector<MapCase>& cases, F op) {
  // The image and map are a single pixel, set in full below, so Make needs no fill value here.
  for (const MapCase& c : cases) {
    CFxImage img, map;
    Make(img, 1, 1, CFxImage::Color, c.depth);
    Make(map, 1, 1, CFxImage::Gray, c.mdepth);
    if (iplBytesPerSample(c.depth) == 1) SetPixel<uint8_t>(img, 0, 0, {c.pixel[0], c.pixel[1], c.pixel[2], c.pixel[3]});
    else SetPixel<uint16_t>(img, 0, 0, {c.pixel[0], c.pixel[1], c.pixel[2], c.pixel[3]});
    // Two-byte map samples are written as signed even where the depth is plain 16, because the
    // tables use negative map values there.
    if (iplBytesPerSample(c.mdepth) == 1) SetPixel<uint8_t>(map, 0, 0, {c.m});
    else SetPixel<int16_t>(map, 0, 0, {c.m});
    EXPECT_EQ(op(img, map), 1);
    V got = iplBytesPerSample(c.depth) == 1 ? GetPixel<uint8_t>(img, 0, 0) : GetPixel<uint16_t>(img, 0, 0);
    EXPECT_EQ(got, c.want) << "depth " << c.depth << " map " << c.mdepth << " m " << c.m;
  }
}

// A 16-bit map counts from 0 and an 8-bit map from 128. On 16-bit images 100 adds 100 x 16 = 1600
// and 127 takes away 512; on 8-bit images 160 adds 160 >> 4 = 10 and 130 adds 4. The -1 entry
// expects a step of -1, so the shift rounds down. Sums are clamped and the fourth channel stays.
TEST(Arith, OffsetByMap) {
  RunMapCases({{16, 16, 0, {100, 200, 300, 400}, {100, 200, 300, 400}},
               {16, 16, 100, {100, 65000, 0, 7}, {1700, 65535, 1600, 7}},
               {16, 8, 127, {1000, 200, 0, 7}, {488, 0, 0, 7}},
               {8, 16, -1, {10, 0, 255, 9}, {9, 0, 254, 9}},
               {8, IPL_DEPTH_16S, 160, {10, 250, 0, 9}, {20, 255, 10, 9}},
               {8, 8, 130, {10, 254, 0, 9}, {14, 255, 4, 9}}},
              [](CFxImage& i, CFxImage& m) { return i.OffsetByMap(&m); });
}

// The gain is (m + 2048) / 2048 for a 16-bit map and (2m - 128) / 128 for an 8-bit one, held at
// zero from below: 0 and 128 leave the pixel alone, -3000 and 63 blacken it. 255 gives 382 / 128,
// so 30 becomes 89, while 100 and 200 clamp to 255.
TEST(Arith, ModulateByMap) {
  RunMapCases({{16, 16, 0, {100, 200, 300, 400}, {100, 200, 300, 400}},
               {16, 16, -2048, {100, 200, 300, 400}, {0, 0, 0, 400}},
               {16, 16, -3000, {100, 200, 300, 400}, {0, 0, 0, 400}},
               {16, 16, 2048, {100, 40000, 300, 400}, {200, 65535, 600, 400}},
               {16, 8, 128, {100, 200, 300, 400}, {100, 200, 300, 400}},
               {16, 8, 63, {100, 200, 300, 400}, {0, 0, 0, 400}},
               {8, 16, 0, {100, 200, 30, 40}, {100, 200, 30, 40}},
               {8, 16, -2048, {100, 200, 30, 40}, {0, 0, 0, 40}},
               {8, 16, 2048, {100, 200, 30, 40}, {200, 255, 60, 40}},
               {8, 8, 255, {100, 200, 30, 40}, {255, 255, (382 * 30) >> 7, 40}}},
              [](CFxImage& i, CFxImage& m) { return i.ModulateByMap(&m); });
}

TEST(Arith, LightenDarkenByMap) {
  // The bytes differ so that a swapped channel shows: channel 0 takes the lowest, 0x10, and
  // channel 3 the highest, 0x40.
  const uint32_t k = 0x40302010;
  // On 8-bit images a 16-bit map moves in steps of 16: 15 changes nothing, and 160 gives k a
  // weight of (160 >> 4) + 1 = 11 out of 256, so channel 0 becomes (100 x 245 + 16 x 11) >> 8 =
  // 96. Negative values darken the colours but raise the fourth channel. An 8-bit map runs the
  // other way, 0 giving k in full. One product passes 32 bits, hence the LL.
  RunMapCases({{16, 16, 0, {100, 200, 300, 400}, {100, 200, 300, 400}},
               {16, 16, 4096, {100, 200, 300, 400}, {65535, 65535, 65535, 65535}},
               {16, 16, 5000, {1, 2, 3, 4}, {65535, 65535, 65535, 65535}},
               {16, 16, 1, {0, 65535, 100, 0}, {(65535 * 17) >> 16, static_cast<int>((65535LL * 65519 + 65535 * 17) >> 16),
                                                (100 * 65519 + 65535 * 17) >> 16, (65535 * 17) >> 16}},
               {16, 16, -100, {1000, 2000, 3000, 0}, {(1000 * 63935) >> 16, (2000 * 63935) >> 16,
                                                      (3000 * 63935) >> 16, (65535 * 1601) >> 16}},
               {16, 16, -5000, {1000, 2000, 3000, 0}, {0, 0, 0, 65535}},
               {8, 16, 15, {1, 2, 3, 4}, {1, 2, 3, 4}},
               {8, 16, -1, {100, 200, 255, 0}, {(100 * 254) >> 8, (200 * 254) >> 8, (255 * 254) >> 8, (255 * 2) >> 8}},
               {8, 16, -5000, {100, 200, 255, 0}, {0, 0, 0, (255 * 256) >> 8}},
               {8, 16, 160, {100, 200, 255, 0}, {(100 * 245 + 0x10 * 11) >> 8, (200 * 245 + 0x20 * 11) >> 8,
                                                 (255 * 245 + 0x30 * 11) >> 8, (0x40 * 11) >> 8}},
               {8, 16, 4096, {100, 200, 255, 0}, {0x10, 0x20, 0x30, 0x40}},
               {8, 8, 255, {100, 200, 255, 0}, {(100 * 255 + 0x10) >> 8, (200 * 255 + 0x20) >> 8,
                                                (255 * 255 + 0x30) >> 8, 0x40 >> 8}},
               {8, 8, 0, {100, 200, 255, 0}, {0x10, 0x20, 0x30, 0x40}},
               {16, 8, 0, {100, 200, 255, 0}, {0x2010, 0x4030, 0, 0}}},
              [&](CFxImage& i, CFxImage& m) { return i.LightenDarkenByMap(&m, k); });
}

// Channel 0 of source s and other image o through a combination; alpha comes from the other image.
struct PairCase {
  int depth, s, o, want;
};

template <typename F>
void RunPairCases(const std::vector<PairCase>& cases, F op) {
  for (const PairCase& c : cases) {
    CFxImage img, other;
    Make(img, 3, 2, CFxImage::Color, c.depth, c.s);
    Make(other, 3, 2, CFxImage::Color, c.depth, c.o);
    // Only the other image's last pixel gets 77 as alpha, so finding 77 in the result shows where
    // alpha came from.
    if (iplBytesPerSample(c.depth) == 1) fxtest::Px<uint8_t>(other, 2, 1)[3] = 77;
    else fxtest::Px<uint16_t>(other, 2, 1)[3] = 77;
    EXPECT_EQ(op(img, other), 1);
    V got = iplBytesPerSample(c.depth) == 1 ? GetPixel<uint8_t>(img, 2, 1) : GetPixel<uint16_t>(img, 2, 1);
    // Pixels are read as unsigned and only channel 0 is turned back to signed, so a signed case
    // needs a want of zero or more to match the other two channels.
    if (c.depth == IPL_DEPTH_16S) got[0] = static_cast<int16_t>(got[0]);
    EXPECT_EQ(got, (V{c.want, c.want, c.want, 77})) << "s " << c.s << " o " << c.o;
  }
}

TEST(Arith, DifferenceCombinations) {
  // Thresholds of 100/255 give T = 100 on 8-bit images.
  const float t100 = 100.5f / 255;
  // Gain 1 works as 255 / 256 of the difference, added to the other image: 3000 + ((2000 x 255) >>
  // 8) = 4992, written as 5000 - 8.
  RunPairCases({{8, 100, 150, 150 + ((50 * 255) >> 8)}, {8, 200, 100, 0}, {16, 1000, 3000, 5000 - 8}},
               [](CFxImage& i, CFxImage& o) { return i.AddDifference(&o, 1.0f); });
  // Gain -1 leads back to the source exactly, because the shift rounds down: 200 + ((190 x -255)
  // >> 8) = 200 - 190 = 10.
  RunPairCases({{8, 100, 100, 100}, {8, 50, 100, 50}, {8, 10, 200, 10}},
               [](CFxImage& i, CFxImage& o) { return i.AddDifference(&o, -1.0f); });
  // Only the part of the difference beyond T is added: 100 against 210 differs by 110, so 210 + 10
  // = 220, while a difference of 50 leaves 150 as it is.
  RunPairCases({{8, 100, 150, 150}, {8, 100, 250, 255}, {8, 100, 0, 0}, {8, 100, 230, 255}, {8, 100, 210, 220}},
               [&](CFxImage& i, CFxImage& o) { return i.AddDifferenceCored(&o, t100); });
  // Inside T the other image is drawn back toward the source: a difference of 50 is halved, giving
  // 25. Beyond T the excess is added, 150 + 50 = 200.
  RunPairCases({{8, 0, 50, 25}, {8, 0, 150, 200}, {8, 200, 150, 175}, {8, 100, 0, 0}, {8, 100, 100, 100}},
               [&](CFxImage& i, CFxImage& o) { return i.AddDifferenceSoftCore(&o, t100); });
  RunPairCases({{8, 10, 60, 110}}, [](CFxImage& i, CFxImage& o) { return i.AddDifferenceSoftCore(&o, 0); });
  // Up to T the source stays and from 2T on the other image replaces it. In between the result
  // moves by twice the excess: 0 against 150 gives 2 x 50 = 100, which meets the other image
  // exactly at a difference of 200.
  RunPairCases({{8, 0, 100, 0}, {8, 150, 50, 150}, {8, 0, 200, 200}, {8, 0, 250, 250}, {8, 250, 0, 0},
                {8, 0, 150, 100}, {8, 200, 50, 100}},
               [&](CFxImage& i, CFxImage& o) { return i.SubtractDifferenceFolded(&o, t100); });
  // Only a darker other image acts, and the step is cut before it is subtracted: 200 - ((100 x
  // 255) >> 8) = 101.
  RunPairCases({{8, 200, 100, 101}, {8, 100, 200, 100}, {16, 60000, 0, 60000 - 59765}},
               [](CFxImage& i, CFxImage& o) { return i.DarkenToward(&o, 1.0f); });
  RunPairCases({{8, 100, 200, 199}, {8, 200, 100, 200}},
               [](CFxImage& i, CFxImage& o) { return i.LightenToward(&o, 1.0f); });
  RunPairCases({{8, 100, 100, 100}, {8, 100, 200, 100}}, [](CFxImage& i, CFxImage& o) { return i.LightenToward(&o, 0); });
  // The offset is half of the depth's full range, truncated: 127, 32767, or 16383 for signed
  // samples. The difference rounds down before it is added, so 150 against 100 gives -50 + 127 =
  // 77.
  RunPairCases({{8, 100, 150, 49 + 127}, {8, 150, 100, 77}, {16, 0, 1000, 996 + 32767},
                {IPL_DEPTH_16S, -1000, 1000, ((2000 * 255) >> 8) + 16383}},
               [](CFxImage& i, CFxImage& o) { return i.ScaleDifference(&o, 1.0f, 0.5f); });
}

// Unlike a gray second image, which is refused with 0, a colour one of another sample size returns
// 1 and leaves the pixels alone.
TEST(Arith, SecondImageOfAnotherSampleSizeWritesNothing) {
  CFxImage img, other;
  Make(img, 2, 2, CFxImage::Color, 8, 9);
  Make(other, 2, 2, CFxImage::Color, 16, 1000);
  EXPECT_EQ(img.AddDifference(&other, 1), 1);
  EXPECT_EQ(GetPixel<uint8_t>(img, 1, 1), (V{9, 9, 9, 9}));
}

TEST(Arith, ExtremeAmountsDoNotOverflow) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float big = 3e38f;
  // Only the return values are checked, as the case is about conversions and products that would
  // overflow, not about the resulting pixels.
  for (float a : {nan, big, -big}) {
    CFxImage img, other;
    Make(img, 2, 2, CFxImage::Color, 16, 100);
    Make(other, 2, 2, CFxImage::Color, 16, 60000);
    EXPECT_EQ(img.AddDifference(&other, a), 1);
    EXPECT_EQ(img.ScaleDifference(&other, a, a), 1);
    EXPECT_EQ(img.AddDifferenceSoftCore(&other, a), 1);
    EXPECT_EQ(img.LightenToward(&other, a), 1);
  }
}

TEST(Arith, FieldViewTouchesOnlyItsRows) {
  // A field of a 4-row frame: rows 1 and 3 through a step of two rows.
  std::vector<uint8_t> frame(4 * 8, 50), mapRows(4 * 8, 255);
  CFxImage field, mask;
  // Starting 8 bytes in with a step of 16 reaches rows 1 and 3 of the 8-byte rows. They become (50
  // x 255) >> 8 = 49, and rows 0 and 2 must keep 50.
  field.Attach(8, 2, frame.data() + 8, 16, CFxImage::Gray, 0, 8);
  mask.Attach(8, 2, mapRows.data(), 16, CFxImage::Gray, 0, 8);
  EXPECT_EQ(field.MultiplyMask(&mask), 1);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(frame[y * 8 + 3], y % 2 ? 49 : 50) << y;
}

// The fast difference rows against the plain per-sample steps: both forms,
// gains and offsets at the 32-bit bounds and past them (not taken, nothing
// written), the destination apart or over either input.
TEST(ColourArithmetic, FastDifferenceRowsMatchThePlainSteps) {
  uint32_t seed = 4;
  auto bytes = [&seed](size_t n) { return fxtest::RandomBytes(seed, n); };
  for (bool scale : {false, true})
    for (int a : {256, -256, 0, 77, 1 << 22, -(1 << 22), (1 << 22) + 1})
      for (int t : {0, 128, -300, 1 << 30, (1 << 30) + 1})
        for (int width : {1, 3, 4, 7, 64})
          for (int over = 0; over < 3; ++over) {
            const size_t n = 4 * static_cast<size_t>(width);
            const std::vector<uint8_t> src = bytes(n), other = bytes(n);
            std::vector<uint8_t> want(n, 0x5A), s = src, o = other, apart(n, 0x5A);
            // The reference reads the untouched inputs, since the fast row below may write over
            // its own copies s or o.
            fxcombine::reference::DifferenceRow8({src.data(), other.data(), want.data(), width}, scale, a, t);
            uint8_t* d = over == 0 ? apart.data() : over == 1 ? s.data() : o.data();
            const bool taken = fxcombine::DifferenceRow8({s.data(), o.data(), d, width}, scale, a, t);
            // At these limits 255 x 2^22 + 2^30 = 2143289344 is still below 2^31. The loops above
            // also try one step past each limit.
            const bool fits = a >= -(1 << 22) && a <= (1 << 22) && t >= -(1 << 30) && t <= (1 << 30);
            EXPECT_EQ(taken, fits) << a << " " << t;
            const std::vector<uint8_t> got(d, d + n);
            if (taken) {
              EXPECT_EQ(got, want) << scale << " " << a << " " << t << " " << width << " " << over;
            } else {
              // A row that is not taken must leave the destination as it was, whichever buffer
              // that is.
              EXPECT_EQ(got, over == 0 ? std::vector<uint8_t>(n, 0x5A) : over == 1 ? src : other);
            }
          }
}

// The fast map rows against the plain per-pixel steps: every short width,
// map values at each step's bounds and over the whole 16-bit range, random
// colours, in place and apart.
TEST(ColourArithmetic, FastLightenDarkenRowsMatchThePlainSteps) {
  uint32_t seed = 31;
  const int16_t bounds[] = {-32768, -4097, -4081, -4080, -4079, -17, -16, -15, -1, 0, 1, 15, 16, 17, 31, 4079,
                            4080, 4095, 4096, 4097, 32767};
  for (int width : {1, 2, 3, 4, 5, 7, 8, 9, 13, 21, 64}) {
    const size_t n = 4 * static_cast<size_t>(width);
    const std::vector<uint8_t> src = fxtest::RandomBytes(seed, n), raw = fxtest::RandomBytes(seed, 2 * n + 4);
    std::vector<int16_t> map(static_cast<size_t>(width));
    // Odd columns take values from the bounds list and even ones random 16-bit values, so both
    // kinds meet within one group of pixels.
    for (int x = 0; x < width; ++x)
      map[x] = x % 2 ? bounds[(raw[x] + width) % (sizeof bounds / sizeof bounds[0])]
                     : static_cast<int16_t>(raw[2 * x] | (raw[2 * x + 1] << 8));
    const int k[4] = {raw[n], raw[n + 1], raw[n + 2], raw[n + 3]};
    // The four spare bytes of 0x5A behind each row expose a write past its end. The in-place row
    // has none, so it is compared over n bytes only.
    std::vector<uint8_t> want(n + 4, 0x5A), apart(n + 4, 0x5A), inPlace = src;
    fxcombine::reference::LightenDarkenRow8({src.data(), map.data(), want.data(), width}, k);
    fxcombine::LightenDarkenRow8({src.data(), map.data(), apart.data(), width}, k);
    fxcombine::LightenDarkenRow8({inPlace.data(), map.data(), inPlace.data(), width}, k);
    EXPECT_EQ(apart, want) << width;
    EXPECT_EQ(inPlace, std::vector<uint8_t>(want.begin(), want.begin() + static_cast<ptrdiff_t>(n))) << width;
  }
}

}  // namespace
