/*
 * Tests paths by their attributes and saves files by writing a temporary one and moving it over
 * the target. The target is not touched until all bytes are written and flushed.
 */
#include "platform/winui/file.h"

#include <windows.h>

namespace winui {

namespace {
// Attributes of exactly this path; a path with wildcards names no file.
DWORD Attributes(const std::string& path) {
  if (path.empty() || path.find_first_of("*?") != std::string::npos) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesA(path.c_str());
}
}  // namespace

bool FileExists(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes) {
  const size_t slash = path.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  char temp[MAX_PATH];
  // Passing 0 makes the call create the file as well as name it, so later failures must delete it.
  if (!GetTempFileNameA(folder.c_str(), "sav", 0, temp)) return false;
  HANDLE h = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DeleteFileA(temp);
    return false;
  }
  bool ok = true;
  size_t at = 0;
  while (ok && at < bytes.size()) {
    // Writes at most 1 MiB per call: 2.5 MiB goes out as 1, 1 and 0.5.
    const DWORD chunk = static_cast<DWORD>(bytes.size() - at > (1u << 20) ? (1u << 20) : bytes.size() - at);
    DWORD written = 0;
    ok = WriteFile(h, bytes.data() + at, chunk, &written, nullptr) && written == chunk;
    at += written;
  }
  ok = ok && FlushFileBuffers(h);
  CloseHandle(h);
  // The handle must be closed first, because it was opened without sharing.
  ok = ok && MoveFileExA(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileA(temp);
  return ok;
}

}  // namespace winui
