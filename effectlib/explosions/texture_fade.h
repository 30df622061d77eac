// Pieces shared by the transitions that draw a cross-faded texture.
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

}  // namespace effectlib::kaboral
