/*
 * Keeps the page's record, its edit and the effect in step. Typed text and up-down steps both go
 * through Set, which clamps the value, rewrites the edit and applies the record only when it
 * changed.
 */
#include "dxtplugins/brimsel/win/plugin_pp.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

namespace brimsel {

namespace {
constexpr int32_t kLow = 1, kHigh = 50;
}  // namespace

CPluginPP::CPluginPP() : PluginPage(kCubesPresets[0]) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&icc);
}

void CPluginPP::InitControls() { SendDlgItemMessageA(m_hWnd, IDC_SPIN, UDM_SETRANGE32, kLow, kHigh); }

void CPluginPP::ShowProps() {
  // SetDlgItemInt sends EN_CHANGE before it returns. Without the flag, OnPageMessage would take
  // that as typing and call Set again, without end.
  m_updating = true;
  SetDlgItemInt(m_hWnd, IDC_CUBES, static_cast<UINT>(m_props.cubesAcross), FALSE);
  m_updating = false;
}

void CPluginPP::Set(int32_t value) {
  const int32_t v = std::clamp(value, kLow, kHigh);
  const bool changed = v != m_props.cubesAcross;
  m_props.cubesAcross = v;
  // The edit is rewritten even when the value stays: with 50 stored, typing 77 clamps to 50 and
  // must show 50 again.
  ShowProps();
  if (changed) Apply();
}

BOOL CPluginPP::OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
      if (!hdr || hdr->idFrom != IDC_SPIN || hdr->code != UDN_DELTAPOS) return FALSE;
      const auto* delta = reinterpret_cast<const NMUPDOWN*>(lp);
      Set(m_props.cubesAcross + (delta->iDelta > 0 ? 1 : delta->iDelta < 0 ? -1 : 0));
      result = TRUE;  // the page keeps the position itself
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_CUBES:
          if (HIWORD(wp) == EN_CHANGE && !m_updating) {
            char text[16] = {};
            GetDlgItemTextA(m_hWnd, IDC_CUBES, text, sizeof text);
            const long v = std::strtol(text, nullptr, 10);  // no number reads 0
            Set(v < kLow ? kLow : v > kHigh ? kHigh : static_cast<int32_t>(v));
          }
          return TRUE;
        case IDC_ABOUT:
          ShowAboutBox(IDD_ABOUT);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace brimsel
