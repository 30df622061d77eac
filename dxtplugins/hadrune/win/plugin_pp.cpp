/*
 * Mirrors the record's two flags in check boxes. ShowProps writes m_props to the boxes; a box's
 * command goes through OnBox, which reads the box back into its field and calls Apply.
 */
#include "dxtplugins/hadrune/win/plugin_pp.h"

namespace hadrune {

void CPluginPP::ShowProps() {
  CheckDlgButton(m_hWnd, IDC_HIDE_WINDOW, m_props.hideWindow ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_hWnd, IDC_ALWAYS_ON_TOP, m_props.alwaysOnTop ? BST_CHECKED : BST_UNCHECKED);
}

void CPluginPP::OnBox(int id, int32_t& field) {
  // Reads the box's state instead of toggling the field, so a repeated command stores the same
  // value.
  field = IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED ? 1 : 0;
  Apply();
}

BOOL CPluginPP::OnPageMessage(UINT msg, WPARAM wp, LPARAM, LRESULT&) {
  if (msg == WM_HSCROLL) return TRUE;
  if (msg != WM_COMMAND) return FALSE;
  switch (LOWORD(wp)) {
    case IDC_HIDE_WINDOW:
      OnBox(IDC_HIDE_WINDOW, m_props.hideWindow);
      return TRUE;
    case IDC_ALWAYS_ON_TOP:
      OnBox(IDC_ALWAYS_ON_TOP, m_props.alwaysOnTop);
      return TRUE;
  }
  return FALSE;
}

}  // namespace hadrune
