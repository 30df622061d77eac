// The host panel's five option words, process-wide: the panel reads and
// writes them under the plug-in's key, the wipe's Prefs pane edits four.
#pragma once

namespace mapwipe {

struct PanelOptions {
  int AutoAdd = 1;     // press End and Insert in the host's track view at start
  int AutoOpen = 0;    // open the editor at the end of initialisation
  int AutoClose = 1;   // closing the editor closes the host's floating window
  int AutoHide = 1;    // opening the editor hides the host's floating window
  int MiniUIText = 1;  // show the information picture
};

inline PanelOptions& PanelOptionWords() {
  static PanelOptions options;
  return options;
}

}  // namespace mapwipe
