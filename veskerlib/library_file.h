// The body of a library file (".khf" current format, ".vjc" older format),
// field by field over the object archive. Values are kept as stored; the
// document decides what each one means.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "veskerlib/archive.h"

namespace veskerlib {

enum class LibraryFormat { Current, Older };

constexpr ArchiveClass kPageDataClass{"CPageData", 0};
constexpr ArchiveClass kVeskerDataClass{"CVeskerData", 0};

// Colour of entries read from the older format, which stores none.
constexpr uint32_t kOlderFormatColour = 0x808080;

// One vesker of a folder.
struct CVeskerData {
  std::string path;  // a picture or a .vkg description
  uint32_t colour = 0x004000;  // COLORREF 0x00BBGGRR
};

// One folder: a source folder mirrors a disk folder (path set), a virtual
// folder is a user's collection (path empty, name beginning with a blank).
// The name is a path of components joined by "\".
struct CPageData {
  std::vector<CVeskerData> entries;
  std::string name;
  std::string path;
  uint32_t tree_state = 0;  // tree item state; bit 0x20 = expanded
};

struct LibraryBody {
  uint32_t flags = 3;  // bit 0 animated preview, bit 1 double speed
  uint32_t reverse_preview = 1;
  uint32_t soft_edges = 1;
  uint32_t large_icons = 0;
  uint32_t toolbar = 1;  // not stored in the older format
  uint32_t left_pane = 1;
  uint32_t status_bar = 1;
  uint32_t left_pane_width = 0;
  std::string folder_name;
  uint32_t hidden_size_mask = 0;  // not stored in the older format
  std::vector<CPageData> folders;
};

std::vector<uint8_t> WriteLibrary(const LibraryBody& body, LibraryFormat format);

// Reads a whole body; on failure `out` is left empty-defaulted and the error
// is returned. Bytes after the body are ignored.
ArchiveError ReadLibrary(std::span<const uint8_t> data, LibraryFormat format, LibraryBody& out);

}  // namespace veskerlib
