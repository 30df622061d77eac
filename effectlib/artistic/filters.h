// The ten Pictova filters, in factory order (pictova.cpp), each in the file
// named after it with its descriptor table at the top.
#pragma once

#include "effectlib/framework/fail_softly.h"
#include "effectlib/framework/protocol_objects.h"

namespace effectlib::pictova {

// One filter object: its table and its Process. Process returns false for a
// missing frame or pixels that are not 4 bytes, writing nothing, and when
// memory runs out (no exception leaves it); Render does the work.
#define PICTOVA_FILTER(Class)                                                                              \
  class Class final : public EffectObject<Class> {                                                         \
   public:                                                                                                 \
    static const EffectTable& Table();                                                                     \
    bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,    \
                              VideoFrame* destination, const FrameInfo* info) override {                   \
      return FailSoftly(false, [&] { return Render(host, source_a, source_b, destination, info); });       \
    }                                                                                                      \
                                                                                                           \
   private:                                                                                                \
    bool Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,                  \
                VideoFrame* destination, const FrameInfo* info);                                           \
  }

// Softens the picture like an air-brushed photograph (index 0, airbrush.cpp).
PICTOVA_FILTER(CAirbrush);
// Repaints the picture with up to three colours' hues (index 1, colorize.cpp).
PICTOVA_FILTER(CColorize);
// Lightens the picture by its blur, tinted and capped by a colour (index 2, dream_glow.cpp).
PICTOVA_FILTER(CDreamglow);
// Reprints the picture's luminance in two inks (index 3, duochrome.cpp).
PICTOVA_FILTER(CDuochrome);
// Ink lines from an edge filter on paper (index 4, line_drawing.cpp).
PICTOVA_FILTER(CLinedrawing);
// Brightness folded into metal-coloured sine bands (index 5, metallic.cpp).
PICTOVA_FILTER(CMetallic);
// Ink on strong edges, paper elsewhere, over part of the picture (index 6, pastel_sketch.cpp).
PICTOVA_FILTER(CPastelsketch);
// Blurred, saturated colour melted into the picture (index 7, color_melt.cpp).
PICTOVA_FILTER(CColormelt);
// Coloured fog and moving shine bands; reads the frame time (index 8, ghost.cpp).
PICTOVA_FILTER(CGhost);
// "Hand Drawn": posterised colour with pencil-sketch lines (index 9, hand_drawn.cpp).
PICTOVA_FILTER(CVivid);

#undef PICTOVA_FILTER

static_assert(sizeof(void*) != 4 || (sizeof(CAirbrush) == 8 && sizeof(CGhost) == 8));

}  // namespace effectlib::pictova
