// What Motion Blur, Shear Energy, Spin Blur and Zoom Blur share: smears by
// repeated doubling. A working copy is moved by a small step and averaged
// with itself, the step doubled, and so on: after k passes the copy is the
// mean of 2^k evenly spaced positions at the cost of k warps.
#pragma once

#include "effectlib/framework/memory_allocator.h"
#include "effectlib/motion/filters.h"
#include "effectlib/motion/frame_handling.h"
#include "effectlib/motion/motion_operations.h"

namespace effectlib::gaspeth {

// trunc(log2(x)), -1 for x below 1 (no passes), capped for corrupt sizes.
int PassCount(double x);

// The step transform of one smear: M(step) for a step of the running pass.
struct Smear {
  enum Kind { kShift, kShear, kSpin } kind;
  float angle;           // shift and shear: the direction, radians
  float cx, cy;          // shear and spin: the centre, pixels
  float shear_h = 0.0f;  // shear: the shears a step of 1 stands for
  float shear_v = 0.0f;
  Mat3 At(float step) const {
    switch (kind) {
      case kShift:
        return Chain(Rotation(angle), Translation(step, 0.0f), Rotation(-angle));
      case kShear:
        return Chain(Translation(-cx, -cy), Rotation(angle), Shearing(step * shear_h, step * shear_v), Rotation(-angle),
                     Translation(cx, cy));
      case kSpin:
      default:
        return Chain(Translation(-cx, -cy), Rotation(step), Translation(cx, cy));
    }
  }
};

// One doubling pass: the destination cleared, the copy warped by m into it
// and averaged with it.
void SmearPass(const Mat3& m, ImageBuffer& destination, ImageBuffer& copy);

// The passes of the shared routine: forward and backward counts and first
// steps, and the forward half's weight (0..255).
struct Passes {
  int forward;
  float forward_step;
  int backward;
  float backward_step;
  float weight_forward;
};

// The shared routine of Motion Blur, Shear Energy and Spin Blur: passes of
// the smear forward and backward from the source, mixed by their weight,
// laid over the source (edges 0 blank, else over the picture) and blended
// in by `blend`.
bool RenderSmear(IVideoHost* host, FramePair& frames, const Smear& smear, const Passes& passes, float blend,
                 int edges);

}  // namespace effectlib::gaspeth
