// A spy effect library for the adapter tests: thirteen effects that describe
// six parameters (point, menu, number, colour, check box, group) and three
// presets, and that note what the host hands them and paint the destination
// one colour.
#pragma once

#include <cstdint>

#include "effectlib/framework/protocol.h"

namespace effecthost::spy {

using ::effectlib::FrameInfo;
using ::effectlib::ParamValue;
using ::effectlib::VideoFrame;

constexpr int kEffects = 13;
constexpr int kParams = 6;
constexpr int kPresets = 3;
constexpr int kSlowEffect = 10;  // describes its first parameter slowly: constructions overlap
constexpr uint32_t kPaint = 0xFF203040u;  // what Process writes, blue 0x40 first in memory

// What the effects saw, process-wide.
struct SpyLog {
  int32_t effects_created;
  int32_t effects_alive;
  int32_t process_calls;
  int32_t last_index;            // factory index of the last Process
  int32_t allocator_answer;      // the host's QueryInterface result for IVideoAllocator
  int32_t host_refs_changed;     // AddRef/Release of the host seen by Process (net)
  FrameInfo info;                // the last Process's
  VideoFrame a, b, destination;  // the records as handed
  uint8_t answered[kParams];     // GetParam's answer for each parameter with its kind
  ParamValue cells[kParams];     // the cells it filled (0x5C where refused)
  uint8_t past_end_answer;       // GetParam(kParams, ...)
  uint8_t negative_answer;       // GetParam(-1, ...)
  uint8_t wrong_kind_answer;     // GetParam(2, ..., colour)
  uint8_t untouched_after_refusals;  // the buffer of those three kept its bytes
  int32_t help_calls;                // ShowHelp: how often, and the last context
  int32_t help_context;
};

SpyLog& Log();
void ResetLog();

// The preset table: cell [p][i]; GetPresetValue (1, 2) is refused.
ParamValue PresetCell(int preset, int param);
extern const char* const kPresetNames[kPresets];

// A new library object with count 1.
::effectlib::IEffectLibrary* NewLibrary();
int32_t LibraryObjectsAlive();

}  // namespace effecthost::spy
