// CPluginPP: the flip filter's page, two check boxes over a copy of the record.
#pragma once

#include "dxtplugins/zarnick/flip.h"
#include "dxtplugins/zarnick/win/ids.h"
#include "dxtplugins/zarnick/win/resource.h"
#include "platform/dxt/plugin_shell.h"

namespace zarnick {

class CPluginPP : public fx::dxt::PluginPage<CPluginPP, tFLIPPROPS, &CLSID_PluginPP> {
 public:
  CPluginPP() : PluginPage(tFLIPPROPS{1, 1}) {}  // until the first GetProps

  void ShowProps();
  BOOL OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

 private:
  void OnBox(int id, int32_t& field);
};

}  // namespace zarnick
