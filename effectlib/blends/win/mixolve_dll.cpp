// Mixolve.dll's one export: a new library object (the entry point is the
// framework's).
#include "effectlib/blends/mixolve.h"

extern "C" effectlib::IEffectLibrary* GetEffectsLibrary() { return effectlib::mixolve::NewLibrary(); }
