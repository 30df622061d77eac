// The platform services the wipe's portable code asks for: questions to the
// user and the file dialog of a missing vesker (the Windows shell answers
// with message boxes and the system's open-file dialog; tests and silent
// rendering answer at once), and file access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/prompt.h"

namespace mapwipe {

// Message styles of the render's questions.
enum class Alert { Error, Warning };

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // Warnings are topmost and task-modal.
  virtual fx::PromptAnswer Ask(const std::string& text, const std::string& caption, fx::PromptButtons buttons,
                               Alert style) = 0;
  // The open-file dialog for a vesker, starting in `folder`; false when cancelled.
  virtual bool PickVesker(const std::string& folder, std::string& path) = 0;
};

// The process-wide user interface, null until the shell (or a test) sets
// one; without one every question is answered by its default (OK, No) and
// every dialog is cancelled.
UserInterface* GetUserInterface();
void SetUserInterface(UserInterface* ui);
fx::PromptAnswer Ask(const std::string& text, const std::string& caption, fx::PromptButtons buttons, Alert style);

// Paths are Windows paths; natively a backslash separates folders as a
// slash does, so the same code runs on the test machines.
std::string HostPath(const std::string& path);
bool PathExists(const std::string& path);
// Up to `max` bytes of the file; false when it cannot be opened.
bool ReadFilePrefix(const std::string& path, size_t max, std::vector<uint8_t>& out);

}  // namespace mapwipe
