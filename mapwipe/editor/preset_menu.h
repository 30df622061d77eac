// The section preset menu apart from its window: the ".ymf" files (any
// case) of a folder and of its sub-folders two levels deep, sub-folders
// first, the item equal to the selected name (exact text) checked; after a
// choice the chosen item's text becomes the selected name. The file
// button's caption rule is the map-driven editor's (fxwidgets::FileButtonCaption).
#pragma once

#include <string>

#include "mapfx/editor/widgets/file_menu.h"

namespace mapwipe {

inline constexpr const char* kPresetExtension = ".YMF";

// Shows a built menu and answers the chosen command (0: none).
class MenuTracker {
 public:
  virtual ~MenuTracker() = default;
  virtual int Track(const fxwidgets::FileMenuTree& menu, int x, int y) = 0;
};

class PresetFileMenu {
 public:
  void SetSelectedName(const char* text) { selected_ = text ? text : ""; }
  const std::string& GetSelectedName() const { return selected_; }
  std::string GetChosenPath() const { return chosen_; }
  // 1 when a file was chosen. A folder that is null, shorter than 4
  // characters, missing or without a preset file gives 0 and shows nothing.
  int TrackMenu(int x, int y, const char* folder, fxwidgets::FolderLister& lister, MenuTracker& tracker);

 private:
  std::string selected_, chosen_;
};

// The file button writes its caption centred on (98, 26); the caption's top-left corner.
struct CaptionOrigin {
  int x, y;
};
inline CaptionOrigin FileButtonCaptionOrigin(int textWidth, int textHeight) {
  return {98 - textWidth / 2, 26 - textHeight / 2};
}

}  // namespace mapwipe
