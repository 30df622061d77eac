#include "mapfx/editor/link/win/ckh_dialog.h"

#include "mapfx/core/effect/app.h"

namespace fxlink {

BOOL CKHDialog::OnInitDialog() {
  LinkDialog::OnInitDialog();
  int y = 0;
  if (HWND parent = GetParent(hwnd())) {
    RECT r{};
    GetWindowRect(parent, &r);
    y = r.bottom;
  }
  Move(0, y, 1, 1);
  return TRUE;
}

std::vector<std::string> CKHDialog::Programs() const { return {ProgramInFolder(FxProgramFolder)}; }

}  // namespace fxlink
