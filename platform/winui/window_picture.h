// Pictures of windows as the screen shows them, saved as PNG files, so that
// a person can look at a window a test or a tool has opened. The window (of
// any process) is repainted first; it must be on the screen and uncovered.
#pragma once

#include <windows.h>

#include <string>

namespace winui {

enum class PictureArea {
  Window,        // frame, caption, menu and client area
  BelowCaption,  // the menu bar (when there is one) and everything below it
  Client,
};

bool SaveWindowPicture(HWND window, const std::string& path, PictureArea area = PictureArea::Window);
// A rectangle of the screen.
bool SaveScreenPicture(const RECT& screen, const std::string& path);

}  // namespace winui
