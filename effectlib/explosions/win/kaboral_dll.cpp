// Kaboral.dll's one export: a new library object (the entry point is the
// framework's).
#include "effectlib/explosions/kaboral.h"

extern "C" effectlib::IEffectLibrary* GetEffectsLibrary() { return effectlib::kaboral::NewLibrary(); }
