// Internal: the sampling kernels shared by resize, rotate and warps.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

namespace fxi {

// Cubic convolution weights (a = −0.5) for taps at −1, 0, 1, 2 from floor(x).
inline void CubicWeights(float f, float w[4]) {
  const float a = -0.5f;
  auto near = [a](float t) { return ((a + 2) * t - (a + 3)) * t * t + 1; };
  auto far = [a](float t) { return ((a * t - 5 * a) * t + 8 * a) * t - 4 * a; };
  w[0] = far(1 + f), w[1] = near(f), w[2] = near(1 - f), w[3] = far(2 - f);
}

inline int ClampInt(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

inline uint8_t RoundByte(float v) { return v <= 0 ? 0 : v >= 255.0f ? 255 : static_cast<uint8_t>(v + 0.5f); }

// floor for values well inside the int range (callers clamp first).
inline int FastFloor(double v) {
  const int i = static_cast<int>(v);
  return i - (v < i);
}

// SampleTaps of the linear (Mode 1) or cubic (Mode 2) sample at (u, v): weights
// and clamped positions (xs in bytes, ys in rows).
template <int Mode>
struct SampleTaps {
  static constexpr int first = Mode == 2 ? -1 : 0, n = Mode == 2 ? 4 : 2;
  float wx[4], wy[4];
  int xs[n], ys[n];
  SampleTaps(int w, int h, double u, double v) {
    const int x0 = FastFloor(u), y0 = FastFloor(v);
    const float fx = static_cast<float>(u - x0), fy = static_cast<float>(v - y0);
    if constexpr (Mode == 2) {
      CubicWeights(fx, wx), CubicWeights(fy, wy);
    } else {
      wx[0] = 1 - fx, wx[1] = fx, wy[0] = 1 - fy, wy[1] = fy;
    }
    for (int i = 0; i < n; ++i) xs[i] = ClampInt(x0 + first + i, 0, w - 1) * 4, ys[i] = ClampInt(y0 + first + i, 0, h - 1);
  }
};

// The four channels of one byte pixel as floats.
inline __m128 PixelFloats(const uint8_t* p) {
  int32_t bits;
  std::memcpy(&bits, p, 4);
  const __m128i z = _mm_setzero_si128();
  return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bits), z), z));
}

template <int Mode>
inline void SamplePixelAs(const uint8_t* src, ptrdiff_t step, int w, int h, double u, double v, float out[4]);

// Linear (Mode 1) or cubic (Mode 2) sample of SamplePixelAs, the channels
// in the lanes: each lane is the scalar sum, term by term in the same order.
template <int Mode>
inline __m128 SampleQuad(const uint8_t* src, ptrdiff_t step, int w, int h, double u, double v) {
  const SampleTaps<Mode> t(w, h, u, v);
  __m128 out = _mm_setzero_ps();
  for (int j = 0; j < t.n; ++j) {
    const uint8_t* row = src + t.ys[j] * step;
    __m128 acc = _mm_setzero_ps();
    for (int i = 0; i < t.n; ++i) acc = _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(t.wx[i]), PixelFloats(row + t.xs[i])));
    out = _mm_add_ps(out, _mm_mul_ps(_mm_set1_ps(t.wy[j]), acc));
  }
  return out;
}

// RoundByte on each lane, packed into four bytes.
inline void StoreRoundedBytes(__m128 v, uint8_t* out) {
  const __m128 r = _mm_add_ps(_mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f));
  const __m128i i = _mm_cvttps_epi32(r);
  const __m128i b = _mm_packus_epi16(_mm_packs_epi32(i, i), i);
  const int32_t bits = _mm_cvtsi128_si32(b);
  std::memcpy(out, &bits, 4);
}

// Sixteen samples as four float vectors.
inline void Load16(const uint8_t* p, __m128 q[4]) {
  const __m128i z = _mm_setzero_si128(), b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i lo = _mm_unpacklo_epi8(b, z), hi = _mm_unpackhi_epi8(b, z);
  q[0] = _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, z)), q[1] = _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, z));
  q[2] = _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, z)), q[3] = _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, z));
}
inline void Load16(const float* p, __m128 q[4]) {
  for (int k = 0; k < 4; ++k) q[k] = _mm_loadu_ps(p + 4 * k);
}

// out[i] = RoundByte(Σ w[k] × rows[k][i]) over n values, the sum formed
// from 0 in k order; with cover below 1, RoundByte(sum × cover + out[i] ×
// (1 − cover)). Sixteen values per step while cover is 1.
template <class T>
void SumRowsToBytes(const T* const* rows, const float* w, int taps, float cover, uint8_t* out, int n) {
  int i = 0;
  if (cover >= 1) {
    const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
    for (; i + 16 <= n; i += 16) {
      __m128 acc[4] = {zero, zero, zero, zero}, q[4];
      for (int k = 0; k < taps; ++k) {
        Load16(rows[k] + i, q);
        const __m128 wk = _mm_set1_ps(w[k]);
        for (int j = 0; j < 4; ++j) acc[j] = _mm_add_ps(acc[j], _mm_mul_ps(wk, q[j]));
      }
      __m128i b[4];
      for (int j = 0; j < 4; ++j) b[j] = _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(acc[j], zero), top), half));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                       _mm_packus_epi16(_mm_packs_epi32(b[0], b[1]), _mm_packs_epi32(b[2], b[3])));
    }
  }
  for (; i < n; ++i) {
    float p = 0;
    for (int k = 0; k < taps; ++k) p += w[k] * rows[k][i];
    const float old = out[i];
    out[i] = RoundByte(cover >= 1 ? p : p * cover + old * (1 - cover));
  }
}

// One 4-byte pixel at (u, v) in pixel-centre coordinates of a w × h image,
// positions clamped to the image; Mode 0 nearest, 2 cubic, else linear.
// |u|, |v| must stay below 2^30.
template <int Mode>
inline void SamplePixelAs(const uint8_t* src, ptrdiff_t step, int w, int h, double u, double v, float out[4]) {
  if constexpr (Mode == 0) {
    const uint8_t* p = src + ClampInt(FastFloor(v + 0.5), 0, h - 1) * step + ClampInt(FastFloor(u + 0.5), 0, w - 1) * 4;
    for (int c = 0; c < 4; ++c) out[c] = p[c];
  } else {
    const SampleTaps<Mode> t(w, h, u, v);
    for (int c = 0; c < 4; ++c) out[c] = 0;
    for (int j = 0; j < t.n; ++j) {
      const uint8_t* row = src + t.ys[j] * step;
      float acc[4] = {0, 0, 0, 0};
      for (int i = 0; i < t.n; ++i)
        for (int c = 0; c < 4; ++c) acc[c] += t.wx[i] * row[t.xs[i] + c];
      for (int c = 0; c < 4; ++c) out[c] += t.wy[j] * acc[c];
    }
  }
}

inline void SamplePixel(const uint8_t* src, int step, int w, int h, double u, double v, int interpolation, float out[4]) {
  if (interpolation == 0) SamplePixelAs<0>(src, step, w, h, u, v, out);
  else if (interpolation == 2) SamplePixelAs<2>(src, step, w, h, u, v, out);
  else SamplePixelAs<1>(src, step, w, h, u, v, out);
}

}  // namespace fxi
