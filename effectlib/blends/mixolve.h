// The Mixolve library: ten two-input blend transitions on the
// second-generation protocol objects.
#pragma once

#include "effectlib/framework/protocol_objects.h"

namespace effectlib::mixolve {

class CMixolve final : public LibraryObject<CMixolve> {
 public:
  // Registers "Mixolve.chm" with the library services (the first registration stays).
  CMixolve();
  const char* FXLIB_MEMBER GetName() override;
  // Index 0..9 of the factory table; null otherwise or when memory runs out.
  IVideoEffect* FXLIB_MEMBER CreateEffect(int index) override;
};

constexpr int kEffectCount = 10;

// GetEffectsLibrary: a new library object with count 1, null when memory runs out.
IEffectLibrary* NewLibrary();

}  // namespace effectlib::mixolve
