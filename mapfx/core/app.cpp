/*
 * Derives the program folder from a module's path, falling back on a registry value, and limits a
 * processor count to between 1 and 8 workers.
 */
#include "mapfx/core/app.h"

#include "mapfx/core/registry.h"

std::string FxProgramFolder;
std::atomic<int> FxWorkerCount{1};

namespace {

std::string CutLast(const std::string& s) {
  size_t i = s.rfind('\\');
  // With "c:\fx\bin" the last backslash is at index 5 and "c:\fx" remains; cutting that again
  // finds index 2 and gives an empty string.
  return (i != std::string::npos && i >= 5) ? s.substr(0, i) : std::string();
}

}  // namespace

std::string FxFindProgramFolder(const std::string& modulePath, const std::function<bool(const std::string&)>& exists) {
  std::string text = modulePath;
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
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

int FxClampWorkerCount(long processors) {
  if (processors > 8) return 8;
  if (processors < 1) return 1;
  return static_cast<int>(processors);
}
