// The Gaspeth library: ten one-input motion filters on the second-generation
// protocol objects.
#pragma once

#include "effectlib/framework/protocol_objects.h"

namespace effectlib::gaspeth {

class CGaspeth final : public LibraryObject<CGaspeth> {
 public:
  // Registers "Gaspeth.chm" with the library services (the first registration stays).
  CGaspeth();
  const char* FXLIB_MEMBER GetName() override;
  // Index 0..9 of the factory table; null otherwise or when memory runs out.
  IVideoEffect* FXLIB_MEMBER CreateEffect(int index) override;
};

constexpr int kEffectCount = 10;

// GetEffectsLibrary: a new library object with count 1, null when memory runs out.
IEffectLibrary* NewLibrary();

}  // namespace effectlib::gaspeth
