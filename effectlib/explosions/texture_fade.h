// Pieces shared by the transitions that draw a treated texture: the
// transparent background colour, the cross-faded texture and the dream glow
// of the fog and glow sliders.
#pragma once

#include <cstdint>

#include "effectlib/engine3d/transition_frame.h"
#include "effectlib/framework/memory_allocator.h"

namespace effectlib::kaboral {

using namespace engine3d;  // the transitions are built on the 3-D engine

// The colour of the transparent background item: red 128, green 128 for a
// YUV source A (tag 2), black otherwise.
uint32_t TransparentColour(const VideoFrame& source_a);

// Allocates t with the destination's geometry and image A's tag and fills it
// with A up to p <= lo, B from p >= hi, and between them A and B weighted
// 1 - w and w, w = (p - lo) / width. False when t cannot be allocated.
bool FadeTexture(const TransitionFrame& frame, MemoryAllocator* allocator, double p, double lo, double hi,
                 double width, ImageBuffer& t);

// The dream glow of the fog and glow sliders at strength s on `image`:
// radius trunc(height fog s 0.2f) (height times fog in single precision),
// glow strength fog s, tint glow s.
void ApplyDreamGlow(ImageBuffer& image, int32_t height, float fog, float glow, double s, MemoryAllocator* allocator);

// Allocates g with the destination's geometry and image A's tag, copies A
// into it and glows it (ApplyDreamGlow with g's height). False when g cannot
// be allocated.
bool GlowingCopyOfA(const TransitionFrame& frame, float fog, float glow, double s, MemoryAllocator* allocator,
                    ImageBuffer& g);

}  // namespace effectlib::kaboral
