// IPP-named functions over the library primitives.
#include "platform/imaging/ipp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <emmintrin.h>

#include "platform/imaging/box.h"
#include "platform/imaging/geometry.h"
#include "platform/imaging/lib.h"
#include "platform/imaging/noise.h"
#include "platform/imaging/simd.h"

namespace {

// Wraps the fxi imaging primitives in functions with IPP names and status codes. The copy, filter,
// resize, look-up and noise calls validate pointers, sizes and steps through Check before they
// write, then call a primitive or loop over rows. Both rotation entries go through Rotate, which
// chooses between a row shift for angle 0, an AVX2 cubic loop and a general per-pixel loop. Steps
// are in bytes and may be negative, since Check compares their magnitude, and a one-row region
// accepts any step.
IppStatus Check(const void* p, int step, IppiSize roi, int bpp) {
  if (!p) return ippStsNullPtrErr;
  if (roi.width < 1 || roi.height < 1) return ippStsSizeErr;
  if (roi.height > 1 && std::llabs(int64_t{step}) < int64_t{roi.width} * bpp) return ippStsStepErr;
  return ippStsNoErr;
}

// Both buffers are held to the same region and bytes per pixel; when both are bad, the status of
// the first one is returned.
IppStatus Check2(const void* a, int aStep, const void* b, int bStep, IppiSize roi, int bpp) {
  IppStatus s = Check(a, aStep, roi, bpp);
  return s != ippStsNoErr ? s : Check(b, bStep, roi, bpp);
}

fxi::Size S(IppiSize s) { return {s.width, s.height}; }

template <class P>
P* Row(P* base, int step, int y) {
  // The step is widened before the product because an int would overflow on large images: step
  // 65536 times row 40000 is 2,621,440,000, above 2,147,483,647. It counts bytes only as long as P
  // is a byte type.
  return base + static_cast<ptrdiff_t>(step) * y;
}

IppStatus Box(const Ipp8u* src, int srcStep, Ipp8u* dst, int dstStep, IppiSize roi, IppiSize mask, IppiPoint anchor,
              int channels) {
  IppStatus s = Check2(src, srcStep, dst, dstStep, roi, channels);
  if (s != ippStsNoErr) return s;
  if (mask.width < 1 || mask.height < 1) return ippStsMaskSizeErr;
  if (anchor.x < 0 || anchor.x >= mask.width || anchor.y < 0 || anchor.y >= mask.height) return ippStsAnchorErr;
  // The bounds take in every column and row the mask touches, relative to src. With width 10, mask
  // width 3 and anchor 1 they run from −1 to 10, so the caller must have readable pixels around
  // the region, not just inside it.
  fxi::BoxJob j{fxi::Sample::U8, src, srcStep, dst, dstStep, roi.width, roi.height, channels, mask.width, mask.height,
                anchor.x, anchor.y,
                fxi::BoxBounds{-anchor.x, roi.width - 1 + mask.width - 1 - anchor.x, -anchor.y,
                               roi.height - 1 + mask.height - 1 - anchor.y}};
  return fxi::BoxMean(j) ? ippStsNoErr : ippStsMaskSizeErr;
}

// out[x] = table[in[x]]. Eight bytes at a time: two word loads, eight
// look-ups, one store each; in may be out.
[[gnu::noinline]] void LookUp(const Ipp8u* in, Ipp8u* out, int n, const Ipp8u* __restrict table) {
  int x = 0;
  // Each byte goes back to the position it was taken from, so the result is the same on either
  // byte order.
  auto four = [table](uint32_t v) {
    return uint32_t{table[v & 255]} | uint32_t{table[(v >> 8) & 255]} << 8 | uint32_t{table[(v >> 16) & 255]} << 16 |
           uint32_t{table[v >> 24]} << 24;
  };
  // Both words are loaded before either is stored, which keeps a call with in == out correct. For
  // n = 19 this loop handles 0 to 15 and the tail loop 16 to 18.
  for (; x + 8 <= n; x += 8) {
    uint32_t a, b;
    std::memcpy(&a, in + x, 4), std::memcpy(&b, in + x + 4, 4);
    a = four(a), b = four(b);
    std::memcpy(out + x, &a, 4), std::memcpy(out + x + 4, &b, 4);
  }
  for (; x < n; ++x) out[x] = table[in[x]];
}

// The smooth-edge flag is stripped before the match, so callers that honour it must test it
// themselves. Any other unknown bit or mode gives −1, which they report as ippStsInterpolationErr.
int Mode(int interpolation) {
  switch (interpolation & ~IPPI_SMOOTH_EDGE) {
    case IPPI_INTER_NN: return fxi::kNearest;
    case IPPI_INTER_LINEAR: return fxi::kLinear;
    case IPPI_INTER_CUBIC: return fxi::kCubic;
    default: return -1;
  }
}

}  // namespace

IppStatus ippStaticInit() { return ippStsNoErr; }

Ipp8u* ippiMalloc_8u_C4(int w, int h, int* step) { return fxi::Malloc_8u(w, h, 4, step); }
Ipp8u* ippiMalloc_8u_C1(int w, int h, int* step) { return fxi::Malloc_8u(w, h, 1, step); }
void ippiFree(void* p) { fxi::Free(p); }

IppStatus ippiSet_8u_C4R(const Ipp8u value[4], Ipp8u* dst, int dstStep, IppiSize roi) {
  IppStatus s = Check(dst, dstStep, roi, 4);
  if (s == ippStsNoErr && !value) s = ippStsNullPtrErr;
  if (s == ippStsNoErr) fxi::Set_8u_C4R(value, dst, dstStep, S(roi));
  return s;
}

IppStatus ippiCopy_8u_C4R(const Ipp8u* src, int srcStep, Ipp8u* dst, int dstStep, IppiSize roi) {
  IppStatus s = Check2(src, srcStep, dst, dstStep, roi, 4);
  if (s == ippStsNoErr) fxi::Copy_8u_C4R(src, srcStep, dst, dstStep, S(roi));
  return s;
}

IppStatus ippiCopy_8u_C1R(const Ipp8u* src, int srcStep, Ipp8u* dst, int dstStep, IppiSize roi) {
  IppStatus s = Check2(src, srcStep, dst, dstStep, roi, 1);
  if (s == ippStsNoErr) fxi::Copy_8u_C1R(src, srcStep, dst, dstStep, S(roi));
  return s;
}

IppStatus ippiCopy_8u_C4P4R(const Ipp8u* src, int srcStep, Ipp8u* const dst[4], int dstStep, IppiSize roi) {
  if (!dst) return ippStsNullPtrErr;
  if (IppStatus s = Check(src, srcStep, roi, 4); s != ippStsNoErr) return s;
  // All four planes are checked before the first write, so a null plane leaves the others
  // untouched. They share one step.
  for (int c = 0; c < 4; ++c)
    if (IppStatus s = Check(dst[c], dstStep, roi, 1); s != ippStsNoErr) return s;
  for (int y = 0; y < roi.height; ++y) {
    const Ipp8u* in = Row(src, srcStep, y);
    Ipp8u* p[4] = {Row(dst[0], dstStep, y), Row(dst[1], dstStep, y), Row(dst[2], dstStep, y), Row(dst[3], dstStep, y)};
    // Byte 4 * x + c of the packed row is sample x of plane c: in[9] goes to p[1][2].
    for (int x = 0; x < roi.width; ++x)
      for (int c = 0; c < 4; ++c) p[c][x] = in[4 * x + c];
  }
  return ippStsNoErr;
}

// Inverse of ippiCopy_8u_C4P4R: the four planes share srcStep and are interleaved in array order,
// so p[1][2] lands in out[9].
IppStatus ippiCopy_8u_P4C4R(const Ipp8u* const src[4], int srcStep, Ipp8u* dst, int dstStep, IppiSize roi) {
  if (!src) return ippStsNullPtrErr;
  for (int c = 0; c < 4; ++c)
    if (IppStatus s = Check(src[c], srcStep, roi, 1); s != ippStsNoErr) return s;
  if (IppStatus s = Check(dst, dstStep, roi, 4); s != ippStsNoErr) return s;
  for (int y = 0; y < roi.height; ++y) {
    const Ipp8u* p[4] = {Row(src[0], srcStep, y), Row(src[1], srcStep, y), Row(src[2], srcStep, y),
                         Row(src[3], srcStep, y)};
    Ipp8u* out = Row(dst, dstStep, y);
    for (int x = 0; x < roi.width; ++x)
      for (int c = 0; c < 4; ++c) out[4 * x + c] = p[c][x];
  }
  return ippStsNoErr;
}

IppStatus ippiCopyReplicateBorder_8u_C4R(const Ipp8u* src, int srcStep, IppiSize srcRoi, Ipp8u* dst, int dstStep,
                                         IppiSize dstRoi, int top, int left) {
  IppStatus s = Check(src, srcStep, srcRoi, 4);
  if (s == ippStsNoErr) s = Check(dst, dstStep, dstRoi, 4);
  if (s != ippStsNoErr) return s;
  // The two regions were checked each on its own; top and left are not examined here, and a
  // refusal by the primitive comes back as a size error.
  return fxi::CopyReplicateBorder_8u_C4R(src, srcStep, S(srcRoi), dst, dstStep, S(dstRoi), top, left) ? ippStsNoErr
                                                                                                       : ippStsSizeErr;
}

IppStatus ippiCopyReplicateBorder_8u_C1R(const Ipp8u* src, int srcStep, IppiSize srcRoi, Ipp8u* dst, int dstStep,
                                         IppiSize dstRoi, int top, int left) {
  IppStatus s = Check(src, srcStep, srcRoi, 1);
  if (s == ippStsNoErr) s = Check(dst, dstStep, dstRoi, 1);
  if (s != ippStsNoErr) return s;
  return fxi::CopyReplicateBorder_8u_C1R(src, srcStep, S(srcRoi), dst, dstStep, S(dstRoi), top, left) ? ippStsNoErr
                                                                                                       : ippStsSizeErr;
}

IppStatus ippiFilterBox_8u_C4R(const Ipp8u* src, int srcStep, Ipp8u* dst, int dstStep, IppiSize roi, IppiSize mask,
                               IppiPoint anchor) {
  return Box(src, srcStep, dst, dstStep, roi, mask, anchor, 4);
}

IppStatus ippiFilterBox_8u_C1R(const Ipp8u* src, int srcStep, Ipp8u* dst, int dstStep, IppiSize roi, IppiSize mask,
                               IppiPoint anchor) {
  return Box(src, srcStep, dst, dstStep, roi, mask, anchor, 1);
}

// Finds the shift that keeps the point (xc, yc) in place under the rotation used by RotateRows, by
// subtracting the rotated point from the original. For 90 degrees about (10, 20) the cosine is
// about 0 and the sine 1, so the shifts are 10 − 20 = −10 and 20 + 10 = 30.
IppStatus ippiGetRotateShift(double xc, double yc, double angle, double* xShift, double* yShift) {
  if (!xShift || !yShift) return ippStsNullPtrErr;
  const double a = angle * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
  *xShift = xc - (xc * c + yc * s);
  *yShift = yc - (-xc * s + yc * c);
  return ippStsNoErr;
}

namespace {
// Declared ahead because Rotate names both row templates before their definitions further down.
template <int Mode, bool Fast>
void RotateRows(const Ipp8u* src, int srcStep, IppiRect sr, Ipp8u* dst, int dstStep, IppiRect dr, double angle,
                double xShift, double yShift, bool smooth);
template <int Mode>
bool ShiftRows(const Ipp8u* src, int srcStep, IppiRect sr, Ipp8u* dst, int dstStep, IppiRect dr, double xShift,
               double yShift, bool smooth);

IppStatus Rotate(const Ipp8u* src, IppiSize srcSize, int srcStep, IppiRect sr, Ipp8u* dst, int dstStep, IppiRect dr,
                 double angle, double xShift, double yShift, int interpolation, bool fast) {
  if (IppStatus s = Check(src, srcStep, srcSize, 4); s != ippStsNoErr) return s;
  if (!dst) return ippStsNullPtrErr;
  // Sums are taken in 64 bits so that a large offset plus width cannot wrap and pass the test. The
  // destination's size is not a parameter: the caller must make sure that dst really covers dr.
  if (sr.x < 0 || sr.y < 0 || sr.width < 1 || sr.height < 1 || int64_t{sr.x} + sr.width > srcSize.width ||
      int64_t{sr.y} + sr.height > srcSize.height || dr.x < 0 || dr.y < 0 || dr.width < 1 || dr.height < 1)
    return ippStsSizeErr;
  // Rows are addressed from dst itself, not from dr's corner, so the step has to reach dr's right
  // edge and not merely its width.
  if (dr.height > 1 && std::llabs(int64_t{dstStep}) < (int64_t{dr.x} + dr.width) * 4) return ippStsStepErr;
  const int mode = Mode(interpolation);
  if (mode < 0) return ippStsInterpolationErr;
  if (!std::isfinite(angle) || !std::isfinite(xShift) || !std::isfinite(yShift)) return ippStsSizeErr;
  const bool smooth = (interpolation & IPPI_SMOOTH_EDGE) != 0;
  // Only an exact 0 qualifies; 360 degrees takes the general loop. ShiftRows may still decline,
  // for example on a fractional horizontal shift, and then control falls through to the general
  // loop as well.
  if (fast && angle == 0) {
    bool done;
    if (mode == fxi::kNearest) done = ShiftRows<fxi::kNearest>(src, srcStep, sr, dst, dstStep, dr, xShift, yShift, smooth);
    else if (mode == fxi::kCubic) done = ShiftRows<fxi::kCubic>(src, srcStep, sr, dst, dstStep, dr, xShift, yShift, smooth);
    else done = ShiftRows<fxi::kLinear>(src, srcStep, sr, dst, dstStep, dr, xShift, yShift, smooth);
    if (done) return ippStsNoErr;
  }
  // Takes the chosen template instance as a function pointer, so the argument list is written once
  // for all five cases.
  auto rows = [&](auto general) { general(src, srcStep, sr, dst, dstStep, dr, angle, xShift, yShift, smooth); };
  // Nearest uses the plain loop whether or not fast is set; for this mode fast matters only for
  // the angle 0 shift above.
  if (mode == fxi::kNearest) rows(RotateRows<fxi::kNearest, false>);
  else if (mode == fxi::kCubic) fast ? rows(RotateRows<fxi::kCubic, true>) : rows(RotateRows<fxi::kCubic, false>);
  else fast ? rows(RotateRows<fxi::kLinear, true>) : rows(RotateRows<fxi::kLinear, false>);
  return ippStsNoErr;
}
}  // namespace

IppStatus ippiRotate_8u_C4R(const Ipp8u* src, IppiSize srcSize, int srcStep, IppiRect sr, Ipp8u* dst, int dstStep,
                            IppiRect dr, double angle, double xShift, double yShift, int interpolation) {
  return Rotate(src, srcSize, srcStep, sr, dst, dstStep, dr, angle, xShift, yShift, interpolation, true);
}

IppStatus fxi::reference::Rotate_8u_C4R(const Ipp8u* src, IppiSize srcSize, int srcStep, IppiRect sr, Ipp8u* dst,
                                        int dstStep, IppiRect dr, double angle, double xShift, double yShift,
                                        int interpolation) {
  // With fast off, the checks and the position maths stay the same, but no row shift, SSE2 or AVX2
  // path is taken: each drawn pixel goes through SamplePixelAs.
  return Rotate(src, srcSize, srcStep, sr, dst, dstStep, dr, angle, xShift, yShift, interpolation, false);
}

namespace {
// CubicWeights of four fractions at once, lane k of w[i] the weight of tap
// i for f[k]: the same float steps as the scalar weights.
FXI_WIDE [[gnu::always_inline]] inline void CubicWeights4(__m128 f, __m128 w[4]) {
  const __m128 one = _mm_set1_ps(1), two = _mm_set1_ps(2);
  // Weight for a tap at distance t up to 1: 1.5t³ − 2.5t² + 1, evaluated from the highest power
  // down.
  auto near = [](__m128 t) {
    const __m128 r = _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(_mm_mul_ps(_mm_set1_ps(1.5f), t), _mm_set1_ps(2.5f)), t), t);
    return _mm_add_ps(r, _mm_set1_ps(1));
  };
  // Weight for a tap at distance 1 to 2: −0.5t³ + 2.5t² − 4t + 2. Negative constants are
  // subtracted rather than folded into additions, so the operations stay in step with the scalar
  // form.
  auto far = [](__m128 t) {
    __m128 r = _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(-0.5f), t), _mm_set1_ps(-2.5f));
    r = _mm_add_ps(_mm_mul_ps(r, t), _mm_set1_ps(-4.0f));
    return _mm_sub_ps(_mm_mul_ps(r, t), _mm_set1_ps(-2.0f));
  };
  // The taps lie at distances 1 + f, f, 1 − f and 2 − f. For f = 0.5 the weights are −0.0625,
  // 0.5625, 0.5625 and −0.0625, which add up to 1; for f = 0 only w[1] is non-zero.
  w[0] = far(_mm_add_ps(one, f)), w[1] = near(f), w[2] = near(_mm_sub_ps(one, f)), w[3] = far(_mm_sub_ps(two, f));
}

// Two cubic samples, one in each 128-bit half: each half is SampleQuad's
// sum, term by term in the same order.
FXI_WIDE [[gnu::always_inline]] inline __m256 SampleCubicPair(const Ipp8u* src, ptrdiff_t step, int w, int h,
                                                               double u0, double v0, double u1, double v1) {
  const int xa = fxi::FastFloor(u0), ya = fxi::FastFloor(v0), xb = fxi::FastFloor(u1), yb = fxi::FastFloor(v1);
  __m128 weights[4];
  // Lanes hold the x and y fractions of the first sample, then those of the second. The pick
  // vectors below rely on this order: lanes 0 and 2 are horizontal, 1 and 3 vertical.
  CubicWeights4(_mm_setr_ps(static_cast<float>(u0 - xa), static_cast<float>(v0 - ya), static_cast<float>(u1 - xb),
                            static_cast<float>(v1 - yb)),
                weights);
  const __m256i pickX = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2), pickY = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
  __m256 out = _mm256_setzero_ps();
  for (int j = 0; j < 4; ++j) {
    // Taps outside the source rectangle repeat its edge: with ya = 0, j = 0 asks for row −1 and
    // reads row 0.
    const Ipp8u* ra = src + fxi::ClampInt(ya - 1 + j, 0, h - 1) * step;
    const Ipp8u* rb = src + fxi::ClampInt(yb - 1 + j, 0, h - 1) * step;
    __m256 acc = _mm256_setzero_ps();
    for (int i = 0; i < 4; ++i) {
      int32_t pa, pb;
      std::memcpy(&pa, ra + fxi::ClampInt(xa - 1 + i, 0, w - 1) * 4, 4);
      std::memcpy(&pb, rb + fxi::ClampInt(xb - 1 + i, 0, w - 1) * 4, 4);
      // Puts the four channels of the first sample's pixel in the low half and those of the second
      // in the high half, matching the layout of the picked weights.
      const __m256 p =
          _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_unpacklo_epi32(_mm_cvtsi32_si128(pa), _mm_cvtsi32_si128(pb))));
      // The cast leaves the upper half undefined. The pick indices run from 0 to 3, so only the
      // defined lanes are read.
      const __m256 wx = _mm256_permutevar8x32_ps(_mm256_castps128_ps256(weights[i]), pickX);
      // Multiply and add stay separate: a fused operation rounds once instead of twice and could
      // change the low bits against SampleQuad.
      acc = _mm256_add_ps(acc, _mm256_mul_ps(wx, p));
    }
    const __m256 wy = _mm256_permutevar8x32_ps(_mm256_castps128_ps256(weights[j]), pickY);
    out = _mm256_add_ps(out, _mm256_mul_ps(wy, acc));
  }
  return out;
}

// The cubic rotation's rows, two fully covered neighbours at a time
// (AVX2); a pixel whose neighbour is not fully covered goes alone through
// SampleQuad.
FXI_WIDE [[gnu::noinline]] void RotateCubicRowsWide(const Ipp8u* origin, int srcStep, IppiRect sr, Ipp8u* dst,
                                                    int dstStep, IppiRect dr, double c, double s, double xShift,
                                                    double yShift, bool smooth) {
  const double hw = sr.width - 0.5, hh = sr.height - 0.5;
  for (int Y = dr.y; Y < dr.y + dr.height; ++Y) {
    Ipp8u* out = Row(dst, dstStep, Y);
    const double py = Y - yShift;
    // Pixel X's source position and cover (0: not drawn).
    auto place = [&](int X, double& u, double& v) {
      const double px = X - xShift;
      // Rotates the destination pixel back into the source, then makes it relative to the corner
      // of sr, which is where origin points.
      u = px * c - py * s - sr.x, v = px * s + py * c - sr.y;
      const double dx = std::min(u + 0.5, hw - u), dy = std::min(v + 0.5, hh - v);
      // Cover falls linearly from 1 at half a pixel inside the span to 0 at half a pixel outside.
      // With width 4 and u = 3.25, hw − u is 0.25 and the horizontal factor 0.75.
      if (smooth) return static_cast<float>(std::clamp(dx + 0.5, 0.0, 1.0) * std::clamp(dy + 0.5, 0.0, 1.0));
      // The span is half-open: a position of −0.5 is drawn, while one exactly at hw is not,
      // although its distance of 0 passes the first test. The negated form also turns a NaN
      // position into 0.
      return !(dx >= 0 && dy >= 0) || u >= hw || v >= hh ? 0.0f : 1.0f;
    };
    for (int X = dr.x; X < dr.x + dr.width; ++X) {
      double u, v, u1, v1;
      const float cover = place(X, u, v);
      if (!(cover > 0)) continue;
      // A pair needs both pixels at full cover, because the blend with the old destination exists
      // only on the single-pixel path. A neighbour that fails is placed again on its own turn.
      if (cover >= 1 && X + 1 < dr.x + dr.width && place(X + 1, u1, v1) >= 1) {
        const __m256 p = SampleCubicPair(origin, srcStep, sr.width, sr.height, u, v, u1, v1);
        fxi::StoreRoundedBytes(_mm256_castps256_ps128(p), out + 4 * X);
        fxi::StoreRoundedBytes(_mm256_extractf128_ps(p, 1), out + 4 * X + 4);
        // Together with the loop's own increment this steps past the neighbour that was just
        // written.
        ++X;
        continue;
      }
      __m128 p = fxi::SampleQuad<fxi::kCubic>(origin, srcStep, sr.width, sr.height, u, v);
      // Edge pixels are mixed with what the destination already holds, so it must be filled before
      // the call when smooth is set.
      if (!(cover >= 1))
        p = _mm_add_ps(_mm_mul_ps(p, _mm_set1_ps(cover)), _mm_mul_ps(fxi::PixelFloats(out + 4 * X), _mm_set1_ps(1 - cover)));
      fxi::StoreRoundedBytes(p, out + 4 * X);
    }
  }
}

// Fast: the sample and blend with the channels in SSE2 lanes; otherwise
// the plain sampler and a loop over the channels.
template <int Mode, bool Fast>
void RotateRows(const Ipp8u* src, int srcStep, IppiRect sr, Ipp8u* dst, int dstStep, IppiRect dr, double angle,
                double xShift, double yShift, bool smooth) {
  const double a = angle * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
  const Ipp8u* origin = src + static_cast<ptrdiff_t>(sr.y) * srcStep + sr.x * 4;
  if constexpr (Fast && Mode == fxi::kCubic) {
    // The wide routine uses AVX2 instructions, so it may be entered only after this run-time test;
    // otherwise the SSE2 loop below does the cubic case.
    if (fxi::WideVectors()) {
      RotateCubicRowsWide(origin, srcStep, sr, dst, dstStep, dr, c, s, xShift, yShift, smooth);
      return;
    }
  }
  const double hw = sr.width - 0.5, hh = sr.height - 0.5;
  for (int Y = dr.y; Y < dr.y + dr.height; ++Y) {
    Ipp8u* out = Row(dst, dstStep, Y);
    for (int X = dr.x; X < dr.x + dr.width; ++X) {
      const double px = X - xShift, py = Y - yShift;
      const double u = px * c - py * s - sr.x, v = px * s + py * c - sr.y;
      // Distance inside the span [−0.5, w − 0.5] along each axis.
      const double dx = std::min(u + 0.5, hw - u), dy = std::min(v + 0.5, hh - v);
      float cover = 1;
      if (smooth) {
        cover = static_cast<float>(std::clamp(dx + 0.5, 0.0, 1.0) * std::clamp(dy + 0.5, 0.0, 1.0));
        // Pixels outside the rotated source are skipped, not cleared: they keep their earlier
        // contents.
        if (cover <= 0) continue;
      } else if (!(dx >= 0 && dy >= 0) || u >= hw || v >= hh) {
        continue;
      }
      if constexpr (Fast) {
        __m128 p = fxi::SampleQuad<Mode>(origin, srcStep, sr.width, sr.height, u, v);
        if (!(cover >= 1))
          p = _mm_add_ps(_mm_mul_ps(p, _mm_set1_ps(cover)),
                         _mm_mul_ps(fxi::PixelFloats(out + 4 * X), _mm_set1_ps(1 - cover)));
        fxi::StoreRoundedBytes(p, out + 4 * X);
      } else {
        float p[4];
        fxi::SamplePixelAs<Mode>(origin, srcStep, sr.width, sr.height, u, v, p);
        for (int k = 0; k < 4; ++k) {
          const float old = out[4 * X + k];
          // Sample and old value are blended as floats and rounded once, at the end.
          out[4 * X + k] = fxi::RoundByte(cover >= 1 ? p[k] : p[k] * cover + old * (1 - cover));
        }
      }
    }
  }
}

// Angle 0 with a whole-pixel horizontal shift. u = X − xShift − sr.x is then
// a whole number at every pixel, so the sampler's horizontal taps weigh
// exactly 1 at column u and 0 elsewhere, and a pixel is inside the span
// (and fully covered across) exactly when 0 <= u < w. Each written row is
// then one source row (nearest, or a whole-pixel vertical shift: a copy) or
// the row's vertical taps in the sampler's order: the general loop's bytes.
// False, nothing written, for other shifts.
template <int Mode>
bool ShiftRows(const Ipp8u* src, int srcStep, IppiRect sr, Ipp8u* dst, int dstStep, IppiRect dr, double xShift,
               double yShift, bool smooth) {
  constexpr double kLimit = 1 << 30;
  // The limit keeps the cast to int below in range. Returning false before any write lets Rotate
  // start over with the general loop.
  if (!(std::fabs(xShift) < kLimit) || !(std::fabs(yShift) < kLimit) || xShift != std::floor(xShift)) return false;
  const int shift = static_cast<int>(xShift);
  // Clips the shifted source to the destination rectangle. With dr.x = 0, dr.width = 10, sr.x = 0,
  // sr.width = 4 and a shift of 3, columns 3 to 6 are written, 16 bytes per row.
  const int64_t first = std::max<int64_t>(dr.x, int64_t{shift} + sr.x);
  const int64_t last = std::min<int64_t>(int64_t{dr.x} + dr.width, int64_t{shift} + sr.x + sr.width);
  // No overlap still counts as done, since the general loop would draw nothing either.
  if (first >= last) return true;
  const int x0 = static_cast<int>(first), n = static_cast<int>(last - first) * 4;
  // x0 − shift is already a column of the whole source image, so sr.x must not be added again.
  const Ipp8u* origin = src + static_cast<ptrdiff_t>(sr.y) * srcStep + (x0 - shift) * 4;
  const double hh = sr.height - 0.5;
  const int h = sr.height;
  for (int Y = dr.y; Y < dr.y + dr.height; ++Y) {
    const double v = (Y - yShift) - sr.y, dy = std::min(v + 0.5, hh - v);
    float cover = 1;
    if (smooth) {
      cover = static_cast<float>(1.0 * std::clamp(dy + 0.5, 0.0, 1.0));
      if (cover <= 0) continue;
    } else if (!(dy >= 0) || v >= hh) {
      continue;
    }
    Ipp8u* out = Row(dst, dstStep, Y) + x0 * 4;
    // Row numbers are relative to sr and clamped to it, so vertical taps past the top or bottom
    // repeat the edge row.
    auto row = [&](int y) { return origin + static_cast<ptrdiff_t>(fxi::ClampInt(y, 0, h - 1)) * srcStep; };
    const Ipp8u* one = nullptr;
    if constexpr (Mode == fxi::kNearest) {
      one = row(fxi::FastFloor(v + 0.5));
    } else {
      const int y0 = fxi::FastFloor(v);
      const float fy = static_cast<float>(v - y0);
      // A whole-pixel vertical position puts all the weight on row y0, so the other taps can be
      // dropped.
      if (fy == 0) {
        one = row(y0);
      } else if constexpr (Mode == fxi::kCubic) {
        float w[4];
        fxi::CubicWeights(fy, w);
        const Ipp8u* r[4] = {row(y0 - 1), row(y0), row(y0 + 1), row(y0 + 2)};
        fxi::SumRowsToBytes(r, w, 4, cover, out, n);
      } else {
        // A fraction of 0.25 takes 0.75 of row y0 and 0.25 of the row below it.
        const float w[2] = {1 - fy, fy};
        const Ipp8u* r[2] = {row(y0), row(y0 + 1)};
        fxi::SumRowsToBytes(r, w, 2, cover, out, n);
      }
    }
    // A plain copy is right only at full cover; source and destination rows must not overlap here,
    // as memcpy requires.
    if (one && cover >= 1) {
      std::memcpy(out, one, static_cast<size_t>(n));
    } else if (one) {
      // The single weight of 1 leaves the row's values as they are, so cover alone decides the mix
      // with the destination.
      const float w[1] = {1};
      fxi::SumRowsToBytes(&one, w, 1, cover, out, n);
    }
  }
  return true;
}
}  // namespace

IppStatus ippiResize_8u_C4R(const Ipp8u* src, IppiSize srcSize, int srcStep, IppiRect sr, Ipp8u* dst, int dstStep,
                            IppiSize dstRoi, double xf, double yf, int interpolation) {
  if (IppStatus s = Check(src, srcStep, srcSize, 4); s != ippStsNoErr) return s;
  if (IppStatus s = Check(dst, dstStep, dstRoi, 4); s != ippStsNoErr) return s;
  // The negated comparisons reject NaN along with zero and negative factors; infinity needs the
  // separate test.
  if (!(xf > 0) || !(yf > 0) || !std::isfinite(xf) || !std::isfinite(yf)) return ippStsResizeFactorErr;
  // The smooth-edge flag is accepted but has no effect on a resize, as Mode drops it.
  const int mode = Mode(interpolation);
  if (mode < 0) return ippStsInterpolationErr;
  if (sr.x < 0 || sr.y < 0 || sr.width < 1 || sr.height < 1 || int64_t{sr.x} + sr.width > srcSize.width ||
      int64_t{sr.y} + sr.height > srcSize.height)
    return ippStsSizeErr;
  // Written: the scaled source rectangle, cut to the destination region.
  const double w = std::floor(sr.width * xf + 0.5), h = std::floor(sr.height * yf + 0.5);
  // The minimum is taken in double, before the cast, so a huge factor cannot overflow int. A
  // source width of 100 at factor 0.5 gives 50, cut to 40 if the destination region is that wide.
  const fxi::Size out{static_cast<int>(std::min<double>(dstRoi.width, w)), static_cast<int>(std::min<double>(dstRoi.height, h))};
  // A result that rounds to nothing is a success with no pixels written: width 1 at factor 0.25
  // gives floor(0.75) = 0.
  if (out.width < 1 || out.height < 1) return ippStsNoErr;
  fxi::Resize_8u_C4R(src, S(srcSize), srcStep, fxi::Rect{sr.x, sr.y, sr.width, sr.height}, dst, dstStep, out, xf, yf,
                     mode);
  return ippStsNoErr;
}

IppStatus ippiLUT_8u_C1R(const Ipp8u* src, int srcStep, Ipp8u* dst, int dstStep, IppiSize roi, const int32_t* values,
                         const int32_t* levels, int nLevels) {
  if (IppStatus s = Check2(src, srcStep, dst, dstStep, roi, 1); s != ippStsNoErr) return s;
  if (!values || !levels) return ippStsNullPtrErr;
  if (nLevels < 2 || nLevels > 257) return ippStsLUTNofLevelsErr;
  Ipp8u table[256];
  // Starts as the identity, so samples below the first level or from the last level upwards keep
  // their value.
  for (int v = 0; v < 256; ++v) table[v] = static_cast<Ipp8u>(v);
  for (int k = 0; k + 1 < nLevels; ++k) {
    const Ipp8u value = static_cast<Ipp8u>(std::clamp(values[k], 0, 255));
    // Each interval includes its lower level and excludes its upper one, so nLevels levels use
    // nLevels − 1 values. Levels 0, 128, 256 with values 10, 200 map 0 to 127 to 10 and 128 to 255
    // to 200; a last level of 255 would leave sample 255 unchanged. Descending levels give an
    // empty interval.
    for (int v = std::max(levels[k], 0); v < std::min(levels[k + 1], 256); ++v) table[v] = value;
  }
  for (int y = 0; y < roi.height; ++y) LookUp(Row(src, srcStep, y), Row(dst, dstStep, y), roi.width, table);
  return ippStsNoErr;
}

IppStatus ippiAddRandGauss_Direct_8u_C4IR(Ipp8u* p, int step, IppiSize roi, Ipp8u mean, Ipp8u sd, unsigned int* seed) {
  if (IppStatus s = Check(p, step, roi, 4); s != ippStsNoErr) return s;
  if (!seed) return ippStsNullPtrErr;
  fxi::Noise gen(*seed);
  // One generator runs through all rows in order, and all four channels get noise. The caller's
  // seed is then replaced by the next value drawn, so a following call with it does not start from
  // the same seed value again.
  for (int y = 0; y < roi.height; ++y) fxi::AddGaussianBytes(Row(p, step, y), roi.width * 4, gen, mean, sd);
  *seed = gen.Next();
  return ippStsNoErr;
}

IppStatus ippiMulC_8u_AC4IRSfs(const Ipp8u value[3], Ipp8u* p, int step, IppiSize roi, int scale) {
  if (IppStatus s = Check(p, step, roi, 4); s != ippStsNoErr) return s;
  if (!value) return ippStsNullPtrErr;
  if (scale < 0 || scale > 31) return ippStsSizeErr;
  // Each channel's 256 products, scaled and rounded half to even, then looked up.
  Ipp8u table[3][256];
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) {
      const uint64_t prod = uint64_t(v) * value[c];
      uint64_t q = prod >> scale;
      // Scale 0 has no remainder to round, and the shift by scale − 1 would be undefined.
      if (scale > 0) {
        const uint64_t rem = prod & ((uint64_t{1} << scale) - 1), half = uint64_t{1} << (scale - 1);
        // A tie moves only an odd quotient up. At scale 2, product 10 is 2.5 and stays 2, while
        // product 14 is 3.5 and becomes 4.
        q += rem > half || (rem == half && (q & 1));
      }
      table[c][v] = static_cast<Ipp8u>(std::min<uint64_t>(q, 255));
    }
  for (int y = 0; y < roi.height; ++y) {
    Ipp8u* row = Row(p, step, y);
    // Only the first three bytes of a pixel are rewritten; the fourth is left as it is.
    for (int x = 0; x < roi.width; ++x)
      for (int c = 0; c < 3; ++c) row[4 * x + c] = table[c][row[4 * x + c]];
  }
  return ippStsNoErr;
}
