/*
 * Stores settings as values in the current user's registry, one key per section, and offers
 * helpers for module names and command lines. Each access opens and closes its own key, so no
 * handle is kept between calls. Reads answer with the caller's fallback when a value is missing or
 * of the wrong type, while writes report failure as false.
 */
#include "platform/winui/profile.h"

namespace winui {

namespace {

// Longest text value read back; longer ones read as missing.
constexpr DWORD kMaxValueBytes = 64 * 1024;

}  // namespace

std::string Profile::SectionPath(const std::string& section) const {
  // A backslash inside a section name leads to a nested key.
  return "Software\\" + key_ + "\\" + name_ + "\\" + section;
}

std::string Profile::GetString(const std::string& section, const std::string& entry,
                               const std::string& fallback) const {
  HKEY k;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath(section).c_str(), 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) {
    return fallback;
  }
  std::string out = fallback;
  DWORD type = 0, size = 0;
  // The first query fetches only type and size, so the buffer can be sized and oversized values
  // refused before any data is read.
  if (RegQueryValueExA(k, entry.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
      size <= kMaxValueBytes) {
    // The extra zero byte ends the text even if the stored value has no terminator.
    std::string buf(size + 1, '\0');
    DWORD got = size;
    // If the value has grown since the first query, this call fails and the fallback stands.
    if (RegQueryValueExA(k, entry.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &got) ==
        ERROR_SUCCESS) {
      buf.resize(got);
      out = buf.c_str();  // stops at the terminator, also when it is missing
    }
  }
  RegCloseKey(k);
  return out;
}

bool Profile::WriteString(const std::string& section, const std::string& entry, const std::string& value) const {
  HKEY k;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, SectionPath(section).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LONG r = RegSetValueExA(k, entry.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>(value.size() + 1));
  // The size written above includes the terminator, as REG_SZ data should.
  RegCloseKey(k);
  return r == ERROR_SUCCESS;
}

bool Profile::DeleteEntry(const std::string& section, const std::string& entry) const {
  HKEY k;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath(section).c_str(), 0, KEY_SET_VALUE, &k) != ERROR_SUCCESS) {
    return true;
  }
  const LONG r = RegDeleteValueA(k, entry.c_str());
  RegCloseKey(k);
  // A value that was never there counts as deleted.
  return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

int Profile::GetInt(const std::string& section, const std::string& entry, int fallback) const {
  HKEY k;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath(section).c_str(), 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) {
    return fallback;
  }
  DWORD type = 0, v = 0, size = sizeof v;
  const LONG r = RegQueryValueExA(k, entry.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
  RegCloseKey(k);
  // The type check refuses other four-byte data, and the size check refuses a short value that
  // would fill v only in part.
  return r == ERROR_SUCCESS && type == REG_DWORD && size == sizeof v ? static_cast<int>(v) : fallback;
}

bool Profile::WriteInt(const std::string& section, const std::string& entry, int value) const {
  HKEY k;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, SectionPath(section).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // Negative numbers survive the trip: -1 is stored as 0xFFFFFFFF and GetInt casts it back to -1.
  const DWORD v = static_cast<DWORD>(value);
  const LONG r = RegSetValueExA(k, entry.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  RegCloseKey(k);
  return r == ERROR_SUCCESS;
}

// "C:\Apps\tool.v2.exe" becomes "tool.v2", as only the last extension is cut. A path that fills
// the buffer may be truncated and gives an empty name.
std::string ModuleBaseName(HMODULE module) {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  std::string p(path, n < MAX_PATH ? n : 0);
  const size_t slash = p.find_last_of("\\/");
  if (slash != std::string::npos) p.erase(0, slash + 1);
  const size_t dot = p.rfind('.');
  if (dot != std::string::npos) p.erase(dot);
  return p;
}

// Quotes group text and are dropped, with no escape for them. The line a "b c"d "" gives three
// arguments: a, b cd and an empty one. An unclosed quote runs to the end of the line.
std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool in_arg = false, quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // Marks an argument even when nothing follows inside the quotes, which is how "" survives as
      // an empty string.
      in_arg = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (in_arg) out.push_back(cur);
      cur.clear();
      in_arg = false;
    } else {
      cur.push_back(c);
      in_arg = true;
    }
  }
  if (in_arg) out.push_back(cur);
  return out;
}

}  // namespace winui
