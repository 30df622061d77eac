// Height fields of 12-bit values in 16-bit gray images, as the displacing
// and lighting effects use them: copies, a Gaussian blur scaled for the
// frame, the two slopes that drive a displacement or a light, and the ways
// a signed light map is laid on the destination.
#pragma once

#include "mapfx/core/image/image.h"
#include "mapfx/effects/render_images.h"

namespace fxeffects {

// To becomes a copy of From (format and pixels).
void CopyImage(CFxImage& to, CFxImage& from);

// To takes From's format and reads From in its next operation, which then
// leaves From as it is. That operation must write every pixel of a 16-bit
// gray image whatever happens (a slope; not a blur, which leaves its image
// as it is where it finds no room); To becomes a copy of From otherwise.
void ReadFrom(CFxImage& to, CFxImage& from);

// A Gaussian blur of `amount` (0..1, none at 0.00001 or less), rows by
// sx x amount / 3 and columns by sy x amount / 3.
void BlurHeights(CFxImage& image, double amount, double sx, double sy, float extent);

// The slopes of the heights, blurred first: horizontal into x, vertical into y.
void Slopes(CFxImage& heights, CFxImage& x, CFxImage& y, double blur, float extent, double sx, double sy);

// Lays a signed light map on the destination: 0 lighten or darken, 1 add,
// 2 modulate. Another mode writes nothing of the light; the destination then
// holds the source when it held nothing yet.
void LightByMap(RenderImages& frame, CFxImage& map, int mode);

}  // namespace fxeffects
