/*
 * Builds a menu of preset files, shows it through the tracker and turns the returned command back
 * into a path and a name. The name is kept between calls so that the next menu can check the
 * matching item.
 */
#include "mapwipe/editor/preset_menu.h"

#include <vector>

namespace mapwipe {
namespace {

void CheckSelected(std::vector<fxwidgets::MenuEntry>& entries, const std::string& selected) {
  for (fxwidgets::MenuEntry& e : entries) {
    if (e.IsSubmenu())
      CheckSelected(e.children, selected);
    else
      e.checked = e.text == selected;
  }
}

const fxwidgets::MenuEntry* FindCommand(const std::vector<fxwidgets::MenuEntry>& entries, int command) {
  for (const fxwidgets::MenuEntry& e : entries) {
    if (e.IsSubmenu()) {
      if (const fxwidgets::MenuEntry* hit = FindCommand(e.children, command)) return hit;
    } else if (e.command == command) {
      return &e;
    }
  }
  return nullptr;
}

}  // namespace

int PresetFileMenu::TrackMenu(int x, int y, const char* folder, fxwidgets::FolderLister& lister,
                              MenuTracker& tracker) {
  // Cleared first, so a cancelled menu leaves no path behind, while the selected name survives.
  chosen_.clear();
  std::optional<fxwidgets::FileMenuTree> tree = fxwidgets::BuildFileMenu(folder, kPresetExtension, "", lister);
  if (!tree || tree->paths.empty()) return 0;
  CheckSelected(tree->entries, selected_);
  const int k = tracker.Track(*tree, x, y);
  // Commands count from 1 in the order of the paths, so 3 takes paths[2]; a number outside the
  // list counts as no choice.
  if (k < 1 || k > static_cast<int>(tree->paths.size())) return 0;
  chosen_ = tree->paths[k - 1];
  const fxwidgets::MenuEntry* item = FindCommand(tree->entries, k);
  selected_ = item ? item->text : std::string();
  return 1;
}

}  // namespace mapwipe
