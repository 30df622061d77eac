// Multiply by a constant with scale, saturating and halving add, alpha over.
#include "platform/imaging/lib.h"
#include "platform/imaging/lib_view.h"
#include "platform/imaging/simd.h"

#include <emmintrin.h>

namespace fxi {
namespace {

// The __restrict qualifiers promise that the two rows don't overlap, which lets the compiler
// vectorise the loop without overlap checks. A caller must therefore pass separate rows, unlike
// AddRow, whose output may be one of its inputs.
[[gnu::noinline]] void MulRow(const uint8_t* __restrict in, uint8_t* __restrict out, int n, uint16_t v) {
  for (int i = 0; i < n; ++i) {
    const uint16_t p = static_cast<uint16_t>(in[i] * v);  // at most 255 × 255; p + (p >> 8) + 1 fits 16 bits
    // Approximates a division by 255 with shifts, so a value of 255 leaves a byte unchanged: for
    // 200, p = 51000, p >> 8 = 199, the sum is 51200 and the result is 200. A value of 0 gives 0,
    // since the added 1 is shifted out.
    out[i] = static_cast<uint8_t>(static_cast<uint16_t>(p + (p >> 8) + 1) >> 8);
  }
}

// Saturating add (half false) or the mean rounded half to even (an odd
// sum's x.5 goes to the even neighbour) over n bytes; the plain loop alone
// when fast is false. out may be p or q.
[[gnu::noinline]] void AddRow(const uint8_t* p, const uint8_t* q, uint8_t* out, int n, bool half, bool fast) {
  int i = 0;
  if (fast) {
    const __m128i one = _mm_set1_epi8(1);
    for (; i + 16 <= n; i += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + i));
      __m128i r;
      if (half) {
        // (a + b + 1) >> 1 less one where the sum is odd and that is odd.
        const __m128i up = _mm_avg_epu8(a, b);
        // The average rounds every x.5 up, so 1 is taken off where that landed on an odd number.
        // For 2 and 3, up is 3 and the low bit of (2 ^ 3) & 3 is set, giving 2; for 1 and 2, up is
        // already the even 2 and stays.
        r = _mm_sub_epi8(up, _mm_and_si128(_mm_and_si128(_mm_xor_si128(a, b), up), one));
      } else {
        r = _mm_adds_epu8(a, b);
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
    }
  }
  // Takes the last n % 16 bytes after the vector steps, or the whole row when fast is false. Both
  // routes must give equal bytes, or a pixel's result would depend on its column.
  for (; i < n; ++i) {
    const unsigned s = p[i] + q[i];
    // In the halving case a sum of 5 gives 2 + (1 & 0) = 2 and a sum of 3 gives 1 + (1 & 1) = 2.
    out[i] = static_cast<uint8_t>(half ? (s >> 1) + ((s & 1) & ((s >> 1) & 1)) : s > 255 ? 255 : s);
  }
}

// AddRow's vector steps on 32 bytes at a time (AVX2), the rest by AddRow.
FXI_WIDE [[gnu::noinline]] void AddRowWide(const uint8_t* p, const uint8_t* q, uint8_t* out, int n, bool half) {
  int i = 0;
  const __m256i one = _mm256_set1_epi8(1);
  for (; i + 32 <= n; i += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + i));
    __m256i r;
    if (half) {
      const __m256i up = _mm256_avg_epu8(a, b);
      r = _mm256_sub_epi8(up, _mm256_and_si256(_mm256_and_si256(_mm256_xor_si256(a, b), up), one));
    } else {
      r = _mm256_adds_epu8(a, b);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), r);
  }
  // Fewer than 32 bytes remain, so AddRow does at most one 16-byte step and then single bytes.
  AddRow(p + i, q + i, out + i, n - i, half, true);
}

bool Add(const uint8_t* a, int aStep, const uint8_t* b, int bStep, uint8_t* dst, int dstStep, Size roi, int channels,
         int scaleFactor, bool fast) {
  // Everything is checked before the first row, so a refused call leaves dst unwritten.
  if (channels < 1 || channels > 4 || (scaleFactor != 0 && scaleFactor != 1) || !ViewOk(a, aStep, roi, channels) ||
      !ViewOk(b, bStep, roi, channels) || !ViewOk(dst, dstStep, roi, channels))
    return false;
  // Testing fast first keeps the reference call out of both vector paths.
  const bool wide = fast && WideVectors();
  for (int y = 0; y < roi.height; ++y) {
    const uint8_t *p = RowOf(a, aStep, y), *q = RowOf(b, bStep, y);
    uint8_t* out = RowOf(dst, dstStep, y);
    if (wide) AddRowWide(p, q, out, roi.width * channels, scaleFactor == 1);
    else AddRow(p, q, out, roi.width * channels, scaleFactor == 1, fast);
  }
  return true;
}

}  // namespace

bool MulCScale_8u(const uint8_t* src, int srcStep, uint8_t* dst, int dstStep, Size roi, int channels, uint8_t value) {
  if (channels < 1 || channels > 4 || !ViewOk(src, srcStep, roi, channels) || !ViewOk(dst, dstStep, roi, channels))
    return false;
  for (int y = 0; y < roi.height; ++y) MulRow(RowOf(src, srcStep, y), RowOf(dst, dstStep, y), roi.width * channels, value);
  return true;
}

bool AddScale_8u(const uint8_t* a, int aStep, const uint8_t* b, int bStep, uint8_t* dst, int dstStep, Size roi,
                 int channels, int scaleFactor) {
  return Add(a, aStep, b, bStep, dst, dstStep, roi, channels, scaleFactor, true);
}

bool reference::AddScale_8u(const uint8_t* a, int aStep, const uint8_t* b, int bStep, uint8_t* dst, int dstStep,
                            Size roi, int channels, int scaleFactor) {
  return Add(a, aStep, b, bStep, dst, dstStep, roi, channels, scaleFactor, false);
}

namespace {

// One row of the alpha-over, written so the compiler can vectorise it.
[[gnu::always_inline]] inline void AlphaOverRow(const uint8_t* p, const uint8_t* q, uint8_t* out, int width) {
  for (int x = 0; x < width; ++x, p += 4, q += 4, out += 4) {
    // All four results are computed from p and q before out is written, so a pixel may be blended
    // in place over either input.
    const unsigned keep = 255u - p[3];
    // Adding 127 before dividing by 255 rounds to nearest. With p = 100, alpha 128 and q = 200,
    // keep is 127, (25400 + 127) / 255 = 100 and the result is 200.
    const unsigned v0 = p[0] + (q[0] * keep + 127) / 255, v1 = p[1] + (q[1] * keep + 127) / 255;
    const unsigned v2 = p[2] + (q[2] * keep + 127) / 255, v3 = p[3] + (q[3] * keep + 127) / 255;
    // The clamp matters only where a colour byte exceeds its alpha; otherwise the scaled q is at
    // most keep and the sum stays within 255.
    out[0] = static_cast<uint8_t>(v0 > 255 ? 255 : v0), out[1] = static_cast<uint8_t>(v1 > 255 ? 255 : v1);
    out[2] = static_cast<uint8_t>(v2 > 255 ? 255 : v2), out[3] = static_cast<uint8_t>(v3 > 255 ? 255 : v3);
  }
}

FXI_WIDE_LOOPS void AlphaOverRowWide(const uint8_t* p, const uint8_t* q, uint8_t* out, int width) {
  AlphaOverRow(p, q, out, width);
}

}  // namespace

bool AlphaOver_8u_AC4R(const uint8_t* a, int aStep, const uint8_t* b, int bStep, uint8_t* dst, int dstStep, Size roi) {
  if (!ViewOk(a, aStep, roi, 4) || !ViewOk(b, bStep, roi, 4) || !ViewOk(dst, dstStep, roi, 4)) return false;
  const bool wide = WideVectors();
  for (int y = 0; y < roi.height; ++y) {
    if (wide) AlphaOverRowWide(RowOf(a, aStep, y), RowOf(b, bStep, y), RowOf(dst, dstStep, y), roi.width);
    else AlphaOverRow(RowOf(a, aStep, y), RowOf(b, bStep, y), RowOf(dst, dstStep, y), roi.width);
  }
  return true;
}

}  // namespace fxi
