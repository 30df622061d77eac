// Dream glow: the triangular blur lightens the picture where its luminance
// (scaled by "Glow") is above the picture's, tinted and capped by the colour;
// the glow also raises alpha.
#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova_ops.h"

namespace effectlib::pictova {

bool CDreamglow::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                         VideoFrame* destination, const FrameInfo* /*info*/) {
  MemoryAllocator allocator(host);
  const Rgb colour = SplitColour(ReadColour(host, Table(), 0));
  const float blur = ReadSlider(host, 1);
  const float glow = ReadSlider(host, 2);
  FramePair f;
  if (!AttachFrames(source_a, destination, f)) return false;
  const int gain = static_cast<int>(glow * 512);
  const int n = 1 + static_cast<int>(blur * f.h * 0.2f);
  // A failed allocation leaves the destination untouched.
  if (TriangleBlur(f.source, f.out, f.w, f.h, n, &allocator) == BlurResult::kDone) {
    GlowCombine(f.source, f.out, f.w, f.h, gain, colour);
  }
  return true;
}

}  // namespace effectlib::pictova
