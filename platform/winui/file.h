// Files: exact existence tests ("*" and "?" in a path are literal, never a
// search pattern) and saving through a temporary file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace winui {

bool FileExists(const std::string& path);    // an existing file, not a folder
bool FolderExists(const std::string& path);  // an existing folder
// Writes `bytes` to a temporary file beside `path`, flushes it, then
// replaces `path`; on failure `path` keeps what it held.
bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace winui
