// Temporal lag: the state follows the incoming frame with a first pair of
// rates, the output follows the state with a second pair. 8-bit frames keep
// a 16-bit state of value x 256; 16-bit frames a signed 32-bit state of
// value x 128 in the low 23 bits. Without a bound destination nothing runs
// and the answer is 0.
#include "mapfx/core/image/lag_rows.h"

#include <cstdint>

#include "mapfx/core/image/image.h"
#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/lanes.h"
#include "mapfx/core/kernels/pixel.h"
#include "platform/imaging/simd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fxlag {
namespace {

// One channel through both stages; unit 256 (8-bit) or 128 (16-bit).
// Rates up to 256 keep every product in 32 bits; larger ones are done in
// 64 bits and the state keeps the low bits of its type.
inline int64_t Follow(int64_t x, int64_t& state, const int* r, int unitShift, int64_t hi) {
  int64_t e = (x << unitShift) - state;
  int64_t s1 = state + ((e * (e > 0 ? r[0] : r[1])) >> 8);
  state = s1;
  int64_t e2 = (x << unitShift) - s1;
  return fxpix::Clamp((s1 + ((e2 * (e2 > 0 ? r[2] : r[3])) >> 8)) >> unitShift, 0, hi);
}

#if defined(__SSE2__)

// rise where e > 0, else fall.
inline __m128i RateOf(__m128i e, __m128i rise, __m128i fall) {
  const __m128i up = _mm_cmpgt_epi32(e, _mm_setzero_si128());
  return _mm_or_si128(_mm_and_si128(up, rise), _mm_andnot_si128(up, fall));
}

// Four samples (one pixel) of 32-bit lanes through both stages: the new
// state in `state`, the output (before clamping) answered. With the first
// rates in 0..256 the state stays between itself and the input (0..65535);
// with the second within 2^14 every product fits 32 bits.
inline __m128i Follow4(__m128i x, __m128i& state, const __m128i* r) {
  const __m128i unit = _mm_slli_epi32(x, 8);
  const __m128i e = _mm_sub_epi32(unit, state);
  const __m128i s1 = _mm_add_epi32(state, _mm_srai_epi32(fxpix::MulLow32(e, RateOf(e, r[0], r[1])), 8));
  state = s1;
  const __m128i e2 = _mm_sub_epi32(unit, s1);
  return _mm_srai_epi32(_mm_add_epi32(s1, _mm_srai_epi32(fxpix::MulLow32(e2, RateOf(e2, r[2], r[3])), 8)), 8);
}

bool FastRates(const Rates& rates) {
  for (const auto& c : rates.r) {
    if (c[0] < 0 || c[0] > 256 || c[1] < 0 || c[1] > 256) return false;
    if (c[2] < -16384 || c[2] > 16384 || c[3] < -16384 || c[3] > 16384) return false;
  }
  return true;
}

// Samples 0..n-1 by eights; answers how many it did. Write: the output is
// stored (else only the state advances).
template <bool Write>
int FastRow8(const uint8_t* in, uint8_t* out, uint16_t* state, int n, const Rates& rates) {
  __m128i r[4];
  for (int i = 0; i < 4; ++i) r[i] = _mm_setr_epi32(rates.r[0][i], rates.r[1][i], rates.r[2][i], rates.r[3][i]);
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(32768), flip = _mm_set1_epi16(-32768);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i x8 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i)), zero);
    const __m128i st = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + i));
    __m128i s0 = _mm_unpacklo_epi16(st, zero), s1 = _mm_unpackhi_epi16(st, zero);
    const __m128i o0 = Follow4(_mm_unpacklo_epi16(x8, zero), s0, r);
    const __m128i o1 = Follow4(_mm_unpackhi_epi16(x8, zero), s1, r);
    // States of 0..65535 packed through the signed range and back.
    const __m128i packed = _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(s0, half), _mm_sub_epi32(s1, half)), flip);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + i), packed);
    if constexpr (Write) {
      // Outputs lie well within 16 bits; the byte pack clamps them to 0..255.
      const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(o0, o1), zero);
      // Past the caches: nothing reads the frame again within the pass.
      _mm_stream_si32(reinterpret_cast<int*>(out + i), _mm_cvtsi128_si32(bytes));
      _mm_stream_si32(reinterpret_cast<int*>(out + i + 4), _mm_cvtsi128_si32(_mm_srli_si128(bytes, 4)));
    }
  }
  if constexpr (Write) _mm_sfence();  // the streamed bytes are seen before the band reports done
  return i;
}

FXI_WIDE [[gnu::always_inline]] inline __m256i RateOf8(__m256i e, __m256i rise, __m256i fall) {
  return _mm256_blendv_epi8(fall, rise, _mm256_cmpgt_epi32(e, _mm256_setzero_si256()));
}

// Follow4 on eight samples (two pixels).
FXI_WIDE [[gnu::always_inline]] inline __m256i Follow8(__m256i x, __m256i& state, const __m256i* r) {
  const __m256i unit = _mm256_slli_epi32(x, 8);
  const __m256i e = _mm256_sub_epi32(unit, state);
  const __m256i s1 = _mm256_add_epi32(state, _mm256_srai_epi32(_mm256_mullo_epi32(e, RateOf8(e, r[0], r[1])), 8));
  state = s1;
  const __m256i e2 = _mm256_sub_epi32(unit, s1);
  return _mm256_srai_epi32(_mm256_add_epi32(s1, _mm256_srai_epi32(_mm256_mullo_epi32(e2, RateOf8(e2, r[2], r[3])), 8)),
                           8);
}

// Whether every channel's output is the high byte of its new state: its
// second rates are 0 (nothing added), or its first rates 256 (the state
// reaches the input at once and the second stage has nothing to follow).
bool OutputIsState(const Rates& rates) {
  for (const auto& c : rates.r)
    if (!(c[2] == 0 && c[3] == 0) && !(c[0] == 256 && c[1] == 256)) return false;
  return true;
}

// FastRow8 on 256-bit vectors, sixteen samples a step; the output through
// the caches (streamed four bytes at a time it was slower).
FXI_WIDE int FastRow8Wide(const uint8_t* in, uint8_t* out, uint16_t* state, int n, const Rates& rates) {
  __m256i r[4];
  for (int i = 0; i < 4; ++i)
    r[i] = _mm256_broadcastsi128_si256(_mm_setr_epi32(rates.r[0][i], rates.r[1][i], rates.r[2][i], rates.r[3][i]));
  const __m256i half = _mm256_set1_epi32(32768), flip = _mm256_set1_epi16(-32768);
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i x16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m256i st = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(state + i));
    __m256i s0 = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(st));
    __m256i s1 = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(st, 1));
    const __m256i x0 = _mm256_cvtepu8_epi32(x16), x1 = _mm256_cvtepu8_epi32(_mm_srli_si128(x16, 8));
    const __m256i o0 = Follow8(x0, s0, r), o1 = Follow8(x1, s1, r);
    // The packs work within 128-bit halves: the quarters are put back in order.
    const __m256i packed = _mm256_permute4x64_epi64(
        _mm256_xor_si256(_mm256_packs_epi32(_mm256_sub_epi32(s0, half), _mm256_sub_epi32(s1, half)), flip), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(state + i), packed);
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(o0, o1), 0xD8);
    const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
  }
  return i;
}

// The first stage alone in 16-bit lanes, sixteen samples a step, for rates
// in 0..256: with e = 256 x - s, (e r) >> 8 = x r - ceil(s r / 256), and
// the new state, between s and 256 x, is exact modulo 2^16. Write: the
// output (the state's high byte; the rates are such that OutputIsState) is
// stored too.
template <bool Write>
FXI_WIDE int StateRow8Wide(const uint8_t* in, uint8_t* out, uint16_t* state, int n, const Rates& rates) {
  __m256i rise, fall;
  {
    alignas(32) int16_t r0[16], r1[16];
    for (int k = 0; k < 16; ++k) {
      r0[k] = static_cast<int16_t>(rates.r[k & 3][0]);
      r1[k] = static_cast<int16_t>(rates.r[k & 3][1]);
    }
    rise = _mm256_load_si256(reinterpret_cast<const __m256i*>(r0));
    fall = _mm256_load_si256(reinterpret_cast<const __m256i*>(r1));
  }
  const __m256i flip = _mm256_set1_epi16(-32768), low = _mm256_set1_epi16(0xFF), one = _mm256_set1_epi16(1);
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i x = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(state + i));
    // Rising where 256 x > s, compared unsigned.
    const __m256i up =
        _mm256_cmpgt_epi16(_mm256_xor_si256(_mm256_slli_epi16(x, 8), flip), _mm256_xor_si256(s, flip));
    const __m256i r = _mm256_blendv_epi8(fall, rise, up);
    const __m256i lo = _mm256_mullo_epi16(s, r), hi = _mm256_mulhi_epu16(s, r);  // s r < 2^24
    const __m256i ceil = _mm256_add_epi16(_mm256_or_si256(_mm256_slli_epi16(hi, 8), _mm256_srli_epi16(lo, 8)),
                                          _mm256_min_epu16(_mm256_and_si256(lo, low), one));
    const __m256i s1 = _mm256_sub_epi16(_mm256_add_epi16(s, _mm256_mullo_epi16(x, r)), ceil);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(state + i), s1);
    if constexpr (Write) {
      const __m256i words = _mm256_srli_epi16(s1, 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                       _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1)));
    }
  }
  return i;
}

#endif

}  // namespace

void reference::FollowRow8(const uint8_t* in, uint8_t* out, uint16_t* state, int n, const Rates& rates) {
  for (int i = 0; i < n; ++i) {
    int64_t v = state[i];
    const auto o = static_cast<uint8_t>(Follow(in[i], v, rates.r[i & 3], 8, 255));
    if (out) out[i] = o;
    state[i] = static_cast<uint16_t>(v);
  }
}

void FollowRow8(const uint8_t* in, uint8_t* out, uint16_t* state, int n, const Rates& rates) {
  int done = 0;
#if defined(__SSE2__)
  if (FastRates(rates)) {
    if (fxi::WideVectors())
      done = !out                  ? StateRow8Wide<false>(in, out, state, n, rates)
             : OutputIsState(rates) ? StateRow8Wide<true>(in, out, state, n, rates)
                                    : FastRow8Wide(in, out, state, n, rates);
    done += out ? FastRow8<true>(in + done, out + done, state + done, n - done, rates)
                : FastRow8<false>(in + done, nullptr, state + done, n - done, rates);
  }
#endif
  reference::FollowRow8(in + done, out ? out + done : nullptr, state + done, n - done, rates);
}

void FollowRow16(const uint16_t* in, uint16_t* out, int32_t* state, int n, const Rates& rates) {
  for (int i = 0; i < n; ++i) {
    int64_t v = state[i] & 0x7FFFFF;
    const auto o = static_cast<uint16_t>(Follow(in[i], v, rates.r[i & 3], 7, 65535));
    if (out) out[i] = o;
    state[i] = static_cast<int32_t>(static_cast<uint32_t>(v));
  }
}

}  // namespace fxlag

int CFxImage::UpdateLag(float rise1, float fall1, float rise2, float fall2, int flag0, int flag1, int flag2,
                        int flag3, bool output) {
  if (!IsReady()) return 0;
  IplImage state;
  if (!BuildIplHeader(&state) || !HasSource() || !HasDest()) return 0;
  if (!BeginOperation() || srcHeader_.nChannels != 4) return 0;
  int w = GetWidth(), h = GetRows();
  bool eight = (dstHeader_.depth & ~IPL_DEPTH_SIGN) == 8;
  bool sixteen = (dstHeader_.depth & ~IPL_DEPTH_SIGN) == 16;
  if (eight && !(state.depth == IPL_DEPTH_16U && srcHeader_.depth == IPL_DEPTH_8U && dstHeader_.depth == 8)) return 0;
  if (sixteen && !(state.depth == IPL_DEPTH_32S && srcHeader_.depth == IPL_DEPTH_16U && dstHeader_.depth == 16))
    return 0;
  if (!eight && !sixteen) return 0;
  if (state.nChannels != 4 || !fxpix::Covers(srcHeader_, w, h, 4) || !fxpix::Covers(dstHeader_, w, h, 4)) return 0;

  const int rates[4] = {fxpix::TruncAmount(double{rise1} * 256), fxpix::TruncAmount(double{fall1} * 256),
                        fxpix::TruncAmount(double{rise2} * 256), fxpix::TruncAmount(double{fall2} * 256)};
  const int flags[4] = {flag0, flag1, flag2, flag3};
  fxlag::Rates lr;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 4; ++i) lr.r[c][i] = flags[c] ? rates[i] : 256;

  int first = 0, step = 1;
  if (GetScale() != 0x10000) {
    first = GetFieldNumber() == 1 ? 0 : 1;
    step = 2;
  }
  // Every sample follows only its own state: the rows run in bands.
  const IplImage &src = srcHeader_, &dst = dstHeader_;
  const auto rows = [&](int from, int end) {
    for (int k = from; k < end; ++k) {
      const int y = first + k * step;
      if (eight)
        fxlag::FollowRow8(fxpix::RowAt<const uint8_t>(src, y), output ? fxpix::RowAt<uint8_t>(dst, y) : nullptr,
                          fxpix::RowAt<uint16_t>(state, y), w * 4, lr);
      else
        fxlag::FollowRow16(fxpix::RowAt<const uint16_t>(src, y), output ? fxpix::RowAt<uint16_t>(dst, y) : nullptr,
                           fxpix::RowAt<int32_t>(state, y), w * 4, lr);
    }
  };
  RunRowBands(h > first ? (h - first + step - 1) / step : 0, rows);
  return EndOperation();
}
