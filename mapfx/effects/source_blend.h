// Blending the source back into the processed frame by one of the blend
// modes of the vesker effects (1 standard, 2 lighter, 3 darker, 4 add,
// 5 screen, 6 hard light, 7 linear light, 8 vivid light, 9 colour dodge;
// 10 and 11 scale the difference up or down and have no menu item).
#pragma once

#include "mapfx/effects/render_images.h"

namespace fxeffects {

// Nothing for a mode outside 1..11. Dst works in place when it holds a
// result, else it reads Src (mode 1 first copies Src).
void BlendSource(RenderImages& frame, int mode, double amount);

}  // namespace fxeffects
