#include "effectlib/motion/smear.h"

#include <algorithm>
#include <cmath>

#include "effectlib/framework/image_operations.h"

namespace effectlib::gaspeth {

int PassCount(double x) { return std::clamp(TruncToInt(std::log2(x)), -1, 64); }

void SmearPass(const Mat3& m, ImageBuffer& destination, ImageBuffer& copy) {
  ClearImage(destination);
  WarpAffine(m, destination, copy);
  AverageInto(copy, destination);
}

bool RenderSmear(IVideoHost* host, FramePair& frames, const Smear& smear, const Passes& passes, float blend,
                 int edges) {
  MemoryAllocator allocator(host);
  ImageBuffer& source = frames.source;
  ImageBuffer& destination = frames.destination;
  const int w = frames.width, h = frames.height;
  const float bl = 255.0f * (1.0f - (1.0f - blend) * (1.0f - blend));

  ImageBuffer a, b;
  if (!a.Allocate(w, h, 4, &allocator, 0) || !b.Allocate(w, h, 4, &allocator, 0)) return true;
  auto smear_passes = [&](ImageBuffer& copy, int count, float step) {
    CopyImageInto(copy, h, w, source, 0, 0);
    for (int i = 0; i < count; ++i, step *= 2.0f) SmearPass(smear.At(step), destination, copy);
  };
  smear_passes(a, passes.forward, passes.forward_step);
  smear_passes(b, passes.backward, passes.backward_step);
  const float wa = passes.weight_forward;
  MixImages(a, static_cast<int>(wa), static_cast<int>(255.0f - wa), b);
  effectlib::CopyImage(source, destination);
  if (edges != 0) AlphaOver(a, source);
  MixImages(destination, static_cast<int>(255.0f - bl), static_cast<int>(bl), a);
  return true;
}

}  // namespace effectlib::gaspeth
