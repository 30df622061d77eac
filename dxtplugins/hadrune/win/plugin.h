// CPlugin: the TV-out overlay filter's effect class.
#pragma once

#include <span>

#include "dxtplugins/hadrune/yuy2.h"
#include "dxtplugins/hadrune/win/ids.h"
#include "platform/com/com.h"
#include "platform/com/dispatch.h"
#include "platform/com/persist.h"
#include "platform/dxt/dxbase.h"
#include "platform/dxt/plugin_shell.h"
#include "platform/hostsdk/sf_video_plugin.h"

namespace hadrune {

class CPlugin : public CDXBaseNTo1,
                public fx::com::IDispatchImpl<IPlugin>,
                public fx::com::IObjectSafetyImpl2,
                public fx::com::IPersistStorageImpl<CPlugin>,
                public fx::com::ISpecifyPropertyPagesImpl<CPlugin>,
                public fx::com::IPersistPropertyBagImpl<CPlugin>,
                public CSFVideoPlugin<tOVERLAYPROPS>,
                public fx::com::CComCoClass<CPlugin, &CLSID_Plugin> {
 public:
  static constexpr UINT kRegistryId = 101;
  static std::span<const CATID> ImplementedCategories() { return fx::dxt::TransformCategories(); }
  static const CLSID& GetPropertyPageClsid() { return CLSID_PluginPP; }
  static const fx::com::InterfaceEntry* Interfaces() { return fx::dxt::PluginInterfaces<CPlugin, IPlugin, tOVERLAYPROPS>(); }

  CPlugin();
  ~CPlugin() override;
  FX_IDXEFFECT_METHODS(0)

 protected:
  HRESULT WorkProc(const DXWorkInfo& info, BOOL* continue_flag) override;

 private:
  bool m_startedOverlay = false;  // this instance started the overlay and shows the frames
};

}  // namespace hadrune
