// Pieces the Pictova filters share: frame attachment, and the framework's
// shared steps by their short names.
#pragma once

#include <cstdint>

#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/filter_steps.h"
#include "effectlib/framework/image_filters.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/framework/param_reading.h"

namespace effectlib::pictova {

using effectlib::ImageBuffer;
using effectlib::MemoryAllocator;

// Source and destination attached as 4-byte images; w, h = their common size.
struct FramePair {
  ImageBuffer source, out;
  int w = 0, h = 0;
};
// False when a frame or its pixels is missing, or a frame is not 4 bytes a pixel.
bool AttachFrames(const effectlib::VideoFrame* source, effectlib::VideoFrame* destination, FramePair& frames);

// The framework's shared steps (effectlib/framework/filter_steps.h and
// image_filters.h).
using effectlib::BlurResult;
using effectlib::CutTo;
using effectlib::GlowCombine;
using effectlib::Luma;
using effectlib::ReadColour;
using effectlib::Region;
using effectlib::Rgb;
using effectlib::Shine;
using effectlib::ShineParams;
using effectlib::SplitColour;
using effectlib::EdgeFilter;
using effectlib::TriangleBlur;

}  // namespace effectlib::pictova
