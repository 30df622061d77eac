// The Gaspeth filter classes (factory order in gaspeth.cpp).
#pragma once

#include <cstdint>

#include "effectlib/framework/protocol_objects.h"
#include "effectlib/motion/gaspeth_tables.h"

namespace effectlib::gaspeth {

using effectlib::FrameInfo;
using effectlib::IVideoHost;
using effectlib::VideoFrame;

#define GASPETH_FILTER(Class, TableName)                                                                   \
  class Class final : public effectlib::EffectObject<Class> {                                             \
   public:                                                                                                 \
    static const effectlib::EffectTable& Table() { return TableName; }                                     \
    bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,  \
                              VideoFrame* destination, const FrameInfo* info) override;                  \
  }

// Hand-held camera shake along a repeatable path in time (index 0).
GASPETH_FILTER(CActivecamera, kActivecameraTable);
GASPETH_FILTER(CMotionblur, kMotionblurTable);     // 2: smear along a line
GASPETH_FILTER(CShearenergy, kShearenergyTable);   // 3: smear along a shear about a centre
GASPETH_FILTER(CSpinblur, kSpinblurTable);         // 4: smear around a centre
GASPETH_FILTER(CWiggle, kWiggleTable);             // 5: sine bend of columns or rows
GASPETH_FILTER(CZoomblur, kZoomblurTable);         // 6: smear outwards from a centre
GASPETH_FILTER(CWater, kWaterTable);               // 7 "Ripple": circular waves
GASPETH_FILTER(CWave, kWaveTable);                 // 8 "Rolling Waves": straight waves
GASPETH_FILTER(CSelfDisplace, kSelfDisplaceTable); // 9 "Warp": displacement by the picture's colours

#undef GASPETH_FILTER

// Shakes the picture by a random walk of 30 steps a second (index 1); the
// one filter that keeps state: the walk reached so far. One object must not
// run Process on two threads at once.
class CEarthquake final : public effectlib::EffectObject<CEarthquake> {
 public:
  static const effectlib::EffectTable& Table() { return kEarthquakeTable; }
  bool FXLIB_MEMBER Process(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                            VideoFrame* destination, const FrameInfo* info) override;

  struct Position {
    float x, y, rotation, previous_x, previous_y;
  };
  // Advances the walk to step n with limit L and step size s; returns the
  // kick flag of step n - 1 (0 or 1). A walk past n starts again from 0.
  int Walk(uint32_t n, float limit, float step, Position& out);

 private:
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
