#include "veskerlib/win/win_file_system.h"

#include <windows.h>

#include "platform/winui/file.h"

namespace veskerlib {

bool WinFileSystem::FileExists(const std::string& path) { return winui::FileExists(path); }

bool WinFileSystem::FolderExists(const std::string& path) { return winui::FolderExists(path); }

bool WinFileSystem::ReadStart(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) {
  if (!winui::FileExists(path)) return false;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  std::vector<uint8_t> bytes(max_bytes);
  DWORD got = 0;
  const bool ok = max_bytes == 0 || ReadFile(h, bytes.data(), static_cast<DWORD>(max_bytes), &got, nullptr);
  CloseHandle(h);
  if (!ok) return false;
  bytes.resize(got);
  out = std::move(bytes);
  return true;
}

bool WinFileSystem::WriteReplacing(const std::string& path, std::span<const uint8_t> bytes) {
  return winui::WriteFileReplacing(path, bytes);
}

}  // namespace veskerlib
