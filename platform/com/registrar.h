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

}  // namespace fx::com
