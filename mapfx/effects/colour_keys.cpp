/*
 * Blends two 4-byte colour keys with integer weights taken from the eased position between them.
 */
#include "mapfx/effects/colour_keys.h"

#include <algorithm>
#include <cstring>

#include "mapfx/core/params/keycurve.h"

namespace fxeffects {

int InterpolateColourKeys(double t, const void* value0, uint32_t word0, const void* value1, uint32_t word1,
                          void* out) {
  if (!value0 || !value1 || !out) return 0;
  double x = EvalKeyCurveValue(t, 0.0, word0, 1.0, word1);
  x = x >= 0 ? std::min(x, 1.0) : 0.0;  // NaN too
  const int w = static_cast<int>(255 * x);
  const auto* a = static_cast<const uint8_t*>(value0);
  const auto* b = static_cast<const uint8_t*>(value1);
  uint8_t r[4];
  // The weights add up to 256, so equal bytes stay equal. At w = 255 the result is exactly b; at w
  // = 0, a = 200 and b = 0 give 199.
  for (int i = 0; i < 4; ++i) r[i] = static_cast<uint8_t>((a[i] * (255 - w) + b[i] * (w + 1)) >> 8);
  std::memcpy(out, r, 4);
  return 1;
}

}  // namespace fxeffects
