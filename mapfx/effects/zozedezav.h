// ZozeDezaV (type 10, CFxPTS): held steps from frames it captures itself
// while frames arrive in order, blending to the next capture and flashing
// through a colour between them.
#pragma once

#include <cstdint>
#include <vector>

#include "mapfx/effects/pattern_effect.h"

namespace fxeffects {

class CFxPTS : public PatternEffect {
 public:
  enum : int { kHold = 1, kHardness = 2, kLive = 3, kMix = 4, kTransition = 5, kColour = 6, kKey = 7,
               kFilterOnly = 8, kFields = 9, kCcir = 10, kCompare = 11 };
  CFxPTS();

  // Rendered frames since the last capture.
  int Counter() const { return counter_; }

 protected:
  bool RenderWork(RenderImages& frame) override;

 private:
  struct Cache {
    std::vector<uint8_t> pixels;  // rows of width x the frame's pixel bytes
    int width = 0, rows = 0, pixelBytes = 0;
  };
  // (Re)makes both captures for the frame; true when they were remade.
  bool FitCaches(int width, int rows, int pixelBytes);
  static void Capture(Cache& cache, const CFxImage& source);

  Cache caches_[2];
  int previous_ = 0, latest_ = 1;
  int counter_ = 10000;
};

}  // namespace fxeffects
