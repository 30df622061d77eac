/*
 * Loads a plug-in DLL through Module and resolves its entry points by name into a local table. The
 * table replaces exports_ only when every lookup succeeded, so after a failed Load the caller sees
 * a default table.
 */
#include "testhost/mapfx/mapfx_module.h"

namespace fxhost {

bool MapFxModule::Load(const std::string& path, std::string& error) {
  exports_ = MapFxExports{};
  if (!module_.Load(path, error)) return false;
  MapFxExports x;
  bool ok = true;
  std::string missing;
  // Gathers missing names instead of stopping at the first, so the error lists them all, as in
  // "GetData, SetData".
  auto take = [&](auto& fn, const char* name) {
    fn = module_.Proc<std::remove_reference_t<decltype(fn)>>(name);
    if (!fn) {
      ok = false;
      missing += missing.empty() ? name : std::string(", ") + name;
    }
  };
  take(x.OpenEffect, "OpenEffect");
  take(x.CloseEffect, "CloseEffect");
  take(x.ProcessFrame, "ProcessFrame");
  take(x.GetDefaultData, "GetDefaultData");
  take(x.OpenExtDialog, "OpenExtDialog");
  take(x.CloseExtDialog, "CloseExtDialog");
  take(x.GetData, "GetData");
  take(x.SetData, "SetData");
  take(x.DoExtDialog, "DoExtDialog");
  if (!ok) {
    error = path + " lacks the export(s) " + missing;
    module_.Unload();
    return false;
  }
  exports_ = x;
  return true;
}

}  // namespace fxhost
