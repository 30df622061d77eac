/*
 * Keeps the threshold, a slider and a number in step. ShowProps writes m_props to both controls; a
 * scroll reads the slider into m_props, refreshes the number and calls Apply.
 */
#include "dxtplugins/pimlask/win/plugin_pp.h"

#include <commctrl.h>

namespace pimlask {

CPluginPP::CPluginPP() : PluginPage(kDnrPresets[0]) {
  // Registers the trackbar class, which must exist before a dialog containing one is created.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
}

void CPluginPP::InitControls() { SendDlgItemMessageA(m_hWnd, IDC_THRESHOLD, TBM_SETRANGE, FALSE, MAKELPARAM(0, 31)); }

void CPluginPP::ShowProps() {
  SendDlgItemMessageA(m_hWnd, IDC_THRESHOLD, TBM_SETPOS, TRUE, m_props.threshold);
  SetDlgItemInt(m_hWnd, IDC_VALUE, static_cast<UINT>(m_props.threshold), TRUE);
}

BOOL CPluginPP::OnPageMessage(UINT msg, WPARAM, LPARAM lp, LRESULT&) {
  // lParam names the scrolling control; other scroll messages stay unhandled.
  if (msg != WM_HSCROLL || reinterpret_cast<HWND>(lp) != GetDlgItem(m_hWnd, IDC_THRESHOLD)) return FALSE;
  m_props.threshold = static_cast<int32_t>(SendDlgItemMessageA(m_hWnd, IDC_THRESHOLD, TBM_GETPOS, 0, 0));
  SetDlgItemInt(m_hWnd, IDC_VALUE, static_cast<UINT>(m_props.threshold), TRUE);
  Apply();
  return TRUE;
}

}  // namespace pimlask
