// Picture decoding and PNG writing.
// Decoded pictures are 32-bit blue-green-red-alpha (or 8-bit gray), top row
// first, rows packed. Every size read from a file is checked before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fx::picture {

// Result codes as callers map them.
enum class Result {
  Ok = 0,
  EmptyPath = 1,
  CannotOpen = 2,
  Bad = 3,          // malformed, unsupported or no pixel rows
  OutOfMemory = 4,  // also pictures above the size limits
};

// Largest picture accepted: each side and the pixel count.
constexpr int kMaxSide = 32768;
constexpr int64_t kMaxPixels = int64_t{1} << 27;

struct Image {
  int width = 0;
  int height = 0;
  int channels = 4;  // 4: B, G, R, A; 1: gray
  std::vector<uint8_t> pixels;
  int stride() const { return width * channels; }
};

// PNG through libpng: palette, gray, gray + alpha, 16-bit (high byte), interlace, tRNS.
Result DecodePng(const uint8_t* data, size_t size, Image& out);

// Writes 32-bit BGRA rows (stride may be negative for bottom-up rows) as an RGBA PNG.
bool EncodePng(const uint8_t* bgra, int width, int height, ptrdiff_t stride, std::vector<uint8_t>& out);
bool WritePng(const std::string& path, const uint8_t* bgra, int width, int height, ptrdiff_t stride);

// Reads a whole file (shared read and write, existing files only).
Result ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);

}  // namespace fx::picture
