// The file services the program's portable logic needs. Existence tests are
// exact: "*" and "?" in a path are literal, never a search pattern. Paths
// are the program's own: components joined by "\".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace veskerlib {

// One entry of a folder listing.
struct FolderItem {
  std::string name;  // without the folder
  bool folder = false;
  bool reparse_point = false;  // a junction or symbolic link
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual bool FileExists(const std::string& path) = 0;    // a file, not a folder
  virtual bool FolderExists(const std::string& path) = 0;  // a folder
  // At most `max_bytes` from the start of the file; false when it cannot be read.
  virtual bool ReadStart(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) = 0;
  // Writes a temporary file beside `path`, then replaces `path`; on failure
  // `path` keeps what it held.
  virtual bool WriteReplacing(const std::string& path, std::span<const uint8_t> bytes) = 0;
  // The entries of a folder other than "." and "..", in no set order; false
  // (and nothing listed) when the folder cannot be read.
  virtual bool ListFolder(const std::string& folder, std::vector<FolderItem>& out) = 0;
};

// `folder` + "\" + `name`, with one backslash only where `folder` ends in one.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace veskerlib
