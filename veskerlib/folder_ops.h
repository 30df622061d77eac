// The operations that change which folders and veskers a library holds:
// source folders scanned from disk (names relative to the parent of the
// folder the user added, kept unique by a "<1>" .. "<9>" prefix), virtual
// folders of the user's own, rename, delete with the folders below, refresh
// from disk and single entries. None of them marks the library modified.
//
// The scan is loop-safe: sub-folders that are reparse points (junctions,
// symbolic links) are not entered, and nothing deeper than kMaxScanDepth
// levels below the added folder is listed.
#pragma once

#include <string>
#include <vector>

#include "platform/base/prompt.h"
#include "veskerlib/file_system.h"
#include "veskerlib/library.h"

namespace veskerlib {

inline constexpr const char* kDuplicateFolderMessage = "This Zadure Library has a folder with the same name.";
inline constexpr const char* kAddAnywayQuestion =
    "This Zadure Library has a folder with the same name. Do you want to add the folder anyway?";
inline constexpr const char* kFileNotFoundMessage = "File not found!";
inline constexpr uint32_t kNewEntryColour = 0x004000;

// "Delete the folder "NAME"?" and "Delete the icon "LABEL"?".
std::string DeleteFolderQuestion(const std::string& name);
std::string DeleteIconQuestion(const std::string& label);

// A vesker file by its last four characters, any case: .bmp .dib .jpg .pct
// .png .tga .tif .vkg (so "x.jpeg" is none).
bool IsVeskerFile(const std::string& path);
// The part behind the last backslash up to its first dot.
std::string FileTitle(const std::string& path);
// The folder itself or a folder below it ("A\B" is below "A", "AB" is not).
bool IsSameOrBelow(const std::string& folder_name, const std::string& name);
// What the rename dialog shows: the name without its leading blank, behind its last backslash.
std::string LastComponent(const std::string& name);

// What the operations ask of the program around them. Every call but
// SelectFolder may do nothing (no tree, no status bar).
class FolderHost {
 public:
  virtual ~FolderHost() = default;
  // The folder tree's nodes, by folder name.
  virtual void InsertNode(const std::string& name, int image) = 0;
  virtual void RemoveNode(const std::string& name) = 0;
  virtual void SetNodeText(const std::string& name, const std::string& text) = 0;
  virtual void SelectFirstRootNode() = 0;
  // The document's folder selection: the library's, then the icon view rebuilt.
  virtual void SelectFolder(const std::string& name) = 0;
  // A progress bar in the status bar.
  virtual void BeginProgress(int range) = 0;
  virtual void SetProgress(int position) = 0;
  virtual void EndProgress() = 0;
};

class LibraryFolders {
 public:
  static constexpr int kMaxScanDepth = 64;
  static constexpr int kProgressRange = 15;

  LibraryFolders(VeskerLibrary& library, FileSystem& fs, fx::Prompt& prompt, FolderHost& host)
      : lib_(library), fs_(fs), prompt_(prompt), host_(host) {}

  // The first folder whose path equals `path` without regard to case.
  CPageData* FindSourceFolderByPath(const std::string& path);

  // Scans `path` (names relative to the parent of `root`); true when veskers
  // were found in it or below. Folders without veskers are kept only with
  // `keep_empty`. Sub-folders are added before their parent.
  bool AddSourceFolder(const std::string& path, const std::string& root, bool with_sub_folders, bool keep_empty);
  // The scan with sub-folders, without empty folders, under a progress bar.
  void AddSourceFolderWithProgress(const std::string& path, const std::string& root);
  // " " + name; false (after the duplicate message) when it exists.
  bool AddVirtualFolder(const std::string& name);
  // parent + "\" + text; false (after the duplicate message) when it exists.
  bool AddSubfolder(const std::string& parent, const std::string& text);
  // The folder and the folders below it.
  void DeleteFolder(const std::string& name, bool remove_node);
  // Drops entries whose files are gone and folders left empty, then scans
  // the folder's disk folder again.
  void RefreshFolder(const std::string& name);
  // A virtual folder's last component becomes `text`; false when unchanged
  // or (after the duplicate message) when the new name exists.
  bool RenameFolder(const std::string& name, const std::string& text);
  // One entry sorted by file title; false when the folder is missing or
  // holds exactly this path.
  bool AddEntry(const std::string& path, const std::string& folder_name);
  // Files chosen in the file dialog: those that can be read are added; a
  // single one that cannot gives "File not found!". The number added.
  int AddFiles(const std::vector<std::string>& paths, const std::string& folder_name);

  int progress_counter() const { return progress_; }
  FileSystem& file_system() { return fs_; }

 private:
  bool Scan(const std::string& path, const std::string& root, bool with_sub_folders, bool keep_empty, int depth);
  std::string UniqueName(const std::string& display, const std::string& path);
  bool AddVirtual(const std::string& full_name);
  void EraseFolder(std::list<CPageData>::iterator it);

  VeskerLibrary& lib_;
  FileSystem& fs_;
  fx::Prompt& prompt_;
  FolderHost& host_;
  int progress_ = 0;  // 0 .. kProgressRange, one step per scanned sub-folder
};

}  // namespace veskerlib
