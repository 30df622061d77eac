// Whole-file reads and saves for settings files. Paths are Windows paths; in
// the native build a backslash is taken as the folder separator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fxsettings {

class FileStore {
 public:
  virtual ~FileStore() = default;
  // The first `limit` bytes of the file (fewer when it is shorter); false when it cannot be opened.
  virtual bool Read(const std::string& path, size_t limit, std::vector<uint8_t>& out) = 0;
  // Saves `bytes` so that `path` holds either its old content or all of the new.
  virtual bool WriteReplacing(const std::string& path, const std::vector<uint8_t>& bytes) = 0;
  virtual bool Remove(const std::string& path) = 0;
};

// C stdio: a save writes a temporary file beside the target, flushes and
// closes it, then renames it over the target; on any failure the temporary
// file is removed and the target is left as it was.
class StdioFileStore : public FileStore {
 public:
  bool Read(const std::string& path, size_t limit, std::vector<uint8_t>& out) override;
  bool WriteReplacing(const std::string& path, const std::vector<uint8_t>& bytes) override;
  bool Remove(const std::string& path) override;
  // The path as this platform's file functions take it.
  static std::string Native(const std::string& path);

 protected:
  // Writes the bytes of a save into the open temporary file.
  virtual bool WriteAll(std::FILE* f, const uint8_t* data, size_t n);
};

// The process's store (a StdioFileStore).
FileStore& DefaultFileStore();

}  // namespace fxsettings
