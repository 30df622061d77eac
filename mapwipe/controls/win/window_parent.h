// The parent of a wipe control's window as the control base's message sink.
#pragma once

#include <windows.h>

#include "mapfx/editor/controls/control_core.h"
#include "platform/winui/window.h"

namespace mapwipe {

class WindowParent : public fxeditor::ControlParent {
 public:
  explicit WindowParent(const winui::Window& window) : window_(window) {}
  bool Exists() const override { return window_.hwnd() && GetParent(window_.hwnd()); }
  void Send(unsigned message, uintptr_t wParam, intptr_t lParam) override {
    SendMessageA(GetParent(window_.hwnd()), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
  }

 private:
  const winui::Window& window_;
};

}  // namespace mapwipe
