// Registry scripts: the text our modules carry as REGISTRY resources.
//
//   HKCR
//   {
//     NoRemove CLSID
//     {
//       ForceRemove {GUID} = s 'Display name'
//       {
//         InprocServer32 = s '%MODULE%'
//         {
//           val ThreadingModel = s 'Both'
//         }
//       }
//     }
//   }
//
// A root (HKCR, HKCU, HKLM or their long names) holds keys. A key is a bare
// or quoted name, optionally flagged NoRemove or ForceRemove, optionally with
// a default value (= s 'text' or = d number) and a braced body of keys and
// named values (val NAME = s|d ...). Quotes inside a quoted text are doubled.
// %NAME% is replaced by a variable (MODULE: the module path); %% is one %.
// This file is portable: it only parses.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fx::com {

struct RegValue {
  enum Kind { None, String, Dword } kind = None;
  std::string text;  // UTF-8
  uint32_t number = 0;
};

struct RegKey {
  enum Flag { Normal, NoRemove, ForceRemove } flag = Normal;
  std::string name;
  RegValue value;  // default value
  std::vector<std::pair<std::string, RegValue>> values;
  std::vector<RegKey> keys;
};

struct RegRoot {
  std::string root;  // "HKCR", "HKCU" or "HKLM"
  std::vector<RegKey> keys;
};

// Parses a whole script; on failure `error` names the problem and its line.
bool ParseRegistryScript(std::string_view text, const std::map<std::string, std::string>& variables,
                         std::vector<RegRoot>& out, std::string& error);

}  // namespace fx::com
