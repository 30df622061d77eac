// Where the wipe's controls place their children, in pixels of the
// control's client area (w x h). A child that is not placed keeps where it is.
#pragma once

#include <optional>

namespace mapwipe {

struct ChildBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ChildBox&) const = default;
};

// The option control: check box 8014, picture button 1277, label 8005.
// flags bit 0 box left of the label, bit 1 two rows. With pictures the
// picture button shows and the check box is parked at (w, h), 1 x 1.
struct OptionLayout {
  std::optional<ChildBox> check, picture, label;
  bool labelHidden = false;
  bool pictureShown = false;
};
OptionLayout LayOutOption(int w, int h, int flags, bool hasLabel, bool hasPictures);

// The menu button's caption: right-aligned 2 pixels inside the rectangle's
// right value, at y 4; none while the rectangle was never set (all zero).
struct CaptionRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
std::optional<int> MenuButtonCaptionX(const CaptionRect& r, int textWidth);

// The drop-down list control: label 8005, list 8002 (always h + 128 high
// for its drop-down part), picture 1193 and the own face rectangle.
struct ComboLayout {
  std::optional<ChildBox> label, list, picture;
  bool labelHidden = false;
  ChildBox face;  // x, y, right, bottom when a picture is shown; else empty
};
ComboLayout LayOutCombo(int w, int h, int flags, bool hasLabel, int labelWidth, int pictureID, int pictureWidth,
                        int pictureHeight);

// The push-button control: label 8005, Set 1223, Clear 1224, bitmap button
// 1260, icon button 1261.
struct ButtonLayout {
  std::optional<ChildBox> label, set, clear, bitmap, icon;
  bool labelHidden = false, setShown = false, clearShown = false, bitmapShown = false;
};
ButtonLayout LayOutButton(int w, int h, int flags, bool hasLabel, int secondID, bool hasBitmap);

}  // namespace mapwipe
