/*
 * Turns a library body into archive bytes and back. Both directions walk the same fields in the
 * same order, with folders as an object list and each folder's entries as a list nested in it. The
 * stream is read purely by position, so a change to one function needs the same change in the
 * other.
 */
#include "veskerlib/library_file.h"

namespace veskerlib {

namespace {
// The two indexes below are positions in this table, which the reader is given; reordering it
// means changing them too.
constexpr ArchiveClass kClasses[] = {kPageDataClass, kVeskerDataClass};
constexpr int kPageIndex = 0;
constexpr int kVeskerIndex = 1;
}  // namespace

std::vector<uint8_t> WriteLibrary(const LibraryBody& b, LibraryFormat format) {
  const bool current = format == LibraryFormat::Current;
  ArchiveWriter w;
  w.Dword(b.flags);
  w.Dword(b.reverse_preview);
  w.Dword(b.soft_edges);
  w.Dword(b.large_icons);
  if (current) w.Dword(b.toolbar);
  w.Dword(b.left_pane);
  w.Dword(b.status_bar);
  w.Dword(b.left_pane_width);
  w.String(b.folder_name);
  if (current) w.Dword(b.hidden_size_mask);
  w.ObjectList(kPageDataClass, b.folders.size(), [&](size_t i) {
    const CPageData& f = b.folders[i];
    // The entries come before the folder's own name, path and tree state.
    w.ObjectList(kVeskerDataClass, f.entries.size(), [&](size_t j) {
      w.String(f.entries[j].path);
      if (current) w.Dword(f.entries[j].colour);
    });
    w.String(f.name);
    w.String(f.path);
    w.Dword(f.tree_state);
  });
  return w.bytes();
}

ArchiveError ReadLibrary(std::span<const uint8_t> data, LibraryFormat format, LibraryBody& out) {
  const bool current = format == LibraryFormat::Current;
  ArchiveReader r(data, kClasses);
  LibraryBody b;
  b.flags = r.Dword();
  b.reverse_preview = r.Dword();
  b.soft_edges = r.Dword();
  b.large_icons = r.Dword();
  // Fields the older format lacks get fixed values without consuming any bytes.
  b.toolbar = current ? r.Dword() : 1;
  b.left_pane = r.Dword();
  b.status_bar = r.Dword();
  b.left_pane_width = r.Dword();
  b.folder_name = r.String();
  b.hidden_size_mask = current ? r.Dword() : 0;
  r.ObjectList(kPageIndex, [&](uint32_t) {
    CPageData f;
    r.ObjectList(kVeskerIndex, [&](uint32_t) {
      CVeskerData e;
      e.path = r.String();
      e.colour = current ? r.Dword() : kOlderFormatColour;
      // An entry cut short by an error is not kept.
      if (r.ok()) f.entries.push_back(std::move(e));
    });
    f.name = r.String();
    f.path = r.String();
    f.tree_state = r.Dword();
    if (r.ok()) b.folders.push_back(std::move(f));
  });
  // Errors are checked once at the end, and the local body reaches the caller only when everything
  // was read.
  if (!r.ok()) {
    out = LibraryBody{};
    return r.error();
  }
  out = std::move(b);
  return ArchiveError::None;
}

}  // namespace veskerlib
