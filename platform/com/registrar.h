// Applies registry scripts (registry_script.h) to the registry.
//
// Install: ForceRemove keys are deleted with their subtree, then every key is
// created and its values written. Uninstall: NoRemove keys stay (their bodies
// are still processed); ForceRemove keys go with their subtree; other keys
// lose the named values the script gives and go when no subkey is left.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "platform/com/registry_script.h"

namespace fx::com {

HRESULT ApplyRegistryScript(const std::string& text, const std::map<std::string, std::string>& variables,
                            bool install);

// Reads a string value (empty name: the default value) as UTF-8.
bool ReadRegistryString(HKEY root, const std::string& path, const std::string& name, std::string& out);
bool RegistryKeyExists(HKEY root, const std::string& path);

// Type library 1 of the module file `path`. Registration writes the library's
// key and the keys of the interfaces its classes implement; interfaces it only
// describes (their bases, imported ones) are left to the libraries that own
// them. Removal takes those interface keys back, and the library's key unless
// another registered class names the same library: then that class's module
// registers it again.
HRESULT RegisterTypeLibrary(const std::wstring& path);
HRESULT UnregisterTypeLibrary(const std::wstring& path);

}  // namespace fx::com
