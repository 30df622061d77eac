// The transformation library: thirteen two-input 3-D transitions by index.
#pragma once

#include "effectlib/engine3d/base_effect.h"

namespace effectlib::kelvoran {

class Kelvoran final : public BaseEffectsLibrary {
 public:
  Kelvoran() : BaseEffectsLibrary("Kelvoran.chm") {}
  const char* FXLIB_MEMBER GetName() override { return "Ostrany Kelvoran"; }
  // The transition of that index with count 1; null outside 0..12 or when
  // memory runs out.
  IVideoEffect* FXLIB_MEMBER CreateEffect(int index) override;
};

}  // namespace effectlib::kelvoran
