// The property page's arithmetic: sliders, keys, the blur link, the
// letterbox colour area and the edit boxes' texts.
#pragma once

#include <string>

namespace singlefx {

// A slider's value from the pointer: (x - left) / (right - left) of the span
// lo..hi, clamped to [lo, hi]; an empty rectangle gives lo.
double SliderValue(int x, int left, int right, double lo, double hi);
// The value's place on [lo, hi] as a percentage (the ratio slider's 1.33 to 3.00 too).
double SliderPercent(double value, double lo, double hi);
// Columns of the filled bitmap: trunc(width x percent / 100), within [0, width].
int SliderFill(int width, double percent);
// A stored value as the page shows it: clamped to [lo, hi], NaN as lo.
double PageValue(double value, double lo, double hi);

// The step of a key-down (Page Up +10, Page Down -10, Left and Down -1, Up
// and Right +1); 0 for any other key.
int KeyStep(unsigned virtual_key);
// value + step clamped to [0, 100].
double StepValue(double value, int step);

// The linked blur sizes: `dragged` takes `value` (clamped) and its change is
// added to the two others, each clamped to [0, 100].
void MoveLinked(double& dragged, double& other1, double& other2, double value);

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};

// What a pointer at d pixels from the colour area's left edge does, given
// the drag mode (4 the strip, 5 the dropper) and whether it is a press.
enum class ColorAction { None, Dialog, Dropper, Strip, ScreenPixel };
ColorAction ColorActionAt(int d, int mode, bool press);
// The strip's colour at (d, y) of an area w x h: the hue and lightness
// scales from d 65 on, the grey (L, L, L) before it.
Rgb StripColor(int d, int y, int w, int h);
// Where the cross marks a colour on the strip.
struct Marker {
  int x, y;
};
Marker StripMarker(const Rgb& c, int w, int h);

// Four significant digits.
std::string FormatValue(double value);
// Three significant digits, at least one decimal, then ":1" (2 gives "2.0:1").
std::string FormatRatio(double ratio);

}  // namespace singlefx
