/*
 * Reads or writes one value per call, opening and closing the key inside it, so no handle outlives
 * a call.
 */
#include "mapfx/core/effect/win/registry_win.h"

#include <windows.h>

bool FxWinRegistry::Query(const char* subKey, const char* name, uint32_t& type, void* data, uint32_t& size) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  DWORD t = 0, n = size;
  LONG rc = RegQueryValueExA(key, name, nullptr, &t, static_cast<BYTE*>(data), &n);
  RegCloseKey(key);
  // With null data the query succeeds and reports the size needed, so the size check turns that
  // into a failure. type and size change only on success.
  if (rc != ERROR_SUCCESS || n > size) return false;
  type = t;
  size = n;
  return true;
}

bool FxWinRegistry::Set(const char* subKey, const char* name, uint32_t type, const void* data, uint32_t size) {
  HKEY key = nullptr;
  // Creates the key when it is missing and opens it otherwise, so a first write needs no
  // preparation.
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  LONG rc = RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}
