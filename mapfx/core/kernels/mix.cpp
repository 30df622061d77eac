/*
 * Mixes, composites and remaps pixel buffers row by row in integer arithmetic. Each public
 * function packs its arguments into a parameter struct and gives it to Run, which passes a pointer
 * to RunBands; RowKernel<P> then recovers the struct for a band and calls P::Row for its rows. The
 * structs hold the pixel formulas and are read-only during a run, so bands share nothing they
 * write except the destination, where each has its own rows. Byte crossfades go through
 * fxmix::MixBytes, and the pivot kernels may run a copy of their loop built for wider vectors.
 */
#include "mapfx/core/kernels/mix.h"

#include <algorithm>
#include <cstddef>

#include "mapfx/core/kernels/bands.h"
#include "platform/imaging/simd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Truncates, never rounds: 200 and 100 with weights 64 and 192 give 32000 >> 8 = 125. Weights that
// total more than 256 can push a result past 255, and then its low 8 bits are kept.
void fxmix::reference::MixBytes(const uint8_t* a, const uint8_t* b, uint8_t* d, int count, uint32_t wa, uint32_t wb) {
  for (int k = 0; k < count; ++k) d[k] = static_cast<uint8_t>((uint32_t{a[k]} * wa + uint32_t{b[k]} * wb) >> 8);
}

void fxmix::MixBytes(const uint8_t* a, const uint8_t* b, uint8_t* d, int count, uint32_t wa, uint32_t wb) {
  int k = 0;
#if defined(__SSE2__)
  // With wa + wb = 256 each sum is at most 255 x 256: exact in 16-bit lanes.
  if (wa + wb == 256) {
    const __m128i zero = _mm_setzero_si128(), va = _mm_set1_epi16(static_cast<short>(wa)),
                  vb = _mm_set1_epi16(static_cast<short>(wb));
    // The low half of each product is the whole product here. The shift must be logical, because a
    // sum such as 65280 has the top bit set and an arithmetic shift would treat it as negative.
    auto mix = [&](__m128i x, __m128i y) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, va), _mm_mullo_epi16(y, vb)), 8);
    };
    for (; k + 16 <= count; k += 16) {
      // Both blocks are loaded before the store, so d may be exactly a or b.
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
      const __m128i lo = mix(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero));
      const __m128i hi = mix(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_packus_epi16(lo, hi));
    }
  }
#endif
  // Finishes the last 0..15 bytes, or does the whole run when the weights do not total 256 or
  // there is no SSE2.
  reference::MixBytes(a + k, b + k, d + k, count - k, wa, wb);
}

namespace {

// Row y of a buffer whose stride is counted in units of `unit` bytes.
template <typename T>
T* RowOf(T* base, int stride, int y, int unit) {
  using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
  // The row number is widened before the multiplication, so the byte offset is not limited to int.
  // The unit differs between kernels: stride 100 with unit 4 steps 400 bytes, with unit 1 only
  // 100.
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + static_cast<ptrdiff_t>(y) * stride * unit);
}

// Runs P::Row(params, y) for every row of the band.
template <typename P>
unsigned RowKernel(BandWork* w) {
  // The cast trusts that the params pointer refers to the same P this kernel was instantiated for;
  // Run guarantees it by taking both from one argument.
  const P& p = *static_cast<const P*>(w->params);
  for (int y = w->first; y < w->end; ++y) P::Row(p, y);
  FinishBand(w);
  return 0;
}

template <typename P>
int Run(int height, const P& p) {
  // Callers pass a temporary, which lives until the end of their return statement, so no band may
  // touch it after RunBands has returned.
  return RunBands(height, RowKernel<P>, &p);
}

inline uint32_t Ch(uint32_t px, int c) { return (px >> (8 * c)) & 0xFF; }

// Two sources and a destination with their strides. The public functions fill it by position as
// the nested first braces, so reordering these fields, or the ones derived structs add, silently
// changes which argument goes where.
template <typename A, typename B = A, typename D = A>
struct Three {
  int width;
  const A* a;
  int as;
  const B* b;
  int bs;
  D* d;
  int ds;
};

struct CompositeP : Three<uint32_t> {
  bool full;
  static void Row(const CompositeP& p, int y) {
    const uint32_t* a = RowOf(p.a, p.as, y, 4);
    const uint32_t* b = RowOf(p.b, p.bs, y, 4);
    uint32_t* d = RowOf(p.d, p.ds, y, 4);
    for (int x = 0; x < p.width; ++x) {
      uint32_t pa = a[x], pb = b[x], al = pb >> 24;
      // Zero needs its own case: the weight al + 1 would otherwise still mix in 1/256 of b. Full
      // opacity could go through the formula, since weight 256 yields pb exactly; the copy is a
      // shortcut.
      if (al == 0) {
        d[x] = pa;
      } else if (al == 255 && !p.full) {
        d[x] = pb;
      } else {
        uint32_t w = al + 1, out = 0;
        // With alpha 128 the weights are 127 and 129, so 100 under 200 gives 38500 >> 8 = 150.
        // Channel 3 is mixed the same way: 255 under 128 gives 191.
        for (int c = 0; c < 4; ++c) out |= ((Ch(pa, c) * (256 - w) + Ch(pb, c) * w) >> 8) << (8 * c);
        // The full variant keeps the alpha of a. That is why an opaque pb may not take the plain
        // copy above there.
        if (p.full) out = (out & 0x00FFFFFF) | (pa & 0xFF000000);
        d[x] = out;
      }
    }
  }
};

// Strides are in bytes here, unlike CompositeP, whose strides count pixels. Channels 0..2 are
// mixed by b's alpha and channel 3 comes from a.
struct Composite64P : Three<uint16_t> {
  static void Row(const Composite64P& p, int y) {
    const uint16_t* a = RowOf(p.a, p.as, y, 1);
    const uint16_t* b = RowOf(p.b, p.bs, y, 1);
    uint16_t* d = RowOf(p.d, p.ds, y, 1);
    for (int x = 0; x < p.width * 4; x += 4) {
      uint32_t al = b[x + 3];
      uint16_t out[4];
      if (al == 0) {
        for (int c = 0; c < 4; ++c) out[c] = a[x + c];
      } else {
        // The weights total 65536, so the sum is at most 65535 x 65536 and fits 32 unsigned bits.
        // Alpha is used without adding 1: at 32768, 1000 and 3000 give 2000.
        for (int c = 0; c < 3; ++c) out[c] = static_cast<uint16_t>((a[x + c] * (65536u - al) + b[x + c] * al) >> 16);
        out[3] = a[x + 3];
      }
      for (int c = 0; c < 4; ++c) d[x + c] = out[c];
    }
  }
};

// A mask of 255 selects a and 0 selects b, for all four channels. Image strides count pixels, the
// mask's stride counts bytes.
struct MaskBlendP : Three<uint32_t> {
  const uint8_t* m;
  int ms;
  static void Row(const MaskBlendP& p, int y) {
    const uint32_t* a = RowOf(p.a, p.as, y, 4);
    const uint32_t* b = RowOf(p.b, p.bs, y, 4);
    const uint8_t* m = RowOf(p.m, p.ms, y, 1);
    uint32_t* d = RowOf(p.d, p.ds, y, 4);
    for (int x = 0; x < p.width; ++x) {
      uint32_t pa = a[x], pb = b[x], mv = m[x];
      if (mv == 0) {
        d[x] = pb;
      } else if (mv == 255) {
        d[x] = pa;
      } else {
        // The + 1 makes the weights total 256, so mask 127 is an exact half. It is also why mask 0
        // is handled apart: weight 1 would let a trace of a through.
        uint32_t w = mv + 1, out = 0;
        for (int c = 0; c < 4; ++c) out |= ((Ch(pb, c) * (256 - w) + Ch(pa, c) * w) >> 8) << (8 * c);
        d[x] = out;
      }
    }
  }
};

// The 16-bit form of MaskBlendP. Image strides count pixels of 8 bytes and the mask's stride
// counts 2-byte samples.
struct MaskBlend64P : Three<uint16_t> {
  const uint16_t* m;
  int ms;
  static void Row(const MaskBlend64P& p, int y) {
    const uint16_t* a = RowOf(p.a, p.as, y, 8);
    const uint16_t* b = RowOf(p.b, p.bs, y, 8);
    const uint16_t* m = RowOf(p.m, p.ms, y, 2);
    uint16_t* d = RowOf(p.d, p.ds, y, 8);
    for (int x = 0; x < p.width; ++x) {
      uint32_t mv = m[x];
      uint16_t out[4];
      for (int c = 0; c < 4; ++c) {
        uint32_t ca = a[4 * x + c], cb = b[4 * x + c];
        // Both ends are taken exactly; in between, mask 32767 has weight 32768, so b = 1000 and a
        // = 3000 give 2000. The weights total 65536, which keeps the sum within 32 unsigned bits.
        out[c] = mv == 0 ? cb : mv == 65535 ? ca : static_cast<uint16_t>((cb * (65536u - (mv + 1)) + ca * (mv + 1)) >> 16);
      }
      for (int c = 0; c < 4; ++c) d[4 * x + c] = out[c];
    }
  }
};

template <typename T, int Unit, int Channels>
struct CrossfadeP : Three<T> {
  // The two must total 1 << shift, or results can exceed the sample type. The MixBytes branches
  // ignore shift and use 8.
  uint32_t wa, wb;
  int shift;
  static void Row(const CrossfadeP& p, int y) {
    const T* a = RowOf(p.a, p.as, y, Unit);
    const T* b = RowOf(p.b, p.bs, y, Unit);
    T* d = RowOf(p.d, p.ds, y, Unit);
    if constexpr (Channels == 0) {  // ARGB words: their bytes
      fxmix::MixBytes(reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(b),
                      reinterpret_cast<uint8_t*>(d), 4 * p.width, p.wa, p.wb);
    } else if constexpr (sizeof(T) == 1) {
      fxmix::MixBytes(a, b, d, p.width * Channels, p.wa, p.wb);
    } else {
      for (int x = 0; x < p.width * Channels; ++x)
        d[x] = static_cast<T>((uint32_t{a[x]} * p.wa + uint32_t{b[x]} * p.wb) >> p.shift);
    }
  }
};

// P::Plain(p, y) compiled for 256-bit vectors: the compiler vectorises it.
template <typename P>
FXI_WIDE_LOOPS void WideRow(const P& p, int y) {
  // Plain is forced inline so that its loop is compiled inside this function with the wide
  // instructions; an ordinary call would run the baseline code.
  P::Plain(p, y);
}

// Row y by P::Plain, on 256-bit vectors where the processor allows.
template <typename P>
void PlainOrWide(const P& p, int y) {
  // The check must come first, as WideRow may contain instructions the processor lacks. Both
  // branches share one source, so the results agree.
  if (fxi::WideVectors()) WideRow(p, y);
  else P::Plain(p, y);
}

// Scales each source's distance from the pivot, adds the pivot back and clamps to 0..Max. Strides
// are in bytes for both sample sizes.
template <typename T, int Max>
struct PivotP : Three<T> {
  int wa, wb, pivot;
  static void Row(const PivotP& p, int y) { PlainOrWide(p, y); }
  [[gnu::always_inline]] static void Plain(const PivotP& p, int y) {
    const T* a = RowOf(p.a, p.as, y, 1);
    const T* b = RowOf(p.b, p.bs, y, 1);
    T* d = RowOf(p.d, p.ds, y, 1);
    // Held in locals: the stores may not alias them, so the compiler can vectorise the loop.
    const int width = p.width, wa = p.wa, wb = p.wb, pivot = p.pivot;
    for (int x = 0; x < width; ++x) {
      // With pivot 128 and both weights 256, samples 150 and 140 give 22 + 12 + 128 = 162. The sum
      // is formed in int before the shift, so 16-bit samples need moderate weights: with the pivot
      // in range, magnitudes totalling up to 32768 fit.
      int v = (((a[x] - pivot) * wa + (b[x] - pivot) * wb) >> 8) + pivot;
      d[x] = static_cast<T>(std::clamp(v, 0, Max));
    }
  }
};

struct Pivot16x8P : Three<uint16_t, uint8_t> {
  int wa, wb, pivotB, pivotA, limit;
  static void Row(const Pivot16x8P& p, int y) { PlainOrWide(p, y); }
  [[gnu::always_inline]] static void Plain(const Pivot16x8P& p, int y) {
    const uint16_t* a = RowOf(p.a, p.as, y, 1);
    const uint8_t* b = RowOf(p.b, p.bs, y, 1);
    uint16_t* d = RowOf(p.d, p.ds, y, 1);
    // std::clamp requires its lower bound not to exceed the upper, so a negative limit is raised
    // to 0 and every result becomes 0.
    const int width = p.width, wa = p.wa, wb = p.wb, pivotA = p.pivotA, pivotB = p.pivotB, top = std::max(p.limit, 0);
    for (int x = 0; x < width; ++x) {
      // Each source has its own pivot, and wb also scales the 8-bit source to the range of a. With
      // pivots 512 and 128 and weights 256 and 1024, a = 600 and b = 138 give 88 + 40 + 512 = 640.
      int v = (((a[x] - pivotA) * wa + (b[x] - pivotB) * wb) >> 8) + pivotA;
      d[x] = static_cast<uint16_t>(std::clamp(v, 0, top));
    }
  }
};

struct Modulate16x8P : Three<uint16_t, uint8_t> {
  int reflect, base, pivotB, pivotA, limit;
  static void Row(const Modulate16x8P& p, int y) { PlainOrWide(p, y); }
  [[gnu::always_inline]] static void Plain(const Modulate16x8P& p, int y) {
    const uint16_t* a = RowOf(p.a, p.as, y, 1);
    const uint8_t* b = RowOf(p.b, p.bs, y, 1);
    uint16_t* d = RowOf(p.d, p.ds, y, 1);
    const int width = p.width, base = p.base, pivotA = p.pivotA, pivotB = p.pivotB, top = std::max(p.limit, 0);
    const bool reflect = p.reflect;
    for (int x = 0; x < width; ++x) {
      // The two distances are multiplied, so either source at its pivot yields base. With base and
      // pivotA 512 and pivotB 128, a = 612 and b = 192 give 6400 >> 8 = 25, hence 537.
      int v = base + (((b[x] - pivotB) * (a[x] - pivotA)) >> 8);
      // Mirrors results below base to the same distance above it: b = 64 in that example gives
      // 487, which becomes 537. It comes before the clamp, so a value below 0 is reflected, not
      // cut off.
      if (reflect && v < base) v = 2 * base - v;
      d[x] = static_cast<uint16_t>(std::clamp(v, 0, top));
    }
  }
};

struct Lookup8P {
  int width;
  const uint8_t* s;
  int ss;
  uint8_t* d;
  int ds;
  const uint8_t* table;
  static void Row(const Lookup8P& p, int y) {
    const uint8_t* s = RowOf(p.s, p.ss, y, 1);
    uint8_t* d = RowOf(p.d, p.ds, y, 1);
    // The sample is the index with no range check, so the table needs an entry for each value that
    // occurs, up to 256.
    for (int x = 0; x < p.width; ++x) d[x] = p.table[s[x]];
  }
};

struct WrapLookup16P {
  int width;
  const uint16_t* s;
  int ss;
  uint16_t* d;
  int ds;
  const uint16_t* table;
  int bias, mask;
  static void Row(const WrapLookup16P& p, int y) {
    const uint16_t* s = RowOf(p.s, p.ss, y, 1);
    uint16_t* d = RowOf(p.d, p.ds, y, 1);
    for (int x = 0; x < p.width; ++x) {
      // The mask wraps sums on either side of the table: with bias 512 and mask 1023, sample 600
      // gives 1112 and index 88, and -600 gives -88 and index 936. The table needs mask + 1
      // entries.
      int i = (static_cast<int16_t>(s[x]) + p.bias) & p.mask;
      // Table entries carry the bias too. Taking it off may go below zero, which is stored as its
      // low 16 bits: entry 500 with bias 512 gives -12, stored as 65524.
      d[x] = static_cast<uint16_t>(p.table[i] - p.bias);
    }
  }
};

}  // namespace

int CompositeARGB(int w, int h, const uint32_t* a, int as, const uint32_t* b, int bs, uint32_t* d, int ds) {
  return Run(h, CompositeP{{w, a, as, b, bs, d, ds}, false});
}

int CompositeARGBFull(int w, int h, const uint32_t* a, int as, const uint32_t* b, int bs, uint32_t* d, int ds) {
  return Run(h, CompositeP{{w, a, as, b, bs, d, ds}, true});
}

int CompositeARGB64(int w, int h, const uint16_t* a, int as, const uint16_t* b, int bs, uint16_t* d, int ds) {
  return Run(h, Composite64P{{w, a, as, b, bs, d, ds}});
}

int MaskBlendARGB(int w, int h, const uint32_t* a, int as, const uint32_t* b, int bs, uint32_t* d, int ds,
                  const uint8_t* m, int ms) {
  return Run(h, MaskBlendP{{w, a, as, b, bs, d, ds}, m, ms});
}

int MaskBlendARGB64(int w, int h, const uint16_t* a, int as, const uint16_t* b, int bs, uint16_t* d, int ds,
                    const uint16_t* m, int ms) {
  return Run(h, MaskBlend64P{{w, a, as, b, bs, d, ds}, m, ms});
}

int Crossfade8(int w, int h, const uint8_t* a, int as, const uint8_t* b, int bs, uint8_t* d, int ds, int amount) {
  uint32_t k = static_cast<uint32_t>(std::clamp(amount, 0, 255));
  // The weights total 256, as the fast path of MixBytes requires. Amount 255 gives 256 and 0,
  // exactly a; amount 0 gives 1 and 255.
  return Run(h, CrossfadeP<uint8_t, 1, 1>{{w, a, as, b, bs, d, ds}, k + 1, 255 - k, 8});
}

int Crossfade16(int w, int h, const uint16_t* a, int as, const uint16_t* b, int bs, uint16_t* d, int ds,
                uint16_t amount) {
  // The parameter's type already limits amount to 0..65535, so no clamp is needed, and 1u makes
  // the sum unsigned.
  return Run(h, CrossfadeP<uint16_t, 1, 1>{{w, a, as, b, bs, d, ds}, amount + 1u, 65535u - amount, 16});
}

int CrossfadeARGB(int w, int h, const uint32_t* a, int as, const uint32_t* b, int bs, uint32_t* d, int ds,
                  int amount) {
  uint32_t wa = static_cast<uint32_t>(std::clamp(amount, 0, 255)) + 1;
  return Run(h, CrossfadeP<uint32_t, 4, 0>{{w, a, as, b, bs, d, ds}, wa, 256 - wa, 8});
}

int CrossfadeARGB64(int w, int h, const uint16_t* a, int as, const uint16_t* b, int bs, uint16_t* d, int ds,
                    int amount) {
  uint32_t wa = static_cast<uint32_t>(std::clamp(amount, 0, 65535)) + 1;
  return Run(h, CrossfadeP<uint16_t, 1, 4>{{w, a, as, b, bs, d, ds}, wa, 65536 - wa, 16});
}

int MixAroundPivot8(int w, int h, const uint8_t* a, int as, const uint8_t* b, int bs, uint8_t* d, int ds, int wa,
                    int wb, int pivot) {
  return Run(h, PivotP<uint8_t, 255>{{w, a, as, b, bs, d, ds}, wa, wb, pivot});
}

int MixAroundPivot16(int w, int h, const uint16_t* a, int as, const uint16_t* b, int bs, uint16_t* d, int ds, int wa,
                     int wb, int pivot) {
  return Run(h, PivotP<uint16_t, 65535>{{w, a, as, b, bs, d, ds}, wa, wb, pivot});
}

int MixAroundPivot16x8(int w, int h, const uint16_t* a, int as, const uint8_t* b, int bs, uint16_t* d, int ds,
                       int wa, int wb, int pivotB, int pivotA, int limit) {
  return Run(h, Pivot16x8P{{w, a, as, b, bs, d, ds}, wa, wb, pivotB, pivotA, limit});
}

int ModulateAroundPivot16x8(int w, int h, const uint16_t* a, int as, const uint8_t* b, int bs, uint16_t* d, int ds,
                            int reflect, int base, int pivotB, int pivotA, int limit) {
  return Run(h, Modulate16x8P{{w, a, as, b, bs, d, ds}, reflect, base, pivotB, pivotA, limit});
}

int Lookup8(int w, int h, int ss, const uint8_t* s, int ds, uint8_t* d, const uint8_t* table) {
  // The parameters put each stride before its pointer, while the struct has the pointer first.
  return Run(h, Lookup8P{w, s, ss, d, ds, table});
}

int WrapLookup16(int w, int h, int ss, const uint16_t* s, int ds, uint16_t* d, const uint16_t* table, uint16_t bias,
                 uint16_t mask) {
  // Dropping bit 15 of the mask keeps the index within 0..32767. Reading bias as signed changes
  // neither the index nor the stored value, since both depend only on low bits.
  return Run(h, WrapLookup16P{w, s, ss, d, ds, table, static_cast<int16_t>(bias), mask & 0x7FFF});
}
