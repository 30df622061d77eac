// SpyEffects.dll: the spy library behind the GetEffectsLibrary export, and
// its log for the tests that load it beside an adapter.
#include "effecthost/tests/spy_library.h"

extern "C" ::effectlib::IEffectLibrary* GetEffectsLibrary() { return effecthost::spy::NewLibrary(); }
extern "C" effecthost::spy::SpyLog* GetSpyLog() { return &effecthost::spy::Log(); }
