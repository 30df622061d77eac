// The preset-file menu's tree, apart from its window: the matching files of a
// folder and of its subfolders down to two levels, subfolders first, each
// list sorted case-insensitively; subfolders without a match at any depth are
// left out. Command ids run from 1, depth-first in menu order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fxwidgets {

struct FolderEntry {
  std::string name;  // without the folder
  bool folder;
};

// What the menu needs of the file system.
class FolderLister {
 public:
  virtual ~FolderLister() = default;
  virtual bool IsFolder(const std::string& path) = 0;
  // The entries of a folder, without "." and ".."; empty when it cannot be read.
  virtual std::vector<FolderEntry> List(const std::string& folder) = 0;
};
// The lister over the process's file system.
std::unique_ptr<FolderLister> MakeFileSystemLister();

struct MenuEntry {
  std::string text;
  int command = 0;  // file items: 1, 2, ...; submenus: 0
  bool checked = false;
  std::vector<MenuEntry> children;  // a submenu's entries
  bool IsSubmenu() const { return command == 0; }
};

struct FileMenuTree {
  std::vector<MenuEntry> entries;
  std::vector<std::string> paths;  // full path of command c at c - 1
};

// `extension` is compared with the upper-cased last four characters of each
// path ("." and three letters, upper case). The file equal to `current`
// (ignoring case) is checked. Null when the folder is null, shorter than 4
// characters or not a folder.
std::optional<FileMenuTree> BuildFileMenu(const char* folder, const std::string& extension, const std::string& current,
                                          FolderLister& lister);

// Bubble sort, case-insensitive, as the menu sorts its lists.
void SortNoCase(std::vector<std::string>& items);

// The file button's caption: cut at its last "." unless that is its first
// character; over 24 characters, its first 21 and "...".
std::string FileButtonCaption(const std::string& caption);

}  // namespace fxwidgets
