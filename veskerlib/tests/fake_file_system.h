// Files and folders in memory for the start-up and document rules.
#pragma once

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
  bool FolderExists(const std::string& path) override { return folders.count(path) != 0; }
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

  std::map<std::string, std::vector<uint8_t>> files;
  std::set<std::string> folders;
  bool fail_writes = false;
};

}  // namespace veskerlib
