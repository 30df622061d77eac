// Process-wide values of the plug-in, set once at start-up and read-only
// afterwards. The band worker count, FxWorkerCount, is the band executor's
// (kernels/bands.h).
#pragma once

#include <functional>
#include <string>

// The program folder, without a trailing backslash; empty when none was found.
extern std::string FxProgramFolder;

inline constexpr const char* kFxAppKey = "SOFTWARE\\Vuriroz Software\\ZeravivE";
inline constexpr const char* kFxProfileKey = "Vuriroz Software";

// The program folder for a library at `modulePath`: the folder above the
// library's folder, lower-cased, when `exists` finds it; otherwise the
// "Location" value of kFxAppKey as stored, when `exists` finds that; else empty.
// Each cut keeps the text before the last backslash only when that backslash
// is at index 5 or later.
std::string FxFindProgramFolder(const std::string& modulePath, const std::function<bool(const std::string&)>& exists);
