/*
 * Moves a library between its file body and the state a document works with, and answers questions
 * about names, selection and tree images. The extension picks the format for both reading and
 * writing. Reading replaces the folders and leaves the stored folder name waiting; SelectFolder
 * later turns a name into the current folder pointer. Until then writing stores the waiting name,
 * so saving early does not lose it.
 */
#include "veskerlib/library.h"

#include "platform/base/ascii.h"

namespace veskerlib {

std::optional<LibraryFormat> FormatOfPath(const std::string& path) {
  if (fx::EndsWithNoCase(path, ".khf")) return LibraryFormat::Current;
  if (fx::EndsWithNoCase(path, ".vjc")) return LibraryFormat::Older;
  return std::nullopt;
}

std::string SavePathFor(const std::string& path) {
  if (!fx::EndsWithNoCase(path, ".vjc")) return path;
  return path.substr(0, path.size() - 4) + ".khf";
}

std::string SaveAsPath(const std::string& chosen) {
  // The length test comes first because the subtraction would wrap round for a shorter name.
  if (chosen.size() >= 4 && chosen.compare(chosen.size() - 4, 4, ".khf") == 0) return chosen;
  return chosen + ".khf";
}

VeskerLibrary::VeskerLibrary(bool install_location_found) { options.status_bar = install_location_found ? 1 : 0; }

void VeskerLibrary::Clear() {
  folders.clear();
  // The pointer led into the list just emptied; the current folder's name is left as it was.
  current_folder = nullptr;
}

bool VeskerLibrary::Read(std::span<const uint8_t> bytes, const std::string& path) {
  Clear();
  const std::optional<LibraryFormat> format = FormatOfPath(path);
  if (!format) return true;
  LibraryBody b;
  // The body is read into a local first, so a failure leaves the options untouched, though the
  // folders are already gone.
  if (ReadLibrary(bytes, *format, b) != ArchiveError::None) return false;
  // The two lowest bits are separate options: a value of 2 means no animated preview but double
  // speed.
  options.animated_preview = b.flags & 1;
  options.double_speed = (b.flags >> 1) & 1;
  options.reverse_preview = b.reverse_preview & 1;
  options.soft_edges = b.soft_edges & 1;
  options.large_icons = b.large_icons & 1;
  options.toolbar = b.toolbar;
  options.left_pane = b.left_pane & 1;
  options.status_bar = b.status_bar & 1;
  options.left_pane_width = b.left_pane_width;
  options.hidden_size_mask = b.hidden_size_mask;
  folder_to_select = b.folder_name;
  pending_selection = true;
  for (CPageData& f : b.folders) folders.push_back(std::move(f));
  return true;
}

std::vector<uint8_t> VeskerLibrary::Write(const std::string& path) const {
  const std::optional<LibraryFormat> format = FormatOfPath(path);
  if (!format) return {};
  LibraryBody b;
  // The shift binds tighter than the "or", so both options set give 1 | 2 = 3, the layout Read
  // takes apart.
  b.flags = (options.animated_preview & 1) | (options.double_speed & 1) << 1;
  b.reverse_preview = options.reverse_preview;
  b.soft_edges = options.soft_edges;
  b.large_icons = options.large_icons;
  b.toolbar = options.toolbar;
  b.left_pane = options.left_pane;
  b.status_bar = options.status_bar;
  b.left_pane_width = options.left_pane_width;
  // a folder still waiting to be selected is the one the library shows
  b.folder_name = pending_selection && !folder_to_select.empty() ? folder_to_select : current_folder_name;
  b.hidden_size_mask = options.hidden_size_mask;
  b.folders.assign(folders.begin(), folders.end());
  return WriteLibrary(b, *format);
}

CPageData* VeskerLibrary::FindFolder(const std::string& name) {
  for (CPageData& f : folders) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

void VeskerLibrary::SelectFolder(const std::string& name) {
  // Reset first, so that -1 remains when the folder or the highlighted path is not found.
  highlighted_index = -1;
  current_folder = FindFolder(name);
  if (current_folder) {
    current_folder_name = name;
    const std::string wanted = fx::AsciiLower(highlighted_path);
    for (size_t i = 0; i < current_folder->entries.size(); ++i) {
      // The search goes on after a match, so the last of several equal paths is highlighted.
      if (fx::AsciiLower(current_folder->entries[i].path) == wanted) highlighted_index = static_cast<int>(i);
    }
  } else {
    current_folder_name.clear();
    folder_to_select.clear();
  }
  clicked_icon_index = 0;
}

void VeskerLibrary::SetTreeState(const std::string& name, uint32_t state) {
  if (CPageData* f = FindFolder(name)) f->tree_state = state;
}

std::string VeskerLibrary::StatusPath() const {
  const std::string& p = highlighted_path;
  if (p.size() < 64) return p;
  // At least 4 characters are dropped, so the result with its dots is at most 63 long. Starting at
  // a backslash avoids showing half a component.
  const std::string tail = p.substr(p.size() - 60);
  const size_t slash = tail.find('\\');
  return "..." + (slash == std::string::npos ? tail : tail.substr(slash));
}

std::vector<std::string> FolderNameComponents(const std::string& name) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    const size_t slash = name.find('\\', at);
    // Empty parts are kept: "A\" gives "A" and "", and an empty name gives one empty part.
    parts.push_back(name.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
    if (slash == std::string::npos) return parts;
    at = slash + 1;
  }
}

int FolderImage(const CPageData& folder, bool demo) {
  // The parts add up: a virtual folder with entries is 6, a demo source folder with entries 10.
  int image = folder.entries.empty() ? 0 : 2;
  if (folder.path.empty()) {
    image += 4;
  } else if (demo && fx::AsciiUpper(folder.name).find("DEMO") != std::string::npos) {
    image += 8;
  }
  return image;
}

bool IsFolderVisible(const std::string& name, uint32_t mask) {
  for (int bit = 0; bit < 5; ++bit) {
    // Mask 5 has bits 0 and 2 set and hides names with "720x480" or "720x576"; bits above 4 have
    // no effect.
    if ((mask >> bit & 1) && name.find(kFrameSizes[bit]) != std::string::npos) return false;
  }
  return true;
}

}  // namespace veskerlib
