// The masked edit field's rules, apart from its window: which typed
// characters it takes, and how it overwrites and steps over literals.
//
// Mask classes: "0" a digit (with the limits below), "9" a digit or blank,
// "#" a digit, sign or blank, "L" a letter, "?" a letter or blank, "A" a
// letter or digit, "a" a letter, digit or blank, "&" any printable character;
// any other mask character is a literal. Digit limits of "0" positions:
//   time code on:  positions 0 and 3 take 0..5; the frame field (6, 7) takes at
//                  most rate - 1 (tens up to (rate - 1) / 10, then units up to
//                  (rate - 1) % 10 when the tens are at their maximum)
//   time code off: position 0 takes 0..2, position 1 0..3 after a 2, position 3 0..5
// A digit beyond its limit is refused silently; other refusals beep.
#pragma once

#include <string>

namespace fxwidgets {

class MaskEditModel {
 public:
  // An empty or null mask turns the mask off; `valid` characters are always
  // taken (and, without a mask, are the only ones taken when not empty).
  void SetMask(const char* mask, const char* templ, const char* valid);
  void SetTimecode(int on, int framesPerSecond) {
    timecode_ = (on & 0xFF) != 0;
    rate_ = framesPerSecond;
  }
  bool MaskOn() const { return maskOn_; }

  // The field's text and selection (caret = selection start when collapsed).
  std::string text;
  int selStart = 0, selEnd = 0;

  struct Result {
    bool taken;
    bool beep;
  };
  // A typed character (8 is backspace), with its effect on text and selection.
  Result Type(char c);

 private:
  Result Check(char c);
  void Overwrite(char c);
  bool DigitWithinLimit(char c, int p) const;

  bool maskOn_ = false;
  bool timecode_ = false;
  int rate_ = 30;
  std::string mask_, template_, valid_;
  bool inserting_ = false;
};

// Where an LED's 14 x 14 cell goes in a w x h area: centred when the area is
// at least 14 x 14, else at its top-left corner.
struct LedOrigin {
  int x, y;
};
inline LedOrigin LedSquareOrigin(int w, int h) {
  if (w >= 14 && h >= 14) return {(w - 14) / 2, (h - 14) / 2};
  return {0, 0};
}

}  // namespace fxwidgets
