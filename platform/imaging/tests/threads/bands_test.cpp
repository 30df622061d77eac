// The primitives that run in bands give on four workers the bytes they give
// on one: random pictures, odd sizes, padded and negative steps, and a float
// filter and a triangle row filter written over their own source (which must
// stay one band).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/bands/tests/workers.h"
#include "platform/imaging/ipl.h"
#include "platform/imaging/lib.h"
#include "platform/imaging/perspective.h"
#include "platform/imaging/tests/random_bytes.h"
#include "platform/imaging/triangle.h"

namespace {

using fxi::testing::Random;

class ImagingBands : public fxtest::WithWorkers {
 protected:
  // The bytes `call` leaves in a copy of `start`, on 1 and on 4 workers.
  template <typename Call>
  void ExpectSameOnFour(const std::vector<uint8_t>& start, Call call) {
    std::vector<uint8_t> one = start, four = start;
    Workers(1);
    ASSERT_TRUE(call(one.data()));
    Workers(4);
    ASSERT_TRUE(call(four.data()));
    EXPECT_EQ(four, one);
  }
};

struct Layout {
  int w, h, pad;  // pad: bytes past each row
  bool flipped;   // rows run bottom-up (negative step)
};
constexpr Layout kLayouts[] = {{61, 37, 0, false}, {33, 9, 12, false}, {45, 29, 4, true}, {640, 200, 8, false}};

// The first row's address and the step of a w x h picture at `base`.
uint8_t* First(uint8_t* base, const Layout& l, int* step) {
  const int s = l.w * 4 + l.pad;
  *step = l.flipped ? -s : s;
  return l.flipped ? base + static_cast<ptrdiff_t>(s) * (l.h - 1) : base;
}

TEST_F(ImagingBands, AffineWarp) {
  const double matrices[][6] = {{0.9, 0.2, -0.15, 1.1, 3.5, -2.25}, {1, 0, 0, 1, 0.5, 0.25}, {-1, 0, 0, 1, 60, 0}};
  for (const Layout& l : kLayouts)
    for (const auto& m : matrices) {
      const size_t bytes = static_cast<size_t>(l.w * 4 + l.pad) * l.h;
      std::vector<uint8_t> src = Random(bytes, 7);
      ExpectSameOnFour(Random(bytes, 8), [&](uint8_t* dst) {
        int ss = 0, ds = 0;
        const uint8_t* s = First(src.data(), l, &ss);
        uint8_t* d = First(dst, l, &ds);
        return fxi::WarpAffine_8u_C4R(s, {l.w, l.h}, ss, d, ds, {l.w, l.h}, m);
      });
    }
}

// Drawn over its own source, the warp reads rows it has already written:
// it stays one band, so four workers give one worker's bytes.
TEST_F(ImagingBands, AffineWarpOverItsSource) {
  const double m[6] = {0.9, 0.2, -0.15, 1.1, 3.5, -2.25};
  for (const Layout& l : kLayouts) {
    const size_t bytes = static_cast<size_t>(l.w * 4 + l.pad) * l.h;
    ExpectSameOnFour(Random(bytes, 21), [&](uint8_t* picture) {
      int step = 0;
      uint8_t* p = First(picture, l, &step);
      return fxi::WarpAffine_8u_C4R(p, {l.w, l.h}, step, p, step, {l.w, l.h}, m);
    });
  }
}

TEST_F(ImagingBands, FloatFilterApartAndOverItsSource) {
  const float kernel[9] = {0.05f, 0.1f, 0.05f, 0.1f, 0.4f, 0.1f, 0.05f, 0.1f, 0.05f};
  for (const Layout& l : kLayouts) {
    const size_t bytes = static_cast<size_t>(l.w * 4 + l.pad) * l.h;
    const fxi::Size inner{l.w - 2, l.h - 2};
    std::vector<uint8_t> src = Random(bytes, 9);
    // Source and destination apart.
    ExpectSameOnFour(Random(bytes, 10), [&](uint8_t* dst) {
      int ss = 0, ds = 0;
      const uint8_t* s = First(src.data(), l, &ss);
      uint8_t* d = First(dst, l, &ds);
      return fxi::Filter32f_8u_C4R(s + ss + 4, ss, d + ds + 4, ds, inner, kernel, 3, 1);
    });
    // Written over the source: each row reads rows already written above it.
    ExpectSameOnFour(src, [&](uint8_t* p) {
      int step = 0;
      uint8_t* first = First(p, l, &step);
      return fxi::Filter32f_8u_C4R(first + step + 4, step, first + step + 4, step, inner, kernel, 3, 1);
    });
  }
}

// Each band prepares its own rows of window maxima: discs taller than a
// band, an anchor off the centre, rows of several runs.
TEST_F(ImagingBands, DilateMaskDiscsAndRuns) {
  auto disc = [](int m) {
    std::vector<uint8_t> mask(static_cast<size_t>(m) * m);
    const int c = m / 2;
    for (int y = 0; y < m; ++y)
      for (int x = 0; x < m; ++x) mask[static_cast<size_t>(y) * m + x] = (x - c) * (x - c) + (y - c) * (y - c) <= c * c;
    return mask;
  };
  struct Mask { std::vector<uint8_t> m; int mw, mh, ax, ay; } masks[] = {
      {disc(7), 7, 7, 3, 3}, {disc(25), 25, 25, 12, 12}, {{1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0}, 6, 3, 5, 0}};
  for (const Layout& l : kLayouts)
    for (const Mask& m : masks) {
      const size_t bytes = static_cast<size_t>(l.w * 4 + l.pad) * l.h;
      std::vector<uint8_t> src = Random(bytes, 15);
      ExpectSameOnFour(Random(bytes, 16), [&](uint8_t* dst) {
        int ss = 0, ds = 0;
        const uint8_t* s = First(src.data(), l, &ss);
        uint8_t* d = First(dst, l, &ds);
        return fxi::DilateMask_8u_C4R(s, ss, d, ds, {l.w, l.h}, m.m.data(), {m.mw, m.mh}, m.ax, m.ay);
      });
    }
}

TEST_F(ImagingBands, PerspectiveWarpEveryInterpolation) {
  namespace im = fx::imaging;
  const int modes[] = {im::kInterNearest, im::kInterLinear, im::kInterCubic, im::kInterLinear | im::kSmoothEdge,
                       im::kInterCubic | im::kSmoothEdge};
  for (const Layout& l : kLayouts) {
    const int sw = 23, sh = 17;
    const std::vector<uint8_t> src = Random(static_cast<size_t>(sw) * sh * 4, 11);
    const double quad[4][2] = {{2.5, 1.25}, {l.w - 3.0, 3.5}, {l.w - 1.5, l.h - 2.0}, {0.75, l.h - 4.5}};
    double c[3][3];
    ASSERT_TRUE(im::GetPerspectiveTransform(sw, sh, quad, c));
    for (int mode : modes)
      ExpectSameOnFour(Random(static_cast<size_t>(l.w * 4 + l.pad) * l.h, 12), [&](uint8_t* dst) {
        int ds = 0;
        uint8_t* d = First(dst, l, &ds);
        return im::WarpPerspective_8u_C4R(src.data(), sw, sh, sw * 4, d, l.w, l.h, ds, c, mode, nullptr, 0b0101);
      });
  }
}

// Triangle kernels (the running-sum path): the row pass in bands of rows,
// the column pass in bands of column blocks, each band starting its sums
// afresh. Every channel layout, kernels longer than a band, anchors at both
// ends.
TEST_F(ImagingBands, TriangleFilterRowsAndColumns) {
  for (const Layout& l : kLayouts)
    for (int channels : {1, 3, 4})
      for (auto [n, anchor] : {std::pair{8, 4}, {31, 30}, {151, 0}}) {
        std::vector<int32_t> k(static_cast<size_t>(n));
        int sum = 0;
        for (int i = 0; i < n; ++i) sum += k[static_cast<size_t>(i)] = i < (n + 1) / 2 ? i + 1 : n - i;
        // The source has n pixels of margin all round, for the taps.
        const int bpp = channels == 1 ? 1 : 4;
        const Layout big{l.w + 2 * n, l.h + 2 * n, l.pad, l.flipped};
        std::vector<uint8_t> src = Random(static_cast<size_t>(big.w * 4 + big.pad) * big.h, 13);
        int ss = 0;
        const uint8_t* s = First(src.data(), big, &ss);
        s += static_cast<ptrdiff_t>(ss) * n + n * bpp;
        for (bool rows : {true, false})
          ExpectSameOnFour(Random(static_cast<size_t>(l.w * 4 + l.pad) * l.h, 14), [&](uint8_t* dst) {
            int ds = 0;
            uint8_t* d = First(dst, l, &ds);
            const auto run = rows ? fxi::FilterRow_8u : fxi::FilterColumn_8u;
            return run(s, ss, d, ds, {l.w, l.h}, channels, k.data(), n, anchor, sum + 5);
          });
        // Over their own source: rows read each row whole before writing it;
        // columns read rows already written above them.
        const int width = l.w - n, height = l.h - n;
        ExpectSameOnFour(Random(static_cast<size_t>(l.w * 4 + l.pad) * l.h, 15), [&](uint8_t* p) {
          int step = 0;
          uint8_t* first = First(p, l, &step);
          return width < 1 || fxi::FilterRow_8u(first, step, first, step, {width, l.h}, channels, k.data(), n, n - 1, sum);
        });
        ExpectSameOnFour(Random(static_cast<size_t>(l.w * 4 + l.pad) * l.h, 16), [&](uint8_t* p) {
          int step = 0;
          uint8_t* first = First(p, l, &step);
          return height < 8 ||
                 fxi::FilterColumn_8u(first, step, first, step, {l.w, height}, channels, k.data(), n, n - 1, sum);
        });
      }
}


// The clamped triangle filter (rows clamped into the source, columns beyond
// it repeated) in bands, also both passes in one sweep; and column passes under 8 bytes wide, one block on
// any number of workers.
TEST_F(ImagingBands, TriangleFilterClampedAndNarrowColumns) {
  for (const Layout& l : kLayouts)
    for (int channels : {1, 3, 4})
      for (int n : {5, 31}) {
        int sum = 0;
        for (int i = 0; i < n; ++i) sum += i < (n + 1) / 2 ? i + 1 : n - i;
        std::vector<uint8_t> src = Random(static_cast<size_t>(l.w * 4 + l.pad) * l.h, 17);
        int ss = 0;
        const uint8_t* s = First(src.data(), l, &ss);
        for (bool rows : {true, false})
          ExpectSameOnFour(Random(static_cast<size_t>(l.w * 4 + l.pad) * l.h, 18), [&](uint8_t* dst) {
            int ds = 0;
            uint8_t* d = First(dst, l, &ds);
            fxi::TriangleFilterClamped(s, ss, {l.w - 3, l.h - 3}, 2, 2, d, ds, {l.w, l.h}, channels, n, n / 2, sum,
                                       rows);
            return true;
          });
        ExpectSameOnFour(Random(static_cast<size_t>(l.w * 4 + l.pad) * l.h, 21), [&](uint8_t* dst) {
          int ds = 0;
          uint8_t* d = First(dst, l, &ds);
          fxi::TriangleColumnsThenRows(s, ss, {l.w - 3, l.h - 3}, 2, 2, d, ds, {l.w, l.h}, channels, n, 9, n / 2, 4,
                                       sum, 25);
          return true;
        });
      }
  const std::vector<int32_t> k = {1, 2, 3, 4, 4, 3, 2, 1};
  for (auto [w, channels] : {std::pair{1, 4}, {1, 3}, {7, 1}}) {
    const int bpp = channels == 1 ? 1 : 4, h = 40;
    const std::vector<uint8_t> src = Random(static_cast<size_t>(w * bpp) * (h + 7), 19);
    ExpectSameOnFour(Random(static_cast<size_t>(w * bpp) * h, 20), [&](uint8_t* dst) {
      return fxi::FilterColumn_8u(src.data(), w * bpp, dst, w * bpp, {w, h}, channels, k.data(), 8, 7, 20);
    });
  }
}

// Noise: each band starts its generator where the one-thread sequence stands
// at its first row, with or without an alpha channel or a channel of interest.
TEST_F(ImagingBands, NoiseImage) {
  struct Case {
    int w, h, channels, depth, coi;
    IplNoiseParam noise;
  };
  const Case cases[] = {{61, 37, 4, IPL_DEPTH_8U, 0, {IPL_NOISE_UNIFORM, 42, -30, 30}},
                        {33, 19, 4, IPL_DEPTH_8U, 2, {IPL_NOISE_GAUSSIAN, 7, 3, 40}},
                        {45, 29, 1, IPL_DEPTH_16U, 0, {IPL_NOISE_GAUSSIAN, 99, 0, 900}},
                        {640, 200, 3, IPL_DEPTH_8U, 0, {IPL_NOISE_UNIFORM, 5, 0, 255}}};
  for (const Case& c : cases) {
    IplImage* im = iplCreateImageHeader(c.channels, c.channels == 4 ? 4 : 0, c.depth, "RGBA", "RGBA",
                                        IPL_DATA_ORDER_PIXEL, IPL_ORIGIN_TL, IPL_ALIGN_QWORD, c.w, c.h);
    ASSERT_NE(im, nullptr);
    iplAllocateImage(im, 0, 0);
    IplROI roi{c.coi, 0, 0, c.w, c.h};
    if (c.coi) im->roi = &roi;
    const std::vector<uint8_t> start = Random(static_cast<size_t>(im->imageSize), 11);
    ExpectSameOnFour(start, [&](uint8_t* bytes) {
      std::memcpy(im->imageData, start.data(), start.size());
      iplNoiseImage(im, &c.noise);
      std::memcpy(bytes, im->imageData, start.size());
      return true;
    });
    im->roi = nullptr;
    iplDeallocate(im, IPL_IMAGE_ALL);
  }
}

}  // namespace
