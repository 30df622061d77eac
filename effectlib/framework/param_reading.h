// How effects read their parameters from the host: into a cell preloaded
// with the parameter's default, which stays when the host refuses.
#pragma once

#include "effectlib/framework/effect_table.h"
#include "effectlib/framework/protocol.h"

namespace effectlib {

// Reads a parameter into a cell preloaded with `preload`, which stays when
// the host refuses.
inline ParamValue ReadParam(IVideoHost* host, int index, int kind, ParamValue preload) {
  ParamValue cell = preload;
  if (host != nullptr) host->GetParam(index, &cell, kind);
  return cell;
}

// Parameter `index` of the table read with the kind its descriptor declares
// over its default; a parameter outside the table is not asked for and reads
// as a zero cell.
inline ParamValue ReadParam(IVideoHost* host, const EffectTable& table, int index) {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(table.params.count)) return ParamValue::Word(0);
  const ParamSpec& def = table.params.specs[index];
  return ReadParam(host, index, def.kind, def.value);
}

// The slider policy: a float kept to 0..1 (-0 reads as 0); NaN reads as
// `preload` or as 0, as the generation's rule says.
inline float SliderValue(float v, float preload, GenerationRules::NanSlider nan) {
  if (v != v) return nan == GenerationRules::NanSlider::kDefault ? preload : 0.0f;
  return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// A slider read over its default and kept to 0..1 by the slider policy.
inline float ReadSlider(IVideoHost* host, const EffectTable& table, const GenerationRules& rules, int index) {
  return SliderValue(ReadParam(host, table, index).slider(), DefaultCell(table, index).slider(), rules.nan_slider);
}

// A slider read over `preload` rather than its default (a cell zeroed before
// the read, where a filter's own steps say so).
inline float ReadSlider(IVideoHost* host, int index, float preload, const GenerationRules& rules) {
  return SliderValue(ReadParam(host, index, kKindSlider, ParamValue::Slider(preload)).slider(), preload,
                     rules.nan_slider);
}

}  // namespace effectlib
