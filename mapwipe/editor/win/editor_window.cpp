// Stand-in until the editor window is built: no window is made.
#include "mapwipe/editor/win/editor_window.h"

namespace mapwipe {

CFxDialog::CFxDialog() : winui::Dialog(kTemplate) {}
CFxDialog::~CFxDialog() { closing_ = 1; }

bool CFxDialog::Create(HWND) { return false; }
void CFxDialog::OnHostData(const void*) {}
void CFxDialog::OnHostRefresh(int) {}

}  // namespace mapwipe
