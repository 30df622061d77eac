// The application object's start-up: the process-wide values every part of
// the plug-in reads (ProgramFolder, LibraryProgramPath, the help path, the
// built-in mask, the worker count) and the resident effect. It runs once,
// at the first export call (never under the loader lock), through
// EnsureStarted; the Windows shell gives it the module's facts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mapwipe {

struct StartUpFacts {
  std::string helpPath;  // the library's own path with the help extension
  bool keyOpens = false;  // the plug-in's HKLM key opens for reading
  std::function<bool(const std::string&)> exists;  // a file or folder at the path
  long processors = 1;
  const uint8_t* mask = nullptr;  // the "TEXTURE" resource, or null
};

// The start-up's own steps, also callable alone (tests): values only, no
// resident effect.
void StartUp(const StartUpFacts& facts);

// Runs the start-up with the facts the platform gives, once per process,
// then makes the resident effect. Every export calls it first.
using FactsSource = StartUpFacts (*)();
void SetStartUpFacts(FactsSource source);
void EnsureStarted();
// Deletes the resident effect (the library's exit).
void ExitInstance();

extern std::string HelpFilePath;
// The built-in mask picture (the 44,278-byte BMP), or null.
const uint8_t* BuiltInMask();

// The program folder the help path and "EP" give, before the registry's
// External and Location values (steps 3a to 3c).
std::string FolderFromLibrary(const std::string& helpPath, const std::string& libraryProgram,
                              const std::function<bool(const std::string&)>& exists);

}  // namespace mapwipe
