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

// `count` passes of a smear of the source's top-left w x h block, steps
// at(step), at(2 step), ..: the result in `result`, `partner` (w x h or
// larger) worked in, `warped` (may be null) given the last pass's warped
// picture. What copying the block into result and running SmearPass(at(..),
// partner, result) count times gives in result and partner, with the partner
// left unspecified unless `plain` is set. The source, result, partner and
// warped must lie apart, else `plain` must be set: then that plain loop runs,
// in place (with warped, if given, the partner itself).
template <class At>
void SmearPasses(const ImageBuffer& source, int w, int h, int count, float step, const At& at, ImageBuffer& result,
                 ImageBuffer& partner, ImageBuffer* warped, bool plain) {
  if (plain || count < 1) {
    CopyImageInto(result, h, w, source, 0, 0);
    for (int i = 0; i < count; ++i, step *= 2.0f) SmearPass(at(step), partner, result);
    return;
  }
  // From picture to picture, so that nothing is copied or cleared apart:
  // the first pass reads the source, the last writes the result.
  const ImageBuffer* from = &source;
  ImageBuffer* to = count % 2 != 0 ? &result : &partner;
  for (int i = 0; i < count; ++i, step *= 2.0f) {
    WarpMean(at(step), *from, *to, i + 1 == count ? warped : nullptr, w, h);
    from = to;
    to = to == &result ? &partner : &result;
  }
}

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
