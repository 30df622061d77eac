// The application's profile under the current user:
// HKCU\Software\<registry key>\<profile name>\<section>, values REG_SZ or REG_DWORD.
// Reads open with KEY_QUERY_VALUE, writes create with KEY_SET_VALUE.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace winui {

class Profile {
 public:
  Profile() = default;
  Profile(std::string registry_key, std::string profile_name)
      : key_(std::move(registry_key)), name_(std::move(profile_name)) {}

  // "Software\<registry key>\<profile name>\<section>"
  std::string SectionPath(const std::string& section) const;

  std::string GetString(const std::string& section, const std::string& entry, const std::string& fallback = "") const;
  bool WriteString(const std::string& section, const std::string& entry, const std::string& value) const;
  // Removes the value; true also when it was not there.
  bool DeleteEntry(const std::string& section, const std::string& entry) const;
  int GetInt(const std::string& section, const std::string& entry, int fallback) const;
  bool WriteInt(const std::string& section, const std::string& entry, int value) const;

 private:
  std::string key_, name_;
};

// The profile name of a module: its file name without folder and extension.
std::string ModuleBaseName(HMODULE module);

// Splits a command line into arguments: blanks separate, quotes group and
// are removed, blanks inside quotes are kept.
std::vector<std::string> SplitCommandLine(const std::string& line);

}  // namespace winui
