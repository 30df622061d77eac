// How effects read their parameters from the host: the cell is preloaded
// with the parameter's default, which stays when the host refuses.
#pragma once

#include "effectlib/framework/protocol.h"

namespace effectlib {

// Reads a parameter into a cell preloaded with `fallback`, which stays when
// the host refuses.
inline ParamValue ReadParam(IVideoHost* host, int index, int kind, ParamValue fallback) {
  ParamValue cell = fallback;
  if (host != nullptr) host->GetParam(index, &cell, kind);
  return cell;
}

// A slider read from the host, kept to 0..1 (NaN gives 0).
inline float ReadSlider(IVideoHost* host, int index, float fallback) {
  const float v = ReadParam(host, index, kKindSlider, ParamValue::Slider(fallback)).slider();
  if (!(v > 0.0f)) return 0.0f;
  return v < 1.0f ? v : 1.0f;
}

}  // namespace effectlib
