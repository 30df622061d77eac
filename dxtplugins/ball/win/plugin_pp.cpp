/*
 * Keeps the settings page's controls and the record m_props in step. kRows ties each numeric field
 * to a slider and edit pair whose ids follow from the row index, so the same functions serve all
 * rows. User input arrives in OnPageMessage, and a changed value is stored and passed on with
 * Apply. ShowRow and ShowProps go the other way, with m_updating raised so that notifications
 * caused by their own writes are not taken for input. InitControls has to set the slider ranges
 * before positions are shown, because a trackbar clamps its position to its range.
 */
#include "dxtplugins/ball/win/plugin_pp.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

namespace ball {

namespace {
// One row: slider IDC_FIRST_SLIDER + 2n, edit one above; the field's range and tick step.
struct Row {
  int32_t tBALLPROPS::*field;
  int32_t lo, hi, ticks;
  bool sign;  // the edit shows "+" before positive numbers
};
// clang-format off
const Row kRows[] = {
    {&tBALLPROPS::startProgress,    0,  100, 10, false},
    {&tBALLPROPS::xPosition,        0,  100, 10, false},
    {&tBALLPROPS::yPosition,        0,  100, 10, false},
    {&tBALLPROPS::radius,           1,   50, 10, false},
    {&tBALLPROPS::angle,         -720,  720, 90, true},
    {&tBALLPROPS::ground,        -100,  100, 10, true},
    {&tBALLPROPS::gravity,       -100,  100, 10, true},
    {&tBALLPROPS::jumping,          0,  100, 10, false},
    {&tBALLPROPS::wind,          -100,  100, 10, true},
    {&tBALLPROPS::rotations,        0,  100, 10, true},
    {&tBALLPROPS::perspective,      0,  100, 10, false},
};
// clang-format on
constexpr int kRowCount = 11;
int SliderId(int row) { return IDC_FIRST_SLIDER + 2 * row; }
int EditId(int row) { return IDC_FIRST_SLIDER + 1 + 2 * row; }

// Reads a whole decimal number; false for anything else.
bool ReadNumber(HWND edit, long& out) {
  char text[32] = {};
  GetWindowTextA(edit, text, sizeof text);
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  // strtol accepts a sign, so the "+90" that ShowRow writes reads back as 90. Empty text leaves
  // end at text and "12a" stops at the letter, so both fail; a number too large for long comes
  // back as its limit, which OnEditDone's range check turns down.
  return end != text && *end == '\0';
}
}  // namespace

CPluginPP::CPluginPP() : PluginPage(kBallPresets[0]) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
}

CPluginPP::~CPluginPP() {
  if (m_banner) DeleteObject(m_banner);
}

void CPluginPP::ShowRow(int i) {
  const Row& row = kRows[i];
  const int32_t v = m_props.*row.field;
  m_updating = true;
  SendDlgItemMessageA(m_hWnd, SliderId(i), TBM_SETPOS, TRUE, v);
  char text[16];
  std::snprintf(text, sizeof text, row.sign && v > 0 ? "+%d" : "%d", static_cast<int>(v));
  SetDlgItemTextA(m_hWnd, EditId(i), text);
  m_updating = false;
}

void CPluginPP::ShowProps() {
  for (int i = 0; i < kRowCount; ++i) ShowRow(i);
  m_updating = true;
  CheckDlgButton(m_hWnd, IDC_REVERSE, m_props.reverse == 1 ? BST_CHECKED : BST_UNCHECKED);
  m_updating = false;
}

void CPluginPP::OnSlider(HWND slider) {
  for (int i = 0; i < kRowCount; ++i)
    if (GetDlgItem(m_hWnd, SliderId(i)) == slider) {
      const int32_t v = static_cast<int32_t>(SendMessageA(slider, TBM_GETPOS, 0, 0));
      const bool changed = v != m_props.*kRows[i].field;
      m_props.*kRows[i].field = v;
      ShowRow(i);
      // A drag can report the same position more than once; comparing with the old value before
      // storing keeps those repeats from calling Apply.
      if (changed) Apply();
      return;
    }
}

void CPluginPP::OnEditDone(int i) {
  const Row& row = kRows[i];
  long v = 0;
  if (ReadNumber(GetDlgItem(m_hWnd, EditId(i)), v) && v >= row.lo && v <= row.hi) {
    if (v == m_props.*row.field) return;
    m_props.*row.field = static_cast<int32_t>(v);
    ShowRow(i);
    Apply();
    return;
  }
  ShowRow(i);  // out of range: the current value back
}

// The banner over the rows: a blue-to-black strip with the name, 345 x 24.
void CPluginPP::MakeBanner() {
  if (!m_banner) {
    HDC screen = GetDC(nullptr);
    // Made from the screen DC, because a fresh memory DC holds a monochrome bitmap and one
    // compatible with it would have no colours.
    m_banner = CreateCompatibleBitmap(screen, 345, 24);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, m_banner);
    for (int x = 0; x < 345; ++x) {
      const int v = 255 - x * 200 / 345;
      HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, v / 3, v));
      HGDIOBJ o = SelectObject(dc, pen);
      MoveToEx(dc, x, 0, nullptr);
      LineTo(dc, x, 24);
      // The inner call puts the old pen back and returns the new one, which must not be deleted
      // while a DC still holds it.
      DeleteObject(SelectObject(dc, o));
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT r{8, 0, 345, 24};
    DrawTextA(dc, "Ball transition", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  // The static control does not take ownership: the bitmap stays with the page, which deletes it
  // in its destructor.
  SendDlgItemMessageA(m_hWnd, IDC_BANNER, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_banner));
}

void CPluginPP::InitControls() {
  m_updating = true;
  for (int i = 0; i < kRowCount; ++i) {
    SendDlgItemMessageA(m_hWnd, SliderId(i), TBM_SETRANGEMIN, FALSE, kRows[i].lo);
    SendDlgItemMessageA(m_hWnd, SliderId(i), TBM_SETRANGEMAX, FALSE, kRows[i].hi);
    SendDlgItemMessageA(m_hWnd, SliderId(i), TBM_SETTICFREQ, kRows[i].ticks, 0);
  }
  m_updating = false;
  MakeBanner();
}

BOOL CPluginPP::OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT&) {
  switch (msg) {
    case WM_HSCROLL:
      if (!m_updating && lp) OnSlider(reinterpret_cast<HWND>(lp));
      return TRUE;
    case WM_COMMAND: {
      if (m_updating) return FALSE;
      const int id = LOWORD(wp);
      if (id == IDC_REVERSE && HIWORD(wp) == BN_CLICKED) {
        const int32_t v = IsDlgButtonChecked(m_hWnd, IDC_REVERSE) == BST_CHECKED ? 1 : 0;
        if (v != m_props.reverse) {
          m_props.reverse = v;
          Apply();
        }
        return TRUE;
      }
      // Edits lie at even offsets from EditId(0) and sliders at odd ones. Id 210 has offset 8 and
      // is row 4, the angle.
      if (HIWORD(wp) == EN_KILLFOCUS && id >= EditId(0) && id <= EditId(kRowCount - 1) && (id - EditId(0)) % 2 == 0) {
        OnEditDone((id - EditId(0)) / 2);
        return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

}  // namespace ball
