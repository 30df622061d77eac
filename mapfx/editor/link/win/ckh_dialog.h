// Vedazaz's link dialog: the program is "Zadure.exe" in the program folder;
// the hidden dialog sits 1 x 1 at x 0, on the bottom edge of the window
// that holds the picker, which tells the program where to tile itself.
#pragma once

#include <memory>

#include "mapfx/editor/link/win/link_dialog.h"

namespace fxlink {

class CKHDialog : public LinkDialog {
 public:
  BOOL OnInitDialog() override;

 protected:
  std::vector<std::string> Programs() const override;
};

// A picker's link: its dialog is made under `picker` when the program is
// first asked for, so a picker that never starts it leaves no window for
// the program to find.
std::unique_ptr<VeskerLibrary> MakePickerLink(HWND picker);

}  // namespace fxlink
