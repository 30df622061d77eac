// What the user sees first and which folders the tree shows: the routine
// that fills a new library, the folder selection that waits for the tree,
// the "Your Custom Files" folder of start-up and the frame-size filter.
#pragma once

#include <cstdint>
#include <string>

#include "veskerlib/folder_ops.h"
#include "veskerlib/startup.h"

namespace veskerlib {

inline constexpr const char* kFavoritesName = "Favorites";  // stored as " Favorites"
inline constexpr const char* kLibraryFileName = "Library.khf";
inline constexpr const char* kCustomFilesFolder = "Veskers\\Your Custom Files";
inline constexpr const char* kCustomFilesName = "Your Custom Files";

// Fills a new library: the virtual folder of favourites, then each
// sub-folder of `vesker_folder` as a source folder of its own (those whose
// path contains a non-empty `try_these_name` skipped), and the preferred
// first folder waiting to be selected. `library_path`, when empty, becomes
// the vesker folder's parent + "\Library.khf". False when there is no
// vesker folder: the caller then runs the Add Source Folder command.
bool FillDefaultLibrary(LibraryFolders& ops, VeskerLibrary& library, const std::string& vesker_folder,
                        const std::string& try_these_name, std::string& library_path);

// The pending selection, used once: the folder to select, or empty.
std::string TakePendingSelection(VeskerLibrary& library);

// Start-up: program folder + "Veskers\Your Custom Files" is refreshed when
// the library has it as a source folder, else added (also without veskers)
// when it exists.
void AddCustomFiles(LibraryFolders& ops, const std::string& program_folder);

// The "show ... folders only" commands: each hides every other frame size.
struct SizeFilterCommand {
  unsigned id;
  const char* size;  // enabled when a folder name contains it
  uint32_t mask;
};
inline constexpr SizeFilterCommand kSizeFilterCommands[5] = {
    {32826, "720x480", 30}, {32828, "720x486", 29}, {32827, "720x576", 27},
    {32825, "640x480", 23}, {32829, "768x576", 15},
};
bool AnyFolderNameContains(const VeskerLibrary& library, const std::string& text);

}  // namespace veskerlib
