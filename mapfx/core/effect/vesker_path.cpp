/*
 * Rewrites a path buffer in place. A path that starts with the macro gets the program folder, with
 * the hint as fallback; any other missing path is tried again below the program folder. The last
 * request and its result are kept, so repeating it costs no file lookups.
 */
#include "mapfx/core/effect/vesker_path.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "mapfx/core/effect/app.h"
#include "platform/base/ascii.h"

namespace {

// Holds 260 characters and the terminator; it also bounds the reads of input that has no
// terminator.
constexpr size_t kPathBuffer = 261;
constexpr char kFolderMacro[] = "<RAVodira>";

bool FileExists(const std::string& path) {
  std::error_code ec;
  // With the error_code overload a failed query counts as a missing file instead of throwing.
  return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

}  // namespace

CFxVeskerPath::CFxVeskerPath(Exists exists) : CFxVeskerPath(FxProgramFolder, std::move(exists)) {}

// An empty std::function would throw when called, so the disk check takes its place.
CFxVeskerPath::CFxVeskerPath(std::string programFolder, Exists exists)
    : folder_(std::move(programFolder)), exists_(exists ? std::move(exists) : Exists(FileExists)) {}

void CFxVeskerPath::Resolve(char* buffer, const char* hintText) {
  if (!buffer || !hintText) return;
  const std::string path(buffer, strnlen(buffer, kPathBuffer));
  const std::string hint(hintText, strnlen(hintText, kPathBuffer));
  const std::string lowPath = fx::AsciiLower(path), lowHint = fx::AsciiLower(hint);
  auto put = [&](const std::string& s) {
    if (s.size() < kPathBuffer) std::memcpy(buffer, s.c_str(), s.size() + 1);
  };
  // A file that appears or vanishes between two equal requests goes unnoticed until another
  // request replaces the remembered one.
  if (remembered_ && lowPath == lastPath_ && lowHint == lastHint_ && lastResult_.size() <= 260) {
    put(lastResult_);
    return;
  }
  // Joins the folder and a tail that starts with a backslash without doubling it.
  auto join = [&](const std::string& tail) {
    std::string head = folder_;
    // "c:\prog\" and "\a.bmp" join to "c:\prog\a.bmp".
    if (!head.empty() && head.back() == '\\' && !tail.empty() && tail.front() == '\\') head.pop_back();
    return head + tail;
  };
  std::string result = path;
  if (!path.empty()) {
    if (path.compare(0, sizeof kFolderMacro - 1, kFolderMacro) == 0) {
      result = folder_.empty() ? std::string() : join(path.substr(sizeof kFolderMacro - 1));
      if (!hint.empty() && !result.empty() && !exists_(result)) {
        // Names keep their leading backslash, so a hint without any folder does not match.
        const size_t r = result.rfind('\\'), h = hint.rfind('\\');
        const std::string resultName = fx::AsciiUpper(r == std::string::npos ? std::string() : result.substr(r));
        const std::string hintName = fx::AsciiUpper(h == std::string::npos ? hint : hint.substr(h));
        if (!resultName.empty() && resultName == hintName && exists_(hint)) result = hint;
      }
    } else if (!folder_.empty() && !exists_(path)) {
      static const std::string kMarker = "\\vuriroz\\vedazaz\\veskers\\";
      const size_t at = lowPath.find(kMarker);
      // A path already under the program folder is left alone, as moving it there again would gain
      // nothing.
      if (lowPath.compare(0, folder_.size(), fx::AsciiLower(folder_)) != 0 && at != std::string::npos) {
        // Cuts the old root but keeps the rest: "d:\old\vuriroz\vedazaz\veskers\set1\b.jpg" leaves
        // "\veskers\set1\b.jpg".
        const std::string candidate = join(path.substr(at + std::strlen("\\vuriroz\\vedazaz")));
        if (exists_(candidate)) result = candidate;
      }
    }
  }
  lastPath_ = lowPath;
  lastHint_ = lowHint;
  lastResult_ = result;
  remembered_ = true;
  put(result);
}
