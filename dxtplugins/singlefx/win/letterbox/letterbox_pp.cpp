/*
 * Runs the letterbox property page, whose one control here is the render-settings box. The page
 * keeps its own copy of the properties: Refresh fills it from the effect object, a click changes
 * it, and Apply sends it back whole. Between WM_INITDIALOG and WM_DESTROY the page is registered
 * with the object for a kRefresh command, which makes it read the properties again.
 */
#include "dxtplugins/singlefx/win/letterbox/letterbox_pp.h"

namespace singlefx {

using namespace fx::com;
using Exchange = ISfExchangeProps<tLETTERBOXPROPS>;

const InterfaceEntry* CLetterboxPP::Interfaces() {
  static const InterfaceEntry table[] = {Entry<CLetterboxPP, IPropertyPage>(), {}};
  return table;
}

namespace {
// Returns an owned reference that the caller must release, or null when there is no object or it
// lacks the interface.
Exchange* ExchangeOf(IUnknown* object) {
  Exchange* x = nullptr;
  if (object) object->QueryInterface(IidOf<Exchange>(), reinterpret_cast<void**>(&x));
  return x;
}
}  // namespace

STDMETHODIMP CLetterboxPP::Apply() {
  if (Exchange* x = ExchangeOf(m_pObject)) {
    x->SetProps(&m_props);
    x->Release();
  }
  m_bDirty = FALSE;
  return S_OK;
}

void CLetterboxPP::Notify(UINT command) {
  if (Exchange* x = ExchangeOf(m_pObject)) {
    x->SetNotifyWindow(m_hWnd, command);
    x->Release();
  }
}

void CLetterboxPP::Refresh() {
  Exchange* x = ExchangeOf(m_pObject);
  // Without an exchange interface, the page's copy and the check box keep their present state.
  if (!x) return;
  x->GetProps(&m_props);
  x->Release();
  CheckDlgButton(m_hWnd, IDC_RENDER_SETTINGS, m_props.renderSettings == 1 ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CLetterboxPP::ProcessWindowMessage(HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_STYLECHANGING:
      return AddControlParent(msg, wp, lp);
    case WM_INITDIALOG:
      Notify(kRefresh);
      Refresh();
      result = TRUE;
      return TRUE;
    case WM_DESTROY:
      // Command 0 replaces kRefresh as the window goes away.
      Notify(0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDC_RENDER_SETTINGS) {
        // The new state comes from the record, not from the control: 1 becomes 0, and any other
        // value becomes 1.
        m_props.renderSettings = m_props.renderSettings == 1 ? 0 : 1;
        CheckDlgButton(m_hWnd, IDC_RENDER_SETTINGS, m_props.renderSettings == 1 ? BST_CHECKED : BST_UNCHECKED);
        Apply();
        return TRUE;
      }
      // kRefresh arrives in the low word like a control id, so it must fit 16 bits and differ from
      // the ids on the dialog.
      if (LOWORD(wp) == kRefresh) {
        Refresh();
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace singlefx
