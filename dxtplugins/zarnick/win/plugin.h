// CPlugin: the flip filter's effect class.
#pragma once

#include "dxtplugins/zarnick/flip.h"
#include "dxtplugins/zarnick/win/ids.h"
#include "platform/dxt/plugin_shell.h"

namespace zarnick {

class CPlugin : public fx::dxt::PluginEffect<CPlugin, IPlugin, tFLIPPROPS, &CLSID_Plugin, &CLSID_PluginPP> {
 public:
  CPlugin();

 protected:
  HRESULT WorkProc(const DXWorkInfo& info, BOOL* continue_flag) override;
};

}  // namespace zarnick
