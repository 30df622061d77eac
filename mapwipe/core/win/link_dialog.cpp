/*
 * Ties the global LibraryRunning to the link dialog: the constructor zeroes it and registers a
 * sink that sets it to 1 or 0, and sending the exit command clears it.
 */
#include "mapwipe/core/win/link_dialog.h"

#include "mapwipe/core/link.h"
#include "mapwipe/effect/program.h"

namespace mapwipe {

CKHDialog::CKHDialog() {
  LibraryRunning = 0;
  own_session().SetRunningSink([](bool running) { LibraryRunning = running ? 1 : 0; });
}

// Here, while OnExitSent is still this class's.
CKHDialog::~CKHDialog() {
  StopNotices();
  Exit();
}

BOOL CKHDialog::OnInitDialog() {
  LinkDialog::OnInitDialog();
  Move(0, 0, 1, 1);
  return TRUE;
}

std::vector<std::string> CKHDialog::Programs() const { return LibraryPrograms(ProgramFolder, LibraryProgramPath); }

void CKHDialog::OnExitSent() { LibraryRunning = 0; }

}  // namespace mapwipe
