/*
 * Drives the levels page from one table, whose rows tie a record field to its slider, value box
 * and three buttons. Scroll and click messages search that table for their row, then the new value
 * is clamped, stored, shown and applied. Manual levels cancel the analysis request shared with the
 * effect, other rows raise one, and TakeAnalysis copies the answer into the record. m_updating is
 * set while the page changes its own controls, so the messages this causes are not taken for user
 * input.
 */
#include "dxtplugins/vostrel/win/plugin_pp.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

namespace vostrel {

// One row of the page: its field, its controls and its values.
struct CPluginPP::Row {
  int32_t tLEVELSPROPS::*field;
  int slider, value, plus, minus, reset;
  int32_t reset_value, lo, hi;
  // With range -50 to 50 and offset 50 the slider runs from 0 to 100, so a value of -20 sits at
  // position 30. A nonzero offset also marks the row as signed for the text.
  int32_t offset;     // slider position = value + offset
  bool per_channel;   // the manual levels: clear Auto levels and the analysis request
};

namespace {
using Row = CPluginPP::Row;
// clang-format off
const Row kRows[] = {
    // field                       slider value  +     -     reset reset lo   hi  offset per channel
    {&tLEVELSPROPS::minR,          1048, 1050, 1051, 1052, 1049,   0,   0, 100,  0, true},
    {&tLEVELSPROPS::rangeR,        1053, 1055, 1056, 1057, 1054, 255,   0, 255,  0, true},
    {&tLEVELSPROPS::minG,          1058, 1060, 1061, 1062, 1059,   0,   0, 100,  0, true},
    {&tLEVELSPROPS::rangeG,        1063, 1065, 1066, 1067, 1064, 255,   0, 255,  0, true},
    {&tLEVELSPROPS::minB,          1068, 1070, 1071, 1072, 1069,   0,   0, 100,  0, true},
    {&tLEVELSPROPS::rangeB,        1073, 1075, 1076, 1077, 1074, 255,   0, 255,  0, true},
    {&tLEVELSPROPS::brightClip,    1030, 1029, 1031, 1032, 1028,  20,   0, 100,  0, false},
    {&tLEVELSPROPS::darkClip,      1040, 1039, 1041, 1042, 1038,  20,   0, 100,  0, false},
    {&tLEVELSPROPS::maxGain,       1034, 1037, 1035, 1036, 1033,  50,   0, 100,  0, false},
    {&tLEVELSPROPS::whiteTarget,   1012, 1016, 1024, 1025, 1009,   0, -50,  50, 50, false},
    {&tLEVELSPROPS::blackTarget,   1011, 1000, 1026, 1027, 1010,   0, -50,  50, 50, false},
    {&tLEVELSPROPS::correction,    1045, 1044, 1046, 1047, 1043,   0,   0, 100,  0, false},
    {&tLEVELSPROPS::tempR,         1006, 1013, 1017, 1018, 1003,   0, -50,  50, 50, false},
    {&tLEVELSPROPS::tempG,         1007, 1014, 1019, 1020, 1004,   0, -50,  50, 50, false},
    {&tLEVELSPROPS::tempB,         1008, 1015, 1021, 1022, 1005,   0, -50,  50, 50, false},
};
// clang-format on

void InitTrackbars() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
}
}  // namespace

CPluginPP::CPluginPP() : PluginPage(kLevelsPresets[0]) {
  InitTrackbars();
  ProcessAnalysis().Cancel();
}

void CPluginPP::ShowRow(const Row& row) {
  const int32_t v = m_props.*row.field;
  m_updating = true;
  // Only the slider position is clamped. A loaded record holding 130 in a 0 to 100 row puts the
  // slider at 100, while the text shows 130 and the field keeps it until the row is changed.
  SendDlgItemMessageA(m_hWnd, row.slider, TBM_SETPOS, TRUE, std::clamp(v, row.lo, row.hi) + row.offset);
  char text[16];
  std::snprintf(text, sizeof text, row.offset && v > 0 ? "+%d" : "%d", static_cast<int>(v));  // signed rows show "+"
  SetDlgItemTextA(m_hWnd, row.value, text);
  m_updating = false;
}

void CPluginPP::ShowProps() {
  for (const Row& row : kRows) ShowRow(row);
  m_updating = true;
  CheckDlgButton(m_hWnd, IDC_AUTO_LEVELS, m_props.autoAnalysis ? BST_CHECKED : BST_UNCHECKED);
  m_updating = false;
}

void CPluginPP::SetRow(const Row& row, int32_t value) {
  m_props.*row.field = std::clamp(value, row.lo, row.hi);
  ShowRow(row);
  // Levels set by hand would be overridden by automatic ones, so the first six rows switch those
  // off. The other rows ask for fresh levels, which the effect serves on a later pass.
  if (row.per_channel) {
    m_props.autoAnalysis = 0;
    m_updating = true;
    CheckDlgButton(m_hWnd, IDC_AUTO_LEVELS, BST_UNCHECKED);
    m_updating = false;
    ProcessAnalysis().Cancel();
  } else {
    ProcessAnalysis().Request();
  }
  Apply();
}

void CPluginPP::OnSlider(HWND slider) {
  for (const Row& row : kRows)
    if (GetDlgItem(m_hWnd, row.slider) == slider) {
      const int pos = static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0));
      SetRow(row, pos - row.offset);
      return;
    }
}

void CPluginPP::TakeAnalysis() {
  int32_t levels[6];
  if (!ProcessAnalysis().Take(levels)) return;
  int32_t* fields[6] = {&m_props.minR, &m_props.rangeR, &m_props.minG, &m_props.rangeG, &m_props.minB, &m_props.rangeB};
  for (int i = 0; i < 6; ++i) *fields[i] = levels[i];
  m_props.autoAnalysis = 0;
  // The first six rows of kRows follow the same order as the fields array above; reordering the
  // table would refresh the wrong controls.
  for (int i = 0; i < 6; ++i) ShowRow(kRows[i]);
  m_updating = true;
  CheckDlgButton(m_hWnd, IDC_AUTO_LEVELS, BST_UNCHECKED);
  m_updating = false;
  Apply();
}

void CPluginPP::OnCommand(int id) {
  if (id == IDC_AUTO_LEVELS) {
    m_props.autoAnalysis = IsDlgButtonChecked(m_hWnd, IDC_AUTO_LEVELS) == BST_CHECKED ? 1 : 0;
    Apply();
    return;
  }
  if (id == IDC_TAKE_ANALYSIS) {
    TakeAnalysis();
    return;
  }
  for (const Row& row : kRows) {
    const int32_t v = m_props.*row.field;
    // The limit is tested before the step, so a loaded value at the end of the integer range
    // cannot overflow. SetRow clamps what is left: 130 in a 0 to 100 row steps down to 129 and is
    // stored as 100.
    if (id == row.plus) return SetRow(row, v < row.hi ? v + 1 : row.hi);
    if (id == row.minus) return SetRow(row, v > row.lo ? v - 1 : row.lo);
    if (id == row.reset) return SetRow(row, row.reset_value);
  }
}

void CPluginPP::InitControls() {
  m_updating = true;
  for (const Row& row : kRows) {
    // Both ends are packed into 16-bit halves of one parameter; the offset keeps them from being
    // negative.
    SendDlgItemMessageA(m_hWnd, row.slider, TBM_SETRANGE, FALSE, MAKELPARAM(row.lo + row.offset, row.hi + row.offset));
    SendDlgItemMessageA(m_hWnd, row.slider, TBM_SETTICFREQ, 10, 0);
  }
  m_updating = false;
}

BOOL CPluginPP::OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT&) {
  switch (msg) {
    case WM_HSCROLL:
      // A trackbar passes its window handle in lp; a window's own scroll bar passes zero and is
      // ignored.
      if (!m_updating && lp) OnSlider(reinterpret_cast<HWND>(lp));
      return TRUE;
    case WM_COMMAND:
      if (m_updating || HIWORD(wp) != BN_CLICKED) return FALSE;
      OnCommand(LOWORD(wp));
      return TRUE;
  }
  return FALSE;
}

}  // namespace vostrel
