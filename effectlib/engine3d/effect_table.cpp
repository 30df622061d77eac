/*
 * Answers queries about an effect's parameters and presets from a constant EffectTable, keeping no
 * state between calls. The lookups check their indices first, then Cell turns the table's plain
 * numbers into a ParamValue according to the parameter's kind. Defaults and presets that are not
 * raw share that path, so a change in Cell affects both.
 */
#include "effectlib/engine3d/effect_table.h"

#include <algorithm>
#include <cstring>

namespace effectlib {
namespace {

// The casts fold both bounds into one test: -1 becomes 4294967295, which no non-negative count
// exceeds.
bool InRange(int index, int32_t count) { return static_cast<unsigned>(index) < static_cast<unsigned>(count); }

// Cuts text to size - 1 bytes and ends it with a zero. The size must be at least 1, because 0 - 1
// would wrap to a huge limit.
void CopyText(char* out, size_t size, const char* text) {
  const size_t n = std::min(std::strlen(text), size - 1);
  std::memcpy(out, text, n);
  out[n] = '\0';
}

ParamValue Cell(const EffectTable& table, const ParamSpec& param, float x, float y) {
  switch (param.kind) {
    case kKindSlider: {
      if (!table.displayed_units) return ParamValue::Slider(x);
      const double span = static_cast<double>(param.maximum) - param.minimum;
      // With a range of 50 to 150, a displayed 75 is stored as 25 / 100 = 0.25. An empty range
      // gives 0 instead of a division by zero.
      return ParamValue::Slider(span != 0 ? static_cast<float>((x - static_cast<double>(param.minimum)) / span) : 0.0f);
    }
    case kKindPoint: return ParamValue::Point(x, y);
    case kKindMenu: return ParamValue::Menu(static_cast<int32_t>(x));
    case kKindCheck: return ParamValue::Check(x != 0);
    default: return ParamValue::Word(static_cast<uint32_t>(x));
  }
}

}  // namespace

ParamValue DefaultValue(const EffectTable& table, int index) {
  if (!InRange(index, table.param_count)) return ParamValue::Word(0);
  const ParamSpec& param = table.params[index];
  return Cell(table, param, param.x0, param.y0);
}

bool FillParamInfo(const EffectTable& table, int index, ParamInfo* out) {
  if (out == nullptr || !InRange(index, table.param_count)) return false;
  const ParamSpec& param = table.params[index];
  out->default_value = DefaultValue(table, index);
  out->kind = param.kind;
  if (param.kind == kKindSlider) {
    out->minimum = param.minimum;
    out->maximum = param.maximum;
    if (param.decimals != kUntouched) out->decimals = param.decimals;
  } else if (param.kind == kKindMenu) {
    out->item_count = param.item_count;
    for (int i = 0; i < param.item_count; ++i) CopyText(out->items[i], sizeof out->items[i], param.items[i]);
  }
  CopyText(out->label, sizeof out->label, param.label);
  out->x = param.x;
  out->y = param.y;
  out->width = param.width;
  out->height = param.height;
  out->shown = 1;
  return true;
}

const char* PresetName(const EffectTable& table, int index) {
  return InRange(index, table.preset_count) ? table.preset_names[index] : nullptr;
}

bool PresetValue(const EffectTable& table, int preset, int param, ParamValue* out) {
  if (out == nullptr || !InRange(preset, table.preset_count) || !InRange(param, table.param_count)) return false;
  // Cells lie row by row: with 5 parameters, preset 2 and parameter 1 select cell 2 * 5 + 1 = 11.
  const PresetCell& c = table.presets[static_cast<size_t>(preset) * table.param_count + param];
  if (c.raw) {
    // Raw cells bypass both the parameter's kind and the unit scaling.
    std::memcpy(out->bytes, &c.bytes, 8);
  } else {
    *out = Cell(table, table.params[param], c.x, c.y);
  }
  return true;
}

}  // namespace effectlib
