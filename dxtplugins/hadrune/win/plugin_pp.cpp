#include "dxtplugins/hadrune/win/plugin_pp.h"

#include "platform/dxt/plugin_shell.h"

namespace hadrune {

using namespace fx::com;

void CPluginPP::Reload() {
  LoadProps();
  CheckDlgButton(m_hWnd, IDC_HIDE_WINDOW, m_props.hideWindow ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, IDC_ALWAYS_ON_TOP, m_props.alwaysOnTop ? BST_CHECKED : BST_UNCHECKED);
}

void CPluginPP::OnBox(int id, int32_t& field) {
  field = IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED ? 1 : 0;
  Apply();
}

BOOL CPluginPP::ProcessWindowMessage(HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_STYLECHANGING:
      return AddControlParent(msg, wp, lp);
    case WM_INITDIALOG:
      NotifyMe(kReload);
      Reload();
      result = TRUE;
      return TRUE;
    case WM_DESTROY:
      NotifyMe(0);
      return TRUE;
    case WM_HSCROLL:
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_HIDE_WINDOW:
          OnBox(IDC_HIDE_WINDOW, m_props.hideWindow);
          return TRUE;
        case IDC_ALWAYS_ON_TOP:
          OnBox(IDC_ALWAYS_ON_TOP, m_props.alwaysOnTop);
          return TRUE;
        case kReload:
          Reload();
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace hadrune
