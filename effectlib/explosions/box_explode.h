// Box explosion and plane explosion: source A as a box (or a tilted plane)
// that spins, shrinks and recedes over source B and at a chosen moment bursts
// into pieces that fly apart and shrink to nothing.
#pragma once

#include "effectlib/engine3d/base_effect.h"

namespace effectlib::kaboral {

using namespace engine3d;  // the transitions are built on the 3-D engine

class D3DBoxExplode final : public BaseEffect {
 public:
  D3DBoxExplode();
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // The box's motion; `half_depth` is the distance from its front to its
  // centre. With m = min(p, delay), w = 0.4 pi (p - delay) / (1 - delay)
  // after the delay (else 0): centre to the origin, turn about X by
  // r (sin(3.14f m) + w) and about Y by r 6.28f m + r w, scale by 1 - m^2,
  // back, then along z by -15 p^2 before the delay and
  // -15 delay - 15 (p - delay) (1 - p)^2 from it.
  static Matrix4 BoxTransform(double p, double rotation, double half_depth, double delay);
};

class D3DPlaneExplode final : public BaseEffect {
 public:
  D3DPlaneExplode();
  // Wraps the render in a motion blur of the trail parameters; with reverse
  // the sources reach the render exchanged.
  bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                            VideoFrame* destination, const FrameInfo* info) override;
  bool FXLIB_MEMBER Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                           VideoFrame* destination, double progress, MemoryAllocator* allocator) override;
  // Turn about X by 3 a (2e - 1)(2b - 1), about Y by 3 a (2b - 1)(2c - 1),
  // scale by 1 - a^2, push back by 10 a.
  static Matrix4 TiltTransform(double a, double b, double c, double e);
};

}  // namespace effectlib::kaboral
