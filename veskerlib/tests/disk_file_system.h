// A real folder tree under a temporary folder, seen through the program's
// paths: "C:\V\Wipes" is <temporary>/C/V/Wipes. Symbolic links to folders
// are listed as reparse points. The tree is removed with the object.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "veskerlib/file_system.h"

namespace veskerlib {

class DiskFileSystem : public FileSystem {
 public:
  // The folder name joins the object's address and a running number, so two trees in one process
  // never share a folder, even when a later object gets the same address.
  DiskFileSystem() {
    static int n = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("zadure_tree_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" + std::to_string(++n));
    // A tree left by a run that ended before the destructor may have the same name; without this
    // its files would show up in the new tree.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~DiskFileSystem() override {
    // The error_code form keeps a failed removal from throwing; an exception leaving a destructor
    // would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Splits the path at backslashes and appends each part to the root. "C:\V" gives the parts "C:"
  // and "V", so root/C/V; the last part ends at path.size(), which puts `at` past the end and
  // stops the loop. Empty parts are skipped, so an empty path is the root itself and a trailing
  // backslash changes nothing.
  std::filesystem::path Local(const std::string& path) const {
    std::filesystem::path p = root_;
    size_t at = 0;
    while (at <= path.size()) {
      const size_t slash = std::min(path.find('\\', at), path.size());
      std::string part = path.substr(at, slash - at);
      if (!part.empty() && part.back() == ':') part.pop_back();  // the drive letter
      if (!part.empty()) p /= part;
      at = slash + 1;
    }
    return p;
  }
  void MakeFolder(const std::string& path) const { std::filesystem::create_directories(Local(path)); }
  // Creates the parent folders first, since the stream does not, and replaces the contents of an
  // existing file.
  void MakeFile(const std::string& path, const std::vector<uint8_t>& bytes = {}) const {
    std::filesystem::create_directories(Local(path).parent_path());
    std::ofstream(Local(path), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
  }
  // A link at `path` to the folder `target`; false where links cannot be made.
  bool MakeFolderLink(const std::string& path, const std::string& target) const {
    std::error_code ec;
    std::filesystem::create_directory_symlink(Local(target), Local(path), ec);
    return !ec;
  }

  bool FileExists(const std::string& path) override { return std::filesystem::is_regular_file(Local(path)); }
  bool FolderExists(const std::string& path) override { return std::filesystem::is_directory(Local(path)); }
  bool ReadStart(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) override {
    std::ifstream in(Local(path), std::ios::binary);
    // Opening a folder as a stream succeeds on some systems, so the regular-file check is needed
    // as well.
    if (!in || !FileExists(path)) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (out.size() > max_bytes) out.resize(max_bytes);
    return true;
  }
  bool WriteReplacing(const std::string& path, std::span<const uint8_t> bytes) override {
    MakeFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return true;
  }
  bool ListFolder(const std::string& folder, std::vector<FolderItem>& out) override {
    out.clear();
    std::error_code ec;
    std::filesystem::directory_iterator it(Local(folder), ec), end;
    if (ec) return false;
    for (; it != end; it.increment(ec)) {
      // is_symlink looks at the link itself while is_directory follows it, so a link to a folder
      // has both set. The order of the items is unspecified; a caller that needs one must sort.
      const bool link = it->is_symlink(ec);
      out.push_back({it->path().filename().string(), it->is_directory(ec), link});
    }
    return true;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace veskerlib
