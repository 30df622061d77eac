// Vector rotation, shading by a light direction and directional gradients.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>


#include "mapfx/core/image/gradient_rows.h"
#include "mapfx/core/image/image.h"
#include "mapfx/core/image/image_rows.h"
#include "mapfx/core/image/ipl_bands.h"
#include "mapfx/core/image/sampled.h"
#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/lanes.h"
#include "mapfx/core/kernels/procedural.h"

namespace {

// The two constants differ by about 1.8e-10. RotateVectors and DirectionalGradient use the short
// one, ShadeByLight the full one, so merging them could move a truncated fixed-point result by
// one.
constexpr double kTurn = 6.283185307;
constexpr double kTwoPi = 6.283185307179586;

bool SignedDepth(int depth) { return (depth & IPL_DEPTH_SIGN) != 0; }

// Saturating conversion to int64 for table values; NaN gives 0.
int64_t TruncWide(double v) {
  // The test fails only for NaN and has to come before the clamp: both comparisons there are false
  // for NaN, which would then reach the integer cast with an undefined result.
  if (!(v == v)) return 0;
  // int64_t ends near 9.22e18, so a value held to 4e18 can be cast, infinities included.
  constexpr double lim = 4e18;
  return static_cast<int64_t>(v < -lim ? -lim : v > lim ? lim : v);
}

}  // namespace

// Turns the vectors (x in the source, y in yImage) and writes both images in place, with cosine
// and sine in 14-bit fixed point. A quarter turn gives c = 0 and s = 16384, so (100, 0) becomes
// (0, 100). A y image whose samples are not two bytes ends the operation with both images
// untouched; the other refusals return 0.
int CFxImage::RotateVectors(CFxImage* yImage, float turns) {
  if (!yImage || !BeginOperation() || srcHeader_.nChannels != 1 || yImage->GetKind() != Gray) return 0;
  if (iplBytesPerSample(yImage->GetDepth()) != 2) return EndOperation();
  if (iplBytesPerSample(srcHeader_.depth) != 2) return 0;
  const int w = GetWidth(), h = GetRows();
  if (!fxpix::Covers(srcHeader_, w, h, 1) || !fxpix::ArgCovers(yImage, w, h, Gray)) return 0;
  const double a = double{turns} * kTurn;
  const int64_t c = fxpix::TruncSat(std::cos(a) * 16384, -16384, 16384);
  const int64_t s = fxpix::TruncSat(std::sin(a) * 16384, -16384, 16384);
  IplImage xs = srcHeader_;
  // xs is a local copy, so rounding the step down leaves the member alone. With an odd step, row
  // starts would alternate between even and odd addresses, which int16_t access does not allow.
  xs.widthStep &= ~1;
  const ptrdiff_t ystep = yImage->GetDestRowStep() & ~1;
  for (int i = 0; i < h; ++i) {
    int16_t* xr = fxpix::RowAt<int16_t>(xs, i);
    int16_t* yr = reinterpret_cast<int16_t*>(yImage->GetFirstRow() + i * ystep);
    for (int j = 0; j < w; ++j) {
      // Both old components are read before either is stored, because each result needs both.
      int64_t x = xr[j], y = yr[j];
      xr[j] = static_cast<int16_t>(static_cast<uint16_t>((x * c - y * s) >> 14));
      yr[j] = static_cast<int16_t>(static_cast<uint16_t>((x * s + y * c) >> 14));
    }
  }
  return EndOperation();
}

namespace {

// Rows first..end-1 of the lit surface from the x and y vector rows and the squared-distance tables.
void ShadeRows(const IplImage& xs, const CFxImage& ys, const IplImage& dst, int w, const int64_t* tx,
               const int64_t* ty, int64_t H, int64_t E, double fpos, double fneg, int first, int end) {
  for (int i = first; i < end; ++i) {
    const int16_t* xr = fxpix::RowAt<const int16_t>(xs, i);
    const int16_t* yr = fxpix::ArgRow<const int16_t>(ys, i);
    int16_t* d = fxpix::RowAt<int16_t>(dst, i);
    // Adding 2048 maps components -2048 to 2047 onto entries 0 to 4095. The mask wraps other
    // values back into the tables, so 2048 reads entry 0, the one built for -2048.
    for (int j = 0; j < w; ++j) {
      // Saturating: corrupt radii make the terms huge, never undefined.
      double L = static_cast<double>(H) + static_cast<double>(E) - static_cast<double>(ty[(yr[j] + 2048) & 4095]) -
                 static_cast<double>(tx[(xr[j] + 2048) & 4095]);
      double m = L >= 0 ? fpos * L : fneg * L;
      d[j] = static_cast<int16_t>(fxpix::TruncSat(m, -2048, 4096));
    }
  }
}

}  // namespace

// The result falls with the squared distance between a pixel's bent vector and the light point (A,
// B). That distance splits into an x and a y term, so two tables of 4096 entries spare ShadeRows
// the powers per pixel.
int CFxImage::ShadeByLight(CFxImage* yImage, float turns, float strength, float radius, float exponent, float lift,
                           float shadow) {
  if (!yImage || !BeginOperation() || srcHeader_.nChannels != 1 || yImage->GetKind() != Gray) return 0;
  if (iplBytesPerSample(yImage->GetDepth()) != 2) return EndOperation();
  if (iplBytesPerSample(dstHeader_.depth) != 2) return 0;
  const int w = GetWidth(), h = GetRows();
  if (iplBytesPerSample(srcHeader_.depth) != 2 || !fxpix::Covers(srcHeader_, w, h, 1) ||
      !fxpix::Covers(dstHeader_, w, h, 1) || !fxpix::ArgCovers(yImage, w, h, Gray))
    return 0;
  std::vector<int64_t> tx, ty;
  // A failed allocation ends the operation before a pixel is written and keeps the exception
  // inside the method.
  try {
    tx.resize(4096);
    ty.resize(4096);
  } catch (...) {
    return EndOperation();
  }
  const double r = radius, a = double{turns} * kTwoPi;
  const double A = r * std::cos(a) * 2048, B = r * std::sin(a) * 2048;
  for (int i = 0; i < 4096; ++i) {
    double t = i - 2048;
    // The curve bends the size and keeps the sign, since pow of a negative base with a fractional
    // exponent is NaN. With exponent 2, t = 1024 gives 2048 x 0.25 = 512 and t = -1024 gives -512.
    double bend = t > 0 ? 2048 * std::pow(t / 2048, double{exponent}) : -2048 * std::pow(-t / 2048, double{exponent});
    tx[i] = TruncWide((bend - A) * (bend - A));
    ty[i] = TruncWide((bend - B) * (bend - B));
  }
  // 4194304 is 2048 squared, so E is the light point's own squared distance from the origin. For a
  // zero vector and a positive exponent it cancels the table terms, leaving L at about H.
  const int64_t E = TruncWide(r * r * 4194304);
  const double P = std::pow(r, 1.75);
  const int64_t H = TruncWide(double{lift} * P * 2500000);
  // P cancels in H x fpos, so strength 1 and lift 0.1 light a zero vector to about 976 at radius 1
  // and 2 alike. The shadow gain is not divided by P.
  const double fpos = double{strength} / P / 256, fneg = double{strength} * shadow * 0.0390625;
  const int64_t* txs = tx.data();
  const int64_t* tys = ty.data();
  // The bands share the tables read-only and store only their own rows. The tables are locals, so
  // every band has to be done before the method returns.
  RunRowBands(h, [&](int first, int end) {
    ShadeRows(srcHeader_, *yImage, dstHeader_, w, txs, tys, H, E, fpos, fneg, first, end);
  });
  return EndOperation();
}

int CFxImage::DirectionalGradientGrid(float gain, float direction, int distance) {
  if (!BeginOperation()) return 0;
  IplImage* c = fxpix::PixelsApart(srcHeader_, dstHeader_) ? &srcHeader_ : KeptCopy(srcHeader_);
  if (!c) return 0;
  GridGradient(*c, dstHeader_, GetWidth(), GetRows(), gain, direction, distance);
  return EndOperation();
}

// Takes two samples on opposite sides of each pixel, at -(hx, hy) and +(hx, hy), and stores their
// difference times the gain. 8-bit gray is centred on 128, 16-bit gray is the bare difference, and
// only colour adds offset.
int CFxImage::DirectionalGradient(float gain, float turns, float offset, float distance) {
  if (!BeginOperation()) return 0;
  // Each pixel reads its neighbours, so in shared memory finished pixels would feed later ones;
  // the copy prevents that.
  IplImage* c = fxpix::PixelsApart(srcHeader_, dstHeader_) ? &srcHeader_ : KeptCopy(srcHeader_);
  if (!c) return 0;
  const int w = GetWidth(), h = GetRows(), bytes = iplBytesPerSample(dstHeader_.depth), ch = dstHeader_.nChannels;
  const bool field = GetScale() != 0x10000;
  // Formats or sizes that fail this test skip the block and reach EndOperation with the
  // destination unwritten.
  if ((ch == 1 || ch == 4) && srcHeader_.nChannels == ch && iplBytesPerSample(srcHeader_.depth) == bytes &&
      (bytes == 1 || bytes == 2) && fxpix::Covers(*c, w, h, ch) && fxpix::Covers(dstHeader_, w, h, ch)) {
    const double a = double{turns} * kTurn;
    // Displacements are 16.16: distance 2 and a quarter turn give hx = 0 and hy = 131072, two
    // rows, which the halving for a field makes one.
    int64_t hx = fxpix::TruncAmount(std::cos(a) * distance * 65536);
    int64_t hy = fxpix::TruncAmount(std::sin(a) * distance * 65536);
    if (field) hy /= 2;
    const bool sgn = SignedDepth(dstHeader_.depth);
    const int64_t g = fxpix::TruncAmount(double{gain} * (sgn ? 127 : 255));
    const int maxX = w - 1, maxY = h - 1;
    if (ch == 1 && bytes == 2) {
      const fxgradient::Gray16 gray16{c, w, h, hx, hy, g};
      RunRowBands(h, [&](int first, int end) {
        for (int i = first; i < end; ++i) fxgradient::Gray16Row(gray16, i, fxpix::RowAt<uint16_t>(dstHeader_, i));
      });
    } else if (ch == 1) {
      RunRowBands(h, [&](int first, int end) {
        for (int i = first; i < end; ++i)
          for (int j = 0; j < w; ++j) {
            const int64_t x = int64_t{j} * 65536, y = int64_t{i} * 65536;
            int32_t xa = static_cast<int32_t>(x - hx), ya = static_cast<int32_t>(y - hy);
            int32_t xb = static_cast<int32_t>(x + hx), yb = static_cast<int32_t>(y + hy);
            int64_t va = SampleBilinear8Clamped(maxX, maxY, xa, ya, c->imageData, c->widthStep);
            int64_t vb = SampleBilinear8Clamped(maxX, maxY, xb, yb, c->imageData, c->widthStep);
            // With gain 1 on an unsigned depth g is 255, so samples 200 and 100 give (100 x 255)
            // >> 8 = 99 and store 227.
            fxpix::RowAt<uint8_t>(dstHeader_, i)[j] =
                static_cast<uint8_t>(fxpix::Clamp((((va - vb) * g) >> 8) + 128, 0, 255));
          }
      });
    } else {
      // For colour the displacement is relative to 320 x 240: at width 640 hx doubles. Doubling hy
      // again for a field undoes the earlier halving, so only the factor h / 240 remains.
      hx = fxpix::TruncAmount(static_cast<float>(w) * (1.0f / 320.0f) * static_cast<float>(hx));
      hy = fxpix::TruncAmount(static_cast<float>(h) * (1.0f / 240.0f) * static_cast<float>(hy));
      if (field) hy *= 2;
      const int64_t M = bytes == 2 ? 65535 : 255;
      const int64_t k = fxpix::TruncAmount(double{offset} * M);
      RunRowBands(h, [&](int first, int end) {
        for (int i = first; i < end; ++i)
          for (int j = 0; j < w; ++j) {
            const int64_t x = int64_t{j} * 65536, y = int64_t{i} * 65536;
            int32_t xa = static_cast<int32_t>(x - hx), ya = static_cast<int32_t>(y - hy);
            int32_t xb = static_cast<int32_t>(x + hx), yb = static_cast<int32_t>(y + hy);
            int64_t pa[4], pb[4];
            fxpix::SamplePixel(*c, maxX, maxY, xa, ya, pa);
            fxpix::SamplePixel(*c, maxX, maxY, xb, yb, pb);
            int64_t out[4];
            for (int q = 0; q < 3; ++q) out[q] = fxpix::Clamp((((pa[q] - pb[q]) * g) >> 8) + k, 0, M);
            // Alpha is the mean of both samples, without gain or offset: 255 and 100 give 177.
            out[3] = (pa[3] + pb[3]) >> 1;
            for (int q = 0; q < 4; ++q) {
              if (bytes == 2) fxpix::RowAt<uint16_t>(dstHeader_, i)[4 * j + q] = static_cast<uint16_t>(out[q]);
              else fxpix::RowAt<uint8_t>(dstHeader_, i)[4 * j + q] = static_cast<uint8_t>(out[q]);
            }
          }
      });
    }
  }
  return EndOperation();
}

namespace fxgradient {

namespace {

// Columns from..to-1 of row i by the plain per-pixel samples.
void PlainColumns(const Gray16& a, int i, int from, int to, uint16_t* out) {
  auto m = reinterpret_cast<const int16_t*>(a.src->imageData);
  const int maxX = a.width - 1, maxY = a.rows - 1;
  for (int j = from; j < to; ++j) {
    const int64_t x = int64_t{j} * 65536, y = int64_t{i} * 65536;
    int32_t xa = static_cast<int32_t>(x - a.hx), ya = static_cast<int32_t>(y - a.hy);
    int32_t xb = static_cast<int32_t>(x + a.hx), yb = static_cast<int32_t>(y + a.hy);
    int64_t va = SampleBilinear16sClamped(maxX, maxY, xa, ya, m, a.src->widthStep / 2);
    int64_t vb = SampleBilinear16sClamped(maxX, maxY, xb, yb, m, a.src->widthStep / 2);
    // The shift rounds down and the low 16 bits are stored without a clamp: a difference of -100
    // with g = 127 gives -12700 >> 8 = -50, stored as 65486.
    out[j] = static_cast<uint16_t>(((va - vb) * a.g) >> 8);
  }
}

}  // namespace

// The SSE2 version must store the same 16 bits as this one, and falls back to it when its own
// bounds are not met.
void reference::Gray16Row(const Gray16& a, int i, uint16_t* out) { PlainColumns(a, i, 0, a.width, out); }

#if defined(__SSE2__)

namespace {

// The two rows and the weights of one sample position down a row: as the
// clamped sampler takes them, its fraction in 14 bits as a (f, 16384 - f) lane pair.
struct Down {
  const int16_t* r0;
  const int16_t* r1;
  __m128i weights;
};

// f lies in the low lane, so the right or lower sample must be unpacked first. f = 4096 with
// samples 100 and 200 gives (200 x 4096 + 100 x 12288) >> 14 = 125.
inline __m128i PairWeights(int32_t f) { return _mm_set1_epi32(static_cast<int32_t>((16384 - f) << 16 | f)); }

Down DownOf(const Gray16& a, int32_t y) {
  const int maxY = a.rows - 1, stride = a.src->widthStep / 2;
  // On the last row y1 equals yi; the weights add up to 16384, so blending the row with itself
  // returns it unchanged.
  const int yi = std::clamp(y / 65536, 0, std::max(maxY, 0)), y1 = yi < maxY ? yi + 1 : maxY;
  const auto* m = reinterpret_cast<const int16_t*>(a.src->imageData);
  return {m + int64_t{yi} * stride, m + int64_t{y1} * stride, PairWeights(static_cast<int32_t>((static_cast<uint32_t>(y) & 0xFFFF) >> 2))};
}

// Eight samples across from column k on: (f r[k + 1] + (16384 - f) r[k]) >> 14 per row,
// then the same down; every sum within 32 bits, every row value within 16.
inline void Eight(const Down& d, __m128i across, int k, __m128i& lo, __m128i& hi) {
  // Reads nine samples, r[k] to r[k + 8], so the caller must keep k >= 0 and k + 8 <= maxX.
  auto row = [&](const int16_t* r) {
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + k));
    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + k + 1));
    const __m128i a = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(v1, v0), across), 14);
    const __m128i b = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(v1, v0), across), 14);
    return _mm_packs_epi32(a, b);
  };
  const __m128i top = row(d.r0), bottom = row(d.r1);
  lo = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(bottom, top), d.weights), 14);
  hi = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(bottom, top), d.weights), 14);
}

// The low 16 bits of (d g) >> 8 for four lanes.
inline __m128i Scaled(__m128i d, __m128i g) {
  // The pack in Gray16Row saturates, so lanes must be cut to 16 bits first; otherwise large
  // products would be stored as 32767 or -32768 where the plain path wraps.
  return fxpix::Low16(_mm_srai_epi32(fxpix::MulLow32(d, g), 8));
}

}  // namespace

void Gray16Row(const Gray16& a, int i, uint16_t* out) {
  // |va - vb| <= 65535: the products fit 32 bits for |g| <= 32768.
  if (a.g < -32768 || a.g > 32768 || a.width < 9) return reference::Gray16Row(a, i, out);
  const int maxX = a.width - 1;
  // Columns whose samples take column k and k + 1 unclamped: x = j x 65536 -+ hx >= 0 and k + 1 <= maxX.
  const int32_t sa = static_cast<int32_t>((-a.hx) >> 16), sb = static_cast<int32_t>(a.hx >> 16);
  // The bounds hold for one unbroken run of columns, so searching from both ends finds it. With hx
  // = 98304 (1.5 columns) and width 20, sa = -2 and sb = 1, the run is columns 2 to 17, and the
  // plain path does the other four.
  auto inside = [&](int j) {
    const int64_t x = int64_t{j} * 65536;
    return x - a.hx >= 0 && x + a.hx >= 0 && j + sa + 1 <= maxX && j + sb + 1 <= maxX;
  };
  int j0 = 0, j1 = a.width;
  while (j0 < a.width && !inside(j0)) ++j0;
  while (j1 > j0 && !inside(j1 - 1)) --j1;
  if (j1 - j0 < 8) return reference::Gray16Row(a, i, out);
  const int64_t y = int64_t{i} * 65536;
  const Down da = DownOf(a, static_cast<int32_t>(y - a.hy)), db = DownOf(a, static_cast<int32_t>(y + a.hy));
  // j x 65536 has no fraction bits, so one pair of weights per side serves the whole row.
  const __m128i acrossA = PairWeights(static_cast<int32_t>((static_cast<uint32_t>(-a.hx) & 0xFFFF) >> 2));
  const __m128i acrossB = PairWeights(static_cast<int32_t>((static_cast<uint32_t>(a.hx) & 0xFFFF) >> 2));
  const __m128i g = _mm_set1_epi32(static_cast<int32_t>(a.g));
  int j = j0;
  for (; j + 8 <= j1; j += 8) {
    __m128i aLo, aHi, bLo, bHi;
    Eight(da, acrossA, j + sa, aLo, aHi);
    Eight(db, acrossB, j + sb, bLo, bHi);
    const __m128i v = _mm_packs_epi32(Scaled(_mm_sub_epi32(aLo, bLo), g), Scaled(_mm_sub_epi32(aHi, bHi), g));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), v);
  }
  // The clamped columns at both ends and the last few inside.
  PlainColumns(a, i, 0, j0, out);
  PlainColumns(a, i, j, a.width, out);
}

#else

void Gray16Row(const Gray16& a, int i, uint16_t* out) { reference::Gray16Row(a, i, out); }

#endif

}  // namespace fxgradient
