// CLetterboxPP: the letterbox page. Here it carries the render-settings box;
// the sliders and colour area of the skinned page come with the page itself.
#pragma once

#include "dxtplugins/singlefx/letterbox.h"
#include "dxtplugins/singlefx/win/letterbox/ids.h"
#include "dxtplugins/singlefx/win/letterbox/resource.h"
#include "platform/com/com.h"
#include "platform/com/property_page.h"
#include "platform/hostsdk/sfvideo.h"

namespace singlefx {

class CLetterboxPP : public fx::com::CComObjectRoot,
                     public fx::com::IPropertyPageImpl<CLetterboxPP>,
                     public fx::com::CDialogImpl<CLetterboxPP>,
                     public fx::com::CComCoClass<CLetterboxPP, &CLSID_LetterboxPP> {
 public:
  static constexpr UINT IDD = IDD_LETTERBOXPP;
  static constexpr UINT kTitleId = IDS_TITLELetterboxPP;
  static constexpr UINT kHelpFileId = IDS_HELPFILELetterboxPP;
  static constexpr UINT kDocStringId = IDS_DOCSTRINGLetterboxPP;
  static constexpr UINT kRegistryId = IDR_LETTERBOXPP;
  static constexpr UINT kRefresh = 0x7f00;
  static const fx::com::InterfaceEntry* Interfaces();

  STDMETHOD(Apply)() override;
  BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

 private:
  void Notify(UINT command);
  void Refresh();

  tLETTERBOXPROPS m_props = kLetterboxPresets[0];
};

}  // namespace singlefx
