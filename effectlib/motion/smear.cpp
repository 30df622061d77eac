#include "effectlib/motion/smear.h"

#include <algorithm>
#include <cmath>

#include "effectlib/framework/image_operations.h"
#include "platform/bands/bands.h"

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
  // The destination is the partner of both smears: worked in picture to
  // picture where it is just the frame's size and apart from the source.
  const bool plain = destination.width != w || destination.height != h || !effectlib::AreasApart(source, destination, w, h);
  auto at = [&](float step) { return smear.At(step); };
  SmearPasses(source, w, h, passes.forward, passes.forward_step, at, a, destination, nullptr, plain);
  SmearPasses(source, w, h, passes.backward, passes.backward_step, at, b, destination, nullptr, plain);
  const float wa = passes.weight_forward;
  auto finish = [&](ImageBuffer& forward, ImageBuffer& backward, const ImageBuffer& picture, ImageBuffer& out) {
    MixImages(forward, static_cast<int>(wa), static_cast<int>(255.0f - wa), backward);
    effectlib::CopyImage(picture, out);
    if (edges != 0) AlphaOver(forward, picture);
    MixImages(out, static_cast<int>(255.0f - bl), static_cast<int>(bl), forward);
  };
  if (plain) {
    finish(a, b, source, destination);
    return true;
  }
  // Every step reads only its own rows: a few rows at a time through all of
  // them, while they are in cache (the steps run as one band inside a band).
  fxbands::RunRowShares(h, [&](int first, int end) {
    constexpr int kRows = 4;
    for (int y = first; y < end; y += kRows) {
      const int n = std::min(kRows, end - y);
      ImageBuffer ra, rb, rs, rd;
      ra.Attach(a.Row(y), w, n, a.stride, 4, 0), rb.Attach(b.Row(y), w, n, b.stride, 4, 0);
      rs.Attach(source.Row(y), w, n, source.stride, 4, 0), rd.Attach(destination.Row(y), w, n, destination.stride, 4, 0);
      finish(ra, rb, rs, rd);
    }
  });
  return true;
}

}  // namespace effectlib::gaspeth
