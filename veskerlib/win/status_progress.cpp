/*
 * Lays a progress bar as a child window over a status bar pane; Set and End do nothing while no
 * bar exists.
 */
#include "veskerlib/win/status_progress.h"

#include <commctrl.h>

namespace veskerlib {

void StatusProgress::Begin(const winui::StatusBar* bar, int range) {
  // Begin may follow Begin: the old bar goes first.
  End();
  if (!bar || !bar->hwnd()) return;
  RECT r = bar->PaneRect(kPane);
  InflateRect(&r, -1, -1);
  if (!bar_.CreateEx(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                     r.bottom - r.top, bar->hwnd(), 0)) {
    return;
  }
  bar_.SetRange(0, range);
  bar_.SetPos(0);
}

void StatusProgress::Set(int position) const {
  if (bar_.hwnd()) bar_.SetPos(position);
}

void StatusProgress::End() {
  if (bar_.hwnd()) bar_.Destroy();
}

}  // namespace veskerlib
