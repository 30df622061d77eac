// The library a document holds: its folders, the viewing options saved with
// it, and the document's selection state. Reading and writing go through the
// library file body in the format the file's extension names.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veskerlib/library_file.h"

namespace veskerlib {

// Options as flags 0 or 1, except a toolbar value and the width kept as read.
struct LibraryOptions {
  uint32_t animated_preview = 1;
  uint32_t double_speed = 1;
  uint32_t reverse_preview = 1;
  uint32_t soft_edges = 1;
  uint32_t large_icons = 0;
  uint32_t toolbar = 1;
  uint32_t left_pane = 1;
  uint32_t status_bar = 1;
  uint32_t left_pane_width = 0;  // pixels
  uint32_t hidden_size_mask = 0;
};

// Cell size, image width and image height of the icon view, in pixels.
struct IconGeometry {
  int cell, image_width, image_height;
  bool operator==(const IconGeometry&) const = default;
};
inline constexpr IconGeometry kSmallIcons{72, 64, 48};
inline constexpr IconGeometry kLargeIcons{88, 80, 60};

// ".khf" is the current format, ".vjc" the older one (the last four
// characters without regard to case); no format for any other name.
std::optional<LibraryFormat> FormatOfPath(const std::string& path);
// The name a library is saved under: ".vjc" (any case) becomes ".khf".
std::string SavePathFor(const std::string& path);
// A name chosen in "Save As": ".khf" is appended unless it ends so (exact case).
std::string SaveAsPath(const std::string& chosen);

class VeskerLibrary {
 public:
  // New libraries show the status bar only when the install location was found.
  explicit VeskerLibrary(bool install_location_found = true);

  LibraryOptions options;
  std::list<CPageData> folders;  // stable addresses for current_folder
  CPageData* current_folder = nullptr;
  std::string current_folder_name;  // stored with the library
  std::string folder_to_select;     // read from the file
  bool pending_selection = false;
  std::string highlighted_path;
  int highlighted_index = -1;
  int clicked_icon_index = 0;
  IconGeometry icon_geometry = kSmallIcons;

  // Deletes every folder; no current folder.
  void Clear();
  // Reads a file body of the format `path` names; any other name reads as an
  // empty library. On a format error the library is left empty, its options
  // as they were, and false returned.
  bool Read(std::span<const uint8_t> bytes, const std::string& path);
  // The body for `path`: empty for a name of no format. The folder name
  // stored is the current folder's, or the one waiting to be selected.
  std::vector<uint8_t> Write(const std::string& path) const;

  // Icon geometry by the large-icons flag.
  void ApplyIconGeometry() { icon_geometry = options.large_icons ? kLargeIcons : kSmallIcons; }

  CPageData* FindFolder(const std::string& name);
  // Makes the folder of exactly this name current (none when no folder has
  // it) and finds the highlighted vesker in it.
  void SelectFolder(const std::string& name);
  // The tree item state of a folder, as reported on expand and collapse.
  void SetTreeState(const std::string& name, uint32_t state);
  // The highlighted path as the status bar shows it: from 64 characters on,
  // "..." and the last 60 from their first backslash.
  std::string StatusPath() const;
};

// The components of a folder name, split at each backslash.
std::vector<std::string> FolderNameComponents(const std::string& name);
// Tree image of a folder: 2 with entries, else 0; plus 4 for a virtual
// folder (no path), or with `demo` plus 8 for a source folder whose
// upper-cased name contains "DEMO". The selected image is one more.
int FolderImage(const CPageData& folder, bool demo);
// The frame sizes of the hidden-size mask's bits 0 to 4.
inline constexpr const char* kFrameSizes[5] = {"720x480", "720x486", "720x576", "640x480", "768x576"};
// Hidden-size filter: false when for a set bit of `mask` the name contains
// that bit's frame size (exact case).
bool IsFolderVisible(const std::string& name, uint32_t mask);

}  // namespace veskerlib
