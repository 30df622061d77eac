// ZozeDeza (type 9, CFxPT): the picture advances in held steps whose length
// follows the tempo, blending from the held frame to the next step's frame
// or the live one. With the host's frame-request callback it fetches the
// frames it needs into buffers of its own.
#pragma once

#include <vector>

#include "mapfx/effects/pattern_effect.h"

namespace fxeffects {

class CFxPT : public PatternEffect {
 public:
  enum : int { kTempo = 1, kHardness = 2, kSource = 3, kStyle = 4, kChoice = 5, kCcir = 6, kCompare = 7 };
  CFxPT();
  CFxFrame* Render(int fieldMode) override;

 protected:
  // Render runs its own steps.
  bool RenderWork(RenderImages&) override { return false; }

 private:
  // Fetches the held, next and live frames into `buffer` and points the
  // effect's source and work frames there; t becomes the place in the step.
  bool Fetch(int fieldMode, double p, std::vector<uint8_t>& buffer, double& t);
  double StepValue(int frame, int frames);
  void Blend(int fieldMode, double p, double t);

  bool busy_ = false;
};

}  // namespace fxeffects
