// The arithmetic of the adapter pages' controls and parameter panel: knob
// frames and drags, handle and slider positions, the number and point texts,
// typed values, and the bounds put on what a library describes.
#pragma once

#include <string>

namespace effecthost {

// Parameter kinds as the libraries describe them.
enum PanelKind : int { kPoint = 0, kMenu = 1, kNumber = 2, kColour = 3, kCheck = 4, kGroup = 5 };

constexpr int kKnobFrames = 45;
constexpr int kFirstControlId = 1000;
constexpr int kTitleId = 1994;
constexpr int kHelpId = 1990;
constexpr int kMaxEntries = 40;
constexpr int kMaxMenuItems = 10;
constexpr int kMaxDecimals = 6;

// The film-strip frame for a knob value; -1 for an unset (negative) value.
int KnobFrame(float value, int frames);
// A knob drag: 200 pixels of upward movement cover the whole range.
float KnobDrag(float start_value, int start_y, int y);
// A value kept within [0, 1]; NaN counts as 0.
float Unit(double v);

// The handle's offset from the inner rectangle's corner along one axis.
int HandleOffset(float value, int travel, int handle);
// The position along one axis of a handle dragged to `pointer` (grab and inner edge removed).
float HandleValue(int pointer, int grab, int inner, int travel, int handle);

// The slider thumb's left edge and the value a pointer at x gives.
int SliderThumbX(float value);
float SliderValue(int x, int grab_x);

// The longest leading decimal number of `text` (blanks skipped, sign, digits,
// point, exponent); 0 when there is none.
double ReadNumber(const char* text);

// The text of a number entry: min + knob x (max - min) with "%f", cut after
// `decimals` digits behind the point (before the point for 0).
std::string NumberText(float minimum, float maximum, float knob, int decimals);
// A typed number as a knob value: clamped to [0, 1]; 0 when min equals max.
float NumberFromText(float minimum, float maximum, const char* text);

// The point edits: x shows x x 200 - 100, y shows 100 - y x 200, "%.1f".
std::string PointXText(float x);
std::string PointYText(float y);
// A template page's edit: value x 100 with "%.1f".
std::string PercentText(float value);
float PointXFromText(const char* text);
float PointYFromText(const char* text);

// Bounds on a library's description.
int MenuItemCount(int described);
int Decimals(int described);
// How many control ids an entry of `kind` takes (a group only when framed).
int EntryIdCount(int kind, bool framed);
// Right edge and bottom of an entry's controls, relative to its (x, y).
struct Extent {
  int right, bottom;
};
Extent EntryExtent(int kind, int width, int height);

// The help button's left edge in the header row.
int HelpButtonX(int x0, int panel_width, int title_width);

}  // namespace effecthost
