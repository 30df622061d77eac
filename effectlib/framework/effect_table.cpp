/*
 * Answers queries about an effect's parameters and presets from a constant EffectTable. Every
 * lookup checks its index first, then copies a value out or returns a pointer into the table. The
 * table is only read and no state is kept, so calls can come in any order. GenerationRules decide
 * how much of a caller's ParamInfo is written; the rest keeps what the caller put there.
 */
#include "effectlib/framework/effect_table.h"

#include <algorithm>
#include <cstring>

namespace effectlib {
namespace {

// One unsigned comparison covers both ends: -1 turns into 4294967295 and fails against any count
// that is not negative.
bool Below(int index, int32_t count) { return static_cast<unsigned>(index) < static_cast<unsigned>(count); }

// The text, cut to size - 1 characters, and its NUL; with `clear` the rest of
// the field is zeroed too.
void CopyText(char* out, size_t size, const char* text, bool clear) {
  if (clear) std::memset(out, 0, size);
  // The size must be at least 1, or size - 1 wraps round and the cut is lost.
  const size_t n = std::min(std::strlen(text), size - 1);
  std::memcpy(out, text, n);
  out[n] = '\0';
}

size_t DefaultBytes(const GenerationRules& rules, int32_t kind) {
  if (rules.default_bytes == GenerationRules::DefaultBytes::kWholeCell || kind == kKindPoint) return 8;
  return kind == kKindGroup ? 0 : 4;
}

}  // namespace

bool FillParamInfo(const EffectTable& table, const GenerationRules& rules, int index, ParamInfo* out) {
  if (out == nullptr || !Below(index, table.params.count)) return false;
  const ParamSpec& p = table.params.specs[index];
  const bool clear = rules.texts == GenerationRules::Texts::kCleared;
  out->kind = p.kind;
  // Under kKindBytes a slider's last four bytes stay the caller's, and a group copies nothing.
  std::memcpy(out->default_value.bytes, p.value.bytes, DefaultBytes(rules, p.kind));
  if (p.kind == kKindSlider) {
    out->minimum = p.minimum;
    out->maximum = p.maximum;
    if (p.decimals != kKeepDecimals) out->decimals = p.decimals;
  } else if (p.kind == kKindMenu) {
    out->item_count = p.item_count;
    if (clear) std::memset(out->items, 0, sizeof out->items);
    // No clearing per item: the whole block was zeroed above when the rules ask for it, including
    // the slots past item_count.
    for (int i = 0; i < p.item_count; ++i) CopyText(out->items[i], sizeof out->items[i], p.items[i], false);
  } else if (p.kind == kKindGroup) {
    out->framed = p.frame;
  }
  CopyText(out->label, sizeof out->label, p.label, clear);
  out->x = p.x;
  out->y = p.y;
  out->width = p.width;
  out->height = p.height;
  out->shown = 1;
  return true;
}

const char* PresetName(const EffectTable& table, int index) {
  return Below(index, table.presets.count) ? table.presets.names[index] : nullptr;
}

bool PresetValue(const EffectTable& table, int preset, int param, ParamValue* out) {
  const PresetTable& t = table.presets;
  // The column is checked against the row length, not the parameter count. Cells lie row after
  // row: with 5 columns, preset 2 and param 3 read cell 13.
  if (out == nullptr || !Below(preset, t.count) || !Below(param, t.columns)) return false;
  *out = t.cells[static_cast<size_t>(preset) * static_cast<size_t>(t.columns) + static_cast<size_t>(param)];
  return true;
}

ParamValue DefaultCell(const EffectTable& table, int index) {
  return Below(index, table.params.count) ? table.params.specs[index].value : ParamValue::Word(0);
}

}  // namespace effectlib
