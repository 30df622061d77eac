// The geometry and mouse and key rules of the slider widgets, apart from their
// windows: the jump track bar, the thumbwheel, the range slider and the X/Y
// pad. Scroll codes reported to the owner: 0 line down, 1 line up, 2 page
// down, 3 page up, 4 thumb position (end of a drag), 5 tracking, 8 end of scroll.
#pragma once

#include <cstdint>

namespace fxwidgets {

inline constexpr int kNoCode = -1;

// The jump track bar: the position under the pointer x for a thumb of width t.
int JumpPosition(int x, int thumbWidth, int channelLeft, int channelRight, int minimum, int maximum);
// wParam of its WM_HSCROLL: the code with the position in the high word.
inline uint32_t JumpScrollWord(int code, int position) {
  return static_cast<uint32_t>(code) | static_cast<uint32_t>(position) << 16;
}

struct Range {
  int minimum = 0, maximum = 100;
  int line = 1, page = 10;
};

// Thumbwheel: its own position within the track bar's range, optional limits.
class Thumbwheel {
 public:
  Range range;
  int tickSides = 0;  // bit 0 ticks above, bit 1 below
  int arrows = 1;

  int Pos() const { return position_; }
  void SetPos(int p);
  void SetMinLimit(int p, int on) { lower_ = p, lowerOn_ = on; }
  void SetMaxLimit(int p, int on) { upper_ = p, upperOn_ = on; }
  bool Dragging() const { return dragging_; }

  // Client size w x h. Returns the code to post (kNoCode for none); `startedDrag` when it captures.
  int Press(int x, int y, int w, int h, bool* startedDrag);
  int Move(int x, int w);
  int Release();
  void KillFocus() { dragStartX_ = 0, dragging_ = false; }
  enum Key { kPageUp, kPageDown, kLeft, kUp, kRight, kDown };
  int KeyDown(Key key);
  // Ridge offset o of the drawing for a channel of L pixels (L >= 4), in 0..L/4 - 1.
  int RidgeOffset(int channelLength) const;

 private:
  int StepDown(int size) const;  // a step toward the minimum, bounded by the lower limit
  int StepUp(int size) const;

  int dragStartX_ = 0, dragStartPosition_ = 0, position_ = 0;
  int lower_ = 0, upper_ = 0, lowerOn_ = 0, upperOn_ = 0;
  bool dragging_ = false;
};

// Range slider: one thumb over the selection with a grip at each end, arrow
// boxes and auto-repeat. `along` is x for a horizontal widget and y for a
// vertical one.
class RangeSlider {
 public:
  enum Mode { kNone = 0, kStartEdge = 1, kEndEdge = 2, kMove = 3, kLineDown = 5, kLineUp = 7, kPageDown = 9, kPageUp = 11 };
  static constexpr int kTimerID = 1;
  static constexpr int kTimerPeriodMs = 20;
  static constexpr int kRepeatDelay = 10;

  Range range;
  int selectionStart = 0, selectionEnd = 10;  // the minimum gap at first
  int minimumGap = 10;
  int vertical = 0;
  int arrows = 1;
  int tickSides = 0;

  struct Geometry {
    int channelStart, channelEnd;  // along
    int nearSide, farSide;         // across
    int length;                    // L; below 4 nothing is drawn or driven
    int thumbStart, thumbEnd;      // along
  };
  Geometry Layout(int width, int height) const;

  void SetSelection(int start, int end) { selectionStart = start, selectionEnd = end; }
  void GetSelectionReversed(int* a, int* b) const;
  void SetSelectionReversed(int a, int b) { SetSelection(range.maximum - b, range.maximum - a); }

  Mode DragMode() const { return mode_; }
  bool TimerRunning() const { return timer_; }
  // A left press at (x, y) on a w x h widget; returns the code to post.
  int Press(int x, int y, int w, int h);
  int Move(int x, int y, int w, int h);
  // A timer tick; returns the code to post. Without a repeating mode the timer stops.
  int Tick();
  int Release();
  void KillFocus() { dragStart_ = 0, mode_ = kNone; }
  enum Key { kPageUpKey, kPageDownKey, kEnd, kHome, kLeft, kUp, kRight, kDown };
  int KeyDown(Key key);

 private:
  int Step(Mode mode);  // one line or page step of a repeating mode
  int MoveBy(int delta, int code);
  void StartRepeat() { repeatDelay_ = kRepeatDelay, timer_ = true; }

  Mode mode_ = kNone;
  int dragStart_ = 0, dragStartSelStart_ = 0, dragStartSelEnd_ = 0;
  int repeatDelay_ = kRepeatDelay;
  bool timer_ = false;
};

// X/Y pad: offsets in -1..1 shown through the display curve f(v) = sign(v) |v|^e.
class OffsetPad {
 public:
  double exponent = 0.5;
  double X() const { return x_; }
  double Y() const { return y_; }
  void SetPos(double x, double y);  // held to -1..1
  double Curve(double v) const;
  double InverseCurve(double u) const;
  // The shadow's displacement on a w x h pad.
  void ShadowOffset(int w, int h, int* dx, int* dy) const;
  void Press(int px, int py);
  // A move while dragging (pointer px, py; Shift held): returns whether it applied.
  bool Move(int px, int py, bool shift, int w, int h);
  bool Release();
  bool Dragging() const { return dragging_; }

 private:
  double x_ = 0, y_ = 0, startX_ = 0, startY_ = 0;
  int startPX_ = 0, startPY_ = 0;
  bool dragging_ = false;
};

}  // namespace fxwidgets
