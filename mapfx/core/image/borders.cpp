// Mirrored, smoothed and ramped borders of a four-channel frame.
#include <algorithm>
#include <cstdint>

#include "mapfx/core/image/image.h"
#include "mapfx/core/kernels/pixel.h"
#include "mapfx/core/kernels/smoothing.h"

namespace {

// Clamped border sizes and the positions derived from them: xr is the first column of the right
// border, yb the first row of the bottom one, and yl = yb - 1 the last row above it.
struct BorderGeometry {
  int w, h, left, top, right, bottom, xr, yb, yl;
};

template <typename T>
struct Frame {
  const IplImage& src;
  const IplImage& dst;
  T* S(int y, int x) const { return fxpix::RowAt<T>(src, y) + 4 * x; }
  T* D(int y, int x) const { return fxpix::RowAt<T>(dst, y) + 4 * x; }
};

// Blends an edge pixel with its mirrored one, w parts out of kOne. FillBorders adds 1 to its
// weight so that full mixing at 8 bits is 255 + 1 = 256 and returns the mirrored sample exactly.
template <typename T>
struct Mixer {
  static constexpr int kShift = sizeof(T) == 1 ? 8 : 16;
  static constexpr int64_t kOne = int64_t{1} << kShift;
  int64_t w;  // weight of the mirrored pixel
  void Mix(const T* e, const T* m, T* out) const {
    T r[4];
    for (int c = 0; c < 4; ++c) r[c] = static_cast<T>((e[c] * (kOne - w) + m[c] * w) >> kShift);
    std::copy(r, r + 4, out);
  }
};

// Edge and mirrored pixel of border pixel (y, x) of the top or bottom border
// whose edge row is `edgeRow`, mirrored row `mirrorRow`.
template <typename T>
void HorizontalPair(const Frame<T>& f, const BorderGeometry& g, T* (Frame<T>::*edgeOf)(int, int) const, int edgeRow,
                    int mirrorRow, int x, const T** e, const T** m) {
  // On the left, column 0 of a border of 4 takes its edge from column 4 and its mirror from column
  // 8. On the right the axis is xr itself, so border column xr reads source column xr.
  if (x < g.left) {
    *e = (f.*edgeOf)(edgeRow, g.left);
    *m = f.S(mirrorRow, 2 * g.left - x);
  } else if (x < g.xr) {
    *e = (f.*edgeOf)(edgeRow, x);
    *m = f.S(mirrorRow, x);
  } else {
    *e = (f.*edgeOf)(edgeRow, g.xr - 1);
    *m = f.S(mirrorRow, 2 * g.xr - x);
  }
}

// Fills the borders of the destination, which must already hold a copy of the source because the
// edge pixels are read from it. The sides of the inner rows come first, then top and bottom over
// the full width, corners included.
template <typename T>
void MirrorBorders(const Frame<T>& f, const BorderGeometry& g, const Mixer<T>& mx) {
  for (int y = g.top; y < g.yb; ++y) {
    for (int x = 0; x < g.left; ++x) mx.Mix(f.D(y, g.left), f.S(y, 2 * g.left - x), f.D(y, x));
    if (g.right > 0)
      for (int x = g.xr; x < g.w; ++x) mx.Mix(f.D(y, g.xr - 1), f.S(y, 2 * g.xr - x), f.D(y, x));
  }
  const T *e, *m;
  for (int y = 0; y < g.top; ++y)
    for (int x = 0; x < g.w; ++x) {
      HorizontalPair(f, g, &Frame<T>::D, g.top, 2 * g.top - y, x, &e, &m);
      mx.Mix(e, m, f.D(y, x));
    }
  // Starts at yl, one row above the border. Between the side borders that row keeps its values:
  // edge and mirror are the same sample v there, and at 8 bits (v x (256 - w) + v x w) >> 8 is v
  // again.
  if (g.bottom > 0)
    for (int y = g.yl; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        HorizontalPair(f, g, &Frame<T>::D, g.yl, 2 * g.yl - y, x, &e, &m);
        mx.Mix(e, m, f.D(y, x));
      }
}

struct RampAmounts {
  int64_t tint, fade;  // on the sample scale
  uint32_t colour;
  bool doTint, doFade;
};

// z is 255 at the picture's outer edge and falls towards the inside. At z = 255 the destination's
// own, possibly smoothed, pixel stays as the base; further in, the sharp mirror m takes over with
// weight (255 - z) squared. For z = 128 that is 16129, so at 8 bits m gets 63 of 256.
template <typename T>
void RampPixel(const Mixer<T>& mx, const RampAmounts& k, const T* e, const T* s, int z, T* d) {
  constexpr bool eight = sizeof(T) == 1;
  T m[4];
  mx.Mix(e, s, m);
  int64_t q = int64_t{255 - z} * (255 - z);
  int64_t px[4];
  for (int c = 0; c < 4; ++c)
    px[c] = eight ? (d[c] * (256 - (q >> 8)) + m[c] * (q >> 8)) >> 8 : (d[c] * (65536 - q) + m[c] * q) >> 16;
  if (k.doTint) {
    // At 8 bits, full tint at z = 255 gives t = 254 + 1 of 256. The low three bytes of colour go
    // to channels 0, 1 and 2, multiplied by 256 for 16-bit samples.
    int64_t t = ((k.tint * z) >> 8) + 1;
    for (int c = 0; c < 3; ++c) {
      int64_t col = (k.colour >> (8 * c)) & 0xFF;
      px[c] = eight ? (col * t + px[c] * (256 - t)) >> 8 : (col * 256 * t + px[c] * (65536 - t)) >> 16;
    }
  }
  if (k.doFade) {
    int64_t a = eight ? 255 - (k.fade * z) / 256 : 65535 - ((k.fade * z) >> 8);
    px[3] = (px[3] * a) >> (eight ? 8 : 16);
  }
  for (int c = 0; c < 4; ++c) d[c] = static_cast<T>(px[c]);
}

template <typename T>
void RampBorders(const Frame<T>& f, const BorderGeometry& g, const Mixer<T>& mx, const RampAmounts& k) {
  // A left border of 4 ramps 255, 170, 85, 0. Below 2 the divisor would be zero or less, so 255 is
  // used.
  auto leftZ = [&](int x) { return g.left < 2 ? 255 : 255 - x * 255 / (g.left - 1); };
  auto rightZ = [&](int x) { return g.right < 2 ? 255 : (x - g.xr) * 255 / (g.right - 1); };
  auto colZ = [&](int x) { return x < g.left ? leftZ(x) : x >= g.xr ? rightZ(x) : 0; };
  for (int y = g.top; y < g.yb; ++y) {
    for (int x = 0; x < g.left; ++x) RampPixel(mx, k, f.S(y, g.left), f.S(y, 2 * g.left - x), leftZ(x), f.D(y, x));
    for (int x = g.xr; x < g.w; ++x)
      RampPixel(mx, k, f.S(y, g.xr - 1), f.S(y, 2 * g.xr - x), rightZ(x), f.D(y, x));
  }
  const T *e, *m;
  for (int y = 0; y < g.top; ++y) {
    int rz = g.top < 2 ? 255 : 255 - y * 255 / (g.top - 1);
    for (int x = 0; x < g.w; ++x) {
      HorizontalPair(f, g, &Frame<T>::S, g.top, 2 * g.top - y, x, &e, &m);
      RampPixel(mx, k, e, m, std::max(rz, colZ(x)), f.D(y, x));
    }
  }
  for (int y = g.yb; y < g.h; ++y) {
    // Counted from yl and divided by the whole size, so a bottom border of 4 ramps 63, 127, 191,
    // 255 and doesn't start at 0 as the right one does.
    int rz = g.bottom < 2 ? 255 : (y - g.yl) * 255 / g.bottom;
    for (int x = 0; x < g.w; ++x) {
      HorizontalPair(f, g, &Frame<T>::S, g.yl, 2 * g.yl - y, x, &e, &m);
      RampPixel(mx, k, e, m, std::max(rz, colZ(x)), f.D(y, x));
    }
  }
}

float Unit(float v) { return v >= 0 ? (v <= 1 ? v : 1) : 0; }  // NaN gives 0

}  // namespace

// Copies the source, then rewrites the borders in up to three passes: MirrorBorders, the
// smoothing, and RampBorders, which blends the sharp mirror back in over the smoothed pixels.
// Border sizes are clamped to 0..limit and the amounts to 0..1.
int CFxImage::FillBorders(int left, int top, int right, int bottom, float smoothing, float mirrorMix, float tint,
                          float alphaFade, uint32_t tintColour) {
  if (!BeginOperation() || !srcHeader_.imageData || !dstHeader_.imageData) return 0;
  if (!fxpix::CopyHeaderPixels(srcHeader_, dstHeader_)) return 0;
  const int w = GetWidth(), h = GetRows();
  if (srcHeader_.depth != dstHeader_.depth || srcHeader_.nChannels != 4 || !fxpix::Covers(srcHeader_, w, h, 4) ||
      !fxpix::Covers(dstHeader_, w, h, 4))
    return 0;
  const int bytes = iplBytesPerSample(dstHeader_.depth);
  // Largest border allowed, 63 at most. At w = 126 this line gives 63, whose mirror column 126 is
  // past the end, and the minimum below brings it to 62.
  int limit = w / 2 > 62 ? 63 : w / 2 - 1;
  if (h / 2 < limit) limit = h / 2 - 1;
  // Mirrored pixels must stay inside: at W or H = 2L the rule above allows one too many.
  limit = std::min({limit, (w - 1) / 2, (h - 1) / 2});
  if (limit < 1 || (bytes != 1 && bytes != 2)) return EndOperation();
  BorderGeometry g{w, h, std::clamp(left, 0, limit), std::clamp(top, 0, limit), std::clamp(right, 0, limit),
                   std::clamp(bottom, 0, limit), 0, 0, 0};
  g.xr = w - g.right;
  g.yb = h - g.bottom;
  g.yl = g.yb - 1;
  smoothing = Unit(smoothing);
  mirrorMix = Unit(mirrorMix);
  tint = Unit(tint);
  alphaFade = Unit(alphaFade);
  const int64_t scale = bytes == 1 ? 255 : 65535;
  RampAmounts k{static_cast<int64_t>(tint * scale), static_cast<int64_t>(alphaFade * scale), tintColour, tint != 0,
                alphaFade != 0};
  auto run = [&](auto t) {
    using T = decltype(t);
    Frame<T> f{srcHeader_, dstHeader_};
    Mixer<T> mx{static_cast<int64_t>(mirrorMix * scale) + 1};
    MirrorBorders(f, g, mx);
    if (smoothing != 0 && GetKind() == Color) {
      const float r = smoothing * 255;
      uint8_t* base = GetDestPixels();
      const int step = GetDestRowStep(), px = 4 * bytes;
      auto cols = [&](uint8_t* p, int width) {
        if (width == 0) return;
        if (bytes == 1)
          SmoothColumnsARGB(width, h, reinterpret_cast<uint32_t*>(p), step, reinterpret_cast<uint32_t*>(p), step, r, r, r, r);
        else
          SmoothColumns64(width, h, reinterpret_cast<uint16_t*>(p), step, reinterpret_cast<uint16_t*>(p), step, r, r, r, r);
      };
      auto rows = [&](uint8_t* p, int height) {
        if (height == 0) return;
        if (bytes == 1)
          SmoothRowsARGB(w, height, reinterpret_cast<uint32_t*>(p), step, reinterpret_cast<uint32_t*>(p), step, r, r, r, r);
        else
          SmoothRows64(w, height, reinterpret_cast<uint16_t*>(p), step, reinterpret_cast<uint16_t*>(p), step, r, r, r, r);
      };
      // The order shows in the corners, where the passes overlap: those on the left are smoothed
      // along the columns first, those on the right along the rows first.
      cols(base, g.left);
      rows(base, g.top);
      rows(base + static_cast<ptrdiff_t>(g.yb) * step, g.bottom);
      cols(base + static_cast<ptrdiff_t>(g.xr) * px, g.right);
    }
    if (mirrorMix != 0 || tint != 0 || alphaFade != 0 || smoothing != 0) RampBorders(f, g, mx, k);
  };
  if (bytes == 1) run(uint8_t{});
  else run(uint16_t{});
  return EndOperation();
}
