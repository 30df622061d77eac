// Start-up of the plug-in library: the registry backend, the program folder
// and the worker count, worked out once when the library loads.
#pragma once

#include <windows.h>

// Sets FxProgramFolder (from the folder above `module`'s folder, or the
// "Location" value) and FxWorkerCount (processors clamped to 1..8), and
// installs the Windows registry backend.
void FxStartUp(HMODULE module);
