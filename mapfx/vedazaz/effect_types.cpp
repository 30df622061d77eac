#include "mapfx/vedazaz/effect_types.h"

CFxEffect* FxCreateEffect(unsigned type) {
  if (type > kFxLastEffectType) return nullptr;
  // Effect classes by type, as they are built:
  //  0 CFxZK  1 CFxZV  2 CFxGD  3 CFxNoise  4 CFxGB  5 CFxXY  6 CFxGW
  //  7 CFxGZ  8 CFxMB  9 CFxPT  10 CFxPTS  11 CFxMBS  12 CFxJQ
  switch (type) {
    default:
      return nullptr;
  }
}
