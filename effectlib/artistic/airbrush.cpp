// Air brush: a triangular blur whose length follows "Spray" and the frame
// height; the blur lightens the picture where its luminance (scaled down by
// "Edge") is above the picture's, elsewhere each channel keeps the darker of
// picture and blur.
#include <algorithm>

#include "effectlib/artistic/filters.h"
#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/framework2/image_filters.h"

namespace pictova {

using effectlib::ImageBuffer;
using effectlib::MemoryAllocator;

namespace {

int Luma(const uint8_t* p) { return (30 * p[0] + 149 * p[1] + 76 * p[2]) >> 8; }

// Step 10 over the W x H work area: `out` holds the blur in its colour bytes.
void Combine(const ImageBuffer& source, ImageBuffer& out, int w, int h, int gain) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = source.Row(y);
    uint8_t* d = out.Row(y);
    for (int x = 0; x < w; ++x, s += 4, d += 4) {
      const int ls = Luma(s);
      const int lb = (Luma(d) * gain) >> 8;
      if (ls < lb) {
        const int lift = lb - ls;
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::min(255, s[c] + lift));
      } else {
        for (int c = 0; c < 3; ++c) d[c] = std::min(d[c], s[c]);
      }
      d[3] = s[3];
    }
  }
}

}  // namespace

bool CAirbrush::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                        VideoFrame* destination, const FrameInfo* /*info*/) {
  if (source_a == nullptr || destination == nullptr) return false;
  MemoryAllocator allocator(host);
  const float edge = effectlib::ReadSlider(host, 1, 0.5f);
  const float spray = effectlib::ReadSlider(host, 0, 0.5f);
  ImageBuffer source, out;
  source.AttachFrame(*source_a);
  out.AttachFrame(*destination);
  if (source.pixels == nullptr || out.pixels == nullptr || source.bytes_per_pixel != 4 || out.bytes_per_pixel != 4) {
    return false;
  }
  const int w = std::min(source.width, out.width);
  const int h = std::min(source.height, out.height);
  if (w < 1 || h < 1) return false;

  const int gain = static_cast<int>(245.0 - static_cast<double>(edge) * edge * 245.0);
  // 0.1 and 0.15 are single-precision constants; the product is extended.
  const long double length = (static_cast<long double>(spray) + 0.1f) * source.height * 0.15f;
  // A kernel below one entry would leave the blur unwritten: one entry keeps the picture.
  const int n = std::max(1, static_cast<int>(length));
  const int half = n / 2;
  if (int64_t{n} + w > INT32_MAX || int64_t{n} + h > INT32_MAX) return true;

  void* memory = nullptr;
  if (!effectlib::AllocateWith(&memory, 4 * n + 1, &allocator)) return true;
  auto* kernel = static_cast<int32_t*>(memory);
  int sum = 0;
  for (int i = 0; i < n; ++i) {
    kernel[i] = i < (n + 1) / 2 ? i + 1 : kernel[n - 1 - i];
    sum += kernel[i];
  }

  {
    ImageBuffer p, q;
    if (p.Allocate(n + w, n + h, 4, &allocator, 0) && q.Allocate(n + w, n + h, 4, &allocator, 0)) {
      const int margin = half + 2;
      effectlib::CopyImageRect(source, 0, 0, w, h, p, half, half);
      if (effectlib::CopyReplicateBorder(p, p, margin, margin)) {
        effectlib::FilterColumns(p, half, half, q, half, half, w, h, kernel, n, half, sum);
        effectlib::CopyReplicateBorder(q, q, margin, margin);
        effectlib::FilterRows(q, half, half, out, 0, 0, w, h, kernel, n, half, sum);
      } else {
        // Too small for the bordered copy: the blur is the picture itself.
        effectlib::CopyImageRect(source, 0, 0, w, h, out, 0, 0);
      }
      Combine(source, out, w, h, gain);
    }
  }
  effectlib::FreeWith(memory, &allocator);
  return true;
}

}  // namespace pictova
