// Internal: the sampling kernels shared by resize, rotate and warps.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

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

// One 4-byte pixel at (u, v) in pixel-centre coordinates of a w × h image,
// positions clamped to the image; Mode 0 nearest, 2 cubic, else linear.
// |u|, |v| must stay below 2^30.
template <int Mode>
inline void SamplePixelAs(const uint8_t* src, ptrdiff_t step, int w, int h, double u, double v, float out[4]) {
  if constexpr (Mode == 0) {
    const uint8_t* p = src + ClampInt(FastFloor(v + 0.5), 0, h - 1) * step + ClampInt(FastFloor(u + 0.5), 0, w - 1) * 4;
    for (int c = 0; c < 4; ++c) out[c] = p[c];
  } else {
    constexpr int first = Mode == 2 ? -1 : 0, n = Mode == 2 ? 4 : 2;
    const int x0 = FastFloor(u), y0 = FastFloor(v);
    const float fx = static_cast<float>(u - x0), fy = static_cast<float>(v - y0);
    float wx[4], wy[4];
    if constexpr (Mode == 2) {
      CubicWeights(fx, wx), CubicWeights(fy, wy);
    } else {
      wx[0] = 1 - fx, wx[1] = fx, wy[0] = 1 - fy, wy[1] = fy;
    }
    int xs[n];
    for (int i = 0; i < n; ++i) xs[i] = ClampInt(x0 + first + i, 0, w - 1) * 4;
    for (int c = 0; c < 4; ++c) out[c] = 0;
    for (int j = 0; j < n; ++j) {
      const uint8_t* row = src + ClampInt(y0 + first + j, 0, h - 1) * step;
      float acc[4] = {0, 0, 0, 0};
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c) acc[c] += wx[i] * row[xs[i] + c];
      for (int c = 0; c < 4; ++c) out[c] += wy[j] * acc[c];
    }
  }
}

inline void SamplePixel(const uint8_t* src, int step, int w, int h, double u, double v, int interpolation, float out[4]) {
  if (interpolation == 0) SamplePixelAs<0>(src, step, w, h, u, v, out);
  else if (interpolation == 2) SamplePixelAs<2>(src, step, w, h, u, v, out);
  else SamplePixelAs<1>(src, step, w, h, u, v, out);
}

}  // namespace fxi
