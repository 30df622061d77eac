// Pictova.dll's one export: a new library object (the entry point is the
// framework's).
#include "effectlib/artistic/pictova.h"

extern "C" effectlib::IEffectLibrary* GetEffectsLibrary() { return effectlib::pictova::NewLibrary(); }
