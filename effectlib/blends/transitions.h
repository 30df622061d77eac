// The ten Mixolve transitions, in factory order (mixolve.cpp), each in the
// file named after it with its descriptor table at the top.
#pragma once

#include "effectlib/framework/protocol_objects.h"

namespace effectlib::mixolve {

// Each transition's Process returns false for a missing frame record, frame
// or pixels, or pixels that are not 4 bytes, writing nothing, and when memory
// runs out; Render does the work.

// A soft, brightened, saturated copy melts over the crossing pictures (index 0, color_melt.cpp).
FXLIB_RENDERED_EFFECT(CColormelt);
// The value channel stretched or flattened around a moving centre (index 1, contrast.cpp).
FXLIB_RENDERED_EFFECT(CContrast);
// The crossing pictures repainted in a paper and an ink colour (index 2, duochrome.cpp).
FXLIB_RENDERED_EFFECT(CDuochrome);
// A blurred, tinted light blooms out of the bright parts (index 3, glow.cpp).
FXLIB_RENDERED_EFFECT(CGlow);
// The edges ringed with light halos (index 4, halo.cpp).
FXLIB_RENDERED_EFFECT(CHalo);
// Banded, tinted metal (index 5, metallic.cpp).
FXLIB_RENDERED_EFFECT(CMetallic);
// Ink lines on paper (index 6, sketch.cpp).
FXLIB_RENDERED_EFFECT(CSketch);
// Saturation and brightness pushed, strong edges kept (index 7, vivid.cpp).
FXLIB_RENDERED_EFFECT(CVivid);
// A moving, banded fog in two colours (index 8, glowing_fog.cpp).
FXLIB_RENDERED_EFFECT(CGhost);
// A luminance threshold band sweeping from A to B (index 9, color_threshold.cpp).
FXLIB_RENDERED_EFFECT(CColorThreshold);

static_assert(sizeof(void*) != 4 || (sizeof(CColormelt) == 8 && sizeof(CColorThreshold) == 8));

}  // namespace effectlib::mixolve
