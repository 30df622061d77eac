/*
 * Reads and saves whole files through C stdio, converting paths with Native first. A save goes to
 * a temporary file and reaches the target by a rename, so a failed write does not touch the old
 * content. The process shares one store, created on first use.
 */
#include "mapfx/settings/file_store.h"

#include <atomic>
#include <filesystem>
#include <system_error>

namespace fxsettings {

std::string StdioFileStore::Native(const std::string& path) {
#ifdef _WIN32
  return path;
#else
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
#endif
}

bool StdioFileStore::Read(const std::string& path, size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  if (path.empty()) return false;
  std::FILE* f = std::fopen(Native(path).c_str(), "rb");
  if (!f) return false;
  out.resize(limit);
  size_t n = limit ? std::fread(out.data(), 1, limit, f) : 0;
  out.resize(n);
  std::fclose(f);
  return true;
}

bool StdioFileStore::WriteAll(std::FILE* f, const uint8_t* data, size_t n) {
  return std::fwrite(data, 1, n, f) == n;
}

bool StdioFileStore::WriteReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (path.empty()) return false;
  static std::atomic<unsigned> serial{0};
  const std::string target = Native(path);
  // The serial keeps two saves in this process from sharing a temporary file.
  const std::string temp = target + ".~" + std::to_string(serial.fetch_add(1)) + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = WriteAll(f, bytes.data(), bytes.size());
  // The call stands before "&& ok" so that flush and close still run after a failed write; the
  // other order would leave the file open.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, target, ec);
  if (!ok || ec) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool StdioFileStore::Remove(const std::string& path) { return !path.empty() && std::remove(Native(path).c_str()) == 0; }

FileStore& DefaultFileStore() {
  static StdioFileStore store;
  return store;
}

}  // namespace fxsettings
