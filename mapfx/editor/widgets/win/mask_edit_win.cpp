/*
 * Connects an edit control to MaskEditModel: for each typed character the text and selection are
 * read from the control, run through the model and written back if it took the character. Reading
 * them anew each time lets the model see changes made in between, such as a paste.
 */
#include "mapfx/editor/widgets/win/mask_edit_win.h"

namespace fxwidgets {

void CMaskEdit::SetMask(const char* mask, const char* templ, const char* valid) {
  const std::string before = model_.text;
  model_.SetMask(mask, templ, valid);
  if (hwnd() && model_.text != before) SetText(model_.text);
}

LRESULT CMaskEdit::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  const bool readOnly = (GetWindowLongA(hwnd(), GWL_STYLE) & ES_READONLY) != 0;
  switch (msg) {
    case WM_CHAR: {
      const char c = static_cast<char>(wp);
      const bool printable = static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
      if (!printable && c != '\b') break;  // other characters: the edit's own handling
      model_.text = Text();
      DWORD first = 0, last = 0;
      Send(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
      model_.selStart = static_cast<int>(first);
      model_.selEnd = static_cast<int>(last);
      const MaskEditModel::Result r = model_.Type(c);
      if (!r.taken && r.beep) MessageBeep(MB_OK);
      if (r.taken) {
        SetText(model_.text);
        // Setting the text resets the selection, so the model's caret must be restored after it.
        SetSel(model_.selStart, model_.selEnd);
      }
      return 0;
    }
    case WM_KEYDOWN:
      // Delete would pull the following characters out of their mask places.
      if (model_.MaskOn() && (wp == VK_INSERT || wp == VK_DELETE)) return 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (readOnly) return 0;
      break;
    case WM_SETCURSOR:
      if (readOnly) return TRUE;
      break;
    default: break;
  }
  return Edit::WindowProc(msg, wp, lp);
}

}  // namespace fxwidgets
