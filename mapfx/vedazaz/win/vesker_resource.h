// The built-in gradient description from the module's "VKG" 497 resource.
#pragma once

#include <windows.h>

// Makes CFxVesker take its default description from `module`'s resource
// (found, loaded and locked on each use); a missing resource gives the
// procedural fallback.
void FxInstallVeskerResource(HMODULE module);
