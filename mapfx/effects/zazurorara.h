// ZazurOrara (type 7, CFxGZ): a poster of the picture. Three channels of
// one of five colour models are quantised into jittered bands, after an
// optional pre-blur; then a drawn border from the bands' edges, edge and
// detail layers from the source, a blend of the source by one of nine
// modes and anti-aliasing of the band edges.
#pragma once

#include "mapfx/effects/pattern_effect.h"

namespace fxeffects {

class CFxGZ : public PatternEffect {
 public:
  enum : int { kBlur = 1, kSmart = 2, kModel = 3, kLevel1 = 4, kLevel2 = 5, kLevel3 = 6, kOffset1 = 7,
               kOffset2 = 8, kOffset3 = 9, kRandom = 10, kSeed = 11, kLockLevels = 12, kLockOffsets = 13,
               kSoften = 14, kStyle = 15, kColour = 16, kBorderOnly = 17, kBorderAmount = 18, kBorderWidth = 19,
               kAntiAlias = 20, kAdd = 21, kAddAmount = 22, kDensity = 23, kBlendAmount = 24, kBlend = 25,
               kCcir = 26, kOrder = 27, kCompare = 28, kTabState = 29, kClip = 31 };
  CFxGZ();
  int OnControlNotify(int code, int value) override;
  int OnControlCommand(int command) override;
  int HandlesParamChange(int id) override;
  const char* GetParamLabel(int id) override;
  int SectionPresetMenu(int controlID, HWND parent) override;
  int InterpolateSpecial(int id, double t, const void* value0, uint32_t word0, const void* value1, uint32_t word1,
                         void* out) override;

 protected:
  bool RenderWork(RenderImages& frame) override;

 private:
  // The colour model held to 0..4 and the channel order switch, as the controls show them.
  int Model() const;
  bool Swapped() const;
};

// The band table of channel 0, 1 or 2 in 8-bit units: bands `level` x 512
// entries wide (level 0..1) on both sides of the pivot entry trunc(offset x
// 255) (offset 0..1), each shifted by a jitter of up to about 256 x random x
// level (random 0..8) from the channel's own generator, seeded from `seed`
// (0..1) once for the downward and once for the upward pass.
void BuildBandTable(int channel, double level, double offset, double random, double seed, int table[256]);

}  // namespace fxeffects
