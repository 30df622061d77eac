// ASCII case folding for paths and names: bytes A-Z and a-z only; every
// other byte (system code page, UTF-8) is compared as it stands.
#pragma once

#include <string>

namespace fx {

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string AsciiLower(std::string s) {
  for (char& c : s) c = AsciiLower(c);
  return s;
}
inline std::string AsciiUpper(std::string s) {
  for (char& c : s) c = AsciiUpper(c);
  return s;
}

inline bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && AsciiLower(s.substr(s.size() - tail.size())) == AsciiLower(tail);
}

}  // namespace fx
