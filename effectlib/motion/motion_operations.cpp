/*
 * Supplies the matrices and pixel operations from which the motion filters are built. Matrices act
 * on row vectors (x, y, 1), so a product applies its left factor first, and the warps pass six of
 * the nine elements on to the imaging library. The image operations check pixels, sizes and format
 * before they draw and answer false when these do not fit; several then split the work into bands
 * of rows. Blurring, displacement by a colour map and HSV conversion build on the same buffers.
 */
#include "effectlib/motion/motion_operations.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/framework/image_filters.h"
#include "platform/bands/bands.h"
#include "platform/imaging/lib.h"

namespace effectlib::gaspeth {

namespace {

bool Usable(const ImageBuffer& image) { return image.pixels != nullptr && image.width > 0 && image.height > 0; }
bool Usable4(const ImageBuffer& image) { return Usable(image) && image.bytes_per_pixel == 4; }
// The smaller width and height of the two, so that an operation on unequal images stays inside
// both, from the top left corner.
fxi::Size Common(const ImageBuffer& a, const ImageBuffer& b) {
  return fxi::Size{std::min(a.width, b.width), std::min(a.height, b.height)};
}

}  // namespace

void Mat3Identity(Mat3& matrix) { matrix = Mat3{{1, 0, 0, 0, 1, 0, 0, 0, 1}}; }

// Replaces m by the product m x v, so v takes effect after what m already does. With m a shift by
// 10 and v a scaling by 2, element 6 becomes 20 and x = 5 goes to 30. The product is gathered in r
// because the elements of m are still being read.
void Mat3Multiply(const Mat3& v, Mat3& m) {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.m[3 * i + j] = m.m[3 * i] * v.m[j] + m.m[3 * i + 1] * v.m[3 + j] + m.m[3 * i + 2] * v.m[6 + j];
  m = r;
}

// The shift lies in the bottom row: x' = x * m[0] + y * m[3] + m[6], and y' likewise from m[1],
// m[4] and m[7].
Mat3 Translation(float tx, float ty) { return Mat3{{1, 0, 0, 0, 1, 0, tx, ty, 1}}; }
// A quarter turn takes the point (1, 0) to (0, 1), from the x axis towards higher rows.
Mat3 Rotation(float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return Mat3{{c, s, 0, -s, c, 0, 0, 0, 1}};
}
Mat3 Scaling(float s) { return Mat3{{s, 0, 0, 0, s, 0, 0, 0, 1}}; }
// sh moves x by sh times y and sv moves y by sv times x; the two act at once, not one after the
// other.
Mat3 Shearing(float sh, float sv) { return Mat3{{1, sv, 0, sh, 1, 0, 0, 0, 1}}; }

// Pixels of the destination that the warped picture does not reach keep what they held, so a
// caller that needs them defined clears or fills the destination first, as Earthquake does for its
// ghost.
bool WarpAffine(const Mat3& m, ImageBuffer& destination, const ImageBuffer& source) {
  if (!Usable4(source) || !Usable4(destination)) return false;
  const fxi::Size size = Common(source, destination);
  // The third column is left out: for the shifts, turns, scalings and shears above it stays 0, 0,
  // 1.
  const double coefficients[6] = {m.m[0], m.m[1], m.m[3], m.m[4], m.m[6], m.m[7]};
  return fxi::WarpAffine_8u_C4R(source.pixels, size, source.stride, destination.pixels, destination.stride, size,
                                coefficients);
}

// Draws only a band of the warped w x h picture: row 0 of `rows` is row `first` of the whole, so
// bands drawn separately fit together. The band may be narrower than the picture but not wider.
bool WarpAffineRows(const Mat3& m, ImageBuffer& rows, const ImageBuffer& source, int w, int h, int first) {
  if (!Usable4(source) || !Usable4(rows) || w > source.width || h > source.height || rows.width > w) return false;
  const double coefficients[6] = {m.m[0], m.m[1], m.m[3], m.m[4], m.m[6], m.m[7]};
  return fxi::WarpAffineRows_8u_C4R(source.pixels, fxi::Size{w, h}, source.stride, rows.pixels, rows.stride,
                                    fxi::Size{rows.width, rows.height}, first, coefficients);
}

// Puts the mean of `from` and its warped copy into `to`. With `warped` the bare warp is kept there
// as well; without it, `to` serves as the place for the warp too.
bool WarpMean(const Mat3& m, const ImageBuffer& from, ImageBuffer& to, ImageBuffer* warped, int w, int h) {
  if (!Usable4(from) || !Usable4(to) || (warped != nullptr && !Usable4(*warped))) return false;
  if (w < 1 || h < 1 || w > std::min(from.width, to.width) || h > std::min(from.height, to.height)) return false;
  if (warped != nullptr && (w > warped->width || h > warped->height)) return false;
  // The images must not overlap: one share of rows writes `to` while another still reads any row
  // of `from` through the warp.
  if (!effectlib::AreasApart(from, to, w, h) ||
      (warped != nullptr && (!effectlib::AreasApart(from, *warped, w, h) || !effectlib::AreasApart(to, *warped, w, h)))) {
    return false;
  }
  const double coefficients[6] = {m.m[0], m.m[1], m.m[3], m.m[4], m.m[6], m.m[7]};
  const fxi::Size size{w, h}, one_row{w, 1};
  // Each row warped into its place (after a clear: the warp leaves pixels
  // it does not reach), then averaged with from's row, while still in cache;
  // without `warped`, averaged as it is drawn (where the warp refuses the
  // step, as a singular one, the steps apart give the cleared row's mean).
  fxbands::RunRowShares(h, [&](int first, int end) {
    if (warped == nullptr && fxi::WarpAffineMeanRows_8u_C4R(from.pixels, size, from.stride, to.Row(first), to.stride,
                                                             fxi::Size{w, end - first}, first, coefficients)) {
      return;
    }
    for (int y = first; y < end; ++y) {
      uint8_t* row = warped != nullptr ? warped->Row(y) : to.Row(y);
      // Clears w pixels and not the full stride, so bytes beyond the common width are left alone.
      std::memset(row, 0, static_cast<size_t>(w) * 4);
      fxi::WarpAffineRows_8u_C4R(from.pixels, size, from.stride, row, w * 4, one_row, y, coefficients);
      // The last argument halves the sum: 100 and 200 give 150. Without `warped`, `row` is also
      // the output row, so the mean replaces the warp just drawn.
      fxi::AddScale_8u(from.Row(y), from.stride, row, w * 4, to.Row(y), to.stride, one_row, 4, 1);
    }
  });
  return true;
}

bool ClearImage(ImageBuffer& image) {
  if (!Usable(image)) return false;
  if (image.bytes_per_pixel != 4 && image.bytes_per_pixel != 1) return false;
  fxbands::RunRowBands(image.height, [&](int first, int end) {
    uint8_t* rows = image.Row(first);
    const fxi::Size size{image.width, end - first};
    // The fourth channel is cleared with the colours, which leaves four-byte images fully
    // transparent where that channel is alpha.
    const uint8_t zero[4] = {0, 0, 0, 0};
    if (image.bytes_per_pixel == 4) fxi::Set_8u_C4R(zero, rows, image.stride, size);
    else fxi::Set_8u_C1R(0, rows, image.stride, size);
  });
  return true;
}

bool MixImages(ImageBuffer& destination, int weight_d, int weight_o, ImageBuffer& other) {
  if (!Usable4(destination) || !Usable4(other)) return false;
  const int d = std::clamp(weight_d, 0, 255), o = std::clamp(weight_o, 0, 255);
  // Equal weights take the plain mean whatever their size: 10 and 10 give the same as 255 and 255,
  // and so do 0 and 0. The comparison follows the clamp, so 300 and 255 count as equal.
  if (d == o) return AverageInto(destination, other);
  return effectlib::MixWithWeights(destination, d, other, o);
}

// Runs step(first rows of a, of b, their size) over the common area in bands
// of its own rows (one band when a lies partly over b's other rows); true
// when every band's step answered true.
template <typename Step>
bool InOwnRows(ImageBuffer& a, const ImageBuffer& b, Step step) {
  const fxi::Size size = Common(a, b);
  // Atomic because several bands may report a refusal at once; a band that refuses does not stop
  // the others, so the target may be partly written when the answer is false.
  std::atomic<bool> refused{false};
  effectlib::RunOwnRows(b, a, size.width, size.height, [&](int first, int end) {
    if (!step(a.Row(first), b.Row(first), fxi::Size{size.width, end - first}))
      refused.store(true, std::memory_order_relaxed);
  });
  return !refused.load();
}

bool AverageInto(ImageBuffer& target, const ImageBuffer& other) {
  if (!Usable4(target) || !Usable4(other)) return false;
  return InOwnRows(target, other, [&](uint8_t* t, const uint8_t* o, fxi::Size size) {
    return fxi::AddScale_8u(t, target.stride, o, other.stride, t, target.stride, size, 4, 1);
  });
}

// The result replaces `top`; `bottom` is only read.
bool AlphaOver(ImageBuffer& top, const ImageBuffer& bottom) {
  if (!Usable4(top) || !Usable4(bottom)) return false;
  return InOwnRows(top, bottom, [&](uint8_t* t, const uint8_t* b, fxi::Size size) {
    return fxi::AlphaOver_8u_AC4R(t, top.stride, b, bottom.stride, t, top.stride, size);
  });
}

bool CopyImageInto(ImageBuffer& destination, int h, int w, const ImageBuffer& source, int x, int y) {
  if (!Usable4(source) || !Usable4(destination) || x < 0 || y < 0) return false;
  // Cut to what both images hold: 100 columns asked of a source 80 wide, placed at x = 20 in a
  // destination 90 wide, come to 70. An x beyond the right edge makes this negative, which is
  // refused below.
  const int width = std::min({w, source.width, destination.width - x});
  const int height = std::min({h, source.height, destination.height - y});
  if (width < 1 || height < 1) return false;
  return effectlib::CopyImageRect(source, 0, 0, width, height, destination, x, y);
}

// Fills a symmetrical kernel rising by 1 and returns its sum, the divisor for the filter: n = 5
// gives 1 2 3 2 1 with sum 9, n = 4 gives 1 2 2 1 with sum 6. The second half copies taps already
// written, so the loop has to run upwards.
int TentKernel(int32_t* taps, int n) {
  int sum = 0;
  for (int i = 0; i < n; ++i) {
    taps[i] = i < (n + 1) >> 1 ? i + 1 : taps[n - 1 - i];
    sum += taps[i];
  }
  return sum;
}

bool TentBlur(const ImageBuffer& source, ImageBuffer& destination, float size_x, float size_y,
              effectlib::MemoryAllocator* allocator) {
  // Cut in float; NaN and negatives give no blur.
  const int kx = size_x >= 100.0f ? 100 : size_x >= 1.0f ? static_cast<int>(size_x) : 0;
  const int ky = size_y >= 100.0f ? 100 : size_y >= 1.0f ? static_cast<int>(size_y) : 0;
  // A size below 1 in one direction turns off the blur in both: 8 by 0.5 is a plain copy.
  if (kx < 1 || ky < 1) return effectlib::CopyImage(source, destination);
  if (!Usable4(source) || !Usable4(destination)) return false;
  // The arrays hold 100 taps, the cap applied to kx and ky above; the two limits have to change
  // together.
  std::array<int32_t, 100> tx{}, ty{};
  const int sum_x = TentKernel(tx.data(), kx), sum_y = TentKernel(ty.data(), ky);
  const fxi::Size size = Common(source, destination);
  // The margin on each side is half the kernel. For kx = 5 it is 2, and p and q are wider than the
  // picture by 4 (kx & ~1).
  const int mx = kx >> 1, my = ky >> 1;
  ImageBuffer p, q;
  if (!p.Allocate(size.width + (kx & ~1), size.height + (ky & ~1), 4, allocator, 0) ||
      !q.Allocate(size.width + (kx & ~1), size.height + (ky & ~1), 4, allocator, 0)) {
    return false;
  }
  // The block inset by two more pixels than the margin is kept; on a picture
  // too small for that inset the copied block itself is. Where the picture and
  // the destination lie apart both passes run in one sweep over clamped
  // reads of that block, and p and q (still taken, so that a host short of
  // memory sees the same) are never touched.
  const int w = size.width, h = size.height, inset = w > 4 && h > 4 ? 2 : 0;
  if (effectlib::AreasApart(source, destination, w, h) &&
      effectlib::ColumnsThenRowsBlur(source, destination, w, h, kx, ky, inset, inset, w - 2 * inset, h - 2 * inset)) {
    return true;
  }
  // p takes a copy of the picture inside its margins, so this path also works when source and
  // destination overlap.
  CopyImageInto(p, size.height, size.width, source, mx, my);
  auto border = [&](ImageBuffer& image) {
    if (!effectlib::CopyReplicateBorder(image, image, mx + 2, my + 2)) effectlib::CopyReplicateBorder(image, image, mx, my);
  };
  border(p);
  effectlib::FilterColumns(p, mx, my, q, mx, my, size.width, size.height, ty.data(), ky, my, sum_y);
  // The column filter wrote only the picture area of q, so its margins have to be filled again
  // before the row filter reads to the left and right of it.
  border(q);
  effectlib::FilterRows(q, mx, my, destination, 0, 0, size.width, size.height, tx.data(), kx, mx, sum_x);
  return true;
}


namespace {

// Maps a byte to about -1 .. 1 with 128 as rest: 0 gives -1.004 and 255 gives 0.996.
inline float Lift(int b) { return (b - 128) * 0.007843138f; }

// Columns first..w - 1 of DisplaceRowPlain.
void DisplaceColumns(const Displacement& d, const uint8_t* map, const ImageBuffer& source, int row, int w, int h,
                     uint8_t* out, int first) {
  map += static_cast<ptrdiff_t>(first) * 4, out += static_cast<ptrdiff_t>(first) * 4;
  for (int j = first; j < w; ++j, map += 4, out += 4) {
    const float shared = Lift(map[d.shared]);
    // The offset is the pixel's own channel plus a share of the common one, scaled to pixels. The
    // upper limit is w - 2 because the sample also reads the next column: with w = 720, x ends at
    // 718 and the neighbour is 719. Both w and h must therefore be at least 2.
    const float x = ClampFloat((Lift(map[d.across]) + shared * d.c) * d.sx + j, 0.0f, static_cast<float>(w - 2));
    const float y = ClampFloat((Lift(map[d.down]) + shared * d.s) * d.sy + row, 0.0f, static_cast<float>(h - 2));
    // Both are at least 0: the cut is the floor.
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    SampleBilinearPerTerm(source.PixelAt(ix, iy, 0), source.stride_pixels, out, x - ix, y - iy);
  }
}

#if defined(__SSE2__)
// SampleBilinearPerTerm with its weights a, b given, the four channels in
// 16-bit lanes (every product at most 255 x 255).
inline void SamplePerTermWeighted(const uint8_t* p, intptr_t stride, uint8_t* out, int a, int b) {
  // Loads the pixel and its right neighbour together: the low four lanes get weight 255 - a, the
  // high four weight a.
  const __m128i zero = _mm_setzero_si128();
  const int16_t ga = static_cast<int16_t>(255 - a), fa = static_cast<int16_t>(a);
  const __m128i across = _mm_set_epi16(fa, fa, fa, fa, ga, ga, ga, ga);
  auto row = [&](const uint8_t* q) {
    // Each product is cut by 8 bits before the sum, as the per-term sampler does, so results run
    // slightly dark: 200 with a = b = 0 becomes 199 across and then 198 down.
    const __m128i w = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)), zero), across), 8);
    return _mm_add_epi16(w, _mm_srli_si128(w, 8));
  };
  const __m128i top = _mm_mullo_epi16(row(p), _mm_set1_epi16(static_cast<int16_t>(255 - b)));
  const __m128i bottom = _mm_mullo_epi16(row(p + stride), _mm_set1_epi16(static_cast<int16_t>(b)));
  const __m128i mixed = _mm_add_epi16(_mm_srli_epi16(top, 8), _mm_srli_epi16(bottom, 8));
  // Only the low four lanes hold the finished pixel; the upper ones are leftovers and are not
  // stored.
  const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero));
  std::memcpy(out, &bytes, 4);
}
#endif

}  // namespace

void DisplaceRowPlain(const Displacement& d, const uint8_t* map, const ImageBuffer& source, int row, int w, int h,
                      uint8_t* out) {
  DisplaceColumns(d, map, source, row, w, h, out, 0);
}

void DisplaceRow(const Displacement& d, const uint8_t* map, const ImageBuffer& source, int row, int w, int h,
                 uint8_t* out) {
  int j = 0;
#if defined(__SSE2__)
  // Each lane the plain steps: the lift's integer and float steps, ClampFloat
  // as max then min (max(v, lo) is lo for NaN), SampleWeight likewise.
  const __m128i low = _mm_set1_epi32(0xFF), middle = _mm_set1_epi32(128);
  const __m128 k = _mm_set1_ps(0.007843138f), zero = _mm_setzero_ps(), full = _mm_set1_ps(255.0f);
  const __m128 c = _mm_set1_ps(d.c), s = _mm_set1_ps(d.s), sx = _mm_set1_ps(d.sx), sy = _mm_set1_ps(d.sy);
  const __m128 x_max = _mm_set1_ps(static_cast<float>(w - 2)), y_max = _mm_set1_ps(static_cast<float>(h - 2));
  const __m128 y_row = _mm_cvtepi32_ps(_mm_set1_epi32(row));
  // Moves the chosen channel to the low byte of each 32-bit pixel: channel 2 is a shift by 16.
  const __m128i shift_shared = _mm_cvtsi32_si128(8 * d.shared), shift_across = _mm_cvtsi32_si128(8 * d.across),
                shift_down = _mm_cvtsi32_si128(8 * d.down);
  auto lift = [&](__m128i pixels, __m128i shift) {
    return _mm_mul_ps(_mm_cvtepi32_ps(_mm_sub_epi32(_mm_and_si128(_mm_srl_epi32(pixels, shift), low), middle)), k);
  };
  auto weight = [&](__m128 f) { return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_mul_ps(f, full), zero), full)); };
  const intptr_t stride = static_cast<intptr_t>(source.stride_pixels) * 4;
  int32_t xs[4], ys[4], as[4], bs[4];
  // Stops while four whole columns remain: at w = 722 it covers 720 and leaves the last two to
  // DisplaceColumns.
  for (; j + 4 <= w; j += 4) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + static_cast<ptrdiff_t>(j) * 4));
    const __m128 shared = lift(pixels, shift_shared);
    const __m128 column = _mm_cvtepi32_ps(_mm_setr_epi32(j, j + 1, j + 2, j + 3));
    const __m128 across = _mm_add_ps(_mm_mul_ps(_mm_add_ps(lift(pixels, shift_across), _mm_mul_ps(shared, c)), sx), column);
    const __m128 down = _mm_add_ps(_mm_mul_ps(_mm_add_ps(lift(pixels, shift_down), _mm_mul_ps(shared, s)), sy), y_row);
    const __m128 x = _mm_min_ps(_mm_max_ps(across, zero), x_max), y = _mm_min_ps(_mm_max_ps(down, zero), y_max);
    const __m128i ix = _mm_cvttps_epi32(x), iy = _mm_cvttps_epi32(y);
    // SSE2 has no gathered load, so positions and weights go through arrays and the four pixels
    // are sampled one by one.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(xs), ix);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ys), iy);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(as), weight(_mm_sub_ps(x, _mm_cvtepi32_ps(ix))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bs), weight(_mm_sub_ps(y, _mm_cvtepi32_ps(iy))));
    for (int q = 0; q < 4; ++q)
      SamplePerTermWeighted(source.Row(ys[q]) + static_cast<ptrdiff_t>(xs[q]) * 4, stride, out + static_cast<ptrdiff_t>(j + q) * 4, as[q], bs[q]);
  }
#endif
  DisplaceColumns(d, map, source, row, w, h, out, j);
}

// Copies first and then converts in place; passing the same image twice skips the copy.
bool ConvertToHsv(const ImageBuffer& source, ImageBuffer& destination) {
  if (&source != &destination && !effectlib::CopyImage(source, destination)) return false;
  if (!Usable4(source) || !Usable4(destination)) return false;
  const fxi::Size size = Common(source, destination);
  return fxi::RGBToHSV_8u_AC4R(destination.pixels, destination.stride, destination.pixels, destination.stride, size);
}

bool ConvertToRgb(ImageBuffer& image) {
  if (!Usable4(image)) return false;
  return fxi::HSVToRGB_8u_AC4R(image.pixels, image.stride, image.pixels, image.stride,
                               fxi::Size{image.width, image.height});
}

// Converting a double outside the range of int is undefined in C++, so the ends are handled first:
// -3e9 gives INT32_MIN, 3e9 gives INT32_MAX, and NaN, which fails both comparisons, gives 0.
int TruncToInt(double v) {
  if (!(v > -2147483648.0)) return v < 0 ? INT32_MIN : 0;
  return v < 2147483647.0 ? static_cast<int>(v) : INT32_MAX;
}

// One generator per thread, so renders on different threads do not disturb each other's sequence.
// It keeps its state between calls, so a repeatable path needs a Seed before drawing, as
// CEarthquake::Walk does at every step.
fx::CrtRand& ShakeRandom() {
  thread_local fx::CrtRand generator;
  return generator;
}

}  // namespace effectlib::gaspeth
