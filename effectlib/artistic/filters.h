// The Pictova filter classes (factory order in pictova.cpp).
#pragma once

#include "effectlib/artistic/pictova_tables.h"
#include "effectlib/framework/protocol_objects.h"

namespace effectlib::pictova {

using effectlib::FrameInfo;
using effectlib::IVideoHost;
using effectlib::VideoFrame;

// One filter object: its table and its Process. Process returns false for a
// missing frame or pixels that are not 4 bytes, writing nothing.
#define PICTOVA_FILTER(Class, table)                                                                              \
  class Class final : public effectlib::EffectObject<Class> {                                                     \
   public:                                                                                                        \
    static const effectlib::EffectTable& Table() { return table; }                                                \
    bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,           \
                              VideoFrame* destination, const FrameInfo* info) override;                           \
  }

// Softens the picture like an air-brushed photograph (index 0).
PICTOVA_FILTER(CAirbrush, kAirbrushTable);
// Repaints the picture with up to three colours' hues (index 1).
PICTOVA_FILTER(CColorize, kColorizeTable);
// Lightens the picture by its blur, tinted and capped by a colour (index 2).
PICTOVA_FILTER(CDreamglow, kDreamglowTable);
// Reprints the picture's luminance in two inks (index 3).
PICTOVA_FILTER(CDuochrome, kDuochromeTable);
// Ink lines from an edge filter on paper (index 4).
PICTOVA_FILTER(CLinedrawing, kLinedrawingTable);
// Brightness folded into metal-coloured sine bands (index 5).
PICTOVA_FILTER(CMetallic, kMetallicTable);
// Ink on strong edges, paper elsewhere, over part of the picture (index 6).
PICTOVA_FILTER(CPastelsketch, kPastelsketchTable);
// Blurred, saturated colour melted into the picture (index 7).
PICTOVA_FILTER(CColormelt, kColormeltTable);
// Coloured fog and moving shine bands; reads the frame time (index 8).
PICTOVA_FILTER(CGhost, kGhostTable);
// "Hand Drawn": posterised colour with pencil-sketch lines (index 9).
PICTOVA_FILTER(CVivid, kVividTable);

#undef PICTOVA_FILTER

static_assert(sizeof(void*) != 4 || (sizeof(CAirbrush) == 8 && sizeof(CGhost) == 8));

}  // namespace effectlib::pictova
