// The progress-curve presets of the graph dialog and the interpolation
// presets of the graph menus, as tables laid out like their sources.
#pragma once

#include <cstdint>

class CFxEffect;

namespace fxgraph {

class GraphEffect;

struct CurveKey {
  double time, value;
  uint32_t interp;
};

struct CurvePreset {
  int keyCount;
  CurveKey keys[4];
};

constexpr int kCurvePresetCount = 18;
// Row r (1..18) is kCurvePresets[r - 1].
extern const CurvePreset kCurvePresets[kCurvePresetCount];

// Replaces the keys of parameter `id` with preset row `row` (1..18): the
// parameter is made static, then keyframed, keys are inserted at the row's
// later times and every key is set to the row's time, value and word.
// False for another row or a missing parameter.
bool ApplyCurvePreset(GraphEffect& effect, int id, int row);
bool ApplyCurvePreset(CFxEffect& effect, int id, int row);

enum class InterpPart { Whole, LowHalf, HighHalf };

struct InterpPreset {
  const char* name;
  InterpPart part;
  uint32_t bits;       // the whole word, or the half (low 16 bits)
  int keyCommand;      // "Convert keyframe to..."
  int allKeysCommand;  // "Convert all keyframes to..."
};

constexpr int kInterpPresetCount = 7;
extern const InterpPreset kInterpPresets[kInterpPresetCount];

// The preset of a key or all-keys command, null for another id.
const InterpPreset* InterpPresetForCommand(int command);
// The word after applying the preset: the whole word, or one half replaced.
uint32_t ApplyInterpPreset(const InterpPreset& p, uint32_t word);
// Whether the word already has the preset's shape (its menu entry is greyed).
bool InterpPresetMatches(const InterpPreset& p, uint32_t word);

}  // namespace fxgraph
