// Motion blur around a transition's render: the same transition rendered at
// a few slightly earlier progress values, each earlier render fading by half.
#pragma once

#include "effectlib/framework/protocol.h"

namespace effectlib {
class MemoryAllocator;
}  // namespace effectlib

namespace effectlib::engine3d {

class BaseEffect;

class MotionBlurEffect {
 public:
  virtual ~MotionBlurEffect() = default;

  // n = trunc(5 trailCount + 1) renders at progress - e spread / n, e = n - 1
  // down to 0, with spread = 0.5 trailSpacing min(progress, 1 - progress),
  // each blended half and half over the ones before; renders outside 0..1
  // are skipped. At progress 0 or 1, or for n = 1, one plain render. YUV
  // sources (tag 2) are rendered as RGB copies and the result converted
  // back. False without an effect, when a work image cannot be had or when
  // a render fails (the destination is then left as it was).
  bool Apply(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b, VideoFrame* destination,
             double progress, MemoryAllocator* allocator) const;

  float trailCount = 0;
  float trailSpacing = 0;
  BaseEffect* effect = nullptr;  // not owned
};

}  // namespace effectlib::engine3d
