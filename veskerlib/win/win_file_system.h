// The program's file services on the Windows file system.
#pragma once

#include "veskerlib/file_system.h"

namespace veskerlib {

class WinFileSystem : public FileSystem {
 public:
  bool FileExists(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  bool ReadStart(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) override;
  bool WriteReplacing(const std::string& path, std::span<const uint8_t> bytes) override;
  // FILE_ATTRIBUTE_REPARSE_POINT marks junctions and symbolic links.
  bool ListFolder(const std::string& folder, std::vector<FolderItem>& out) override;
};

}  // namespace veskerlib
