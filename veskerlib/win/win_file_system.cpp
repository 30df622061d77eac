/*
 * Answers existence checks, bounded reads, folder listings and file writes, partly through winui
 * helpers and partly through direct Win32 calls. It keeps no state between calls, and the methods
 * that open a handle close it before returning.
 */
#include "veskerlib/win/win_file_system.h"

#include <windows.h>

#include <new>

#include "platform/winui/file.h"

namespace veskerlib {

bool WinFileSystem::FileExists(const std::string& path) { return winui::FileExists(path); }

bool WinFileSystem::FolderExists(const std::string& path) { return winui::FolderExists(path); }

bool WinFileSystem::ReadStart(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) {
  if (!winui::FileExists(path)) return false;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  // no more room than the file can fill
  LARGE_INTEGER size{};
  // With max_bytes 100, a 10-byte file gives room 10 and a 500-byte file gives 100; an unknown
  // size also gives 100.
  const size_t room = GetFileSizeEx(h, &size) && static_cast<uint64_t>(size.QuadPart) < max_bytes
                          ? static_cast<size_t>(size.QuadPart)
                          : max_bytes;
  std::vector<uint8_t> bytes;
  bool ok = true;
  // Caught here so that the handle still gets closed when memory runs out.
  try {
    bytes.resize(room);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  DWORD got = 0;
  // An empty file skips the read and succeeds with no bytes.
  if (ok && room > 0) ok = ReadFile(h, bytes.data(), static_cast<DWORD>(room), &got, nullptr) != 0;
  CloseHandle(h);
  if (!ok) return false;
  // Sharing allows writers, so the file may have shrunk since it was measured; this drops the
  // unfilled tail.
  bytes.resize(got);
  // Assigned only on success, so a failed read leaves the caller's bytes alone.
  out = std::move(bytes);
  return true;
}

bool WinFileSystem::ListFolder(const std::string& folder, std::vector<FolderItem>& out) {
  // Cleared first, so a folder that can't be opened yields an empty list.
  out.clear();
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(JoinPath(folder, "*.*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return false;
  do {
    const std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    // A junction sets both flags.
    out.push_back({name, (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                   (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  return true;
}

bool WinFileSystem::WriteReplacing(const std::string& path, std::span<const uint8_t> bytes) {
  return winui::WriteFileReplacing(path, bytes);
}

}  // namespace veskerlib
