/*
 * Turns a surface into the renderer's packed work rows, has RenderLens draw from one work buffer
 * into the other, and writes the drawn buffer back over the same surface. RenderLensFrame calls
 * Make before Render, because Render checks the surface against the byte count Make leaves behind.
 * Each conversion has a banded form, used for frames, and a plain form that must give the same
 * bytes. The last frame size is kept apart from this path, in two process-wide atomics.
 */
#include "lens/lens_frame.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <new>

#include "lens/render_lens.h"
#include "platform/bands/bands.h"

namespace fx::lens {
namespace {

std::atomic<int32_t> g_lastWidth{0}, g_lastHeight{0};

// Surface byte order of a 32-bit ARGB sample in memory.
constexpr int kSurfBlue = 0, kSurfGreen = 1, kSurfRed = 2, kSurfAlpha = 3;

}  // namespace

void StoreLastFrameSize(int width, int height) {
  // Relaxed stores order nothing else, so a reader must not take a new size as a sign that the
  // frame's pixels are ready.
  g_lastWidth.store(width, std::memory_order_relaxed);
  g_lastHeight.store(height, std::memory_order_relaxed);
}

void LoadLastFrameSize(int& width, int& height) {
  width = g_lastWidth.load(std::memory_order_relaxed);
  height = g_lastHeight.load(std::memory_order_relaxed);
}

void FillLensSourcePlain(const fx::ConstPixelView& surface, uint8_t* source) {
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

void WriteLensOutputPlain(const uint8_t* output, const fx::PixelView& surface) {
  const int width = surface.width;
  for (int y = 0; y < surface.height; ++y) {
    const uint8_t* s = output + static_cast<size_t>(y) * width * 4;
    uint8_t* d = reinterpret_cast<uint8_t*>(surface.Row(y));
    for (int x = 0; x < width; ++x, s += 4, d += 4) {
      // Colours are premultiplied here: alpha 128 turns a colour of 200 into 200 * 128 / 255 =
      // 100.39, stored as 100.
      const double a = s[0] / 255.0;
      // Products of a byte and a factor in [0, 1] stay within 0..255.
      d[kSurfBlue] = static_cast<uint8_t>(s[3] * a);
      d[kSurfGreen] = static_cast<uint8_t>(s[2] * a);
      d[kSurfRed] = static_cast<uint8_t>(s[1] * a);
      d[kSurfAlpha] = s[0];
    }
  }
}

void FillLensSource(const fx::ConstPixelView& surface, uint8_t* source) {
  const int width = surface.width;
  if (width <= 0) return;
  // A band writes only its own rows of the work buffer, so the bands need no order among
  // themselves.
  fxbands::RunRowBands(surface.height, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const uint8_t* s = reinterpret_cast<const uint8_t*>(surface.Row(y));
      uint8_t* d = source + static_cast<size_t>(y) * width * 4;
      for (int x = 0; x < width; ++x, s += 4, d += 4) {
        // Blue, green, red, alpha in memory to 255, red, green, blue.
        uint32_t v;
        std::memcpy(&v, s, 4);
        // The shifts rely on a little-endian word. Bytes 10, 20, 30, 40 load as 0x281E140A and
        // become 0x0A141EFF, which is stored as 255, 30, 20, 10; the old alpha falls out and 0xFF
        // takes its place.
        v = (((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u)) | 0xFFu;
        std::memcpy(d, &v, 4);
      }
    }
  });
}

void WriteLensOutput(const uint8_t* output, const fx::PixelView& surface) {
  const int width = surface.width;
  if (width <= 0) return;
  fxbands::RunRowBands(surface.height, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      const uint8_t* s = output + static_cast<size_t>(y) * width * 4;
      uint8_t* d = reinterpret_cast<uint8_t*>(surface.Row(y));
      for (int x = 0; x < width; ++x, s += 4, d += 4) {
        // Alpha 255 makes the factor exactly 1, alpha 0 exactly 0.
        if (s[0] == 255) {
          d[kSurfBlue] = s[3];
          d[kSurfGreen] = s[2];
          d[kSurfRed] = s[1];
          d[kSurfAlpha] = 255;
        } else if (s[0] == 0) {
          std::memset(d, 0, 4);
        } else {
          const double a = s[0] / 255.0;
          d[kSurfBlue] = static_cast<uint8_t>(s[3] * a);
          d[kSurfGreen] = static_cast<uint8_t>(s[2] * a);
          d[kSurfRed] = static_cast<uint8_t>(s[1] * a);
          d[kSurfAlpha] = s[0];
        }
      }
    }
  });
}

bool LensWorkBuffers::Make(int width, int height) {
  source_.reset();
  output_.reset();
  bytes_ = 0;
  // An empty frame counts as success with no buffers; bytes_ stays 0, so Render then turns away
  // every surface.
  if (width <= 0 || height <= 0) return true;
  // The product cannot wrap: even two sides of 2^31 - 1 give a value just below 2^64.
  const unsigned long long bytes = 4ull * static_cast<unsigned>(width) * static_cast<unsigned>(height);
  // The width limit keeps width * 4, the row size, within an int.
  if (bytes > std::numeric_limits<size_t>::max() / 2 || width > std::numeric_limits<int>::max() / 4) return false;
  source_.reset(new (std::nothrow) uint8_t[bytes]);
  output_.reset(new (std::nothrow) uint8_t[bytes]);
  if (!source_ || !output_) {
    source_.reset();
    output_.reset();
    return false;
  }
  // Set only once both buffers exist, so a nonzero count means both pointers can be used.
  bytes_ = static_cast<size_t>(bytes);
  // Both start zeroed, in bands of rows.
  const size_t row = static_cast<size_t>(width) * 4;
  fxbands::RunRowBands(height, [&](int first, int end) {
    std::memset(source_.get() + first * row, 0, (end - first) * row);
    std::memset(output_.get() + first * row, 0, (end - first) * row);
  });
  return true;
}

void LensWorkBuffers::Render(const fx::PixelView& surface, const tLENSPARAMS& block) {
  const int width = surface.width, height = surface.height;
  // The test compares bytes, not shape: buffers made for 100 x 50 also take a 50 x 100 surface,
  // since rows are packed anew by the surface's own width.
  if (width <= 0 || height <= 0 || 4ull * static_cast<unsigned>(width) * static_cast<unsigned>(height) > bytes_)
    return;
  FillLensSource(surface, source_.get());
  RenderLens(block.antialias, 1, block, output_.get(), source_.get(), width, height);
  WriteLensOutput(output_.get(), surface);
}

HRESULT RenderLensFrame(const fx::PixelView& surface, const tLENSPARAMS& block) {
  LensWorkBuffers buffers;
  // A frame too large for Make's limits is reported as out of memory too, while an empty one
  // returns S_OK with nothing drawn.
  if (!buffers.Make(surface.width, surface.height)) return E_OUTOFMEMORY;
  buffers.Render(surface, block);
  return S_OK;
}

}  // namespace fx::lens
