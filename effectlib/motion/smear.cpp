#include "effectlib/motion/smear.h"

#include <algorithm>
#include <cmath>

#include "effectlib/framework/image_operations.h"

namespace effectlib::gaspeth {

int PassCount(double x) { return std::clamp(TruncToInt(std::log2(x)), -1, 64); }

bool RenderSmear(IVideoHost* host, FramePair& frames, const Smear& smear, const Passes& passes, float blend,
                 int edges) {
  MemoryAllocator allocator(host);
  ImageBuffer& source = frames.source;
  ImageBuffer& destination = frames.destination;
  const int w = frames.width, h = frames.height;
  const float bl = 255.0f * (1.0f - (1.0f - blend) * (1.0f - blend));

  ImageBuffer a, b;
  if (!a.Allocate(w, h, 4, &allocator, 0) || !b.Allocate(w, h, 4, &allocator, 0)) return true;
  CopyImageInto(a, h, w, source, 0, 0);
  float step = passes.forward_step;
  for (int i = 0; i < passes.forward; ++i, step *= 2.0f) {
    ClearImage(destination);
    WarpAffine(smear.At(step), destination, a);
    AverageInto(a, destination);
  }
  CopyImageInto(b, h, w, source, 0, 0);
  step = passes.backward_step;
  for (int i = 0; i < passes.backward; ++i, step *= 2.0f) {
    ClearImage(destination);
    WarpAffine(smear.At(step), destination, b);
    AverageInto(b, destination);
  }
  const float wa = passes.weight_forward;
  MixImages(a, static_cast<int>(wa), static_cast<int>(255.0f - wa), b);
  effectlib::CopyImage(source, destination);
  if (edges != 0) AlphaOver(a, source);
  MixImages(destination, static_cast<int>(255.0f - bl), static_cast<int>(bl), a);
  return true;
}

}  // namespace effectlib::gaspeth
