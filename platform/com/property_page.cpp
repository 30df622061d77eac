/*
 * Supplies property pages with strings from the module, task-memory copies of them, dialog sizes
 * and the style bit that opens a page to tab navigation.
 */
#include "platform/com/property_page.h"

namespace fx::com {

std::wstring LoadModuleString(UINT id) {
  const wchar_t* text = nullptr;
  // Length 0 asks for a read-only pointer to the resource text itself.
  const int n = LoadStringW(ThisModule().GetResourceInstance(), id, reinterpret_cast<LPWSTR>(&text), 0);
  // The resource text is counted, not null-terminated, so the copy needs n.
  return n > 0 && text ? std::wstring(text, static_cast<size_t>(n)) : std::wstring();
}

LPOLESTR TaskString(const std::wstring& s) {
  if (s.empty()) return nullptr;
  auto* p = static_cast<LPOLESTR>(CoTaskMemAlloc((s.size() + 1) * sizeof(wchar_t)));
  if (p) s.copy(p, s.size()), p[s.size()] = L'\0';
  return p;
}

namespace {
INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
}  // namespace

SIZE DialogSize(UINT id) {
  SIZE size{0, 0};
  // A template is sized in dialog units, so a short-lived dialog is created just to read its pixel
  // size; failure returns 0 by 0.
  HWND probe = CreateDialogParamW(ThisModule().GetResourceInstance(), MAKEINTRESOURCEW(id), GetDesktopWindow(), &Quiet, 0);
  if (!probe) return size;
  RECT r{};
  GetWindowRect(probe, &r);
  DestroyWindow(probe);
  size.cx = r.right - r.left;
  size.cy = r.bottom - r.top;
  return size;
}

bool AddControlParent(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_STYLECHANGING || static_cast<int>(wp) != GWL_EXSTYLE || !lp) return false;
  // The STYLESTRUCT may be edited during this message, and Windows applies the changed styleNew.
  reinterpret_cast<STYLESTRUCT*>(lp)->styleNew |= WS_EX_CONTROLPARENT;
  return true;
}

}  // namespace fx::com
