// Gaspeth.dll's one export: a new library object (the entry point is the
// framework's).
#include "effectlib/motion/gaspeth.h"

extern "C" effectlib::IEffectLibrary* GetEffectsLibrary() { return effectlib::gaspeth::NewLibrary(); }
