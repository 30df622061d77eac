#include "effectlib/engine3d/effect_table.h"

#include <algorithm>
#include <cstring>

namespace effectlib {
namespace {

bool InRange(int index, int32_t count) { return static_cast<unsigned>(index) < static_cast<unsigned>(count); }

void CopyText(char* out, size_t size, const char* text) {
  const size_t n = std::min(std::strlen(text), size - 1);
  std::memcpy(out, text, n);
  out[n] = '\0';
}

ParamValue Cell(const EffectTable& table, const ParamSpec& spec, float x, float y) {
  switch (spec.kind) {
    case kKindSlider: {
      if (!table.displayed_units) return ParamValue::Slider(x);
      const double span = static_cast<double>(spec.maximum) - spec.minimum;
      return ParamValue::Slider(span != 0 ? static_cast<float>((x - static_cast<double>(spec.minimum)) / span) : 0.0f);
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
  const ParamSpec& spec = table.params[index];
  return Cell(table, spec, spec.x0, spec.y0);
}

bool FillParamInfo(const EffectTable& table, int index, ParamInfo* out) {
  if (out == nullptr || !InRange(index, table.param_count)) return false;
  const ParamSpec& spec = table.params[index];
  out->default_value = DefaultValue(table, index);
  out->kind = spec.kind;
  if (spec.kind == kKindSlider) {
    out->minimum = spec.minimum;
    out->maximum = spec.maximum;
    if (spec.decimals != kUntouched) out->decimals = spec.decimals;
  } else if (spec.kind == kKindMenu) {
    out->item_count = spec.item_count;
    for (int i = 0; i < spec.item_count; ++i) CopyText(out->items[i], sizeof out->items[i], spec.items[i]);
  }
  CopyText(out->label, sizeof out->label, spec.label);
  out->x = spec.x;
  out->y = spec.y;
  out->width = spec.width;
  out->height = spec.height;
  out->shown = 1;
  return true;
}

const char* PresetName(const EffectTable& table, int index) {
  return InRange(index, table.preset_count) ? table.preset_names[index] : nullptr;
}

bool PresetValue(const EffectTable& table, int preset, int param, ParamValue* out) {
  if (out == nullptr || !InRange(preset, table.preset_count) || !InRange(param, table.param_count)) return false;
  const PresetCell& c = table.presets[static_cast<size_t>(preset) * table.param_count + param];
  if (c.raw) {
    std::memcpy(out->bytes, &c.bytes, 8);
  } else {
    *out = Cell(table, table.params[param], c.x, c.y);
  }
  return true;
}

}  // namespace effectlib
