#include "mapfx/core/image/displace_rows.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "mapfx/core/image/image_rows.h"
#include "mapfx/core/image/sampled.h"
#include "mapfx/core/kernels/bands.h"
#include "platform/imaging/simd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fxdisplace {
namespace {

constexpr int64_t kPosLimit = int64_t{1} << 29;  // keeps sampler positions far from int32 overflow
constexpr int kBlockColumns = 256;               // a multiple of 8
constexpr int kStripRows = 16;                   // rows the workers take at a time

int32_t Pos(int64_t v) { return static_cast<int32_t>(fxpix::Clamp(v, -kPosLimit, kPosLimit)); }

bool Within(int64_t v, int64_t limit) { return v > -limit && v < limit; }

// Sample lists in sixteenths of D per level (two-sided and one-sided).
constexpr int kTwoSided[5][16] = {{-16, 16},
                                  {-8, 8},
                                  {-12, 4, -4, 12},
                                  {-10, 6, -2, 14, -14, 2, -6, 10},
                                  {-11, 5, -3, 13, -15, 1, -7, 9, -9, 7, -1, 15, -13, 3, -5, 11}};
constexpr int kTwoSidedCount[5] = {2, 2, 4, 8, 16};
constexpr int kTwoSidedE[5] = {84, 52, 28, 15, 8};
constexpr int kOneSided[5][8] = {{16}, {8}, {4, 12}, {2, 10, 6, 14}, {1, 9, 5, 13, 3, 11, 7, 15}};
constexpr int kOneSidedCount[5] = {1, 1, 2, 4, 8};
constexpr int kOneSidedE[5] = {128, 84, 52, 28, 15};

// k sixteenths of D as the sum of the halves, quarters, eighths and sixteenths.
int64_t Part(int k, int64_t d) {
  int64_t h = d >> 1, q = d >> 2, e = q >> 1, s = q >> 2;
  int a = k < 0 ? -k : k;
  int64_t v = a == 16 ? d : ((a & 8) ? h : 0) + ((a & 4) ? q : 0) + ((a & 2) ? e : 0) + ((a & 1) ? s : 0);
  return k < 0 ? -v : v;
}

// Levels 1..5 of a smear by D: more samples the longer D is.
int SmearLevel(int64_t dx, int64_t dy, int maxLevel) {
  int level = 1;
  if (std::abs(dx) > 65536 || std::abs(dy) > 65536) {
    int64_t hx = std::abs(dx >> 1), hy = std::abs(dy >> 1);
    level = 2;
    if (hx > 0x20000 || hy > 0x20000) level = 3;
    if (level == 3 && (hx > 0x40000 || hy > 0x40000)) level = 4;
    if (level == 4 && (hx > 0x80000 || hy > 0x80000)) level = 5;
  }
  return std::min(level, maxLevel);
}

// The displacement of pixel (j, i) in 16.16, and whether it smears.
struct Step {
  int64_t dx, dy;
};

Step StepAt(const Job& a, int i, int j, bool smear, bool inverseMask) {
  int64_t X, Y;
  if (a.mapBytes == 2) {
    X = fxpix::MapRow<const int16_t>(*a.mapX, i)[j];
    Y = fxpix::MapRow<const int16_t>(*a.mapY, i)[j];
  } else {
    X = fxpix::MapRow<const uint8_t>(*a.mapX, i)[j] + a.offX;
    Y = fxpix::MapRow<const uint8_t>(*a.mapY, i)[j] + a.offY;
  }
  if (a.mask) {
    int64_t m = fxpix::MapRow<const uint8_t>(*a.mask, i)[j];
    if (inverseMask) {
      X = ((127 - m) * X) >> 6;
      Y = ((127 - m) * Y) >> 6;
    } else {
      X = (m * X) >> 8;
      Y = (m * Y) >> 8;
    }
  }
  const int64_t scale = smear ? 4 : 1;
  return {fxpix::Clamp(scale * X * a.kx, -kPosLimit, kPosLimit), fxpix::Clamp(scale * Y * a.ky, -kPosLimit, kPosLimit)};
}

// Smearing forms: two-sided up to level 5 on colour, 4 on gray; 8-bit maps sample once.
bool Smears(const Job& a) { return a.mapBytes == 2 && (a.form != Form::Plain || a.src->nChannels == 1); }
bool InverseMask(const Job& a) { return a.form == Form::Plain && a.src->nChannels == 4 && a.mapBytes == 2; }
int MaxLevel(const Job& a) { return a.form == Form::OneSided || a.src->nChannels == 4 ? 5 : 4; }

// ---------------------------------------------------------------- the plain loop

// The source as the sampler reads it: 8-bit or 16-bit colour, or 8-bit gray.
struct Source {
  const IplImage* h;
  int maxX, maxY;
  int bytes, channels;
  void Sample(int32_t x, int32_t y, int64_t* px) const { fxpix::SamplePixel(*h, maxX, maxY, x, y, px); }
  void Mix(const int64_t* a, const int64_t* b, int64_t* out) const {
    for (int c = 0; c < channels; ++c)
      out[c] = bytes == 1 ? (127 * a[c] + 129 * b[c]) >> 8 : (32767 * a[c] + 32769 * b[c]) >> 16;
  }
};

// Smear of pixel P by D into `out`.
void Smear(const Source& src, bool twoSided, int maxLevel, int64_t px, int64_t py, int64_t dx, int64_t dy,
           int64_t* out) {
  const int level = SmearLevel(dx, dy, maxLevel);
  int64_t f[4] = {0, 0, 0, 0};
  for (int l = 0; l < level; ++l) {
    const int* list = twoSided ? kTwoSided[l] : kOneSided[l];
    int n = twoSided ? kTwoSidedCount[l] : kOneSidedCount[l];
    int64_t v[16][4];
    for (int i = 0; i < n; ++i) src.Sample(Pos(px + Part(list[i], dx)), Pos(py + Part(list[i], dy)), v[i]);
    for (; n > 1; n /= 2)
      for (int i = 0; i < n / 2; ++i) src.Mix(v[2 * i], v[2 * i + 1], v[i]);
    if (l == 0) std::copy(v[0], v[0] + 4, f);
    else src.Mix(v[0], f, f);
  }
  int e = twoSided ? kTwoSidedE[level - 1] : kOneSidedE[level - 1];
  int64_t s[4];
  src.Sample(Pos(px), Pos(py), s);
  for (int c = 0; c < src.channels; ++c)
    out[c] = src.bytes == 1 ? (f[c] * (255 - e) + s[c] * (e + 1)) >> 8
                            : (f[c] * (65535 - 256 * e) + s[c] * (256 * e + 1)) >> 16;
}

// ---------------------------------------------------------------- the fast loop

#if defined(__SSE2__)

// Lane weights of a fraction f (0..256): 256 - f in the low half, f in the high half.
struct alignas(16) LaneWeights {
  int16_t w[8];
};

constexpr LaneWeights WeightsOf(int f) {
  const auto a = static_cast<int16_t>(256 - f), b = static_cast<int16_t>(f);
  return {{a, a, a, a, b, b, b, b}};
}

constexpr auto kFractionWeights = [] {
  struct Table {
    LaneWeights row[256];
  } t{};
  for (int f = 0; f < 256; ++f) t.row[f] = WeightsOf(f);
  return t;
}();

inline __m128i FractionWeights(int f) { return _mm_load_si128(reinterpret_cast<const __m128i*>(&kFractionWeights.row[f])); }

// An 8-bit colour source: one bilinear sample as four 16-bit lanes (the low
// half of the register), as SampleBilinearARGB computes it.
struct Colour8 {
  const uint8_t* base;
  ptrdiff_t step;
  int maxX, maxY;

  static __m128i Load(const uint8_t* p) {
    int v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
  }

  __m128i Sample(int32_t x, int32_t y) const {
    // Integer part by truncation, held to 0..max; an 8-bit fraction from bits 8-15.
    const int xi = x < 0 ? 0 : std::min(x >> 16, maxX), yi = y < 0 ? 0 : std::min(y >> 16, maxY);
    const int x1 = xi < maxX ? xi + 1 : maxX, y1 = yi < maxY ? yi + 1 : maxY;
    const uint8_t* r0 = base + yi * step;
    const uint8_t* r1 = base + y1 * step;
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi32(Load(r0 + 4 * xi), Load(r0 + 4 * x1)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_unpacklo_epi32(Load(r1 + 4 * xi), Load(r1 + 4 * x1)), zero);
    // Weights up to 256 on samples below 256: every product and sum fits 16 bits.
    const __m128i wx = FractionWeights((x >> 8) & 0xFF), wy = FractionWeights((y >> 8) & 0xFF);
    const __m128i t = _mm_mullo_epi16(top, wx), b = _mm_mullo_epi16(bottom, wx);
    const __m128i rows = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(t, b), _mm_unpackhi_epi64(t, b)), 8);
    const __m128i v = _mm_mullo_epi16(rows, wy);
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_si128(v, 8)), 8);
  }

  // The same for 0 <= x < maxX x 65536 and 0 <= y < maxY x 65536, where
  // nothing is clamped and the second column and row follow the first.
  __m128i SampleInside(int32_t x, int32_t y) const {
    const __m128i v = RowsInside(x, y);
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_si128(v, 8)), 8);
  }

  // SampleInside of two positions as the low and the high half.
  __m128i SampleInsidePair(int32_t xa, int32_t ya, int32_t xb, int32_t yb) const {
    const __m128i a = RowsInside(xa, ya), b = RowsInside(xb, yb);
    return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)), 8);
  }

  // The two rows of a sample across, each weighted by its share down.
  __m128i RowsInside(int32_t x, int32_t y) const {
    const uint8_t* r0 = base + (y >> 16) * step + 4 * (x >> 16);
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + step)), zero);
    const __m128i wx = FractionWeights((x >> 8) & 0xFF), wy = FractionWeights((y >> 8) & 0xFF);
    const __m128i t = _mm_mullo_epi16(top, wx), b = _mm_mullo_epi16(bottom, wx);
    const __m128i rows = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(t, b), _mm_unpackhi_epi64(t, b)), 8);
    return _mm_mullo_epi16(rows, wy);
  }
};

// (wa a + wb b) >> 8 per lane, wa + wb = 256: the weights are the halves of `w`.
inline __m128i Blend(__m128i a, __m128i b, __m128i w) {
  const __m128i v = _mm_mullo_epi16(_mm_unpacklo_epi64(a, b), w);
  return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_si128(v, 8)), 8);
}

// Blend of the halves of a and of the halves of b: the low and the high half.
inline __m128i BlendHalves(__m128i a, __m128i b, __m128i w) {
  const __m128i va = _mm_mullo_epi16(a, w), vb = _mm_mullo_epi16(b, w);
  return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(va, vb), _mm_unpackhi_epi64(va, vb)), 8);
}

inline __m128i Weights(int wa, int wb) {
  const short a = static_cast<short>(wa), b = static_cast<short>(wb);
  return _mm_set_epi16(b, b, b, b, a, a, a, a);
}

// D with its half, quarter, eighth and sixteenth (arithmetic shifts).
struct Sixteenths {
  int64_t d, h, q, e, s;
  explicit Sixteenths(int64_t v) : d(v), h(v >> 1), q(v >> 2), e((v >> 2) >> 1), s((v >> 2) >> 2) {}
};

// Part(K, d) with K known.
template <int K>
inline int64_t PartOf(const Sixteenths& p) {
  constexpr int a = K < 0 ? -K : K;
  const int64_t v =
      a == 16 ? p.d : ((a & 8) ? p.h : 0) + ((a & 4) ? p.q : 0) + ((a & 2) ? p.e : 0) + ((a & 1) ? p.s : 0);
  return K < 0 ? -v : v;
}

template <bool TwoSided, int L>
constexpr int ListEntry(int s) {
  return TwoSided ? kTwoSided[L][s] : kOneSided[L][s];
}

// The mixed samples of level L: its list's samples paired down in order,
// two pairs a register (samples 2P and 2P + 1 as the halves of pair P).
template <bool TwoSided, int L, typename Sample, typename Pair, size_t... P>
inline __m128i LevelSamples(const Sample& sample, const Pair& pair, int64_t px, int64_t py, const Sixteenths& dx,
                            const Sixteenths& dy, std::index_sequence<P...>) {
  constexpr int n = TwoSided ? kTwoSidedCount[L] : kOneSidedCount[L];
  if constexpr (n == 1) {
    return sample(px + PartOf<ListEntry<TwoSided, L>(0)>(dx), py + PartOf<ListEntry<TwoSided, L>(0)>(dy));
  } else {
    const __m128i mix = Weights(127, 129);
    __m128i v[n / 2] = {pair(px + PartOf<ListEntry<TwoSided, L>(2 * P)>(dx),
                             py + PartOf<ListEntry<TwoSided, L>(2 * P)>(dy),
                             px + PartOf<ListEntry<TwoSided, L>(2 * P + 1)>(dx),
                             py + PartOf<ListEntry<TwoSided, L>(2 * P + 1)>(dy))...};
#pragma GCC unroll 16
    for (int m = n / 2; m > 1; m /= 2)
#pragma GCC unroll 8
      for (int s = 0; s < m / 2; ++s) v[s] = BlendHalves(v[2 * s], v[2 * s + 1], mix);
    const __m128i last = _mm_mullo_epi16(v[0], mix);
    return _mm_srli_epi16(_mm_add_epi16(last, _mm_srli_si128(last, 8)), 8);
  }
}

template <bool TwoSided, int L, typename Sample, typename Pair>
inline __m128i Level(const Sample& sample, const Pair& pair, int64_t px, int64_t py, const Sixteenths& dx,
                     const Sixteenths& dy) {
  constexpr int n = TwoSided ? kTwoSidedCount[L] : kOneSidedCount[L];
  return LevelSamples<TwoSided, L>(sample, pair, px, py, dx, dy, std::make_index_sequence<n / 2>());
}

// The smear of pixel P by D; Inside: every sample position lies where
// SampleInside may read.
template <bool Inside, bool TwoSided>
__m128i SmearPixel(const Colour8& src, int level, int64_t px, int64_t py, const Sixteenths& dx, const Sixteenths& dy) {
  const __m128i mix = Weights(127, 129);
  auto sample = [&](int64_t x, int64_t y) {
    return Inside ? src.SampleInside(static_cast<int32_t>(x), static_cast<int32_t>(y)) : src.Sample(Pos(x), Pos(y));
  };
  auto pair = [&](int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
    return Inside ? src.SampleInsidePair(static_cast<int32_t>(xa), static_cast<int32_t>(ya), static_cast<int32_t>(xb),
                                         static_cast<int32_t>(yb))
                  : _mm_unpacklo_epi64(src.Sample(Pos(xa), Pos(ya)), src.Sample(Pos(xb), Pos(yb)));
  };
  __m128i f = Level<TwoSided, 0>(sample, pair, px, py, dx, dy);
  if (level > 1) f = Blend(Level<TwoSided, 1>(sample, pair, px, py, dx, dy), f, mix);
  if (level > 2) f = Blend(Level<TwoSided, 2>(sample, pair, px, py, dx, dy), f, mix);
  if (level > 3) f = Blend(Level<TwoSided, 3>(sample, pair, px, py, dx, dy), f, mix);
  if (level > 4) f = Blend(Level<TwoSided, 4>(sample, pair, px, py, dx, dy), f, mix);
  const int e = TwoSided ? kTwoSidedE[level - 1] : kOneSidedE[level - 1];
  return Blend(f, sample(px, py), Weights(255 - e, e + 1));
}

// ---------------------------------------------------------------- the 256-bit levels

// The levels of four, eight or sixteen samples with every position inside,
// two samples a 128-bit half. Each level's slots run quad by quad, quad k
// holding samples 2k, 2k + n/2, 2k + 1 and 2k + 1 + n/2 of its list: its
// samples land as [2k | 2k + 1] in the low half and [2k + n/2 | 2k + 1 + n/2]
// in the high one, so every pairing of the list's tree stays within a half.

// Per slot: which of D's parts its sixteenths take (all bits where taken)
// and its sign.
struct alignas(32) SlotParts {
  int32_t d[16], h[16], q[16], e[16], s[16], neg[16];
};

// The 32-bit lane of slot m among the lanes of its eight: the slots of a
// pair (2p, 2p + 1) sit in lane p of the low and of the high 128 bits.
constexpr int LaneOf(int m) { return (m & ~7) + ((m & 7) >> 1) + ((m & 1) << 2); }

// Slot m takes sixteenths k[m].
constexpr SlotParts SlotPartsFrom(const int* k, int n) {
  SlotParts t{};
  for (int slot = 0; slot < n; ++slot) {
    const int v = k[slot], a = v < 0 ? -v : v, lane = LaneOf(slot);
    t.d[lane] = a == 16 ? -1 : 0;
    t.h[lane] = (a & 8) ? -1 : 0;
    t.q[lane] = (a & 4) ? -1 : 0;
    t.e[lane] = (a & 2) ? -1 : 0;
    t.s[lane] = (a & 1) ? -1 : 0;
    t.neg[lane] = v < 0 ? -1 : 0;
  }
  return t;
}

template <bool TwoSided, int L>
constexpr SlotParts SlotPartsOf() {
  constexpr int n = TwoSided ? kTwoSidedCount[L] : kOneSidedCount[L];
  int k[16] = {};
  for (int q = 0; q < n / 4; ++q) {
    const int order[4] = {2 * q, 2 * q + n / 2, 2 * q + 1, 2 * q + 1 + n / 2};
    for (int m = 0; m < 4; ++m) k[4 * q + m] = ListEntry<TwoSided, L>(order[m]);
  }
  return SlotPartsFrom(k, n);
}

// The first levels as one quad: two-sided, level 1 in the low half and
// level 2 in the high one; one-sided, [level 2 | level 1] low and level 3
// high. Mixing each half's pair and then the high result with the low one
// gives the smear after those levels.
constexpr int kTwoSidedHead[4] = {kTwoSided[0][0], kTwoSided[1][0], kTwoSided[0][1], kTwoSided[1][1]};
constexpr int kOneSidedHead[4] = {kOneSided[1][0], kOneSided[2][0], kOneSided[0][0], kOneSided[2][1]};
template <bool TwoSided>
inline constexpr SlotParts kHeadParts = SlotPartsFrom(TwoSided ? kTwoSidedHead : kOneSidedHead, 4);

template <bool TwoSided, int L>
inline constexpr SlotParts kSlotParts = SlotPartsOf<TwoSided, L>();

// D's parts in every 32-bit lane (inside, |D| and every position fit).
struct WideParts {
  __m256i d, h, q, e, s;
  FXI_WIDE explicit WideParts(const Sixteenths& p)
      : d(_mm256_set1_epi32(static_cast<int32_t>(p.d))),
        h(_mm256_set1_epi32(static_cast<int32_t>(p.h))),
        q(_mm256_set1_epi32(static_cast<int32_t>(p.q))),
        e(_mm256_set1_epi32(static_cast<int32_t>(p.e))),
        s(_mm256_set1_epi32(static_cast<int32_t>(p.s))) {}
};

// Part(K, D) of slots at..at+7.
FXI_WIDE [[gnu::always_inline]] inline __m256i Load8(const int32_t* p) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
}

FXI_WIDE [[gnu::always_inline]] inline __m256i SlotPart(const SlotParts& t, int at, const WideParts& p) {
  __m256i v = _mm256_and_si256(Load8(t.d + at), p.d);
  v = _mm256_add_epi32(v, _mm256_and_si256(Load8(t.h + at), p.h));
  v = _mm256_add_epi32(v, _mm256_and_si256(Load8(t.q + at), p.q));
  v = _mm256_add_epi32(v, _mm256_and_si256(Load8(t.e + at), p.e));
  v = _mm256_add_epi32(v, _mm256_and_si256(Load8(t.s + at), p.s));
  const __m256i neg = Load8(t.neg + at);
  return _mm256_sub_epi32(_mm256_xor_si256(v, neg), neg);
}

// The weights of a fraction f side by side: 256 - f in the low and f in the
// high 16 bits of each 32-bit lane, rows as long as kFractionWeights' rows.
constexpr auto kFractionPairs = [] {
  struct Table {
    LaneWeights row[256];
  } t{};
  for (int f = 0; f < 256; ++f)
    for (int k = 0; k < 4; ++k) {
      t.row[f].w[2 * k] = static_cast<int16_t>(256 - f);
      t.row[f].w[2 * k + 1] = static_cast<int16_t>(f);
    }
  return t;
}();

// The two weight rows at byte offsets a and b of a fraction table as the low and the high half.
FXI_WIDE [[gnu::always_inline]] inline __m256i WeightRows(int a, int b, const void* table = &kFractionWeights) {
  const uint8_t* rows = static_cast<const uint8_t*>(table);
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(rows + a))),
                                 _mm_load_si128(reinterpret_cast<const __m128i*>(rows + b)), 1);
}

FXI_WIDE [[gnu::always_inline]] inline int Pixel32(const uint8_t* p) {
  int v;
  std::memcpy(&v, p, 4);
  return v;
}

// Pixels a, b (the low half) and c, d (the high half), widened to 16 bits.
FXI_WIDE [[gnu::always_inline]] inline __m256i PixelQuad(const uint8_t* a, const uint8_t* b, const uint8_t* c,
                                                         const uint8_t* d) {
  __m128i v = _mm_cvtsi32_si128(Pixel32(a));
  v = _mm_insert_epi32(v, Pixel32(b), 1);
  v = _mm_insert_epi32(v, Pixel32(c), 2);
  return _mm256_cvtepu8_epi16(_mm_insert_epi32(v, Pixel32(d), 3));
}

FXI_WIDE [[gnu::always_inline]] inline void Store8(int32_t* p, __m256i v) {
  _mm256_store_si256(reinterpret_cast<__m256i*>(p), v);
}

// Per lane: the byte offsets of its four pixels (top-left, top-right,
// bottom-left, bottom-right; inside, the top-left one only) and of its
// fractions' weight rows (inside, the positions themselves).
struct alignas(32) Slots {
  int32_t p00[16], p01[16], p10[16], p11[16], fx[16], fy[16];
};

// Slots at..at+7 of positions x, y (within the 32-bit range), held to the
// position limit and clamped as Colour8::Sample clamps them.
FXI_WIDE [[gnu::always_inline]] inline void ClampedOffsets(const Colour8& src, __m256i x, __m256i y, int at,
                                                           Slots& o) {
  const __m256i step = _mm256_set1_epi32(static_cast<int32_t>(src.step)), rowBytes = _mm256_set1_epi32(0xFF0);
  const __m256i top = _mm256_set1_epi32(static_cast<int32_t>(kPosLimit)),
                bottom = _mm256_set1_epi32(static_cast<int32_t>(-kPosLimit));
  const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1);
  const __m256i maxX = _mm256_set1_epi32(src.maxX), maxY = _mm256_set1_epi32(src.maxY);
  x = _mm256_min_epi32(_mm256_max_epi32(x, bottom), top);
  y = _mm256_min_epi32(_mm256_max_epi32(y, bottom), top);
  const __m256i x0 = _mm256_max_epi32(_mm256_min_epi32(_mm256_srai_epi32(x, 16), maxX), zero);
  const __m256i y0 = _mm256_max_epi32(_mm256_min_epi32(_mm256_srai_epi32(y, 16), maxY), zero);
  const __m256i c0 = _mm256_slli_epi32(x0, 2);
  const __m256i c1 = _mm256_slli_epi32(_mm256_min_epi32(_mm256_add_epi32(x0, one), maxX), 2);
  const __m256i r0 = _mm256_mullo_epi32(y0, step);
  const __m256i r1 = _mm256_mullo_epi32(_mm256_min_epi32(_mm256_add_epi32(y0, one), maxY), step);
  Store8(o.p00 + at, _mm256_add_epi32(r0, c0));
  Store8(o.p01 + at, _mm256_add_epi32(r0, c1));
  Store8(o.p10 + at, _mm256_add_epi32(r1, c0));
  Store8(o.p11 + at, _mm256_add_epi32(r1, c1));
  Store8(o.fx + at, _mm256_and_si256(_mm256_srli_epi32(x, 4), rowBytes));
  Store8(o.fy + at, _mm256_and_si256(_mm256_srli_epi32(y, 4), rowBytes));
}

// Slots at..at+7 of table t for pixel P, clamped as Colour8::Sample clamps
// where not Inside.
template <bool Inside>
FXI_WIDE [[gnu::always_inline]] inline void SlotOffsets(const Colour8& src, const SlotParts& t, int at, int32_t px,
                                                        int32_t py, const WideParts& dx, const WideParts& dy,
                                                        Slots& o) {
  const __m256i x = _mm256_add_epi32(_mm256_set1_epi32(px), SlotPart(t, at, dx));
  const __m256i y = _mm256_add_epi32(_mm256_set1_epi32(py), SlotPart(t, at, dy));
  if constexpr (Inside) {
    const __m256i step = _mm256_set1_epi32(static_cast<int32_t>(src.step));
    Store8(o.p00 + at, _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(y, 16), step),
                                        _mm256_slli_epi32(_mm256_srai_epi32(x, 16), 2)));
    Store8(o.fx + at, x);
    Store8(o.fy + at, y);
  } else {
    ClampedOffsets(src, x, y, at, o);
  }
}

// Colour8::Sample's rows of lanes a and b as the low and the high half,
// each weighted by its share down.
FXI_WIDE [[gnu::always_inline]] inline __m256i RowsWide(const Colour8& src, const Slots& o, int a, int b) {
  const __m256i top = PixelQuad(src.base + o.p00[a], src.base + o.p01[a], src.base + o.p00[b], src.base + o.p01[b]);
  const __m256i bottom =
      PixelQuad(src.base + o.p10[a], src.base + o.p11[a], src.base + o.p10[b], src.base + o.p11[b]);
  const __m256i wx = WeightRows(o.fx[a], o.fx[b]), wy = WeightRows(o.fy[a], o.fy[b]);
  const __m256i tw = _mm256_mullo_epi16(top, wx), bw = _mm256_mullo_epi16(bottom, wx);
  const __m256i across =
      _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(tw, bw), _mm256_unpackhi_epi64(tw, bw)), 8);
  return _mm256_mullo_epi16(across, wy);
}

// The low 64 bits of a and of b (two pixels each) as the low and the high
// half, widened to 16 bits with each channel's two samples side by side.
FXI_WIDE [[gnu::always_inline]] inline __m256i ByChannel(__m128i a, __m128i b) {
  const __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
  const __m256i order = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,
                                         0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  return _mm256_shuffle_epi8(v, order);
}

FXI_WIDE [[gnu::always_inline]] inline __m256i PixelPairsByChannel(const uint8_t* a, const uint8_t* b) {
  return ByChannel(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
}

// The pixels at a and at b as one 64-bit pair.
FXI_WIDE [[gnu::always_inline]] inline __m128i PixelPair(const uint8_t* a, const uint8_t* b) {
  return _mm_insert_epi32(_mm_cvtsi32_si128(Pixel32(a)), Pixel32(b), 1);
}

// Both steps of a sample pair by multiply-add: each row's result below 256,
// the top one in the low and the bottom one in the high 16 bits, then the
// rows weighted down; before the last shift.
FXI_WIDE [[gnu::always_inline]] inline __m256i MixedRows(__m256i top, __m256i bottom, __m256i wx, __m256i wy) {
  const __m256i t = _mm256_madd_epi16(top, wx), b = _mm256_madd_epi16(bottom, wx);
  return _mm256_madd_epi16(_mm256_blend_epi16(_mm256_srli_epi32(t, 8), _mm256_slli_epi32(b, 8), 0xAA), wy);
}

// The weights 256 - f (low 16 bits) and f (high 16 bits) in every 32-bit
// lane, of the fraction f (bits 8-15) of position a of the eight in v in the
// low half and of position a + 4 in the high one: ~f + 257 = 256 - f.
FXI_WIDE [[gnu::always_inline]] inline __m256i FractionPairs(__m256i v, int a) {
  const __m256i f = _mm256_shuffle_epi8(v, _mm256_set1_epi16(static_cast<short>(0x8000 | (4 * a + 1))));
  return _mm256_add_epi16(_mm256_xor_si256(f, _mm256_set1_epi32(0xFFFF)), _mm256_set1_epi32(257));
}

// Colour8::SampleInside of lanes a and a + 4 before its last shift, as
// 32-bit lanes of the low and the high half: each step's products and sums
// as the 16-bit lanes of Colour8::RowsInside hold them (none reaches 65536).
FXI_WIDE [[gnu::always_inline]] inline __m256i SamplesInside(const Colour8& src, const Slots& o, int a) {
  const uint8_t* pa = src.base + o.p00[a];
  const uint8_t* pb = src.base + o.p00[a + 4];
  const __m256i wx = FractionPairs(Load8(o.fx + (a & ~7)), a & 3), wy = FractionPairs(Load8(o.fy + (a & ~7)), a & 3);
  return MixedRows(PixelPairsByChannel(pa, pb), PixelPairsByChannel(pa + src.step, pb + src.step), wx, wy);
}

// The same of Colour8::Sample, lanes a and b clamped as ClampedOffsets gives them.
FXI_WIDE [[gnu::always_inline]] inline __m256i SamplesClamped(const Colour8& src, const Slots& o, int a, int b) {
  const uint8_t* p = src.base;
  const __m256i top = ByChannel(PixelPair(p + o.p00[a], p + o.p01[a]), PixelPair(p + o.p00[b], p + o.p01[b]));
  const __m256i bottom = ByChannel(PixelPair(p + o.p10[a], p + o.p11[a]), PixelPair(p + o.p10[b], p + o.p11[b]));
  return MixedRows(top, bottom, WeightRows(o.fx[a], o.fx[b], &kFractionPairs),
                   WeightRows(o.fy[a], o.fy[b], &kFractionPairs));
}

// The samples of slots s..s+3 as [s | s + 2] in the low half and [s + 1 | s + 3] in the high one.
template <bool Inside>
FXI_WIDE [[gnu::always_inline]] inline __m256i QuadAt(const Colour8& src, const Slots& o, int s) {
  __m256i ac, bd;
  if constexpr (Inside) {
    ac = SamplesInside(src, o, LaneOf(s));
    bd = SamplesInside(src, o, LaneOf(s + 2));
  } else {
    ac = SamplesClamped(src, o, LaneOf(s), LaneOf(s + 1));
    bd = SamplesClamped(src, o, LaneOf(s + 2), LaneOf(s + 3));
  }
  return _mm256_srli_epi16(_mm256_packus_epi32(ac, bd), 8);
}

// One mixing step of the tree on two registers: the halves of each 64-bit
// pair mixed, a's in the low and b's in the high 64 bits of each half.
FXI_WIDE [[gnu::always_inline]] inline __m256i MixPairs(__m256i a, __m256i b, __m256i w) {
  const __m256i va = _mm256_mullo_epi16(a, w), vb = _mm256_mullo_epi16(b, w);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_unpacklo_epi64(va, vb), _mm256_unpackhi_epi64(va, vb)), 8);
}

// The pair of each half mixed, in the low 64 bits of each half.
FXI_WIDE [[gnu::always_inline]] inline __m256i MixHalves(__m256i v, __m256i w) {
  const __m256i x = _mm256_mullo_epi16(v, w);
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_bsrli_epi128(x, 8)), 8);
}

// Level L's mixed samples, as LevelSamples gives them.
template <bool TwoSided, int L, bool Inside>
FXI_WIDE inline __m128i WideLevel(const Colour8& src, int32_t px, int32_t py, const WideParts& dx,
                                  const WideParts& dy) {
  constexpr int n = TwoSided ? kTwoSidedCount[L] : kOneSidedCount[L];
  static_assert(n >= 4);
  Slots o;
  for (int k = 0; k < n; k += 8) SlotOffsets<Inside>(src, kSlotParts<TwoSided, L>, k, px, py, dx, dy, o);
  const __m256i mix = _mm256_broadcastsi128_si256(Weights(127, 129));
  __m256i v[n / 4];
#pragma GCC unroll 4
  for (int k = 0; k < n / 4; ++k) v[k] = QuadAt<Inside>(src, o, 4 * k);
#pragma GCC unroll 4
  for (int m = n / 4; m > 1; m /= 2)
#pragma GCC unroll 4
    for (int k = 0; k < m / 2; ++k) v[k] = MixPairs(v[2 * k], v[2 * k + 1], mix);
  // The last two steps: each half's pair, then the two halves' results.
  const __m256i halves = MixHalves(v[0], mix);
  return Blend(_mm256_castsi256_si128(halves), _mm256_extracti128_si256(halves, 1), Weights(127, 129));
}

// SmearPixel<Inside, TwoSided> on 256-bit vectors, for levels from 3
// (two-sided) or 4 (one-sided); positions and D within the 32-bit range.
template <bool Inside, bool TwoSided>
FXI_WIDE __m128i SmearPixelWide(const Colour8& src, int level, int64_t px64, int64_t py64, const Sixteenths& dx,
                                const Sixteenths& dy) {
  const int32_t px = static_cast<int32_t>(px64), py = static_cast<int32_t>(py64);
  const __m128i mix = Weights(127, 129);
  const WideParts wx(dx), wy(dy);
  Slots o;
  SlotOffsets<Inside>(src, kHeadParts<TwoSided>, 0, px, py, wx, wy, o);
  const __m256i head = MixHalves(QuadAt<Inside>(src, o, 0), _mm256_broadcastsi128_si256(mix));
  __m128i f = Blend(_mm256_extracti128_si256(head, 1), _mm256_castsi256_si128(head), mix);
  if constexpr (TwoSided) f = Blend(WideLevel<TwoSided, 2, Inside>(src, px, py, wx, wy), f, mix);
  if (level > 3) f = Blend(WideLevel<TwoSided, 3, Inside>(src, px, py, wx, wy), f, mix);
  if (level > 4) f = Blend(WideLevel<TwoSided, 4, Inside>(src, px, py, wx, wy), f, mix);
  const int e = TwoSided ? kTwoSidedE[level - 1] : kOneSidedE[level - 1];
  return Blend(f, Inside ? src.SampleInside(px, py) : src.Sample(px, py), Weights(255 - e, e + 1));
}

// Map samples j..j+7 of row i as 32-bit lanes: 16-bit, or 8-bit plus off.
FXI_WIDE [[gnu::always_inline]] inline __m256i MapLanes8(int mapBytes, const CFxImage& map, int64_t off, int i, int j) {
  if (mapBytes == 2)
    return _mm256_cvtepi16_epi32(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(fxpix::MapRow<const int16_t>(map, i) + j)));
  const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(fxpix::MapRow<const uint8_t>(map, i) + j));
  return _mm256_add_epi32(_mm256_cvtepu8_epi32(v), _mm256_set1_epi32(static_cast<int32_t>(off)));
}

FXI_WIDE [[gnu::always_inline]] inline __m256i zeroOf() { return _mm256_setzero_si256(); }

FXI_WIDE [[gnu::always_inline]] inline __m256i Clamp64(__m256i v, __m256i low, __m256i high) {
  v = _mm256_blendv_epi8(v, high, _mm256_cmpgt_epi64(v, high));
  return _mm256_blendv_epi8(v, low, _mm256_cmpgt_epi64(low, v));
}

// Clamp(v x k + base, -kPosLimit, kPosLimit) per lane, the products and
// sums in 64 bits; the bases of the even and of the odd lanes.
FXI_WIDE [[gnu::always_inline]] inline __m256i StepLanes(__m256i v, int32_t k, __m256i evenBase, __m256i oddBase) {
  const __m256i high = _mm256_set1_epi64x(kPosLimit), low = _mm256_set1_epi64x(-kPosLimit), kv = _mm256_set1_epi32(k);
  const __m256i even = Clamp64(_mm256_add_epi64(_mm256_mul_epi32(v, kv), evenBase), low, high);
  const __m256i odd = Clamp64(_mm256_add_epi64(_mm256_mul_epi32(_mm256_srli_epi64(v, 32), kv), oddBase), low, high);
  return _mm256_blend_epi32(even, _mm256_slli_epi64(odd, 32), 0xAA);
}

// Colour8::Sample of positions x, y (pixel order, within the position
// limit) into pixels 0..7 at d.
FXI_WIDE [[gnu::always_inline]] inline void SampleEight(const Colour8& src, __m256i x, __m256i y, uint8_t* d) {
  // Slot s takes pixel order[s]: the samples then pack in pixel order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  Slots o;
  ClampedOffsets(src, _mm256_permutevar8x32_epi32(x, order), _mm256_permutevar8x32_epi32(y, order), 0, o);
  __m256i s[4];
  for (int k = 0; k < 4; ++k) {
    const __m256i v = RowsWide(src, o, 2 * k, 2 * k + 1);
    s[k] = _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_bsrli_epi128(v, 8)), 8);
  }
  const __m256i out = _mm256_packus_epi16(_mm256_unpacklo_epi64(s[0], s[1]), _mm256_unpacklo_epi64(s[2], s[3]));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), out);
}

// Pixels j..j+7 of row i of the plain displacement: StepAt's steps in
// 32-bit lanes (map samples and offsets within 2^20, amounts within 32
// bits), the samples clamped as Colour8::Sample clamps them.
FXI_WIDE void PlainEightWide(const Job& a, const Colour8& src, bool inverseMask, int i, int j, uint8_t* d) {
  __m256i X = MapLanes8(a.mapBytes, *a.mapX, a.offX, i, j), Y = MapLanes8(a.mapBytes, *a.mapY, a.offY, i, j);
  if (a.mask) {
    const __m256i m = _mm256_cvtepu8_epi32(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(fxpix::MapRow<const uint8_t>(*a.mask, i) + j)));
    if (inverseMask) {
      const __m256i w = _mm256_sub_epi32(_mm256_set1_epi32(127), m);
      X = _mm256_srai_epi32(_mm256_mullo_epi32(w, X), 6);
      Y = _mm256_srai_epi32(_mm256_mullo_epi32(w, Y), 6);
    } else {
      X = _mm256_srai_epi32(_mm256_mullo_epi32(m, X), 8);
      Y = _mm256_srai_epi32(_mm256_mullo_epi32(m, Y), 8);
    }
  }
  const __m256i zero = _mm256_setzero_si256();
  const __m256i dx = StepLanes(X, static_cast<int32_t>(a.kx), zero, zero);
  const __m256i dy = StepLanes(Y, static_cast<int32_t>(a.ky), zero, zero);
  const __m256i columns = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i x = _mm256_add_epi32(_mm256_slli_epi32(_mm256_add_epi32(_mm256_set1_epi32(j), columns), 16), dx);
  SampleEight(src, x, _mm256_add_epi32(_mm256_set1_epi32(i * 65536), dy), d + 4 * j);
}

// Rows first..end-1, columns from..to-1.
void Colour8Block(const Job& a, int first, int end, int from, int to) {
  const Colour8 src{reinterpret_cast<const uint8_t*>(a.src->imageData), a.src->widthStep, a.width - 1, a.rows - 1};
  const bool smear = Smears(a), inverseMask = InverseMask(a), twoSided = a.form == Form::TwoSided;
  const int maxLevel = MaxLevel(a);
  // Positions below these (and not negative) sample without clamping; beyond the position limit, never.
  const int64_t endX = int64_t{src.maxX} * 65536, endY = int64_t{src.maxY} * 65536;
  const bool unclamped = endX <= kPosLimit && endY <= kPosLimit;
  // The 256-bit levels hold positions and byte offsets in 32 bits.
  const bool wide =
      fxi::WideVectors() && unclamped && int64_t{a.rows} * std::abs(int64_t{src.step}) < (int64_t{1} << 31);
  const int wideLevel = twoSided ? 3 : 4;  // the first level with a list of four
  const bool plainWide = wide && !smear && Within(a.kx, int64_t{1} << 31) && Within(a.ky, int64_t{1} << 31) &&
                         (a.mapBytes == 2 || (Within(a.offX, int64_t{1} << 20) && Within(a.offY, int64_t{1} << 20)));
  for (int i = first; i < end; ++i) {
    uint8_t* d = fxpix::RowAt<uint8_t>(*a.dst, i);
    const int64_t py = int64_t{i} * 65536;
    int j = from;
    if (plainWide)
      for (; j + 8 <= to; j += 8) PlainEightWide(a, src, inverseMask, i, j, d);
    for (; j < to; ++j) {
      const Step st = StepAt(a, i, j, smear, inverseMask);
      const int64_t px = int64_t{j} * 65536;
      __m128i out;
      if (!smear) {
        const int64_t x = px + st.dx, y = py + st.dy;
        out = unclamped && x >= 0 && x < endX && y >= 0 && y < endY
                  ? src.SampleInside(static_cast<int32_t>(x), static_cast<int32_t>(y))
                  : src.Sample(Pos(x), Pos(y));
      } else {
        // Every part of D lies within |D| + 4 of 0 (each shift floors by less than 1).
        const Sixteenths dx(st.dx), dy(st.dy);
        const int64_t reachX = std::abs(st.dx) + 4, reachY = std::abs(st.dy) + 4;
        const int level = SmearLevel(st.dx, st.dy, maxLevel);
        const bool inside =
            unclamped && px - reachX >= 0 && px + reachX < endX && py - reachY >= 0 && py + reachY < endY;
        if (wide && level >= wideLevel) {
          if (inside)
            out = twoSided ? SmearPixelWide<true, true>(src, level, px, py, dx, dy)
                           : SmearPixelWide<true, false>(src, level, px, py, dx, dy);
          else
            out = twoSided ? SmearPixelWide<false, true>(src, level, px, py, dx, dy)
                           : SmearPixelWide<false, false>(src, level, px, py, dx, dy);
        }
        else if (twoSided)
          out = inside ? SmearPixel<true, true>(src, level, px, py, dx, dy)
                       : SmearPixel<false, true>(src, level, px, py, dx, dy);
        else
          out = inside ? SmearPixel<true, false>(src, level, px, py, dx, dy)
                       : SmearPixel<false, false>(src, level, px, py, dx, dy);
      }
      const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(out, out));
      std::memcpy(d + 4 * j, &packed, 4);
    }
  }
}

// Rows first..end-1 in blocks of columns: a smear's samples lie up to a
// hundred rows apart, and a block's rows of the source stay in the cache
// while its rows run.
void Colour8Rows(const Job& a, int first, int end) {
  for (int from = 0; from < a.width; from += kBlockColumns)
    Colour8Block(a, first, end, from, std::min(a.width, from + kBlockColumns));
}

// ---------------------------------------------------------------- the 256-bit tapered samples

// TearWeight of 8-bit sources per lane, d within 32 bits.
FXI_WIDE [[gnu::always_inline]] inline __m256i TearLanes(__m256i d, uint32_t strength) {
  const __m256i unit = _mm256_set1_epi32(65536);
  const __m256i by = _mm256_set1_epi32(static_cast<int32_t>(strength));
  const __m256i scaled = _mm256_mullo_epi32(_mm256_sub_epi32(d, unit), by);
  const __m256i t = _mm256_min_epu32(_mm256_srli_epi32(scaled, 8), _mm256_set1_epi32(65535));
  const __m256i w = _mm256_add_epi32(_mm256_srli_epi32(t, 9), _mm256_set1_epi32(1));
  return _mm256_and_si256(w, _mm256_cmpgt_epi32(d, unit));
}

// Eight weights (each below 2^16) into w.
FXI_WIDE [[gnu::always_inline]] inline void StoreWeights(uint16_t* w, __m256i v) {
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(v, v), 0x08);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm256_castsi256_si128(packed));
}

// Pixels j..j+7 of row i of the tapered samples of an 8-bit source: the
// positions as TaperPosition gives them (tapers within 2^14, map samples
// with their offsets within 2^15, ox and oy within 2^20, amounts within 32
// bits), the samples, the weights toward the left and the row above, and
// the row's y positions and last x carried on.
FXI_WIDE void TaperEightWide(const TaperJob& a, const Colour8& src, int i, int j, uint8_t* d, uint16_t* toLeft,
                             uint16_t* toAbove, int32_t* above, int64_t& xPrev) {
  __m256i X = MapLanes8(a.mapBytes, *a.mapX, a.offX, i, j), Y = MapLanes8(a.mapBytes, *a.mapY, a.offY, i, j);
  const __m256i columnTaper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a.columnTaper + j));
  X = _mm256_srai_epi32(_mm256_mullo_epi32(columnTaper, X), 8);
  Y = _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_set1_epi32(a.rowTaper[i]), Y), 8);
  if (a.mask) {
    const __m256i m = _mm256_cvtepu8_epi32(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(fxpix::MapRow<const uint8_t>(*a.mask, i) + j)));
    X = _mm256_srai_epi32(_mm256_mullo_epi32(m, X), 8);
    Y = _mm256_srai_epi32(_mm256_mullo_epi32(m, Y), 8);
  }
  X = _mm256_sub_epi32(X, _mm256_set1_epi32(static_cast<int32_t>(a.ox)));
  Y = _mm256_sub_epi32(Y, _mm256_set1_epi32(static_cast<int32_t>(a.oy)));
  const int64_t cx = int64_t{j} * 65536, cy = int64_t{i} * 65536;
  const __m256i evenColumns = _mm256_setr_epi64x(cx, cx + 2 * 65536, cx + 4 * 65536, cx + 6 * 65536);
  const __m256i oddColumns = _mm256_setr_epi64x(cx + 65536, cx + 3 * 65536, cx + 5 * 65536, cx + 7 * 65536);
  const __m256i x = StepLanes(X, static_cast<int32_t>(a.kx), evenColumns, oddColumns);
  const __m256i rowBase = _mm256_set1_epi64x(cy);
  const __m256i y = StepLanes(Y, static_cast<int32_t>(a.ky), rowBase, rowBase);
  SampleEight(src, x, y, d + 4 * j);
  __m256i left = zeroOf(), up = zeroOf();
  if (i > 0) {
    const __m256i before = _mm256_blend_epi32(
        _mm256_permutevar8x32_epi32(x, _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6)),
        _mm256_set1_epi32(static_cast<int32_t>(xPrev)), 1);
    left = TearLanes(_mm256_abs_epi32(_mm256_sub_epi32(x, before)), a.strength);
    up = TearLanes(
        _mm256_abs_epi32(_mm256_sub_epi32(y, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(above + j)))),
        a.strength);
    if (j == 0) {
      left = _mm256_blend_epi32(left, zeroOf(), 1);
      up = _mm256_blend_epi32(up, zeroOf(), 1);
    }
  }
  StoreWeights(toLeft + j, left);
  StoreWeights(toAbove + j, up);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(above + j), y);
  xPrev = _mm256_extract_epi32(x, 7);
}

#endif

// ---------------------------------------------------------------- the tapered form

// Sample position of pixel (j, i), 16.16.
inline void TaperPosition(const TaperJob& a, int i, int j, int64_t& x, int64_t& y) {
  int64_t X, Y;
  if (a.mapBytes == 2) {
    X = (a.columnTaper[j] * int64_t{fxpix::MapRow<const int16_t>(*a.mapX, i)[j]}) >> 8;
    Y = (a.rowTaper[i] * int64_t{fxpix::MapRow<const int16_t>(*a.mapY, i)[j]}) >> 8;
  } else {
    X = (a.columnTaper[j] * (fxpix::MapRow<const uint8_t>(*a.mapX, i)[j] + a.offX)) >> 8;
    Y = (a.rowTaper[i] * (fxpix::MapRow<const uint8_t>(*a.mapY, i)[j] + a.offY)) >> 8;
  }
  if (a.mask) {
    int64_t m = a.bytes == 1 ? fxpix::MapRow<const uint8_t>(*a.mask, i)[j]
                             : fxpix::MapRow<const uint16_t>(*a.mask, i)[j] >> 8;
    X = (m * X) >> 8;
    Y = (m * Y) >> 8;
  }
  x = fxpix::Clamp((X - a.ox) * a.kx + int64_t{j} * 65536, -kPosLimit, kPosLimit);
  y = fxpix::Clamp((Y - a.oy) * a.ky + int64_t{i} * 65536, -kPosLimit, kPosLimit);
}

// The blend weight of a tear of d (16.16) between two samples; 0: no blend.
inline int64_t TearWeight(const TaperJob& a, int64_t d) {
  if (d <= 65536) return 0;
  uint32_t t = std::min<uint32_t>(static_cast<uint32_t>(d - 65536) * a.strength >> 8, 65535);
  return a.bytes == 1 ? (t >> 9) + 1 : (t >> 1) + 1;
}

template <typename T>
inline void TearBlend(int64_t wgt, const T* other, int64_t* px) {
  constexpr bool eight = sizeof(T) == 1;
  for (int c = 0; c < 4; ++c)
    px[c] = eight ? (other[c] * wgt + px[c] * (256 - wgt)) >> 8 : (other[c] * wgt + px[c] * (65536 - wgt)) >> 16;
}

template <typename T>
void PlainTapered(const TaperJob& a) {
  const int w = a.width, h = a.rows;
  std::vector<int64_t> prevY(static_cast<size_t>(w), 0);
  std::vector<T> prevRow(static_cast<size_t>(w) * 4, 0);
  for (int i = 0; i < h; ++i) {
    T* d = fxpix::RowAt<T>(*a.dst, i);
    int64_t xPrev = 0;
    for (int j = 0; j < w; ++j) {
      int64_t x, y;
      TaperPosition(a, i, j, x, y);
      int64_t px[4];
      fxpix::SamplePixel(*a.src, w - 1, h - 1, Pos(x), Pos(y), px);
      if (i > 0 && j > 0) {
        if (const int64_t wx = TearWeight(a, std::abs(x - xPrev))) TearBlend(wx, d + 4 * (j - 1), px);
        if (const int64_t wy = TearWeight(a, std::abs(y - prevY[j]))) TearBlend(wy, &prevRow[4 * static_cast<size_t>(j)], px);
      }
      for (int c = 0; c < 4; ++c) d[4 * j + c] = static_cast<T>(px[c]);
      xPrev = x;
      prevY[j] = y;
    }
    std::copy(d, d + 4 * static_cast<size_t>(w), prevRow.begin());
  }
}

struct TaperBands {
  const TaperJob* job;
  uint16_t* weights;
  bool wide;  // 8-bit samples on 256-bit vectors
};

// Whether TaperEightWide's lanes hold the job's positions.
bool TaperFitsLanes(const TaperJob& a) {
  if (a.bytes != 1 || !fxi::WideVectors()) return false;
  if (int64_t{a.rows} * std::abs(int64_t{a.src->widthStep}) >= (int64_t{1} << 31)) return false;
  if (!Within(a.kx, int64_t{1} << 31) || !Within(a.ky, int64_t{1} << 31) || !Within(a.ox, int64_t{1} << 20) ||
      !Within(a.oy, int64_t{1} << 20))
    return false;
  if (a.mapBytes == 1 && (!Within(a.offX, int64_t{1} << 15) || !Within(a.offY, int64_t{1} << 15))) return false;
  auto small = [](int v) { return Within(v, int64_t{1} << 14); };
  return std::all_of(a.columnTaper, a.columnTaper + a.width, small) &&
         std::all_of(a.rowTaper, a.rowTaper + a.rows, small);
}

// The samples of rows first..end-1 into the destination, and the weights of
// their blends toward the left and the row above.
template <typename T>
unsigned TaperSampleKernel(BandWork* work) {
  const TaperBands& b = *static_cast<const TaperBands*>(work->params);
  const TaperJob& a = *b.job;
  const int w = a.width;
  // The y positions of the row above, carried down the band.
  std::vector<int32_t> above;  // positions lie within the position limit
  try {
    above.assign(static_cast<size_t>(w), 0);
  } catch (...) {
    FinishBand(work);
    return 1;
  }
  if (work->first > 0)
    for (int j = 0; j < w; ++j) {
      int64_t x, y;
      TaperPosition(a, work->first - 1, j, x, y);
      above[static_cast<size_t>(j)] = static_cast<int32_t>(y);
    }
#if defined(__SSE2__)
  const Colour8 colour{reinterpret_cast<const uint8_t*>(a.src->imageData), a.src->widthStep, w - 1, a.rows - 1};
#endif
  for (int i = work->first; i < work->end; ++i) {
    T* d = fxpix::RowAt<T>(*a.dst, i);
    uint16_t* toLeft = b.weights + 2 * static_cast<size_t>(i) * w;
    uint16_t* toAbove = toLeft + w;
    int64_t xPrev = 0;
    int j = 0;
#if defined(__SSE2__)
    if constexpr (sizeof(T) == 1)
      if (b.wide)
        for (; j + 8 <= w; j += 8)
          TaperEightWide(a, colour, i, j, reinterpret_cast<uint8_t*>(d), toLeft, toAbove, above.data(), xPrev);
#endif
    for (; j < w; ++j) {
      int64_t x, y;
      TaperPosition(a, i, j, x, y);
#if defined(__SSE2__)
      if constexpr (sizeof(T) == 1) {
        const __m128i v = colour.Sample(Pos(x), Pos(y));
        const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
        std::memcpy(d + 4 * j, &packed, 4);
      } else
#endif
      {
        int64_t px[4];
        fxpix::SamplePixel(*a.src, w - 1, a.rows - 1, Pos(x), Pos(y), px);
        for (int c = 0; c < 4; ++c) d[4 * j + c] = static_cast<T>(px[c]);
      }
      toLeft[j] = toAbove[j] = 0;
      if (i > 0 && j > 0) {
        toLeft[j] = static_cast<uint16_t>(TearWeight(a, std::abs(x - xPrev)));
        toAbove[j] = static_cast<uint16_t>(TearWeight(a, std::abs(y - above[static_cast<size_t>(j)])));
      }
      xPrev = x;
      above[static_cast<size_t>(j)] = static_cast<int32_t>(y);
    }
  }
  FinishBand(work);
  return 0;
}

#if defined(__SSE2__)

// The tear blends of columns j0..j1-1 of an 8-bit row (the pixel left of
// j0 blended already), toward the left first, then toward the row above:
// (other x w + p x (256 - w)) >> 8 per sample in 16-bit lanes (w at most
// 129: every sum stays below 65536).
void TearSpan8(uint8_t* d, const uint8_t* above, const uint16_t* toLeft, const uint16_t* toAbove, int j0, int j1) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
  auto load = [&](const uint8_t* p) {
    int v;
    std::memcpy(&v, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero);
  };
  auto blend = [&](__m128i other, __m128i px, int weight) {
    const __m128i wt = _mm_set1_epi16(static_cast<short>(weight));
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(other, wt), _mm_mullo_epi16(px, _mm_sub_epi16(full, wt))), 8);
  };
  __m128i left = load(d + 4 * std::max(j0 - 1, 0));
  for (int j = std::max(j0, 1); j < j1; ++j) {
    if (!toLeft[j] && !toAbove[j]) {
      left = load(d + 4 * j);
      continue;
    }
    __m128i px = load(d + 4 * j);
    if (toLeft[j]) px = blend(left, px, toLeft[j]);
    if (toAbove[j]) px = blend(load(above + 4 * j), px, toAbove[j]);
    const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(px, px));
    std::memcpy(d + 4 * j, &packed, 4);
    left = px;
  }
}

#endif

// The tear blends of columns j0..j1-1 of row i >= 1, whose pixels left of
// j0 and the row above over j0..j1-1 are blended already.
template <typename T>
void TearSpan(const TaperJob& a, const uint16_t* weights, int i, int j0, int j1) {
  const uint16_t* toLeft = weights + 2 * static_cast<size_t>(i) * a.width;
  const uint16_t* toAbove = toLeft + a.width;
#if defined(__SSE2__)
  if constexpr (sizeof(T) == 1) {
    TearSpan8(fxpix::RowAt<uint8_t>(*a.dst, i), fxpix::RowAt<const uint8_t>(*a.dst, i - 1), toLeft, toAbove, j0, j1);
    return;
  }
#endif
  T* d = fxpix::RowAt<T>(*a.dst, i);
  const T* above = fxpix::RowAt<const T>(*a.dst, i - 1);
  for (int j = std::max(j0, 1); j < j1; ++j) {
    if (!toLeft[j] && !toAbove[j]) continue;
    int64_t px[4];
    for (int c = 0; c < 4; ++c) px[c] = d[4 * j + c];
    if (toLeft[j]) TearBlend(toLeft[j], d + 4 * (j - 1), px);
    if (toAbove[j]) TearBlend(toAbove[j], above + 4 * j, px);
    for (int c = 0; c < 4; ++c) d[4 * j + c] = static_cast<T>(px[c]);
  }
}

// Each pixel's blend reads its left neighbour's and the pixel above's
// results, so the bands of rows run as a wavefront: a band blends its rows
// one block of columns at a time, each block once the band above has
// blended its last row that far (bands start in order and a band waits
// only on the one above, so the first band never waits).
constexpr int kTearColumns = 64;

struct TearBands {
  const TaperJob* job;
  const uint16_t* weights;
  std::atomic<int>* blended;  // per row: the blocks of columns its band has blended
  int blocks;
};

template <typename T>
unsigned TearKernel(BandWork* work) {
  const TearBands& t = *static_cast<const TearBands*>(work->params);
  const TaperJob& a = *t.job;
  if (work->first == 0 && work->end == a.rows) {  // one band: row after row
    for (int i = 1; i < a.rows; ++i) TearSpan<T>(a, t.weights, i, 0, a.width);
    FinishBand(work);
    return 0;
  }
  for (int k = 0; k < t.blocks; ++k) {
    const int j0 = k * kTearColumns, j1 = std::min(a.width, j0 + kTearColumns);
    if (work->first > 0)
      while (t.blended[work->first - 1].load(std::memory_order_acquire) <= k) std::this_thread::yield();
    for (int i = std::max(work->first, 1); i < work->end; ++i) TearSpan<T>(a, t.weights, i, j0, j1);
    t.blended[work->end - 1].store(k + 1, std::memory_order_release);
  }
  FinishBand(work);
  return 0;
}

template <typename T>
void FastTapered(const TaperJob& a, uint16_t* weights) {
  const TaperBands bands{&a, weights, TaperFitsLanes(a)};
  RunBands(a.rows, TaperSampleKernel<T>, &bands);
  std::unique_ptr<std::atomic<int>[]> blended(new (std::nothrow) std::atomic<int>[static_cast<size_t>(a.rows)]);
  const TearBands tears{&a, weights, blended.get(), (a.width + kTearColumns - 1) / kTearColumns};
  if (!blended) {  // one band, which needs no counters
    BandWork one{&tears, 0, a.rows, 0};
    TearKernel<T>(&one);
    return;
  }
  for (int i = 0; i < a.rows; ++i) blended[i].store(0, std::memory_order_relaxed);
  RunBands(a.rows, TearKernel<T>, &tears);
}

}  // namespace

void reference::DisplaceRows(const Job& a, int first, int end) {
  const int ch = a.src->nChannels, bytes = iplBytesPerSample(a.src->depth);
  const Source src{a.src, a.width - 1, a.rows - 1, bytes, ch};
  const bool smear = Smears(a), inverseMask = InverseMask(a);
  const int maxLevel = MaxLevel(a);
  for (int i = first; i < end; ++i) {
    for (int j = 0; j < a.width; ++j) {
      const Step st = StepAt(a, i, j, smear, inverseMask);
      int64_t px = int64_t{j} * 65536, py = int64_t{i} * 65536;
      int64_t out[4];
      if (smear) Smear(src, a.form != Form::OneSided, maxLevel, px, py, st.dx, st.dy, out);
      else src.Sample(Pos(px + st.dx), Pos(py + st.dy), out);
      if (bytes == 1) {
        uint8_t* d = fxpix::RowAt<uint8_t>(*a.dst, i) + j * ch;
        for (int c = 0; c < ch; ++c) d[c] = static_cast<uint8_t>(out[c]);
      } else {
        uint16_t* d = fxpix::RowAt<uint16_t>(*a.dst, i) + j * ch;
        for (int c = 0; c < ch; ++c) d[c] = static_cast<uint16_t>(out[c]);
      }
    }
  }
}

void DisplaceRows(const Job& a, int first, int end) {
#if defined(__SSE2__)
  if (a.src->nChannels == 4 && iplBytesPerSample(a.src->depth) == 1) return Colour8Rows(a, first, end);
#endif
  reference::DisplaceRows(a, first, end);
}

// A smear's cost follows its map: equal bands would leave workers idle, so
// each takes strips of rows one at a time.
int DisplaceInBands(const Job& job) {
  std::atomic<int> next{0};
  const int strips = (job.rows + kStripRows - 1) / kStripRows;
  RunRowBands(job.rows, [&](int, int) {
    for (int s; (s = next.fetch_add(1, std::memory_order_relaxed)) < strips;)
      DisplaceRows(job, s * kStripRows, std::min(job.rows, (s + 1) * kStripRows));
  });
  return 0;
}

void TaperedRows(const TaperJob& job, uint16_t* weights) {
  if (job.bytes == 1) FastTapered<uint8_t>(job, weights);
  else FastTapered<uint16_t>(job, weights);
}

void reference::TaperedRows(const TaperJob& job) {
  if (job.bytes == 1) PlainTapered<uint8_t>(job);
  else PlainTapered<uint16_t>(job);
}

}  // namespace fxdisplace
