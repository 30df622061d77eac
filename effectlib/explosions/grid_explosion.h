// Grid explosion and grid fall-away: source A cut into tiles that spin and fly
// (toward the viewer) or fall (away from it), each at a speed set by the
// brightness under it, revealing source B; both may finish with a cross-fade.
#pragma once

#include "effectlib/engine3d/base_effect.h"

namespace effectlib::kaboral {

using namespace engine3d;  // the transitions are built on the 3-D engine

class D3DGridExplosion final : public BaseEffect {
 public:
  D3DGridExplosion();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Moves one tile for progress p: speeds in scene units, K the spin factor,
  // d the dispersion, spin mode 0 none, 1 about X, 2 about Y, 3 about X and
  // Y, 4 about Z. Image B is not used.
  static void PieceTransform(QuadFace& face, double p, const ImageBuffer& a, const ImageBuffer& b, bool darks_faster,
                             double minimum, double maximum, double k, double d, int32_t spin_mode, double decay);
};

class D3DGridFallAway final : public BaseEffect {
 public:
  D3DGridFallAway();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  static void PieceTransform(QuadFace& face, double p, const ImageBuffer& a, const ImageBuffer& b, bool whites_faster,
                             double minimum, double maximum, double k, double d, int32_t spin_mode, double decay);
};

// The leaf-spin menu item as a spin mode (items 3 and 4 exchanged).
int32_t SpinModeOfItem(int32_t item);

}  // namespace effectlib::kaboral
