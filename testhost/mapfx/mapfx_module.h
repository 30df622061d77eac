// A map-driven plug-in DLL loaded by path with its nine exports resolved.
#pragma once

#include <string>

#include "testhost/mapfx/mapfx_host.h"
#include "testhost/win/module.h"

namespace fxhost {

class MapFxModule {
 public:
  // Fails with a one-line error when the file cannot be loaded or an export is missing.
  bool Load(const std::string& path, std::string& error);
  const MapFxExports& Exports() const { return exports_; }
  HMODULE handle() const { return module_.handle(); }

 private:
  Module module_;
  MapFxExports exports_;
};

}  // namespace fxhost
