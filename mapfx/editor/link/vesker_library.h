// What a vesker picker asks of its link to the library program.
#pragma once

#include <functional>
#include <string>

namespace fxlink {

class VeskerLibrary {
 public:
  virtual ~VeskerLibrary() = default;
  // Starts the program with `path` as the current vesker, or shows it when
  // it runs already; false when no program could be started.
  virtual bool StartOrShow(const std::string& path) = 0;
  // Asks a program this link started to close.
  virtual void Exit() = 0;
  // `notice`: 0 a vesker was previewed, 1 applied or left without changes,
  // 2 the program closed; `path` the current vesker path after it.
  using NoticeHandler = std::function<void(int notice, const std::string& path)>;
  virtual void SetNoticeHandler(NoticeHandler handler) = 0;
};

}  // namespace fxlink
