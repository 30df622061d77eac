#include "effectlib/motion/smear.h"

#include <algorithm>
#include <cmath>

#include "effectlib/framework/filter_steps.h"
#include "effectlib/framework/image_operations.h"
#include "platform/bands/bands.h"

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
  // The point steps run in bands: each row of them reads and writes only
  // that row of every image (the warp bands itself).
  const auto rows = [](const ImageBuffer& image, int first, int end) { return effectlib::RowSlice(image, first, end); };
  const int cleared = destination.height;
  auto smear_passes = [&](ImageBuffer& copy, int count, float step) {
    CopyImageInto(copy, h, w, source, 0, 0);
    for (int i = 0; i < count; ++i, step *= 2.0f) {
      fxbands::RunRowBands(cleared, [&](int first, int end) {
        ImageBuffer out = rows(destination, first, end);
        ClearImage(out);
      });
      WarpAffine(smear.At(step), destination, copy);
      fxbands::RunRowBands(h, [&](int first, int end) {
        ImageBuffer target = rows(copy, first, end);
        AverageInto(target, rows(destination, first, end));
      });
    }
  };
  smear_passes(a, passes.forward, passes.forward_step);
  smear_passes(b, passes.backward, passes.backward_step);
  const float wa = passes.weight_forward;
  effectlib::CopyImage(source, destination);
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
