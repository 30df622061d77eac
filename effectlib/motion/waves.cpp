#include "effectlib/motion/waves.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effectlib/framework/filter_steps.h"
#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/motion/frame_handling.h"
#include "effectlib/motion/motion_operations.h"
#include "platform/bands/bands.h"
#include "platform/imaging/simd.h"

namespace effectlib::gaspeth {

using effectlib::MemoryAllocator;

float NewtonSqrt(float q) {
  float x = (q + 1.0f) / 2.0f;
  for (int i = 0; i < 5; ++i) x = (x + q / x) / 2.0f;
  return x;
}

namespace {

// Rows are worked in runs of this many pixels: first the roots of the run,
// then the pixels.
constexpr int kRun = 256;

void UnitStep(float dx, float dy, float d, float& ux, float& uy) {
  const bool apart = d > 0.00001f;
  ux = apart ? dx / d : dx;
  uy = apart ? dy / d : dy;
}

// N lanes of the scalar steps: halving is exact either way; the select
// keeps the step where the comparison fails, as for NaN. (Vectors pass by
// reference: the 8-lane ones are only ever used inside AVX2 functions.)
template <int N>
struct LaneMath {
  using F = typename fxi::Lanes<N>::F;
  using I = typename fxi::Lanes<N>::I;
  [[gnu::always_inline]] static void Root(const F& q, F& x) {
    x = (q + 1.0f) * 0.5f;
    for (int k = 0; k < 5; ++k) x = (x + q / x) * 0.5f;
  }
  [[gnu::always_inline]] static void StorePick(float* p, const I& mask, const F& a, const F& b) {
    const I bits = (mask & reinterpret_cast<const I&>(a)) | (~mask & reinterpret_cast<const I&>(b));
    std::memcpy(p, &bits, sizeof bits);
  }
};

// CentreUnitSteps and RippleRoots from i on, N lanes at a time.
template <int N>
[[gnu::always_inline]] inline void CentreLanes(const float* dxs, float dy, float* ux, float* uy, int n, int& i) {
  using M = LaneMath<N>;
  const typename M::F vy = typename M::F{} + dy, dy2 = typename M::F{} + dy * dy;
  for (; i + N <= n; i += N) {
    typename M::F dx, d;
    std::memcpy(&dx, dxs + i, sizeof dx);
    M::Root(dx * dx + dy2, d);
    const typename M::I apart = d > 0.00001f;
    M::StorePick(ux + i, apart, dx / d, dx);
    M::StorePick(uy + i, apart, vy / d, vy);
  }
}
template <int N>
[[gnu::always_inline]] inline void RippleLanes(const float* columns, float yy, float turn, float* root, float* angle,
                                               int n, int& i) {
  using M = LaneMath<N>;
  for (; i + N <= n; i += N) {
    typename M::F q, r;
    std::memcpy(&q, columns + i, sizeof q);
    M::Root(q + yy, r);
    const typename M::F a = turn + 10.0f * r;
    std::memcpy(root + i, &r, sizeof r);
    std::memcpy(angle + i, &a, sizeof a);
  }
}
#if defined(__i386__) || defined(__x86_64__)
FXI_WIDE [[gnu::noinline]] void CentreStepsWide(const float* dxs, float dy, float* ux, float* uy, int n, int& i) {
  CentreLanes<8>(dxs, dy, ux, uy, n, i);
}
FXI_WIDE [[gnu::noinline]] void RippleRootsWide(const float* columns, float yy, float turn, float* root, float* angle,
                                               int n, int& i) {
  RippleLanes<8>(columns, yy, turn, root, angle, n, i);
}
#endif

// The plain steps of one pixel of CentreUnitSteps.
void CentreStep(float dx, float dy, float& ux, float& uy) { UnitStep(dx, dy, NewtonSqrt(dx * dx + dy * dy), ux, uy); }

}  // namespace

void CentreUnitSteps(const float* dxs, float dy, float* ux, float* uy, int n) {
  int i = 0;
#if defined(__i386__) || defined(__x86_64__)
  if (fxi::WideVectors()) CentreStepsWide(dxs, dy, ux, uy, n, i);
#endif
  CentreLanes<4>(dxs, dy, ux, uy, n, i);
  for (; i < n; ++i) CentreStep(dxs[i], dy, ux[i], uy[i]);
}

void RippleRoots(const float* columns, float yy, float turn, float* root, float* angle, int n) {
  int i = 0;
#if defined(__i386__) || defined(__x86_64__)
  if (fxi::WideVectors()) RippleRootsWide(columns, yy, turn, root, angle, n, i);
#endif
  RippleLanes<4>(columns, yy, turn, root, angle, n, i);
  for (; i < n; ++i) {
    root[i] = NewtonSqrt(columns[i] + yy);
    angle[i] = turn + 10.0f * root[i];
  }
}

namespace {

float WrapIfOutside(float angle) { return angle > kTwoPi || angle < 0.0f ? WrapAngle(angle) : angle; }

#if defined(__SSE2__)
// floor(x) in four lanes: the cut, one down where it lies above x; x itself
// where |x| is 2^23 or more (already whole) or NaN.
inline __m128 FloorLanes(__m128 x) {
  const __m128 cut = _mm_cvtepi32_ps(_mm_cvttps_epi32(x));
  const __m128 down = _mm_sub_ps(cut, _mm_and_ps(_mm_cmpgt_ps(cut, x), _mm_set1_ps(1.0f)));
  const __m128 small = _mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), x), _mm_set1_ps(8388608.0f));
  return _mm_or_ps(_mm_and_ps(small, down), _mm_andnot_ps(small, x));
}

// Lanes within [0, 2 pi] (not NaN).
inline __m128 InsideTurn(__m128 a) {
  return _mm_and_ps(_mm_cmpge_ps(a, _mm_setzero_ps()), _mm_cmple_ps(a, _mm_set1_ps(kTwoPi)));
}

// WrapAngle in four lanes.
inline __m128 WrapLanes(__m128 a) {
  const __m128 inside = InsideTurn(a);
  const __m128 turned =
      _mm_sub_ps(a, _mm_mul_ps(_mm_set1_ps(kTwoPi), FloorLanes(_mm_mul_ps(a, _mm_set1_ps(0.15915494f)))));
  return _mm_or_ps(_mm_and_ps(inside, a), _mm_andnot_ps(inside, turned));
}
#endif

}  // namespace

void CentreColumns(float cx, float step_u, int w, float* dx) {
  float u = 0.0f;
  for (int x = 0; x < w; ++x, u += step_u) dx[x] = cx - u;
}

void WrappedSinesPlain(const float* angle, float* sine, int n) {
  for (int i = 0; i < n; ++i) sine[i] = SineTable(WrapIfOutside(angle[i]));
}

// WrapIfOutside leaves [0, 2 pi] alone and WrapAngle does too, so the
// lookup's own WrapAngle after one WrapAngle is the plain loop.
void WrappedSines(const float* angle, float* sine, int n) {
  int i = 0;
#if defined(__SSE2__)
  alignas(16) int32_t at[4];
  for (; i + 4 <= n; i += 4) {
    __m128 a = WrapLanes(_mm_loadu_ps(angle + i));
    // The second wrap changes only lanes the first left outside the turn.
    if (_mm_movemask_ps(InsideTurn(a)) != 15) a = WrapLanes(a);
    // The lookup's index: 628 at or past the end, 0 for NaN or at most 0.
    const __m128 x = _mm_add_ps(_mm_mul_ps(a, _mm_set1_ps(100.0f)), _mm_set1_ps(0.5f));
    const __m128i cut = _mm_cvttps_epi32(x);
    const __m128i end = _mm_castps_si128(_mm_cmpge_ps(x, _mm_set1_ps(628.0f)));
    const __m128i above = _mm_castps_si128(_mm_cmpgt_ps(x, _mm_setzero_ps()));
    const __m128i index = _mm_or_si128(_mm_and_si128(end, _mm_set1_epi32(628)),
                                       _mm_andnot_si128(end, _mm_and_si128(above, cut)));
    _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
    for (int k = 0; k < 4; ++k) sine[i + k] = SineAt(at[k]);
  }
#endif
  WrappedSinesPlain(angle + i, sine + i, n - i);
}

void RippleBytesPlain(const float* root, const float* sine, int n, float fade, float k, uint8_t* out) {
  for (int i = 0; i < n; ++i) {
    const float dist = 10.0f * root[i];
    float s = sine[i];
    if (fade > 0.0f) s = std::clamp(s * std::max(1.0f - dist * k, 0.0f), -1.0f, 1.0f);
    out[i] = static_cast<uint8_t>(ClampFloat(255.0f * (s + 1.0f) * 0.5f, 0.0f, 255.0f) + 0.5f);
  }
}

#if defined(__SSE2__)
namespace {

// ClampFloat(v, 0, 255) + add of four lanes, cut to bytes into out.
inline void StoreClampedBytes(__m128 v, __m128 add, uint8_t* out) {
  const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f);
  const __m128 below = _mm_cmplt_ps(v, top), kept = _mm_or_ps(_mm_and_ps(below, v), _mm_andnot_ps(below, top));
  const __m128i cut = _mm_cvttps_epi32(_mm_add_ps(_mm_and_ps(_mm_cmpgt_ps(v, zero), kept), add));
  const int32_t four = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(cut, cut), _mm_setzero_si128()));
  std::memcpy(out, &four, 4);
}

}  // namespace
#endif

// std::max and std::clamp as selects on the same comparisons; the rounded
// value (0.5..255.5) cut to 32 bits, then packed.
void RippleBytes(const float* root, const float* sine, int n, float fade, float k, uint8_t* out) {
  int i = 0;
#if defined(__SSE2__)
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), minus = _mm_set1_ps(-1.0f);
  const __m128 top = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f), kk = _mm_set1_ps(k);
  const auto pick = [](__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); };
  for (; i + 4 <= n; i += 4) {
    __m128 s = _mm_loadu_ps(sine + i);
    if (fade > 0.0f) {
      const __m128 dist = _mm_mul_ps(_mm_set1_ps(10.0f), _mm_loadu_ps(root + i));
      __m128 f = _mm_sub_ps(one, _mm_mul_ps(dist, kk));
      f = pick(_mm_cmplt_ps(f, zero), zero, f);
      s = _mm_mul_ps(s, f);
      s = pick(_mm_cmplt_ps(s, minus), minus, pick(_mm_cmplt_ps(one, s), one, s));
    }
    StoreClampedBytes(_mm_mul_ps(_mm_mul_ps(top, _mm_add_ps(s, one)), half), half, out + i);
  }
#endif
  RippleBytesPlain(root + i, sine + i, n - i, fade, k, out + i);
}

void WaveBytesPlain(const float* sine, int n, uint8_t* out) {
  for (int i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(ClampFloat(255.0f * 0.5f * (sine[i] + 1.0f), 0.0f, 255.0f));
}

void WaveBytes(const float* sine, int n, uint8_t* out) {
  int i = 0;
#if defined(__SSE2__)
  // 255 x 0.5 is 127.5 exactly; adding 0 before the cut changes no byte.
  const __m128 scale = _mm_set1_ps(127.5f), one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
  for (; i + 4 <= n; i += 4) StoreClampedBytes(_mm_mul_ps(scale, _mm_add_ps(_mm_loadu_ps(sine + i), one)), zero, out + i);
#endif
  WaveBytesPlain(sine + i, n - i, out + i);
}

namespace {

// The height map a row at a time: circular waves about (cx, cy) (unit a a
// pixel, 2a down when doubled), or straight ones along direction d (turns)
// through the map's centre.
struct HeightRows {
  bool circular;
  int width, py;
  float a, ay, y0, phase, fade, k, s, offset;
  const float* columns;  // per column: circular 0.01 x x, straight x c

  // The running sum of y at row `first` (circular waves): a band repeats
  // the sums of the rows before it.
  float StartY(int first) const {
    float y = y0;
    for (int j = 0; j < first; ++j) y += ay;
    return y;
  }
  // Row j; y is its running sum (circular waves) and moves on to the next row's.
  void Draw(int j, float& y, uint8_t* row) const {
    float root[kRun], angle[kRun], sine[kRun];
    if (circular) {
      const float yy = 0.01f * y * y;
      for (int run = 0; run < width; run += kRun) {
        const int n = std::min(kRun, width - run);
        RippleRoots(columns + run, yy, phase * 6.283f, root, angle, n);
        WrappedSines(angle, sine, n);
        RippleBytes(root, sine, n, fade, k, row + run);
      }
      y += ay;
      return;
    }
    const float ys = (-py * ay + j * ay) * s;
    for (int run = 0; run < width; run += kRun) {
      const int n = std::min(kRun, width - run);
      using F = fxi::Lanes<4>::F;
      int i = 0;
      for (; i + 4 <= n; i += 4) {
        F c;
        std::memcpy(&c, columns + run + i, sizeof c);
        const F a = c + ys + offset;
        std::memcpy(angle + i, &a, sizeof a);
      }
      for (; i < n; ++i) angle[i] = columns[run + i] + ys + offset;
      WrappedSines(angle, sine, n);
      WaveBytes(sine, n, row + run);
    }
  }
};

// x runs along every row alike: its terms are worked out once, into
// `columns` (w floats).
HeightRows RippleRows(int w, int h, float a, float cx, float cy, float phase, float fade, bool doubling,
                      float* columns) {
  const int px = TruncToInt(cx * w + 0.5), py = TruncToInt(cy * h + 0.5);
  const float ay = doubling ? 2.0f * a : a;
  const float x0 = -px * a, y0 = -py * ay;
  const float mx = std::max(std::fabs(x0), a * w + x0), my = std::max(std::fabs(y0), ay * h + y0);
  const float rmax = 10.0f * NewtonSqrt(0.01f * (mx * mx + my * my));
  const float k = rmax <= 0.0001f ? fade * 1000.0f : fade / rmax;
  float x = x0;
  for (int i = 0; i < w; ++i, x += a) columns[i] = 0.01f * x * x;
  return HeightRows{true, w, py, a, ay, y0, phase, fade, k, 0.0f, 0.0f, columns};
}

HeightRows WaveRows(int w, int h, float a, float d, float phase, bool doubling, float* columns) {
  const int px = TruncToInt((w + 1) * 0.5), py = TruncToInt((h + 1) * 0.5);
  const float ay = doubling ? 2.0f * a : a;
  const float theta = d * 6.2831855f;
  const float c = std::cos(theta), s = std::sin(theta);
  float x = -px * a;
  for (int i = 0; i < w; ++i, x += a) columns[i] = x * c;
  return HeightRows{false, w, py, a, ay, 0.0f, phase, 0.0f, 0.0f, s, phase * 6.2831855f, columns};
}

// The shading by the height gv of a sampled byte, per byte, as rows of t:
// row gv the value (below 128 darkened, from 128 on lightened), row 128 + gv
// for gv from 128 on the saturation paled.
void MakeShadeRows(float sh, ImageBuffer& t) {
  for (int gv = 0; gv < 256; ++gv) {
    uint8_t* value_row = t.Row(gv);
    uint8_t* saturation_row = t.Row(128 + gv);
    for (int b = 0; b < 256; ++b) {
      const float value = static_cast<float>(b), saturation = static_cast<float>(b);
      if (gv < 128) {
        value_row[b] = static_cast<uint8_t>(value - sh * value * (1.0f - gv * 0.007874016f));
      } else {
        const float lightening = (gv - 128) * 0.007874016f;
        value_row[b] = static_cast<uint8_t>(value + sh * lightening * (255.0f - value));
        saturation_row[b] = static_cast<uint8_t>(saturation - sh * saturation * lightening);
      }
    }
  }
}

}  // namespace

void SampleWaveRowPlain(const WaveSampling& s, int y, float v, const uint8_t* map, const uint8_t* blur, uint8_t* out,
                        int w) {
  // Everything the loop reads, as locals: its byte stores could otherwise
  // alias each value, to be loaded again every pixel.
  const bool circular = s.circular, warped = s.warped, shaded = s.shaded;
  const float cx = s.cx, cy = s.cy, unit = s.unit, right = s.right, bottom = s.bottom, step_u = s.step_u;
  const float *travel_of = s.travel, *lift_of = s.lift, *along_x_of = s.along_x, *along_y_of = s.along_y;
  const uint8_t* const hsv = s.hsv;
  const intptr_t hsv_stride = s.hsv_stride;
  const int hsv_pixels = s.hsv_pixels;
  const uint8_t* const shades = s.shades;
  const intptr_t shade_stride = s.shade_stride;
  float ux[kRun], uy[kRun];
  float u = 0.0f;
  for (int run = 0; run < w; run += kRun) {
    const int n = std::min(kRun, w - run);
    for (int i = 0; circular && i < n; ++i, u += step_u) CentreStep(cx - u, cy - v, ux[i], uy[i]);
    for (int x = run; x < run + n; ++x, out += 4) {
      const int gv = map[x];
      float ex, ey;
      if (circular) {
        const float t = travel_of[gv];
        ex = ux[x - run] * t;
        ey = uy[x - run] * t;
        if (warped) {
          const float factor = 1.0f + lift_of[blur[4 * x + 2]] * (gv * 0.007843137f - 1.0f) * unit;
          ex *= factor;
          ey *= factor;
        }
      } else {
        ex = along_x_of[gv];
        ey = along_y_of[gv];
        if (warped) {
          const float factor = 1.0f + lift_of[blur[4 * x + 2]];
          ex *= factor;
          ey *= factor;
        }
      }
      const float sx = ClampFloat(x + ex, 0.0f, right);
      const float sy = ClampFloat(y + ey, 0.0f, bottom);
      // Both are at least 0: the cut is the floor.
      const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
      SampleBilinear(hsv + iy * hsv_stride + 4 * ix, hsv_pixels, out, sx - ix, sy - iy);
      if (shaded) {
        out[2] = shades[gv * shade_stride + out[2]];
        if (gv >= 128) out[1] = shades[(128 + gv) * shade_stride + out[1]];
      }
    }
  }
}

#if defined(__SSE2__)
namespace {

// SampleBilinear's sums as a word, on weights given as 16-bit lanes: across
// (255 - a) four times then a four times, down likewise of b. Every product
// and every sum of two is at most 255 x 255, so nothing wraps.
inline uint32_t BilinearWord(const uint8_t* p, intptr_t below, __m128i across, __m128i down) {
  const __m128i zero = _mm_setzero_si128();
  auto row = [&](const uint8_t* r) {
    const __m128i w = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r)), zero),
                                      across);
    return _mm_srli_epi16(_mm_add_epi16(w, _mm_srli_si128(w, 8)), 8);
  };
  // The top row's sums in the low half, the bottom row's in the high half.
  const __m128i rows = _mm_mullo_epi16(_mm_unpacklo_epi64(row(p), row(p + below)), down);
  const __m128i mixed = _mm_srli_epi16(_mm_add_epi16(rows, _mm_srli_si128(rows, 8)), 8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
}

// The weights of four pixels (32-bit lanes) as BilinearWord takes them, one
// register a pixel.
inline void WeightPatterns(__m128i weights, __m128i* out) {
  const __m128i both = _mm_packs_epi32(_mm_sub_epi32(_mm_set1_epi32(255), weights), weights);
  out[0] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(both, 0x00), 0x00);
  out[1] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(both, 0x55), 0x55);
  out[2] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(both, 0xAA), 0xAA);
  out[3] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(both, 0xFF), 0xFF);
}

// How many pixels ahead the sampling fetches its source rows.
constexpr int kAhead = 16;

// ClampFloat(v, 0, hi) in four lanes.
inline __m128 ClampLanes(__m128 v, __m128 hi) {
  const __m128 below = _mm_cmplt_ps(v, hi);
  return _mm_and_ps(_mm_cmpgt_ps(v, _mm_setzero_ps()), _mm_or_ps(_mm_and_ps(below, v), _mm_andnot_ps(below, hi)));
}

// SampleWeight in four lanes.
inline __m128i WeightLanes(__m128 f) {
  const __m128 w = _mm_mul_ps(f, _mm_set1_ps(255.0f));
  const __m128i top = _mm_castps_si128(_mm_cmpge_ps(w, _mm_set1_ps(255.0f)));
  const __m128i above = _mm_castps_si128(_mm_cmpgt_ps(w, _mm_setzero_ps()));
  return _mm_or_si128(_mm_and_si128(top, _mm_set1_epi32(255)),
                      _mm_andnot_si128(top, _mm_and_si128(above, _mm_cvttps_epi32(w))));
}

}  // namespace
#endif

void SampleWaveRow(const WaveSampling& s, int y, float v, const uint8_t* map, const uint8_t* blur, uint8_t* out,
                   int w) {
#if defined(__SSE2__)
  const bool circular = s.circular, warped = s.warped, shaded = s.shaded;
  const float cy = s.cy, unit = s.unit;
  const float *travel_of = s.travel, *lift_of = s.lift, *along_x_of = s.along_x, *along_y_of = s.along_y;
  const uint8_t* const hsv = s.hsv;
  const intptr_t hsv_stride = s.hsv_stride, below = 4 * static_cast<intptr_t>(s.hsv_pixels);
  const uint8_t* const shades = s.shades;
  const intptr_t shade_stride = s.shade_stride;
  const __m128 right = _mm_set1_ps(s.right), bottom = _mm_set1_ps(s.bottom), row = _mm_set1_ps(static_cast<float>(y));
  float ux[kRun], uy[kRun];
  alignas(16) float ex[kRun], ey[kRun];
  alignas(16) int32_t ix[kRun], iy[kRun];
  __m128i across[kRun], down[kRun];
  for (int run = 0; run < w; run += kRun) {
    const int n = std::min(kRun, w - run);
    const uint8_t* heights = map + run;
    if (circular) {
      CentreUnitSteps(s.centre_dx + run, cy - v, ux, uy, n);
      for (int i = 0; i < n; ++i) {
        const float t = travel_of[heights[i]];
        ex[i] = ux[i] * t, ey[i] = uy[i] * t;
      }
      if (warped) {
        for (int i = 0; i < n; ++i) {
          const float factor = 1.0f + lift_of[blur[4 * (run + i) + 2]] * (heights[i] * 0.007843137f - 1.0f) * unit;
          ex[i] *= factor, ey[i] *= factor;
        }
      }
    } else {
      for (int i = 0; i < n; ++i) ex[i] = along_x_of[heights[i]], ey[i] = along_y_of[heights[i]];
      if (warped) {
        for (int i = 0; i < n; ++i) {
          const float factor = 1.0f + lift_of[blur[4 * (run + i) + 2]];
          ex[i] *= factor, ey[i] *= factor;
        }
      }
    }
    // The source position and weights; past the last four lanes the
    // displacement of 0 lands inside and is never read.
    const int lanes = (n + 3) & ~3;
    for (int i = n; i < lanes; ++i) ex[i] = ey[i] = 0.0f;
    for (int i = 0; i < lanes; i += 4) {
      const __m128 column = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(run + i), _mm_set_epi32(3, 2, 1, 0)));
      const __m128 sx = ClampLanes(_mm_add_ps(column, _mm_load_ps(ex + i)), right);
      const __m128 sy = ClampLanes(_mm_add_ps(row, _mm_load_ps(ey + i)), bottom);
      const __m128i cx4 = _mm_cvttps_epi32(sx), cy4 = _mm_cvttps_epi32(sy);
      _mm_store_si128(reinterpret_cast<__m128i*>(ix + i), cx4);
      _mm_store_si128(reinterpret_cast<__m128i*>(iy + i), cy4);
      WeightPatterns(WeightLanes(_mm_sub_ps(sx, _mm_cvtepi32_ps(cx4))), across + i);
      WeightPatterns(WeightLanes(_mm_sub_ps(sy, _mm_cvtepi32_ps(cy4))), down + i);
    }
    for (int i = 0; i < n; ++i, out += 4) {
      // The sampled rows of pixels further on are fetched while this one is
      // drawn: every fourth pixel's, a 64-byte line holding 16 pixels.
      if ((i & 3) == 0 && i + kAhead < n) {
        const uint8_t* next = hsv + iy[i + kAhead] * hsv_stride + 4 * ix[i + kAhead];
        _mm_prefetch(reinterpret_cast<const char*>(next), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(next + below), _MM_HINT_T0);
      }
      uint32_t word = BilinearWord(hsv + iy[i] * hsv_stride + 4 * ix[i], below, across[i], down[i]);
      if (shaded) {
        const int gv = heights[i];
        const uint32_t value = shades[gv * shade_stride + ((word >> 16) & 255)];
        word = (word & 0xFF00FFFFu) | value << 16;
        if (gv >= 128) {
          const uint32_t saturation = shades[(128 + gv) * shade_stride + ((word >> 8) & 255)];
          word = (word & 0xFFFF00FFu) | saturation << 8;
        }
      }
      std::memcpy(out, &word, 4);
    }
  }
#else
  SampleWaveRowPlain(s, y, v, map, blur, out, w);
#endif
}

void LargestIntoByte2Plain(uint8_t* pixels, int n) {
  for (int x = 0; x < n; ++x, pixels += 4) pixels[2] = std::max({pixels[0], pixels[1], pixels[2]});
}

void LargestIntoByte2(uint8_t* pixels, int n) {
  int x = 0;
#if defined(__SSE2__)
  // Bytes 0 and 1 moved up onto byte 2 of each pixel, the largest kept there.
  const __m128i third = _mm_set1_epi32(0x00FF0000);
  for (; x + 4 <= n; x += 4, pixels += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i largest = _mm_max_epu8(v, _mm_max_epu8(_mm_slli_epi32(v, 8), _mm_slli_epi32(v, 16)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels),
                     _mm_or_si128(_mm_andnot_si128(third, v), _mm_and_si128(third, largest)));
  }
#endif
  LargestIntoByte2Plain(pixels, n - x);
}

bool RenderWaves(IVideoHost* host, const VideoFrame* source_a, VideoFrame* destination_frame, const FrameInfo& info,
                 const WaveSettings& c) {
  MemoryAllocator allocator(host);
  FramePair frames;
  if (!frames.Attach(*source_a, *destination_frame)) return false;
  ImageBuffer& source = frames.source;
  ImageBuffer& destination = frames.destination;
  const int w = frames.width, h = frames.height;
  // The samplers read a pixel's right and lower neighbours: too small a frame keeps the picture.
  if (w < 2 || h < 2) return effectlib::CopyImage(source, destination);

  const bool doubling = FieldDoubling(info);
  const float phase = static_cast<float>(WavePhase(info, c.sp));
  ImageBuffer g, k, p;
  if (!g.Allocate(w, h, 1, &allocator, 0)) return false;
  // Per column: the map's terms of x, and for circular waves the sampling's
  // offsets from the centre.
  effectlib::AllocatedBlock columns(w <= INT_MAX / 8 ? 8 * w : 0, &allocator);
  float* const column_floats = static_cast<float*>(columns.get());
  if (column_floats == nullptr) return false;
  float vu = g.height * 0.004166667f;
  if (doubling) vu *= 2.0f;
  const HeightRows heights =
      c.circular ? RippleRows(w, h, (c.fq + 0.05f) / vu, c.cx, c.cy, phase, c.fade, doubling, column_floats)
                 : WaveRows(w, h, (c.fq + 0.05f) / vu, c.d, phase, doubling, column_floats);
  if (!k.Allocate(w, h, 4, &allocator, 0)) return false;
  if (c.warp > 0.0f) {
    const float n = 2.0f * std::trunc(FloorFloat(h * (0.5f * c.warp) * 0.0033333334f * 30.0f));
    TentBlur(source, destination, n, n, &allocator);
    TentBlur(destination, k, n, n, &allocator);
  }
  if (!p.Allocate(w, h, 4, &allocator, 0)) return false;
  // Copies and conversions read and write only their own rows: in bands.
  // A few rows at a time, so that the conversion finds the copied rows in cache.
  fxbands::RunRowShares(h, [&](int first, int end) {
    constexpr int kRows = 4;
    for (int y = first; y < end; y += kRows) {
      const int last = std::min(y + kRows, end);
      const ImageBuffer from = RowSlice(source, y, last);
      ImageBuffer hsv = RowSlice(p, y, last);
      ConvertToHsv(from, hsv);
    }
    // Of the blurred picture only the warp reads, and only its HSV value
    // (byte 2): the largest of the three bytes.
    if (!(c.warp > 0.0f)) return;
    for (int y = first; y < end; ++y) LargestIntoByte2(k.Row(y), w);
  });
  float lift[256];
  for (int i = 0; i < 256; ++i) lift[i] = i * 0.019608f * c.warp;

  const float along = 0.1f * c.amp;
  const float wave_cos = std::cos(c.d * 6.283f), wave_sin = std::sin(c.d * 6.283f);
  const float step_u = 1.0f / w, step_v = 1.0f / h;
  // What depends on the height alone, per height: the travel, and for
  // straight waves the displacement before the warp.
  float travel[256], along_x[256], along_y[256];
  for (int gv = 0; gv < 256; ++gv) {
    travel[gv] = gv * vu * along;
    const float r = (SineTable(gv * 0.012319608f) + 1.0f) * 0.5f;
    along_x[gv] = travel[gv] * r * wave_cos;
    along_y[gv] = travel[gv] * r * wave_sin;
  }
  ImageBuffer shade;
  if (c.sh > 0.0f) {
    if (!shade.Allocate(256, 384, 1, &allocator, 0)) return false;
    MakeShadeRows(c.sh, shade);
  }
  WaveSampling sampling{};
  sampling.circular = c.circular, sampling.warped = c.warp > 0.0f, sampling.shaded = c.sh > 0.0f;
  sampling.cx = c.cx, sampling.cy = c.cy, sampling.unit = vu;
  sampling.right = static_cast<float>(w - 2), sampling.bottom = static_cast<float>(h - 2), sampling.step_u = step_u;
  sampling.travel = travel, sampling.along_x = along_x, sampling.along_y = along_y, sampling.lift = lift;
  if (c.circular) {
    sampling.centre_dx = column_floats + w;
    CentreColumns(c.cx, step_u, w, column_floats + w);
  }
  sampling.hsv = p.pixels, sampling.hsv_stride = p.stride, sampling.hsv_pixels = p.stride_pixels;
  sampling.shades = shade.pixels, sampling.shade_stride = shade.stride;
  // A row's height map, its sampling and its conversion back read only what
  // is drawn before them: each row goes through all three while in cache.
  const ImageBuffer area = Region(destination, w, h);
  fxbands::RunRowShares(h, [&](int first, int end) {
    // v is a running sum: a run repeats the sums of the rows before it.
    float v = 0.0f;
    for (int y = 0; y < first; ++y) v += step_v;
    float height_y = heights.StartY(first);
    for (int y = first; y < end; ++y, v += step_v) {
      heights.Draw(y, height_y, g.Row(y));
      SampleWaveRow(sampling, y, v, g.Row(y), k.Row(y), destination.Row(y), w);
      ImageBuffer row = RowSlice(area, y, y + 1);
      ConvertToRgb(row);
    }
  });
  return true;
}

}  // namespace effectlib::gaspeth
