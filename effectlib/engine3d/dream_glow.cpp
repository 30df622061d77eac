#include "effectlib/engine3d/dream_glow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"
#include "platform/bands/bands.h"
#include "platform/imaging/lib.h"

namespace effectlib::engine3d {
namespace {

// A work image whose bytes start at zero, so that a frame too small for the
// border replication still reads defined pixels.
bool AllocateCleared(ImageBuffer& image, int w, int h, MemoryAllocator* allocator) {
  if (!image.Allocate(w, h, 4, allocator, 0)) return false;
  for (int y = 0; y < h; ++y) std::memset(image.PixelAt(0, y, 0), 0, static_cast<size_t>(w) * 4);
  return true;
}

int Luma(const uint8_t* px) { return (76 * px[2] + 149 * px[1] + 30 * px[0]) >> 8; }

}  // namespace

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

  ImageBuffer a, b;
  if (!AllocateCleared(a, w + n, h + n, allocator) || !AllocateCleared(b, w + n, h + n, allocator)) return true;
  const fxi::Size region{w, h};
  CopyImageRect(image, 0, 0, w, h, a, centre, centre);
  CopyReplicateBorder(a, a, centre + 2, centre + 2);
  fxi::FilterColumn_8u(a.PixelAt(centre, centre, 0), a.stride, b.PixelAt(centre, centre, 0), b.stride, region, 4,
                       taps, n, centre, sum);
  CopyReplicateBorder(b, b, centre + 2, centre + 2);
  fxi::FilterRow_8u(b.PixelAt(centre, centre, 0), b.stride, l.pixels, l.stride, region, 4, taps, n, centre,
                    sum);

  // Each pixel from itself and its blurred luma: written in place, in bands.
  fxbands::RunRowBands(h, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      uint8_t* f = image.PixelAt(0, y, 0);
      const uint8_t* o = l.PixelAt(0, y, 0);
      for (int x = 0; x < w; ++x, f += 4, o += 4) {
        const int yf = Luma(f);
        const int q = (Luma(o) * s) >> 8;
        const int lift = yf < q ? ((q - yf) * 255) >> 8 : 0;
        for (int k = 0; k < 3; ++k) f[k] = static_cast<uint8_t>(std::min(f[k] + lift, 255));
        f[3] = static_cast<uint8_t>(std::min(std::max(q, static_cast<int>(f[3])), 255));
      }
    }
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
  fxbands::RunRowBands(image.height, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      uint8_t* px = image.PixelAt(0, y, 0);
      for (int x = 0; x < image.width; ++x, px += 4) {
        const double v = wave[px[0] + px[1] + px[2]];
        for (int c = 0; c < 3; ++c) {
          const double t = a * px[c] + 0.716292142868042 * v;
          px[c] = static_cast<uint8_t>(std::clamp(t, 0.0, 255.0));
        }
      }
    }
  });
}

}  // namespace effectlib::engine3d
