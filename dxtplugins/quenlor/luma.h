// The luminance-map transition's record, presets, map and pixel work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/image_view.h"

namespace quenlor {

inline constexpr int32_t kLumaVersion = 0x00010001;

// The stored record, 532 bytes little-endian.
struct tLUMINANCEPROPS {
  char16_t bitmapPath[256];  // map picture file, NUL-terminated; empty: the built-in map
  int32_t blackFirst;        // 1: dark map parts change first; 0: bright parts first
  int32_t softness;          // 1..100: 100 a hard edge, lower values longer fades
  int32_t version;           // kLumaVersion in every record written here
  int32_t useVideo;          // 1: video mode; 0: bitmap mode
  int32_t strength;          // 0..100: video mode's steepness
};
static_assert(sizeof(tLUMINANCEPROPS) == 532 && offsetof(tLUMINANCEPROPS, blackFirst) == 512 &&
              offsetof(tLUMINANCEPROPS, version) == 520 && offsetof(tLUMINANCEPROPS, strength) == 528);

// Names from string 10000 on: "Bitmap", "Softer Bitmap", "Film-Style Optical".
inline constexpr tLUMINANCEPROPS kLumaPresets[] = {
    {{}, 1, 100, kLumaVersion, 0, 50},
    {{}, 1, 50, kLumaVersion, 0, 50},
    {{}, 1, 100, kLumaVersion, 1, 50},
};
inline constexpr int kLumaPresetCount = 3;

// Keyframes: path and blackFirst from a; softness trunc(a + (b - a) t); with
// a's version current, useVideo from a and strength interpolated likewise,
// else bitmap mode with strength 50. out's version stays as it was.
void InterpolateLuma(tLUMINANCEPROPS& out, const tLUMINANCEPROPS& a, const tLUMINANCEPROPS& b, double t);

// The working copy a render uses: the path terminated within its 256 units,
// softness 1..100, strength 0..100, the flags 0 or 1.
tLUMINANCEPROPS SanitizeLuma(const tLUMINANCEPROPS& props);

// The path's length in units, at most 255.
size_t PathLength(const tLUMINANCEPROPS& props);
// Paths compared with ASCII case folding.
bool SamePath(const std::u16string& a, const std::u16string& b);

// A map picture: blue, green, red bytes a pixel, rows `pitch` bytes apart, top row first.
struct RgbMap {
  int width = 0, height = 0;
  ptrdiff_t pitch = 0;
  std::vector<uint8_t> bytes;
  fx::ConstByteView view() const { return {bytes.data(), pitch, width, height}; }
  fx::ByteView view() { return {bytes.data(), pitch, width, height}; }
};
RgbMap MakeRgbMap(int width, int height);  // black; pitch rounded up to 4 bytes

// The built-in map, 120 × 90 grey: a diamond brightest (248) at the centre,
// falling off evenly to black near the borders.
RgbMap BuiltinLumaMap();

// The map stretched to w × h without keeping its aspect (bilinear, pixel centres aligned).
RgbMap ScaleMapToFit(const RgbMap& map, int w, int h);

// One frame at progress p (0 copies A, 1 copies B) into `out` from sources A
// and B of its size and the map M already at that size.
void RenderLuminance(const fx::ConstPixelView& a, const fx::ConstPixelView& b, const RgbMap& map,
                     const fx::PixelView& out, double p, const tLUMINANCEPROPS& props);

namespace reference {
// RenderLuminance as a plain loop, pixel by pixel (tests compare the two).
void RenderLuminance(const fx::ConstPixelView& a, const fx::ConstPixelView& b, const RgbMap& map,
                     const fx::PixelView& out, double p, const tLUMINANCEPROPS& props);
}  // namespace reference

}  // namespace quenlor
