// CFxVeskerPath: turns a stored vesker path into one that exists here. It
// expands the "<RAVodira>" macro with the program folder and finds files
// that moved with the installation.
#pragma once

#include <functional>
#include <string>

class CFxVeskerPath {
 public:
  using Exists = std::function<bool(const std::string&)>;
  // The program folder is a copy of FxProgramFolder unless given.
  explicit CFxVeskerPath(Exists exists = {});
  CFxVeskerPath(std::string programFolder, Exists exists);
  virtual ~CFxVeskerPath() = default;

  // path: a buffer of at least 261 bytes, read and rewritten; a result of
  // 261 characters or more leaves it as it was.
  void Resolve(char* path, const char* hint);

 private:
  std::string folder_, lastPath_, lastHint_, lastResult_;
  bool remembered_ = false;
  Exists exists_;
};
