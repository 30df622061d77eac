// CLensEffect: the lens plug-in's DirectX transform, a filter without inputs
// that draws the glass lens into the output surface in place.
#pragma once

#include <span>

#include "lens/lens_params.h"
#include "lens/win/ids.h"
#include "platform/com/com.h"
#include "platform/com/dispatch.h"
#include "platform/com/persist.h"
#include "platform/dxt/dxbase.h"
#include "platform/hostsdk/sf_video_plugin.h"

namespace fx::lens {

class CLensEffect : public CDXBaseNTo1,
                    public fx::com::IDispatchImpl<IMerivask_Burinex_3_5>,
                    public fx::com::IObjectSafetyImpl2,
                    public fx::com::IPersistStorageImpl<CLensEffect>,
                    public fx::com::ISpecifyPropertyPagesImpl<CLensEffect>,
                    public fx::com::IPersistPropertyBagImpl<CLensEffect>,
                    public CSFVideoPlugin<tLENSPARAMS>,
                    public fx::com::CComCoClass<CLensEffect, &CLSID_LensEffect> {
 public:
  static constexpr UINT kRegistryId = 101;
  static std::span<const CATID> ImplementedCategories();
  static const CLSID& GetPropertyPageClsid() { return CLSID_LensEffectPP; }
  static const fx::com::InterfaceEntry* Interfaces();

  CLensEffect();
  FX_IDXEFFECT_METHODS(0)

 protected:
  HRESULT WorkProc(const DXWorkInfo& info, BOOL* continue_flag) override;
  void InterpolateProps(tLENSPARAMS* out, const tLENSPARAMS* a, const tLENSPARAMS* b, double t) override;
};

}  // namespace fx::lens
