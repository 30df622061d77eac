// A progress bar over the status bar's progress pane while a folder is
// scanned or the icons of a folder are made.
#pragma once

#include <windows.h>

#include "platform/winui/controls.h"
#include "platform/winui/frame.h"

namespace veskerlib {

class StatusProgress {
 public:
  static constexpr int kPane = 1;
  ~StatusProgress() { End(); }
  // Over pane 1 of `bar` (nothing without a status bar window), range 0..range, at 0.
  void Begin(const winui::StatusBar* bar, int range);
  void Set(int position) const;
  void End();
  HWND hwnd() const { return bar_.hwnd(); }

 private:
  winui::Progress bar_;
};

}  // namespace veskerlib
