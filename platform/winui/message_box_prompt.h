// The prompt interface answered by a message box.
#pragma once

#include <windows.h>

#include "platform/base/prompt.h"

namespace winui {

class MessageBoxPrompt : public fx::Prompt {
 public:
  explicit MessageBoxPrompt(HWND owner = nullptr) : owner_(owner) {}
  // An empty caption takes the owner's top-level window title.
  fx::PromptAnswer Ask(const std::string& text, const std::string& caption, fx::PromptButtons buttons) override;

 private:
  HWND owner_;
};

}  // namespace winui
