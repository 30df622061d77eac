// The host panel's five option words, process-wide: shared by every panel
// of the process and by the option check boxes of the wipe's editor. Each is
// kept as a REG_DWORD value of its own name under the wipe's key.
#pragma once

namespace mapwipe {

struct PanelOptions {
  int AutoAdd = 1;     // the editor mode's bit 1 presses End and Insert in the timeline
  int AutoOpen = 0;    // the editor opens with the panel
  int AutoClose = 1;   // closing the editor closes the host's floating window
  int AutoHide = 1;    // opening the editor hides the host's floating window
  int MiniUIText = 1;  // the panel shows its information picture
};
PanelOptions& PanelOpts();

// Replaces each word, in the order AutoAdd, AutoOpen, AutoClose, AutoHide,
// MiniUIText, by its stored value when that reads as a REG_DWORD.
void ReadPanelOptions();
// Stores AutoOpen, AutoClose, AutoHide and MiniUIText (never AutoAdd).
void WritePanelOptions();

}  // namespace mapwipe
