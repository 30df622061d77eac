// Tonal combination with a strength map, the folding channel warp and the
// Laplacian blend. Arithmetic in 64 bits: every result that fits 32-bit
// arithmetic is the same, larger amounts do not overflow.
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "mapfx/core/image/image.h"
#include "mapfx/core/image/combine_rows.h"
#include "mapfx/core/image/image_rows.h"
#include "mapfx/core/image/ipl_bands.h"
#include "mapfx/core/image/laplacian_rows.h"
#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/lanes.h"
#include "platform/imaging/simd.h"

using fxpix::Clamp;

namespace {

// Scales of one sample size.
struct Tone {
  // M is the largest sample and H the map's neutral middle. s1 and s2 are the two shifts of the
  // multiplying modes 2 and 4. unit is 1.0 in the fixed point of modes 3 and 5 and must stay 1 <<
  // s3 (128 = 1 << 7, 8192 = 1 << 13), or a neutral map would change the image.
  int64_t M, H, s1, s2, unit, s3;
};
constexpr Tone kTone8{255, 128, 8, 8, 128, 7};
constexpr Tone kTone16{65535, 32768, 10, 14, 8192, 13};

// The table of modes 0..5 for one sample v controlled by map sample m.
int64_t ToneSample(const Tone& t, unsigned mode, int64_t a, int64_t v, int64_t m) {
  // The inverse of the sample: modes 4 and 5 apply the steps of 2 and 3 to it and invert back, so
  // they act on the distance from white.
  const int64_t i = t.M - v;
  switch (mode) {
    case 0: return Clamp(v - ((m * a) >> 8), 0, t.M);
    case 1: return Clamp(v + (((m - t.H) * a) >> 8), 0, t.M);
    case 2: return Clamp(v - ((((m * a) >> t.s1) * v) >> t.s2), 0, t.M);
    // The map takes away a share of v itself, so black stays black. In 8 bits with a = 255, m =
    // 128 and v = 100: 32640 >> 8 = 127, 12700 >> 8 = 49, result 51.
    case 3: return Clamp((v * ((((m - t.H) * a) >> t.s1) + t.unit)) >> t.s3, 0, t.M);
    // A factor around unit: m = H leaves v as it is. In 8 bits with a = 255, m = 255 gives 126 +
    // 128 = 254, so v = 100 becomes 25400 >> 7 = 198, while m = 0 gives a factor of 0.
    case 4: return t.M - Clamp(i + ((((m * a) >> t.s1) * i) >> t.s2), 0, t.M);
    default: return t.M - Clamp((i * (t.unit - (((m - t.H) * a) >> t.s1))) >> t.s3, 0, t.M);
  }
}

// One four-channel pixel. m[k] controls channel k (all equal for a gray map).
void TonePixel(const Tone& t, unsigned mode, int64_t a, const int64_t* m, bool grayMap, const bool* flags,
               int64_t* px) {
  if (mode >= 2) {
    // With a gray map, modes 2 and 4 move the flagged channels by one common amount instead of a
    // share of each, which keeps the differences between them until one reaches the clamp. The
    // brightest channel counts even when its own flag is off.
    if (grayMap && (mode == 2 || mode == 4)) {
      // Shared term from the brightest colour channel (mode 4: of the inverses).
      int64_t top = mode == 2 ? std::max({px[0], px[1], px[2]}) : t.M - std::min({px[0], px[1], px[2]});
      // For 8-bit colours 200, 100, 50 in mode 2 with m = 128 and a = 255, d is (200 x 127) >> 8 =
      // 99 and the result is 101, 1, 0. A flagged alpha loses the same d although it had no part
      // in choosing top.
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
  // All four shifts are worked out before px changes, because the alpha step below rescales those
  // of the colours.
  for (int k = 0; k < 4; ++k) d[k] = mode == 0 ? (m[k] * a) >> 8 : ((m[k] - t.H) * a) >> 8;
  const int64_t sign = mode == 0 ? -1 : 1;
  if (flags[3]) {
    // Premultiplied by the new alpha first.
    int64_t tt = px[3] + sign * d[3];
    // tt is still unclamped here; the clamp on w keeps the factor within the sample range. In 8
    // bits tt = 128 gives w = 129, and a colour of 200 becomes (129 x 200) >> 8 = 100.
    int64_t w = Clamp((tt * 258) >> 8, 0, t.M);
    int shift = 8;
    if (t.M == 65535) {
      // The 16-bit weight drops to 14 bits and the shift grows to match, so w >> shift stays a
      // factor just below 1.
      w >>= 2;
      shift = 14;
    }
    // This scales the three colours whatever their flags say: a flag only decides whether the
    // shift is added afterwards. The shift is scaled too, so that both terms carry the same alpha.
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
  // CombineWithMap has matched the channel counts of source and destination, and lets a
  // one-channel image through only with a gray map, so ch alone decides how s and d are stepped.
  const int ch = src.nChannels;
  const bool grayMap = map.GetKind() == CFxImage::Gray;
  for (int y = first; y < end; ++y) {
    const T* s = fxpix::RowAt<const T>(src, y);
    T* d = fxpix::RowAt<T>(dst, y);
    const T* mr = fxpix::MapRow<const T>(map, y);
    if constexpr (sizeof(T) == 1) {
      // ShiftRow8 refuses before it writes anything, so after a false answer the loop below can do
      // the whole row from the start.
      if (ch == 4 && !grayMap && fxcombine::ShiftRow8({s, mr, d, w}, mode, a, flags)) continue;
    }
    for (int x = 0; x < w; ++x) {
      if (ch == 1) {
        // One-channel images go straight through the tone table; the channel flags have no effect
        // on them.
        d[x] = static_cast<T>(ToneSample(t, mode, a, s[x], mr[x]));
        continue;
      }
      // The pixel is copied out whole, since a new alpha changes the colours and a shared term
      // needs all three of them. That also lets d be the same row as s.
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

}  // namespace

// Works out each pixel with TonePixel in the 8-bit scale. The map has four samples a pixel here,
// hence false for grayMap. The fast version also hands it the last pixels of a row.
void fxcombine::reference::ShiftRow8(const ShiftRow& r, unsigned mode, int64_t a, const bool* flags) {
  for (int x = 0; x < r.width; ++x) {
    int64_t px[4], m[4];
    for (int k = 0; k < 4; ++k) {
      px[k] = r.s[4 * x + k];
      m[k] = r.m[4 * x + k];
    }
    TonePixel(kTone8, mode, a, m, false, flags, px);
    for (int k = 0; k < 4; ++k) r.d[4 * x + k] = static_cast<uint8_t>(px[k]);
  }
}

// Handles modes 0 and 1 without the alpha flag, where each channel moves on its own; true means
// the row is done, false that nothing was written. The caller must have a four-channel map, as m
// is stepped like s.
bool fxcombine::ShiftRow8(const ShiftRow& r, unsigned mode, int64_t a, const bool* flags) {
#if defined(__SSE2__)
  // |m a| <= 255 x 2^22: every sum within 32 bits.
  if (mode > 1 || flags[3] || a < -(int64_t{1} << 22) || a > (int64_t{1} << 22)) return false;
  const __m128i av = _mm_set1_epi32(static_cast<int32_t>(a));
  // Mode 0 measures the map from 0, mode 1 from 128, the H of kTone8; the two must agree for the
  // same bits as the plain loop.
  const __m128i centre = _mm_set1_epi32(mode == 0 ? 0 : 128);
  // Bytes of the unflagged channels (alpha among them) keep the source's.
  const __m128i keep = _mm_set1_epi32(static_cast<int32_t>((flags[0] ? 0u : 0xFFu) | (flags[1] ? 0u : 0xFF00u) |
                                                           (flags[2] ? 0u : 0xFF0000u) | 0xFF000000u));
  // s -+ ((m - centre) a) >> 8 for four samples in 32-bit lanes.
  auto shifted = [&](__m128i sv, __m128i mv) {
    // The arithmetic shift rounds towards minus infinity, as >> does on the 64-bit values of
    // TonePixel. The sums returned may lie outside 0..255; nothing is clamped in this lambda.
    const __m128i d = _mm_srai_epi32(fxpix::MulLow32(_mm_sub_epi32(mv, centre), av), 8);
    return mode == 0 ? _mm_sub_epi32(sv, d) : _mm_add_epi32(sv, d);
  };
  int x = 0;
  for (; x + 4 <= r.width; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.s + 4 * x));
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r.m + 4 * x));
    const __m128i out = fxpix::MapPixels4(s, m, shifted);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.d + 4 * x), _mm_or_si128(_mm_and_si128(keep, s), _mm_andnot_si128(keep, out)));
  }
  // One to three pixels are left when the width is not a multiple of 4. They take the plain loop,
  // so no load or store passes the end of a row.
  if (x < r.width) reference::ShiftRow8({r.s + 4 * x, r.m + 4 * x, r.d + 4 * x, r.width - x}, mode, a, flags);
  return true;
#else
  (void)r, (void)mode, (void)a, (void)flags;
  return false;
#endif
}

namespace {

template <typename T>
void CombineRows(const IplImage& src, const IplImage& dst, const CFxImage& map, int w, int h, const Tone& t,
                 unsigned mode, int64_t a, const bool* flags) {
  // Row y of the result depends on row y of the source and the map alone, so the cut into bands
  // does not show in the output.
  RunRowBands(h, [&](int first, int end) { CombineRowRange<T>(src, dst, map, w, t, mode, a, flags, first, end); });
}

}  // namespace

// Checks that source, destination and map agree before the rows are read as one sample type. The
// two unnamed floats are not used. A refused combination returns 0.
int CFxImage::CombineWithMap(CFxImage* map, unsigned mode, float amount, float, float, int flag0, int flag1,
                             int flag2, int flagAlpha) {
  if (!BeginOperation() || !map) return 0;
  const int sc = srcHeader_.nChannels, dc = dstHeader_.nChannels;
  if (srcHeader_.depth != dstHeader_.depth || (sc != 1 && sc != 4) || (dc != 1 && dc != 4)) return 0;
  const int kind = map->GetKind(), bytes = iplBytesPerSample(dstHeader_.depth);
  if (kind != Gray && kind != Color) return 0;
  // The map must have the image's sample size, because CombineRowRange reads both through the same
  // T and measures them with the same Tone.
  if (bytes == 2 && map->GetDepth() != IPL_DEPTH_16U) return 0;
  if (bytes == 1 && map->GetDepth() != IPL_DEPTH_8U) return 0;
  // A colour map is read four samples a pixel, which needs four channels on both sides; a gray map
  // serves either layout.
  if (kind == Color && (sc != 4 || dc != 4)) return 0;
  const int w = GetWidth(), h = GetRows();
  if (!fxpix::Covers(srcHeader_, w, h, sc) || !fxpix::Covers(dstHeader_, w, h, dc) ||
      !fxpix::ArgCovers(map, w, h, kind))
    return 0;
  // A mode above 5, or channel counts that differ, writes no pixels here but still ends through
  // EndOperation.
  if (mode <= 5 && sc == dc && (bytes == 1 || bytes == 2)) {
    const bool flags[4] = {flag0 != 0, flag1 != 0, flag2 != 0, flagAlpha != 0};
    // The amount is scaled so that 1.0 is 255. A full 8-bit map sample then shifts by (255 x 255)
    // >> 8 = 254. The product is formed in double before the conversion.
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
  // The remainder of a negative number is negative in C++, so the period is added and the
  // remainder taken again. For m = 255, y = -10 gives 502.
  int64_t r = ((y % p) + p) % p;
  // The falling half mirrors with both ends repeated: for m = 255, 256 gives 255, 300 gives 211
  // and 502 gives 9. The result is in 0..m for any y, which makes the later cast to T exact.
  return r <= m ? r : p - 1 - r;
}

template <typename T>
void WarpRowRange(const IplImage& src, const IplImage& dst, const CFxImage* map, int w, const int64_t* g,
                  const int64_t* o, int flags, int first, int end) {
  // P is the period of Fold for this sample size, so adding P to a value leaves its folded result
  // unchanged. The mapped offset below relies on this.
  const int64_t M = sizeof(T) == 1 ? 255 : 65535, P = 2 * (M + 1);
  const int ch = src.nChannels;
  for (int y = first; y < end; ++y) {
    const T* s = fxpix::RowAt<const T>(src, y);
    T* d = fxpix::RowAt<T>(dst, y);
    // The map takes effect on four-channel images alone; with one channel mr stays null and the
    // plain formula applies.
    const int16_t* mr = map && ch == 4 ? fxpix::MapRow<const int16_t>(*map, y) : nullptr;
    for (int x = 0; x < w; ++x) {
      for (int k = 0; k < ch; ++k) {
        int64_t c = s[x * ch + k], out;
        if (!mr) {
          // 256 is a gain of 1. An 8-bit sample of 200 at gain 512 with no offset gives 400, which
          // folds to 111.
          out = Fold(o[k] + ((g[k] * c) >> 8), M);
        } else if (k == 3) {
          // With a map, alpha takes its gain but neither the map nor its offset o[3].
          out = Fold((g[3] * c) >> 8, M);
        } else {
          int64_t m = mr[x];
          // With bit 0 of flags, the map moves the gain from 256 at m = 0 to g[k] at m = 4096. For
          // g = 512 and m = 2048 it is 128 + 256 = 384, so c = 100 becomes 150. Without the bit,
          // the full gain applies.
          int64_t cp = flags & 1 ? (c * ((((g[k] - 256) * m) >> 12) + 256)) >> 8 : (g[k] * c) >> 8;
          // With bit 1, the offset moves from P at m = 0, which Fold cancels, to o[k] at m = 4096.
          // In 8 bits o = 0 and m = 2048 give -256 + 512 = 256, so cp = 100 becomes 356 and folds
          // to 155.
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

// Turns the gains and offsets into the fixed point of WarpRowRange and runs the rows at the
// image's depth. The map may be null; one that is given needs two-byte samples, since the rows
// read it as int16_t.
int CFxImage::WarpChannels(double gain0, double offset0, double gain1, double offset1, double gain2,
                           double offset2, double gainAlpha, double offsetAlpha, CFxImage* map, int flags) {
  if (!BeginOperation()) return 0;
  const int depth = srcHeader_.depth, ch = srcHeader_.nChannels;
  if ((depth != IPL_DEPTH_8U && depth != IPL_DEPTH_16U) || dstHeader_.depth != depth) return 0;
  if ((ch != 1 && ch != 4) || dstHeader_.nChannels != ch) return 0;
  const int w = GetWidth(), h = GetRows();
  if (map && !(fxpix::ArgCovers(map, w, h, Gray) && iplBytesPerSample(map->GetDepth()) == 2)) return 0;
  if (!fxpix::Covers(srcHeader_, w, h, ch) || !fxpix::Covers(dstHeader_, w, h, ch)) return 0;
  // An offset of 1.0 is one whole period of Fold, so it changes nothing. In 8 bits 0.5 is 256,
  // which at gain 1 turns c into 255 - c.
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

namespace {

// The Laplacian blend in strips of kStrip rows, each strip through every
// step while its rows are in the cache: the working image's rows of the
// strip and one row on either side go into a strip of their own; the box
// reads it through the IPL call the whole-image passes make, with the
// strip's rows as the region of interest (so it reads the real rows around
// them and repeats only the image's own edges), the Laplacian of half the
// samples and the spread (dilation less erosion) through rows of their own.
// In place, every strip's first and last rows are kept before any strip is
// written: the rows a strip reads beyond its own come from there.
constexpr int kStrip = 8;

// One job description shared by all the strips. LaplaceStrip only reads it and gets its work
// buffer separately, so strips differ by their number k alone.
struct LaplaceStrips {
  IplImage own, src, dst;  // the working image's pixels, the bound source, the destination
  int w, h, strips;
  int boxColumns, boxRows;  // of the small box; 0 rows: the source itself
  int64_t a, c;
  bool weightsOnly, inPlace;
  uint8_t* edges;  // in place: two rows a strip, its first and last
  size_t row;      // bytes of a row of pixels
};

// A header of `rows` rows of w four-channel 8-bit pixels, `step` bytes apart.
IplImage StripHeader(const IplImage& like, uint8_t* pixels, int rows, int step, int depth) {
  // Channel count and width come from `like`; the fields set below are those that differ. The
  // region of interest is dropped because the copied pointer belongs to the other image. The
  // header does not own its pixels.
  IplImage m = like;
  m.depth = depth;
  m.roi = nullptr;
  m.height = rows;
  m.widthStep = step;
  m.imageSize = step * rows;
  m.imageData = m.imageDataOrigin = pixels;
  return m;
}

void LaplaceStrip(const LaplaceStrips& j, int k, uint8_t* buffer) {
  // The last strip may be shorter: with h = 20, strip 2 has rows 16..19, so n = 4, top = 15,
  // bottom = 20 and m = 5.
  const int first = k * kStrip, end = std::min(first + kStrip, j.h), n = end - first;
  const int top = std::max(first - 1, 0), bottom = std::min(end + 1, j.h), m = bottom - top;
  // Rows are padded to a multiple of 8 bytes, so w = 3 takes 16 bytes instead of 12.
  // LaplacianBlend sizes the buffer with the same rounding; change both together.
  const int step = static_cast<int>((j.row + 7) / 8 * 8);
  uint8_t* rows = buffer;  // the working image's rows top..bottom-1
  // The buffer holds kStrip + 2 input rows and then kStrip rows each of blur, Laplacian and
  // spread: the 4 x kStrip + 2 rows the caller allocates.
  uint8_t* box = rows + static_cast<size_t>(step) * (kStrip + 2);
  uint8_t* lap = box + static_cast<size_t>(step) * kStrip;
  uint8_t* spread = lap + static_cast<size_t>(step) * kStrip;
  for (int y = top; y < bottom; ++y) {
    const uint8_t* from = fxpix::RowAt<const uint8_t>(j.own, y);
    // In place, the neighbouring strips may already be overwritten, so the row above comes from
    // slot 2(k - 1) + 1, the last row of strip k - 1, and the row below from slot 2(k + 1), the
    // first of strip k + 1. Strip 1 uses slots 1 and 4.
    if (j.inPlace && y < first) from = j.edges + (2 * (k - 1) + 1) * j.row;
    if (j.inPlace && y >= end) from = j.edges + 2 * (k + 1) * j.row;
    std::memcpy(rows + static_cast<size_t>(y - top) * step, from, j.row);
  }
  IplImage r = StripHeader(j.own, rows, m, step, IPL_DEPTH_8U);
  IplImage b = StripHeader(j.own, box, n, step, IPL_DEPTH_8U);
  // The region starts at row 1 of the copy, or at row 0 for the first strip, which has no row
  // above it. It is a local, so r must not be used after this function.
  IplROI roi{0, 0, first - top, j.w, n};
  r.roi = &roi;
  // The copy has one row on either side, so boxRows must not exceed 1. LaplacianBlend gives 1 for
  // a frame and 0 for a field; a taller box would need more rows around the strip.
  if (j.boxRows > 0) iplBlur(&r, &b, j.boxColumns, 2 * j.boxRows + 1, j.boxColumns / 2, j.boxRows);
  else iplCopy(&r, &b);
  for (int y = 0; y < n; ++y) {
    // Here k is a row offset and hides the strip number. The clamp repeats the image's first and
    // last rows, and subtracting top turns an image row into a row of the copy.
    const auto at = [&](int k) { return rows + static_cast<size_t>(std::clamp(first + y + k, 0, j.h - 1) - top) * step; };
    uint8_t* g = spread + static_cast<size_t>(y) * step;
    fxlaplace::LaplacianRow(at(-1), at(0), at(1), reinterpret_cast<int8_t*>(lap + static_cast<size_t>(y) * step), j.w);
    fxlaplace::SpreadRow(at(-1), at(0), at(1), g, j.w);
    // The blend takes its unblurred pixels from the bound source, while blur, Laplacian and spread
    // come from the copy of the working image. The destination row is written after everything it
    // needs from the working image has been copied.
    const fxlaplace::Row row{fxpix::RowAt<const uint8_t>(j.src, first + y), box + static_cast<size_t>(y) * step,
                             reinterpret_cast<const int8_t*>(lap + static_cast<size_t>(y) * step), g,
                             fxpix::RowAt<uint8_t>(j.dst, first + y), j.w};
    fxlaplace::BlendRow(row, j.a, j.c, j.weightsOnly);
  }
}

}  // namespace

// Takes the strip route when the layouts and overlaps allow it, else LaplacianBlendByPasses, which
// works on whole temporary images. Each route ends in BlendRow with the same a and c.
int CFxImage::LaplacianBlend(float amount, float bias) {
  if (!BeginOperation()) return 0;
  const int w = GetWidth(), h = GetRows();
  IplImage own;
  // The order matters: `own` is uninitialised until BuildIplHeader succeeds, so the tests on its
  // fields must follow that call.
  const bool fits = srcHeader_.nChannels == 4 && dstHeader_.nChannels == 4 &&
                    (dstHeader_.depth & ~IPL_DEPTH_SIGN) == 8 && iplBytesPerSample(srcHeader_.depth) == 1 &&
                    fxpix::Covers(srcHeader_, w, h, 4) && fxpix::Covers(dstHeader_, w, h, 4) && BuildIplHeader(&own) &&
                    own.nChannels == 4 && own.depth == IPL_DEPTH_8U && !own.roi && !srcHeader_.roi && !dstHeader_.roi &&
                    fxpix::SameRowsOrApart(own, dstHeader_) && fxpix::SameRowsOrApart(srcHeader_, dstHeader_);
  if (!fits || w < 1 || h < 1) return LaplacianBlendByPasses(amount, bias);
  // The small box of BoxBlurSmall(0.11) on a frame or a field.
  const bool frame = GetScale() == 0x10000;
  // 0.11 x 10 truncates to 1 and 0.11 x 5 to 0: a frame gets a 3 x 3 box, a field a box of one
  // sample, which LaplaceStrip treats as a copy.
  const int boxRows = static_cast<int>(0.11f * (frame ? 10 : 5));
  // The strip count rounds up, so 20 rows make 3 strips. The magnitude of bias becomes the
  // constant c, at most 0, that lowers the weights; its sign does not reach c and only picks
  // weightsOnly.
  LaplaceStrips j{own, srcHeader_, dstHeader_, w, h, (h + kStrip - 1) / kStrip, frame ? 2 * boxRows + 1 : 4 * boxRows + 1,
                  boxRows, fxpix::TruncAmount(double{amount} * 255),
                  -static_cast<int64_t>(fxpix::TruncSat(std::fabs(double{bias}) * 260100, 0, fxpix::kAmountLimit)),
                  bias > 0, !fxpix::PixelsApart(own, dstHeader_), nullptr, static_cast<size_t>(w) * 4};
  if (j.inPlace) {
    // If there is no room for the kept rows, the whole-image route can still take over, since no
    // pixel of the destination has been written yet.
    j.edges = KeptScratch(2 * j.row * static_cast<size_t>(j.strips));
    if (!j.edges) return LaplacianBlendByPasses(amount, bias);
    // This pass must be complete for all strips before the next one starts, because a strip reads
    // the kept rows of both its neighbours.
    RunRowBands(j.strips, [&j](int first, int end) {
      for (int k = first; k < end; ++k) {
        const int top = k * kStrip, last = std::min(top + kStrip, j.h) - 1;
        // Strip k fills slots 2k and 2k + 1 with its first and last rows; a strip of a single row
        // stores it twice. LaplaceStrip depends on this numbering.
        std::memcpy(j.edges + 2 * k * j.row, fxpix::RowAt<const uint8_t>(j.own, top), j.row);
        std::memcpy(j.edges + (2 * k + 1) * j.row, fxpix::RowAt<const uint8_t>(j.own, last), j.row);
      }
    });
  }
  RunRowBands(j.strips, [&j](int first, int end) {
    const size_t step = (j.row + 7) / 8 * 8;
    // Each band has its own buffer, reused from strip to strip, so bands share no scratch memory.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[step * (4 * kStrip + 2)]);
    if (!buffer) return;
    for (int k = first; k < end; ++k) LaplaceStrip(j, k, buffer.get());
  });
  return EndOperation();
}

int CFxImage::LaplacianBlendByPasses(float amount, float bias) {
  if (!BeginOperation()) return 0;
  CFxImage t1, t2, t3, t4;
  // The four temporaries take this image's format and have it as their source: t1 becomes the
  // blur, t2 the Laplacian, t3 the spread, and t4 is what is subtracted from t3.
  for (CFxImage* t : {&t1, &t2, &t3, &t4}) {
    t->CopyFormat(this);
    t->SetSource(this);
  }
  t1.BoxBlurSmall(0.11f);
  t2.CopyPixels();
  t2.ClearSource();
  // Halving must come before the change to signed depth: an 8-bit sample is then at most 127 and
  // reads the same as a signed byte.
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
    const bool weightsOnly = bias > 0;
    // The passes above have finished before the first row is written, so a destination that shares
    // the working image's pixels does not disturb them.
    RunRowBands(h, [&](int first, int end) {
      for (int y = first; y < end; ++y) {
        const fxlaplace::Row row{fxpix::RowAt<const uint8_t>(srcHeader_, y), fxpix::RowAt<const uint8_t>(b, y),
                                 fxpix::RowAt<const int8_t>(l, y),         fxpix::RowAt<const uint8_t>(g, y),
                                 fxpix::RowAt<uint8_t>(dstHeader_, y),     w};
        fxlaplace::BlendRow(row, a, c, weightsOnly);
      }
    });
  }
  return EndOperation();
}

namespace fxlaplace {

void reference::BlendRow(const Row& r, int64_t a, int64_t c, bool weightsOnly) {
  for (int x = 0; x < 4 * r.width; x += 4) {
    uint8_t out[4];
    for (int k = 0; k < 3; ++k) {
      // The sample is widened before it is negated, so -128 gives 128 and does not overflow a
      // byte.
      int64_t gk = r.g[x + k], lk = r.l[x + k] < 0 ? -int64_t{r.l[x + k]} : r.l[x + k];
      // With g = 64, l = 20, a = 255 and c = -2601: 64 x (20 - 4 - 8) >> 3 = 64, then (16320 -
      // 2601) >> 8 = 53. A Laplacian small against the spread makes the product negative and, for
      // a above 0, the weight 0.
      int64_t wk = Clamp(((((gk * (lk - (gk >> 4) - (gk >> 3))) >> 3) * a) + c) >> 8, 0, 255);
      if (weightsOnly) out[k] = static_cast<uint8_t>(wk);
      else out[k] = static_cast<uint8_t>(wk == 0 ? r.s[x + k] : ((255 - wk) * r.s[x + k] + wk * r.b[x + k]) >> 8);
    }
    out[3] = r.s[x + 3];
    for (int k = 0; k < 4; ++k) r.d[x + k] = out[k];
  }
}

namespace {

// Sample x of a row of n samples.
inline int8_t LaplacianAt(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int x, int n) {
  // Neighbours are 4 samples away, the same channel of the next pixel. At either end the index
  // falls back to x itself, which repeats the edge pixel.
  const int l = x >= 4 ? x - 4 : x, r = x + 4 < n ? x + 4 : x;
  // Halved samples are at most 127, so the sum lies in -508..508 and the shifted value in
  // -127..127, which fits int8_t. A centre of 200 among neighbours of 100 gives (400 - 200) >> 2 =
  // 50.
  return static_cast<int8_t>((4 * (mid[x] >> 1) - (up[x] >> 1) - (down[x] >> 1) - (mid[l] >> 1) - (mid[r] >> 1)) >> 2);
}

// Sample x of a row of n samples.
inline uint8_t SpreadAt(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int x, int n) {
  const int l = x >= 4 ? x - 4 : x, r = x + 4 < n ? x + 4 : x;
  int most = 0, least = 255;
  for (const uint8_t* row : {up, mid, down})
    for (int i : {l, x, r}) most = std::max<int>(most, row[i]), least = std::min<int>(least, row[i]);
  // The scale falls just short of 1: a full difference of 255 gives 254, and a difference of 1
  // gives 0.
  return static_cast<uint8_t>(((most - least) * 255) >> 8);
}

}  // namespace

void reference::SpreadRow(const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out, int width) {
  for (int x = 0; x < 4 * width; ++x) out[x] = SpreadAt(up, mid, down, x, 4 * width);
}

void SpreadRow(const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out, int width) {
  int x = 0;
#if defined(__SSE2__)
  // Sixteen samples: the columns' extremes at x - 4, x and x + 4, then x 255 >> 8 in 16-bit lanes.
  if (width >= 2) {
    // The first pixel is done singly because the vector loads at x - 4 would start before the row.
    for (; x < 4; ++x) out[x] = SpreadAt(up, mid, down, x, 4 * width);
    const __m128i zero = _mm_setzero_si128(), scale = _mm_set1_epi16(255);
    auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    // The load at x + 4 ends at x + 20, which must stay inside the row. This also leaves at least
    // the last pixel to the single loop, which repeats the edge. At width 8 one vector covers
    // samples 4..19.
    for (; x + 20 <= 4 * width; x += 16) {
      __m128i most = zero, least = _mm_set1_epi8(-1);
      for (const uint8_t* row : {up, mid, down})
        for (int k : {-4, 0, 4}) {
          const __m128i v = load(row + x + k);
          most = _mm_max_epu8(most, v);
          least = _mm_min_epu8(least, v);
        }
      const __m128i d = _mm_subs_epu8(most, least);
      // The product reaches 255 x 255 = 65025, which fits 16 bits only as unsigned, hence the
      // logical shift.
      const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), scale), 8);
      const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), scale), 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
  }
#endif
  for (; x < 4 * width; ++x) out[x] = SpreadAt(up, mid, down, x, 4 * width);
}

void reference::LaplacianRow(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int8_t* out, int width) {
  for (int x = 0; x < 4 * width; ++x) out[x] = LaplacianAt(up, mid, down, x, 4 * width);
}

void LaplacianRow(const uint8_t* up, const uint8_t* mid, const uint8_t* down, int8_t* out, int width) {
  int x = 0;
#if defined(__SSE2__)
  // Eight samples in 16-bit lanes, the pixels beside them 4 bytes either way.
  if (width >= 2) {
    for (; x < 4; ++x) out[x] = LaplacianAt(up, mid, down, x, 4 * width);
    const __m128i zero = _mm_setzero_si128();
    auto half = [&](const uint8_t* p) {
      return _mm_srli_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero), 1);
    };
    // The eight bytes loaded at x + 4 end at x + 12, so the last pixel is again left to the loop
    // that repeats the edge.
    for (x = 4; x + 12 <= 4 * width; x += 8) {
      const __m128i sum = _mm_sub_epi16(_mm_sub_epi16(_mm_slli_epi16(half(mid + x), 2), half(up + x)),
                                        _mm_add_epi16(half(down + x), _mm_add_epi16(half(mid + x - 4), half(mid + x + 4))));
      // Only the low eight bytes are stored. The values stay in -127..127, so the saturating pack
      // does not change them.
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packs_epi16(_mm_srai_epi16(sum, 2), zero));
    }
  }
#endif
  for (; x < 4 * width; ++x) out[x] = LaplacianAt(up, mid, down, x, 4 * width);
}

#if defined(__SSE2__)

namespace {

// Two pixels' eight samples in 16-bit lanes: g (|l| - (g >> 4) - (g >> 3)) >> 3
// lies in -1467..4080 and its product by g in 16 bits; x a + c in 32 bits,
// >> 8, then packs saturating to 16 bits keep the order the clamp sees.
inline __m128i Weights(__m128i g, __m128i l, __m128i a, __m128i c) {
  const __m128i absL = _mm_max_epi16(l, _mm_sub_epi16(_mm_setzero_si128(), l));
  const __m128i k = _mm_sub_epi16(_mm_sub_epi16(absL, _mm_srli_epi16(g, 4)), _mm_srli_epi16(g, 3));
  const __m128i x = _mm_srai_epi16(_mm_mullo_epi16(g, k), 3);
  // Pairing each lane with itself and shifting right by 16 widens it to 32 bits with its sign.
  const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16), hi = _mm_srai_epi32(_mm_unpackhi_epi16(x, x), 16);
  const __m128i wLo = _mm_srai_epi32(_mm_add_epi32(fxpix::MulLow32(lo, a), c), 8);
  const __m128i wHi = _mm_srai_epi32(_mm_add_epi32(fxpix::MulLow32(hi, a), c), 8);
  return _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(wLo, wHi), _mm_setzero_si128()), _mm_set1_epi16(255));
}

// Four pixels: 16 samples of each row.
inline __m128i Blend4(const Row& r, int x, __m128i a, __m128i c, bool weightsOnly) {
  const __m128i zero = _mm_setzero_si128();
  auto load = [&](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
  const __m128i s = load(r.s + x), g = load(r.g + x), l = load(r.l + x);
  // The same pairing widens signed bytes: the sample lands in the high byte and the arithmetic
  // shift brings it down with its sign.
  const __m128i lLo = _mm_srai_epi16(_mm_unpacklo_epi8(l, l), 8), lHi = _mm_srai_epi16(_mm_unpackhi_epi8(l, l), 8);
  const __m128i wLo = Weights(_mm_unpacklo_epi8(g, zero), lLo, a, c);
  const __m128i wHi = Weights(_mm_unpackhi_epi8(g, zero), lHi, a, c);
  __m128i out;
  if (weightsOnly) {
    out = _mm_packus_epi16(wLo, wHi);
  } else {
    const __m128i b = load(r.b + x), full = _mm_set1_epi16(255);
    // (255 - w) s + w b stays below 65536.
    auto mix = [&](__m128i w, __m128i sv, __m128i bv) {
      // The sum can pass 32767, so the shift has to be logical; an arithmetic one would take
      // bright results for negative.
      const __m128i m = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(full, w), sv), _mm_mullo_epi16(w, bv)), 8);
      // Lanes with a weight of 0 take the source sample unchanged, as the plain loop does.
      const __m128i none = _mm_cmpeq_epi16(w, zero);
      return _mm_or_si128(_mm_and_si128(none, sv), _mm_andnot_si128(none, m));
    };
    out = _mm_packus_epi16(mix(wLo, _mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(b, zero)),
                           mix(wHi, _mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(b, zero)));
  }
  // Channel 3 is the high byte of each lane. Its weight was computed along with the rest and is
  // dropped here for the source's value.
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  return _mm_or_si128(_mm_andnot_si128(alpha, out), _mm_and_si128(alpha, s));
}

// Weights and Blend4 on 256-bit vectors: each 128-bit half the same steps.
FXI_WIDE inline __m256i Weights8(__m256i g, __m256i l, __m256i a, __m256i c) {
  const __m256i absL = _mm256_max_epi16(l, _mm256_sub_epi16(_mm256_setzero_si256(), l));
  const __m256i k = _mm256_sub_epi16(_mm256_sub_epi16(absL, _mm256_srli_epi16(g, 4)), _mm256_srli_epi16(g, 3));
  const __m256i x = _mm256_srai_epi16(_mm256_mullo_epi16(g, k), 3);
  const __m256i lo = _mm256_srai_epi32(_mm256_unpacklo_epi16(x, x), 16), hi = _mm256_srai_epi32(_mm256_unpackhi_epi16(x, x), 16);
  const __m256i wLo = _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(lo, a), c), 8);
  const __m256i wHi = _mm256_srai_epi32(_mm256_add_epi32(_mm256_mullo_epi32(hi, a), c), 8);
  return _mm256_min_epi16(_mm256_max_epi16(_mm256_packs_epi32(wLo, wHi), _mm256_setzero_si256()), _mm256_set1_epi16(255));
}

FXI_WIDE inline __m256i Mix8(__m256i w, __m256i sv, __m256i bv) {
  const __m256i full = _mm256_set1_epi16(255), zero = _mm256_setzero_si256();
  const __m256i m = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(full, w), sv), _mm256_mullo_epi16(w, bv)), 8);
  const __m256i none = _mm256_cmpeq_epi16(w, zero);
  return _mm256_or_si256(_mm256_and_si256(none, sv), _mm256_andnot_si256(none, m));
}

// Eight pixels at a time; answers the pixels done.
FXI_WIDE int BlendRowWide(const Row& r, int64_t a, int64_t c, bool weightsOnly) {
  const __m256i av = _mm256_set1_epi32(static_cast<int>(a)), cv = _mm256_set1_epi32(static_cast<int>(c));
  const __m256i zero = _mm256_setzero_si256(), alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  for (; x + 8 <= r.width; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.s + 4 * x));
    const __m256i g = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.g + 4 * x));
    const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.l + 4 * x));
    const __m256i lLo = _mm256_srai_epi16(_mm256_unpacklo_epi8(l, l), 8), lHi = _mm256_srai_epi16(_mm256_unpackhi_epi8(l, l), 8);
    const __m256i wLo = Weights8(_mm256_unpacklo_epi8(g, zero), lLo, av, cv);
    const __m256i wHi = Weights8(_mm256_unpackhi_epi8(g, zero), lHi, av, cv);
    __m256i out;
    if (weightsOnly) {
      out = _mm256_packus_epi16(wLo, wHi);
    } else {
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.b + 4 * x));
      out = _mm256_packus_epi16(Mix8(wLo, _mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(b, zero)),
                                Mix8(wHi, _mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(b, zero)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.d + 4 * x),
                        _mm256_or_si256(_mm256_andnot_si256(alpha, out), _mm256_and_si256(alpha, s)));
  }
  return x;
}

}  // namespace

void BlendRow(const Row& r, int64_t a, int64_t c, bool weightsOnly) {
  // |x a| <= 4080 x 2^18 and -2^30 <= c <= 0: every sum within 32 bits.
  if (a < -(int64_t{1} << 18) || a > (int64_t{1} << 18) || c < -(int64_t{1} << 30) || c > 0)
    return reference::BlendRow(r, a, c, weightsOnly);
  const __m128i av = _mm_set1_epi32(static_cast<int>(a)), cv = _mm_set1_epi32(static_cast<int>(c));
  // The wide loop runs only when WideVectors() answers true. The 128-bit loop goes on from the
  // same x, and at most three pixels are left after it.
  int x = fxi::WideVectors() ? BlendRowWide(r, a, c, weightsOnly) : 0;
  for (; x + 4 <= r.width; x += 4) {
    const __m128i out = Blend4(r, 4 * x, av, cv, weightsOnly);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r.d + 4 * x), out);
  }
  if (x < r.width) {
    const Row rest{r.s + 4 * x, r.b + 4 * x, r.l + 4 * x, r.g + 4 * x, r.d + 4 * x, r.width - x};
    reference::BlendRow(rest, a, c, weightsOnly);
  }
}

#else

void BlendRow(const Row& r, int64_t a, int64_t c, bool weightsOnly) { reference::BlendRow(r, a, c, weightsOnly); }

#endif

}  // namespace fxlaplace
