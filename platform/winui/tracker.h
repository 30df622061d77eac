// The rubber-band rectangle: a dotted outline drawn over a picture.
#pragma once

#include <windows.h>

namespace winui {

class RectTracker {
 public:
  enum Style { kDottedLine = 1, kSolidLine = 2 };

  RectTracker() = default;
  RectTracker(const RECT& r, int style) : rect(r), style(style) {}

  // The outline, one pixel wide, just outside `rect`'s normalised form.
  void Draw(HDC dc) const;
  // `rect` normalised and grown by the outline's width.
  RECT TrueRect() const;
  static RECT Normalized(const RECT& r);

  RECT rect{0, 0, 0, 0};
  int style = kDottedLine;
  static constexpr int kBorder = 1;
};

}  // namespace winui
