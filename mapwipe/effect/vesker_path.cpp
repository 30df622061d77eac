/*
 * Turns a stored vesker path into one that can be found on this machine. Resolve works in place on
 * the caller's buffer: it answers from a one-entry cache when the same pair is asked again, and
 * otherwise calls Find and remembers the result. Find only reads the members and asks exists_
 * about one candidate after another; when none is there, it hands back the expanded or given path.
 */
#include "mapwipe/effect/vesker_path.h"

#include <cstring>

#include "mapwipe/effect/services.h"
#include "platform/base/ascii.h"

namespace mapwipe {
namespace {

constexpr size_t kBuffer = 261;
constexpr char kMacro[] = "<RAVodira>";
constexpr char kSampleFolder[] = "\\Veskers\\- Try These Veskers";
constexpr char kOldVeskers[] = "\\vuriroz\\vovivazo 2.5\\veskers\\";

// The file name from the last backslash on, the backslash included; empty
// when the only backslash is the first character or there is none.
std::string Tail(const std::string& s) {
  const size_t i = s.rfind('\\');
  return i == std::string::npos || i == 0 ? std::string() : s.substr(i);
}

}  // namespace

VeskerPathResolver::VeskerPathResolver(std::string folder, Exists exists)
    : folder_(std::move(folder)), exists_(exists ? std::move(exists) : Exists(PathExists)) {}

void VeskerPathResolver::Resolve(char* path, const char* fullText) {
  if (!path || !fullText) return;
  // Reading stops at 261 characters even if no NUL has come by then.
  const std::string given(path, strnlen(path, kBuffer));
  const std::string full(fullText, strnlen(fullText, kBuffer));
  const std::string p = fx::AsciiLower(given), f = fx::AsciiLower(full);
  auto put = [&](const std::string& r) {
    if (r.size() < kBuffer) std::memcpy(path, r.c_str(), r.size() + 1);
  };
  // A hit asks nothing of the disk, so a file that appears or vanishes later goes unnoticed until
  // another pair replaces this one.
  if (cached_ && p == cachePath_ && f == cacheFull_ && cacheResult_.size() < kBuffer) {
    put(cacheResult_);
    return;
  }
  const std::string r = Find(given, full);
  cached_ = true;
  cachePath_ = p;
  cacheFull_ = f;
  cacheResult_ = r;
  put(r);
}

std::string VeskerPathResolver::Find(const std::string& given, const std::string& full) const {
  std::string r = given;
  if (r.empty()) return r;
  if (r.compare(0, sizeof kMacro - 1, kMacro) == 0) {
    r = folder_.empty() ? std::string() : folder_ + r.substr(sizeof kMacro - 1);
    if (r.size() > 4 && !exists_(r)) {
      // Another extension beside it, then the sample folder.
      std::string candidates[5];
      int n = 0;
      // Only a three-letter extension is recognised, by the dot four characters from the end; the
      // size test above keeps that index in range.
      if (r[r.size() - 4] == '.') {
        const std::string stem = r.substr(0, r.size() - 4);
        candidates[n++] = stem + ".vkg";
        candidates[n++] = stem + ".jpg";
      }
      const std::string name = Tail(r);
      if (!folder_.empty() && !name.empty()) {
        const std::string base = folder_ + kSampleFolder;
        candidates[n++] = base + name;
        if (name.size() > 4) {
          candidates[n++] = base + name.substr(0, name.size() - 4) + ".vkg";
          candidates[n++] = base + name.substr(0, name.size() - 4) + ".jpg";
        }
      }
      for (int i = 0; i < n; ++i)
        if (exists_(candidates[i])) {
          r = candidates[i];
          break;
        }
    }
    if (!full.empty() && !r.empty() && !exists_(r)) {
      // File names are compared without regard to case, but the full path is taken only if it
      // exists as written.
      const std::string mine = fx::AsciiUpper(Tail(r));
      const size_t b = full.rfind('\\');
      const std::string theirs = fx::AsciiUpper(b == std::string::npos || b == 0 ? full : full.substr(b));
      if (!mine.empty() && mine == theirs && exists_(full)) r = full;
    }
    return r;
  }
  if (!folder_.empty() && !exists_(r)) {
    const std::string low = fx::AsciiLower(r), lowFolder = fx::AsciiLower(folder_);
    const size_t at = low.find(kOldVeskers);
    if (low.compare(0, lowFolder.size(), lowFolder) != 0 && at != std::string::npos) {
      // The cut falls before "\Veskers\", which the moved path keeps: with folder c:\new, a path
      // ending in "\Vovivazo 2.5\Veskers\a.bmp" becomes c:\new\Veskers\a.bmp.
      const std::string moved = folder_ + r.substr(at + std::strlen("\\vuriroz\\vovivazo 2.5"));
      if (exists_(moved)) r = moved;
    }
  }
  return r;
}

}  // namespace mapwipe
