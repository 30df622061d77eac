/*
 * Checks the `ipl*` image functions byte for byte, through two kinds of test. Small pictures are
 * filled by hand and compared with worked-out results. Larger random ones are compared with a
 * plain reference loop, with an equivalent call, or with the formula written out in the test.
 * `Make` builds a picture, `std::memcpy`, `At` or `Randomise` fills it, and `At`, `Bytes` or
 * `std::memcmp` over the visible row reads the result. Regions of interest hang on the images as
 * raw pointers, so tests attach them just before a call and detach them before the image is freed
 * or used again.
 */
#include "platform/imaging/ipl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/imaging/box.h"
#include "platform/imaging/ipl_region.h"
#include "platform/imaging/tests/random_bytes.h"
#include "platform/imaging/tests/vector_paths.h"

namespace {

// Releases everything the image holds in one call. `IPL_IMAGE_ALL` covers the ROI as well as
// header and pixels, so an image must not still point at a stack `IplROI` when its `Image` goes
// out of scope.
struct ImageDeleter {
  void operator()(IplImage* p) const { iplDeallocate(p, IPL_IMAGE_ALL); }
};
using Image = std::unique_ptr<IplImage, ImageDeleter>;

// Rows are padded to a multiple of 8 bytes. Four channels give an RGBA header with channel 4 as
// alpha; any other count, three included, is labelled GRAY with no alpha. A refused header comes
// back as a null `Image`, so callers can assert on it. `fill` goes into the samples at allocation.
Image Make(int w, int h, int channels, int depth, int fill = 0) {
  Image im(iplCreateImageHeader(channels, channels == 4 ? 4 : 0, depth, channels == 4 ? "RGBA" : "GRAY",
                                channels == 4 ? "RGBA" : "GRAY", 0, 0, 8, w, h));
  if (im) iplAllocateImage(im.get(), 1, fill);
  return im;
}

// `widthStep` counts bytes, so the row offset is added before the cast to `T`, and the index after
// it counts samples. `T` has to match the image depth. `c` starts at 0 while the ROI's channel of
// interest starts at 1, so `coi` 4 is `c` 3 here. Nothing is range-checked.
template <class T>
T& At(IplImage* im, int x, int y, int c = 0) {
  return reinterpret_cast<T*>(im->imageData + y * im->widthStep)[x * im->nChannels + c];
}

// Fills whole rows including the padding, so tests that use it compare either only the visible
// bytes of a row or the padding against a snapshot. The same seed gives the same bytes.
void Randomise(IplImage* im, uint32_t seed) {
  std::mt19937 g(seed);
  for (int y = 0; y < im->height; ++y)
    for (int i = 0; i < im->widthStep; ++i) im->imageData[y * im->widthStep + i] = static_cast<uint8_t>(g());
}

// Takes all `imageSize` bytes, row padding included, so two results are equal only if their
// padding agrees too.
std::vector<uint8_t> Bytes(const IplImage* im) { return {im->imageData, im->imageData + im->imageSize}; }

}  // namespace

TEST(IplHeader, RowLengthsAndClonesOfFieldViews) {
  // Step is width × channels × bytes per sample, rounded up to 8: 3 × 1 × 1 = 3 gives 8, 3 × 4 × 2
  // = 24 stays, 3 × 4 × 1 = 12 gives 16, 1 × 4 × 2 = 8 stays.
  struct Case { int ch, depth, w, step; } cases[] = {{1, 8, 3, 8}, {4, 16, 3, 24}, {4, 8, 3, 16}, {4, IPL_DEPTH_16S, 1, 8}};
  for (auto c : cases) {
    Image im = Make(c.w, 2, c.ch, c.depth);
    ASSERT_TRUE(im);
    EXPECT_EQ(im->widthStep, c.step);
    EXPECT_EQ(im->imageSize, c.step * 2);
  }
  // An unsupported depth yields no header, and below an unsupported sample format yields 0 bytes
  // per sample.
  EXPECT_EQ(iplCreateImageHeader(4, 4, 12, "RGBA", "RGBA", 0, 0, 8, 3, 3), nullptr);
  EXPECT_EQ(iplBytesPerSample(IPL_DEPTH_32S), 4);
  EXPECT_EQ(iplBytesPerSample(0x80000018), 0);

  // A field view: every second row of a 4 × 4 gray frame.
  std::vector<uint8_t> frame(8 * 4);
  // Each byte holds its own offset in the frame, so a value read from the clone tells where it
  // came from.
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i);
  IplImage view;
  // A step of 16 over 8-byte frame rows skips every second row.
  view.nChannels = 1, view.depth = 8, view.width = 4, view.height = 2, view.widthStep = 16;
  view.imageData = frame.data() + 8;  // second field
  view.imageSize = 32;
  Image c(iplCloneImage(&view));
  ASSERT_TRUE(c);
  // The clone keeps the view's step instead of packing the rows to 8 bytes. Its pixel (3, 1) is
  // then frame offset 8 + 16 + 3 = 27.
  EXPECT_EQ(c->widthStep, 16);
  EXPECT_EQ(At<uint8_t>(c.get(), 3, 1), 8 + 16 + 3);
}

TEST(IplPoint, InvertShiftsArithmeticAndConvert) {
  Image a = Make(1, 1, 4, 8);
  uint8_t px[4] = {10, 20, 30, 255};
  std::memcpy(a->imageData, px, 4);
  // Source and destination are the same image, and the alpha byte is inverted with the colours:
  // 255 becomes 0.
  iplXorS(a.get(), a.get(), 0xFFFFFFFFu);
  EXPECT_EQ(std::vector<uint8_t>(a->imageData, a->imageData + 4), (std::vector<uint8_t>{245, 235, 225, 0}));

  Image s = Make(4, 1, 1, IPL_DEPTH_8S);
  int8_t v[4] = {-128, -3, 5, 127};
  std::memcpy(s->imageData, v, 4);
  Image r = Make(4, 1, 1, IPL_DEPTH_8S);
  // The shift keeps the sign and rounds towards minus infinity: −3 >> 1 is −2, while 5 >> 1 is 2.
  iplRShiftS(s.get(), r.get(), 1);
  EXPECT_EQ(std::vector<int8_t>(r->imageData, r->imageData + 4), (std::vector<int8_t>{-64, -2, 2, 63}));
  // The absolute value of −128 is 128, which a signed byte can't hold, so it saturates at 127.
  iplAbs(s.get(), r.get());
  EXPECT_EQ(std::vector<int8_t>(r->imageData, r->imageData + 4), (std::vector<int8_t>{127, 3, 5, 127}));
  // Left shift wraps where the absolute value saturates: −128 · 2 = −256 leaves a low byte of 0,
  // and 127 · 2 = 254 reads back as −2.
  iplLShiftS(s.get(), r.get(), 1);
  EXPECT_EQ(std::vector<int8_t>(r->imageData, r->imageData + 4), (std::vector<int8_t>{0, -6, 10, -2}));

  Image u = Make(3, 1, 1, 8);
  uint8_t w[3] = {0, 128, 255};
  std::memcpy(u->imageData, w, 3);
  Image m = Make(3, 1, 1, 8);
  iplMultiplySScale(u.get(), m.get(), 128);  // v × 128 / 255 rounded
  EXPECT_EQ(std::vector<uint8_t>(m->imageData, m->imageData + 3), (std::vector<uint8_t>{0, 64, 128}));
  // Unscaled multiply and add saturate: 128 · 2 = 256 and 128 + 128 = 256 both give 255.
  iplMultiplyS(u.get(), m.get(), 2);
  EXPECT_EQ(std::vector<uint8_t>(m->imageData, m->imageData + 3), (std::vector<uint8_t>{0, 255, 255}));
  iplAdd(u.get(), u.get(), m.get());
  EXPECT_EQ(std::vector<uint8_t>(m->imageData, m->imageData + 3), (std::vector<uint8_t>{0, 255, 255}));

  // Depth conversion saturates.
  Image wide = Make(3, 1, 1, IPL_DEPTH_16S);
  int16_t x[3] = {-5, 200, 3000};
  std::memcpy(wide->imageData, x, 6);
  iplConvert(wide.get(), m.get());
  EXPECT_EQ(std::vector<uint8_t>(m->imageData, m->imageData + 3), (std::vector<uint8_t>{0, 200, 255}));
  // The fill value is clamped to the sample range as well, not cut to its low byte, which would
  // give 44.
  iplSet(m.get(), 300);
  EXPECT_EQ(At<uint8_t>(m.get(), 2, 0), 255);
}

TEST(IplRefusal, MismatchedImagesWriteNothing) {
  Image src8 = Make(4, 4, 4, 8, 7), src16 = Make(4, 4, 4, 16, 7), gray = Make(4, 4, 1, 8, 7);
  Image dst = Make(4, 4, 4, 8, 99);
  // The destination is compared once, after all the calls, so a failure shows that some call wrote
  // into it but not which one.
  const auto before = Bytes(dst.get());
  iplCopy(src16.get(), dst.get());
  iplBlur(src16.get(), dst.get(), 3, 3, 1, 1);
  iplBlur(gray.get(), dst.get(), 3, 3, 1, 1);
  iplBlur(src8.get(), dst.get(), 3, 3, 3, 1);  // anchor outside the box
  iplFixedFilter(src8.get(), dst.get(), 11);
  iplFixedFilter(src16.get(), dst.get(), 2);
  iplDilate(src16.get(), dst.get(), 1);
  iplAdd(src8.get(), src16.get(), dst.get());
  iplMultiplySScale(src8.get(), src16.get(), 3);
  iplConvolve2D(src8.get(), dst.get(), nullptr, 1, IPL_SUM);
  IplNoiseParam bad{7, 1, 0, 10};
  iplNoiseImage(dst.get(), &bad);
  // Offset 2 plus size 3 ends at 5, past the 4 × 4 image.
  IplROI outside{0, 2, 2, 3, 3};
  src8->roi = &outside;
  iplCopy(src8.get(), dst.get());
  // `outside` lives on the stack, so it has to come off before `src8` is freed.
  src8->roi = nullptr;
  iplCopy(nullptr, dst.get());
  EXPECT_EQ(Bytes(dst.get()), before);
}

TEST(IplCopy, ChannelOfInterestCopiesOneChannel) {
  Image a = Make(2, 2, 4, 8, 1), b = Make(2, 2, 4, 8, 9), g = Make(2, 2, 1, 8, 0);
  At<uint8_t>(a.get(), 1, 1, 3) = 200;
  // The first field is the channel of interest, counted from 1, so 4 selects the byte at index 3.
  // The other four are offset and size, here the whole 2 × 2 image.
  IplROI ra{4, 0, 0, 2, 2}, rb{4, 0, 0, 2, 2};
  a->roi = &ra, b->roi = &rb;
  iplCopy(a.get(), b.get());
  EXPECT_EQ(At<uint8_t>(b.get(), 1, 1, 3), 200);
  EXPECT_EQ(At<uint8_t>(b.get(), 0, 0, 3), 1);
  EXPECT_EQ(At<uint8_t>(b.get(), 1, 1, 2), 9);  // other channels untouched
  ra.coi = 4;
  // The gray image has no ROI; its single channel receives the channel selected in the source.
  iplCopy(a.get(), g.get());  // extraction into a gray image
  EXPECT_EQ(At<uint8_t>(g.get(), 1, 1), 200);
  EXPECT_EQ(At<uint8_t>(g.get(), 0, 1), 1);
  a->roi = b->roi = nullptr;
}

TEST(IplBlur, ExactMeansAndReplicatedEdges) {
  Image a = Make(3, 1, 1, 8), b = Make(3, 1, 1, 8);
  uint8_t v[3] = {0, 3, 10};
  std::memcpy(a->imageData, v, 3);
  // Anchor 0 puts the window on x and x + 1, so only the last pixel needs a repeated edge.
  iplBlur(a.get(), b.get(), 2, 1, 0, 0);  // (0+3)/2 = 1.5 → 2; (3+10)/2 → 7 (6.5 up); edge (10+10)/2
  EXPECT_EQ(std::vector<uint8_t>(b->imageData, b->imageData + 3), (std::vector<uint8_t>{2, 7, 10}));
  // Anchor 1 centres the window on x − 1 to x + 1. At x = 0 the left neighbour repeats pixel 0,
  // and at x = 2 the right one repeats the 10.
  iplBlur(a.get(), b.get(), 3, 1, 1, 0);  // (0+0+3)/3 = 1, 13/3 = 4, 23/3 = 8
  EXPECT_EQ(std::vector<uint8_t>(b->imageData, b->imageData + 3), (std::vector<uint8_t>{1, 4, 8}));

  Image s = Make(2, 1, 1, IPL_DEPTH_8S), t = Make(2, 1, 1, IPL_DEPTH_8S);
  int8_t w[2] = {-3, 0};
  std::memcpy(s->imageData, w, 2);
  iplBlur(s.get(), t.get(), 2, 1, 0, 0);  // −1.5 → −2 (ties away from zero), 0
  EXPECT_EQ(reinterpret_cast<int8_t*>(t->imageData)[0], -2);

  Image c = Make(9, 7, 4, 16, 1234), d = Make(9, 7, 4, 16);
  // The box is far larger than the 9 × 7 image, so nearly all of its 59049 samples are repeated
  // edge pixels. A row is 9 · 4 · 2 = 72 bytes and has no padding, which lets whole buffers be
  // compared.
  iplBlur(c.get(), d.get(), 243, 243, 121, 121);
  EXPECT_EQ(Bytes(c.get()), Bytes(d.get()));  // a constant image stays constant
}

// Running sums against the plain window loop, every type, channel count,
// box shape and anchor, in place too.
TEST(IplBlur, RunningSumsMatchReferenceBitForBit) {
  const int depths[] = {8, IPL_DEPTH_8S, 16, IPL_DEPTH_16S};
  // Size, then anchor. The list holds anchors on the first and last column and row, and boxes
  // wider than the 13-pixel image.
  struct Box { int w, h, ax, ay; } boxes[] = {{1, 1, 0, 0}, {3, 3, 1, 1}, {5, 2, 4, 0}, {2, 7, 0, 6}, {17, 9, 8, 4}, {40, 3, 20, 1}};
  uint32_t seed = 1;
  for (int depth : depths)
    for (int ch : {1, 4})
      for (auto bx : boxes) {
        Image src = Make(13, 11, ch, depth), fast = Make(13, 11, ch, depth), ref = Make(13, 11, ch, depth);
        Randomise(src.get(), seed++);
        iplBlur(src.get(), fast.get(), bx.w, bx.h, bx.ax, bx.ay);
        // The bounds are the first and last readable column and row, inclusive, so 12 and 10 for a
        // 13 × 11 image. This makes the reference clamp at the image edges as `iplBlur` does.
        fxi::BoxJob j{fxi::SampleOf(depth), src->imageData, src->widthStep, ref->imageData, ref->widthStep, 13, 11, ch,
                      bx.w, bx.h, bx.ax, bx.ay, {0, 12, 0, 10}};
        ASSERT_TRUE(fxi::BoxMeanReference(j));
        for (int y = 0; y < 11; ++y)
          ASSERT_EQ(std::memcmp(fast->imageData + y * fast->widthStep, ref->imageData + y * ref->widthStep,
                                13 * ch * iplBytesPerSample(depth)),
                    0)
              << depth << " " << ch << " box " << bx.w << "x" << bx.h << " row " << y;
        // Has to come after the reference has run, because it overwrites the source.
        iplBlur(src.get(), src.get(), bx.w, bx.h, bx.ax, bx.ay);  // in place
        for (int y = 0; y < 11; ++y)
          ASSERT_EQ(std::memcmp(src->imageData + y * src->widthStep, ref->imageData + y * ref->widthStep,
                                13 * ch * iplBytesPerSample(depth)),
                    0);
      }
}

// 8-bit rows long enough for the SSE2 lanes: every channel count, narrow and
// wide boxes (16- and 32-bit sums), tall ones past the 16-bit column sums,
// padded and negative steps, edges clamped or read from real neighbours.
TEST(IplBlur, EightBitRunningSumsMatchReferenceOnWideRows) {
  struct Box { int w, h, ax, ay; } boxes[] = {{1, 1, 0, 0},   {3, 3, 1, 1},     {8, 5, 7, 2},  {17, 9, 8, 4},
                                              {31, 31, 15, 15}, {9, 257, 4, 128}, {243, 3, 121, 1}, {2, 300, 1, 150}};
  uint32_t seed = 100;
  for (int W : {37, 70})
    for (int ch = 1; ch <= 4; ++ch)
      for (auto bx : boxes)
        for (int margin : {0, 20})
          for (bool negative : {false, true}) {
            // Rows end in 5 spare bytes, and `margin` adds real pixels on all four sides. For W =
            // 37, one channel and margin 20, the step is 77 + 5 = 82 and there are 49 rows.
            const int H = 9, step = (W + 2 * margin) * ch + 5, rows = H + 2 * margin;
            auto src = fxi::testing::Random(static_cast<size_t>(step) * rows, seed++);
            // Both outputs start as all 7s, so comparing the whole buffers also proves that the
            // row padding was left alone.
            std::vector<uint8_t> fast(static_cast<size_t>(step) * H, 7), ref(fast);
            // Window origin (margin, margin); with a negative step row 0 is the buffer's last row.
            const int s = negative ? -step : step;
            // With 49 rows, margin 20 and a negative step, window row 0 is buffer row 28 and row 8
            // is buffer row 20. The 20 margin rows on either side then reach exactly buffer rows
            // 48 and 0.
            const uint8_t* s0 = src.data() + (negative ? static_cast<ptrdiff_t>(rows - 1 - margin) * step
                                                       : static_cast<ptrdiff_t>(margin) * step) + margin * ch;
            // The output has no margin but shares the source's signed step, so a negative step
            // starts at its last row.
            auto d0 = [&](std::vector<uint8_t>& v) { return v.data() + (negative ? static_cast<ptrdiff_t>(H - 1) * step : 0); };
            // Bounds are relative to the window origin. With margin 0 the edges of the window are
            // repeated; with 20, real neighbours are read first and clamping starts only beyond
            // them.
            const fxi::BoxBounds bounds{-margin, W - 1 + margin, -margin, H - 1 + margin};
            fxi::BoxJob j{fxi::Sample::U8, s0, s, d0(fast), s, W, H, ch, bx.w, bx.h, bx.ax, bx.ay, bounds};
            ASSERT_TRUE(fxi::BoxMean(j));
            // The same job runs again with only the destination changed, so both versions see
            // identical input.
            j.dst = d0(ref);
            ASSERT_TRUE(fxi::BoxMeanReference(j));
            ASSERT_EQ(fast, ref) << W << " " << ch << " box " << bx.w << "x" << bx.h << " margin " << margin
                                 << (negative ? " negative" : "");
          }
  // Areas whose sums pass 2^24 (beyond single precision) on small frames.
  for (auto bx : {Box{257, 257, 128, 128}, Box{1100, 61, 1000, 3}})
    for (int ch : {1, 4}) {
      const int W = 21, H = 3;
      auto src = fxi::testing::Random(static_cast<size_t>(W) * H * ch, seed++);
      // At y = 0 the 257-row box, anchored at row 128, has 129 of its rows on the repeated first
      // row.
      for (int i = 0; i < W * ch; ++i) src[i] = 255;  // a bright first row: large sums
      std::vector<uint8_t> fast(src.size()), ref(src.size());
      fxi::BoxJob j{fxi::Sample::U8, src.data(), W * ch, fast.data(), W * ch, W, H, ch, bx.w, bx.h, bx.ax, bx.ay,
                    {0, W - 1, 0, H - 1}};
      ASSERT_TRUE(fxi::BoxMean(j));
      j.dst = ref.data();
      ASSERT_TRUE(fxi::BoxMeanReference(j));
      ASSERT_EQ(fast, ref) << bx.w << "x" << bx.h << " " << ch;
    }
}

TEST(IplConvolve, KernelsShiftsAndSaturation) {
  // The 77s make a call that writes nothing fail the comparison.
  Image a = Make(4, 3, 1, 8), b = Make(4, 3, 1, 8, 77);
  Randomise(a.get(), 5);
  int identity[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
  IplConvKernel* k = iplCreateConvKernel(3, 3, 1, 1, identity, 0);
  ASSERT_NE(k, nullptr);
  // The function takes an array of kernel pointers, so a single kernel is passed by address with
  // count 1.
  iplConvolve2D(a.get(), b.get(), &k, 1, IPL_SUM);
  // Only 4 of the 8 bytes per row are pixels; the rest is random in `a`.
  for (int y = 0; y < 3; ++y) EXPECT_EQ(std::memcmp(a->imageData + y * 8, b->imageData + y * 8, 4), 0);
  iplDeleteConvKernel(k);
  // An anchor of 3 lies outside columns 0 to 2, so no kernel is made and there is nothing to
  // delete.
  EXPECT_EQ(iplCreateConvKernel(3, 3, 3, 1, identity, 0), nullptr);

  // Signed Laplacian quarter, as the blend uses it: 4c − neighbours, >> 2.
  Image s = Make(3, 3, 1, IPL_DEPTH_8S), t = Make(3, 3, 1, IPL_DEPTH_8S);
  At<int8_t>(s.get(), 1, 1) = 100;
  int lap[9] = {0, -1, 0, -1, 4, -1, 0, -1, 0};
  k = iplCreateConvKernel(3, 3, 1, 1, lap, 2);
  // The centre gives 4 · 100 >> 2 = 100 and a direct neighbour −100 >> 2 = −25. A corner sees the
  // 100 only through a diagonal weight, which is 0.
  iplConvolve2D(s.get(), t.get(), &k, 1, IPL_SUM);
  iplDeleteConvKernel(k);
  EXPECT_EQ(At<int8_t>(t.get(), 1, 1), 100);
  EXPECT_EQ(At<int8_t>(t.get(), 0, 1), -25);
  EXPECT_EQ(At<int8_t>(t.get(), 0, 0), 0);

  // Sobel vertical on a step edge 0 | 100: (100 + 200 + 100) saturates at 255.
  Image e = Make(4, 3, 1, 8), f = Make(4, 3, 1, 8);
  // Columns 2 and 3 hold 50. At x = 1 the vertical Sobel gives 50 + 2 · 50 + 50 = 200; at x = 0
  // both side columns are 0.
  for (int y = 0; y < 3; ++y) At<uint8_t>(e.get(), 2, y) = At<uint8_t>(e.get(), 3, y) = 50;
  iplFixedFilter(e.get(), f.get(), IPL_SOBEL_3x3_V);
  EXPECT_EQ(At<uint8_t>(f.get(), 1, 1), 200);
  EXPECT_EQ(At<uint8_t>(f.get(), 0, 1), 0);
  EXPECT_EQ(At<uint8_t>(f.get(), 3, 0), 0);  // replicated edge: no edge beyond the border
  // 200 / 16 is 12.5, and the expected 12 shows that the shift drops the fraction instead of
  // rounding.
  iplFixedFilter(e.get(), f.get(), IPL_GAUSSIAN_3x3);  // rows alike: (0 + 0 + 50) · 4 / 16
  EXPECT_EQ(At<uint8_t>(f.get(), 1, 0), 12);
  // The centre weighs 16 and each neighbour −1. Column 1 adds three zeros, so (800 − 250) >> 3 =
  // 68.
  iplFixedFilter(e.get(), f.get(), IPL_SHARPEN_3x3);  // column 2: five neighbours of 50
  EXPECT_EQ(At<uint8_t>(f.get(), 2, 1), (16 * 50 - 5 * 50) >> 3);
}

TEST(IplMorphology, ThreeByThreeWithReplicatedEdges) {
  Image a = Make(5, 5, 1, 8), b = Make(5, 5, 1, 8);
  // One pass spreads the corner 9 over columns and rows 0 to 1, two passes over 0 to 2, so (2, 1)
  // and then (3, 0) are the first pixels not reached.
  At<uint8_t>(a.get(), 0, 0) = 9;
  iplDilate(a.get(), b.get(), 1);
  EXPECT_EQ(At<uint8_t>(b.get(), 1, 1), 9);
  EXPECT_EQ(At<uint8_t>(b.get(), 2, 1), 0);
  iplDilate(a.get(), b.get(), 2);
  EXPECT_EQ(At<uint8_t>(b.get(), 2, 2), 9);
  EXPECT_EQ(At<uint8_t>(b.get(), 3, 0), 0);
  // The window at (2, 2) touches the zeros in column 3, so the 3 × 3 block of 9s shrinks back to 2
  // × 2.
  iplErode(b.get(), b.get(), 1);  // in place
  EXPECT_EQ(At<uint8_t>(b.get(), 1, 1), 9);
  EXPECT_EQ(At<uint8_t>(b.get(), 2, 2), 0);
  EXPECT_EQ(At<uint8_t>(b.get(), 0, 0), 9);  // edges replicate the 9s
}

TEST(IplColour, GrayWeightsCurvesAndRoundTrips) {
  Image c = Make(3, 1, 4, 8), g = Make(3, 1, 1, 8);
  uint8_t px[12] = {0, 255, 0, 0, 255, 255, 255, 9, 0, 0, 255, 0};  // B G R A
  std::memcpy(c->imageData, px, 12);
  // Copies the terminator as well. The channel order alone decides which byte gets which weight;
  // the pixels stay as they are.
  std::memcpy(c->channelSeq, "BGR", 4);
  iplColorToGray(c.get(), g.get());
  EXPECT_EQ(At<uint8_t>(g.get(), 0, 0), 182);  // green
  // The weights 4729, 46869 and 13938 add up to 65536, so white stays exactly 255.
  EXPECT_EQ(At<uint8_t>(g.get(), 1, 0), 255);
  EXPECT_EQ(At<uint8_t>(g.get(), 2, 0), 54);  // red: 13938·255/65536
  std::memcpy(c->channelSeq, "RGB", 4);
  iplColorToGray(c.get(), g.get());
  EXPECT_EQ(At<uint8_t>(g.get(), 2, 0), 18);  // the red byte read as blue

  // Curves: the inverse on colour, alpha described away: four tables.
  std::vector<int> keys(257), inv(256);
  for (int i = 0; i <= 256; ++i) keys[i] = i;
  for (int i = 0; i < 256; ++i) inv[i] = 255 - i;
  // 257 keys bound 256 intervals of one value each, so each byte value v has its own entry, 255 −
  // v.
  IplLUT lut{257, keys.data(), inv.data(), nullptr, 0};
  IplLUT* luts[4] = {&lut, &lut, &lut, &lut};
  Image d = Make(3, 1, 4, 8);
  // With no alpha channel described, channel 4 goes through its table too and 9 becomes 246. Once
  // `d` names channel 4 as alpha, the 9 passes unchanged.
  c->alphaChannel = d->alphaChannel = 0;
  iplContrastStretch(c.get(), d.get(), luts);
  EXPECT_EQ(At<uint8_t>(d.get(), 1, 0, 3), 255 - 9);
  d->alphaChannel = 4;
  iplContrastStretch(c.get(), d.get(), luts);
  EXPECT_EQ(At<uint8_t>(d.get(), 1, 0, 3), 9);
  EXPECT_EQ(At<uint8_t>(d.get(), 0, 0, 1), 0);

  // Round trips on moderate colours (three-channel R, G, B images).
  using Fn = void (*)(IplImage*, IplImage*);
  const Fn pairs[][2] = {{iplRGB2HLS, iplHLS2RGB}, {iplRGB2YUV, iplYUV2RGB}, {iplRGB2XYZ, iplXYZ2RGB}, {iplRGB2YCrCb, iplYCrCb2RGB}};
  for (int depth : {8, 16}) {
    Image rgb = Make(64, 1, 4, depth), mid = Make(64, 1, 4, depth), back = Make(64, 1, 4, depth);
    // The buffers are allocated for four channels and then described as three, so 64 packed RGB
    // pixels use only the first 192 samples of the row.
    rgb->nChannels = mid->nChannels = back->nChannels = 3;
    std::mt19937 gen(3);
    const int M = depth == 8 ? 255 : 65535;
    for (int i = 0; i < 64 * 3; ++i) {
      // Keeps samples between one fifth and about four fifths of the range, 51 to 203 for 8 bits.
      int v = M / 5 + static_cast<int>(gen() % (M * 3 / 5));
      if (depth == 8) rgb->imageData[i] = static_cast<uint8_t>(v);
      else reinterpret_cast<uint16_t*>(rgb->imageData)[i] = static_cast<uint16_t>(v);
    }
    for (auto& p : pairs) {
      p[0](rgb.get(), mid.get());
      p[1](mid.get(), back.get());
      for (int i = 0; i < 64 * 3; ++i) {
        int a = depth == 8 ? rgb->imageData[i] : reinterpret_cast<uint16_t*>(rgb->imageData)[i];
        int b = depth == 8 ? back->imageData[i] : reinterpret_cast<uint16_t*>(back->imageData)[i];
        // One 8-bit level equals 65535 / 255 = 257 levels at 16 bits, so both depths get the same
        // relative tolerance.
        ASSERT_NEAR(a, b, depth == 8 ? 2 : 2 * 257) << i;
      }
    }
  }
  // HSV of pure red, green, blue: hue 0, 1/3, 2/3 of the range; full s and v.
  Image p = Make(3, 1, 4, 8), h = Make(3, 1, 4, 8);
  p->nChannels = h->nChannels = 3;
  uint8_t prim[9] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
  std::memcpy(p->imageData, prim, 9);
  iplRGB2HSV(p.get(), h.get());
  EXPECT_EQ(std::vector<uint8_t>(h->imageData, h->imageData + 9), (std::vector<uint8_t>{0, 255, 255, 85, 255, 255, 170, 255, 255}));
}

TEST(IplNoise, SameSeedSameNoiseWithinRange) {
  Image a = Make(16, 8, 4, 8, 100), b = Make(16, 8, 4, 8, 100), c = Make(16, 8, 4, 8, 100);
  IplNoiseParam uni{IPL_NOISE_UNIFORM, 42, -10, 10};
  iplNoiseImage(a.get(), &uni);
  iplNoiseImage(b.get(), &uni);
  EXPECT_EQ(Bytes(a.get()), Bytes(b.get()));
  uni.seed = 43;
  iplNoiseImage(c.get(), &uni);
  EXPECT_NE(Bytes(a.get()), Bytes(c.get()));
  // Both ends of the range are inclusive: 100 − 10 = 90 and 100 + 10 = 110 must each turn up among
  // the 384 colour samples.
  bool low = false, high = false;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      for (int ch = 0; ch < 3; ++ch) {
        int v = At<uint8_t>(a.get(), x, y, ch);
        EXPECT_TRUE(v >= 90 && v <= 110);
        low |= v == 90, high |= v == 110;
      }
      EXPECT_EQ(At<uint8_t>(a.get(), x, y, 3), 100);  // alpha left alone
    }
  EXPECT_TRUE(low && high);
  Image g = Make(64, 64, 1, 8, 128);
  // For Gaussian noise the last two fields act as mean and deviation. Over 4096 samples the mean
  // has a standard error of about 20 / 64 = 0.31, well within the 1.5 allowed.
  IplNoiseParam gauss{IPL_NOISE_GAUSSIAN, 7, 0, 20};
  iplNoiseImage(g.get(), &gauss);
  double sum = 0, sq = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) sum += At<uint8_t>(g.get(), x, y) - 128, sq += std::pow(At<uint8_t>(g.get(), x, y) - 128, 2);
  EXPECT_NEAR(sum / 4096, 0, 1.5);
  EXPECT_NEAR(std::sqrt(sq / 4096), 20, 1.5);
}

TEST(IplDecimate, AreaMeanOfTheWindow) {
  Image a = Make(4, 2, 1, 8), b = Make(4, 2, 1, 8, 50);
  uint8_t v[4] = {0, 10, 20, 31};
  std::memcpy(a->imageData, v, 4);
  std::memcpy(a->imageData + 8, v, 4);
  // Limits the output to pixels 1 and 2 of the first row: (0 + 10) / 2 = 5 and (20 + 31) / 2 =
  // 25.5, rounded up to 26. The 50s on either side must survive.
  IplROI rb{0, 1, 0, 2, 1};
  b->roi = &rb;
  iplDecimate(a.get(), b.get(), 1, 2, 1, 2, IPL_INTER_SUPER);
  b->roi = nullptr;
  EXPECT_EQ(std::vector<uint8_t>(b->imageData, b->imageData + 4), (std::vector<uint8_t>{50, 5, 26, 50}));
}

// The separable Gaussian path against the same kernel as one 2-D kernel.
TEST(IplConvolve, SeparableGaussiansMatchTheTwoDimensionalSum) {
  // The weights add up to 256 and those of `g3` to 16, hence the shifts of 8 and 4 below.
  const int g5[25] = {1, 4, 6, 4, 1, 4, 16, 24, 16, 4, 6, 24, 36, 24, 6, 4, 16, 24, 16, 4, 1, 4, 6, 4, 1};
  const int g3[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
  for (int W : {17, 45})
  for (int depth : {8, IPL_DEPTH_8S})
    for (int ch : {1, 4}) {
      Image src = Make(W, 9, ch, depth), a = Make(W, 9, ch, depth), b = Make(W, 9, ch, depth);
      Randomise(src.get(), 40 + ch);
      for (int five : {0, 1}) {
        iplFixedFilter(src.get(), a.get(), five ? IPL_GAUSSIAN_5x5 : IPL_GAUSSIAN_3x3);
        IplConvKernel* k = five ? iplCreateConvKernel(5, 5, 2, 2, g5, 8) : iplCreateConvKernel(3, 3, 1, 1, g3, 4);
        iplConvolve2D(src.get(), b.get(), &k, 1, IPL_SUM);
        iplDeleteConvKernel(k);
        for (int y = 0; y < 9; ++y)
          ASSERT_EQ(std::memcmp(a->imageData + y * a->widthStep, b->imageData + y * b->widthStep, W * ch), 0) << W << " " << depth << ch << five;
        // Works on a clone because `src` is needed again for the window and the next kernel size.
        Image c(iplCloneImage(src.get()));
        iplFixedFilter(c.get(), c.get(), five ? IPL_GAUSSIAN_5x5 : IPL_GAUSSIAN_3x3);  // in place
        for (int y = 0; y < 9; ++y)
          ASSERT_EQ(std::memcmp(a->imageData + y * a->widthStep, c->imageData + y * c->widthStep, W * ch), 0);
        // A window inside the image reads its real neighbours.
        IplROI win{0, 3, 2, W - 8, 5};
        src->roi = &win;
        b->roi = &win;
        iplFixedFilter(src.get(), b.get(), five ? IPL_GAUSSIAN_5x5 : IPL_GAUSSIAN_3x3);
        src->roi = b->roi = nullptr;
        for (int y = 2; y < 7; ++y)
          ASSERT_EQ(std::memcmp(a->imageData + y * a->widthStep + 3 * ch, b->imageData + y * b->widthStep + 3 * ch, (W - 8) * ch), 0);
      }
    }
}

// 8-bit xor on every vector path: whole rows (widths around the 32-byte
// step, the row padding untouched), in place, and a channel of interest.
TEST(IplPoint, XorRowsMatchPerSampleFormula) {
  for (int w : {1, 5, 8, 9, 31, 33})
    for (int ch : {1, 3, 4}) {
      Image src = Make(w, 3, ch, 8), before = Make(w, 3, ch, 8);
      Randomise(src.get(), 5 + w), Randomise(before.get(), 6);
      fxi::testing::OnEveryPath([&] {
        Image out(iplCloneImage(before.get())), same(iplCloneImage(src.get()));
        // Snapshots cover the padding, whose random bytes must come through the xor unchanged.
        const std::vector<uint8_t> outBefore = Bytes(out.get()), sameBefore = Bytes(same.get());
        // 8-bit samples use only the low byte of the value, 0xA5, in every channel.
        iplXorS(src.get(), out.get(), 0x1234A5u);
        iplXorS(same.get(), same.get(), 0x1234A5u);
        for (int y = 0; y < 3; ++y)
          for (int i = 0; i < src->widthStep; ++i) {
            const int k = y * src->widthStep + i, inRow = i < w * ch;
            const auto at = [&](const Image& im) { return static_cast<uint8_t>(im->imageData[k]); };
            ASSERT_EQ(at(out), inRow ? at(src) ^ 0xA5 : outBefore[k]) << w << " " << ch << " " << i;
            ASSERT_EQ(at(same), inRow ? at(src) ^ 0xA5 : sameBefore[k]);
          }
        if (ch == 1) {
          // 16-bit samples take the value's low 16 bits.
          Image wide16 = Make(w, 2, 1, 16);
          Randomise(wide16.get(), 8);
          Image out16(iplCloneImage(wide16.get()));
          iplXorS(wide16.get(), out16.get(), 0x1234A5u);
          for (int x = 0; x < w; ++x) ASSERT_EQ(At<uint16_t>(out16.get(), x, 1), At<uint16_t>(wide16.get(), x, 1) ^ 0x34A5);
        }
        // Leaves only the lambda, so the remaining vector paths still run.
        if (ch < 3) return;
        Image one(iplCloneImage(before.get()));
        src->roi = iplCreateROI(2, 0, 0, w, 3), one->roi = iplCreateROI(2, 0, 0, w, 3);
        iplXorS(src.get(), one.get(), 0xFFu);
        // These ROIs come from `iplCreateROI` and are deleted by hand. Clearing the pointers
        // matters for `src`, which the next path uses again: a leftover ROI would limit the
        // whole-row xor to channel 2.
        iplDeleteROI(src->roi), iplDeleteROI(one->roi);
        src->roi = one->roi = nullptr;
        for (int x = 0; x < w; ++x)
          for (int c = 0; c < ch; ++c)
            ASSERT_EQ(At<uint8_t>(one.get(), x, 1, c), c == 1 ? 255 - At<uint8_t>(src.get(), x, 1, c) : At<uint8_t>(before.get(), x, 1, c));
      });
    }
}

// The four-channel 8-bit gray row (vector lanes and tail, on every vector
// path) against the formula, both channel orders, widths around the steps.
TEST(IplColour, FastGrayMatchesFormula) {
  for (int w : {1, 3, 4, 7, 8, 9, 16, 17, 37})
    for (bool rgb : {false, true}) {
      Image c4 = Make(w, 3, 4, 8), g4 = Make(w, 3, 1, 8);
      Randomise(c4.get(), 77 + w);
      std::memcpy(c4->channelSeq, rgb ? "RGB" : "BGR", 4);
      // Byte 0 is red in RGB order and blue in BGR order, so only the outer weights swap while
      // green keeps the middle.
      const unsigned w0 = rgb ? 13938u : 4729u, w2 = rgb ? 4729u : 13938u;
      fxi::testing::OnEveryPath([&] {
        // Wipes the previous path's result, so a path that writes nothing can't pass on old
        // values.
        iplSet(g4.get(), 1);
        iplColorToGray(c4.get(), g4.get());
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < w; ++x) {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(c4->imageData) + y * c4->widthStep + 4 * x;
            // Adding 32768, half of 65536, before the shift rounds to nearest.
            ASSERT_EQ(At<uint8_t>(g4.get(), x, y), (w0 * p[0] + 46869u * p[1] + w2 * p[2] + 32768u) >> 16) << w << " " << x;
          }
      });
    }
}

// Rows read in place (distinct images) and the padded copy (in place) agree.
TEST(IplMorphology, DirectAndPaddedPathsAgree) {
  for (int ch : {1, 4}) {
    Image src = Make(23, 9, ch, 8), out = Make(23, 9, ch, 8);
    Randomise(src.get(), 90 + ch);
    for (int it : {1, 2}) {
      // A fresh clone for each count, since the in-place erosion overwrites it while `src` stays
      // the common input.
      Image same(iplCloneImage(src.get()));
      iplErode(src.get(), out.get(), it);
      iplErode(same.get(), same.get(), it);
      for (int y = 0; y < 9; ++y)
        ASSERT_EQ(std::memcmp(out->imageData + y * out->widthStep, same->imageData + y * same->widthStep, 23 * ch), 0);
    }
  }
}
