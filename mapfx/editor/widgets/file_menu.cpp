/*
 * Builds the tree behind a menu of files and shortens captions. BuildFileMenu checks the top
 * folder and hands it to Build, which calls itself for subfolders and returns whether its level
 * gained an entry. Every level appends to the tree's one path list, whose length gives the next
 * command id, so files must be appended in menu order. Folders are read through a FolderLister, so
 * the walk itself never touches the file system.
 */
#include "mapfx/editor/widgets/file_menu.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/base/ascii.h"

namespace fxwidgets {
namespace {

// Menu paths use backslashes; where the system's separator is "/", they are
// translated on the way to it.
std::filesystem::path SystemPath(std::string path) {
  if (std::filesystem::path::preferred_separator == '/')
    for (char& c : path)
      if (c == '\\') c = '/';
  return std::filesystem::path(path);
}

class FileSystemLister : public FolderLister {
 public:
  bool IsFolder(const std::string& path) override {
    std::error_code ec;
    return std::filesystem::is_directory(SystemPath(path), ec);
  }
  std::vector<FolderEntry> List(const std::string& folder) override {
    std::vector<FolderEntry> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(SystemPath(folder), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      // An entry whose type cannot be read counts as a file, and the listing goes on.
      std::error_code typeError;
      out.push_back({it->path().filename().string(), it->is_directory(typeError)});
    }
    return out;
  }
};

std::string AfterLastSeparator(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool EndsInExtension(const std::string& path, const std::string& extension) {
  return path.size() >= 4 && fx::AsciiUpper(path.substr(path.size() - 4)) == extension;
}

// `depth` is the number of folder levels that may still be opened: 2 for the top folder, then 1,
// and at 0 subfolders are skipped.
bool Build(std::vector<MenuEntry>& menu, const std::string& folder, int depth, const std::string& extension,
           const std::string& currentUpper, FolderLister& lister, FileMenuTree& tree) {
  if (folder.empty()) return false;
  const std::string prefix = folder.back() == '\\' || folder.back() == '/' ? folder : folder + "\\";
  std::vector<std::string> folders, files;
  for (const FolderEntry& e : lister.List(folder)) {
    if (e.name == "." || e.name == "..") continue;
    if (!e.folder)
      files.push_back(prefix + e.name);
    else if (depth > 0)
      folders.push_back(prefix + e.name);
  }
  SortNoCase(folders);
  SortNoCase(files);
  bool any = false;
  for (const std::string& sub : folders) {
    MenuEntry entry;
    entry.text = AfterLastSeparator(sub);
    // A branch without matches is dropped whole; it has added no paths either, so the ids keep no
    // gaps.
    if (Build(entry.children, sub, depth - 1, extension, currentUpper, lister, tree) && !entry.children.empty()) {
      menu.push_back(std::move(entry));
      any = true;
    }
  }
  for (const std::string& file : files) {
    if (!EndsInExtension(file, extension)) continue;
    any = true;
    MenuEntry item;
    const std::string name = AfterLastSeparator(file);
    item.text = name.substr(0, name.size() >= 4 ? name.size() - 4 : 0);
    // Taken before the path is appended: with two paths stored the item gets 3 and its path lands
    // at index 2.
    item.command = static_cast<int>(tree.paths.size()) + 1;
    item.checked = fx::AsciiUpper(file) == currentUpper;
    tree.paths.push_back(file);
    menu.push_back(std::move(item));
  }
  return any;
}

}  // namespace

std::unique_ptr<FolderLister> MakeFileSystemLister() { return std::make_unique<FileSystemLister>(); }

std::optional<FileMenuTree> BuildFileMenu(const char* folder, const std::string& extension, const std::string& current,
                                          FolderLister& lister) {
  if (!folder) return std::nullopt;
  const std::string top = folder;
  if (top.size() < 4 || !lister.IsFolder(top)) return std::nullopt;
  FileMenuTree tree;
  // A folder without any match still returns a tree, only an empty one.
  Build(tree.entries, top, 2, extension, fx::AsciiUpper(current), lister, tree);
  return tree;
}

void SortNoCase(std::vector<std::string>& items) {
  bool swapped = items.size() >= 2;
  while (swapped) {
    swapped = false;
    for (size_t i = 0; i + 1 < items.size(); ++i) {
      // Strictly greater: swapping names that differ only in case would keep the loop running
      // forever.
      if (fx::AsciiLower(items[i]) > fx::AsciiLower(items[i + 1])) {
        std::swap(items[i], items[i + 1]);
        swapped = true;
      }
    }
  }
}

std::string FileButtonCaption(const std::string& caption) {
  std::string s = caption;
  const size_t dot = s.rfind('.');
  if (dot != std::string::npos && dot != 0) s.resize(dot);
  // 21 characters and three dots make 24, the longest caption left whole.
  if (s.size() > 24) s = s.substr(0, 21) + "...";
  return s;
}

}  // namespace fxwidgets
