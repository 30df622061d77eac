/*
 * Answers queries about an effect from its constant table, copying a parameter record, a preset
 * name or a preset cell to the caller. An index out of range yields false or null and leaves the
 * output untouched.
 */
#include "effectlib/framework2/effect_tables.h"

#include <cstring>

namespace effectlib {

bool FillParamInfo(const EffectTable& table, int index, ParamInfo* out) {
  // The unsigned comparison catches both ends at once: -1 becomes 4294967295, which is not below
  // any count.
  if (out == nullptr || static_cast<unsigned>(index) >= static_cast<unsigned>(table.param_count)) return false;
  const ParamSpec& p = table.params[index];
  out->kind = p.kind;
  if (p.kind == kKindPoint) {
    out->default_value = p.default_cell;
  } else if (p.kind != kKindGroup) {
    // Only the first word is copied, so the caller's second word survives.
    std::memcpy(out->default_value.bytes, p.default_cell.bytes, 4);
  }
  if (p.kind == kKindSlider) {
    out->minimum = p.minimum;
    out->maximum = p.maximum;
  }
  if (p.kind == kKindMenu) {
    const int n = p.item_count < 10 ? p.item_count : 10;
    out->item_count = n;
    // Zeroing first and copying one byte less than the field keeps each text terminated even when
    // it is cut.
    std::memset(out->items, 0, sizeof out->items);
    for (int i = 0; i < n; ++i) std::strncpy(out->items[i], p.items[i], sizeof out->items[i] - 1);
  }
  if (p.decimals != kKeepDecimals) out->decimals = p.decimals;
  std::memset(out->label, 0, sizeof out->label);
  std::strncpy(out->label, p.label, sizeof out->label - 1);
  out->x = p.x;
  out->y = p.y;
  out->width = p.width;
  out->height = p.height;
  out->shown = 1;
  return true;
}

const char* PresetName(const EffectTable& table, int index) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(table.presets.count)) return nullptr;
  return table.presets.names[index];
}

// Cells lie row by row: with 2 columns, preset 1 and parameter 1 read cell 1 * 2 + 1 = 3.
bool PresetValue(const EffectTable& table, int preset, int param, ParamValue* out) {
  const PresetTable& t = table.presets;
  if (out == nullptr || static_cast<unsigned>(preset) >= static_cast<unsigned>(t.count) ||
      static_cast<unsigned>(param) >= static_cast<unsigned>(t.columns)) {
    return false;
  }
  *out = t.cells[preset * t.columns + param];
  return true;
}

}  // namespace effectlib
