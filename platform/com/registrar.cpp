#include "platform/com/registrar.h"

#include "platform/com/com.h"

namespace fx::com {
namespace {

HKEY RootKey(const std::string& root) {
  if (root == "HKCU") return HKEY_CURRENT_USER;
  if (root == "HKLM") return HKEY_LOCAL_MACHINE;
  return HKEY_CLASSES_ROOT;
}

LONG SetValue(HKEY key, const std::wstring& name, const RegValue& v) {
  const wchar_t* n = name.empty() ? nullptr : name.c_str();
  if (v.kind == RegValue::Dword) {
    const DWORD d = v.number;
    return RegSetValueExW(key, n, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&d), sizeof d);
  }
  const std::wstring w = Widen(v.text);
  return RegSetValueExW(key, n, 0, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()),
                        static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t)));
}

bool Missing(LONG r) { return r == ERROR_FILE_NOT_FOUND || r == ERROR_PATH_NOT_FOUND; }

LONG Install(HKEY parent, const RegKey& k) {
  const std::wstring name = Widen(k.name);
  if (k.flag == RegKey::ForceRemove) {
    const LONG r = RegDeleteTreeW(parent, name.c_str());
    if (r == ERROR_SUCCESS || Missing(r)) RegDeleteKeyW(parent, name.c_str());
  }
  HKEY key = nullptr;
  LONG r = RegCreateKeyExW(parent, name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
  if (r != ERROR_SUCCESS) return r;
  if (k.value.kind != RegValue::None) r = SetValue(key, L"", k.value);
  for (size_t i = 0; r == ERROR_SUCCESS && i < k.values.size(); ++i)
    r = SetValue(key, Widen(k.values[i].first), k.values[i].second);
  for (size_t i = 0; r == ERROR_SUCCESS && i < k.keys.size(); ++i) r = Install(key, k.keys[i]);
  RegCloseKey(key);
  return r;
}

LONG Uninstall(HKEY parent, const RegKey& k) {
  const std::wstring name = Widen(k.name);
  if (k.flag == RegKey::ForceRemove) {
    const LONG r = RegDeleteTreeW(parent, name.c_str());
    if (r != ERROR_SUCCESS && !Missing(r)) return r;
    const LONG d = RegDeleteKeyW(parent, name.c_str());
    return Missing(d) ? ERROR_SUCCESS : d;
  }
  HKEY key = nullptr;
  LONG r = RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ | KEY_WRITE, &key);
  if (Missing(r)) return ERROR_SUCCESS;
  if (r != ERROR_SUCCESS) return r;
  for (const RegKey& child : k.keys) {
    r = Uninstall(key, child);
    if (r != ERROR_SUCCESS) break;
  }
  DWORD subkeys = 0;
  if (r == ERROR_SUCCESS && k.flag == RegKey::Normal) {
    for (const auto& v : k.values) RegDeleteValueW(key, Widen(v.first).c_str());
    r = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr);
  }
  RegCloseKey(key);
  if (r == ERROR_SUCCESS && k.flag == RegKey::Normal && subkeys == 0) {
    r = RegDeleteKeyW(parent, name.c_str());
    if (Missing(r)) r = ERROR_SUCCESS;
  }
  return r;
}

}  // namespace

HRESULT ApplyRegistryScript(const std::string& text, const std::map<std::string, std::string>& variables,
                            bool install) {
  std::vector<RegRoot> roots;
  std::string error;
  if (!ParseRegistryScript(text, variables, roots, error)) return E_UNEXPECTED;
  for (const RegRoot& root : roots)
    for (const RegKey& k : root.keys) {
      const LONG r = install ? Install(RootKey(root.root), k) : Uninstall(RootKey(root.root), k);
      if (r != ERROR_SUCCESS) return HRESULT_FROM_WIN32(r);
    }
  return S_OK;
}

bool ReadRegistryString(HKEY root, const std::string& path, const std::string& name, std::string& out) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, Widen(path).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  const std::wstring n = Widen(name);
  DWORD type = 0, size = 0;
  LONG r = RegQueryValueExW(key, n.empty() ? nullptr : n.c_str(), nullptr, &type, nullptr, &size);
  std::wstring w(size / sizeof(wchar_t) + 1, L'\0');
  if (r == ERROR_SUCCESS && type == REG_SZ)
    r = RegQueryValueExW(key, n.empty() ? nullptr : n.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(w.data()),
                         &size);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS || type != REG_SZ) return false;
  w.resize(wcsnlen(w.c_str(), size / sizeof(wchar_t)));
  out = Narrow(w);
  return true;
}

bool RegistryKeyExists(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, Widen(path).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

}  // namespace fx::com
