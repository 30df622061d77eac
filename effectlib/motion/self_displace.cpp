// Warp: every pixel displaced by its own colour in a smoothed copy of the
// picture (optionally in HSV): one channel along a chosen angle, one across
// and one down; a pixel whose channels are all 128 stays in place.
#include <algorithm>
#include <cmath>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"
#include "effectlib/motion/filters.h"
#include "effectlib/motion/frame_handling.h"
#include "effectlib/motion/motion_operations.h"

namespace effectlib::gaspeth {

using effectlib::MemoryAllocator;

namespace {

struct Channels {
  int shared, across, down;
};
// By Distortion Control item; other items take item 2's channels.
constexpr Channels kChannels[6] = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}, {0, 1, 2}, {1, 0, 2}, {2, 1, 0}};

}  // namespace

bool CSelfDisplace::Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* /*source_b*/,
                            VideoFrame* destination_frame, const FrameInfo* info) {
  if (source_a == nullptr || destination_frame == nullptr || info == nullptr) return false;
  MemoryAllocator allocator(host);
  const float amplitude = ReadSliderOf(host, kSelfDisplaceTable, 0);
  const float angle = ReadSliderOf(host, kSelfDisplaceTable, 1);
  const float smooth = ReadSliderOf(host, kSelfDisplaceTable, 2);
  const int item = ReadCellOf(host, kSelfDisplaceTable, 3).menu();

  const float theta = -kTwoPi * angle;
  const float u = 0.5f * smooth;
  FramePair frames;
  if (!frames.Attach(*source_a, *destination_frame)) return false;
  ImageBuffer& source = frames.source;
  ImageBuffer& destination = frames.destination;
  const int w = frames.width, h = frames.height;
  const float sx = source.height * amplitude * 0.1f;
  const float sy = FieldDoubling(*info) ? 2.0f * sx : sx;
  float lift[256];
  for (int b = 0; b < 256; ++b) lift[b] = (b - 128) * 0.007843138f;

  effectlib::CopyImage(source, destination);
  // Too small a frame for the sampler's neighbours keeps the copy.
  if (!(amplitude > 0.0f) || w < 2 || h < 2) return true;
  ImageBuffer r;
  if (!r.Allocate(w, h, source.bytes_per_pixel, &allocator, 0)) return false;
  if (!(u > 0.0f) || !TentBlur(source, r, u * sx + 1.0f, u * sy + 1.0f, &allocator)) effectlib::CopyImage(source, r);
  if (item > 2) ConvertToHsv(r, r);

  const Channels ch = kChannels[item >= 0 && item < 6 ? item : 2];
  const float c = std::cos(theta), s = std::sin(theta);
  for (int i = 0; i < h; ++i) {
    const uint8_t* map = r.Row(i);
    uint8_t* out = destination.Row(i);
    for (int j = 0; j < w; ++j, map += 4, out += 4) {
      const float shared = lift[map[ch.shared]];
      const float x = ClampFloat((lift[map[ch.across]] + shared * c) * sx + j, 0.0f, static_cast<float>(w - 2));
      const float y = ClampFloat((lift[map[ch.down]] + shared * s) * sy + i, 0.0f, static_cast<float>(h - 2));
      const int ix = static_cast<int>(FloorFloat(x)), iy = static_cast<int>(FloorFloat(y));
      SampleBilinearPerTerm(source.PixelAt(ix, iy, 0), source.stride_pixels, out, x - ix, y - iy);
    }
  }
  return true;
}

}  // namespace effectlib::gaspeth
