#include "dxtplugins/zarnick/win/plugin_pp.h"

namespace zarnick {

using namespace fx::com;
using Exchange = ISfExchangeProps<tFLIPPROPS>;

const InterfaceEntry* CPluginPP::Interfaces() {
  static const InterfaceEntry table[] = {Entry<CPluginPP, IPropertyPage>(), {}};
  return table;
}

namespace {
// The effect's record exchange, or null without an object.
Exchange* ExchangeOf(IUnknown* object) {
  Exchange* x = nullptr;
  if (object) object->QueryInterface(IidOf<Exchange>(), reinterpret_cast<void**>(&x));
  return x;
}
}  // namespace

STDMETHODIMP CPluginPP::Apply() {
  if (Exchange* x = ExchangeOf(m_pObject)) {
    x->SetProps(&m_props);
    x->Release();
  }
  m_bDirty = FALSE;
  return S_OK;
}

void CPluginPP::Notify(UINT command) {
  if (Exchange* x = ExchangeOf(m_pObject)) {
    x->SetNotifyWindow(m_hWnd, command);
    x->Release();
  }
}

void CPluginPP::Reload() {
  if (Exchange* x = ExchangeOf(m_pObject)) {
    x->GetProps(&m_props);
    x->Release();
  }
  CheckDlgButton(m_hWnd, IDC_VERTICAL, m_props.vertical == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, IDC_HORIZONTAL, m_props.horizontal == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CPluginPP::OnBox(int id, int32_t& field) {
  const int32_t checked = IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED ? 1 : 0;
  if (checked == field) return;
  field = checked;
  Apply();
}

BOOL CPluginPP::ProcessWindowMessage(HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_STYLECHANGING:
      return AddControlParent(msg, wp, lp);
    case WM_INITDIALOG:
      Notify(kReload);
      Reload();
      result = TRUE;
      return TRUE;
    case WM_DESTROY:
      Notify(0);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_VERTICAL:
          OnBox(IDC_VERTICAL, m_props.vertical);
          return TRUE;
        case IDC_HORIZONTAL:
          OnBox(IDC_HORIZONTAL, m_props.horizontal);
          return TRUE;
        case kReload:
          Reload();
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace zarnick
