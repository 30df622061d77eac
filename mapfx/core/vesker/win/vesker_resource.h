// The built-in gradient description from a module's "VKG" resource.
#pragma once

#include <windows.h>

// Makes CFxVesker take its default description from `module`'s "VKG"
// resource `id` (found, loaded and locked on each use); a missing resource
// gives the procedural fallback.
void FxInstallVeskerResource(HMODULE module, int id);
