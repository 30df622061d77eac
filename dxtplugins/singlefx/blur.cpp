/*
 * Holds the presets of a blur with separate red, green and blue sizes, and the functions that
 * interpolate, sanitize, render and describe its record. Preset 0 also supplies SanitizeBlur's
 * fallback sizes, so editing that row changes how an unusable stored size is replaced.
 */
#include "dxtplugins/singlefx/blur.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dxtplugins/singlefx/interpolation.h"

namespace singlefx {

//                                           red green blue linked overlay
const tBLURSIZEPROPS kBlurPresets[kBlurPresetCount] = {
    {10, 10, 10, 1, 0},     // (Default)
    {5, 0, 0, 0, 0},        // Red
    {0, 5, 0, 0, 0},        // Green
    {0, 0, 5, 0, 0},        // Blue
    {8, 8, 8, 1, 0},        // Gauzy
    {30, 10, 40, 0, 0},     // Heavy RGB
    {10, 0, 10, 0, 0},      // Purple
    {40, 40, 40, 1, 0},     // Blurry
    {100, 100, 100, 1, 0},  // Washout
};

// Matched to kBlurPresets by index, so both tables must be reordered together.
const char* const kBlurPresetNames[kBlurPresetCount] = {
    "(Default)", "Red", "Green", "Blue", "Gauzy", "Heavy RGB", "Purple", "Blurry", "Washout",
};

void InterpolateBlur(tBLURSIZEPROPS& out, const tBLURSIZEPROPS& a, const tBLURSIZEPROPS& b, double t) {
  out.redSize = LerpDouble(a.redSize, b.redSize, t);
  out.greenSize = LerpDouble(a.greenSize, b.greenSize, t);
  out.blueSize = LerpDouble(a.blueSize, b.blueSize, t);
  // The two flags have no in-between value, so they come from the first record whatever t is.
  out.linked = a.linked;
  out.renderSettings = a.renderSettings;
}

tBLURSIZEPROPS SanitizeBlur(const tBLURSIZEPROPS& s) {
  // The copy carries linked and renderSettings through unchanged.
  tBLURSIZEPROPS p = s;
  p.redSize = ClampField(s.redSize, 0, 100, kBlurPresets[0].redSize);
  p.greenSize = ClampField(s.greenSize, 0, 100, kBlurPresets[0].greenSize);
  p.blueSize = ClampField(s.blueSize, 0, 100, kBlurPresets[0].blueSize);
  return p;
}

void RenderBlur(CImageBuffer& buffer, const tBLURSIZEPROPS& p) {
  // Sizes are passed on without clamping here.
  buffer.BlurChannels(p.redSize, p.greenSize, p.blueSize, 0);
}

std::string BlurSettingsText(const tBLURSIZEPROPS& p) {
  char text[160];
  // snprintf cuts text that would overrun the buffer and still terminates it.
  std::snprintf(text, sizeof text, "Calvora Blur\n\nRed Size: %.2f\nGreen Size: %.2f\nBlue Size: %.2f", p.redSize,
                p.greenSize, p.blueSize);
  return text;
}

}  // namespace singlefx
