/*
 * Decides whether a typed character enters the field's text and edits the text accordingly. Type
 * bounds the selection, asks Check, writes the character and then adds a literal that follows it,
 * calling itself with inserting_ set. Mask, template and text share one index, so under a mask
 * characters are overwritten in place and never shifted.
 */
#include "mapfx/editor/widgets/mask_edit.h"

#include <cstring>

namespace fxwidgets {
namespace {

constexpr const char* kInputClasses = "09#L?Aa&";

bool Printable(char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80; }

}  // namespace

void MaskEditModel::SetMask(const char* mask, const char* templ, const char* valid) {
  maskOn_ = false;
  valid_ = valid ? valid : "";
  if (!mask || !*mask) return;
  mask_ = mask;
  if (templ) {
    template_ = templ;
    // Check indexes the template with mask positions, so one of another length is dropped and no
    // literals are stepped over.
    if (template_.size() != mask_.size()) template_.clear();
  } else {
    template_.clear();
    text.clear();
    for (char m : mask_) {
      const bool input = std::strchr(kInputClasses, m) != nullptr;
      template_ += input ? '_' : m;
      text += input ? ' ' : m;
    }
    selStart = selEnd = 0;
  }
  maskOn_ = true;
}

void MaskEditModel::Overwrite(char c) {
  if (selStart < static_cast<int>(text.size()))
    text[selStart] = c;
  else
    text += c;
  selEnd = ++selStart;
}

// At 25 frames per second the last frame is 24: the tens take 0..2, and the units 0..4 after a 2
// but 0..9 after a 1. A rate outside 1..60 counts as 30.
bool MaskEditModel::DigitWithinLimit(char c, int p) const {
  const int d = c - '0';
  auto at = [this](int i) { return i < static_cast<int>(text.size()) ? text[i] : '\0'; };
  if (timecode_) {
    const int last = (rate_ >= 1 && rate_ <= 60 ? rate_ : 30) - 1;
    if (p == 0 || p == 3) return d <= 5;
    if (p == 6) return d <= last / 10;
    if (p == 7 && at(6) - '0' == last / 10) return d <= last % 10;
    return true;
  }
  if (p == 0) return d <= 2;
  if (p == 1 && at(0) == '2') return d <= 3;
  if (p == 3) return d <= 5;
  return true;
}

// More than a test: under a mask it collapses the selection and may write the literal at the
// caret, moving the caret on.
MaskEditModel::Result MaskEditModel::Check(char c) {
  if (!maskOn_) return {valid_.empty() || valid_.find(c) != std::string::npos, false};
  if (!Printable(c)) return {true, false};
  selEnd = selStart;
  int p = selStart;
  if (p >= static_cast<int>(mask_.size())) return {false, true};
  if (!template_.empty() && template_[p] != '_') {
    Overwrite(template_[p]);
    p = selStart;
    if (p >= static_cast<int>(mask_.size())) return {false, true};
  }
  // Tested before the mask class, so these characters also bypass the digit limits.
  if (valid_.find(c) != std::string::npos) return {true, false};
  bool ok = false;
  switch (mask_[p]) {
    case '0':
      if (!Digit(c)) return {false, true};
      return {DigitWithinLimit(c, p), false};
    case '9': ok = Digit(c) || c == ' '; break;
    case '#': ok = Digit(c) || c == ' ' || c == '+' || c == '-'; break;
    case '&': ok = true; break;
    case 'A': ok = Letter(c) || Digit(c); break;
    case 'a': ok = Letter(c) || Digit(c) || c == ' '; break;
    case 'L': ok = Letter(c); break;
    case '?': ok = Letter(c) || c == ' '; break;
    default: ok = false; break;
  }
  return {ok, !ok};
}

MaskEditModel::Result MaskEditModel::Type(char c) {
  const int n = static_cast<int>(text.size());
  selStart = selStart < 0 ? 0 : selStart > n ? n : selStart;
  selEnd = selEnd < selStart ? selStart : selEnd > n ? n : selEnd;
  // A literal being inserted skips Check, which would write it itself and then test it against the
  // next position.
  if (!inserting_) {
    const Result r = Check(c);
    if (!r.taken) return r;
  }
  if (maskOn_) {
    if (Printable(c)) {
      Overwrite(c);
    } else if (c == '\b') {
      return {false, false};
    }
  } else if (c == '\b') {
    if (selEnd > selStart) {
      text.erase(selStart, selEnd - selStart);
    } else if (selStart > 0) {
      text.erase(--selStart, 1);
    }
    selEnd = selStart;
  } else if (Printable(c)) {
    text.replace(selStart, selEnd - selStart, 1, c);
    selEnd = ++selStart;
  }
  // With the mask "00:00", typing 1 and 2 brings the caret to position 2, where ":" is written at
  // once and the caret goes to 3.
  if (!inserting_ && maskOn_ && !template_.empty() && selStart < static_cast<int>(template_.size()) &&
      template_[selStart] != '_') {
    inserting_ = true;
    Type(template_[selStart]);
    inserting_ = false;
  }
  return {true, false};
}

}  // namespace fxwidgets
