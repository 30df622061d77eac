/*
 * Fills a table of the plug-in's functions by looking up each export by name in a DLL, and
 * separately writes a registry value for the plug-in. Both functions return false with a message
 * on failure; after a failed load the table stays all null.
 */
#include "testhost/mapwipe/mapwipe_module.h"

#include "mapwipe/effect/wipe.h"

namespace fxhost {

bool MapWipeModule::Load(const std::string& path, std::string& error) {
  exports_ = MapWipeExports{};
  if (!module_.Load(path, error)) return false;
  MapWipeExports x;
  std::string missing;
  // Notes a missing name and carries on, so one error message lists all absent exports.
  auto take = [&](auto& fn, const char* name) {
    fn = module_.Proc<std::remove_reference_t<decltype(fn)>>(name);
    if (!fn) missing += missing.empty() ? name : std::string(", ") + name;
  };
  take(x.OpenEffect, "OpenEffect");
  take(x.CloseEffect, "CloseEffect");
  take(x.ProcessFrame, "ProcessFrame");
  take(x.GetData, "GetData");
  take(x.SetData, "SetData");
  take(x.OpenExtDialog, "OpenExtDialog");
  take(x.CloseExtDialog, "CloseExtDialog");
  if (!missing.empty()) {
    error = path + " lacks the export(s) " + missing;
    module_.Unload();
    return false;
  }
  // Copied only once complete, so callers cannot see a half-filled table.
  exports_ = x;
  return true;
}

bool QuietWipe(std::string& error) {
  HKEY key = nullptr;
  const DWORD silent = 2;
  // Opens the key if it already exists; writing under HKEY_LOCAL_MACHINE needs the rights for it.
  LONG rc = RegCreateKeyExA(HKEY_LOCAL_MACHINE, mapwipe::kWipeRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_SET_VALUE, nullptr, &key, nullptr);
  if (rc == ERROR_SUCCESS) {
    rc = RegSetValueExA(key, "Silent", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&silent), sizeof silent);
    RegCloseKey(key);
  }
  if (rc != ERROR_SUCCESS) error = "cannot set the wipe's Silent value";
  return rc == ERROR_SUCCESS;
}

}  // namespace fxhost
