/*
 * Pins the lens's pixel arithmetic to worked values on tiny pictures, then draws random ones on
 * each sampler path and demands the plain path's bytes. Buffers hold four bytes a pixel, alpha
 * first, then red, green and blue, so in an unpadded buffer pixel (x, y) starts at byte (y * w +
 * x) * 4. The kernels take their mode from a render state and their factors, origin and tints from
 * RefractArgs; a test sets both before it draws. The choice of wide vectors is a switch outside
 * that state, so the comparison helper sets it for each path and turns it back on afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lens/edge_coverage.h"
#include "lens/lens_kernels.h"
#include "platform/imaging/simd.h"

namespace fx::lens {
namespace {

// A w x h work buffer whose pixel (x, y) has alpha 255 and colours derived
// from its place.
std::vector<uint8_t> Ramp(int w, int h) {
  // The bytes start at zero and the loops then fill all four of each pixel.
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &v[(y * w + x) * 4];
      p[0] = 255;
      // Each colour follows the position in its own way, red by x and y, green by y alone and blue
      // by x alone, so a sample taken from a wrong neighbour or channel tends to show. The casts
      // wrap past 255: blue is 247 at x = 4, but 307 at x = 5 would be stored as 51. The pictures
      // here stay at 5 x 5 or less, where nothing wraps.
      p[1] = static_cast<uint8_t>(10 + 30 * x + 5 * y);
      p[2] = static_cast<uint8_t>(200 - 20 * y);
      p[3] = static_cast<uint8_t>(60 * x + 7);
    }
  return v;
}

// Only the mode is set. Other fields keep their defaults, so a test that depends on the centre
// fractions or the plain sampler must set them itself.
LensRenderState StateIn(int mode) {
  LensRenderState s;
  s.renderMode = mode;
  return s;
}

TEST(SampleSource8, WeightsAtAnExactPixelAndAtTheCentreOfFour) {
  const int w = 3, h = 3;
  auto src = Ramp(w, h);
  uint8_t dst[4] = {};
  auto at = [&](int x, int y, int ch) { return static_cast<double>(src[(y * w + x) * 4 + ch]); };
  // The sampler also returns the byte offset of the pixel it started from, here (1 * 3 + 1) * 4 =
  // 16.
  int base = SampleSource8(1, 1, kChannelRed, w, h, w * 4, dst, src.data(), 0, 0);
  EXPECT_EQ(base, (1 * w + 1) * 4);
  // At whole coordinates the pixel weighs 4/6, its right and lower neighbours 1/6 each, and the
  // diagonal one nothing. With reds 45, 75 and 50 that is 30 + 12.5 + 8.33 = 50.83, cut to 50.
  EXPECT_EQ(dst[kChannelRed], static_cast<int>(at(1, 1, 1) * 4 / 6 + at(2, 1, 1) / 6 + at(1, 2, 1) / 6));
  SampleSource8(0.5, 0.5, kChannelBlue, w, h, w * 4, dst, src.data(), 0, 0);
  const double mean = (at(0, 0, 3) + at(1, 0, 3) + at(0, 1, 3) + at(1, 1, 3)) / 4;
  // The four blues are 7, 67, 7 and 67, with a mean of 37. The tolerance of 1 leaves room for a
  // sum just short of 37 that truncates to 36.
  EXPECT_NEAR(dst[kChannelBlue], mean, 1.0);
  // The last column and row blend with themselves.
  SampleSource8(2, 2, kChannelGreen, w, h, w * 4, dst, src.data(), 0, 0);
  EXPECT_EQ(dst[kChannelGreen], at(2, 2, 2));
  // -0.25 reads like +0.25; the add is applied and clamped.
  uint8_t a[4], b[4];
  // Both arrays start uninitialised, so only the channel just sampled may be compared.
  SampleSource8(-0.25, 0, kChannelRed, w, h, w * 4, a, src.data(), 0, 0);
  SampleSource8(0.25, 0, kChannelRed, w, h, w * 4, b, src.data(), 0, 0);
  EXPECT_EQ(a[kChannelRed], b[kChannelRed]);
  SampleSource8(1, 1, kChannelRed, w, h, w * 4, a, src.data(), 0, 1000);
  EXPECT_EQ(a[kChannelRed], 255);
  SampleSource8(1, 1, kChannelRed, w, h, w * 4, a, src.data(), 0, -1000);
  EXPECT_EQ(a[kChannelRed], 0);
}

TEST(RefractPixel, UnitFactorsAndNeutralTintByMode) {
  const int w = 4, h = 3;
  auto src = Ramp(w, h);
  RefractArgs args;  // k = 1, add 0 (glass 0x7F7F7F)
  args.originX = 1;
  args.originY = 1;
  for (int mode : {LensModeNearest, LensModeTintOnly}) {
    std::vector<uint8_t> dst(src.size(), 0);
    LensRenderState st = StateIn(mode);
    // With factor 1 the distance from the origin is unchanged, so each pixel reads itself and the
    // whole picture must come back, alpha included.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) RefractPixel(st, args, x, y, w, h, w * 4, dst.data(), src.data());
    EXPECT_EQ(dst, src) << mode;
  }
  // Filtered: the 4/6, 1/6, 1/6 blend of the pixel and its right and lower
  // neighbours, not a copy.
  LensRenderState st = StateIn(LensModeFiltered);
  std::vector<uint8_t> dst(src.size(), 0);
  RefractPixel(st, args, 1, 1, w, h, w * 4, dst.data(), src.data());
  uint8_t expect[4] = {};
  // The expected colours come from the sampler itself, so this checks the position and channels
  // passed to it; its weights are checked in the test above.
  for (int ch = 1; ch < 4; ++ch) SampleSource8(1, 1, ch, w, h, w * 4, expect, src.data(), 0, 0);
  for (int ch = 1; ch < 4; ++ch) EXPECT_EQ(dst[(w + 1) * 4 + ch], expect[ch]);
  // Without this a plain copy could go unnoticed: filtered red is 50 here, while the source holds
  // 45.
  EXPECT_NE(dst[(w + 1) * 4 + 1], src[(w + 1) * 4 + 1]);
  EXPECT_EQ(dst[(w + 1) * 4], 255);
  // Outside the frame nothing is written.
  std::vector<uint8_t> before = dst;
  // One step beyond each side. Without a bounds check x = w would still land inside the buffer, on
  // pixel (0, 1), so only comparing the bytes can reveal it.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {w, 0}, {0, h}})
    RefractPixel(st, args, x, y, w, h, w * 4, dst.data(), src.data());
  EXPECT_EQ(dst, before);
}

TEST(RefractPixel, TintOffsetsAndAlpha) {
  const int w = 2, h = 2;
  std::vector<uint8_t> src(w * h * 4);
  // All pixels are alike, so neither the position nor the filter can change the colour read, and
  // the results show the tint arithmetic alone.
  for (size_t i = 0; i < src.size(); i += 4) {
    src[i] = 100;  // alpha
    src[i + 1] = 50;
    src[i + 2] = 200;
    src[i + 3] = 100;
  }
  RefractArgs glass;  // 0xFF0000: blue +128, red and green -127
  glass.addR = 0x00 - 127;
  glass.addG = 0x00 - 127;
  glass.addB = 0xFF - 127;
  for (int mode : {LensModeNearest, LensModeTintOnly, LensModeFiltered}) {
    std::vector<uint8_t> dst(src.size(), 0);
    LensRenderState st = StateIn(mode);
    RefractPixel(st, glass, 0, 0, w, h, w * 4, dst.data(), src.data());
    // 50 - 127 = -77 is clamped to 0 and must not wrap to 179.
    EXPECT_EQ(dst[1], 0) << mode;
    // The normalised filter weights sum 200 to 199.99999999999997.
    EXPECT_EQ(dst[2], mode == LensModeFiltered ? 72 : 73) << mode;
    EXPECT_EQ(dst[3], 228) << mode;
    EXPECT_EQ(dst[0], 228) << mode;  // 100 + max |add|
  }
  // Silhouette: the glass bytes themselves; alpha raised to at least them.
  LensRenderState st = StateIn(LensModeSilhouette);
  // Source alpha is 100, yet the wanted alpha is 1: in this mode the target's alpha of 0 is raised
  // to the glass bytes and the source does not enter.
  RefractArgs preview;
  preview.addR = preview.addG = preview.addB = 1;
  std::vector<uint8_t> dst(src.size(), 0);
  RefractPixel(st, preview, 1, 1, w, h, w * 4, dst.data(), src.data());
  const uint8_t want[4] = {1, 1, 1, 1};
  EXPECT_EQ(std::memcmp(&dst[12], want, 4), 0);
}

TEST(RefractPixel, NearestSamplesAboutTheTruncatedOrigin) {
  const int w = 5, h = 5;
  auto src = Ramp(w, h);
  LensRenderState st = StateIn(LensModeNearest);
  st.centerFracX = 0.7;  // ignored by the nearest mode
  RefractArgs a;
  a.originX = 2.7;
  a.originY = 2.2;
  // A factor of 0.5 halves the distance to the centre: (4, 0) lies 2 right of and 2 above (2, 2),
  // so it reads 1 right and 1 above, at (3, 1).
  a.kB = a.kR = a.kG = 0.5;  // magnify twice about (2, 2)
  std::vector<uint8_t> dst(src.size(), 0);
  RefractPixel(st, a, 4, 0, w, h, w * 4, dst.data(), src.data());
  // sx = trunc((4 - 2) * 0.5 + 2 + 0.5) = 3, sy = trunc((0 - 2) * 0.5 + 2 + 0.5) = 1
  for (int ch = 1; ch < 4; ++ch) EXPECT_EQ(dst[4 * 4 + ch], src[(1 * w + 3) * 4 + ch]);
}

TEST(RefractMeshPixel, NearestCopiesTheSourcePoint) {
  const int w = 4, h = 4;
  auto src = Ramp(w, h);
  LensRenderState st = StateIn(LensModeNearest);
  RefractArgs a;
  std::vector<uint8_t> dst(src.size(), 0);
  // The arguments run: sub-pixel offsets, target pixel, source point, then size, stride and buffer
  // of the target and the same again for the source. Here target (0, 0) takes source (3, 2).
  RefractMeshPixel(st, a, 0, 0, 0, 0, 3, 2, w, h, w * 4, dst.data(), w, h, w * 4, src.data());
  for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(dst[ch], src[(2 * w + 3) * 4 + ch]);
  // The offset of 1 moves column 3 to 4, one past the last, so it is held at 3. The target is (0,
  // 1), which starts at byte w * 4.
  RefractMeshPixel(st, a, 1.0, 0, 0, 1, 3, 2, w, h, w * 4, dst.data(), w, h, w * 4, src.data());
  EXPECT_EQ(dst[w * 4 + 1], src[(2 * w + 3) * 4 + 1]);  // clamped to the last column
}

TEST(TwoPixelLine, StartPixelAndTwoPixelsAStep) {
  std::vector<std::pair<int, int>> writes;
  WalkTwoPixelLine(0, 0, 3, 1, [&](int x, int y) { writes.emplace_back(x, y); });
  // The longer extent is 3, which gives 1 + 2 * 3 = 7 writes.
  EXPECT_EQ(writes.size(), 7u);
  EXPECT_EQ(writes.front(), std::make_pair(0, 0));
  EXPECT_EQ(writes.back(), std::make_pair(3, 1));
  // Every direction reaches its end point with 1 + 2 x (longer extent) writes.
  for (auto [x1, y1] : {std::pair{5, -2}, {-4, 7}, {-6, -6}, {0, -5}, {3, 0}}) {
    writes.clear();
    WalkTwoPixelLine(0, 0, x1, y1, [&](int x, int y) { writes.emplace_back(x, y); });
    EXPECT_EQ(writes.size(), 1u + 2 * std::max(std::abs(x1), std::abs(y1)));
    EXPECT_EQ(writes.back(), std::make_pair(x1, y1));
  }
  writes.clear();
  WalkTwoPixelLine(2, 2, 2, 2, [&](int x, int y) { writes.emplace_back(x, y); });
  // With no extent there are no steps, and the start pixel is still written once.
  EXPECT_EQ(writes.size(), 1u);
}

TEST(TwoPixelLine, NegativeCodeMarksTheMask) {
  uint8_t mask[2 * 4] = {};
  LensRenderState st;
  // The target is a bit mask here, two bytes wide and four rows high, so a line to column 15 spans
  // all 16 bits of row 0. The source is null, which this path must therefore never read.
  DrawRefractedLine(st, RefractArgs{}, mask, nullptr, 2, 4, 0, 0, 0, 15, 0, -1);
  EXPECT_EQ(mask[0], 0xFF);
  EXPECT_EQ(mask[1], 0xFF);
  // The OR asks only that each bit position be set in one of the two bytes, not that the neighbour
  // row be full.
  EXPECT_EQ(mask[2] | mask[3], 0xFF);  // the neighbour row
}

TEST(LensMath, RoundAndDirection) {
  struct R { double v; int want; };
  // Halves go to 2 and -2 here, where std::lround would give 3 and -3.
  for (R c : {R{2.5, 2}, R{-2.5, -2}, R{2.6, 3}, R{-2.6, -3}, R{0.4, 0}, R{-0.49, 0}})
    EXPECT_EQ(LensRound(c.v), c.want) << c.v;
  constexpr double pi = std::numbers::pi;
  EXPECT_EQ(LensDirection(1, 1, 1, 1), 0);
  // Straight along +x gives a full turn, not 0; 0 is the answer for two equal points. Angles grow
  // from +x towards +y.
  EXPECT_DOUBLE_EQ(LensDirection(0, 0, 1, 0), 2 * pi);
  EXPECT_DOUBLE_EQ(LensDirection(0, 0, 0, 1), pi / 2);
  EXPECT_DOUBLE_EQ(LensDirection(0, 0, -1, 0), pi);
  EXPECT_DOUBLE_EQ(LensDirection(0, 0, 0, -1), 3 * pi / 2);
  EXPECT_DOUBLE_EQ(LensDirection(0, 0, 1, 1), pi / 4);
  // A plain cast of NaN or 1e30 to int is undefined in C++, so both need a fixed answer.
  EXPECT_EQ(SaturatingTrunc(std::nan("")), INT_MIN);
  EXPECT_EQ(SaturatingTrunc(1e30), INT_MAX);
  EXPECT_EQ(SaturatingTrunc(-2.7), -2);
}

// The sampler paths beside the plain one (state.plainSampler): SSE2 pairs,
// and the 256-bit lanes where the processor has them.
const struct {
  bool wide;
  const char* name;
} kSamplerPaths[] = {{false, "pairs"}, {true, "wide"}};

// draw(state, out) on the plain sampler and on every other path, each from
// the same starting bytes: all must agree bit for bit.
template <class Draw>
void ExpectEveryPathAlike(LensRenderState state, const std::vector<uint8_t>& start, Draw&& draw,
                          const char* what) {
  // The start bytes are random in the sampler test, so a pixel that one path leaves alone and
  // another writes shows up as a difference.
  std::vector<uint8_t> plain = start;
  state.plainSampler = true;
  draw(state, plain.data());
  state.plainSampler = false;
  for (const auto& path : kSamplerPaths) {
    fxi::AllowWideVectors(path.wide);
    std::vector<uint8_t> out = start;
    draw(state, out.data());
    ASSERT_EQ(out, plain) << what << " on " << path.name;
  }
  fxi::AllowWideVectors(true);
}

// Random pictures (odd sizes, padded rows), factors, tints and positions:
// inside, on and beyond every edge, negative and far away.
TEST(LensSampler, EveryPathGivesThePlainSamplersBytes) {
  std::mt19937 rng(34);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // The exact factors put samples on or a hair beside whole coordinates, where a tiny difference
  // in rounding picks another pixel.
  const double exactFactors[] = {1, 0, -1, 0.5, 2, 0.999999999};
  const double farAway[] = {-1e8, 1e8, -3e7, 5e6};
  // Filtered fills three of the six places, so about half the trials use it.
  const int modes[] = {LensModeFiltered, LensModeFiltered, LensModeFiltered, LensModeNearest, LensModeSilhouette,
                       LensModeTintOnly};
  for (int trial = 0; trial < 400; ++trial) {
    const int w = pick(1, 9), h = pick(1, 7), stride = (w + pick(0, 3)) * 4;
    std::vector<uint8_t> src(static_cast<size_t>(stride) * h), start(src.size());
    for (auto& b : src) b = static_cast<uint8_t>(pick(0, 255));
    for (auto& b : start) b = static_cast<uint8_t>(pick(0, 255));
    LensRenderState state = StateIn(modes[pick(0, 5)]);
    state.centerFracX = uniform(0, 1);
    state.centerFracY = uniform(0, 1);
    RefractArgs a;
    // Each channel draws its own factor, so the three usually read different source points; one
    // draw in three takes an exact factor.
    for (double* k : {&a.kB, &a.kR, &a.kG}) *k = pick(0, 2) ? uniform(-3, 3) : exactFactors[pick(0, 5)];
    // Tints beyond a byte's range drive results past both 0 and 255.
    for (int* add : {&a.addR, &a.addG, &a.addB}) *add = pick(-300, 300);
    const bool far = pick(0, 3) == 0;
    a.originX = far ? farAway[pick(0, 3)] : uniform(-2 * w, 3 * w);
    a.originY = far ? farAway[pick(0, 3)] : uniform(-2 * h, 3 * h);
    const std::string what = "trial " + std::to_string(trial) + " mode " + std::to_string(state.renderMode);
    ExpectEveryPathAlike(state, start, [&](const LensRenderState& st, uint8_t* dst) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) RefractPixel(st, a, x, y, w, h, stride, dst, src.data());
    }, (what + " frame").c_str());
    // Source points on each edge and one beyond, with exact and random
    // sub-pixel offsets, then scattered far and wide, then a row of groups
    // in a window starting anywhere left of its first column.
    const double offsets[] = {0, 0.5, -0.5, 0.25, -1e-12, uniform(-2, 2)};
    const int us[] = {-2, -1, 0, 1, w - 2, w - 1, w, w + 1}, vs[] = {-2, -1, 0, 1, h - 2, h - 1, h, h + 1};
    struct Scattered {
      double ox, oy;
      int u, v;
    } scattered[64];
    for (int i = 0; i < 64; ++i) {
      const int u = static_cast<int>(uniform(-4e8, 4e8)), v = static_cast<int>(uniform(-4e8, 4e8));
      // Odd i keeps u far away, even i folds it to within 3 * w of zero on either side; v does the
      // same by thirds. The mixture gives points far off on one axis only.
      scattered[i] = {uniform(-8, 8), uniform(-8, 8), i % 2 ? u : u % (3 * w), i % 3 ? v : v % (3 * h)};
    }
    // These values, like the scattered points, are drawn before the callback because it runs once
    // per path: random numbers taken inside it would give each path a different picture.
    const int from = pick(0, 4 * w - 1), to = pick(from - 1, 4 * w + 2), windowX = from - pick(0, 2);
    const double groupX = uniform(-1, 1), groupY = uniform(-1, 1), originU = uniform(-w, 2 * w), offsetU = uniform(-1, 1);
    const int groupRow = pick(0, h - 1), groupV = pick(-h, 2 * h);
    ExpectEveryPathAlike(state, start, [&](const LensRenderState& st, uint8_t* dst) {
      int n = 0;
      for (double ox : offsets)
        for (double oy : offsets)
          for (int u : us)
            for (int v : vs) {
              // 36 offset pairs times 64 source points make 2304 calls for at most 63 target
              // pixels, so the position wraps round and later calls draw over earlier ones.
              const int x = n % w, y = n / w % h;
              ++n;
              RefractMeshPixel(st, a, ox, oy, x, y, u + static_cast<int>(a.originX), v + static_cast<int>(a.originY),
                               w, h, stride, dst, w, h, stride, src.data());
            }
      for (int i = 0; i < 64; ++i)
        RefractMeshPixel(st, a, scattered[i].ox, scattered[i].oy, i % w, i / w % h, scattered[i].u, scattered[i].v, w,
                         h, stride, dst, w, h, stride, src.data());
      // The run must end inside the target row. With w = 5 and windowX = 2, to = 6 ends in column
      // 4 and is drawn, while to = 7 would need column 5 and is left out.
      if (to - windowX < w)
        RefractMeshGroups(st, a, groupX, groupY, from, to, windowX, originU, offsetU, groupRow, groupV, w, h, stride,
                          dst, w, h, stride, src.data());
    }, what.c_str());
  }
}

}  // namespace
}  // namespace fx::lens
