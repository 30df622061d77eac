#include "effectlib/motion/smear.h"

#include <algorithm>
#include <cmath>

#include "effectlib/framework/filter_steps.h"
#include "effectlib/framework/image_operations.h"
#include "platform/bands/bands.h"

namespace effectlib::gaspeth {

int PassCount(double x) { return std::clamp(TruncToInt(std::log2(x)), -1, 64); }

void SmearPass(const Mat3& m, ImageBuffer& destination, ImageBuffer& copy, int h) {
  // The clear and the mean in bands: a row of them reads and writes only
  // that row of each image (the warp bands itself).
  fxbands::RunRowBands(destination.height, [&](int first, int end) {
    ImageBuffer out = effectlib::RowSlice(destination, first, end);
    ClearImage(out);
  });
  WarpAffine(m, destination, copy);
  fxbands::RunRowBands(h, [&](int first, int end) {
    ImageBuffer target = effectlib::RowSlice(copy, first, end);
    AverageInto(target, effectlib::RowSlice(destination, first, end));
  });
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
  const auto rows = [](const ImageBuffer& image, int first, int end) { return effectlib::RowSlice(image, first, end); };
  auto smear_passes = [&](ImageBuffer& copy, int count, float step) {
    CopyImageInto(copy, h, w, source, 0, 0);
    for (int i = 0; i < count; ++i, step *= 2.0f) SmearPass(smear.At(step), destination, copy, h);
  };
  smear_passes(a, passes.forward, passes.forward_step);
  smear_passes(b, passes.backward, passes.backward_step);
  const float wa = passes.weight_forward;
  effectlib::CopyImage(source, destination);
  // The mixes row by row in bands.
  fxbands::RunRowBands(h, [&](int first, int end) {
    ImageBuffer forward = rows(a, first, end), backward = rows(b, first, end);
    MixImages(forward, static_cast<int>(wa), static_cast<int>(255.0f - wa), backward);
    if (edges != 0) AlphaOver(forward, rows(source, first, end));
    ImageBuffer out = rows(destination, first, end);
    MixImages(out, static_cast<int>(255.0f - bl), static_cast<int>(bl), forward);
  });
  return true;
}

}  // namespace effectlib::gaspeth
