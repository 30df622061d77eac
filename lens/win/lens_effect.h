// CLensEffect: the lens plug-in's DirectX transform, a filter without inputs
// that draws the glass lens into the output surface in place.
#pragma once

#include "lens/lens_params.h"
#include "lens/win/ids.h"
#include "platform/dxt/plugin_shell.h"

namespace fx::lens {

class CLensEffect : public fx::dxt::PluginEffect<CLensEffect, IMerivask_Burinex_3_5, tLENSPARAMS, &CLSID_LensEffect,
                                                 &CLSID_LensEffectPP> {
 public:
  CLensEffect();
  ~CLensEffect();

 protected:
  HRESULT WorkProc(const DXWorkInfo& info, BOOL* continue_flag) override;
  void InterpolateProps(tLENSPARAMS* out, const tLENSPARAMS* a, const tLENSPARAMS* b, double t) override;
};

}  // namespace fx::lens
