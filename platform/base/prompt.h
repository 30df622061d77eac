// Questions to the user from portable code. The Windows shell answers with a
// message box; tests and silent rendering answer at once, so nothing blocks.
#pragma once

#include <string>

namespace fx {

// Button sets and answers, numbered as the message-box constants.
enum class PromptButtons { Ok = 0, OkCancel = 1, YesNoCancel = 3, YesNo = 4 };
enum class PromptAnswer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class Prompt {
 public:
  virtual ~Prompt() = default;
  virtual PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons) = 0;
};

// Answers every question with a fixed answer and remembers the last text.
class FixedPrompt : public Prompt {
 public:
  explicit FixedPrompt(PromptAnswer answer) : answer_(answer) {}
  PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons) override {
    last_text = text;
    last_caption = caption;
    ++asked;
    return answer_;
  }
  std::string last_text, last_caption;
  int asked = 0;

 private:
  PromptAnswer answer_;
};

}  // namespace fx
