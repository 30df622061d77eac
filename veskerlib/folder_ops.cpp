/*
 * Builds and edits the folder list of a library and keeps the tree in step through the host. Disk
 * folders enter through a recursive scan, which lists and sorts a folder, descends, and then adds
 * the folder or updates the one already held for that path. Virtual folders are created and
 * checked by name alone. Refresh drops what is gone, scans again under a root worked out from the
 * folder's name, then settles nodes and selection. The current folder is held both as a pointer
 * and as a name, so code that erases folders must reset the pointer before it dangles.
 */
#include "veskerlib/folder_ops.h"

#include <algorithm>

#include "platform/base/ascii.h"

namespace veskerlib {

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) { return fx::AsciiLower(a) == fx::AsciiLower(b); }

void SortNoCase(std::vector<std::string>& paths) {
  std::stable_sort(paths.begin(), paths.end(),
                   [](const std::string& a, const std::string& b) { return fx::AsciiLower(a) < fx::AsciiLower(b); });
}

std::string WithoutTrailingSlash(const std::string& s) {
  return !s.empty() && s.back() == '\\' ? s.substr(0, s.size() - 1) : s;
}

// The name of a folder scanned under `root`: its path behind the root's last backslash.
std::string DisplayName(const std::string& path, const std::string& root) {
  // With root "D:\Clips\Wipes" the last backslash is at 8, so "D:\Clips\Wipes\Soft" becomes
  // "Wipes\Soft". A root such as "D:\" has no backslash left after trimming, and the whole path is
  // the name.
  const size_t slash = WithoutTrailingSlash(root).rfind('\\');
  return slash == std::string::npos || slash + 1 > path.size() ? path : path.substr(slash + 1);
}

std::string Quoted(const char* lead, const std::string& what) { return lead + ("\"" + what + "\"?"); }

}  // namespace

std::string DeleteFolderQuestion(const std::string& name) { return Quoted("Delete the folder ", name); }
std::string DeleteIconQuestion(const std::string& label) { return Quoted("Delete the icon ", label); }

bool IsVeskerFile(const std::string& path) {
  static const char* const kExtensions[] = {".bmp", ".dib", ".jpg", ".pct", ".png", ".tga", ".tif", ".vkg"};
  return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                     [&](const char* e) { return fx::EndsWithNoCase(path, e); });
}

std::string FileTitle(const std::string& path) {
  const size_t slash = path.rfind('\\');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Without a dot the search gives npos and the whole name is kept; "a.b.png" gives "a".
  return name.substr(0, name.find('.'));
}

bool IsSameOrBelow(const std::string& folder_name, const std::string& name) {
  return folder_name == name ||
         (folder_name.size() > name.size() && folder_name.compare(0, name.size(), name) == 0 &&
          folder_name[name.size()] == '\\');
}

std::string LastComponent(const std::string& name) {
  const std::string bare = !name.empty() && name[0] == ' ' ? name.substr(1) : name;
  const size_t slash = bare.rfind('\\');
  return slash == std::string::npos ? bare : bare.substr(slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

// The folders are in a list, so the pointer stays valid until that very folder is erased.
CPageData* LibraryFolders::FindSourceFolderByPath(const std::string& path) {
  for (CPageData& f : lib_.folders) {
    if (EqualNoCase(f.path, path)) return &f;
  }
  return nullptr;
}

bool LibraryFolders::AddSourceFolder(const std::string& path, const std::string& root, bool with_sub_folders,
                                     bool keep_empty) {
  return Scan(path, root, with_sub_folders, keep_empty, 0);
}

std::string LibraryFolders::UniqueName(const std::string& display, const std::string& path) {
  // A name conflicts when its first component names a folder of another disk
  // folder than the one this name's first component stands for.
  auto conflicts = [&](const std::string& name) {
    const size_t slash = name.find('\\');
    const bool whole = slash == std::string::npos || slash == 0;
    const std::string first = whole ? name : name.substr(0, slash);
    // The part behind the first component is cut off the path by length. For "Wipes\Soft" at
    // "E:\New\Wipes\Soft" it is 5 characters, so "Wipes" must stand for "E:\New\Wipes". If it
    // belongs to "D:\Clips\Wipes", the next try is "<1>Wipes\Soft", whose rest is still 5.
    const size_t rest = whole ? 0 : name.size() - slash;
    const std::string expected = rest > 0 && rest < path.size() ? path.substr(0, path.size() - rest) : path;
    const CPageData* f = lib_.FindFolder(first);
    return f && !EqualNoCase(f->path, expected);
  };
  std::string name = display;
  for (int digit = 1; digit <= 9 && conflicts(name); ++digit) {
    name = "<" + std::to_string(digit) + ">" + display;
  }
  return name;
}

bool LibraryFolders::Scan(const std::string& path, const std::string& root, bool with_sub_folders, bool keep_empty,
                          int depth) {
  std::vector<FolderItem> items;
  // The result is not needed: a folder that cannot be read lists nothing and is handled like an
  // empty one.
  fs_.ListFolder(path, items);
  std::vector<std::string> sub_folders, files;
  for (const FolderItem& item : items) {
    if (item.name == "." || item.name == "..") continue;
    if (!item.folder) {
      files.push_back(JoinPath(path, item.name));
    } else if (with_sub_folders && !item.reparse_point && depth < kMaxScanDepth) {
      sub_folders.push_back(JoinPath(path, item.name));
    }
  }
  // Listings come in no set order; sorting makes the order in which folders are added repeatable.
  SortNoCase(sub_folders);
  SortNoCase(files);

  bool found = false;
  for (const std::string& sub : sub_folders) {
    // The number of folders is not known beforehand, so the bar runs round: after 15 comes 0.
    progress_ = (progress_ + 1) % (kProgressRange + 1);
    host_.SetProgress(progress_);
    if (Scan(sub, root, with_sub_folders, keep_empty, depth + 1)) found = true;
  }
  std::vector<std::string> veskers;
  std::copy_if(files.begin(), files.end(), std::back_inserter(veskers), IsVeskerFile);
  const int image = veskers.empty() ? 0 : 2;
  if (!veskers.empty()) found = true;
  // A folder without veskers of its own still goes on when one below it has some, so that the
  // parent exists for its sub-folders. Leaving here changes nothing in a folder the library
  // already holds.
  if (!found && !keep_empty) return false;

  CPageData* folder = FindSourceFolderByPath(path);
  CPageData fresh;
  const bool is_new = folder == nullptr;
  if (is_new) folder = &fresh;
  // A folder already held keeps its name and tree state; only its path is rewritten, in the
  // spelling of this scan.
  folder->path = path;
  const std::string name = UniqueName(DisplayName(path, root), path);
  if (is_new) {
    folder->name = name;
    folder->tree_state = 0;
  }
  for (const std::string& v : veskers) {
    const std::string lower = fx::AsciiLower(v);
    std::vector<CVeskerData>& entries = folder->entries;
    // Entries already present, in whatever case, are skipped and so keep their colour and place.
    if (std::any_of(entries.begin(), entries.end(), [&](const CVeskerData& e) { return EqualNoCase(e.path, v); })) {
      continue;
    }
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [&](const CVeskerData& e) { return fx::AsciiLower(e.path) > lower; });
    entries.insert(at, CVeskerData{v, kNewEntryColour});
  }
  if (is_new) {
    lib_.folders.push_back(std::move(fresh));
    // The local folder has been moved from, so the name has to be read from the list's copy.
    const CPageData& added = lib_.folders.back();
    const bool demo = fx::AsciiUpper(added.name).find("DEMO") != std::string::npos;
    host_.InsertNode(added.name, image + (demo ? 8 : 0));
  }
  return found;
}

void LibraryFolders::AddSourceFolderWithProgress(const std::string& path, const std::string& root) {
  // Taken before the scan adds anything: the first root node is selected only if the library was
  // empty, so an existing selection is not disturbed.
  const bool had_folders = !lib_.folders.empty();
  host_.BeginProgress(kProgressRange);
  Scan(path, root, true, false, 0);
  host_.EndProgress();
  if (!had_folders) host_.SelectFirstRootNode();
}

bool LibraryFolders::AddVirtual(const std::string& full) {
  if (lib_.FindFolder(full)) {
    prompt_.Ask(kDuplicateFolderMessage, "", fx::PromptButtons::Ok);
    return false;
  }
  const bool had_folders = !lib_.folders.empty();
  CPageData f;
  f.name = full;
  lib_.folders.push_back(std::move(f));
  // Image 4 is that of a virtual folder without entries, as FolderImage gives it.
  host_.InsertNode(full, 4);
  if (!had_folders) host_.SelectFirstRootNode();
  return true;
}

bool LibraryFolders::AddVirtualFolder(const std::string& name) { return AddVirtual(" " + name); }

bool LibraryFolders::AddSubfolder(const std::string& parent, const std::string& text) {
  return AddVirtual(parent + "\\" + text);
}

void LibraryFolders::EraseFolder(std::list<CPageData>::iterator it) {
  // The pointer is compared and reset before the erase, which would leave it dangling.
  if (lib_.current_folder == &*it) {
    lib_.current_folder = nullptr;
    lib_.current_folder_name.clear();
  }
  lib_.folders.erase(it);
}

void LibraryFolders::DeleteFolder(const std::string& name, bool remove_node) {
  for (auto it = lib_.folders.begin(); it != lib_.folders.end();) {
    // Erasing invalidates only the erased element's iterator, so the next one is fetched first.
    const auto next = std::next(it);
    if (IsSameOrBelow(it->name, name)) EraseFolder(it);
    it = next;
  }
  if (remove_node) host_.RemoveNode(name);
  if (lib_.current_folder_name.empty()) host_.SelectFolder("");
}

void LibraryFolders::RefreshFolder(const std::string& name) {
  // Takes off a prefix such as "<1>", which is in the name but not in the disk path; the minimum
  // keeps a shorter name from throwing.
  const std::string base = !name.empty() && name[0] == '<' ? name.substr(std::min<size_t>(3, name.size())) : name;
  CPageData* folder = lib_.FindFolder(name);
  if (!folder) return;

  // The root the folder was scanned under: its path up to the end of the
  // base name's first component (and the backslash behind it).
  std::string root = folder->path;
  // For "<1>Wipes\Soft" at "E:\New\Wipes\Soft" the base is found at 7 and its backslash is at 5,
  // so the root is the first 13 characters, "E:\New\Wipes\". The scan then derives "Wipes\Soft"
  // again. A name of one component uses the folder's own path as root.
  const size_t slash = base.find('\\');
  if (slash != std::string::npos) {
    const size_t found = folder->path.rfind(base);
    const size_t start = found == std::string::npos ? 0 : found;
    root = folder->path.substr(0, std::min(folder->path.size(), start + slash + 1));
  }

  std::vector<std::string> removed;
  for (auto it = lib_.folders.begin(); it != lib_.folders.end();) {
    const auto next = std::next(it);
    if (IsSameOrBelow(it->name, name)) {
      std::erase_if(it->entries, [&](const CVeskerData& e) { return e.path.empty() || !fs_.FileExists(e.path); });
      // The refreshed folder stays even when empty, because its pointer is used after this loop.
      if (&*it != folder && it->entries.empty()) {
        removed.push_back(it->name);
        // The current folder's name stays until the scan has had its say.
        if (lib_.current_folder == &*it) lib_.current_folder = nullptr;
        lib_.folders.erase(it);
      }
    }
    it = next;
  }
  const std::string path = folder->path;
  if (fs_.FolderExists(path)) AddSourceFolderWithProgress(path, root);
  // Nodes are removed only now, after the scan: a folder it has found again under the same name is
  // left alone, and only one that stays gone loses its node and, if it was current, the selection.
  for (const std::string& gone : removed) {
    if (lib_.FindFolder(gone)) continue;
    host_.RemoveNode(gone);
    if (lib_.current_folder_name == gone) {
      lib_.current_folder = nullptr;
      lib_.current_folder_name.clear();
    }
  }
  // Selecting by name also restores the pointer when the current folder was erased above and added
  // anew by the scan.
  host_.SelectFolder(lib_.current_folder_name);
}

bool LibraryFolders::RenameFolder(const std::string& name, const std::string& text) {
  if (text == LastComponent(name)) return false;
  const size_t slash = name.rfind('\\');
  // A top-level name starts with the blank of virtual folders, others with their parent. Renaming
  // " Mine\Old" to "New" gives " Mine\New", and the loop below turns " Mine\Old\X" into "
  // Mine\New\X" by keeping what follows the first 9 characters.
  const std::string head = slash == std::string::npos ? " " : name.substr(0, slash + 1);
  const std::string renamed = head + text;
  if (lib_.FindFolder(renamed)) {
    prompt_.Ask(kDuplicateFolderMessage, "", fx::PromptButtons::Ok);
    return false;
  }
  for (CPageData& f : lib_.folders) {
    if (IsSameOrBelow(f.name, name)) f.name = renamed + f.name.substr(name.size());
  }
  // The stored name of the folder shown follows it, so that it is found again.
  if (IsSameOrBelow(lib_.current_folder_name, name)) {
    lib_.current_folder_name = renamed + lib_.current_folder_name.substr(name.size());
  }
  host_.SetNodeText(name, slash == std::string::npos ? " " + text : text);
  return true;
}

bool LibraryFolders::AddEntry(const std::string& path, const std::string& folder_name) {
  CPageData* folder = lib_.FindFolder(folder_name);
  if (!folder) return false;
  std::vector<CVeskerData>& entries = folder->entries;
  // The comparison is exact here, while the scan ignores case.
  if (std::any_of(entries.begin(), entries.end(), [&](const CVeskerData& e) { return e.path == path; })) return false;
  const std::string title = FileTitle(path);
  // The new entry goes behind those with an equal title; the order is by character code, so "Z"
  // comes before "a".
  const auto at =
      std::find_if(entries.begin(), entries.end(), [&](const CVeskerData& e) { return FileTitle(e.path) > title; });
  entries.insert(at, CVeskerData{path, kNewEntryColour});
  return true;
}

int LibraryFolders::AddFiles(const std::vector<std::string>& paths, const std::string& folder_name) {
  int added = 0;
  for (const std::string& p : paths) {
    std::vector<uint8_t> none;
    // Asking for zero bytes only tests whether the file can be read.
    if (!fs_.ReadStart(p, 0, none)) {
      // With several files chosen, unreadable ones are passed over silently and merely missing
      // from the count, as are duplicates.
      if (paths.size() == 1) prompt_.Ask(kFileNotFoundMessage, "", fx::PromptButtons::Ok);
      continue;
    }
    if (AddEntry(p, folder_name)) ++added;
  }
  return added;
}

}  // namespace veskerlib
