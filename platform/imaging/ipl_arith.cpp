// Per-sample logic and arithmetic: iplXorS, iplRShiftS, iplLShiftS, iplAbs,
// iplAdd, iplMultiplyS, iplMultiplySScale. In place allowed (src == dst).
#include <limits>
#include <type_traits>

#include "platform/imaging/ipl.h"
#include "platform/imaging/ipl_region.h"
#include "platform/imaging/simd.h"

using fxi::Region;

namespace {

template <class F>
void Unary(IplImage* src, IplImage* dst, F f) {
  Region s, d;
  if (!fxi::SameType(src, dst, s, d)) return;
  fxi::DispatchSample(s.type, [&](auto t) { f(s, d, t); });
}

template <class T>
using Unsigned = std::make_unsigned_t<T>;

// Bytes of in xor k, 32 at a time (AVX2), then one by one.
FXI_WIDE [[gnu::noinline]] void XorRowWide(const uint8_t* in, uint8_t* out, int n, uint8_t k) {
  const __m256i all = _mm256_set1_epi8(static_cast<char>(k));
  int i = 0;
  for (; i + 32 <= n; i += 32)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)), all));
  for (; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] ^ k);
}

}  // namespace

void iplXorS(IplImage* src, IplImage* dst, unsigned int value) {
  Unary(src, dst, [&](Region& s, Region& d, auto t) {
    using T = decltype(t);
    const auto k = static_cast<Unsigned<T>>(value);
    if constexpr (sizeof(T) == 1) {
      if (!s.coi && !d.coi && s.channels == d.channels && fxi::WideVectors()) {
        for (int y = 0; y < d.height; ++y) XorRowWide(s.Row<const uint8_t>(y), d.Row<uint8_t>(y), d.width * d.channels, k);
        return;
      }
    }
    fxi::MapSamples<T, T>(s, d, [k](T v) { return static_cast<T>(static_cast<Unsigned<T>>(v) ^ k); });
  });
}

// Arithmetic for signed samples; a shift of the sample's width or more
// leaves 0 (unsigned) or the sign (signed).
void iplRShiftS(IplImage* src, IplImage* dst, unsigned int nShift) {
  Unary(src, dst, [&](Region& s, Region& d, auto t) {
    using T = decltype(t);
    constexpr unsigned bits = sizeof(T) * 8;
    if constexpr (std::is_signed_v<T>) {
      const unsigned n = nShift >= bits ? bits - 1 : nShift;
      fxi::MapSamples<T, T>(s, d, [n](T v) { return static_cast<T>(v >> n); });
    } else {
      const unsigned n = nShift;
      fxi::MapSamples<T, T>(s, d, [n](T v) { return n >= bits ? T{0} : static_cast<T>(v >> n); });
    }
  });
}

// Bits shifted out of the sample are lost.
void iplLShiftS(IplImage* src, IplImage* dst, unsigned int nShift) {
  Unary(src, dst, [&](Region& s, Region& d, auto t) {
    using T = decltype(t);
    constexpr unsigned bits = sizeof(T) * 8;
    const unsigned n = nShift;
    fxi::MapSamples<T, T>(s, d, [n](T v) {
      return n >= bits ? T{0} : static_cast<T>(static_cast<Unsigned<T>>(static_cast<Unsigned<T>>(v) << n));
    });
  });
}

// Saturated: the most negative sample becomes the most positive.
void iplAbs(IplImage* src, IplImage* dst) {
  Unary(src, dst, [&](Region& s, Region& d, auto t) {
    using T = decltype(t);
    fxi::MapSamples<T, T>(s, d, [](T v) {
      if constexpr (std::is_signed_v<T>) return fxi::Saturate<T>(v < 0 ? -int64_t{v} : int64_t{v});
      else return v;
    });
  });
}

void iplAdd(IplImage* srcA, IplImage* srcB, IplImage* dst) {
  Region a = fxi::RegionOf(srcA), b = fxi::RegionOf(srcB), d = fxi::RegionOf(dst);
  if (!a.ok() || !b.ok() || !d.ok() || a.type != d.type || b.type != d.type) return;
  fxi::Common(a, d);
  fxi::Common(b, d);
  fxi::Common(a, d);
  fxi::DispatchSample(d.type, [&](auto t) {
    using T = decltype(t);
    fxi::MapSamples2<T>(a, b, d, [](T x, T y) { return fxi::Saturate<T>(int64_t{x} + int64_t{y}); });
  });
}

void iplMultiplyS(IplImage* src, IplImage* dst, int value) {
  Unary(src, dst, [&](Region& s, Region& d, auto t) {
    using T = decltype(t);
    const int64_t k = value;
    fxi::MapSamples<T, T>(s, d, [k](T v) { return fxi::Saturate<T>(int64_t{v} * k); });
  });
}

// Unsigned depths: v × k / max rounded to nearest (max 255, 65535, 2^32 − 1),
// saturated; signed images are refused.
void iplMultiplySScale(IplImage* src, IplImage* dst, int value) {
  Unary(src, dst, [&](Region& s, Region& d, auto t) {
    using T = decltype(t);
    if constexpr (std::is_unsigned_v<T>) {
      constexpr int64_t m = std::numeric_limits<T>::max();
      const int64_t k = value;
      fxi::MapSamples<T, T>(s, d, [k](T v) {
        int64_t p = int64_t{v} * k;
        return fxi::Saturate<T>(p >= 0 ? (p + m / 2) / m : -((-p + m / 2) / m));
      });
    }
  });
}
