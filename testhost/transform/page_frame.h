// A frame window that holds one property page over one object, as the
// host's effect panel does, and window capture to PNG.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <string>

#include "platform/com/com.h"

namespace fxhost {

class PageFrame {
 public:
  PageFrame() = default;
  PageFrame(const PageFrame&) = delete;
  PageFrame& operator=(const PageFrame&) = delete;
  ~PageFrame() { Close(); }

  // Creates the page, gives it `object`, and shows it in a new frame.
  // `at` is the frame's top-left corner on the screen.
  bool Open(const CLSID& page, IUnknown* object, const std::string& caption, std::string& error,
            POINT at = {40, 40});
  // The same with a page made by the caller (the frame takes a reference).
  bool Open(IPropertyPage* page, IUnknown* object, const std::string& caption, std::string& error,
            POINT at = {40, 40});
  void Close();

  IPropertyPage* page() const { return page_.get(); }
  HWND frame() const { return frame_; }
  // The page's dialog, the frame's child.
  HWND page_window() const { return frame_ ? GetWindow(frame_, GW_CHILD) : nullptr; }
  int status_changes() const;

 private:
  fx::com::ComPtr<IPropertyPage> page_;
  IPropertyPageSite* site_ = nullptr;
  HWND frame_ = nullptr;
};

// Handles every waiting message of this thread, for about `ms` milliseconds.
void PumpMessages(DWORD ms);

// Saves what the window's client area shows (with its children) as a PNG;
// `withOwned` widens the picture to the shown windows it owns.
bool CaptureWindow(HWND window, const std::string& path, std::string& error, bool withOwned = false);

}  // namespace fxhost
