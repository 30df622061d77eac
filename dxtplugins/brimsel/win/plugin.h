// CPlugin: the cubes transition's effect class.
#pragma once

#include "dxtplugins/brimsel/cubes.h"
#include "dxtplugins/brimsel/win/ids.h"
#include "platform/dxt/plugin_shell.h"

namespace brimsel {

class CPlugin : public fx::dxt::PluginEffect<CPlugin, IPlugin, tCUBESPROPS, &CLSID_Plugin, &CLSID_PluginPP> {
 public:
  CPlugin();

 protected:
  HRESULT WorkProc(const DXWorkInfo& info, BOOL* continue_flag) override;
};

}  // namespace brimsel
