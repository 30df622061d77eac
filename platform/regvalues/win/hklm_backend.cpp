/*
 * Reads and writes single values under HKEY_LOCAL_MACHINE, opening and closing the key within each
 * call, so no handle is kept between calls.
 */
#include "platform/regvalues/win/hklm_backend.h"

#include <windows.h>

namespace fx::regvalues {

bool HklmBackend::Query(const std::string& key, const char* name, uint32_t& type, void* data, uint32_t& size) {
  HKEY k = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return false;
  DWORD t = 0, n = size;
  const LONG rc = RegQueryValueExA(k, name, nullptr, &t, static_cast<BYTE*>(data), &n);
  RegCloseKey(k);
  // With null data the query can succeed while only reporting the needed size in n, so n > size
  // turns that into a failure. The caller's type and size change only on success.
  if (rc != ERROR_SUCCESS || n > size) return false;
  type = t;
  size = n;
  return true;
}

bool HklmBackend::Set(const std::string& key, const char* name, uint32_t type, const void* data, uint32_t size) {
  HKEY k = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &k,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LONG rc = RegSetValueExA(k, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(k);
  return rc == ERROR_SUCCESS;
}

}  // namespace fx::regvalues
