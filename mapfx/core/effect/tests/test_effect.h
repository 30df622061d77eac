// A small effect built the way every effect class is: texts and type set in
// the constructor, parameters defined through CFxParam::Define and AddParam,
// defaults loaded; its render prepares the frames and crossfades source A
// into source B by its amount (0..100), or with `lookBack` set shows source A
// of the previous frame, fetched through the host's frame request.
#pragma once

#include <vector>

#include "mapfx/core/effect/effect.h"

class CFxTestEffect : public CFxEffect {
 public:
  enum : int { kAmount = 1, kMode = 2, kPath = 3, kOffsetX = 4, kOffsetY = 5, kToggle = 6 };

  CFxTestEffect();
  int GetFieldOptions() override { return fieldOptions; }
  int GetBlockVersion() override { return 1; }
  int LoadDefaultSettings(const int* ids, int n) override;
  CFxFrame* Render(int fieldMode) override;

  // Marks a control change, as a slider does after writing a value buffer.
  void TouchValue(int id) { SyncParamValue(id, 0); }

  int fieldOptions = 0;
  bool lookBack = false;
  std::vector<int> renderedModes;  // field mode of each Render
  std::vector<int> renderedFrames;  // current frame at each Render
  std::vector<int> renderedFlags;   // flags of the destination view at each Render
  int defaultsLoaded = 0;
};
