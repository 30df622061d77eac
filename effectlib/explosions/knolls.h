// Swing: the picture on 30 to 63 parallel strips rippling in depth; the wave
// grows in, runs along the strips and dies out while the picture cross-fades
// from A to B; fog and glow add the dream glow to the finished frame.
#pragma once

#include "effectlib/engine3d/base_effect.h"

namespace effectlib::kaboral {

using namespace engine3d;  // the transitions are built on the 3-D engine

class D3DKnolls final : public BaseEffect {
 public:
  D3DKnolls();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Every four-vertex face's vertices get z = a d sin(b s + c), s the
  // vertex's y when vertical, else its x.
  static void WaveMesh(QuadMesh& mesh, double a, double b, double c, double d, bool vertical);
  // A four-vertex face's vertices get z = d sin(b s + c + 2 pi a b) (1 - a).
  static void WaveFace(QuadFace& face, double a, double b, double c, double d, bool vertical);
};

}  // namespace effectlib::kaboral
