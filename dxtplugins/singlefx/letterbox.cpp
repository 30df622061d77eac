/*
 * Fits the frame to a chosen aspect ratio between coloured bars, and supplies the presets,
 * blending, range limits and settings text for its properties. Stored properties should go through
 * SanitizeLetterbox before RenderLetterbox, which divides by the ratio and casts the results to
 * int. Rendering works on a CImageBuffer that already holds the frame and leaves the result in A.
 */
#include "dxtplugins/singlefx/letterbox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dxtplugins/singlefx/interpolation.h"

namespace singlefx {

//                                                crop ratio position   r    g    b  style overlay
const tLETTERBOXPROPS kLetterboxPresets[kLetterboxPresetCount] = {
    {0, 1.85, 50, 0, 0, 0, 0, 0, 0},         // (Default)
    {0, 1.67, 50, 0, 0, 0, 1, 0, 0},         // 16:9 Footage
    {0, 2.35, 50, 0, 0, 0, 0, 0, 0},         // Epic
    {10, 1.85, 95, 0, 0, 0, 0, 0, 0},        // Common Top Frame
    {0, 1.9, 50, 57, 71, 87, 1, 0, 0},       // Big Blue
    {30, 2.4, 50, 200, 250, 128, 1, 0, 0},   // Style
    {0, 1.67, 50, 0, 0, 0, 1, 0, 0},         // DV Anamorphic
    {0, 1.85, 75, 255, 255, 255, 0, 0, 0},   // Wedding Day
};

// Same order as kLetterboxPresets; the two are matched by index.
const char* const kLetterboxPresetNames[kLetterboxPresetCount] = {
    "(Default)", "16:9 Footage", "Epic", "Common Top Frame", "Big Blue", "Style", "DV Anamorphic", "Wedding Day",
};

// Style and render settings cannot be blended and come from a, even at t = 1. No other field of
// out is written.
void InterpolateLetterbox(tLETTERBOXPROPS& out, const tLETTERBOXPROPS& a, const tLETTERBOXPROPS& b, double t) {
  out.crop = LerpDouble(a.crop, b.crop, t);
  out.ratio = LerpDouble(a.ratio, b.ratio, t);
  out.position = LerpDouble(a.position, b.position, t);
  out.red = LerpInt(a.red, b.red, t);
  out.green = LerpInt(a.green, b.green, t);
  out.blue = LerpInt(a.blue, b.blue, t);
  out.style = a.style;
  out.renderSettings = a.renderSettings;
}

// Non-finite numbers take the default preset's value, while finite ones go to the nearest limit: a
// ratio of 0 becomes 1.33. Style passes through unchanged.
tLETTERBOXPROPS SanitizeLetterbox(const tLETTERBOXPROPS& s) {
  const tLETTERBOXPROPS& d = kLetterboxPresets[0];
  tLETTERBOXPROPS p = s;
  p.crop = ClampField(s.crop, 0, 100, d.crop);
  p.ratio = ClampField(s.ratio, 1.33, 3.00, d.ratio);
  p.position = ClampField(s.position, 0, 100, d.position);
  p.red = std::clamp(s.red, 0, 255);
  p.green = std::clamp(s.green, 0, 255);
  p.blue = std::clamp(s.blue, 0, 255);
  return p;
}

void RenderLetterbox(CImageBuffer& buffer, const tLETTERBOXPROPS& props) {
  const int W = buffer.width(), H = buffer.height();
  // Crop 100 removes 5% of the height at each edge; only the scaled style uses it.
  const double crop_pixels = H * props.crop * 0.0005;
  const double picture = std::clamp(W / props.ratio, 0.0, static_cast<double>(H));
  // A 1920 x 1080 frame at 1.85 has a picture 1037.8 rows high and bars of 21.08, cut to 21.
  const double bar = (H - picture) * 0.5;
  // Position 0 shifts the picture up by one bar, 50 leaves it centred and 100 shifts it down by
  // one bar.
  const double offset = props.style == 0 ? (props.position * 0.02 - 1) * bar : 0.0;
  const int bar_rows = static_cast<int>(bar);
  const int crop_rows = static_cast<int>(crop_pixels);
  const int picture_rows = static_cast<int>(picture);
  if (props.style != 0) {
    // Squeezes the full width and the rows left by the crop into the band between the bars, so the
    // picture is flattened rather than cut.
    buffer.ResizeRect({0, crop_rows, W, H - crop_rows}, {0, bar_rows, W, bar_rows + picture_rows}, props.red,
                      props.green, props.blue, 255);
  } else {
    buffer.WarpRect({0, 0, W, H}, {0, 0, W, H}, props.red, props.green, props.blue, 255, 0, offset, 0);
    // Has to follow the warp, which rewrites all of A.
    buffer.FillBars(bar_rows, props.red, props.green, props.blue, 255);
  }
}

// Other styles leave the last label without a value.
std::string LetterboxSettingsText(const tLETTERBOXPROPS& p) {
  char text[256];
  std::snprintf(text, sizeof text,
                "Calvora Letterbox\n\nCrop: %.2f\nRatio: %.2f:1\nPosition: %.2f\nRed: %d\nGreen: %d\nBlue: %d\nStyle: ",
                p.crop, p.ratio, p.position, p.red, p.green, p.blue);
  std::string s = text;
  if (p.style == 0) s += "Flat";
  if (p.style == 1) s += "Anamorphic";
  return s;
}

}  // namespace singlefx
