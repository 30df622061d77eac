#include "dxtplugins/pimlask/win/plugin_pp.h"

#include <commctrl.h>

#include "platform/dxt/plugin_shell.h"

namespace pimlask {

using namespace fx::com;

CPluginPP::CPluginPP() : PluginPage(kDnrPresets[0]) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
}

void CPluginPP::Reload() {
  LoadProps();
  SendDlgItemMessageA(m_hWnd, IDC_THRESHOLD, TBM_SETPOS, TRUE, m_props.threshold);
  SetDlgItemInt(m_hWnd, IDC_VALUE, static_cast<UINT>(m_props.threshold), TRUE);
}

BOOL CPluginPP::ProcessWindowMessage(HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_STYLECHANGING:
      return AddControlParent(msg, wp, lp);
    case WM_INITDIALOG:
      SendDlgItemMessageA(m_hWnd, IDC_THRESHOLD, TBM_SETRANGE, FALSE, MAKELPARAM(0, 31));
      NotifyMe(kReload);
      Reload();
      result = TRUE;
      return TRUE;
    case WM_DESTROY:
      NotifyMe(0);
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
