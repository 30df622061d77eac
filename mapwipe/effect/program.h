// Process-wide values of the plug-in, fixed by its start-up (mapwipe/plugin)
// before any effect is made and only read afterwards.
#pragma once

#include <string>

namespace mapwipe {

// The program folder: lower case, no trailing backslash; may be empty.
extern std::string ProgramFolder;
// The companion program's path (registry "EP"), at most 256 bytes; empty when not set.
extern std::string LibraryProgramPath;

}  // namespace mapwipe
