// A work-buffer test card (alpha 255, red, green, blue): gradients with a
// checker, so that a displaced sample shows.
#pragma once

#include <cstdint>
#include <vector>

#include "lens/render_lens.h"

namespace fx::lens::testing {

inline std::vector<uint8_t> TestCard(int w, int h) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &v[(static_cast<size_t>(y) * w + x) * 4];
      const bool check = ((x / 4) + (y / 4)) % 2;
      p[0] = 255;
      p[1] = static_cast<uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
      p[2] = static_cast<uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
      p[3] = check ? 220 : 30;
    }
  return v;
}

// RenderLens over a test card into an output that starts as a canary.
struct CardRender {
  std::vector<uint8_t> source, output, card;
};
inline CardRender RenderOverCard(const tLENSPARAMS& b, int mode, int w, int h, int meshFlag = 1,
                                 uint8_t canary = 0x5A) {
  CardRender r;
  r.source = TestCard(w, h);
  r.card = r.source;
  r.output.assign(r.source.size(), canary);
  RenderLens(mode, meshFlag, b, r.output.data(), r.source.data(), w, h);
  return r;
}

}  // namespace fx::lens::testing
