/*
 * Keeps a property page's controls and the record m_props in step in both directions. ShowProps
 * writes the record into the controls; OnPageMessage carries user input back through SetFlag,
 * Step, OnNumberDone and OnPathDone, which change a field and then call Apply. While code writes
 * to a control it raises m_updating, and commands arriving meanwhile are dropped. A changed path
 * also redraws the grey thumbnail.
 */
#include "dxtplugins/quenlor/win/plugin_pp.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quenlor {

namespace {
// Filter pairs of the file-open dialog, with and without GDI+.
const char kFilterGdiplus[] =
    "All supported formats\0*.bmp;*.png;*.gif;*.jpg;*.jpeg;*.tif;*.tiff;*.exif;*.wmf;*.emf\0"
    "BMP files (*.bmp)\0*.bmp\0PNG files (*.png)\0*.png\0GIF files (*.gif)\0*.gif\0"
    "JPEG files (*.jpg,*.jpeg)\0*.jpg;*.jpeg\0TIFF files (*.tif,*.tiff)\0*.tif;*.tiff\0"
    "Exif files (*.exif)\0*.exif\0WMF files (*.wmf)\0*.wmf\0EMF files (*.emf)\0*.emf\0";
// The null written after the last pattern and the literal's own terminator form the double null
// that ends the dialog's filter list.
const char kFilterPlain[] =
    "All supported formats\0*.bmp;*.png;*.gif;*.jpg;*.jpeg\0"
    "BMP files (*.bmp)\0*.bmp\0PNG files (*.png)\0*.png\0GIF files (*.gif)\0*.gif\0"
    "JPEG files (*.jpg,*.jpeg)\0*.jpg;*.jpeg\0";

std::u16string PathOf(const tLUMINANCEPROPS& p) { return std::u16string(p.bitmapPath, PathLength(p)); }
}  // namespace

CPluginPP::CPluginPP() : PluginPage(kLumaPresets[0]) {
  // The up-down class must be registered before a dialog holding spin controls is created, or that
  // creation fails.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&icc);
}

CPluginPP::~CPluginPP() {
  if (m_thumbnail) DeleteObject(m_thumbnail);
}

// Any useVideo value other than 1 counts as bitmap mode, the same test ShowProps uses for the
// radio buttons.
void CPluginPP::EnableModes() {
  const BOOL bitmap = m_props.useVideo != 1;
  for (int id : {IDC_SOFTNESS, IDC_PATH, IDC_SHOW_BITMAP, IDC_BROWSE}) EnableWindow(GetDlgItem(m_hWnd, id), bitmap);
  for (int id : {IDC_STRENGTH, IDC_STRENGTH_SPIN}) EnableWindow(GetDlgItem(m_hWnd, id), !bitmap);
}

void CPluginPP::ShowProps() {
  m_props.bitmapPath[255] = u'\0';
  m_updating = true;
  const std::u16string path = PathOf(m_props);
  const std::wstring wide(path.begin(), path.end());
  char ansi[600] = {};
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi, sizeof ansi - 1, nullptr, nullptr);
  SetDlgItemTextA(m_hWnd, IDC_PATH, ansi);
  CheckRadioButton(m_hWnd, IDC_BLACK_FIRST, IDC_WHITE_FIRST, m_props.blackFirst ? IDC_BLACK_FIRST : IDC_WHITE_FIRST);
  SetDlgItemInt(m_hWnd, IDC_SOFTNESS, static_cast<UINT>(m_props.softness), TRUE);
  CheckRadioButton(m_hWnd, IDC_USE_VIDEO, IDC_USE_BITMAP, m_props.useVideo == 1 ? IDC_USE_VIDEO : IDC_USE_BITMAP);
  SetDlgItemInt(m_hWnd, IDC_STRENGTH, static_cast<UINT>(m_props.strength), TRUE);
  m_updating = false;
  EnableModes();
  // Changes to other settings reuse the bitmap. A failed build leaves m_thumbnail null, so the
  // next call tries again.
  if (!m_thumbnail || !SamePath(path, m_thumbnailPath)) RebuildThumbnail();
}

// The map at 80 x 60, colour-on-colour stretched, each pixel its grey value.
void CPluginPP::RebuildThumbnail() {
  m_thumbnailPath = PathOf(m_props);
  const RgbMap map = CLumaMapLoader(m_gdiplus.started(), m_factory).Load(m_thumbnailPath);
  BITMAPINFO src{};
  src.bmiHeader = {sizeof(BITMAPINFOHEADER), map.width, -map.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  BITMAPINFO dst = src;
  dst.bmiHeader.biWidth = 80;
  dst.bmiHeader.biHeight = -60;
  dst.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(screen, &dst, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, 80, 60, 0, 0, map.width, map.height, map.bytes.data(), &src, DIB_RGB_COLORS, SRCCOPY);
    // GDI may batch its drawing, so it is flushed before the pixels are read directly.
    GdiFlush();
    auto* px = static_cast<uint8_t*>(bits);
    // A 32-bit row of 80 pixels is 320 bytes with no padding, so one run covers the image. Blue
    // 100, green 200 and red 55 give 11 + 118 + 16.5 = 145.5, cut to 145.
    for (int i = 0; i < 80 * 60; ++i, px += 4)
      px[0] = px[1] = px[2] = static_cast<uint8_t>(0.11 * px[0] + 0.59 * px[1] + 0.30 * px[2]);
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  ReleaseDC(nullptr, screen);
  HBITMAP previous = reinterpret_cast<HBITMAP>(
      SendDlgItemMessageA(m_hWnd, IDC_THUMBNAIL, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
  // STM_SETIMAGE hands back the control's old image, which may be m_thumbnail itself; the
  // comparisons keep a handle from being deleted twice and the new bitmap from being deleted at
  // all.
  if (previous && previous != bitmap) DeleteObject(previous);
  if (m_thumbnail && m_thumbnail != bitmap && m_thumbnail != previous) DeleteObject(m_thumbnail);
  m_thumbnail = bitmap;
}

void CPluginPP::SetFlag(int32_t& field, int32_t value) {
  if (field == value) return;
  field = value;
  EnableModes();
  Apply();
}

void CPluginPP::Step(int32_t& field, int edit, int delta, int32_t lo, int32_t hi) {
  // A step at the limit stays there: softness 100 plus 1 is 100. Apply still runs.
  field = std::clamp(field + delta, lo, hi);
  m_updating = true;
  SetDlgItemInt(m_hWnd, edit, static_cast<UINT>(field), TRUE);
  m_updating = false;
  Apply();
}

void CPluginPP::OnNumberDone(int edit) {
  char text[32] = {};
  GetDlgItemTextA(m_hWnd, edit, text, sizeof text);
  long v = std::strtol(text, nullptr, 10);  // unreadable: 0
  int32_t& field = edit == IDC_SOFTNESS ? m_props.softness : m_props.strength;
  if (edit == IDC_SOFTNESS) v = v < 1 ? 1 : v > 100 ? 100 : v;
  else v = v < 0 ? 0 : v > 100 ? 100 : v;
  m_updating = true;
  // Written back before the comparison, so that a typed 250 shows as 100 even when the field
  // already holds 100.
  SetDlgItemInt(m_hWnd, edit, static_cast<UINT>(v), TRUE);
  m_updating = false;
  if (v == field) return;
  field = static_cast<int32_t>(v);
  Apply();
}

void CPluginPP::OnPathDone() {
  char ansi[MAX_PATH * 2] = {};
  GetDlgItemTextA(m_hWnd, IDC_PATH, ansi, sizeof ansi);
  wchar_t wide[256] = {};
  // The count includes the terminator, so at most 254 units of path fit; a longer one leaves the
  // record and thumbnail unchanged.
  if (!MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, 255) && ansi[0]) return;  // longer than a record holds
  const std::u16string path(reinterpret_cast<const char16_t*>(wide));
  if (SamePath(path, PathOf(m_props))) return;
  // The whole array is cleared first, so no tail of a longer old path remains and the new one ends
  // in a null.
  std::fill(std::begin(m_props.bitmapPath), std::end(m_props.bitmapPath), u'\0');
  std::copy(path.begin(), path.end(), m_props.bitmapPath);
  RebuildThumbnail();
  Apply();
}

void CPluginPP::Browse() {
  char file[MAX_PATH] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = m_hWnd;
  ofn.lpstrFilter = m_gdiplus.started() ? kFilterGdiplus : kFilterPlain;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetOpenFileNameA(&ofn)) return;
  m_updating = true;
  SetDlgItemTextA(m_hWnd, IDC_PATH, file);
  m_updating = false;
  // Setting the text raises no EN_KILLFOCUS, so the chosen path is taken up here.
  OnPathDone();
}

void CPluginPP::InitControls() {
  // These limits match OnPageMessage's Step calls and OnNumberDone; change them together.
  SendDlgItemMessageA(m_hWnd, IDC_SOFTNESS_SPIN, UDM_SETRANGE32, 1, 100);
  SendDlgItemMessageA(m_hWnd, IDC_STRENGTH_SPIN, UDM_SETRANGE32, 0, 100);
  CheckDlgButton(m_hWnd, IDC_SHOW_BITMAP, BST_CHECKED);
}

BOOL CPluginPP::OnPageMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
      if (!hdr || hdr->code != UDN_DELTAPOS) return FALSE;
      // Only the direction counts, so an accelerated spin of 5 still moves the value by 1.
      const int delta = reinterpret_cast<const NMUPDOWN*>(lp)->iDelta > 0 ? 1 : -1;
      if (hdr->idFrom == IDC_SOFTNESS_SPIN) Step(m_props.softness, IDC_SOFTNESS, delta, 1, 100);
      else if (hdr->idFrom == IDC_STRENGTH_SPIN) Step(m_props.strength, IDC_STRENGTH, delta, 0, 100);
      else return FALSE;
      // A nonzero result stops the spin from moving its own position; Step sets the value.
      result = TRUE;
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wp), code = HIWORD(wp);
      if (m_updating) return FALSE;
      switch (id) {
        case IDC_BLACK_FIRST:
        case IDC_WHITE_FIRST:
          if (code == BN_CLICKED) SetFlag(m_props.blackFirst, id == IDC_BLACK_FIRST ? 1 : 0);
          return TRUE;
        case IDC_USE_VIDEO:
        case IDC_USE_BITMAP:
          if (code == BN_CLICKED) SetFlag(m_props.useVideo, id == IDC_USE_VIDEO ? 1 : 0);
          return TRUE;
        case IDC_SOFTNESS:
        case IDC_STRENGTH:
          if (code == EN_KILLFOCUS) OnNumberDone(id);
          return TRUE;
        case IDC_PATH:
          if (code == EN_KILLFOCUS) OnPathDone();
          return TRUE;
        case IDC_BROWSE:
          Browse();
          return TRUE;
        case IDC_SHOW_BITMAP:
          // Shows or hides the picture alone; the record is not touched and Apply is not called.
          ShowWindow(GetDlgItem(m_hWnd, IDC_THUMBNAIL), IsDlgButtonChecked(m_hWnd, IDC_SHOW_BITMAP) ? SW_SHOW : SW_HIDE);
          return TRUE;
        case IDC_ABOUT:
          ShowAboutBox(IDD_ABOUT);
          return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

}  // namespace quenlor
