#include "effectlib/engine3d/dream_glow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/luma_sse2.h"
#include "effectlib/framework/memory_allocator.h"
#include "platform/bands/bands.h"
#include "platform/imaging/lib.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace effectlib::engine3d {
namespace {

// A work image; its bytes start at zero when `clear`, so that a frame too
// small for the border replication still reads defined pixels.
bool AllocateWork(ImageBuffer& image, int w, int h, bool clear, MemoryAllocator* allocator) {
  if (!image.Allocate(w, h, 4, allocator, 0)) return false;
  if (clear)
    for (int y = 0; y < h; ++y) std::memset(image.PixelAt(0, y, 0), 0, static_cast<size_t>(w) * 4);
  return true;
}

int Luma(const uint8_t* px) { return (76 * px[2] + 149 * px[1] + 30 * px[0]) >> 8; }

constexpr int64_t kTintTablePixels = 1 << 18;
constexpr int kTintTableBytes = (3 * 255 + 1) * 256;

// A colour byte of the tint from its two terms.
uint8_t TintByte(double t) { return static_cast<uint8_t>(std::clamp(t, 0.0, 255.0)); }


}  // namespace

void LiftGlowRow(uint8_t* f, const uint8_t* o, int w, int s, bool fast) {
  int x = 0;
#if defined(__SSE2__)
  if (fast && s >= 0 && s < 32768) {
    const __m128i scale = _mm_set1_epi32(s & 0xFFFF), top = _mm_set1_epi32(255);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    for (; x + 4 <= w; x += 4) {
      const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + 4 * x));
      const __m128i yf = detail::LumasOfFour(px);
      // Lumas and s (below 32768) as 16-bit factors: q = (Y s) >> 8 exactly.
      const __m128i blurred = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + 4 * x));
      const __m128i q = _mm_srli_epi32(_mm_madd_epi16(detail::LumasOfFour(blurred), scale), 8);
      const __m128i d = _mm_and_si128(_mm_sub_epi32(q, yf), _mm_cmpgt_epi32(q, yf));
      const __m128i lift = _mm_srli_epi32(_mm_sub_epi32(_mm_slli_epi32(d, 8), d), 8);
      // min(c + lift, 255) per colour byte is the saturated sum with min(lift, 255).
      const __m128i l8 = _mm_min_epi16(lift, top);
      const __m128i spread = _mm_or_si128(_mm_or_si128(l8, _mm_slli_epi32(l8, 8)), _mm_slli_epi32(l8, 16));
      const __m128i lit = _mm_and_si128(_mm_adds_epu8(px, spread), colour);
      const __m128i alpha = _mm_min_epi16(_mm_max_epi16(q, _mm_srli_epi32(px, 24)), top);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(f + 4 * x), _mm_or_si128(lit, _mm_slli_epi32(alpha, 24)));
    }
  }
#else
  (void)fast;
#endif
  for (f += 4 * x, o += 4 * x; x < w; ++x, f += 4, o += 4) {
    const int yf = Luma(f);
    const int q = (Luma(o) * s) >> 8;
    const int lift = yf < q ? ((q - yf) * 255) >> 8 : 0;
    for (int k = 0; k < 3; ++k) f[k] = static_cast<uint8_t>(std::min(f[k] + lift, 255));
    f[3] = static_cast<uint8_t>(std::min(std::max(q, static_cast<int>(f[3])), 255));
  }
}

void PRDreamGlowEffect::Apply(ImageBuffer& image) {
  if (image.pixels == nullptr || image.bytes_per_pixel != 4 || image.width < 1 || image.height < 1) return;
  if (!Glow(image)) return;
  if (tint > 0) Tint(image);
}

bool PRDreamGlowEffect::Glow(ImageBuffer& image) const {
  const float g = static_cast<float>(0.8 * static_cast<double>(glowStrength));
  const float c = static_cast<float>(1.5 * std::sqrt(static_cast<double>(g)));
  if (!(c > 0)) return true;
  ImageBuffer l;
  if (!l.Allocate(image.width, image.height, 4, allocator, 0)) return false;
  const int w = std::min(image.width, l.width), h = std::min(image.height, l.height);
  const int s = static_cast<int>(static_cast<float>(c * 380));

  const int n = std::max(radius, 0) + 1, half = (n + 1) >> 1, centre = n >> 1;
  const AllocatedBlock block((n + 1) * 4, allocator);
  if (block.get() == nullptr) return true;
  auto* taps = static_cast<int32_t*>(block.get());
  int32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += taps[i] = i < half ? i + 1 : n - i;
  taps[n] = 0;

  // The border replication writes every pixel of a and b around their
  // copied interiors unless that interior is empty.
  const bool replicates = w + n - 2 * (centre + 2) >= 1 && h + n - 2 * (centre + 2) >= 1 &&
                          std::llabs(int64_t{image.stride}) >= int64_t{w} * 4;
  ImageBuffer a, b;
  if (!AllocateWork(a, w + n, h + n, !replicates, allocator) || !AllocateWork(b, w + n, h + n, !replicates, allocator))
    return true;
  const fxi::Size region{w, h};
  fxbands::RunRowBands(h, [&](int first, int end) {
    fxi::Copy_8u_C4R(image.PixelAt(0, first, 0), image.stride, a.PixelAt(centre, centre + first, 0), a.stride,
                     {w, end - first});
  });
  CopyReplicateBorder(a, a, centre + 2, centre + 2);
  fxi::FilterColumn_8u(a.PixelAt(centre, centre, 0), a.stride, b.PixelAt(centre, centre, 0), b.stride, region, 4,
                       taps, n, centre, sum);
  CopyReplicateBorder(b, b, centre + 2, centre + 2);
  fxi::FilterRow_8u(b.PixelAt(centre, centre, 0), b.stride, l.pixels, l.stride, region, 4, taps, n, centre,
                    sum);

  // Each pixel from itself and its blurred luma: written in place, in bands.
  fxbands::RunRowBands(h, [&](int first, int end) {
    for (int y = first; y < end; ++y) LiftGlowRow(image.PixelAt(0, y, 0), l.PixelAt(0, y, 0), w, s, true);
  });
  return true;
}

void PRDreamGlowEffect::Tint(ImageBuffer& image) const {
  constexpr double kPi = 3.1415;  // the pi of this wave, not a closer one
  const float m = 0.6f * tint, a = 1 - m;
  const float k = static_cast<float>(2 * (6 * 0.6f + 1) * kPi);
  const double phase = 2 * kPi * tint;
  // The wave depends on the sum of the three colour bytes only: once per sum.
  double wave[3 * 255 + 1];
  for (int sum = 0; sum <= 3 * 255; ++sum) {
    const float lm = static_cast<float>(sum) / 768.0f;
    wave[sum] = ((0.8f * std::sin(lm * k + phase) + 1) * 0.5 + lm) * 256 * m;
  }
  // t = a c + 0.716292142868042 v: a term of the byte plus a term of the sum.
  double scaled[256], shift[3 * 255 + 1];
  for (int c = 0; c < 256; ++c) scaled[c] = a * c;
  for (int sum = 0; sum <= 3 * 255; ++sum) shift[sum] = 0.716292142868042 * wave[sum];
  // On a large frame every (sum, byte) answer is tabulated first.
  const bool tabulate = int64_t{image.width} * image.height >= kTintTablePixels;
  const AllocatedBlock block(tabulate ? kTintTableBytes : 1, allocator);
  auto* table = tabulate ? static_cast<uint8_t*>(block.get()) : nullptr;
  if (table != nullptr)
    fxbands::RunRowBands(3 * 255 + 1, [&](int first, int end) {
      for (int sum = first; sum < end; ++sum)
        for (int c = 0; c < 256; ++c) table[sum * 256 + c] = TintByte(scaled[c] + shift[sum]);
    });
  fxbands::RunRowBands(image.height, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      uint8_t* px = image.PixelAt(0, y, 0);
      if (table != nullptr) {
        for (int x = 0; x < image.width; ++x, px += 4) {
          const uint8_t* row = table + (px[0] + px[1] + px[2]) * 256;
          px[0] = row[px[0]], px[1] = row[px[1]], px[2] = row[px[2]];
        }
        continue;
      }
      for (int x = 0; x < image.width; ++x, px += 4) {
        const double v = shift[px[0] + px[1] + px[2]];
        for (int c = 0; c < 3; ++c) px[c] = TintByte(scaled[px[c]] + v);
      }
    }
  });
}

}  // namespace effectlib::engine3d
