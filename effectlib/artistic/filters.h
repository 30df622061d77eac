// The ten Pictova filters, in factory order (pictova.cpp), each in the file
// named after it with its descriptor table at the top.
#pragma once

#include "effectlib/framework/protocol_objects.h"

namespace effectlib::pictova {

// Each filter's Process returns false for a missing frame or pixels that are
// not 4 bytes, writing nothing, and when memory runs out; Render does the work.

// Softens the picture like an air-brushed photograph (index 0, airbrush.cpp).
FXLIB_RENDERED_EFFECT(CAirbrush);
// Repaints the picture with up to three colours' hues (index 1, colorize.cpp).
FXLIB_RENDERED_EFFECT(CColorize);
// Lightens the picture by its blur, tinted and capped by a colour (index 2, dream_glow.cpp).
FXLIB_RENDERED_EFFECT(CDreamglow);
// Reprints the picture's luminance in two inks (index 3, duochrome.cpp).
FXLIB_RENDERED_EFFECT(CDuochrome);
// Ink lines from an edge filter on paper (index 4, line_drawing.cpp).
FXLIB_RENDERED_EFFECT(CLinedrawing);
// Brightness folded into metal-coloured sine bands (index 5, metallic.cpp).
FXLIB_RENDERED_EFFECT(CMetallic);
// Ink on strong edges, paper elsewhere, over part of the picture (index 6, pastel_sketch.cpp).
FXLIB_RENDERED_EFFECT(CPastelsketch);
// Blurred, saturated colour melted into the picture (index 7, color_melt.cpp).
FXLIB_RENDERED_EFFECT(CColormelt);
// Coloured fog and moving shine bands; reads the frame time (index 8, ghost.cpp).
FXLIB_RENDERED_EFFECT(CGhost);
// "Hand Drawn": posterised colour with pencil-sketch lines (index 9, hand_drawn.cpp).
FXLIB_RENDERED_EFFECT(CVivid);

static_assert(sizeof(void*) != 4 || (sizeof(CAirbrush) == 8 && sizeof(CGhost) == 8));

}  // namespace effectlib::pictova
