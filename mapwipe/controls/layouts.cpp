/*
 * Computes child rectangles for the option, combo and button controls from their size, flag bits
 * and content, without touching a window. Each layout function picks one arrangement and fills in
 * the boxes it places; the boxes left empty tell the caller to leave those children alone.
 */
#include "mapwipe/controls/layouts.h"

namespace mapwipe {

OptionLayout LayOutOption(int w, int h, int flags, bool hasLabel, bool hasPictures) {
  OptionLayout r;
  r.pictureShown = hasPictures;
  if (!hasLabel) {
    r.labelHidden = true;
    r.check = r.picture = ChildBox{0, 0, w, h};
  } else if (flags & 2) {
    const int t = h / 2;
    if (flags & 1) {
      r.check = r.picture = ChildBox{0, 0, w, h};
      r.label = ChildBox{0, t, w, t};
    } else {
      r.label = ChildBox{0, 0, w, t};
      r.check = r.picture = ChildBox{0, t, w, h + 128};
    }
  } else if (w > 16) {
    // With a label and a width of 16 or less, no box is set here, as the label would have no room
    // beside the 16-pixel box.
    if (flags & 1) {
      r.check = r.picture = ChildBox{0, 0, 16, 16};
      r.label = ChildBox{16, 0, w - 16, h};
    } else {
      r.label = ChildBox{0, 0, w - 16, h};
      r.check = r.picture = ChildBox{w - 16, 0, 16, 16};
    }
  }
  // Comes last because it overrides the check box position chosen above, moving it just outside
  // the client area.
  if (hasPictures) r.check = ChildBox{w, h, 1, 1};
  return r;
}

std::optional<int> MenuButtonCaptionX(const CaptionRect& r, int textWidth) {
  if (!r.left && !r.top && !r.right && !r.bottom) return std::nullopt;
  // A right value of 100 and a text width of 40 give x 58.
  return r.right - textWidth - 2;
}

ComboLayout LayOutCombo(int w, int h, int flags, bool hasLabel, int labelWidth, int pictureID, int pictureWidth,
                        int pictureHeight) {
  ComboLayout r;
  const int listH = h + 128;
  if (pictureID) {
    r.labelHidden = true;
    r.picture = ChildBox{14, 0, pictureWidth, pictureHeight};
    r.list = ChildBox{pictureWidth + 14, 0, w - pictureWidth - 14, listH};
    // The last two values are right and bottom edges, not a size: with w 200 and pictureWidth 20
    // the face spans x 35 to 196.
    r.face = ChildBox{pictureWidth + 15, 0, w - 4, h};
  } else if (hasLabel && (flags & 2)) {
    const int half = h / 2;
    if (flags & 1) {
      r.list = ChildBox{0, 0, w, listH};
      r.label = ChildBox{0, half, w, half};
    } else {
      r.label = ChildBox{0, 0, w, half};
      r.list = ChildBox{0, half, w, listH};
    }
  } else if (hasLabel) {
    int c = labelWidth;
    // In a control 120 wide, a label width of 0 becomes 60 and one of 150 becomes 118, leaving the
    // list 2 pixels.
    if (c <= 0) c = w / 2;
    if (c >= w) c = w - 2;
    if (flags & 1) {
      r.list = ChildBox{0, 0, w - c, listH};
      r.label = ChildBox{w - c, 0, c, h};
    } else {
      r.label = ChildBox{0, 0, c, h};
      r.list = ChildBox{c, 0, w - c, listH};
    }
  } else {
    r.labelHidden = true;
    r.list = ChildBox{0, 0, w, listH};
  }
  return r;
}

ButtonLayout LayOutButton(int w, int h, int flags, bool hasLabel, int secondID, bool hasBitmap) {
  ButtonLayout r;
  // A second ID takes precedence over the flags: Set and Clear share the lower half, side by side.
  if (hasLabel && secondID) {
    r.label = ChildBox{0, 0, w, h / 2};
    r.set = ChildBox{0, h / 2, 48, h / 2};
    r.clear = ChildBox{48, h / 2, 48, h / 2};
    r.setShown = r.clearShown = true;
  } else if (hasLabel && !(flags & 2)) {
    if (w <= 16) return r;
    if (flags & 1) {
      r.set = ChildBox{0, 0, 16, 16};
      r.label = ChildBox{16, 0, w - 16, h};
    } else {
      r.label = ChildBox{0, 0, w - 16, h};
      r.set = ChildBox{w - 16, 0, 16, 16};
    }
  } else if (hasLabel && !(flags & 1)) {
    r.label = ChildBox{0, 0, w, h / 2};
    r.set = ChildBox{0, h / 2, w, h + 128};
  } else if (hasLabel) {
    r.set = ChildBox{0, 0, w, h};
    r.label = ChildBox{0, h / 2, w, h / 2};
  } else {
    r.labelHidden = true;
    // The three buttons share one box, and hasBitmap decides whether Set or the bitmap button is
    // shown in it.
    r.set = r.bitmap = r.icon = ChildBox{0, 0, w, h};
    r.setShown = !hasBitmap;
    r.bitmapShown = hasBitmap;
  }
  return r;
}

}  // namespace mapwipe
