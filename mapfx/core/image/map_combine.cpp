// Tonal combination with a strength map, the folding channel warp and the
// Laplacian blend. Arithmetic in 64 bits: every result that fits 32-bit
// arithmetic is the same, larger amounts do not overflow.
#include <algorithm>
#include <cstdint>

#include "mapfx/core/image/image.h"
#include "mapfx/core/image/image_rows.h"
#include "mapfx/core/kernels/bands.h"

using fxpix::Clamp;

namespace {

// Scales of one sample size.
struct Tone {
  int64_t M, H, s1, s2, unit, s3;
};
constexpr Tone kTone8{255, 128, 8, 8, 128, 7};
constexpr Tone kTone16{65535, 32768, 10, 14, 8192, 13};

// The table of modes 0..5 for one sample v controlled by map sample m.
int64_t ToneSample(const Tone& t, unsigned mode, int64_t a, int64_t v, int64_t m) {
  const int64_t i = t.M - v;
  switch (mode) {
    case 0: return Clamp(v - ((m * a) >> 8), 0, t.M);
    case 1: return Clamp(v + (((m - t.H) * a) >> 8), 0, t.M);
    case 2: return Clamp(v - ((((m * a) >> t.s1) * v) >> t.s2), 0, t.M);
    case 3: return Clamp((v * ((((m - t.H) * a) >> t.s1) + t.unit)) >> t.s3, 0, t.M);
    case 4: return t.M - Clamp(i + ((((m * a) >> t.s1) * i) >> t.s2), 0, t.M);
    default: return t.M - Clamp((i * (t.unit - (((m - t.H) * a) >> t.s1))) >> t.s3, 0, t.M);
  }
}

// One four-channel pixel. m[k] controls channel k (all equal for a gray map).
void TonePixel(const Tone& t, unsigned mode, int64_t a, const int64_t* m, bool grayMap, const bool* flags,
               int64_t* px) {
  if (mode >= 2) {
    if (grayMap && (mode == 2 || mode == 4)) {
      // Shared term from the brightest colour channel (mode 4: of the inverses).
      int64_t top = mode == 2 ? std::max({px[0], px[1], px[2]}) : t.M - std::min({px[0], px[1], px[2]});
      int64_t d = (top * ((m[0] * a) >> t.s1)) >> t.s2;
      for (int k = 0; k < 4; ++k)
        if (flags[k]) px[k] = mode == 2 ? Clamp(px[k] - d, 0, t.M) : t.M - Clamp(t.M - px[k] + d, 0, t.M);
    } else {
      for (int k = 0; k < 4; ++k)
        if (flags[k]) px[k] = ToneSample(t, mode, a, px[k], m[k]);
    }
    return;
  }
  int64_t d[4];
  for (int k = 0; k < 4; ++k) d[k] = mode == 0 ? (m[k] * a) >> 8 : ((m[k] - t.H) * a) >> 8;
  const int64_t sign = mode == 0 ? -1 : 1;
  if (flags[3]) {
    // Premultiplied by the new alpha first.
    int64_t tt = px[3] + sign * d[3];
    int64_t w = Clamp((tt * 258) >> 8, 0, t.M);
    int shift = 8;
    if (t.M == 65535) {
      w >>= 2;
      shift = 14;
    }
    for (int k = 0; k < 3; ++k) {
      px[k] = (w * px[k]) >> shift;
      d[k] = (w * d[k]) >> shift;
    }
    px[3] = Clamp(tt, 0, t.M);
  }
  for (int k = 0; k < 3; ++k)
    if (flags[k]) px[k] = Clamp(px[k] + sign * d[k], 0, t.M);
}

template <typename T>
void CombineRowRange(const IplImage& src, const IplImage& dst, const CFxImage& map, int w, const Tone& t,
                     unsigned mode, int64_t a, const bool* flags, int first, int end) {
  const int ch = src.nChannels;
  const bool grayMap = map.GetKind() == CFxImage::Gray;
  for (int y = first; y < end; ++y) {
    const T* s = fxpix::RowAt<const T>(src, y);
    T* d = fxpix::RowAt<T>(dst, y);
    const T* mr = fxpix::MapRow<const T>(map, y);
    for (int x = 0; x < w; ++x) {
      if (ch == 1) {
        d[x] = static_cast<T>(ToneSample(t, mode, a, s[x], mr[x]));
        continue;
      }
      int64_t px[4], m[4];
      for (int k = 0; k < 4; ++k) {
        px[k] = s[4 * x + k];
        m[k] = grayMap ? mr[x] : mr[4 * x + k];
      }
      TonePixel(t, mode, a, m, grayMap, flags, px);
      for (int k = 0; k < 4; ++k) d[4 * x + k] = static_cast<T>(px[k]);
    }
  }
}

template <typename T>
void CombineRows(const IplImage& src, const IplImage& dst, const CFxImage& map, int w, int h, const Tone& t,
                 unsigned mode, int64_t a, const bool* flags) {
  RunRowBands(h, [&](int first, int end) { CombineRowRange<T>(src, dst, map, w, t, mode, a, flags, first, end); });
}

}  // namespace

int CFxImage::CombineWithMap(CFxImage* map, unsigned mode, float amount, float, float, int flag0, int flag1,
                             int flag2, int flagAlpha) {
  if (!BeginOperation() || !map) return 0;
  const int sc = srcHeader_.nChannels, dc = dstHeader_.nChannels;
  if (srcHeader_.depth != dstHeader_.depth || (sc != 1 && sc != 4) || (dc != 1 && dc != 4)) return 0;
  const int kind = map->GetKind(), bytes = iplBytesPerSample(dstHeader_.depth);
  if (kind != Gray && kind != Color) return 0;
  if (bytes == 2 && map->GetDepth() != IPL_DEPTH_16U) return 0;
  if (bytes == 1 && map->GetDepth() != IPL_DEPTH_8U) return 0;
  if (kind == Color && (sc != 4 || dc != 4)) return 0;
  const int w = GetWidth(), h = GetRows();
  if (!fxpix::Covers(srcHeader_, w, h, sc) || !fxpix::Covers(dstHeader_, w, h, dc) ||
      !fxpix::ArgCovers(map, w, h, kind))
    return 0;
  if (mode <= 5 && sc == dc && (bytes == 1 || bytes == 2)) {
    const bool flags[4] = {flag0 != 0, flag1 != 0, flag2 != 0, flagAlpha != 0};
    const int64_t a = fxpix::TruncAmount(double{amount} * 255);
    if (bytes == 1) CombineRows<uint8_t>(srcHeader_, dstHeader_, *map, w, h, kTone8, mode, a, flags);
    else CombineRows<uint16_t>(srcHeader_, dstHeader_, *map, w, h, kTone16, mode, a, flags);
  }
  return EndOperation();
}

namespace {

// Triangle wave of period 2 (M + 1): values above M come back down,
// negative ones come back up.
inline int64_t Fold(int64_t y, int64_t m) {
  const int64_t p = 2 * (m + 1);
  int64_t r = ((y % p) + p) % p;
  return r <= m ? r : p - 1 - r;
}

template <typename T>
void WarpRowRange(const IplImage& src, const IplImage& dst, const CFxImage* map, int w, const int64_t* g,
                  const int64_t* o, int flags, int first, int end) {
  const int64_t M = sizeof(T) == 1 ? 255 : 65535, P = 2 * (M + 1);
  const int ch = src.nChannels;
  for (int y = first; y < end; ++y) {
    const T* s = fxpix::RowAt<const T>(src, y);
    T* d = fxpix::RowAt<T>(dst, y);
    const int16_t* mr = map && ch == 4 ? fxpix::MapRow<const int16_t>(*map, y) : nullptr;
    for (int x = 0; x < w; ++x) {
      for (int k = 0; k < ch; ++k) {
        int64_t c = s[x * ch + k], out;
        if (!mr) {
          out = Fold(o[k] + ((g[k] * c) >> 8), M);
        } else if (k == 3) {
          out = Fold((g[3] * c) >> 8, M);
        } else {
          int64_t m = mr[x];
          int64_t cp = flags & 1 ? (c * ((((g[k] - 256) * m) >> 12) + 256)) >> 8 : (g[k] * c) >> 8;
          out = Fold(flags & 2 ? cp + (((m * (o[k] - P)) >> 12) + P) : o[k] + cp, M);
        }
        d[x * ch + k] = static_cast<T>(out);
      }
    }
  }
}

template <typename T>
void WarpRows(const IplImage& src, const IplImage& dst, const CFxImage* map, int w, int h, const int64_t* g,
              const int64_t* o, int flags) {
  RunRowBands(h, [&](int first, int end) { WarpRowRange<T>(src, dst, map, w, g, o, flags, first, end); });
}

}  // namespace

int CFxImage::WarpChannels(double gain0, double offset0, double gain1, double offset1, double gain2,
                           double offset2, double gainAlpha, double offsetAlpha, CFxImage* map, int flags) {
  if (!BeginOperation()) return 0;
  const int depth = srcHeader_.depth, ch = srcHeader_.nChannels;
  if ((depth != IPL_DEPTH_8U && depth != IPL_DEPTH_16U) || dstHeader_.depth != depth) return 0;
  if ((ch != 1 && ch != 4) || dstHeader_.nChannels != ch) return 0;
  const int w = GetWidth(), h = GetRows();
  if (map && !(fxpix::ArgCovers(map, w, h, Gray) && iplBytesPerSample(map->GetDepth()) == 2)) return 0;
  if (!fxpix::Covers(srcHeader_, w, h, ch) || !fxpix::Covers(dstHeader_, w, h, ch)) return 0;
  const double unit = depth == IPL_DEPTH_8U ? 512 : 131072;
  const double gains[4] = {gain0, gain1, gain2, gainAlpha}, offsets[4] = {offset0, offset1, offset2, offsetAlpha};
  int64_t g[4], o[4];
  for (int k = 0; k < 4; ++k) {
    g[k] = fxpix::TruncAmount(gains[k] * 256);
    o[k] = fxpix::TruncAmount(offsets[k] * unit);
  }
  if (depth == IPL_DEPTH_8U) WarpRows<uint8_t>(srcHeader_, dstHeader_, map, w, h, g, o, flags);
  else WarpRows<uint16_t>(srcHeader_, dstHeader_, map, w, h, g, o, flags);
  return EndOperation();
}

int CFxImage::LaplacianBlend(float amount, float bias) {
  if (!BeginOperation()) return 0;
  CFxImage t1, t2, t3, t4;
  for (CFxImage* t : {&t1, &t2, &t3, &t4}) {
    t->CopyFormat(this);
    t->SetSource(this);
  }
  t1.BoxBlurSmall(0.11f);
  t2.CopyPixels();
  t2.ClearSource();
  t2.ShiftRight(1);
  t2.SetDepth(IPL_DEPTH_8S);
  static const int kLaplacian[9] = {0, -1, 0, -1, 4, -1, 0, -1, 0};
  t2.Convolve(3, 3, 1, 1, kLaplacian, 2);
  t3.DilateErode(0, 1);
  t4.DilateErode(1, 1);
  t3.ScaleDifference(&t4, 1.0f, 0.0f);
  const int w = GetWidth(), h = GetRows();
  const bool fits = srcHeader_.nChannels == 4 && dstHeader_.nChannels == 4 &&
                    (dstHeader_.depth & ~IPL_DEPTH_SIGN) == 8 && iplBytesPerSample(srcHeader_.depth) == 1 &&
                    fxpix::Covers(srcHeader_, w, h, 4) && fxpix::Covers(dstHeader_, w, h, 4);
  IplImage b, l, g;
  if (fits && t1.BuildIplHeader(&b) && t2.BuildIplHeader(&l) && t3.BuildIplHeader(&g)) {
    const int64_t a = fxpix::TruncAmount(double{amount} * 255);
    const int64_t c = -static_cast<int64_t>(fxpix::TruncSat(std::fabs(double{bias}) * 260100, 0, fxpix::kAmountLimit));
    RunRowBands(h, [&](int first, int end) {
      for (int y = first; y < end; ++y) {
        const uint8_t* s = fxpix::RowAt<const uint8_t>(srcHeader_, y);
        const uint8_t* br = fxpix::RowAt<const uint8_t>(b, y);
        const int8_t* lr = fxpix::RowAt<const int8_t>(l, y);
        const uint8_t* gr = fxpix::RowAt<const uint8_t>(g, y);
        uint8_t* d = fxpix::RowAt<uint8_t>(dstHeader_, y);
        for (int x = 0; x < 4 * w; x += 4) {
          uint8_t out[4];
          for (int k = 0; k < 3; ++k) {
            int64_t gk = gr[x + k], lk = lr[x + k] < 0 ? -int64_t{lr[x + k]} : lr[x + k];
            int64_t wk = Clamp(((((gk * (lk - (gk >> 4) - (gk >> 3))) >> 3) * a) + c) >> 8, 0, 255);
            if (bias > 0) out[k] = static_cast<uint8_t>(wk);
            else out[k] = static_cast<uint8_t>(wk == 0 ? s[x + k] : ((255 - wk) * s[x + k] + wk * br[x + k]) >> 8);
          }
          out[3] = s[x + 3];
          for (int k = 0; k < 4; ++k) d[x + k] = out[k];
        }
      }
    });
  }
  return EndOperation();
}
