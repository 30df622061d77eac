#include "dxtplugins/pimlask/win/plugin_pp.h"

#include <commctrl.h>

#include "platform/dxt/plugin_shell.h"

namespace pimlask {

using namespace fx::com;

const InterfaceEntry* CPluginPP::Interfaces() {
  static const InterfaceEntry table[] = {Entry<CPluginPP, IPropertyPage>(), {}};
  return table;
}

CPluginPP::CPluginPP() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
}

STDMETHODIMP CPluginPP::Apply() {
  fx::dxt::SetObjectProps(m_pObject, m_props);
  m_bDirty = FALSE;
  return S_OK;
}

void CPluginPP::Reload() {
  fx::dxt::GetObjectProps(m_pObject, m_props);
  SendDlgItemMessageA(m_hWnd, IDC_THRESHOLD, TBM_SETPOS, TRUE, m_props.threshold);
  SetDlgItemInt(m_hWnd, IDC_VALUE, static_cast<UINT>(m_props.threshold), TRUE);
}

BOOL CPluginPP::ProcessWindowMessage(HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_STYLECHANGING:
      return AddControlParent(msg, wp, lp);
    case WM_INITDIALOG:
      SendDlgItemMessageA(m_hWnd, IDC_THRESHOLD, TBM_SETRANGE, FALSE, MAKELPARAM(0, 31));
      fx::dxt::SetObjectNotifyWindow<tDNRPROPS>(m_pObject, m_hWnd, kReload);
      Reload();
      result = TRUE;
      return TRUE;
    case WM_DESTROY:
      fx::dxt::SetObjectNotifyWindow<tDNRPROPS>(m_pObject, nullptr, 0);
      return TRUE;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lp) != GetDlgItem(m_hWnd, IDC_THRESHOLD)) return FALSE;
      m_props.threshold = static_cast<int32_t>(SendDlgItemMessageA(m_hWnd, IDC_THRESHOLD, TBM_GETPOS, 0, 0));
      SetDlgItemInt(m_hWnd, IDC_VALUE, static_cast<UINT>(m_props.threshold), TRUE);
      Apply();
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == kReload) {
        Reload();
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace pimlask
