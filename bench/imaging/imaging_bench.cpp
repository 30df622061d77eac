// Our imaging primitives against OpenCV's equivalents on the same
// 1920 × 1080 frames (BGRA and gray), one thread; a memory copy of the
// BGRA frame is the floor for point operations.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/imaging/table.h"
#include "platform/bands/bands.h"
#include "platform/imaging/ipl.h"
#include "platform/imaging/ipp.h"
#include "platform/imaging/lib.h"
#include "platform/imaging/perspective.h"
#include "platform/imaging/simd.h"

#ifdef FX_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kW = 1920, kH = 1080;

// Pixels of one test image with an IplImage header over them. The header keeps raw pointers into
// `bytes`, so a Frame must stay where it was built and its vector must keep its size; a copy's
// header would still point at the first one's pixels.
struct Frame {
  int channels;
  int step;
  std::vector<uint8_t> bytes;
  IplImage ipl;
  explicit Frame(int ch, uint32_t seed = 1) : channels(ch), step(kW * ch), bytes(static_cast<size_t>(kW) * kH * ch) {
    std::mt19937 g(seed);
    // Smooth-ish content: random blocks, so filters see real structure.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW * ch; ++x) bytes[static_cast<size_t>(y) * step + x] = static_cast<uint8_t>((x / 7 * 31 + y / 5 * 17 + (g() & 15)) & 255);
    ipl.nChannels = ch, ipl.alphaChannel = ch == 4 ? 4 : 0, ipl.depth = IPL_DEPTH_8U;
    std::memcpy(ipl.channelSeq, ch == 4 ? "BGRA" : "GRAY", 4);
    ipl.width = kW, ipl.height = kH, ipl.widthStep = step, ipl.imageSize = step * kH;
    ipl.imageData = ipl.imageDataOrigin = bytes.data();
  }
  uint8_t* data() { return bytes.data(); }
#ifdef FX_HAVE_OPENCV
  // Wraps the pixels without copying. OpenCV writes into a destination Mat in place only while its
  // size and type already fit; otherwise it allocates a new buffer, and the result would be lost
  // with the temporary Mat.
  cv::Mat mat() { return cv::Mat(kH, kW, CV_8UC(channels), bytes.data(), step); }
#endif
};

Frame& Bgra() { static Frame f(4, 1); return f; }
Frame& Bgra2() { static Frame f(4, 2); return f; }
// Shared destination: it still holds what an earlier benchmark wrote, and warps with a transparent
// border leave uncovered pixels as they were, so its contents mean nothing between benchmarks.
Frame& Out() { static Frame f(4, 3); return f; }
Frame& Gray() { static Frame f(1, 4); return f; }
Frame& GrayOut() { static Frame f(1, 5); return f; }

// Registers the body as a benchmark named side/label during static initialisation, before main.
// Both must be string literals, as the compiler joins them: "ours" and "copy C4" give "ours/copy
// C4". Two sides share a table row only if their labels are identical. The body is variadic
// because commas inside braces would otherwise split it, and it sits in a lambda without captures,
// so it can use only globals, statics and constants. ClobberMemory keeps the compiler from
// dropping the pixel writes.
#define FX_BENCH(side, label, ...)                                                      \
  BENCHMARK_PRIVATE_DECLARE(fx) =                                                       \
      benchmark::RegisterBenchmark(side "/" label,                                      \
                                   [](benchmark::State& st) {                           \
                                     for (auto _ : st) {                                \
                                       __VA_ARGS__;                                     \
                                       benchmark::ClobberMemory();                      \
                                     }                                                  \
                                   })                                                   \
          ->Unit(benchmark::kMillisecond)                                               \
          ->MinTime(0.3)

#ifdef FX_HAVE_OPENCV
#define FX_CV(label, ...) FX_BENCH("opencv", label, __VA_ARGS__)
#else
// Discards the body, so no cv name has to compile without OpenCV, and leaves a declaration for the
// semicolon after each use.
#define FX_CV(label, ...) static_assert(true, "")
#endif

const fxi::Size kFull{kW, kH};

FX_BENCH("floor", "memcpy BGRA frame", std::memcpy(Out().data(), Bgra().data(), Bgra().bytes.size()));

FX_BENCH("ours", "copy C4", ippiCopy_8u_C4R(Bgra().data(), Bgra().step, Out().data(), Out().step, {kW, kH}));
FX_CV("copy C4", Bgra().mat().copyTo(Out().mat()));

FX_BENCH("ours", "set C4", { const Ipp8u c[4] = {1, 2, 3, 4}; ippiSet_8u_C4R(c, Out().data(), Out().step, {kW, kH}); });
FX_CV("set C4", Out().mat().setTo(cv::Scalar(1, 2, 3, 4)));

FX_BENCH("ours", "invert (xor) C4", iplXorS(&Bgra().ipl, &Out().ipl, 0xFFFFFFFFu));
FX_CV("invert (xor) C4", cv::bitwise_not(Bgra().mat(), Out().mat()));

FX_BENCH("ours", "saturating add C4", fxi::AddScale_8u(Bgra().data(), Bgra().step, Bgra2().data(), Bgra2().step, Out().data(), Out().step, kFull, 4, 0));
FX_CV("saturating add C4", cv::add(Bgra().mat(), Bgra2().mat(), Out().mat()));

FX_BENCH("ours", "multiply by constant C4", fxi::MulCScale_8u(Bgra().data(), Bgra().step, Out().data(), Out().step, kFull, 4, 200));
// The factor 200 / 255 is about 0.784, so 255 becomes 200.
FX_CV("multiply by constant C4", cv::multiply(Bgra().mat(), cv::Scalar::all(200.0 / 255), Out().mat()));

// The 257 levels bound 256 half-open intervals, one per byte value: 10 lies in [10, 11) and maps
// to v[10] = 245. The last level, 256, is needed so that 255 also falls inside an interval. The
// tables are refilled on each iteration, which is little work beside two million pixels.
FX_BENCH("ours", "lut C1", {
  static std::vector<int32_t> v(256), l(257);
  for (int i = 0; i < 256; ++i) v[i] = 255 - i, l[i] = i;
  l[256] = 256;
  ippiLUT_8u_C1R(Gray().data(), Gray().step, GrayOut().data(), GrayOut().step, {kW, kH}, v.data(), l.data(), 257);
});
FX_CV("lut C1", {
  static cv::Mat t = [] { cv::Mat m(1, 256, CV_8U); for (int i = 0; i < 256; ++i) m.at<uint8_t>(i) = uint8_t(255 - i); return m; }();
  cv::LUT(Gray().mat(), t, GrayOut().mat());
});

FX_BENCH("ours", "box 3x3 C4", iplBlur(&Bgra().ipl, &Out().ipl, 3, 3, 1, 1));
FX_CV("box 3x3 C4", cv::blur(Bgra().mat(), Out().mat(), {3, 3}, {-1, -1}, cv::BORDER_REPLICATE));
// The anchor 121 is the centre of 2 x 121 + 1 taps. This kernel covers 6,561 times the area of the
// 3x3 one, so the two rows show how the cost grows with size.
FX_BENCH("ours", "box 243x243 C4", iplBlur(&Bgra().ipl, &Out().ipl, 243, 243, 121, 121));
FX_CV("box 243x243 C4", cv::blur(Bgra().mat(), Out().mat(), {243, 243}, {-1, -1}, cv::BORDER_REPLICATE));
FX_BENCH("ours", "box 3x3 C1", iplBlur(&Gray().ipl, &GrayOut().ipl, 3, 3, 1, 1));
FX_CV("box 3x3 C1", cv::blur(Gray().mat(), GrayOut().mat(), {3, 3}, {-1, -1}, cv::BORDER_REPLICATE));
FX_BENCH("ours", "box 31x31 C1", iplBlur(&Gray().ipl, &GrayOut().ipl, 31, 31, 15, 15));
FX_CV("box 31x31 C1", cv::blur(Gray().mat(), GrayOut().mat(), {31, 31}, {-1, -1}, cv::BORDER_REPLICATE));

// Separable 7-tap triangle (row then column), against OpenCV's separable filter.
FX_BENCH("ours", "separable 7-tap C4", {
  static const int32_t k[7] = {1, 2, 3, 4, 3, 2, 1};
  static std::vector<uint8_t> tmp(static_cast<size_t>(kW) * kH * 4);
  // Interior only: the frame's own pixels serve as the border.
  const fxi::Size in{kW - 6, kH - 6};
  fxi::FilterColumn_8u(Bgra().data() + 3 * Bgra().step + 12, Bgra().step, tmp.data(), kW * 4, in, 4, k, 7, 3, 16);
  fxi::FilterRow_8u(tmp.data() + 12, kW * 4, Out().data(), Out().step, {kW - 12, kH - 6}, 4, k, 7, 3, 16);
});
// The weights add up to 16, the divisor passed on our side, so dividing each by 16 keeps the
// brightness. This side filters the whole frame with a replicated border; ours writes the 1908 x
// 1074 interior, about 1% fewer pixels.
FX_CV("separable 7-tap C4", {
  static cv::Mat k = (cv::Mat_<float>(1, 7) << 1 / 16.f, 2 / 16.f, 3 / 16.f, 4 / 16.f, 3 / 16.f, 2 / 16.f, 1 / 16.f);
  cv::sepFilter2D(Bgra().mat(), Out().mat(), -1, k, k, {-1, -1}, 0, cv::BORDER_REPLICATE);
});
// Wide triangle kernels (425 taps: a blur of radius 212), one pass each over
// a frame with the taps' margin around it; three channels of four, as the
// effects' blurs run them.
struct WideTriangle {
  // A triangle rising from 1 to p and back adds up to p squared: here the peak is 213, as 425 = 2
  // x 212 + 1. The sum must follow any change of n.
  static constexpr int n = 425, sum = 213 * 213;
  int32_t k[n];
  int step = (kW + n) * 4;
  // Must stay declared after `step`, which the constructor reads to size it.
  std::vector<uint8_t> src;
  WideTriangle() : src(static_cast<size_t>(step) * (kH + n)) {
    // Index 212 gets the peak 213, index 213 gets 212 again, and index 424 ends at 1.
    for (int i = 0; i < n; ++i) k[i] = i < (n + 1) / 2 ? i + 1 : n - i;
    std::mt19937 g(6);
    for (auto& b : src) b = static_cast<uint8_t>(g());
  }
  // Skips 212 rows and 212 pixels, so taps from -212 to +212 around any frame pixel stay inside
  // the buffer. The furthest row read is 212 + 1079 + 212 = 1503 of 1505 rows.
  const uint8_t* at() const { return src.data() + static_cast<size_t>(n / 2) * step + n / 2 * 4; }
};
WideTriangle& Wide() { static WideTriangle w; return w; }
FX_BENCH("ours", "triangle 425-tap columns AC4",
         fxi::FilterColumn_8u(Wide().at(), Wide().step, Out().data(), Out().step, kFull, 3, Wide().k, 425, 212, WideTriangle::sum));
FX_BENCH("ours", "triangle 425-tap rows AC4",
         fxi::FilterRow_8u(Wide().at(), Wide().step, Out().data(), Out().step, kFull, 3, Wide().k, 425, 212, WideTriangle::sum));
// The same passes in bands on four workers.
template <bool rows>
void WideOnFour() {
  fxbands::FxWorkerCount = 4;
  (rows ? fxi::FilterRow_8u : fxi::FilterColumn_8u)(Wide().at(), Wide().step, Out().data(), Out().step, kFull, 3,
                                                    Wide().k, 425, 212, WideTriangle::sum);
  // The worker count is global. Left at four, it would carry over into the benchmarks that run
  // next, while main holds OpenCV to one thread.
  fxbands::FxWorkerCount = 1;
}
FX_BENCH("ours", "triangle 425-tap columns AC4, 4 workers", WideOnFour<false>());
FX_BENCH("ours", "triangle 425-tap rows AC4, 4 workers", WideOnFour<true>());
FX_BENCH("ours", "gaussian 3x3 C4 (fixed filter)", iplFixedFilter(&Bgra().ipl, &Out().ipl, IPL_GAUSSIAN_3x3));
// Sigma 0 lets OpenCV derive the kernel from its size: 1 2 1 over 4 for three taps, 1 4 6 4 1 over
// 16 for five.
FX_CV("gaussian 3x3 C4 (fixed filter)", cv::GaussianBlur(Bgra().mat(), Out().mat(), {3, 3}, 0, 0, cv::BORDER_REPLICATE));
FX_BENCH("ours", "gaussian 5x5 C4 (fixed filter)", iplFixedFilter(&Bgra().ipl, &Out().ipl, IPL_GAUSSIAN_5x5));
FX_CV("gaussian 5x5 C4 (fixed filter)", cv::GaussianBlur(Bgra().mat(), Out().mat(), {5, 5}, 0, 0, cv::BORDER_REPLICATE));

FX_BENCH("ours", "dilate 3x3 C4", iplDilate(&Bgra().ipl, &Out().ipl, 1));
FX_CV("dilate 3x3 C4", cv::dilate(Bgra().mat(), Out().mat(), cv::Mat(), {-1, -1}, 1, cv::BORDER_REPLICATE));
FX_BENCH("ours", "dilate 31x31 C4", fxi::Dilate_8u_C4R(Bgra().data(), Bgra().step, Out().data(), Out().step, kFull, 31, 31, 15, 15));
FX_CV("dilate 31x31 C4", cv::dilate(Bgra().mat(), Out().mat(), cv::getStructuringElement(cv::MORPH_RECT, {31, 31}), {-1, -1}, 1, cv::BORDER_REPLICATE));

FX_BENCH("ours", "RGB to YUV C4", fxi::RGBToYUV_8u_AC4R(Bgra().data(), Bgra().step, Out().data(), Out().step, kFull));
// The result has three channels, so it needs its own Mat rather than Out's four-channel pixels;
// being static, it is allocated only once. The RGB code reads the blue byte as red, which changes
// the values but not the amount of work.
FX_CV("RGB to YUV C4", { static cv::Mat o; cv::cvtColor(Bgra().mat(), o, cv::COLOR_RGB2YUV); });
FX_BENCH("ours", "RGB to HSV C4", fxi::RGBToHSV_8u_AC4R(Bgra().data(), Bgra().step, Out().data(), Out().step, kFull));
FX_CV("RGB to HSV C4", { static cv::Mat o; cv::cvtColor(Bgra().mat(), o, cv::COLOR_RGB2HSV_FULL); });
FX_BENCH("ours", "colour to gray C4", iplColorToGray(&Bgra().ipl, &GrayOut().ipl));
FX_CV("colour to gray C4", cv::cvtColor(Bgra().mat(), GrayOut().mat(), cv::COLOR_BGRA2GRAY));

FX_BENCH("ours", "resize linear C4 to 1280x720", fxi::Resize_8u_C4R(Bgra().data(), kFull, Bgra().step, {0, 0, kW, kH}, Out().data(), 1280 * 4, {1280, 720}, 1280.0 / kW, 720.0 / kH, fxi::kLinear));
// The Mat lays 1280-pixel rows over Out's larger buffer and already has the target size and type,
// so resize writes there without allocating. The zero factors are derived from the two sizes.
FX_CV("resize linear C4 to 1280x720", { cv::Mat o(720, 1280, CV_8UC4, Out().data()); cv::resize(Bgra().mat(), o, o.size(), 0, 0, cv::INTER_LINEAR); });
FX_BENCH("ours", "resize cubic C4 to 1280x720", fxi::Resize_8u_C4R(Bgra().data(), kFull, Bgra().step, {0, 0, kW, kH}, Out().data(), 1280 * 4, {1280, 720}, 1280.0 / kW, 720.0 / kH, fxi::kCubic));
FX_CV("resize cubic C4 to 1280x720", { cv::Mat o(720, 1280, CV_8UC4, Out().data()); cv::resize(Bgra().mat(), o, o.size(), 0, 0, cv::INTER_CUBIC); });

FX_BENCH("ours", "affine warp linear C4", {
  const double m[6] = {0.9, 0.1, -0.1, 0.9, 50, 20};
  fxi::WarpAffine_8u_C4R(Bgra().data(), kFull, Bgra().step, Out().data(), Out().step, kFull, m);
});
// The same transform as above in another order: our six numbers run column by column with the
// shift last, OpenCV's row by row. Source (100, 0) lands at (0.9 x 100 + 50, 0.1 x 100 + 20) =
// (140, 30).
FX_CV("affine warp linear C4", {
  cv::Mat m = (cv::Mat_<double>(2, 3) << 0.9, -0.1, 50, 0.1, 0.9, 20);
  cv::warpAffine(Bgra().mat(), Out().mat(), m, Out().mat().size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
});
// The smears' steps: a shift by a fraction of a pixel, a scale about the centre.
FX_BENCH("ours", "affine warp linear C4 shift", {
  const double m[6] = {1, 0, 0, 1, 7.5, 1e-6};
  fxi::WarpAffine_8u_C4R(Bgra().data(), kFull, Bgra().step, Out().data(), Out().step, kFull, m);
});
// The shifts keep the centre fixed: 960 x (1 - 1.0625) = -60 and 540 x (1 - 1.0625) = -33.75.
FX_BENCH("ours", "affine warp linear C4 scale", {
  const double m[6] = {1.0625, 0, 0, 1.0625, -60, -33.75};
  fxi::WarpAffine_8u_C4R(Bgra().data(), kFull, Bgra().step, Out().data(), Out().step, kFull, m);
});
// Spin Blur's step: a small turn about the centre, averaged with the source
// as it is drawn, on the 256-bit rows and on the widest the processor has.
template <fxi::VectorPath kPath>
void SpinStep() {
  // The sine 0.0045 is a turn of about 0.26 degrees, and c is its cosine rounded. The last two
  // terms of m cancel the movement of (cx, cy), so (960, 540) maps to itself.
  constexpr double c = 0.99999, s = 0.0045, cx = kW / 2.0, cy = kH / 2.0;
  const double m[6] = {c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy};
  fxi::AllowVectorPath(kPath);
  fxi::WarpAffineMeanRows_8u_C4R(Bgra().data(), kFull, Bgra().step, Out().data(), Out().step, kFull, 0, m);
  // Lifts the limit set above, which would otherwise outlast this benchmark.
  fxi::AllowWideVectors(true);
}
FX_BENCH("ours", "affine warp mean C4 turn, 256-bit rows", SpinStep<fxi::VectorPath::kAvx2>());
FX_BENCH("ours", "affine warp mean C4 turn, widest rows", SpinStep<fxi::VectorPath::kAvx512>());

// A mild perspective: the top edge pulled in.
const double (&Quad())[3][3] {
  static double c[3][3];
  // The initialiser runs on the first call only, so later calls just return the filled
  // coefficients.
  static const bool once = [] {
    // Corners go clockwise from the top left; the top edge shrinks to x from 160 to 1759.
    const double quad[4][2] = {{160, 40}, {kW - 161.0, 90}, {kW - 1.0, kH - 1.0}, {0, kH - 41.0}};
    return fx::imaging::GetPerspectiveTransform(kW, kH, quad, c);
  }();
  (void)once;
  return c;
}
FX_BENCH("ours", "perspective warp linear C4", fx::imaging::WarpPerspective_8u_C4R(Bgra().data(), kW, kH, Bgra().step, Out().data(), kW, kH, Out().step, Quad(), fx::imaging::kInterLinear));
// The Mat constructor takes a non-const pointer but copies nothing, hence the cast;
// warpPerspective only reads the coefficients.
FX_CV("perspective warp linear C4", {
  cv::Mat m(3, 3, CV_64F, const_cast<double*>(&Quad()[0][0]));
  cv::warpPerspective(Bgra().mat(), Out().mat(), m, Out().mat().size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
});

FX_BENCH("ours", "rotate 10 deg cubic C4", ippiRotate_8u_C4R(Bgra().data(), {kW, kH}, Bgra().step, {0, 0, kW, kH}, Out().data(), Out().step, {0, 0, kW, kH}, 10, 0, 0, IPPI_INTER_CUBIC));
FX_CV("rotate 10 deg cubic C4", {
  cv::Mat m = cv::getRotationMatrix2D({0, 0}, 10, 1);
  cv::warpAffine(Bgra().mat(), Out().mat(), m, Out().mat().size(), cv::INTER_CUBIC, cv::BORDER_TRANSPARENT);
});

// Angle 0 (a letterbox's placement): a whole-pixel shift and a vertical-only
// fractional one, against OpenCV's translation warp.
FX_BENCH("ours", "rotate 0 deg shift (3, 2) cubic C4", ippiRotate_8u_C4R(Bgra().data(), {kW, kH}, Bgra().step, {0, 0, kW, kH}, Out().data(), Out().step, {0, 0, kW, kH}, 0, 3, 2, IPPI_INTER_CUBIC));
FX_CV("rotate 0 deg shift (3, 2) cubic C4", {
  cv::Mat m = (cv::Mat_<double>(2, 3) << 1, 0, 3, 0, 1, 2);
  cv::warpAffine(Bgra().mat(), Out().mat(), m, Out().mat().size(), cv::INTER_CUBIC, cv::BORDER_TRANSPARENT);
});
// Source row 0 now falls halfway between rows 2 and 3, so rows must be blended, while the x shift
// stays whole and needs no blending across.
FX_BENCH("ours", "rotate 0 deg shift (3, 2.5) cubic C4", ippiRotate_8u_C4R(Bgra().data(), {kW, kH}, Bgra().step, {0, 0, kW, kH}, Out().data(), Out().step, {0, 0, kW, kH}, 0, 3, 2.5, IPPI_INTER_CUBIC));
FX_CV("rotate 0 deg shift (3, 2.5) cubic C4", {
  cv::Mat m = (cv::Mat_<double>(2, 3) << 1, 0, 3, 0, 1, 2.5);
  cv::warpAffine(Bgra().mat(), Out().mat(), m, Out().mat().size(), cv::INTER_CUBIC, cv::BORDER_TRANSPARENT);
});

}  // namespace

int main(int argc, char** argv) {
#ifdef FX_HAVE_OPENCV
  // Keeps the comparison to one thread on both sides.
  cv::setNumThreads(1);
#endif
  return fxbench::RunAll(argc, argv);
}
