#include "dxtplugins/singlefx/glow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "dxtplugins/singlefx/interpolation.h"
#include "dxtplugins/singlefx/row_math.h"
#include "platform/imaging/simd.h"

namespace singlefx {

//                                    size amount clipping blend transfer overlay
const tGLOWPROPS kGlowPresets[kGlowPresetCount] = {
    {25, 20, 90, 80, 0, 0},    // (Default)
    {25, 0, 0, 40, 1, 0},      // Darken Edges
    {45, 45, 50, 40, 2, 0},    // Dreamy
    {50, 15, 98, 35, 0, 0},    // Highlight
    {25, 8, 50, 25, 2, 0},     // 1/4 Pro Mist
    {35, 8, 50, 45, 2, 0},     // 1/2 Pro Mist
    {6, 25, 98, 100, 5, 0},    // Psychedelic Edges
    {25, 13, 0, 100, 4, 0},    // Intense Colors
    {25, 20, 0, 100, 3, 0},    // Washout
    {10, 15, 85, 95, 6, 0},    // Glowing Edges
};

const char* const kGlowPresetNames[kGlowPresetCount] = {
    "(Default)", "Darken Edges", "Dreamy", "Highlight", "1/4 Pro Mist", "1/2 Pro Mist", "Psychedelic Edges",
    "Intense Colors", "Washout", "Glowing Edges",
};

void InterpolateGlow(tGLOWPROPS& out, const tGLOWPROPS& a, const tGLOWPROPS& b, double t) {
  out.size = LerpDouble(a.size, b.size, t);
  out.amount = LerpDouble(a.amount, b.amount, t);
  out.clipping = LerpDouble(a.clipping, b.clipping, t);
  out.blend = LerpDouble(a.blend, b.blend, t);
  out.transfer = a.transfer;
  out.renderSettings = a.renderSettings;
}

tGLOWPROPS SanitizeGlow(const tGLOWPROPS& s) {
  const tGLOWPROPS& d = kGlowPresets[0];
  tGLOWPROPS p = s;
  p.size = ClampField(s.size, 0, 100, d.size);
  p.amount = ClampField(s.amount, 0, 100, d.amount);
  p.clipping = ClampField(s.clipping, 0, 100, d.clipping);
  p.blend = ClampField(s.blend, 0, 100, d.blend);
  return p;
}

namespace {

// (587 G + 299 R + 114 B) / 1000 of a B, G, R, A pixel.
inline int Luma(const uint8_t* p) { return (587 * p[1] + 299 * p[2] + 114 * p[0]) / 1000; }

inline uint8_t Byte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// The brightening of one colour byte: v gain / 16 rounded half to even, at
// most 255 (MultiplyColor's with scale 4; a gain of 16 keeps the byte).
inline int Brighten(int v, int gain) {
  const int prod = v * gain, q = prod >> 4, rem = prod & 15;
  return std::min(q + (rem > 8 || (rem == 8 && (q & 1))), 255);
}

}  // namespace

namespace {

// One channel of one transfer mode: frame fv, glow gv, lumas lf and lg,
// weights o of the glow and t of the frame.
template <int Transfer>
[[gnu::always_inline]] inline int GlowMix(int fv, int gv, int lf, int lg, int o, int t) {
  if constexpr (Transfer == 1) return lg < lf ? (fv * t + gv * o) / 255 : fv;  // darken
  else if constexpr (Transfer == 3) return (fv * t + (255 - (255 - gv) * (255 - fv) / 255) * o) / 255;  // screen
  else if constexpr (Transfer == 4) return (fv * t + o * (gv * fv / 255)) / 255;  // multiply
  else if constexpr (Transfer == 5) return (o * std::abs(gv - fv) + fv * t) / 255;  // difference
  else if constexpr (Transfer == 6) return (o * std::min(gv + fv, 255) + fv * t) / 255;  // additive
  else return lg > lf ? (fv * t + gv * o) / 255 : fv;  // normal, lighten and anything else
}

// One row of BlendGlow for one transfer mode (fixed, so the compiler can
// vectorise the loop).
template <int Transfer>
[[gnu::always_inline]] inline void BlendGlowRow(const uint8_t* __restrict gr, uint8_t* __restrict fr, int width, int a,
                                                int c, int n, int gain) {
  for (int x = 0; x < width; ++x) {
    const uint8_t* gp = gr + x * 4;
    uint8_t* f = fr + x * 4;
    const uint8_t g[3] = {static_cast<uint8_t>(Brighten(gp[0], gain)), static_cast<uint8_t>(Brighten(gp[1], gain)),
                          static_cast<uint8_t>(Brighten(gp[2], gain))};
    const int lg = Luma(g), lf = Luma(f);
    const int o = lg < c ? std::max(0, a - n * (c - lg)) : a;
    const int t = 255 - o;
    const int b = GlowMix<Transfer>(f[0], g[0], lf, lg, o, t), gn = GlowMix<Transfer>(f[1], g[1], lf, lg, o, t),
              r = GlowMix<Transfer>(f[2], g[2], lf, lg, o, t);
    f[0] = Byte(b);
    f[1] = Byte(gn);
    f[2] = Byte(r);
  }
}

using GlowRow = void (*)(const uint8_t*, uint8_t*, int, int, int, int, int);

template <int Transfer>
FXI_WIDE_LOOPS void BlendGlowRowWide(const uint8_t* gr, uint8_t* fr, int width, int a, int c, int n, int gain) {
  BlendGlowRow<Transfer>(gr, fr, width, a, c, n, gain);
}

#if defined(__i386__) || defined(__x86_64__)
// The normal and darken rows eight pixels at a time in AVX2 lanes, the
// rest of the row by the plain loop.
// Brighten of sixteen bytes in 16-bit lanes (the products stay below 2^16).
FXI_WIDE [[gnu::always_inline]] inline __m256i BrightenWords(__m256i v, __m256i gain) {
  const __m256i prod = _mm256_mullo_epi16(v, gain);
  const __m256i q = _mm256_srli_epi16(prod, 4), rem = _mm256_and_si256(prod, _mm256_set1_epi16(15));
  const __m256i k8 = _mm256_set1_epi16(8);
  const __m256i tie = _mm256_and_si256(_mm256_cmpeq_epi16(rem, k8), _mm256_and_si256(q, _mm256_set1_epi16(1)));
  return _mm256_add_epi16(q, _mm256_or_si256(_mm256_srli_epi16(_mm256_cmpgt_epi16(rem, k8), 15), tie));
}

// Brighten of every byte of eight pixels; the pack's saturation is the clamp at 255.
FXI_WIDE [[gnu::always_inline]] inline __m256i BrightenLanes(__m256i px, __m256i gain) {
  const __m256i zero = _mm256_setzero_si256();
  return _mm256_packus_epi16(BrightenWords(_mm256_unpacklo_epi8(px, zero), gain),
                             BrightenWords(_mm256_unpackhi_epi8(px, zero), gain));
}

template <int Transfer>
FXI_WIDE void BlendGlowRowLanes(const uint8_t* gr, uint8_t* fr, int width, int a, int c, int n, int gain) {
  const __m256i va = _mm256_set1_epi32(a), vc = _mm256_set1_epi32(c), vn = _mm256_set1_epi32(n);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u)), k255 = _mm256_set1_epi32(255);
  const __m256i vgain = _mm256_set1_epi16(static_cast<int16_t>(gain));
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256i g = BrightenLanes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(gr + x * 4)), vgain);
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fr + x * 4));
    const __m256i lg = lanes::Luma(g), lf = lanes::Luma(f);
    const __m256i soft =
        _mm256_max_epi32(_mm256_sub_epi32(va, _mm256_mullo_epi32(vn, _mm256_sub_epi32(vc, lg))), _mm256_setzero_si256());
    const __m256i o = _mm256_blendv_epi8(va, soft, _mm256_cmpgt_epi32(vc, lg));
    const __m256i t = _mm256_sub_epi32(k255, o);
    const __m256i take = Transfer == 1 ? _mm256_cmpgt_epi32(lf, lg) : _mm256_cmpgt_epi32(lg, lf);
    __m256i out = _mm256_and_si256(f, alpha);
    for (int shift = 0; shift <= 16; shift += 8) {
      const __m256i fv = lanes::Channel(f, shift), gv = lanes::Channel(g, shift);
      const __m256i mixed = lanes::Quot(_mm256_add_epi32(_mm256_mullo_epi32(fv, t), _mm256_mullo_epi32(gv, o)), 255.0f);
      out = _mm256_or_si256(out, _mm256_slli_epi32(lanes::Byte(_mm256_blendv_epi8(fv, mixed, take)), shift));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(fr + x * 4), out);
  }
  BlendGlowRow<Transfer>(gr + x * 4, fr + x * 4, width - x, a, c, n, gain);
}
#endif

template <int Transfer>
GlowRow GlowRowFor() {
#if defined(__i386__) || defined(__x86_64__)
  if constexpr (Transfer == 0 || Transfer == 1)
    if (fxi::WideVectors()) return BlendGlowRowLanes<Transfer>;
#endif
  return fxi::WideVectors() ? BlendGlowRowWide<Transfer> : BlendGlowRow<Transfer>;
}

}  // namespace

namespace {

// The blend of the glow in A brightened by gain / 16 on the way.
void BlendBrightGlow(const CImageBuffer& glow, const tGLOWPROPS& p, const fx::ByteView& frame, int gain) {
  const int a = std::min(255, static_cast<int>(p.blend * 2.55));
  const int c = static_cast<int>(p.clipping * 2.55);
  const int n = (100 - static_cast<int>(p.size)) / 20;
  GlowRow row;
  switch (p.transfer) {
    case 1: row = GlowRowFor<1>(); break;
    case 3: row = GlowRowFor<3>(); break;
    case 4: row = GlowRowFor<4>(); break;
    case 5: row = GlowRowFor<5>(); break;
    case 6: row = GlowRowFor<6>(); break;
    default: row = GlowRowFor<0>(); break;
  }
  for (int y = 0; y < glow.height(); ++y) row(glow.A().Row(y), frame.Row(y), glow.width(), a, c, n, gain);
}

}  // namespace

void BlendGlow(const CImageBuffer& glow, const tGLOWPROPS& p, const fx::ByteView& frame) {
  BlendBrightGlow(glow, p, frame, 16);
}

void RenderGlow(CImageBuffer& buffer, const tGLOWPROPS& p, const fx::ByteView& frame) {
  buffer.Blur(p.size);
  // The brightening (MultiplyColor's) folded into the blend's read of A.
  if (buffer.a()) BlendBrightGlow(buffer, p, frame, std::clamp(static_cast<int>(p.amount) + 16, 0, 255));
}

std::string GlowSettingsText(const tGLOWPROPS& p) {
  static const char* const kTransfers[] = {"Normal",   "Darken", "Lighten", "Screen",     "Multiply", "Difference",
                                           "Additive", "Burn",   "Dodge",   "Hue",        "Saturation", "Luminance"};
  char text[200];
  std::snprintf(text, sizeof text, "Calvora Glow\n\nSize: %.2f\nAmount: %.2f\nClipping: %.2f\nBlend: %.2f\nTransfer: ",
                p.size, p.amount, p.clipping, p.blend);
  std::string s = text;
  if (p.transfer >= 0 && p.transfer < 12) s += kTransfers[p.transfer];
  return s;
}

}  // namespace singlefx
