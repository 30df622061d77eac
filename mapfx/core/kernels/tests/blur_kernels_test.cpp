// Smoothing and Gaussian band kernels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mapfx/core/kernels/gaussian.h"
#include "mapfx/core/kernels/smoothing.h"
#include "mapfx/core/kernels/tests/workers.h"
#include "platform/imaging/tests/vector_paths.h"

namespace {

using fxtest::WithWorkers;

// Rate 0 has to copy the samples exactly, and a line of equal samples has to come back unchanged
// at the rates tried here, up to 255 for bytes. A single pixel is the shortest such line, so 123
// survives rate 200 in both directions.
TEST(Smoothing, RateZeroOnePixelAndConstantLines) {
  std::vector<uint8_t> src = {0, 10, 200, 30, 255, 7, 7, 7, 7, 7};
  std::vector<uint8_t> dst(10, 99);
  SmoothRows8(5, 2, src.data(), 5, dst.data(), 5, 0);
  EXPECT_EQ(dst, src);
  SmoothRows8(5, 2, src.data(), 5, dst.data(), 5, 255);
  for (int i = 5; i < 10; ++i) EXPECT_EQ(dst[i], 7);
  uint8_t one = 123, out = 0;
  SmoothRows8(1, 1, &one, 1, &out, 1, 200);
  EXPECT_EQ(out, 123);
  SmoothColumns8(1, 1, &one, 1, &out, 1, 200);
  EXPECT_EQ(out, 123);
  std::vector<uint16_t> wide(4 * 6, 65535), wideOut(4 * 6, 0);
  // Steps are in bytes: 6 pixels x 4 channels x 2 bytes = 48. Samples at 65535 would expose a
  // filter state that overflows.
  SmoothRows64(6, 1, wide.data(), 48, wideOut.data(), 48, 250, 250, 250, 250);
  EXPECT_EQ(wideOut, wide);
  std::vector<int16_t> s16 = {-2048, -2048, -2048}, d16(3);
  SmoothColumns16(1, 3, s16.data(), 2, d16.data(), 2, 128);
  EXPECT_EQ(d16, s16);
}

// The result averages a forward and a backward pass, so one bright pixel has to spread equally to
// both sides. At rate 128 its own level drops from 255 to 65280 >> 9 = 127.
TEST(Smoothing, BrightPixelSpreadsSymmetrically) {
  std::vector<uint8_t> row(21, 0), out(21);
  row[10] = 255;
  SmoothRows8(21, 1, row.data(), 21, out.data(), 21, 128);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(out[10 - i], out[10 + i]) << i;
  EXPECT_GT(out[9], 0);
  EXPECT_LT(out[10], 255);
  // Forward: f = 255*256*128 >> 8 = 32640 at 10; the mean of the passes >> 9.
  EXPECT_EQ(out[10], (32640 + 32640) >> 9);
}

TEST(Smoothing, ColumnsMatchRowsOfTheTransposeAndRunInPlace) {
  std::vector<uint32_t> img(9 * 11), tr(11 * 9), a(9 * 11), b(11 * 9);
  // The odd multiplier gives each index a different 32-bit word, so a pixel taken from the wrong
  // place cannot match by chance.
  for (size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint32_t>(i * 2654435761u);
  // Pixel (x, y) moves from index y * 9 + x to x * 11 + y; for example (2, 1) goes from 11 to 23.
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 9; ++x) tr[x * 11 + y] = img[y * 9 + x];
  SmoothColumnsARGB(9, 11, img.data(), 36, a.data(), 36, 10, 100, 200, 250);
  SmoothRowsARGB(11, 9, tr.data(), 44, b.data(), 44, 10, 100, 200, 250);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(a[y * 9 + x], b[x * 11 + y]);
  // img is still intact here because the earlier calls wrote to a and b, so the in-place run
  // starts from the same input and must give the same words.
  SmoothColumnsARGB(9, 11, img.data(), 36, img.data(), 36, 10, 100, 200, 250);
  EXPECT_EQ(img, a);
}

TEST(Gaussian, SmallestRadiusTapsAndSelective) {
  std::vector<uint32_t> px = {0x80FF6401u, 0x80FF6401u, 0x10203040u};
  std::vector<uint32_t> out(3);
  // With so small a radius the kernel is one tap of 65535, which costs a nonzero channel one
  // level: 0x64 becomes 0x63. The expected words need the first size to drive all three colour
  // channels, since a radius of 9 would mix the third pixel into the first.
  GaussianRowsARGB(3, 1, px.data(), 12, out.data(), 12, 0.01f, 9, 9, 9);
  // (v x 65535) >> 16 per filtered channel; alpha copied.
  EXPECT_EQ(out[0], 0x80FE6300u);
  EXPECT_EQ(out[2], 0x101F2F3Fu);
  // A threshold of 0 must return the pixels bit for bit, without the one-level loss of the plain
  // filter.
  SelectiveGaussianRowsARGB(3, 1, px.data(), 12, out.data(), 12, 0.01f, 0, 0, 0, 0);
  EXPECT_EQ(out, px);
  std::vector<int16_t> g = {-100, 100}, go(2);
  GaussianRows16(2, 1, g.data(), 4, go.data(), 4, 0.01f, 1);
  // The shift rounds down, not toward zero, so -100 stays -100 while +100 becomes 99.
  EXPECT_EQ(go[0], static_cast<int16_t>((-100 * 65535) >> 16));
  EXPECT_EQ(go[1], 99);
}

TEST(Gaussian, TapsOfRadiusTwoAndAHalfAndTheCap) {
  // An impulse through the row filter gives the taps (scaled by the sample).
  std::vector<uint16_t> line(4 * 201, 0), out(4 * 201);
  // Pixel 100 sits in the middle of the 201, so even the longest kernel fits on both sides without
  // touching an edge.
  line[4 * 100] = 65535;
  GaussianRows64(201, 1, line.data(), 201 * 8, out.data(), 201 * 8, 2.5f, 0, 0, 0);
  // The second argument is half the radius, 2.5 / 2 = 1.25. The outermost pair is weighted by 0.5,
  // the fraction of 2.5, so the kernel grows smoothly between whole radii.
  long double h[3] = {Gaussian(0, 1.25L), Gaussian(1, 1.25L), Gaussian(2, 1.25L) * 0.5L};
  long double total = h[0] + 2 * (h[1] + h[2]);
  for (int j = -3; j <= 3; ++j) {
    // Taps are normalised to a sum of 65535 and truncated one by one; offsets of 3 lie outside the
    // kernel and must give 0.
    int tap = j == 3 || j == -3 ? 0 : static_cast<int>(h[j < 0 ? -j : j] / total * 65535);
    EXPECT_EQ(out[4 * (100 + j)], (int64_t{tap} * 65535) >> 16) << j;
  }
  // A size of 100 is held to radius 63. Offset 62 (pixels 38 and 162) is then the last to receive
  // anything.
  GaussianRows64(201, 1, line.data(), 201 * 8, out.data(), 201 * 8, 100.0f, 0, 0, 0);
  // 127 taps; at R = 63 exactly the outermost pair is scaled by a fraction of 0.
  EXPECT_GT(out[4 * 162], 0);
  EXPECT_GT(out[4 * 38], 0);
  EXPECT_EQ(out[4 * 163], 0);
}

TEST(Gaussian, NarrowImagesOnePixelLinesAndThresholdOne) {
  uint32_t one = 0x11223344u, o = 0;
  // Radius 40 on a single pixel makes every tap land on that pixel, so the edge handling must cope
  // with a kernel far longer than the line.
  GaussianColumnsARGB(1, 1, &one, 4, &o, 4, 40, 0, 0, 0);
  EXPECT_EQ(o, (0x11223344u & 0xFF000000u) | 0x00213243u);  // flat: (v x taps-sum) >> 16
  std::vector<uint32_t> px(7), plain(7), sel(7);
  // Multiplying by 0x010101 copies the gray level into the three colour bytes; the largest level
  // is 6 * 30 = 180, so no byte carries into the next.
  for (int i = 0; i < 7; ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 30) * 0x010101u;
  GaussianRowsARGB(7, 1, px.data(), 28, plain.data(), 28, 20, 0, 0, 0);
  // Threshold 1 lets all neighbours take part, since no two levels differ by more than 180 of 255.
  // The selective filter then has to agree with the plain one, within one level for rounding.
  SelectiveGaussianRowsARGB(7, 1, px.data(), 28, sel.data(), 28, 20, 0, 0, 0, 1);
  for (int i = 0; i < 7; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR((plain[i] >> (8 * c)) & 255, (sel[i] >> (8 * c)) & 255, 1);
  // Odd 16-bit gray lines (the taps after such a line stay aligned, as the sanitizer checks).
  std::vector<int16_t> gray(3 * 5, 1000), grayOut(3 * 5);
  // The step of 6 bytes is three samples without padding, so successive lines start at different
  // offsets from a 4-byte boundary.
  GaussianRows16(3, 5, gray.data(), 6, grayOut.data(), 6, 2, 1);
  GaussianColumns16(3, 5, gray.data(), 6, grayOut.data(), 6, 2, 1);
  for (int16_t v : grayOut) EXPECT_NEAR(v, 1000, 1);
}

TEST(Gaussian, CorruptSizesDoNotCrash) {
  std::vector<int16_t> g(64, 5), go(64);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Only the column output is compared, because that call overwrites go; the row call just has to
  // return. For the flat value 5 the expected result is (5 * 65535) >> 16 = 4.
  for (float v : {nan, -1.0f, 1e30f, 0.0f}) {
    GaussianRows16(8, 8, g.data(), 16, go.data(), 16, v, v);
    GaussianColumns16(8, 8, g.data(), 16, go.data(), 16, 3, v);
    EXPECT_EQ(go[9], 4);  // a flat area loses at most one level
  }
}

// The block loop against the plain per-line loop on every path: random samples, odd
// sizes, padded and negative row steps, in place and apart, every radius
// range (the 16-bit members' extent included).
TEST(Gaussian, BlockLoopMatchesThePlainLoop) {
  // pad counts extra pixels at the end of a row, not bytes; bottomUp stores the rows in reverse
  // order.
  struct Shape {
    int w, h, pad;
    bool bottomUp;
  };
  const Shape shapes[] = {{1, 1, 0, false}, {3, 2, 1, true}, {17, 33, 0, false}, {40, 9, 3, true}, {5, 70, 2, false}};
  // The list runs from a single tap (0.01) past the largest radius: 80 has to behave the same in
  // both loops after the cap at 63.
  const float radii[] = {0.01f, 0.5f, 2.5f, 9.7f, 63.0f, 80.0f};
  fxi::testing::OnEveryPath([&] {
    // The seed restarts for each path, so all paths are tested on the same samples.
    uint32_t seed = 3;
    for (const Shape& s : shapes) {
      for (float r : radii) {
        for (int kind = 0; kind < 3; ++kind) {
          for (bool inPlace : {false, true}) {
            // px is bytes per pixel: one 16-bit sample, four bytes, or four 16-bit channels. A 40
            // pixel row with 3 of padding takes 43 * 8 = 344 bytes for the widest kind.
            const int px = kind == 0 ? 2 : kind == 1 ? 4 : 8, step = (s.w + s.pad) * px;
            std::vector<uint8_t> src(static_cast<size_t>(step) * s.h);
            // Bits 16 to 23 of the generator are used because its low bits repeat with short
            // periods.
            for (uint8_t& b : src) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
            std::vector<uint8_t> fast = src, plain = src;
            // Bottom-up: the first row is the buffer's last, the step negative.
            auto view = [&](std::vector<uint8_t>& b) { return b.data() + (s.bottomUp ? (s.h - 1) * step : 0); };
            const int st = s.bottomUp ? -step : step;
            // The filler makes stray writes visible: if the fast loop touched padding that the
            // plain loop leaves alone, the whole-buffer comparison would fail.
            std::vector<uint8_t> fastOut(src.size(), 0xA5), plainOut(src.size(), 0xA5);
            uint8_t* fo = inPlace ? view(fast) : view(fastOut);
            uint8_t* po = inPlace ? view(plain) : view(plainOut);
            // Rows run first. In place, the column pass therefore filters the row result; with
            // separate buffers it reads the untouched source again.
            for (bool columns : {false, true}) {
              if (kind == 0) {
                auto f = columns ? GaussianColumns16 : GaussianRows16;
                auto g = columns ? gaussref::GaussianColumns16 : gaussref::GaussianRows16;
                // The 16-bit members get 0.7 as a second size, whereas the ARGB and 64-bit members
                // get three zeros that their plain counterparts do not take.
                f(s.w, s.h, reinterpret_cast<int16_t*>(view(fast)), st, reinterpret_cast<int16_t*>(fo), st, r, 0.7f);
                g(s.w, s.h, reinterpret_cast<int16_t*>(view(plain)), st, reinterpret_cast<int16_t*>(po), st, r, 0.7f);
              } else if (kind == 1) {
                auto f = columns ? GaussianColumnsARGB : GaussianRowsARGB;
                auto g = columns ? gaussref::GaussianColumnsARGB : gaussref::GaussianRowsARGB;
                f(s.w, s.h, reinterpret_cast<uint32_t*>(view(fast)), st, reinterpret_cast<uint32_t*>(fo), st, r, 0, 0,
                  0);
                g(s.w, s.h, reinterpret_cast<uint32_t*>(view(plain)), st, reinterpret_cast<uint32_t*>(po), st, r);
              } else {
                auto f = columns ? GaussianColumns64 : GaussianRows64;
                auto g = columns ? gaussref::GaussianColumns64 : gaussref::GaussianRows64;
                f(s.w, s.h, reinterpret_cast<uint16_t*>(view(fast)), st, reinterpret_cast<uint16_t*>(fo), st, r, 0, 0,
                  0);
                g(s.w, s.h, reinterpret_cast<uint16_t*>(view(plain)), st, reinterpret_cast<uint16_t*>(po), st, r);
              }
              // In place this compares the results; with separate buffers it shows whether either
              // loop altered its source differently.
              ASSERT_EQ(fast, plain) << s.w << " x " << s.h << " r " << r << " kind " << kind;
              ASSERT_EQ(fastOut, plainOut) << s.w << " x " << s.h << " r " << r << " kind " << kind << " columns "
                                           << columns;
            }
          }
        }
      }
    }
  });
}

// The strip loop of the column members against the plain per-line loop.
TEST(Smoothing, StripLoopMatchesThePlainLoop) {
  struct Shape {
    int w, h, pad;
    bool bottomUp;
  };
  const Shape shapes[] = {{1, 1, 0, false}, {3, 7, 1, true}, {17, 5, 0, false}, {35, 20, 3, true}};
  // Rates below 0, above 255 and with a fraction are included, so both loops must treat them
  // alike. The one-channel kinds use just the first of the four: 0, 200 and -5.
  const float rates[][4] = {{0, 0, 0, 0}, {200, 50, 255, 256}, {-5, 300, 128.5f, 7}};
  uint32_t seed = 11;
  for (const Shape& s : shapes) {
    for (const auto& r : rates) {
      for (int kind = 0; kind < 4; ++kind) {
        for (bool inPlace : {false, true}) {
          const int px = kind == 0 ? 1 : kind == 1 ? 2 : kind == 2 ? 4 : 8, step = (s.w + s.pad) * px;
          std::vector<uint8_t> src(static_cast<size_t>(step) * s.h);
          for (uint8_t& b : src) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
          std::vector<uint8_t> fast = src, plain = src, fastOut(src.size(), 0x5A), plainOut(src.size(), 0x5A);
          // A negative step needs the pointer at the last stored row: with 20 rows, the view
          // starts 19 steps into the buffer and walks back to its beginning.
          auto view = [&](std::vector<uint8_t>& b) { return b.data() + (s.bottomUp ? (s.h - 1) * step : 0); };
          const int st = s.bottomUp ? -step : step;
          uint8_t* fo = inPlace ? view(fast) : view(fastOut);
          uint8_t* po = inPlace ? view(plain) : view(plainOut);
          if (kind == 0) {
            SmoothColumns8(s.w, s.h, view(fast), st, fo, st, r[0]);
            smoothref::SmoothColumns8(s.w, s.h, view(plain), st, po, st, r[0]);
          } else if (kind == 1) {
            SmoothColumns16(s.w, s.h, reinterpret_cast<int16_t*>(view(fast)), st, reinterpret_cast<int16_t*>(fo), st,
                            r[0]);
            smoothref::SmoothColumns16(s.w, s.h, reinterpret_cast<int16_t*>(view(plain)), st,
                                       reinterpret_cast<int16_t*>(po), st, r[0]);
          } else if (kind == 2) {
            SmoothColumnsARGB(s.w, s.h, reinterpret_cast<uint32_t*>(view(fast)), st, reinterpret_cast<uint32_t*>(fo),
                              st, r[0], r[1], r[2], r[3]);
            smoothref::SmoothColumnsARGB(s.w, s.h, reinterpret_cast<uint32_t*>(view(plain)), st,
                                         reinterpret_cast<uint32_t*>(po), st, r);
          } else {
            SmoothColumns64(s.w, s.h, reinterpret_cast<uint16_t*>(view(fast)), st, reinterpret_cast<uint16_t*>(fo),
                            st, r[0], r[1], r[2], r[3]);
            smoothref::SmoothColumns64(s.w, s.h, reinterpret_cast<uint16_t*>(view(plain)), st,
                                       reinterpret_cast<uint16_t*>(po), st, r);
          }
          ASSERT_EQ(fast, plain) << s.w << " x " << s.h << " kind " << kind << " rate " << r[0];
          ASSERT_EQ(fastOut, plainOut) << s.w << " x " << s.h << " kind " << kind << " rate " << r[0];
        }
      }
    }
  }
}

class KernelThreads : public WithWorkers {};

// Splitting the work into bands must not change a bit of the output, so the comparison is exact
// even for the Gaussian kernels with fractional radii.
TEST_F(KernelThreads, OneAndEightWorkersGiveTheSameBits) {
  const int w = 37, h = 29;
  std::vector<uint16_t> img(4 * w * h);
  for (size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint16_t>(i * 40503u);
  auto run = [&](int workers) {
    Workers(workers);
    std::vector<uint16_t> a(img.size()), b(img.size()), c(img.size()), d(img.size());
    SmoothRows64(w, h, img.data(), w * 8, a.data(), w * 8, 100, 50, 200, 0);
    // The column pass runs in place on the row result, so this also covers bands that read and
    // write one buffer.
    SmoothColumns64(w, h, a.data(), w * 8, a.data(), w * 8, 100, 50, 200, 0);
    GaussianColumns64(w, h, img.data(), w * 8, b.data(), w * 8, 7.3f, 0, 0, 0);
    SelectiveGaussianRows64(w, h, img.data(), w * 8, c.data(), w * 8, 5.5f, 0, 0, 0, 0.3f);
    // The 16-bit image is reread as 32-bit pixels with its byte step kept, so a row uses 37 * 4 =
    // 148 of its 296 bytes.
    SelectiveGaussianColumnsARGB(w, h / 2, reinterpret_cast<const uint32_t*>(img.data()), w * 8,
                                 reinterpret_cast<uint32_t*>(d.data()), w * 8, 3, 0, 0, 0, 0.5f);
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    a.insert(a.end(), d.begin(), d.end());
    return a;
  };
  EXPECT_EQ(run(1), run(8));
}

}  // namespace
