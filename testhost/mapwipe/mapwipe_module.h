// Vovivazo.dll loaded by path with its seven exports resolved.
#pragma once

#include <string>

#include "testhost/mapwipe/mapwipe_host.h"
#include "testhost/win/module.h"

namespace fxhost {

class MapWipeModule {
 public:
  // Fails with a one-line error when the file cannot be loaded or an export is missing.
  bool Load(const std::string& path, std::string& error);
  const MapWipeExports& Exports() const { return exports_; }
  HMODULE handle() const { return module_.handle(); }

 private:
  Module module_;
  MapWipeExports exports_;
};

// Makes the plug-in render without questions: its registry value Silent = 2.
bool QuietWipe(std::string& error);

}  // namespace fxhost
