// The wipe's control windows. Where a control looks and behaves as the
// map-driven editor's (slider, drop-down list, colour picker, picture,
// push button), the wipe's control is that window over the wipe's record,
// with the process-wide Tooltips and ConfirmDelete options taken at every
// refresh; the offset control, the option control (its picture button is
// 1277), the texture picker, the vesker picker and the gradient picker are
// the wipe's own.
// Kind 10 (the small slider, which the wipe never makes) has none: the factory answers null.
#pragma once

#include <windows.h>

#include "mapwipe/core/control.h"

namespace mapwipe {

// A window control of kind 2 (slider), 3 (list), 4 (offset), 5 (colour), 6 (texture), 7 (vesker),
// 8 (picture), 9 (option), 11 (gradient) or 12 (push button);
// null otherwise.
CFxControl* MakeWipeControl(int kind);
// Installs MakeWipeControl as the wipe effects' control factory.
void InstallWipeControls();
// The window of a control made by MakeWipeControl (null for another control).
HWND WipeControlWindow(CFxControl* control);

}  // namespace mapwipe
