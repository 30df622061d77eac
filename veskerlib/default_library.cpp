/*
 * Fills a new library with its first folders and picks the one to show first, keeps that choice
 * until it is collected, and brings the custom files folder up to date. FillDefaultLibrary leaves
 * its choice in the library's folder_to_select and pending_selection, and TakePendingSelection
 * hands it out later. Changes to the folders go through LibraryFolders.
 */
#include "veskerlib/default_library.h"

#include <algorithm>

#include "platform/base/ascii.h"

namespace veskerlib {

bool FillDefaultLibrary(LibraryFolders& ops, VeskerLibrary& library, const std::string& vesker_folder,
                        const std::string& try_these_name, std::string& library_path) {
  // Added before the check below, so favourites exist even when the result is false.
  ops.AddVirtualFolder(kFavoritesName);
  if (vesker_folder.empty()) return false;
  if (library_path.empty()) {
    const size_t slash = vesker_folder.rfind('\\');
    // "C:\Lib\Veskers" gives "C:\Lib\Library.khf".
    library_path = (slash == std::string::npos ? std::string() : vesker_folder.substr(0, slash)) + "\\" +
                   kLibraryFileName;
  }
  std::vector<FolderItem> items;
  std::vector<std::string> sub_folders;
  ops.file_system().ListFolder(vesker_folder, items);
  for (const FolderItem& item : items) {
    if (item.folder && item.name != "." && item.name != "..") sub_folders.push_back(JoinPath(vesker_folder, item.name));
  }
  // Sorted without regard to case, so the folders are added in a fixed order whatever the listing
  // returns.
  std::sort(sub_folders.begin(), sub_folders.end(),
            [](const std::string& a, const std::string& b) { return fx::AsciiLower(a) < fx::AsciiLower(b); });
  for (const std::string& sub : sub_folders) {
    if (!try_these_name.empty() && sub.find(try_these_name) != std::string::npos) continue;
    ops.AddSourceFolderWithProgress(sub, sub);
  }

  // The first preferred name present, by rank.
  static const char* const kPreferred[] = {"Veskers\\Irises1", kTryTheseFolderName, "Brenzo Veskers"};
  // -1 means none found. A lower rank replaces a higher one, so the order of the library's folders
  // does not matter: rank 2 followed by rank 0 ends at 0.
  int best = -1;
  for (const CPageData& f : library.folders) {
    for (int rank = 0; rank < 3; ++rank) {
      if (f.name == kPreferred[rank] && (best < 0 || rank < best)) best = rank;
    }
  }
  if (best >= 0) {
    library.folder_to_select = kPreferred[best];
    library.pending_selection = true;
  }
  return true;
}

std::string TakePendingSelection(VeskerLibrary& library) {
  if (!library.pending_selection || library.folder_to_select.empty()) return {};
  // Only the flag is cleared; the name stays in folder_to_select, but later calls return empty
  // until the flag is set again.
  library.pending_selection = false;
  return library.folder_to_select;
}

void AddCustomFiles(LibraryFolders& ops, const std::string& program_folder) {
  // No separator is inserted, so `program_folder` must end in a backslash.
  const std::string path = program_folder + kCustomFilesFolder;
  if (ops.FindSourceFolderByPath(path)) {
    ops.RefreshFolder(kCustomFilesName);
  } else if (ops.file_system().FolderExists(path)) {
    ops.AddSourceFolder(path, path, true, true);
  }
}

// The match is case-sensitive. An empty text matches any folder, while a library without folders
// gives false.
bool AnyFolderNameContains(const VeskerLibrary& library, const std::string& text) {
  return std::any_of(library.folders.begin(), library.folders.end(),
                     [&](const CPageData& f) { return f.name.find(text) != std::string::npos; });
}

}  // namespace veskerlib
