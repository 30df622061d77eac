/*
 * Computes a luminance-driven transition from A to B, with the records and maps it needs. A map,
 * built in or scaled to the frame, gives each pixel a level, and the pixel starts turning into B
 * once the progress threshold reaches that level; in video mode the two pictures' own luma sets
 * the weights instead. The reference renderer does this pixel by pixel. The main one works by rows
 * for map mode and hands the video mode and both end points to the reference, so their arithmetic
 * has to stay in step.
 */
#include "dxtplugins/quenlor/luma.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/imaging/simd.h"

namespace quenlor {

namespace {
double Luma(uint8_t b, uint8_t g, uint8_t r) { return 0.11 * b + 0.59 * g + 0.30 * r; }
double LumaOf(uint32_t px) { return Luma(px & 0xff, (px >> 8) & 0xff, (px >> 16) & 0xff); }

// Blends all four bytes, alpha included, and truncates: 10 and 13 at half each make 11.5, stored
// as 11. MixPixel has to truncate the same way.
uint32_t Mix(uint32_t a, uint32_t b, double wa, double wb) {
  uint32_t r = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double v = ((a >> shift) & 0xff) * wa + ((b >> shift) & 0xff) * wb;
    r |= static_cast<uint32_t>(std::clamp(static_cast<int>(v), 0, 255)) << shift;
  }
  return r;
}

// One output row of the fit from the two rows' horizontal values.
[[gnu::always_inline]] inline void FitRowPlain(const double* __restrict top, const double* __restrict bottom, double wy,
                                               uint8_t* __restrict d, int n) {
  // The cast truncates, so the added 0.5 rounds to nearest.
  for (int i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(std::clamp(top[i] * (1 - wy) + bottom[i] * wy + 0.5, 0.0, 255.0));
}
// The body is forced inline, so each wrapper gets its own compiled copy; FitRow takes this one
// only when WideVectors() is true.
FXI_WIDE_LOOPS void FitRowWide(const double* top, const double* bottom, double wy, uint8_t* d, int n) {
  FitRowPlain(top, bottom, wy, d, n);
}
void FitRow(const double* top, const double* bottom, double wy, uint8_t* d, int n) {
  if (fxi::WideVectors()) FitRowWide(top, bottom, wy, d, n);
  else FitRowPlain(top, bottom, wy, d, n);
}

// The difference is taken in double because b - a can overflow an int32_t at the extremes. The
// result truncates toward zero: 10 to 5 at one half gives 7.
int32_t Lerp(int32_t a, int32_t b, double t) { return static_cast<int32_t>(a + (static_cast<double>(b) - a) * t); }
}  // namespace

void InterpolateLuma(tLUMINANCEPROPS& out, const tLUMINANCEPROPS& a, const tLUMINANCEPROPS& b, double t) {
  // NaN would come out of clamp unchanged, so it is caught first.
  t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
  const int32_t version = out.version;
  std::memcpy(out.bitmapPath, a.bitmapPath, sizeof out.bitmapPath);
  out.blackFirst = a.blackFirst;
  out.softness = Lerp(a.softness, b.softness, t);
  // Only a's version decides; for any other version the two fields get fixed values and b's are
  // ignored.
  if (a.version == kLumaVersion) {
    out.useVideo = a.useVideo;
    out.strength = Lerp(a.strength, b.strength, t);
  } else {
    out.useVideo = 0;
    out.strength = 50;
  }
  out.version = version;
}

size_t PathLength(const tLUMINANCEPROPS& p) {
  // Stopping at 255 leaves the last of the 256 places for a terminator, even when the stored path
  // has none.
  size_t n = 0;
  while (n < 255 && p.bitmapPath[n]) ++n;
  return n;
}

tLUMINANCEPROPS SanitizeLuma(const tLUMINANCEPROPS& p) {
  tLUMINANCEPROPS s = p;
  const size_t n = PathLength(p);
  // Clears everything behind the path, so leftovers after the terminator are gone and the last
  // place is zero.
  std::fill(s.bitmapPath + n, s.bitmapPath + 256, u'\0');
  // The renderer tests blackFirst against 1 in map mode but against 0 in video mode; a stored 2
  // would mean opposite things there, so it becomes 1.
  s.blackFirst = s.blackFirst == 0 ? 0 : 1;
  s.softness = std::clamp(s.softness, 1, 100);
  s.useVideo = s.useVideo == 1 ? 1 : 0;
  s.strength = std::clamp(s.strength, 0, 100);
  return s;
}

bool SamePath(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    // Folds ASCII letters only; other characters must match exactly.
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

RgbMap MakeRgbMap(int width, int height) {
  RgbMap m;
  if (width <= 0 || height <= 0) return m;
  m.width = width;
  m.height = height;
  // Rows are padded to a multiple of 4 bytes: width 5 needs 15 and gets 16.
  m.pitch = (static_cast<ptrdiff_t>(width) * 3 + 3) & ~static_cast<ptrdiff_t>(3);
  m.bytes.assign(static_cast<size_t>(m.pitch) * height, 0);
  return m;
}

RgbMap BuiltinLumaMap() {
  RgbMap m = MakeRgbMap(120, 90);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) {
      // Normalised distance from the centre in the diamond metric: 0 at the centre, 1 at the edge midpoints.
      const double d = std::fabs(x + 0.5 - 60) / 60 + std::fabs(y + 0.5 - 45) / 45;
      // The four centre pixels have d of about 0.019 and get 243. Towards the corners d nears 2,
      // and the clamp keeps the negative result at 0.
      const uint8_t v = static_cast<uint8_t>(std::clamp(248.0 * (1.0 - d), 0.0, 248.0));
      uint8_t* p = m.view().Row(y) + x * 3;
      p[0] = p[1] = p[2] = v;
    }
  return m;
}

RgbMap ScaleMapToFit(const RgbMap& map, int w, int h) {
  RgbMap out = MakeRgbMap(w, h);
  if (out.bytes.empty() || map.width <= 0 || map.height <= 0) return out;
  const double sx = static_cast<double>(map.width) / w, sy = static_cast<double>(map.height) / h;
  const fx::ConstByteView from = map.view();
  // The columns' sample offsets and weights, alike on every row.
  struct Column {
    int o0, o1;
    double w0, w1;
  };
  std::vector<Column> columns(w);
  for (int x = 0; x < w; ++x) {
    // Maps pixel centres to pixel centres. From 2 columns to 4 the positions are -0.25, 0.25, 0.75
    // and 1.25, and the clamp turns the outer two into 0 and 1, so the edges repeat.
    const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, map.width - 1.0);
    const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, map.width - 1);
    const double wx = fx - x0;
    columns[x] = {x0 * 3, x1 * 3, 1 - wx, wx};
  }
  // Each map row's horizontal pass once, kept while the output rows use it;
  // the vertical pass then runs along contiguous rows of doubles.
  const size_t n = static_cast<size_t>(w) * 3;
  std::vector<double> across(2 * n);
  int held[2] = {-1, -1};
  auto horizontal = [&](int row, int keep) -> const double* {
    for (int i = 0; i < 2; ++i)
      if (held[i] == row) return across.data() + i * n;
    // Never overwrites the row named by keep, since the caller still holds a pointer to it.
    // Otherwise the smaller row number goes, as rows are visited downwards.
    const int slot = held[0] == keep ? 1 : held[1] == keep ? 0 : held[0] < held[1] ? 0 : 1;
    held[slot] = row;
    double* d = across.data() + slot * n;
    const uint8_t* r = from.Row(row);
    for (int x = 0; x < w; ++x) {
      const Column& k = columns[x];
      for (int c = 0; c < 3; ++c) d[x * 3 + c] = r[k.o0 + c] * k.w0 + r[k.o1 + c] * k.w1;
    }
    return d;
  };
  for (int y = 0; y < h; ++y) {
    const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, map.height - 1.0);
    const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, map.height - 1);
    const double wy = fy - y0;
    // -2 matches no slot, not even an empty one marked -1, so nothing is protected here. The
    // second call protects y0, which must therefore be fetched first.
    const double* top = horizontal(y0, -2);
    const double* bottom = horizontal(y1, y0);
    FitRow(top, bottom, wy, out.view().Row(y), static_cast<int>(n));
  }
  return out;
}

namespace reference {

void RenderLuminance(const fx::ConstPixelView& a, const fx::ConstPixelView& b, const RgbMap& map,
                     const fx::PixelView& out, double p, const tLUMINANCEPROPS& props) {
  const int w = out.width, h = out.height;
  if (w <= 0 || h <= 0) return;
  p = std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 1.0);
  // The end points are plain copies, so the first and last frames are exactly A and B, free of
  // truncation.
  if (p == 0 || p == 1) {
    fx::CopyPixels(p == 0 ? a : b, out);
    return;
  }
  const double s = props.softness / 100.0;
  const double g = 1 + 0.02 * props.strength;
  // At softness 100 the divisor 255 - 255 * s is zero, so a pixel that has been reached takes B
  // outright without the division.
  const bool hard = props.softness >= 100;
  // A map smaller than the frame in either direction is not read at all; every pixel then has luma
  // 0 and the whole frame fades evenly. Of a larger map the top left part is used.
  const bool has_map = map.width >= w && map.height >= h;
  for (int y = 0; y < h; ++y) {
    const uint32_t* ra = a.Row(y);
    const uint32_t* rb = b.Row(y);
    uint32_t* ro = out.Row(y);
    const uint8_t* rm = has_map ? map.view().Row(y) : nullptr;
    for (int x = 0; x < w; ++x) {
      if (props.useVideo == 1) {
        int la = static_cast<int>(LumaOf(ra[x])), lb = static_cast<int>(LumaOf(rb[x]));
        if (props.blackFirst == 0) {
          la = 255 - la;
          lb = 255 - lb;
        }
        // Two black pixels would divide zero by zero; they count as equal.
        const double r = la + lb == 0 ? 0.5 : static_cast<double>(la) / (la + lb);
        // r is A's share of the luma. At strength 50, g is 2 and equal pixels cross-fade linearly:
        // p = 0.25 leaves A 0.75. With r = 0.75 A keeps 1 - 0.25^1.5 = 0.875, so the stronger
        // pixel holds longer.
        double wa = r >= 0.5 ? 1 - std::pow(p, r * g) : std::pow(1 - p, (1 - r) * g);
        wa = std::clamp(wa, 0.0, 1.0);
        ro[x] = Mix(ra[x], rb[x], wa, 1 - wa);
        continue;
      }
      const double lm = rm ? Luma(rm[x * 3], rm[x * 3 + 1], rm[x * 3 + 2]) : 0.0;
      double k;
      if (props.blackFirst == 1) {
        const int t = static_cast<int>(255 * p), v = static_cast<int>(lm * s);
        if (v > t) {
          ro[x] = ra[x];
          continue;
        }
        // With softness 20 the divisor is 204; level 20 at p = 0.5 has t = 127, so k = 107 / 204,
        // about 0.52.
        k = hard ? 1.0 : (t - v) / (255 - 255 * s);
      } else {
        // The mirror case: t falls from 255 as p grows, and bright map pixels, with the highest v,
        // are reached first.
        const int t = static_cast<int>(255 * (1 - p)), v = static_cast<int>(255 - (255 - lm) * s);
        if (t > v) {
          ro[x] = ra[x];
          continue;
        }
        k = hard ? 1.0 : (v - t) / (255 - 255 * s);
      }
      k = std::clamp(k, 0.0, 1.0);
      ro[x] = Mix(ra[x], rb[x], 1 - k, k);
    }
  }
}

}  // namespace reference

namespace {

// Mix() of one pixel, the four bytes two lanes at a time.
inline uint32_t MixPixel(uint32_t a, uint32_t b, double wa, double wb) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i ai = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a)), zero), zero);
  const __m128i bi = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(b)), zero), zero);
  const __m128d va = _mm_set1_pd(wa), vb = _mm_set1_pd(wb);
  const __m128d lo = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(ai), va), _mm_mul_pd(_mm_cvtepi32_pd(bi), vb));
  const __m128d hi = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_srli_si128(ai, 8)), va),
                                _mm_mul_pd(_mm_cvtepi32_pd(_mm_srli_si128(bi, 8)), vb));
  // The conversion truncates like the cast in Mix. Each one leaves two ints in its low half, and
  // these are joined in byte order.
  const __m128i v = _mm_unpacklo_epi64(_mm_cvttpd_epi32(lo), _mm_cvttpd_epi32(hi));
  // The two saturating packs hold each value in 0..255, which takes the place of Mix's clamp.
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(v, zero), zero)));
#else
  return Mix(a, b, wa, wb);
#endif
}

// The map's level of each pixel of a row: trunc(L S) dark first, else
// trunc(255 - (255 - L) S); L is 0 without a map.
[[gnu::always_inline]] inline void LevelRowPlain(const uint8_t* __restrict rm, int* __restrict v, int w, double s,
                                                 bool black_first) {
  if (!rm) {
    std::fill(v, v + w, black_first ? static_cast<int>(0.0 * s) : static_cast<int>(255 - (255 - 0.0) * s));
    return;
  }
  if (black_first) {
    // Same product and truncation as in the reference; rearranging it could move a level by one
    // and shift the edge.
    for (int x = 0; x < w; ++x) v[x] = static_cast<int>(Luma(rm[x * 3], rm[x * 3 + 1], rm[x * 3 + 2]) * s);
  } else {
    for (int x = 0; x < w; ++x) v[x] = static_cast<int>(255 - (255 - Luma(rm[x * 3], rm[x * 3 + 1], rm[x * 3 + 2])) * s);
  }
}
FXI_WIDE_LOOPS void LevelRowWide(const uint8_t* rm, int* v, int w, double s, bool black_first) {
  LevelRowPlain(rm, v, w, s, black_first);
}

// A hard edge: A where the level has not been reached, else B (a weight
// of exactly 1 gives B's bytes). The output may be one of the sources.
[[gnu::always_inline]] inline void HardRowPlain(const uint32_t* ra, const uint32_t* rb, uint32_t* ro,
                                                const int* __restrict v, int w, int t, bool black_first) {
  if (black_first) {
    // A level equal to t already takes B, as in the reference.
    for (int x = 0; x < w; ++x) ro[x] = v[x] > t ? ra[x] : rb[x];
  } else {
    for (int x = 0; x < w; ++x) ro[x] = t > v[x] ? ra[x] : rb[x];
  }
}
FXI_WIDE_LOOPS void HardRowWide(const uint32_t* ra, const uint32_t* rb, uint32_t* ro, const int* v, int w, int t,
                                bool black_first) {
  HardRowPlain(ra, rb, ro, v, w, t, black_first);
}

}  // namespace

void RenderLuminance(const fx::ConstPixelView& a, const fx::ConstPixelView& b, const RgbMap& map,
                     const fx::PixelView& out, double p, const tLUMINANCEPROPS& props) {
  const int w = out.width, h = out.height;
  if (w <= 0 || h <= 0) return;
  p = std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 1.0);
  // Past this point p lies strictly between 0 and 1 and only map mode remains, so one threshold t
  // serves the whole frame.
  if (props.useVideo == 1 || p == 0 || p == 1) {
    reference::RenderLuminance(a, b, map, out, p, props);
    return;
  }
  const double s = props.softness / 100.0;
  const bool hard = props.softness >= 100;
  const bool has_map = map.width >= w && map.height >= h;
  const bool black_first = props.blackFirst == 1;
  const int t = black_first ? static_cast<int>(255 * p) : static_cast<int>(255 * (1 - p));
  const bool wide = fxi::WideVectors();
  std::vector<int> levels(w);
  int* v = levels.data();
  for (int y = 0; y < h; ++y) {
    const uint32_t* ra = a.Row(y);
    const uint32_t* rb = b.Row(y);
    uint32_t* ro = out.Row(y);
    const uint8_t* rm = has_map ? map.view().Row(y) : nullptr;
    if (wide) LevelRowWide(rm, v, w, s, black_first);
    else LevelRowPlain(rm, v, w, s, black_first);
    if (hard) {
      if (wide) HardRowWide(ra, rb, ro, v, w, t, black_first);
      else HardRowPlain(ra, rb, ro, v, w, t, black_first);
      continue;
    }
    for (int x = 0; x < w; ++x) {
      if (black_first ? v[x] > t : t > v[x]) {
        ro[x] = ra[x];
        continue;
      }
      // The branch above leaves the difference at zero or more, and softness below 100 keeps the
      // divisor positive. The clamp is still needed: at softness 99 the divisor is about 2.55, and
      // a difference of 3 would give 1.18.
      const double k = std::clamp((black_first ? t - v[x] : v[x] - t) / (255 - 255 * s), 0.0, 1.0);
      ro[x] = MixPixel(ra[x], rb[x], 1 - k, k);
    }
  }
}

}  // namespace quenlor
