#include "effectlib/artistic/ink_on_paper.h"

#include <algorithm>

#include "effectlib/framework/image_operations.h"

namespace effectlib::pictova {

void Edges(FramePair& f, float density) {
  if (f.w < 3 || f.h < 3) {
    for (int y = 0; y < f.h; ++y) std::fill(f.out.Row(y), f.out.Row(y) + 4 * f.w, uint8_t{0});
    return;
  }
  EdgeFilter(f.source, f.out, f.w, f.h, density);
}

void ReplicateRing(FramePair& f) {
  ImageBuffer area = Region(f.out, f.w, f.h);
  effectlib::CopyReplicateBorder(area, area, 1, 1);
}

}  // namespace effectlib::pictova
