// Vedazaz's link dialog: the program is "Zadure.exe" in the program folder;
// the hidden dialog sits 1 x 1 at x 0, on the bottom edge of the window
// that holds the picker, which tells the program where to tile itself.
#pragma once

#include "mapfx/editor/link/win/link_dialog.h"

namespace fxlink {

class CKHDialog : public LinkDialog {
 public:
  BOOL OnInitDialog() override;

 protected:
  std::vector<std::string> Programs() const override;
};

}  // namespace fxlink
