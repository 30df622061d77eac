// The wipe's link dialog: the program is "Zadure.exe" in ProgramFolder or
// else the registered LibraryProgramPath; the hidden dialog sits 1 x 1 at
// (0, 0); LibraryRunning follows the program it started.
#pragma once

#include "mapfx/editor/link/win/link_dialog.h"

namespace mapwipe {

class CKHDialog : public fxlink::LinkDialog {
 public:
  CKHDialog();
  ~CKHDialog() override;
  BOOL OnInitDialog() override;

 protected:
  std::vector<std::string> Programs() const override;
  void OnExitSent() override;
};

}  // namespace mapwipe
