// What the Windows module gives the wipe's start-up: its path, the
// registry, its resources, the processor count, and the message boxes and
// file dialog of the render.
#pragma once

#include <windows.h>

namespace mapwipe {

// Called from DllMain: only records the module and installs the registry
// backend, the resource lookups and the user interface; the start-up itself
// runs at the first export call.
void AttachModule(HMODULE module);

}  // namespace mapwipe
