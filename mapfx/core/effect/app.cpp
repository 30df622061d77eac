/*
 * Derives the program folder from a library's path, falling back on a registry value when that
 * folder is not found.
 */
#include "mapfx/core/effect/app.h"

#include "mapfx/core/effect/registry.h"

std::string FxProgramFolder;

namespace {

std::string CutLast(const std::string& s) {
  size_t i = s.rfind('\\');
  return (i != std::string::npos && i >= 5) ? s.substr(0, i) : std::string();
}

}  // namespace

std::string FxFindProgramFolder(const std::string& modulePath, const std::function<bool(const std::string&)>& exists) {
  std::string text = modulePath;
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // The first cut drops the file name, the second its folder: "c:\apps\fx\bin\a.dll" becomes
  // "c:\apps\fx\bin", then "c:\apps\fx".
  text = CutLast(text);
  if (!text.empty()) {
    text = CutLast(text);
    if (!text.empty() && exists(text)) return text;
  }
  char location[260];
  if (RegReadString(kFxAppKey, "Location", location, sizeof location) && location[0] && exists(location))
    return location;
  return std::string();
}
