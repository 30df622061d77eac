// Files and folders in memory for the start-up, document and folder rules.
// A listing shows the files and folders whose path is the folder's path, a
// backslash and one more component; `endless` makes every folder whose name
// is listed there hold one more sub-folder "x" (a loop the file system does
// not report).
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "veskerlib/file_system.h"

namespace veskerlib {

class FakeFileSystem : public FileSystem {
 public:
  void AddFile(const std::string& path, const std::string& text = "") { files[path].assign(text.begin(), text.end()); }
  std::string Text(const std::string& path) const {
    const auto it = files.find(path);
    return it == files.end() ? "<none>" : std::string(it->second.begin(), it->second.end());
  }

  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
  bool FolderExists(const std::string& path) override { return folders.count(path) != 0 || Endless(path); }
  bool ReadStart(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) override {
    const auto it = files.find(path);
    if (it == files.end()) return false;
    out.assign(it->second.begin(), it->second.begin() + std::min(max_bytes, it->second.size()));
    return true;
  }
  bool WriteReplacing(const std::string& path, std::span<const uint8_t> bytes) override {
    if (fail_writes) return false;
    files[path].assign(bytes.begin(), bytes.end());
    return true;
  }
  bool ListFolder(const std::string& folder, std::vector<FolderItem>& out) override {
    out.clear();
    if (!FolderExists(folder)) return false;
    ++listings;
    const std::string prefix = folder.back() == '\\' ? folder : folder + "\\";
    auto child = [&](const std::string& path) {
      return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
             path.find('\\', prefix.size()) == std::string::npos;
    };
    for (const std::string& f : folders) {
      if (child(f)) out.push_back({f.substr(prefix.size()), true, links.count(f) != 0});
    }
    for (const auto& [path, bytes] : files) {
      if (child(path)) out.push_back({path.substr(prefix.size()), false, false});
    }
    if (Endless(folder)) out.push_back({"x", true, false});
    return true;
  }

  std::map<std::string, std::vector<uint8_t>> files;
  std::set<std::string> folders;
  std::set<std::string> links;  // folders reported as reparse points
  std::string endless;          // a folder below which "x\x\x..." never ends
  bool fail_writes = false;
  int listings = 0;

 private:
  bool Endless(const std::string& path) const {
    if (endless.empty() || path.compare(0, endless.size(), endless) != 0) return false;
    for (size_t at = endless.size(); at < path.size(); at += 2) {
      if (path.compare(at, 2, "\\x") != 0) return false;
    }
    return (path.size() - endless.size()) % 2 == 0;
  }
};

}  // namespace veskerlib
