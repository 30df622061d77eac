// The ten Gaspeth filters, in factory order (gaspeth.cpp), each in the file
// named after it with its descriptor table at the top.
#pragma once

#include <cstdint>

#include "effectlib/framework/protocol_objects.h"

namespace effectlib::gaspeth {

constexpr uint32_t kFlagsMotion = 13;  // one-input filter; bits 4 and 8 are read by no host

// Each filter's Process answers false when memory runs out; Render does the work.

// Hand-held camera shake along a repeatable path in time (index 0, active_camera.cpp).
FXLIB_RENDERED_EFFECT(CActivecamera);
FXLIB_RENDERED_EFFECT(CMotionblur);    // 2, motion_blur.cpp: smear along a line
FXLIB_RENDERED_EFFECT(CShearenergy);   // 3, shear_energy.cpp: smear along a shear about a centre
FXLIB_RENDERED_EFFECT(CSpinblur);      // 4, spin_blur.cpp: smear around a centre
FXLIB_RENDERED_EFFECT(CWiggle);        // 5, wiggle.cpp: sine bend of columns or rows
FXLIB_RENDERED_EFFECT(CZoomblur);      // 6, zoom_blur.cpp: smear outwards from a centre
FXLIB_RENDERED_EFFECT(CWater);         // 7 "Ripple", ripple.cpp: circular waves
FXLIB_RENDERED_EFFECT(CWave);          // 8 "Rolling Waves", rolling_waves.cpp: straight waves
FXLIB_RENDERED_EFFECT(CSelfDisplace);  // 9 "Warp", warp.cpp: displacement by the picture's colours

// Shakes the picture by a random walk of 30 steps a second (index 1,
// earthquake.cpp); the one filter that keeps state: the walk reached so far.
// One object must not run Process on two threads at once.
class CEarthquake final : public EffectObject<CEarthquake> {
 public:
  static const EffectTable& Table();
  bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                            VideoFrame* destination, const FrameInfo* info) override {
    return FailSoftly(false, [&] { return Render(host, source_a, source_b, destination, info); });
  }

  struct Position {
    float x, y, rotation, previous_x, previous_y;
  };
  // Advances the walk to step n with limit L and step size s; returns the
  // kick flag of step n - 1 (0 or 1). A walk past n starts again from 0.
  int Walk(uint32_t n, float limit, float step, Position& out);

 private:
  bool Render(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b, VideoFrame* destination,
              const FrameInfo* info);

  float x_ = 0.0f;
  float y_ = 0.0f;
  float rotation_ = 0.0f;
  uint32_t step_ = 0;
  int32_t kick_ = 0;
};

// One axis of the camera path at time t: about -1.5 .. 1.5.
float ShakePath(float rate, float hold, float jitter, double t, uint32_t seed_a, uint32_t seed_b);

static_assert(sizeof(void*) != 4 || (sizeof(CActivecamera) == 8 && sizeof(CEarthquake) == 28));

}  // namespace effectlib::gaspeth
