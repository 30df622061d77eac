// The ten Mixolve transitions, in factory order (mixolve.cpp), each in the
// file named after it with its descriptor table at the top.
#pragma once

#include "effectlib/framework/fail_softly.h"
#include "effectlib/framework/protocol_objects.h"

namespace effectlib::mixolve {

// One transition object: its table and its Process. Process returns false
// for a missing frame record, frame or pixels, or pixels that are not 4
// bytes, writing nothing, and when memory runs out (no exception leaves it);
// Render does the work.
#define MIXOLVE_TRANSITION(Class)                                                                      \
  class Class final : public EffectObject<Class> {                                                     \
   public:                                                                                             \
    static const EffectTable& Table();                                                                 \
    bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b, \
                              VideoFrame* destination, const FrameInfo* info) override {               \
      return FailSoftly(false, [&] { return Render(host, source_a, source_b, destination, info); });   \
    }                                                                                                  \
                                                                                                       \
   private:                                                                                            \
    bool Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,              \
                VideoFrame* destination, const FrameInfo* info);                                       \
  }

// A soft, brightened, saturated copy melts over the crossing pictures (index 0, color_melt.cpp).
MIXOLVE_TRANSITION(CColormelt);
// The value channel stretched or flattened around a moving centre (index 1, contrast.cpp).
MIXOLVE_TRANSITION(CContrast);
// The crossing pictures repainted in a paper and an ink colour (index 2, duochrome.cpp).
MIXOLVE_TRANSITION(CDuochrome);
// A blurred, tinted light blooms out of the bright parts (index 3, glow.cpp).
MIXOLVE_TRANSITION(CGlow);
// The edges ringed with light halos (index 4, halo.cpp).
MIXOLVE_TRANSITION(CHalo);
// Banded, tinted metal (index 5, metallic.cpp).
MIXOLVE_TRANSITION(CMetallic);
// Ink lines on paper (index 6, sketch.cpp).
MIXOLVE_TRANSITION(CSketch);
// Saturation and brightness pushed, strong edges kept (index 7, vivid.cpp).
MIXOLVE_TRANSITION(CVivid);
// A moving, banded fog in two colours (index 8, glowing_fog.cpp).
MIXOLVE_TRANSITION(CGhost);
// A luminance threshold band sweeping from A to B (index 9, color_threshold.cpp).
MIXOLVE_TRANSITION(CColorThreshold);

#undef MIXOLVE_TRANSITION

static_assert(sizeof(void*) != 4 || (sizeof(CColormelt) == 8 && sizeof(CColorThreshold) == 8));

}  // namespace effectlib::mixolve
