// A folder host that records what the folder operations tell the tree, the
// document and the status bar; folder selection goes to the library.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "veskerlib/folder_ops.h"

namespace veskerlib {

class RecordingHost : public FolderHost {
 public:
  explicit RecordingHost(VeskerLibrary& lib) : lib_(lib) {}
  void InsertNode(const std::string& name, int image) override { inserted.emplace_back(name, image); }
  void RemoveNode(const std::string& name) override { removed.push_back(name); }
  void SetNodeText(const std::string& name, const std::string& text) override { texts.emplace_back(name, text); }
  void SelectFirstRootNode() override { ++first_root_selected; }
  void SelectFolder(const std::string& name) override {
    selected.push_back(name);
    lib_.SelectFolder(name);
  }
  void BeginProgress(int range) override { ranges.push_back(range); }
  void SetProgress(int position) override { positions.push_back(position); }
  void EndProgress() override { ++progress_ended; }

  std::vector<std::pair<std::string, int>> inserted;
  std::vector<std::string> removed, selected;
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<int> ranges, positions;
  int first_root_selected = 0, progress_ended = 0;

 private:
  VeskerLibrary& lib_;
};

// The folder names of a library, in order.
inline std::vector<std::string> Names(const VeskerLibrary& lib) {
  std::vector<std::string> out;
  for (const CPageData& f : lib.folders) out.push_back(f.name);
  return out;
}

inline std::vector<std::string> EntryPaths(const CPageData& f) {
  std::vector<std::string> out;
  for (const CVeskerData& e : f.entries) out.push_back(e.path);
  return out;
}

}  // namespace veskerlib
