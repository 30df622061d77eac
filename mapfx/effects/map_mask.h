// The mask the vesker effects draw from their map: 12-bit values (0..4095 in
// 16-bit samples), optionally mixed with a channel of the source, passed
// through the softness curve swept by progress, then used to blend the
// processed frame (where the mask is 4095) with the source (where it is 0).
#pragma once

#include <cstdint>

#include "mapfx/core/image/image.h"
#include "mapfx/effects/render_images.h"

namespace fxeffects {

struct MaskSettings {
  double mixer = 0;          // share of a channel of the source in the mask, 0..1
  int channel = 4;           // the pixel channel 0..3, or 4 the gray conversion
  bool invertChannel = false;
  float channelBlur = 0;     // box blur of the channel before it is mixed in; 0 none
  float maskBlur = 0;        // box blur of the mixed mask; 0 none
  double progress = 0.5;     // of the softness curve, 0..1
  double softness = 0.1;
  bool fold = false;
};

// The pixel channel a mixed-channel menu value takes: 1 red, 2 green, 3 blue,
// 4 alpha; anything else the gray conversion.
int MaskChannel(int menuValue);

// K = a copy of the frame's map, mixed with the source's channel when the
// mixer is not 0 (the channel blurred first when asked).
void MixedMap(const RenderImages& frame, CFxImage& k, const MaskSettings& settings);

// K = the frame's map, mixed with the source's channel when the mixer is
// not 0, blurred when asked, through the softness curve.
void BuildMask(const RenderImages& frame, CFxImage& k, const MaskSettings& settings);

// Mixes the gray image C of the frame's depth into K: a share `mixer` (0..1)
// of C around its middle, the rest of K around 2048.
void MixChannel(CFxImage& k, CFxImage& c, double mixer, int depth);

// One curve entry folded: the effect only in the soft band (2e below 2048, else 8190 - 2e).
inline uint16_t FoldCurveEntry(uint16_t e) { return static_cast<uint16_t>(e < 2048 ? 2 * e : 8190 - 2 * e); }

// K = curve[K] for the softness curve of progress p and softness (both 0..1),
// held to 4095 and folded when `fold`.
void ApplySoftness(CFxImage& k, double p, double softness, bool fold);

// Dst = Dst where the mask is full, Src where it is 0; the mask (a 12-bit K,
// used up: shifted to the frame's sample range) weighs them in between.
void BlendByMask(RenderImages& frame, CFxImage& mask);

}  // namespace fxeffects
