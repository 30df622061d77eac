// Kelvoran.dll's one export: a new library object (the entry point is the
// framework's).
#include "effectlib/transformations/kelvoran.h"

extern "C" effectlib::IEffectLibrary* GetEffectsLibrary() { return effectlib::kelvoran::NewLibrary(); }
