/*
 * Keeps two check boxes and the page's record in step: ShowProps sets the boxes from the fields,
 * and a box's command goes through OnBox back into its field.
 */
#include "dxtplugins/zarnick/win/plugin_pp.h"

namespace zarnick {

void CPluginPP::ShowProps() {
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

BOOL CPluginPP::OnPageMessage(UINT msg, WPARAM wp, LPARAM, LRESULT&) {
  if (msg != WM_COMMAND) return FALSE;
  // The notification code in the high word is not looked at; OnBox's comparison drops commands
  // that changed nothing.
  switch (LOWORD(wp)) {
    case IDC_VERTICAL:
      OnBox(IDC_VERTICAL, m_props.vertical);
      return TRUE;
    case IDC_HORIZONTAL:
      OnBox(IDC_HORIZONTAL, m_props.horizontal);
      return TRUE;
  }
  return FALSE;
}

}  // namespace zarnick
