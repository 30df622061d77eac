#include "dxtplugins/zarnick/win/plugin_pp.h"

namespace zarnick {

void CPluginPP::Reload() {
  LoadProps();
  CheckDlgButton(m_hWnd, IDC_VERTICAL, m_props.vertical == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, IDC_HORIZONTAL, m_props.horizontal == 1 ? BST_CHECKED : BST_UNCHECKED);
}

// A box applies the page only when it changed its field.
void CPluginPP::OnBox(int id, int32_t& field) {
  const int32_t checked = IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED ? 1 : 0;
  if (checked == field) return;
  field = checked;
  Apply();
}

BOOL CPluginPP::ProcessWindowMessage(HWND, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_STYLECHANGING:
      return fx::com::AddControlParent(msg, wp, lp);
    case WM_INITDIALOG:
      NotifyMe(kReload);
      Reload();
      result = TRUE;
      return TRUE;
    case WM_DESTROY:
      NotifyMe(0);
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
