/*
 * Turns two constant tables into edits of animation keys. One table holds whole key lines that
 * replace a parameter's keys through GraphEffect; the other holds interpolation words, or halves
 * of them, that change the shape of a single key. For the second, a caller looks up the row by
 * menu command, then tests or rewrites a key's 32-bit word with it. Nothing here keeps state: the
 * interpolation functions only compute, and the effect is changed only by applying a curve row.
 */
#include "mapfx/editor/graph/presets.h"

#include "mapfx/core/effect/effect.h"
#include "mapfx/editor/graph/graph_effect.h"

namespace fxgraph {

namespace {
constexpr uint32_t L = 0x3F3F3F3F;  // straight
}

// clang-format off
const CurvePreset kCurvePresets[kCurvePresetCount] = {
  /*  1 */ {2, {{0, 0, L},          {1, 100, L}}},
  /*  2 */ {2, {{0, 0, 0x007F3F3F}, {1, 100, 0x3F3F3F00}}},
  /*  3 */ {2, {{0, 0, 0x3F003F3F}, {1, 100, 0x3F3F007F}}},
  /*  4 */ {2, {{0, 0, 0x007F3F3F}, {1, 100, 0x3F3F7F00}}},
  /*  5 */ {2, {{0, 0, 0x7F003F3F}, {1, 100, 0x3F3F007F}}},
  /*  6 */ {4, {{0, 0, L},          {0.2, 0, L},            {0.8, 100, L},          {1, 100, L}}},
  /*  7 */ {2, {{0, 100, L},        {1, 0, L}}},
  /*  8 */ {3, {{0, 0, L},          {0.5, 100, L},          {1, 0, L}}},
  /*  9 */ {3, {{0, 0, 0xBF3F3F3F}, {0.5, 100, 0x007F007F}, {1, 0, 0x3F3FBF3F}}},
  /* 10 */ {4, {{0, 50, L},         {0.25, 100, L},         {0.75, 0, L},           {1, 50, L}}},
  /* 11 */ {4, {{0, 50, 0xBF3F3F3F}, {0.25, 100, 0x007F007F}, {0.75, 0, 0x007F007F}, {1, 50, 0x3F3FBF3F}}},
  /* 12 */ {3, {{0, 0, L},          {0.5, 100, L},          {1, 100, L}}},
  /* 13 */ {1, {{0, 50, L}}},
  /* 14 */ {2, {{0, 0, 0x007F3F3F}, {1, 100, 0x3F3F007F}}},
  /* 15 */ {4, {{0, 0, 0xBF3F3F3F}, {0.25, 50, 0x3F3F007F}, {0.75, 50, 0x007F3F3F}, {1, 100, 0x3F3FBF3F}}},
  /* 16 */ {4, {{0, 0, L},          {0.25, 50, L},          {0.75, 50, L},          {1, 100, L}}},
  /* 17 */ {4, {{0, 0, L},          {0.25, 50, L},          {0.75, 50, L},          {1, 0, L}}},
  /* 18 */ {4, {{0, 0, L},          {0.25, 100, L},         {0.75, 100, L},         {1, 0, L}}},
};

// In each row the all-keys command is the key command minus 16, and no id occurs twice, so one
// lookup can serve both menus.
const InterpPreset kInterpPresets[kInterpPresetCount] = {
  // name          part                 word or half  key   all keys
  {"Linear",     InterpPart::Whole,    0x3F3F3F3F,   4124, 4108},
  {"Smooth",     InterpPart::Whole,    0x0F7F0F7F,   4125, 4109},
  {"Bounce",     InterpPart::Whole,    0x7F0F7F0F,   4126, 4110},
  {"Smooth In",  InterpPart::LowHalf,  0x0F7F,       4127, 4111},
  {"Smooth Out", InterpPart::HighHalf, 0x0F7F,       4128, 4112},
  {"Bounce In",  InterpPart::LowHalf,  0x7F0F,       4129, 4113},
  {"Bounce Out", InterpPart::HighHalf, 0x7F0F,       4130, 4114},
};
// clang-format on

bool ApplyCurvePreset(CFxEffect& effect, int id, int row) {
  // The adapter lives only for this call; passing it selects the GraphEffect overload below.
  MapfxGraphEffect e(effect);
  return ApplyCurvePreset(e, id, row);
}

bool ApplyCurvePreset(GraphEffect& effect, int id, int row) {
  // Checked before the first edit, so a false return leaves the keys as they were.
  if (row < 1 || row > kCurvePresetCount || !effect.HasParam(id)) return false;
  const CurvePreset& p = kCurvePresets[row - 1];
  effect.SetKeyMode(id, 4);
  effect.SetKeyMode(id, 3);
  // Only the row's own keys: a one-key row gets no key at 1.0.
  for (int k = 1; k < p.keyCount; ++k) effect.InsertKeyAtProgress(id, p.keys[k].time);
  // Keys are addressed by index, which relies on the row's times ascending. Row 8 inserts at 0.5
  // and 1, then writes keys 0, 1 and 2; key 0 is never inserted, so it must already exist after
  // the mode changes.
  for (int k = 0; k < p.keyCount; ++k) {
    CFxKeyPoint kp;
    kp.time = p.keys[k].time;
    kp.value = p.keys[k].value;
    kp.interp = p.keys[k].interp;
    effect.SetKeyPoint(id, k, kp);
  }
  return true;
}

const InterpPreset* InterpPresetForCommand(int command) {
  for (const InterpPreset& p : kInterpPresets)
    if (p.keyCommand == command || p.allKeysCommand == command) return &p;
  return nullptr;
}

// The half not named by the preset survives: Smooth In turns 0x3F3F3F3F into 0x3F3F0F7F, Smooth
// Out into 0x0F7F3F3F.
uint32_t ApplyInterpPreset(const InterpPreset& p, uint32_t word) {
  switch (p.part) {
    case InterpPart::Whole: return p.bits;
    case InterpPart::LowHalf: return (word & 0xFFFF0000u) | p.bits;
    case InterpPart::HighHalf: return (word & 0x0000FFFFu) | p.bits << 16;
  }
  return word;
}

// Half presets ignore the other half, so 0x0F7F0F7F matches Smooth, Smooth In and Smooth Out
// alike.
bool InterpPresetMatches(const InterpPreset& p, uint32_t word) {
  switch (p.part) {
    case InterpPart::Whole: return word == p.bits;
    case InterpPart::LowHalf: return (word & 0xFFFF) == p.bits;
    case InterpPart::HighHalf: return word >> 16 == p.bits;
  }
  return false;
}

}  // namespace fxgraph
