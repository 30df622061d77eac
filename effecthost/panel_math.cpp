/*
 * Converts between control values in 0..1 and what a page shows: film-strip frames, pixel
 * positions and edit texts. Drags and typed texts come back through Unit, which bounds them, and
 * typed texts first pass ReadNumber. The remaining functions limit what a library describes and
 * give the panel layout its id counts and sizes.
 */
#include "effecthost/panel_math.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace effecthost {

int KnobFrame(float value, int frames) {
  // The negated test also sends NaN to -1. With 45 frames, 0.5 gives frame 22, and 1.0 would give
  // 45 but is held to 44.
  if (!(value >= 0) || frames <= 0) return -1;
  return std::min(static_cast<int>(value * static_cast<float>(frames)), frames - 1);
}

float Unit(double v) {
  if (!(v > 0)) return 0;
  return v >= 1 ? 1.0f : static_cast<float>(v);
}

float KnobDrag(float start_value, int start_y, int y) {
  // Screen y grows downward, so start minus current is positive when moving up: 50 pixels up from
  // 0.5 gives 0.75.
  return Unit(start_value + static_cast<double>(start_y - y) / 200.0);
}

int HandleOffset(float value, int travel, int handle) {
  return static_cast<int>(value * static_cast<float>(travel - handle));
}

float HandleValue(int pointer, int grab, int inner, int travel, int handle) {
  const int span = travel - handle;
  // A handle that fills its travel has nowhere to move, and the division below needs a positive
  // span.
  if (span <= 0) return 0;
  return Unit(static_cast<double>(pointer - grab - inner) / span);
}

int SliderThumbX(float value) { return static_cast<int>(value * 84.0f + 0.5f); }
float SliderValue(int x, int grab_x) { return Unit(static_cast<double>(x - grab_x) / 84.0); }

double ReadNumber(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  // Only characters checked here reach strtod, so "inf" and "nan" read as 0, and "0x10" stops
  // after its first 0.
  std::string number;
  if (*p == '+' || *p == '-') number += *p++;
  size_t digits = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) number += *p++, ++digits;
  if (*p == '.') {
    number += *p++;
    while (std::isdigit(static_cast<unsigned char>(*p))) number += *p++, ++digits;
  }
  if (digits == 0) return 0;
  if ((*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    std::string exponent = "e";
    if (*q == '+' || *q == '-') exponent += *q++;
    // An "e" without a digit after it is left out: "2em" reads as 2.
    if (std::isdigit(static_cast<unsigned char>(*q))) {
      while (std::isdigit(static_cast<unsigned char>(*q)) && exponent.size() < 8) exponent += *q++;
      number += exponent;
    }
  }
  const double v = std::strtod(number.c_str(), nullptr);
  return std::isfinite(v) ? v : 0;
}

std::string NumberText(float minimum, float maximum, float knob, int decimals) {
  char text[64];
  const double v = static_cast<double>(minimum) + static_cast<double>(knob) * (static_cast<double>(maximum) - minimum);
  // The bound also keeps the "%f" text well inside the 64-byte buffer.
  if (!std::isfinite(v) || std::fabs(v) > 1e15) return "0";
  std::snprintf(text, sizeof text, "%f", v);
  std::string s = text;
  const size_t point = s.find('.');
  if (point == std::string::npos) return s;
  const int keep = Decimals(decimals);
  // Digits are cut, not rounded: 12.789 with one decimal shows 12.7.
  return keep == 0 ? s.substr(0, point) : s.substr(0, std::min(s.size(), point + 1 + static_cast<size_t>(keep)));
}

float NumberFromText(float minimum, float maximum, const char* text) {
  if (!(maximum != minimum)) return 0;
  // A reversed range works too: from 10 to 0, "7.5" gives -2.5 / -10 = 0.25.
  return Unit((ReadNumber(text) - minimum) / (static_cast<double>(maximum) - minimum));
}

namespace {
std::string OneDecimal(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}
}  // namespace

std::string PointXText(float x) { return OneDecimal(static_cast<double>(x) * 200 - 100); }
std::string PointYText(float y) { return OneDecimal(100 - static_cast<double>(y) * 200); }
std::string PercentText(float value) { return OneDecimal(static_cast<double>(value) * 100); }
float PointXFromText(const char* text) { return Unit((ReadNumber(text) + 100) / 200); }
// The y axis is turned over, so "50" gives 0.25 here but 0.75 for x.
float PointYFromText(const char* text) { return Unit((100 - ReadNumber(text)) / 200); }

int MenuItemCount(int described) { return std::clamp(described, 0, kMaxMenuItems); }
// Six is also the number of digits "%f" prints, so NumberText never has to pad.
int Decimals(int described) { return std::clamp(described, 0, kMaxDecimals); }

int EntryIdCount(int kind, bool framed) {
  switch (kind) {
    case kPoint: return 3;
    case kMenu: return 1;
    case kNumber: return 2;
    case kColour: return 2;
    case kCheck: return 1;
    case kGroup: return framed ? 1 : 0;
    default: return 0;
  }
}

Extent EntryExtent(int kind, int width, int height) {
  switch (kind) {
    case kPoint: return {180, 110};
    case kMenu: return {width, 38};
    case kNumber: return {48, 90};
    case kColour: return {48, 90};
    case kCheck: return {width, 17};
    case kGroup: return {width, height};
    default: return {0, 0};
  }
}

int HelpButtonX(int x0, int panel_width, int title_width) {
  // A long title pushes the button right: with x0 10, panel 200 and title 180, the edge is 228
  // rather than 210, so the button starts at 200.
  const int with_title = title_width > 0 ? x0 + title_width + 10 + 28 : 0;
  return std::max(x0 + panel_width, with_title) - 28;
}

}  // namespace effecthost
