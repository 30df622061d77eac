#include "lens/lens_frame.h"

#include <atomic>
#include <limits>
#include <new>

#include "lens/render_lens.h"

namespace fx::lens {
namespace {

std::atomic<int32_t> g_lastWidth{0}, g_lastHeight{0};

// Surface byte order of a 32-bit ARGB sample in memory.
constexpr int kSurfBlue = 0, kSurfGreen = 1, kSurfRed = 2, kSurfAlpha = 3;

}  // namespace

void StoreLastFrameSize(int width, int height) {
  g_lastWidth.store(width, std::memory_order_relaxed);
  g_lastHeight.store(height, std::memory_order_relaxed);
}

void LoadLastFrameSize(int& width, int& height) {
  width = g_lastWidth.load(std::memory_order_relaxed);
  height = g_lastHeight.load(std::memory_order_relaxed);
}

void FillLensSource(const fx::ConstPixelView& surface, uint8_t* source) {
  const int width = surface.width;
  for (int y = 0; y < surface.height; ++y) {
    const uint8_t* s = reinterpret_cast<const uint8_t*>(surface.Row(y));
    uint8_t* d = source + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x, s += 4, d += 4) {
      d[0] = 255;
      d[1] = s[kSurfRed];
      d[2] = s[kSurfGreen];
      d[3] = s[kSurfBlue];
    }
  }
}

void WriteLensOutput(const uint8_t* output, const fx::PixelView& surface) {
  const int width = surface.width;
  for (int y = 0; y < surface.height; ++y) {
    const uint8_t* s = output + static_cast<size_t>(y) * width * 4;
    uint8_t* d = reinterpret_cast<uint8_t*>(surface.Row(y));
    for (int x = 0; x < width; ++x, s += 4, d += 4) {
      const double a = s[0] / 255.0;
      // Products of a byte and a factor in [0, 1] stay within 0..255.
      d[kSurfBlue] = static_cast<uint8_t>(s[3] * a);
      d[kSurfGreen] = static_cast<uint8_t>(s[2] * a);
      d[kSurfRed] = static_cast<uint8_t>(s[1] * a);
      d[kSurfAlpha] = s[0];
    }
  }
}

bool LensWorkBuffers::Make(int width, int height) {
  source_.reset();
  output_.reset();
  bytes_ = 0;
  if (width <= 0 || height <= 0) return true;
  const unsigned long long bytes = 4ull * static_cast<unsigned>(width) * static_cast<unsigned>(height);
  if (bytes > std::numeric_limits<size_t>::max() / 2 || width > std::numeric_limits<int>::max() / 4) return false;
  source_.reset(new (std::nothrow) uint8_t[bytes]());
  output_.reset(new (std::nothrow) uint8_t[bytes]());
  if (!source_ || !output_) {
    source_.reset();
    output_.reset();
    return false;
  }
  bytes_ = static_cast<size_t>(bytes);
  return true;
}

void LensWorkBuffers::Render(const fx::PixelView& surface, const tLENSPARAMS& block) {
  const int width = surface.width, height = surface.height;
  if (width <= 0 || height <= 0 || 4ull * static_cast<unsigned>(width) * static_cast<unsigned>(height) > bytes_)
    return;
  FillLensSource(surface, source_.get());
  RenderLens(block.antialias, 1, block, output_.get(), source_.get(), width, height);
  WriteLensOutput(output_.get(), surface);
}

HRESULT RenderLensFrame(const fx::PixelView& surface, const tLENSPARAMS& block) {
  LensWorkBuffers buffers;
  if (!buffers.Make(surface.width, surface.height)) return E_OUTOFMEMORY;
  buffers.Render(surface, block);
  return S_OK;
}

}  // namespace fx::lens
