// The levels engine: per-channel lookup tables from a minimum and a range,
// taken from the settings or from an analysis of the frame's histograms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "dxtplugins/vostrel/levels_props.h"
#include "platform/base/image_view.h"

namespace vostrel {

struct LevelsEngine {
  std::unique_ptr<int32_t[]> histR, histG, histB;  // 256 pixel counts each
  // The sixteen fields below keep the order of tLEVELSPROPS.
  int32_t minR = 0, rangeR = 255, minG = 0, rangeG = 255, minB = 0, rangeB = 255;
  int32_t autoAnalysis = 0;
  int32_t brightClip = 20;  // 0.1 % of the pixels clipped at the bright end
  int32_t darkClip = 20;    // 0.1 % of the pixels clipped at the dark end
  int32_t maxGain = 50;     // 0..100: no range below (100 - maxGain) * 2
  int32_t whiteTarget = 0;  // subtracted from the analysed range
  int32_t blackTarget = 0;  // added to the analysed minimum
  int32_t correction = 100; // 0: one common stretch .. 100: each channel its own
  int32_t tempR = 0, tempG = 0, tempB = 0;  // subtracted from each analysed range
};

// Allocates the histograms and sets the initial values; false when memory is short.
bool LevelsInit(LevelsEngine& engine);
void LevelsFree(LevelsEngine& engine);

// Copies a record over the sixteen fields.
void LevelsSetProps(LevelsEngine& engine, const tLEVELSPROPS& props);
// The six levels minR..rangeB.
void LevelsGetLevels(const LevelsEngine& engine, int32_t levels[6]);

// Counts a frame of 32-bit samples (blue, green, red, alpha in memory; alpha
// ignored) and recomputes minR..rangeB. The analysis fields must be in their
// page ranges (SanitizeLevels). Does nothing without histograms.
void LevelsAnalyze(LevelsEngine& engine, const fx::ConstByteView& frame);

// Maps a frame through the tables of the current levels: alpha unchanged,
// level v of a channel to trunc(clamp((v - min) * 255 / range + 0.5, 0, 255)).
// A range below 1 acts as 1. `in` is at least the size of `out`; the two may
// be the same memory.
void LevelsBuildTables(const LevelsEngine& engine, const fx::ConstByteView& in, const fx::ByteView& out);

}  // namespace vostrel
