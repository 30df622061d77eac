// Cinelka.dll's one export: a new library object (the entry point is the
// framework's).
#include "effectlib/film/cinelka.h"

extern "C" effectlib::IEffectLibrary* GetEffectsLibrary() { return effectlib::cinelka::NewLibrary(); }
