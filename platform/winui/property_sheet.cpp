/*
 * Runs dialog pages inside a system property sheet. DoModal turns each page into a sheet handle
 * through MakeHandle, passes the handles to PropertySheetA and maps its result to a dialog code.
 * While the sheet runs, PageProc ties a new page window to its object, and OnNotify answers the
 * sheet's leave and apply notifications by saving the fields.
 */
#include "platform/winui/property_sheet.h"

namespace winui {

INT_PTR CALLBACK PropertyPage::PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (!Window::FromHandle(hwnd)) {
    // Pages are made when first shown; the creation record names the object.
    if (msg != WM_INITDIALOG || !lp) return FALSE;
    auto* page = reinterpret_cast<PropertyPage*>(reinterpret_cast<const PROPSHEETPAGEA*>(lp)->lParam);
    if (!page) return FALSE;
    page->ExpectCreation();
  }
  return Procedure()(hwnd, msg, wp, lp);
}

HPROPSHEETPAGE PropertyPage::MakeHandle() {
  if (!GetTemplate(sheet_template_)) return nullptr;
  PROPSHEETPAGEA p{};
  p.dwSize = sizeof p;
  p.dwFlags = PSP_DLGINDIRECT;
  p.hInstance = Window::Module();
  p.pResource = reinterpret_cast<LPCDLGTEMPLATEA>(sheet_template_.data());
  p.pfnDlgProc = PageProc;
  p.lParam = reinterpret_cast<LPARAM>(this);
  return CreatePropertySheetPageA(&p);
}

bool PropertyPage::OnNotify(int id, NMHDR* hdr, LRESULT& result) {
  switch (hdr->code) {
    case PSN_KILLACTIVE:
      // TRUE keeps the page active, so fields that can't be saved block the change of page.
      result = UpdateData(true) ? FALSE : TRUE;
      return true;
    case PSN_APPLY:
      result = UpdateData(true) ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
      return true;
    default:
      return Dialog::OnNotify(id, hdr, result);
  }
}

INT_PTR PropertySheetDialog::DoModal() {
  std::vector<HPROPSHEETPAGE> handles;
  for (PropertyPage* p : pages_) {
    HPROPSHEETPAGE h = p ? p->MakeHandle() : nullptr;
    if (!h) {
      // Handles not yet given to a sheet are still owned here and must be destroyed by hand.
      for (HPROPSHEETPAGE made : handles) DestroyPropertySheetPage(made);
      return -1;
    }
    handles.push_back(h);
  }
  PROPSHEETHEADERA h{};
  h.dwSize = sizeof h;
  h.dwFlags = PSH_NOAPPLYNOW;
  h.hwndParent = parent_;
  h.hInstance = Window::Module();
  h.pszCaption = title_.c_str();
  h.nPages = static_cast<UINT>(handles.size());
  h.phpage = handles.data();
  const INT_PTR r = PropertySheetA(&h);
  // Cancelling gives 0 and a failed sheet -1; both become IDCANCEL.
  return r > 0 ? IDOK : IDCANCEL;
}

}  // namespace winui
