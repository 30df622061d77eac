/*
 * Attaches a filter's source and destination frames and settles the size both can be walked over.
 */
#include "effectlib/artistic/pictova_ops.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/image_filters.h"

namespace effectlib::pictova {

bool AttachFrames(const effectlib::VideoFrame* source, effectlib::VideoFrame* destination, FramePair& frames) {
  if (source == nullptr || destination == nullptr) return false;
  frames.source.AttachFrame(*source);
  frames.out.AttachFrame(*destination);
  const ImageBuffer& s = frames.source;
  const ImageBuffer& d = frames.out;
  if (s.pixels == nullptr || d.pixels == nullptr || s.bytes_per_pixel != 4 || d.bytes_per_pixel != 4) return false;
  // The smaller of each side keeps row loops inside both images: 640x480 with 320x600 gives
  // 320x480. An empty result is refused below.
  frames.w = std::min(s.width, d.width);
  frames.h = std::min(s.height, d.height);
  return frames.w >= 1 && frames.h >= 1;
}

}  // namespace effectlib::pictova
