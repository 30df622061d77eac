/*
 * Turns a parsed registry script into registry writes or removals, and does the same for the type
 * library inside a module. ApplyRegistryScript parses the whole text first, then walks the key
 * tree through Install or Uninstall, which recurse with the key they opened as parent of the next
 * level. The type library half loads a Library, which collects the interfaces to register, then
 * writes or deletes keys under HKEY_CLASSES_ROOT. Helpers pass Win32 status codes upward, and the
 * public functions turn them into an HRESULT. The first reported failure ends the walk, and keys
 * handled before it stay as they are.
 */
#include "platform/com/registrar.h"

#include <oleauto.h>

#include <cstring>
#include <set>
#include <vector>

#include "platform/com/com.h"

namespace fx::com {
namespace {

// The fallback stands for HKCR: the parser stores just the three short names, so no other text
// arrives from a script.
HKEY RootKey(const std::string& root) {
  if (root == "HKCU") return HKEY_CURRENT_USER;
  if (root == "HKLM") return HKEY_LOCAL_MACHINE;
  return HKEY_CLASSES_ROOT;
}

LONG SetValue(HKEY key, const std::wstring& name, const RegValue& v) {
  // A null name addresses the key's default value; callers ask for it with an empty string.
  const wchar_t* n = name.empty() ? nullptr : name.c_str();
  if (v.kind == RegValue::Dword) {
    const DWORD d = v.number;
    return RegSetValueExW(key, n, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&d), sizeof d);
  }
  const std::wstring w = Widen(v.text);
  // REG_SZ data counts its terminating null, in bytes: "Both" goes in as (4 + 1) * 2 = 10.
  return RegSetValueExW(key, n, 0, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()),
                        static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t)));
}

// Removal treats both codes as success, so unregistering something already gone does not fail.
bool Missing(LONG r) { return r == ERROR_FILE_NOT_FOUND || r == ERROR_PATH_NOT_FOUND; }

// Writes a key before its children, because each child is created relative to the handle opened
// here; the handle therefore stays open across the recursion.
LONG Install(HKEY parent, const RegKey& k) {
  const std::wstring name = Widen(k.name);
  // Clearing the old subtree keeps leftovers of an earlier registration from surviving beside the
  // new values. A key that does not exist yet is no obstacle.
  if (k.flag == RegKey::ForceRemove) {
    const LONG r = RegDeleteTreeW(parent, name.c_str());
    if (r == ERROR_SUCCESS || Missing(r)) RegDeleteKeyW(parent, name.c_str());
  }
  HKEY key = nullptr;
  // Opens the key if it already exists, so Normal and NoRemove keys are merged into what is there.
  LONG r = RegCreateKeyExW(parent, name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
  if (r != ERROR_SUCCESS) return r;
  // None means the script gave no default value, and one already in the registry is then left
  // alone.
  if (k.value.kind != RegValue::None) r = SetValue(key, L"", k.value);
  for (size_t i = 0; r == ERROR_SUCCESS && i < k.values.size(); ++i)
    r = SetValue(key, Widen(k.values[i].first), k.values[i].second);
  for (size_t i = 0; r == ERROR_SUCCESS && i < k.keys.size(); ++i) r = Install(key, k.keys[i]);
  RegCloseKey(key);
  return r;
}

// Whether the value `name` of `key` is what the script writes.
bool Holds(HKEY key, const std::wstring& name, const RegValue& v) {
  const wchar_t* n = name.empty() ? nullptr : name.c_str();
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, n, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  // The extra zeroed character terminates text that was stored without a null, and keeps the
  // buffer non-empty for a value of size 0.
  std::vector<BYTE> data(size + sizeof(wchar_t));
  if (RegQueryValueExW(key, n, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return false;
  if (v.kind == RegValue::Dword) {
    DWORD d = 0;
    // The size check must come before the copy, which always reads four bytes into d.
    if (type != REG_DWORD || size != sizeof d) return false;
    std::memcpy(&d, data.data(), sizeof d);
    return d == v.number;
  }
  if (type != REG_SZ) return false;
  const auto* w = reinterpret_cast<const wchar_t*>(data.data());
  // The stored null must not take part in the comparison: 10 bytes of "Both" give a limit of 5
  // characters, and wcsnlen stops at 4.
  return std::wstring(w, wcsnlen(w, size / sizeof(wchar_t))) == Widen(v.text);
}

// Works depth first: RegDeleteKeyW refuses a key that still has subkeys, so the script's children
// have to go before their parent can.
LONG Uninstall(HKEY parent, const RegKey& k) {
  const std::wstring name = Widen(k.name);
  if (k.flag == RegKey::ForceRemove) {
    const LONG r = RegDeleteTreeW(parent, name.c_str());
    if (r != ERROR_SUCCESS && !Missing(r)) return r;
    const LONG d = RegDeleteKeyW(parent, name.c_str());
    // If the tree call already took the key itself, this second delete finds nothing, which counts
    // as done.
    return Missing(d) ? ERROR_SUCCESS : d;
  }
  HKEY key = nullptr;
  LONG r = RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ | KEY_WRITE, &key);
  if (Missing(r)) return ERROR_SUCCESS;
  if (r != ERROR_SUCCESS) return r;
  // A key another registration has written over since (a shared ProgID) is its now.
  if (k.flag == RegKey::Normal && k.value.kind != RegValue::None && !Holds(key, L"", k.value)) {
    // Leaving before the children are visited keeps the whole subtree for its present owner, not
    // just the default value.
    RegCloseKey(key);
    return ERROR_SUCCESS;
  }
  for (const RegKey& child : k.keys) {
    r = Uninstall(key, child);
    if (r != ERROR_SUCCESS) break;
  }
  DWORD subkeys = 0;
  if (r == ERROR_SUCCESS && k.flag == RegKey::Normal) {
    // A named value goes only while it still holds the script's data, so one changed since is kept
    // as long as the key itself survives.
    for (const auto& v : k.values)
      if (Holds(key, Widen(v.first), v.second)) RegDeleteValueW(key, Widen(v.first).c_str());
    // Counted after the children were processed, so what remains is foreign subkeys and children
    // that were deliberately kept. Either kind keeps this key alive.
    r = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr);
  }
  // Closed before the delete below, since a deleted key lingers until its last handle is closed.
  RegCloseKey(key);
  if (r == ERROR_SUCCESS && k.flag == RegKey::Normal && subkeys == 0) {
    r = RegDeleteKeyW(parent, name.c_str());
    if (Missing(r)) r = ERROR_SUCCESS;
  }
  return r;
}

// The braced form takes 38 characters and a null, so 40 is enough.
std::wstring GuidText(const GUID& g) {
  wchar_t text[40] = {};
  StringFromGUID2(g, text, 40);
  return text;
}

// Lowercase without leading zeros: a minor version of 10 becomes "a", giving a version such as
// "1.a".
std::wstring Hex(unsigned v) {
  wchar_t text[16];
  swprintf(text, 16, L"%x", v);
  return text;
}

// Creates missing parent keys on the way, so callers can write a nested path such as a TypeLib
// subkey in one call. A null name sets the default value.
LONG SetText(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& text) {
  HKEY key = nullptr;
  LONG r = RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (r != ERROR_SUCCESS) return r;
  r = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return r;
}

// A missing key, a value that is not REG_SZ and an empty string all come back empty, so callers
// can only treat empty as "nothing there".
std::wstring ReadText(HKEY root, const std::wstring& path) {
  std::string v;
  return ReadRegistryString(root, Narrow(path), "", v) ? Widen(v) : std::wstring();
}

LONG DeleteWhole(HKEY root, const std::wstring& path) {
  LONG r = RegDeleteTreeW(root, path.c_str());
  if (r == ERROR_SUCCESS) r = RegDeleteKeyW(root, path.c_str());
  return Missing(r) ? ERROR_SUCCESS : r;
}

// Also false when the key cannot be opened. The caller's RegDeleteKeyW still refuses a key with
// subkeys, so a wrong false deletes no other version.
bool HasSubkeys(HKEY root, const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  DWORD n = 0;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(key);
  return n != 0;
}

// A module's type library 1 and what registration writes for it.
struct Library {
  ComPtr<ITypeLib> lib;
  GUID libid{};
  std::wstring version;  // "1.0", hexadecimal parts
  struct Interface {
    GUID iid;
    std::wstring name;
    // Picks the proxy class in Write; false for dual interfaces.
    bool dispatch_only;
  };
  // The interfaces the library's classes implement and the library defines.
  // Their bases (IDXEffect) and imported interfaces are only described here:
  // they are registered by the libraries that own them.
  std::vector<Interface> own;

  HRESULT Load(const std::wstring& path) {
    // REGKIND_NONE loads without registering, which leaves all registry writes to Write.
    HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &lib);
    if (FAILED(hr)) return hr;
    TLIBATTR* attr = nullptr;
    if (FAILED(hr = lib->GetLibAttr(&attr))) return hr;
    // Has to be set before the loop, because AddOwn compares each interface's home library with
    // it.
    libid = attr->guid;
    version = Hex(attr->wMajorVerNum) + L"." + Hex(attr->wMinorVerNum);
    lib->ReleaseTLibAttr(attr);
    // Shared by all coclasses, so an interface that two of them implement is listed once.
    std::set<std::wstring> seen;
    for (UINT i = 0, n = lib->GetTypeInfoCount(); i < n; ++i) {
      TYPEKIND kind;
      ComPtr<ITypeInfo> coclass;
      TYPEATTR* ca = nullptr;
      if (FAILED(lib->GetTypeInfoType(i, &kind)) || kind != TKIND_COCLASS || FAILED(lib->GetTypeInfo(i, &coclass)) ||
          FAILED(coclass->GetTypeAttr(&ca)))
        continue;
      // Copied out because ca may not be read after ReleaseTypeAttr.
      const WORD impls = ca->cImplTypes;
      coclass->ReleaseTypeAttr(ca);
      for (UINT j = 0; j < impls; ++j) AddOwn(coclass.get(), j, seen);
    }
    return S_OK;
  }

  // Follows the coclass's reference to the interface and asks for the library that defines it. Any
  // failure just leaves the interface out, without failing Load.
  void AddOwn(ITypeInfo* coclass, UINT j, std::set<std::wstring>& seen) {
    HREFTYPE ref = 0;
    ComPtr<ITypeInfo> info;
    ComPtr<ITypeLib> home;
    UINT index = 0;
    if (FAILED(coclass->GetRefTypeOfImplType(j, &ref)) || FAILED(coclass->GetRefTypeInfo(ref, &info)) ||
        FAILED(info->GetContainingTypeLib(&home, &index)))
      return;
    TLIBATTR* la = nullptr;
    if (FAILED(home->GetLibAttr(&la))) return;
    const bool ours = IsEqualGUID(la->guid, libid);
    home->ReleaseTLibAttr(la);
    TYPEATTR* ta = nullptr;
    // For a foreign interface the short circuit skips GetTypeAttr, so there is nothing to release
    // on this return.
    if (!ours || FAILED(info->GetTypeAttr(&ta))) return;
    const bool automation = (ta->typekind == TKIND_INTERFACE && (ta->wTypeFlags & TYPEFLAG_FOLEAUTOMATION)) ||
                            ta->typekind == TKIND_DISPATCH;
    // A dual interface also reports TKIND_DISPATCH but carries TYPEFLAG_FDUAL, so it ends up with
    // dispatch_only false.
    const Interface entry{ta->guid, {}, ta->typekind == TKIND_DISPATCH && !(ta->wTypeFlags & TYPEFLAG_FDUAL)};
    info->ReleaseTypeAttr(ta);
    if (!automation || !seen.insert(GuidText(entry.iid)).second) return;
    own.push_back(entry);
    BSTR name = nullptr;
    if (SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr)) && name)
      own.back().name = name;
    // Accepts null, so a failed name lookup needs no branch; the entry then keeps an empty name.
    SysFreeString(name);
  }

  std::wstring Key() const { return L"TypeLib\\" + GuidText(libid) + L"\\" + version; }

  // The library's key pointing at `path`, and the keys of its own interfaces.
  HRESULT Write(const std::wstring& path) const {
    TLIBATTR* attr = nullptr;
    HRESULT hr = lib->GetLibAttr(&attr);
    if (FAILED(hr)) return hr;
    // The locale becomes a key name in hexadecimal (0x409 gives "409"), while the flags are
    // written in decimal.
    const std::wstring lcid = Hex(attr->lcid), flags = std::to_wstring(attr->wLibFlags);
    lib->ReleaseTLibAttr(attr);
    BSTR doc = nullptr;
    lib->GetDocumentation(-1, nullptr, &doc, nullptr, nullptr);
    const std::wstring help = doc ? doc : L"";
    SysFreeString(doc);
    const size_t slash = path.find_last_of(L'\\');
    // "C:\Dir\a.dll" gives "C:\Dir"; a path without a backslash gives an empty directory.
    const std::wstring dir = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
    LONG r = SetText(HKEY_CLASSES_ROOT, Key(), nullptr, help);
    if (r == ERROR_SUCCESS) r = SetText(HKEY_CLASSES_ROOT, Key() + L"\\" + lcid + L"\\win32", nullptr, path);
    if (r == ERROR_SUCCESS) r = SetText(HKEY_CLASSES_ROOT, Key() + L"\\FLAGS", nullptr, flags);
    if (r == ERROR_SUCCESS) r = SetText(HKEY_CLASSES_ROOT, Key() + L"\\HELPDIR", nullptr, dir);
    for (size_t i = 0; r == ERROR_SUCCESS && i < own.size(); ++i) {
      const std::wstring key = L"Interface\\" + GuidText(own[i].iid);
      // A dispatch-only interface gets the first class, a dual or other automation interface the
      // second.
      const wchar_t* proxy = own[i].dispatch_only ? L"{00020420-0000-0000-C000-000000000046}"
                                                  : L"{00020424-0000-0000-C000-000000000046}";
      r = SetText(HKEY_CLASSES_ROOT, key, nullptr, own[i].name);
      if (r == ERROR_SUCCESS) r = SetText(HKEY_CLASSES_ROOT, key + L"\\ProxyStubClsid", nullptr, proxy);
      if (r == ERROR_SUCCESS) r = SetText(HKEY_CLASSES_ROOT, key + L"\\ProxyStubClsid32", nullptr, proxy);
      if (r == ERROR_SUCCESS) r = SetText(HKEY_CLASSES_ROOT, key + L"\\TypeLib", nullptr, GuidText(libid));
      if (r == ERROR_SUCCESS) r = SetText(HKEY_CLASSES_ROOT, key + L"\\TypeLib", L"Version", version);
    }
    return HRESULT_FROM_WIN32(r);
  }
};

// The module of another registered class that names `libid` as its type library.
std::wstring OtherUser(const GUID& libid, const std::wstring& self) {
  HKEY classes = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS) return {};
  const std::wstring want = GuidText(libid);
  std::wstring found;
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    // Reset on each turn, because RegEnumKeyExW overwrites it with the length of the name it
    // returned.
    DWORD size = 256;
    const LONG r = RegEnumKeyExW(classes, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_MORE_DATA) continue;
    if (r != ERROR_SUCCESS) break;
    // GUID text and paths are compared without regard to case, since different installers may
    // write them differently.
    if (lstrcmpiW(ReadText(classes, std::wstring(name) + L"\\TypeLib").c_str(), want.c_str()) != 0) continue;
    const std::wstring server = ReadText(classes, std::wstring(name) + L"\\InprocServer32");
    // Classes without an in-process server and those served by this same module do not count; the
    // first other module found wins.
    if (!server.empty() && lstrcmpiW(server.c_str(), self.c_str()) != 0) {
      found = server;
      break;
    }
  }
  RegCloseKey(classes);
  return found;
}

}  // namespace

// Parsing completes before the first key is touched, so a malformed script changes nothing. The
// parser's message is dropped and the caller sees E_UNEXPECTED.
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

// Leaves `out` untouched whenever it returns false.
bool ReadRegistryString(HKEY root, const std::string& path, const std::string& name, std::string& out) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, Widen(path).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  const std::wstring n = Widen(name);
  DWORD type = 0, size = 0;
  LONG r = RegQueryValueExW(key, n.empty() ? nullptr : n.c_str(), nullptr, &type, nullptr, &size);
  std::wstring w(size / sizeof(wchar_t) + 1, L'\0');
  // Other types, REG_EXPAND_SZ included, are not read and end in false.
  if (r == ERROR_SUCCESS && type == REG_SZ)
    r = RegQueryValueExW(key, n.empty() ? nullptr : n.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(w.data()),
                         &size);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS || type != REG_SZ) return false;
  // Cuts at the first null, so neither the stored terminator nor the spare character reaches the
  // result.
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

HRESULT RegisterTypeLibrary(const std::wstring& path) {
  Library lib;
  const HRESULT hr = lib.Load(path);
  return FAILED(hr) ? hr : lib.Write(path);
}

// The interface list and version come from the module itself, so the file must still be loadable
// at this point. Interfaces go first, then the library's version key, then its GUID key if no
// version is left.
HRESULT UnregisterTypeLibrary(const std::wstring& path) {
  Library lib;
  HRESULT hr = lib.Load(path);
  if (FAILED(hr)) return hr;
  const std::wstring libid = GuidText(lib.libid);
  for (const Library::Interface& i : lib.own) {
    const std::wstring key = L"Interface\\" + GuidText(i.iid);
    // An interface key that now names a different library belongs to that one and is kept.
    if (lstrcmpiW(ReadText(HKEY_CLASSES_ROOT, key + L"\\TypeLib").c_str(), libid.c_str()) == 0) {
      const LONG r = DeleteWhole(HKEY_CLASSES_ROOT, key);
      if (r != ERROR_SUCCESS) return HRESULT_FROM_WIN32(r);
    }
  }
  // A library another registered server shares stays, registered from that server's file.
  const std::wstring other = OtherUser(lib.libid, path);
  Library shared;
  // Key() includes the version, so only the same version counts as shared. Write also restores the
  // interface keys deleted above, now from the other module.
  if (!other.empty() && SUCCEEDED(shared.Load(other)) && shared.Key() == lib.Key()) return shared.Write(other);
  LONG r = DeleteWhole(HKEY_CLASSES_ROOT, lib.Key());
  const std::wstring all = L"TypeLib\\" + libid;
  // The GUID key holds one subkey per version and must stay while another version is registered.
  if (r == ERROR_SUCCESS && !HasSubkeys(HKEY_CLASSES_ROOT, all)) {
    r = RegDeleteKeyW(HKEY_CLASSES_ROOT, all.c_str());
    if (Missing(r)) r = ERROR_SUCCESS;
  }
  return HRESULT_FROM_WIN32(r);
}

}  // namespace fx::com
