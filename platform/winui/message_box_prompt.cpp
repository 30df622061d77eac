/*
 * Asks a question in a modal message box and translates the pressed button into a prompt answer.
 */
#include "platform/winui/message_box_prompt.h"

namespace winui {

fx::PromptAnswer MessageBoxPrompt::Ask(const std::string& text, const std::string& caption,
                                       fx::PromptButtons buttons) {
  std::string title = caption;
  if (title.empty() && owner_) {
    char buf[256] = {};
    GetWindowTextA(GetAncestor(owner_, GA_ROOT), buf, sizeof buf);
    title = buf;
  }
  // The enum value is passed on unchanged, so it must equal the matching MB_ button flag.
  const UINT type = static_cast<UINT>(buttons) | (buttons == fx::PromptButtons::Ok ? MB_ICONEXCLAMATION : MB_ICONQUESTION);
  const int r = MessageBoxA(owner_, text.c_str(), title.empty() ? nullptr : title.c_str(), type);
  switch (r) {
    case IDYES: return fx::PromptAnswer::Yes;
    case IDNO: return fx::PromptAnswer::No;
    case IDOK: return fx::PromptAnswer::Ok;
    // Also covers a message box that could not be shown, which returns 0.
    default: return fx::PromptAnswer::Cancel;
  }
}

}  // namespace winui
