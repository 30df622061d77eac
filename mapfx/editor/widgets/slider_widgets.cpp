/*
 * Turns pointer, key and timer input into positions and scroll codes for four slider widgets.
 * Press picks what is driven, Move follows the pointer and Release ends it; kNoCode means there is
 * nothing to report. The thumbwheel, the range slider's middle drag and the pad work from values
 * saved at the press, so rounding does not add up over many moves. The range slider also steps on
 * timer ticks while an arrow or the channel is held. Sizes are passed in on each call, and
 * products of positions and pixels are taken in 64 bits.
 */
#include "mapfx/editor/widgets/slider_widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fxwidgets {

// Centres the thumb on the pointer. With a thumb of 10, a channel of 0..110 and a range of 0..100,
// x = 55 gives xs = 50 over a span of 100, so position 50.
int JumpPosition(int x, int thumbWidth, int channelLeft, int channelRight, int minimum, int maximum) {
  const int xs = x - thumbWidth / 2;
  if (xs < channelLeft) return minimum;
  if (xs >= channelRight) return maximum;
  const int span = channelRight - channelLeft - thumbWidth;
  if (span <= 0) return maximum;
  // The track bar keeps the position within its range.
  const int64_t p = static_cast<int64_t>(maximum - minimum) * (xs - channelLeft) / span;
  // Within the last thumb width the quotient passes the maximum: xs = 105 in the example above
  // gives 105, held to 100.
  return static_cast<int>(std::clamp<int64_t>(p, minimum, maximum));
}

// Only limits that are switched on hold the position; the range does not. If the two limits cross,
// the upper one wins.
void Thumbwheel::SetPos(int p) {
  if (lowerOn_ && p < lower_) p = lower_;
  if (upperOn_ && p > upper_) p = upper_;
  position_ = p;
}

// At position 5 with a lower limit of 3, a step of 10 shrinks to 2. At or below the limit the
// result is zero or negative, so callers move only when it is positive.
int Thumbwheel::StepDown(int size) const {
  int step = size;
  if (lowerOn_ && position_ - step < lower_) step = position_ - lower_;
  return step;
}

int Thumbwheel::StepUp(int size) const {
  int step = size;
  if (upperOn_ && position_ + step > upper_) step = upper_ - position_;
  return step;
}

int Thumbwheel::Press(int x, int y, int w, int h, bool* startedDrag) {
  *startedDrag = false;
  if (dragging_) return kNoCode;
  // A side with ticks gives up a quarter of the height: with h = 40 and ticks above, presses count
  // from y = 11.
  const int top = (tickSides & 1) ? h / 4 : 2;
  const int bottom = (tickSides & 2) ? 3 * h / 4 : h - 2;
  if (!(y > top && y < bottom)) return kNoCode;
  const int margin = arrows ? 12 : 2;
  if (x >= margin && x < w - margin) {
    dragging_ = true;
    dragStartX_ = x;
    dragStartPosition_ = position_;
    *startedDrag = true;
  }
  int code = kNoCode;
  if (arrows && x >= 2 && x < 14) {
    const int step = StepDown(range.line);
    if (step > 0) position_ -= step, code = 0;
  } else if (arrows && x > w - 14 && x < w - 2) {
    const int step = StepUp(range.line);
    if (step > 0) position_ += step, code = 1;
  }
  return code;
}

int Thumbwheel::Move(int x, int w) {
  if (!dragging_) return kNoCode;
  const int d = arrows ? w - 28 : w - 8;
  if (d <= 0) return kNoCode;
  // The drawn width stands for the whole range: with arrows, w = 228 leaves 200 pixels for the 101
  // positions of 0..100, so a drag of 50 pixels adds 25.
  const int64_t delta = static_cast<int64_t>(range.maximum - range.minimum + 1) * (x - dragStartX_) / d;
  int64_t p = dragStartPosition_ + delta;
  if (lowerOn_ && p < lower_) p = lower_;
  if (upperOn_ && p > upper_) p = upper_;
  p = std::clamp<int64_t>(p, INT32_MIN, INT32_MAX);
  if (p == position_) return kNoCode;
  position_ = static_cast<int>(p);
  return 5;
}

int Thumbwheel::Release() {
  dragStartX_ = 0;
  // After KillFocus the drag is already over, so the late button release reports nothing.
  if (!dragging_) return kNoCode;
  dragging_ = false;
  return 4;
}

int Thumbwheel::KeyDown(Key key) {
  const bool down = key == kPageUp || key == kLeft || key == kUp;
  const bool page = key == kPageUp || key == kPageDown;
  const int size = page ? range.page : range.line;
  const int step = down ? StepDown(size) : StepUp(size);
  if (step <= 0) return kNoCode;
  position_ += down ? -step : step;
  return page ? (down ? 2 : 3) : (down ? 0 : 1);
}

// The ridges repeat every quarter channel. Over 100 pixels and a range of 0..99, position 30 gives
// 30 % 25 = 5; position -10 leaves -10, which is raised to 15.
int Thumbwheel::RidgeOffset(int channelLength) const {
  const int q = channelLength / 4;
  const int64_t span = static_cast<int64_t>(range.maximum) - range.minimum + 1;
  if (q <= 0 || span <= 0) return 0;
  int o = static_cast<int>(static_cast<int64_t>(position_) * channelLength / span % q);
  return o < 0 ? o + q : o;
}

RangeSlider::Geometry RangeSlider::Layout(int width, int height) const {
  const int along = vertical ? height : width;
  const int across = vertical ? width : height;
  Geometry g{};
  g.channelStart = arrows ? 14 : 2;
  g.channelEnd = arrows ? along - 14 : along - 2;
  g.nearSide = (tickSides & 1) ? across / 4 : 2;
  g.farSide = (tickSides & 2) ? 3 * across / 4 : across - 2;
  // Holds back 28 pixels so that the thumb keeps room for its grips even when the selection is
  // empty. At 256 pixels with arrows the length is 200; in a range of 0..100 the selection 20..60
  // puts the thumb at 56..161.
  g.length = g.channelEnd - g.channelStart - 28;
  const int64_t r = static_cast<int64_t>(range.maximum) - range.minimum;
  const int64_t s = r > 0 ? static_cast<int64_t>(selectionStart - range.minimum) * g.length / r : 0;
  const int64_t e = r > 0 ? static_cast<int64_t>(selectionEnd - range.minimum) * g.length / r : 0;
  g.thumbStart = g.channelStart + 2 + static_cast<int>(s);
  g.thumbEnd = g.channelStart + 27 + static_cast<int>(e);
  return g;
}

void RangeSlider::GetSelectionReversed(int* a, int* b) const {
  *a = range.maximum - selectionEnd;
  *b = range.maximum - selectionStart;
}

// Shifts both ends alike, so the selection keeps its width. It checks no bounds; callers limit the
// delta first.
int RangeSlider::MoveBy(int delta, int code) {
  if (delta == 0) return kNoCode;
  selectionStart += delta;
  selectionEnd += delta;
  return code;
}

int RangeSlider::Step(Mode mode) {
  switch (mode) {
    // The step is cut to the room left, and the outer max keeps a selection already past the edge
    // from jumping the other way.
    case kLineDown: return MoveBy(-std::max(0, std::min(range.line, selectionStart - range.minimum)), 0);
    case kLineUp: return MoveBy(std::max(0, std::min(range.line, range.maximum - selectionEnd)), 1);
    case kPageDown: return MoveBy(-std::max(0, std::min(range.page, selectionStart - range.minimum)), 2);
    case kPageUp: return MoveBy(std::max(0, std::min(range.page, range.maximum - selectionEnd)), 3);
    default: return kNoCode;
  }
}

int RangeSlider::Press(int x, int y, int w, int h) {
  timer_ = false;
  if (mode_ != kNone) return kNoCode;
  const Geometry g = Layout(w, h);
  if (g.length < 4) return kNoCode;
  const int a = vertical ? y : x;
  const int c = vertical ? x : y;
  if (!(c > g.nearSide + 2 && c < g.farSide - 2)) return kNoCode;
  Mode mode = kNone;
  if (a >= g.thumbStart && a < g.thumbStart + 8) {
    mode = kStartEdge;
  } else if (a >= g.thumbEnd - 8 && a < g.thumbEnd) {
    mode = kEndEdge;
  } else if (a >= g.thumbStart + 8 && a < g.thumbEnd - 8) {
    // Only this drag saves its start; the edge drags compute the end from the pointer's place in
    // the channel.
    mode = kMove;
    dragStart_ = a;
    dragStartSelStart_ = selectionStart;
    dragStartSelEnd_ = selectionEnd;
  } else if (a > g.channelStart && a < g.thumbStart) {
    mode = kPageDown;
  } else if (a >= g.thumbEnd && a < g.channelEnd) {
    mode = kPageUp;
  } else if (arrows && a >= 2 && a < g.channelStart) {
    mode = kLineDown;
  } else if (arrows && a > g.channelEnd && a < g.channelEnd + 12) {
    mode = kLineUp;
  }
  mode_ = mode;
  // Relies on the order of the Mode values: those from kLineDown up repeat, the drags lie below. A
  // repeating mode makes its first step at once.
  if (mode < kLineDown) return kNoCode;
  StartRepeat();
  return Step(mode);
}

int RangeSlider::Tick() {
  // KillFocus clears the mode but not the timer flag, so the next tick stops it here. A tick
  // during a drag would end the drag as well.
  if (mode_ < kLineDown || !timer_) {
    timer_ = false;
    mode_ = kNone;
    return kNoCode;
  }
  // Ten ticks are swallowed after the press, so the second step comes on the eleventh, about 220
  // ms later at the 20 ms period.
  if (repeatDelay_ > 0) {
    --repeatDelay_;
    return kNoCode;
  }
  return Step(mode_);
}

int RangeSlider::Move(int x, int y, int w, int h) {
  const Geometry g = Layout(w, h);
  if (g.length < 4) return kNoCode;
  const int a = vertical ? y : x;
  const int64_t r = static_cast<int64_t>(range.maximum) - range.minimum;
  switch (mode_) {
    case kStartEdge: {
      // Undoes Layout's placement of the thumb's start: in its example a pointer at 56 gives (56 -
      // 14 - 2) * 100 / 200 = 20.
      const int64_t offset = std::clamp<int64_t>((a - g.channelStart - 2) * r / g.length, 0, r);
      const int start = std::min<int64_t>(range.minimum + offset, static_cast<int64_t>(selectionEnd) - minimumGap);
      if (start == selectionStart) return kNoCode;
      SetSelection(start, selectionEnd);
      return 5;
    }
    case kEndEdge: {
      // Needs no lower bound, since the minimum gap on the next line replaces an offset that is
      // too small.
      const int64_t offset = std::min<int64_t>((a - g.channelStart - 27) * r / g.length, r);
      const int end = std::max<int64_t>(range.minimum + offset, static_cast<int64_t>(selectionStart) + minimumGap);
      if (end == selectionEnd) return kNoCode;
      SetSelection(selectionStart, end);
      return 5;
    }
    case kMove: {
      int64_t delta = (a - dragStart_) * r / g.length;
      // The delta is limited rather than each end, which keeps the width: 20..60 dragged by 50 in
      // a range of 0..100 moves by 40 to 60..100.
      if (dragStartSelStart_ + delta < range.minimum) delta = range.minimum - dragStartSelStart_;
      if (dragStartSelEnd_ + delta > range.maximum) delta = range.maximum - dragStartSelEnd_;
      const int start = static_cast<int>(dragStartSelStart_ + delta), end = static_cast<int>(dragStartSelEnd_ + delta);
      if (start == selectionStart && end == selectionEnd) return kNoCode;
      SetSelection(start, end);
      return 5;
    }
    default: return kNoCode;
  }
}

int RangeSlider::Release() {
  dragStart_ = 0;
  timer_ = false;
  // Code 4 also ends a held arrow or channel press, not only a drag.
  if (mode_ == kNone) return kNoCode;
  mode_ = kNone;
  return 4;
}

int RangeSlider::KeyDown(Key key) {
  switch (key) {
    // The key names run against the modes: Page Up lowers the values and Page Down raises them.
    case kPageUpKey: return Step(kPageDown);
    case kPageDownKey: return Step(kPageUp);
    case kEnd: return MoveBy(range.maximum - selectionEnd, 4);
    case kHome: return MoveBy(range.minimum - selectionStart, 4);
    case kLeft: case kUp: return Step(kLineDown);
    case kRight: case kDown: return Step(kLineUp);
  }
  return kNoCode;
}

void OffsetPad::SetPos(double x, double y) {
  // Written as !(v >= -1) so that a NaN becomes -1 instead of passing through.
  auto hold = [](double v) { return v > 1 ? 1.0 : !(v >= -1) ? -1.0 : v; };
  x_ = hold(x);
  y_ = hold(y);
}

double OffsetPad::Curve(double v) const {
  // Zero is returned early because a zero or negative exponent would turn it into 1 or infinity.
  if (v == 0) return 0;
  return std::copysign(std::pow(std::fabs(v), exponent), v);
}

double OffsetPad::InverseCurve(double u) const {
  if (u == 0 || exponent == 0) return 0;
  return std::copysign(std::pow(std::fabs(u), 1 / exponent), u);
}

void OffsetPad::ShadowOffset(int w, int h, int* dx, int* dy) const {
  *dx = static_cast<int>(Curve(x_) * (w / 4));
  *dy = static_cast<int>(Curve(y_) * (h / 4));
}

void OffsetPad::Press(int px, int py) {
  startX_ = x_;
  startY_ = y_;
  startPX_ = px;
  startPY_ = py;
  dragging_ = true;
}

// Adds the pointer's travel to the displayed offset and maps the sum back, so the shadow keeps
// pace with the pointer. With exponent 0.5 and w = 200, 25 pixels from the centre show as 0.5 and
// store 0.25.
bool OffsetPad::Move(int px, int py, bool shift, int w, int h) {
  if (!dragging_ || w <= 0 || h <= 0) return false;
  int ddx = px - startPX_, ddy = py - startPY_;
  // Shift keeps the axis with the larger travel; on a tie the horizontal one stays.
  if (shift) (std::abs(ddx) < std::abs(ddy) ? ddx : ddy) = 0;
  SetPos(InverseCurve(Curve(startX_) + ddx / (w * 0.25)), InverseCurve(Curve(startY_) + ddy / (h * 0.25)));
  return true;
}

bool OffsetPad::Release() {
  startX_ = startY_ = 0;
  const bool was = dragging_;
  dragging_ = false;
  return was;
}

}  // namespace fxwidgets
