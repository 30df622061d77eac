// Parameter descriptors and preset tables of the first-generation effects as
// constant data, laid out like the tables they come from, and the lookups
// that answer GetName, GetFlags, GetParamInfo, GetPresetName and
// GetPresetValue from them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effectlib/framework/protocol.h"

namespace effectlib {

// A slider whose descriptor leaves the caller's decimals field as it was.
constexpr int32_t kUntouched = -1;

struct ParamSpec {
  int32_t kind;
  const char* label;
  float minimum, maximum;  // slider: displayed range
  int32_t decimals;        // slider; kUntouched leaves the field alone
  float x0, y0;            // default: slider value, point (x, y), menu item, check 0/1
  const char* const* items;
  int32_t item_count;
  int32_t x, y, width, height;  // panel rectangle
};

constexpr ParamSpec Slider(const char* label, float minimum, float maximum, float value, int32_t decimals, int32_t x,
                           int32_t y, int32_t w, int32_t h) {
  return {kKindSlider, label, minimum, maximum, decimals, value, 0, nullptr, 0, x, y, w, h};
}
constexpr ParamSpec Point(const char* label, float px, float py, int32_t x, int32_t y, int32_t w, int32_t h) {
  return {kKindPoint, label, 0, 0, 0, px, py, nullptr, 0, x, y, w, h};
}
constexpr ParamSpec Check(const char* label, int on, int32_t x, int32_t y, int32_t w, int32_t h) {
  return {kKindCheck, label, 0, 0, 0, static_cast<float>(on), 0, nullptr, 0, x, y, w, h};
}
template <size_t N>
constexpr ParamSpec Menu(const char* label, const char* const (&items)[N], int item, int32_t x, int32_t y, int32_t w,
                         int32_t h) {
  static_assert(N >= 1 && N <= 10, "a menu holds 1 to 10 items");
  return {kKindMenu, label, 0, 0, 0, static_cast<float>(item), 0, items, static_cast<int32_t>(N), x, y, w, h};
}

// One preset cell: a number (slider value, menu item or check 0/1) or a
// point, turned into a ParamValue by the parameter's kind; or raw bytes.
struct PresetCell {
  float x = 0, y = 0;
  bool raw = false;
  uint64_t bytes = 0;
};
constexpr PresetCell V(float v) { return {v, 0, false, 0}; }
constexpr PresetCell P(float x, float y) { return {x, y, false, 0}; }
constexpr PresetCell Raw(uint64_t bytes) { return {0, 0, true, bytes}; }

struct EffectTable {
  const char* name;
  uint32_t flags;
  const ParamSpec* params;
  int32_t param_count;
  const char* const* preset_names;
  int32_t preset_count;
  const PresetCell* presets;  // preset_count rows of param_count cells
  // Slider defaults and preset cells hold displayed values, stored as
  // normalised cells v = (value - minimum) / (maximum - minimum).
  bool displayed_units;
};

template <size_t P, size_t N>
constexpr EffectTable MakeTable(const char* name, uint32_t flags, const ParamSpec (&params)[P],
                                const char* const (&names)[N], const PresetCell (&presets)[N][P],
                                bool displayed_units = false) {
  return {name, flags, params, static_cast<int32_t>(P), names, static_cast<int32_t>(N), &presets[0][0],
          displayed_units};
}

// The stored (normalised) default of a parameter.
ParamValue DefaultValue(const EffectTable& table, int index);
// GetParamInfo: fills the fields the kind uses and the shown byte; false
// past the last parameter or for a null out pointer.
bool FillParamInfo(const EffectTable& table, int index, ParamInfo* out);
// Null for any index outside 0..count-1.
const char* PresetName(const EffectTable& table, int index);
// False for a null out pointer or a preset or parameter outside the table.
bool PresetValue(const EffectTable& table, int preset, int param, ParamValue* out);

}  // namespace effectlib
