// Jumping frames: concentric square rings of tiles that, from the outside
// in, vibrate in depth and change from source A to source B while the scene
// swings, may turn once about an axis, and may glow.
#pragma once

#include "effectlib/engine3d/base_effect.h"

namespace effectlib::kaboral {

using namespace engine3d;  // the transitions are built on the 3-D engine

class D3DRingsVibration final : public BaseEffect {
 public:
  D3DRingsVibration();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // One turn by 2 pi p for rotation items 1..6 (Z, X, Y; clockwise, then
  // counter-clockwise), then turns about Z by 0.1 ay, X by ax, Y by ay with
  // A = 0.5 pi strength sin(pi p), ay = (2x - 1) A, ax = (2y - 1) A, then a
  // push back by 2 strength sin(pi p).
  static Matrix4 SwingTransform(double p, double strength, double x, double y, int32_t item);
};

}  // namespace effectlib::kaboral
