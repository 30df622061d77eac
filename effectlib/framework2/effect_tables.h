// Constant descriptions of an effect: its name, flags, parameter records and
// preset table, laid out as data. GetParamInfo writes only the fields a
// parameter's record defines; the others keep what the caller put there.
#pragma once

#include <cstdint>

#include "effectlib/framework/protocol.h"

namespace effectlib {

constexpr int32_t kKeepDecimals = -1;  // the decimals field is left to the caller

struct ParamSpec {
  const char* label;
  int32_t kind;            // ParamKind
  ParamValue default_cell; // first word only (both words for a point)
  float minimum;           // sliders: the shown range
  float maximum;
  int32_t decimals;        // sliders; kKeepDecimals leaves it
  int32_t x, y, width, height;
  const char* const* items = nullptr;  // menus: the item texts
  int32_t item_count = 0;              // menus: at most 10
};

// A slider shown from `minimum` to `maximum` with a stored value 0..1.
constexpr ParamSpec Slider(const char* label, float value, int x, int y, int w, int h, float minimum = 0.0f,
                           float maximum = 100.0f, int decimals = kKeepDecimals) {
  return ParamSpec{label, kKindSlider, ParamValue::Slider(value), minimum, maximum, decimals, x, y, w, h};
}
// A menu of `count` items (at most 10 are written) starting at item `value`.
constexpr ParamSpec Menu(const char* label, const char* const* items, int count, int value, int x, int y, int w,
                         int h) {
  return ParamSpec{label, kKindMenu, ParamValue::Menu(value), 0.0f, 0.0f, kKeepDecimals, x, y, w, h, items, count};
}
// A check box whose cell's first byte is the state.
constexpr ParamSpec Check(const char* label, bool on, int x, int y, int w, int h) {
  return ParamSpec{label, kKindCheck, ParamValue::Check(on), 0.0f, 0.0f, kKeepDecimals, x, y, w, h};
}
// A point (two floats 0..1).
constexpr ParamSpec Point(const char* label, float x0, float y0, int x, int y, int w, int h) {
  return ParamSpec{label, kKindPoint, ParamValue::Point(x0, y0), 0.0f, 0.0f, kKeepDecimals, x, y, w, h};
}
constexpr ParamSpec Colour(const char* label, uint32_t bgr, int x, int y, int w, int h) {
  return ParamSpec{label, kKindColour, ParamValue::Colour(bgr), 0.0f, 0.0f, kKeepDecimals, x, y, w, h};
}

// Presets: `count` names and a row of `columns` cells per preset. The columns
// may be fewer than the parameters: the missing cells are refused.
struct PresetTable {
  const char* const* names;
  int count;
  const ParamValue* cells;  // count x columns, row by row
  int columns;
};

struct EffectTable {
  const char* name;
  uint32_t flags;
  const ParamSpec* params;
  int param_count;
  PresetTable presets;
};

// Fills `out` for parameter `index`; false past the last parameter or for a null record.
bool FillParamInfo(const EffectTable& table, int index, ParamInfo* out);
// Null unless 0 <= index < preset count.
const char* PresetName(const EffectTable& table, int index);
// False for a null cell or an index outside the preset table.
bool PresetValue(const EffectTable& table, int preset, int param, ParamValue* out);

}  // namespace effectlib
