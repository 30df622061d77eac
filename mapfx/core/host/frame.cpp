/*
 * Translates the host's field flags into view flags and picks one field's rows out of a buffer
 * through start pointer, height and stride alone, without copying pixels.
 */
#include "mapfx/core/host/frame.h"

void FxFieldViewFlags(int F, int lowerFieldFirst, int O, int& V, int& frame) {
  int m = F & 3;
  if (m == 3) {
    V = F;
  } else {
    // Swaps the frames of a pair: 6 becomes 7 and 7 becomes 6.
    if (O & FxFieldSwapOrder) frame ^= 1;
    if (!(O & FxFieldAware))
      V = 1;
    else if (O & FxFieldRenderOther)
      V = (m == 1) ? 2 : 1;
    else
      V = F;
  }
  V |= F & FxFrame16Bit;
  if (lowerFieldFirst) V |= FxFrameLowerFirst;
}

bool CFxFrame::Init(int width, int height, int stride, void* pixels, int flags) {
  width_ = width;
  height_ = height;
  stride_ = stride;
  pixels_ = static_cast<uint8_t*>(pixels);
  flags_ = flags;
  return true;
}

bool CFxFrame::IsValid(int mode) const {
  // Every bit of mode must be set in flags_: a whole-frame buffer (3) serves mode 1, a buffer of
  // field 1 refuses mode 2.
  return width_ > 0 && height_ > 0 && stride_ > 0 && pixels_ && (mode & flags_) == mode;
}

bool CFxFrame::GetFieldView(int mode, int& width, int& height, int& stride, uint8_t*& firstRow) const {
  if (!IsValid(mode)) return false;
  int m = mode & 3, f = flags_ & 3;
  if (m == 3) {
    width = width_;
    height = height_;
    stride = stride_;
    firstRow = pixels_;
    return true;
  }
  if (f == m) {
    width = width_;
    height = height_ / 2;
    stride = stride_;
    firstRow = pixels_;
  } else if (f == 3 && (m == 1 || m == 2)) {
    // Field rows alternate, so the stride doubles and one field starts a row down. Halving drops
    // an odd last row: 5 rows give 2.
    bool lower = IsLowerFieldFirst();
    width = width_;
    height = height_ / 2;
    stride = stride_ * 2;
    firstRow = ((!lower && m == 2) || (lower && m == 1)) ? pixels_ + stride_ : pixels_;
  }
  return false;
}
