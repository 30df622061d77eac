// The letterbox effect: bars at the top and bottom so that the window
// between them has the chosen width-to-height ratio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dxtplugins/singlefx/image_buffer.h"

namespace singlefx {

// The stored property record: 48 bytes, little-endian, kept raw by the host.
struct tLETTERBOXPROPS {
  double crop;      // 0..100: rows cut at top and bottom (anamorphic), 100 = 5 % of the height each
  double ratio;     // window width / height
  double position;  // 0..100: picture place in the flat style, 50 centred
  int32_t red, green, blue;
  int32_t style;           // 0 flat, anything else anamorphic
  int32_t renderSettings;  // 1 draws the settings overlay
  int32_t padding;
};
static_assert(sizeof(tLETTERBOXPROPS) == 48);
static_assert(offsetof(tLETTERBOXPROPS, ratio) == 8);
static_assert(offsetof(tLETTERBOXPROPS, red) == 24);
static_assert(offsetof(tLETTERBOXPROPS, style) == 36);
static_assert(offsetof(tLETTERBOXPROPS, renderSettings) == 40);

constexpr int kLetterboxPresetCount = 8;
extern const tLETTERBOXPROPS kLetterboxPresets[kLetterboxPresetCount];
extern const char* const kLetterboxPresetNames[kLetterboxPresetCount];

// Keyframe interpolation: doubles and colours blended, style and overlay from a.
void InterpolateLetterbox(tLETTERBOXPROPS& out, const tLETTERBOXPROPS& a, const tLETTERBOXPROPS& b, double t);

// The record a frame renders from: every field in the page's range, NaN and
// infinities replaced by the default preset's value.
tLETTERBOXPROPS SanitizeLetterbox(const tLETTERBOXPROPS& stored);

// Bars, squeeze or shift of the frame already loaded into `buffer`.
void RenderLetterbox(CImageBuffer& buffer, const tLETTERBOXPROPS& props);

// The settings overlay's text.
std::string LetterboxSettingsText(const tLETTERBOXPROPS& props);

}  // namespace singlefx
