// The explosion library: thirteen two-input 3-D transitions by index.
#pragma once

#include "effectlib/engine3d/base_effect.h"

namespace effectlib::kaboral {

using namespace engine3d;  // the transitions are built on the 3-D engine

class Kaboral final : public BaseEffectsLibrary {
 public:
  Kaboral() : BaseEffectsLibrary("Kaboral.chm") {}
  const char* FXLIB_MEMBER GetName() override { return "Ostrany Kaboral"; }
  // The transition of that index with count 1; null outside 0..12 or when
  // memory runs out.
  IVideoEffect* FXLIB_MEMBER CreateEffect(int index) override;
};

// GetEffectsLibrary: a new library object with count 1, null when memory runs out.
IEffectLibrary* NewLibrary();

}  // namespace effectlib::kaboral
