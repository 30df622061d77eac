// CLetterbox: the letterbox effect's COM class.
#pragma once

#include <span>

#include "dxtplugins/singlefx/letterbox.h"
#include "dxtplugins/singlefx/win/letterbox/ids.h"
#include "dxtplugins/singlefx/win/single_effect.h"
#include "platform/com/com.h"
#include "platform/com/dispatch.h"
#include "platform/com/persist.h"
#include "platform/dxt/dxbase.h"
#include "platform/hostsdk/sf_video_plugin.h"

namespace singlefx {

// Joins the transform base, which calls for frames through WorkProc, with the preset and property
// handling of CSFVideoPlugin and the COM persistence and property-page helpers. An interface added
// to this base list also needs an entry in the Interfaces table to be listed there.
class CLetterbox : public CDXBaseNTo1,
                   public fx::com::IDispatchImpl<ILetterbox>,
                   public fx::com::IObjectSafetyImpl2,
                   public fx::com::IPersistStorageImpl<CLetterbox>,
                   public fx::com::ISpecifyPropertyPagesImpl<CLetterbox>,
                   public fx::com::IPersistPropertyBagImpl<CLetterbox>,
                   public CSFVideoPlugin<tLETTERBOXPROPS>,
                   public fx::com::CComCoClass<CLetterbox, &CLSID_Letterbox> {
 public:
  // Same number as IDR_LETTERBOX in resource.h; the two must change together.
  static constexpr UINT kRegistryId = 102;
  static std::span<const CATID> ImplementedCategories();
  static const CLSID& GetPropertyPageClsid() { return CLSID_LetterboxPP; }
  static const fx::com::InterfaceEntry* Interfaces();

  CLetterbox();
  FX_IDXEFFECT_METHODS(0)

 protected:
  HRESULT WorkProc(const DXWorkInfo& info, BOOL* continue_flag) override;
  void InterpolateProps(tLETTERBOXPROPS* out, const tLETTERBOXPROPS* a, const tLETTERBOXPROPS* b,
                        double t) override;

 private:
  CImageBuffer m_buffers[3];  // the work routine uses the first
  // DrawSettingsOverlay needs GDI+ started, so the session is held for as long as the effect
  // object.
  GdiplusSession m_gdiplus;
};

}  // namespace singlefx
