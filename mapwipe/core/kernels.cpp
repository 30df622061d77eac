/*
 * Combines 32-bit pixel images, 8-bit masks and 16-bit planes, one row at a time. The public
 * functions return 1 for a null plane they check, pack their arguments into a struct and hand it
 * with a kernel to RunBands. A kernel handles rows first to end - 1 of its band and then calls
 * FinishBand. Colour work goes through PixelKernel, which applies one pixel rule per
 * instantiation; the other planes go through RowKernel and a struct with its own Row. The struct
 * lives on the caller's stack, so no band may still be using it once RunBands has returned.
 */
#include "mapwipe/core/kernels.h"

#include <algorithm>
#include <cstddef>

#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/smoothing.h"

namespace mapwipe {
namespace {

// Channel 0 is the lowest byte and channel 3 the alpha.
inline uint32_t Ch(uint32_t px, int c) { return (px >> (8 * c)) & 0xFF; }
inline uint32_t Alpha(uint32_t px) { return px >> 24; }

// Row y of a plane whose step counts units of `unit` bytes.
template <typename T>
T* RowOf(T* base, int step, int y, int unit) {
  using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
  // y is widened first, so the whole offset is computed in ptrdiff_t. A null base stays null for
  // every row, which PixelKernel relies on to tell an absent plane.
  return base ? reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + static_cast<ptrdiff_t>(y) * step * unit)
              : nullptr;
}

template <typename F>
inline uint32_t PerChannel(F f) {
  // Each result is cut to its low eight bits, not saturated, so a rule must keep its own values
  // within 0 to 255.
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) out |= (static_cast<uint32_t>(f(c)) & 0xFF) << (8 * c);
  return out;
}

inline uint32_t WithAlpha(uint32_t px, uint32_t a) { return (px & 0x00FFFFFF) | (a << 24); }

// Multiplies two bytes as fractions of 255. The factor 258 makes 255 an exact identity: 255 * 255
// * 258 >> 16 is 255, where a plain >> 8 would give 254.
inline uint32_t Scale(uint32_t a, uint32_t m) { return (a * m * 258) >> 16; }
// Alpha of two layers together: 128 and 128 give 128 + 63 = 191. If either is 255 the result is
// 255.
inline uint32_t Union(uint32_t a, uint32_t b) { return b + (((255 - b) * a * 258) >> 16); }
// Share of layer a in the union, 0 to 255: for 128 and 128 it is 32640 / 191 = 170. With both at 0
// it would divide by zero, so callers deal with a == 0 beforehand.
inline uint32_t Over(uint32_t a, uint32_t b) { return (a * 255) / (a + (((255 - a) * b * 258) >> 16)); }

// The weights 255 - m and m + 1 sum to 256. At m 255 the result is exactly y, but at m 0 it is
// (255 * x + y) >> 8, which can fall one short of x; callers therefore handle 0 apart.
inline uint32_t Mix(uint32_t x, uint32_t y, uint32_t m) {
  return PerChannel([&](int c) { return (Ch(x, c) * (255 - m) + Ch(y, c) * (m + 1)) >> 8; });
}
// Only x is faded by the mask; y counts in full. For the sum to stay within a byte, y must already
// be scaled down by m.
inline uint32_t Add(uint32_t x, uint32_t y, uint32_t m) {
  return PerChannel([&](int c) { return Ch(y, c) + ((Ch(x, c) * (255 - m)) >> 8); });
}
// Colours are added as distances from white, so y must already be faded toward white by the mask.
// With m 128, x 100 and y 200 the distance is (155 * 127 + 55 * 250) >> 8 = 130, giving 125. Alpha
// is summed directly, without the inversion.
inline uint32_t Sub(uint32_t x, uint32_t y, uint32_t m) {
  return PerChannel([&](int c) {
    if (c == 3) return (Ch(x, 3) * (255 - m) + Ch(y, 3) * 250) >> 8;
    return 255 - ((((255 - Ch(x, c)) * (255 - m) + (255 - Ch(y, c)) * 250) >> 8) & 0xFF);
  });
}
// The colour is taken as opaque, so a tint also draws the pixel's alpha toward 255.
inline uint32_t Tint(uint32_t x, uint32_t e, uint32_t colour) { return e == 0 ? x : Mix(x, colour | 0xFF000000u, e); }

// The values one pixel of a 32-bit kernel sees: the two images, the
// output's old pixel, the two mask bytes.
struct Px {
  uint32_t a, b, d, m, e;
};

// The steps as, bs and ds count pixels, ms and es bytes. A null plane reads as 0 in each pixel.
struct Planes {
  int width;
  const uint32_t* a;
  int as;
  const uint32_t* b;
  int bs;
  uint32_t* d;
  int ds;
  const uint8_t* m;
  int ms;
  const uint8_t* e;
  int es;
  uint32_t colour;
  int mode;
};

// Op(planes, px) gives the output pixel.
template <uint32_t (*Op)(const Planes&, const Px&)>
unsigned PixelKernel(BandWork* w) {
  const Planes& p = *static_cast<const Planes*>(w->params);
  for (int y = w->first; y < w->end; ++y) {
    const uint32_t* a = RowOf(p.a, p.as, y, 4);
    const uint32_t* b = RowOf(p.b, p.bs, y, 4);
    const uint8_t* m = RowOf(p.m, p.ms, y, 1);
    const uint8_t* e = RowOf(p.e, p.es, y, 1);
    // All inputs of a pixel are read before it is written, so the output may be the same buffer as
    // an input with the same step. Rules that change an image in place get its old pixel as d.
    uint32_t* d = RowOf(p.d, p.ds, y, 4);
    for (int x = 0; x < p.width; ++x)
      d[x] = Op(p, {a ? a[x] : 0u, b ? b[x] : 0u, d[x], m ? m[x] : 0u, e ? e[x] : 0u});
  }
  FinishBand(w);
  return 0;
}

// Stands in for a kernel when the mode is unknown: the output stays untouched, yet each band is
// still reported finished.
unsigned NothingKernel(BandWork* w) {
  FinishBand(w);
  return 0;
}

template <uint32_t (*Op)(const Planes&, const Px&)>
int RunPixels(int rows, const Planes& p, bool active) {
  return RunBands(rows, active ? PixelKernel<Op> : NothingKernel, &p);
}

// ---- the pixel rules

uint32_t ComposeEdge(const Planes& p, const Px& q) {
  const uint32_t I = q.a, M = q.m, E = q.e, C = p.colour;
  auto toward = [&](uint32_t u) {  // colour u/256 of the way from I to C
    return PerChannel([&](int c) { return c == 3 ? 0 : (Ch(C, c) * u + Ch(I, c) * (256 - u)) >> 8; });
  };
  // Mode 0 lays the masked image over the edge colour. With image alpha 255, M 128 and E 128, a is
  // 128, w is 170 and alpha 191, so the colour gets 85/256 and the image the rest. The test for a
  // == 0 also keeps Over from dividing by zero.
  if (p.mode == 0) {
    const uint32_t a = Scale(Alpha(I), M);
    if (a == 0) return (E << 24) | (C & 0x00FFFFFF);
    const uint32_t w = Over(a, E), alpha = Union(a, E);
    return WithAlpha(w > 254 ? I : toward(256 - (w + 1)), alpha);
  }
  // Mode 1 lays the edge over the image after cutting both by the mask, so no edge shows where M
  // is 0.
  if (p.mode == 1) {
    const uint32_t h1 = Scale(E, M), h2 = Scale(Alpha(I), M);
    if (h1 == 0) return WithAlpha(I, h2);
    return WithAlpha(toward(Over(h1, h2) + 1), Union(h1, h2));
  }
  // Mode 2 also puts the edge on top, but leaves E uncut, so the edge can show outside the mask.
  const uint32_t h = Scale(Alpha(I), M);
  if (E == 0) return WithAlpha(I, h);
  return WithAlpha(toward(Over(E, h) + 1), Union(E, h));
}

uint32_t MaxAlphaOver(const Planes&, const Px& q) {
  const uint32_t b = q.a, o = q.b, oa = Alpha(o);
  if (oa == 0) return b;
  if (oa == 255) return o;
  // Raising the overlay's alpha first keeps the result from dropping below the base's: base 200
  // under overlay 100 stays 200. Base 100 under overlay 200 gives (100 * 55 + 200 * 201) >> 8 =
  // 178.
  const uint32_t g = WithAlpha(o, std::max(oa, Alpha(b)));
  return PerChannel([&](int c) { return (Ch(b, c) * (255 - oa) + Ch(g, c) * (oa + 1)) >> 8; });
}

uint32_t StraightOver(const Planes&, const Px& q) {
  const uint32_t b = q.a, o = q.b, oa = Alpha(o);
  if (oa == 0) return b;
  // Colours are weighted by the overlay's share of the joint alpha, as suits colours not
  // multiplied by alpha. Over a fully transparent base l is 256, so the overlay's colour and alpha
  // come through unchanged.
  const uint32_t l = Over(oa, Alpha(b)) + 1;
  const uint32_t colour = PerChannel([&](int c) { return c == 3 ? 0 : (Ch(o, c) * l + Ch(b, c) * (256 - l)) >> 8; });
  return WithAlpha(colour, Union(oa, Alpha(b)));
}

uint32_t AlphaByMask(const Planes&, const Px& q) {
  if (q.m == 0) return WithAlpha(q.a, 0);
  if (q.m == 255) return q.a;
  return WithAlpha(q.a, (Alpha(q.a) * (q.m + 1)) >> 8);
}

uint32_t RaiseAlpha(const Planes&, const Px& q) {
  // Only the target's alpha can change, and only upward; its colour stays. f is at most 254, since
  // 255 * 255 >> 8 is 254.
  const uint32_t f = (Alpha(q.a) * q.m) >> 8;
  return Alpha(q.d) < f ? WithAlpha(q.d, f) : q.d;
}

// A, B, M: 0 gives B, 255 gives A, between the kernel's combination.
template <uint32_t (*Combine)(uint32_t, uint32_t, uint32_t)>
uint32_t Select(const Px& q, uint32_t b, uint32_t a) {
  // The ends bypass Combine because it is not exact there: Add at mask 0 would still add all of a,
  // and Sub at 255 would not return a unchanged.
  return q.m == 0 ? b : q.m == 255 ? a : Combine(b, a, q.m);
}

template <uint32_t (*Combine)(uint32_t, uint32_t, uint32_t)>
uint32_t Masked(const Planes&, const Px& q) {
  return Select<Combine>(q, q.b, q.a);
}

// Modes 0 and 2 of the edge kernels; mode 1 is each kernel's own.
template <uint32_t (*Combine)(uint32_t, uint32_t, uint32_t)>
uint32_t EdgeMode0or2(const Planes& p, const Px& q) {
  // Mode 0 tints B before the selection, so A hides the edge where the mask is 255. Mode 2 tints
  // the finished pixel, so the edge lies over both images.
  if (p.mode == 0) return Select<Combine>(q, Tint(q.b, q.e, p.colour), q.a);
  return Tint(Select<Combine>(q, q.b, q.a), q.e, p.colour);
}

uint32_t BlendEdge(const Planes& p, const Px& q) {
  // Tinting A beforehand limits the edge to where the mask lets A through.
  if (p.mode == 1) return Select<Mix>(q, q.b, Tint(q.a, q.e, p.colour));
  return EdgeMode0or2<Mix>(p, q);
}

// Mode 1 of the additive and subtractive kernels: A mixed toward the colour
// K (scaled by the mask, or faded toward white), then combined with B.
template <uint32_t (*Combine)(uint32_t, uint32_t, uint32_t), bool Whiten>
uint32_t EdgeWithScaledColour(const Planes& p, const Px& q) {
  if (p.mode != 1) return EdgeMode0or2<Combine>(p, q);
  const uint32_t M = q.m;
  // Prepares the colour for Add or Sub, which expect their second operand already scaled by the
  // mask. For M 127 and a channel of 200, Add gets 200 * 128 >> 8 = 100, and Sub gets 227, halfway
  // to white.
  const uint32_t K = PerChannel([&](int c) {
    if (c == 3) return (255 * (M + 1)) >> 8;
    return Whiten ? (Ch(p.colour, c) * (M + 1) + 255 * (255 - M)) >> 8 : (Ch(p.colour, c) * (M + 1)) >> 8;
  });
  // Mix is called directly because Tint would force K's alpha back to 255.
  const uint32_t D = q.e == 0 ? q.a : Mix(q.a, K, q.e);
  return Select<Combine>(q, q.b, D);
}

// The mask protects the image: 255 keeps the pixel exactly, and lower values bring in more of the
// colour, alpha included.
uint32_t TintPixel(const Planes& p, const Px& q) {
  return PerChannel([&](int c) { return (Ch(q.d, c) * (q.m + 1) + Ch(p.colour, c) * (255 - q.m)) >> 8; });
}

Planes Images(int width, const uint32_t* a, int as, const uint32_t* b, int bs, uint32_t* d, int ds,
              const uint8_t* m = nullptr, int ms = 0, const uint8_t* e = nullptr, int es = 0, uint32_t colour = 0,
              int mode = 0) {
  return {width, a, as, b, bs, d, ds, m, ms, e, es, colour, mode};
}

bool ThreeModes(int mode) { return mode >= 0 && mode <= 2; }

// ---- the plane kernels

template <typename P>
unsigned RowKernel(BandWork* w) {
  const P& p = *static_cast<const P*>(w->params);
  for (int y = w->first; y < w->end; ++y) P::Row(p, y);
  FinishBand(w);
  return 0;
}

// Steps are in bytes, hence the halving for the 16-bit source. The table needs 4096 entries; the
// upper four bits of a sample are ignored, so 0x1005 reads entry 5.
struct Lookup12P {
  int width;
  const uint16_t* s;
  int ss;
  uint8_t* d;
  int ds;
  const uint8_t* table;
  static void Row(const Lookup12P& p, int y) {
    const uint16_t* s = RowOf(p.s, p.ss / 2, y, 2);
    uint8_t* d = RowOf(p.d, p.ds, y, 1);
    for (int x = 0; x < p.width; ++x) d[x] = p.table[s[x] & 0xFFF];
  }
};

struct ModulateP {
  int width;
  const int16_t* q;
  int qs;
  int16_t* p;
  int ps;
  int64_t g;
  int mode;
  static void Row(const ModulateP& k, int y) {
    const int16_t* q = RowOf(k.q, k.qs / 2, y, 2);
    int16_t* p = RowOf(k.p, k.ps / 2, y, 2);
    for (int x = 0; x < k.width; ++x) {
      const int64_t v = p[x], m = q[x];
      int64_t r;
      switch (k.mode) {
        case 0: r = ((4096 - v) * m * k.g) >> 15; break;
        case 1: r = (m * v * k.g) >> 15; break;
        case 2: r = (m * k.g) >> 4; break;
        default: r = ((2048 - v) * m * k.g) >> 15; break;
      }
      // Clamping before the cast makes a strong gain saturate instead of wrapping. In mode 1 with
      // g 255, map 1000 and plane 100 give 778, while plane 1000 gives 7781 and is held at 2048.
      p[x] = static_cast<int16_t>(std::clamp<int64_t>(r, -2048, 2048));
    }
  }
};

struct VectorPairP {
  int width;
  int16_t* x;
  int xs;
  int16_t* y;
  int ys;
  const uint16_t* m;
  int ms;
  int mode;
  // The map acts as a factor in units of 1/2048. In mode 1, v 100 with m 1024 gives 50; in mode 0,
  // m 3071 gives -50. Mode 3 compares v with m - 2048 and flips it unless it is greater, so m 2048
  // yields the absolute value.
  static int16_t One(int mode, int32_t v, int32_t m) {
    switch (mode) {
      case 0: return static_cast<int16_t>((-(v * (4095 - m))) >> 11);
      case 1: return static_cast<int16_t>((m * v) >> 11);
      case 2: return static_cast<int16_t>(v);
      default: return static_cast<int16_t>(m - 2048 < v ? v : -v);
    }
  }
  static void Row(const VectorPairP& k, int r) {
    int16_t* x = RowOf(k.x, k.xs / 2, r, 2);
    int16_t* y = RowOf(k.y, k.ys / 2, r, 2);
    const uint16_t* m = RowOf(k.m, k.ms / 2, r, 2);
    for (int i = 0; i < k.width; ++i) {
      x[i] = One(k.mode, x[i], m[i]);
      y[i] = One(k.mode, y[i], m[i]);
    }
  }
};

struct MasksP {
  int width;
  const uint8_t* a;
  int as;
  const uint8_t* b;
  int bs;
  uint8_t* d;
  int ds;
  int e, f, mode;
  // Products count in 1/256 steps. One negative factor gives 0, and 65536 or more gives 255: in
  // mode 1, e 300, a 0 and b 255 make 76500, hence 255.
  static uint8_t Clamp8(int64_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v < 65536 ? v >> 8 : 255); }
  static void Row(const MasksP& k, int y) {
    const uint8_t* a = RowOf(k.a, k.as, y, 1);
    const uint8_t* b = RowOf(k.b, k.bs, y, 1);
    uint8_t* d = RowOf(k.d, k.ds, y, 1);
    for (int x = 0; x < k.width; ++x) {
      const int64_t va = a[x], vb = b[x];
      switch (k.mode) {
        case 0: d[x] = static_cast<uint8_t>((vb * va) >> 8); break;
        case 1: d[x] = Clamp8(vb * (k.e - va)); break;
        case 2: d[x] = Clamp8(va * (k.f - vb)); break;
        default: d[x] = Clamp8((k.f - vb) * (k.e - va)); break;
      }
    }
  }
};

}  // namespace

int ComposeEdgeColor(int w, int rows, const uint32_t* img, int is, uint32_t* out, int os, const uint8_t* m, int ms,
                     const uint8_t* e, int es, uint32_t colour, int mode) {
  if (!img || !out || !m || !e) return 1;
  return RunPixels<ComposeEdge>(rows, Images(w, img, is, nullptr, 0, out, os, m, ms, e, es, colour, mode),
                                ThreeModes(mode));
}

int CompositeARGBMaxAlpha(int w, int rows, const uint32_t* base, int bs, const uint32_t* over, int vs, uint32_t* out,
                          int os) {
  if (!base || !over || !out) return 1;
  return RunPixels<MaxAlphaOver>(rows, Images(w, base, bs, over, vs, out, os), true);
}

int CompositeARGBOver(int w, int rows, const uint32_t* base, int bs, const uint32_t* over, int vs, uint32_t* out,
                      int os) {
  if (!base || !over || !out) return 1;
  return RunPixels<StraightOver>(rows, Images(w, base, bs, over, vs, out, os), true);
}

int ScaleAlphaByMask(int w, int rows, const uint32_t* src, int ss, uint32_t* out, int os, const uint8_t* m, int ms) {
  if (!src || !out || !m) return 1;
  return RunPixels<AlphaByMask>(rows, Images(w, src, ss, nullptr, 0, out, os, m, ms), true);
}

int RaiseAlphaByMask(int w, int rows, const uint32_t* src, int ss, uint32_t* target, int ts, const uint8_t* m,
                     int ms) {
  if (!src || !target || !m) return 1;
  return RunPixels<RaiseAlpha>(rows, Images(w, src, ss, nullptr, 0, target, ts, m, ms), true);
}

int MaskBlendEdgeARGB(int w, int rows, const uint32_t* a, int as, const uint32_t* b, int bs, uint32_t* out, int os,
                      const uint8_t* m, int ms, const uint8_t* e, int es, uint32_t colour, int mode) {
  if (!a || !b || !out || !m || !e) return 1;
  return RunPixels<BlendEdge>(rows, Images(w, a, as, b, bs, out, os, m, ms, e, es, colour, mode), ThreeModes(mode));
}

int MaskAddEdgeARGB(int w, int rows, const uint32_t* a, int as, const uint32_t* b, int bs, uint32_t* out, int os,
                    const uint8_t* m, int ms, const uint8_t* e, int es, uint32_t colour, int mode) {
  if (!a || !b || !out || !m || !e) return 1;
  return RunPixels<EdgeWithScaledColour<Add, false>>(
      rows, Images(w, a, as, b, bs, out, os, m, ms, e, es, colour, mode), ThreeModes(mode));
}

int MaskSubtractEdgeARGB(int w, int rows, const uint32_t* a, int as, const uint32_t* b, int bs, uint32_t* out,
                         int os, const uint8_t* m, int ms, const uint8_t* e, int es, uint32_t colour, int mode) {
  if (!a || !b || !out || !m || !e) return 1;
  return RunPixels<EdgeWithScaledColour<Sub, true>>(
      rows, Images(w, a, as, b, bs, out, os, m, ms, e, es, colour, mode), ThreeModes(mode));
}

// The image is passed as the output plane, so TintPixel reads its old pixels from there.
int TintByMask(int w, int rows, uint32_t colour, uint32_t* img, int is, const uint8_t* m, int ms) {
  if (!img || !m) return 1;
  return RunPixels<TintPixel>(rows, Images(w, nullptr, 0, nullptr, 0, img, is, m, ms, nullptr, 0, colour), true);
}

int MaskAddARGB(int w, int rows, const uint32_t* a, int as, const uint32_t* b, int bs, uint32_t* out, int os,
                const uint8_t* m, int ms) {
  if (!a || !b || !out || !m) return 1;
  return RunPixels<Masked<Add>>(rows, Images(w, a, as, b, bs, out, os, m, ms), true);
}

int MaskSubtractARGB(int w, int rows, const uint32_t* a, int as, const uint32_t* b, int bs, uint32_t* out, int os,
                     const uint8_t* m, int ms) {
  if (!a || !b || !out || !m) return 1;
  return RunPixels<Masked<Sub>>(rows, Images(w, a, as, b, bs, out, os, m, ms), true);
}

int Lookup12to8(int w, int rows, int ss, const uint16_t* s, int ds, uint8_t* d, const uint8_t* table) {
  if (!s || !d || !table) return 1;
  const Lookup12P p{w, s, ss, d, ds, table};
  return RunBands(rows, RowKernel<Lookup12P>, &p);
}

// The stated products are 32-bit; a strong light on a large frame makes
// them wrap (4096 x 10,000 x 255 passes 2^31), so they are taken in 64 bits:
// the same results wherever the 32-bit ones did not wrap.
int ModulateSigned12(int w, int rows, const int16_t* map, int ms, int16_t* plane, int ps, double gain, int mode) {
  if (!map || !plane) return 1;
  // The gain is bounded before the cast because converting an out-of-range double is undefined.
  // The 32-bit bound also keeps the triple products in ModulateP within 64 bits for any 16-bit
  // samples.
  double g = gain * 255;
  if (!(g >= -2147483647.0)) g = -2147483647.0;  // NaN too
  if (g > 2147483647.0) g = 2147483647.0;
  const ModulateP p{w, map, ms, plane, ps, static_cast<int64_t>(g), mode & 3};
  return RunBands(rows, RowKernel<ModulateP>, &p);
}

int ModulateVectorPair(int w, int rows, int16_t* x, int xs, int16_t* y, int ys, const uint16_t* map, int ms,
                       int mode) {
  if (!x || !y || !map) return 1;
  const VectorPairP p{w, x, xs, y, ys, map, ms, mode & 3};
  return RunBands(rows, RowKernel<VectorPairP>, &p);
}

int MultiplyMasks8(int w, int rows, const uint8_t* a, int as, const uint8_t* b, int bs, uint8_t* out, int os, int e,
                   int f, int mode) {
  if (!a || !b || !out) return 1;
  // Only the low two bits of mode count, so 5 acts as 1; the edge kernels instead do nothing for a
  // mode outside 0 to 2.
  const MasksP p{w, a, as, b, bs, out, os, e, f, mode & 3};
  return RunBands(rows, RowKernel<MasksP>, &p);
}

// The core's two-way smoothing of colour rows is this kernel: the same
// accumulators, weights and output.
int SmoothRowsARGB(int w, int rows, const uint32_t* src, int ss, uint32_t* dst, int ds, float r0, float r1, float r2,
                   float r3) {
  // The leading :: is essential: without it the function would call itself without end.
  return ::SmoothRowsARGB(w, rows, src, ss, dst, ds, r0, r1, r2, r3);
}

}  // namespace mapwipe
