// The axis scale of the keyframe graph and its rulers: a pixel range mapped
// to a value range, tidy tick steps, and the label rules of the time ruler
// (percent of the duration) and the value ruler.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fxgraph {

// Single-precision 0.1 and 0.2: slightly above the decimal values, so a
// multiple that should land exactly on the far end lies just beyond it.
constexpr double kStepF1 = 0.10000000149011612;
constexpr double kStepF2 = 0.20000000298023224;
// At most this many ticks come out of one scale, whatever its ends.
constexpr int kMaxTicks = 1000;

// Truncates a pixel position toward zero after holding it within the
// coordinates GDI takes (+-2^27); NaN gives the lower end.
int PixelOf(double p);

struct AxisScale {
  double ps = 0, pe = 0;  // pixels of the axis' start and end
  double vs = 0, ve = 0;  // values shown there; ve may be below vs
  double slope = 0;       // values per pixel; 0 when ps == pe

  void Set(double ps, double pe, double vs, double ve);
  // ps when ps == pe or the value ends are equal (no spread to map).
  double ValueToPixel(double v) const;
  double PixelToValue(double p) const;

  struct Ticks {
    int exponent = 0;
    double step = 0;  // scaled step; the value step is step x 10^exponent
    std::vector<double> pixels, values;
  };
  // Ticks for about n intervals; none for equal or non-finite ends.
  Ticks ComputeTicks(int n) const;
  Ticks GenerateTicks(double step, int exponent) const;
  // The value step of a tick list (step x 10^exponent).
  static double ValueStep(const Ticks& t);
};

int AxisExponent(double x);
double AxisNiceStep(int n, double a, double b);

// Labels and tick marks of a ruler, worked out before drawing.
struct RulerMark {
  int pos = 0;           // x (time ruler) or y (value ruler) of the tick
  bool half = false;     // a tick halfway between two labelled ones
  bool labelled = false; // whether the label is drawn
  std::string text;
  int labelX = 0, labelY = 0;
};

using TextWidth = std::function<int(const std::string&)>;

// "(span - reserve) / width" rounded up, as the rulers count their labels; 0 for a width of 0.
int RulerLabelCount(int span, int reserve, int width);

// Time ruler over client (left, top, right, bottom): ticks, percent labels
// and their places. `reserve` is the room kept free at the right end.
std::vector<RulerMark> TimeRulerMarks(double vmin, double vmax, int left, int right, int bottom, int textHeight,
                                      int reserve, int tickCount, const TextWidth& width);
// Value ruler: labels right-aligned 4 pixels from the right edge.
std::vector<RulerMark> ValueRulerMarks(double vmin, double vmax, int top, int right, int bottom, int textHeight,
                                       int tickCount, const TextWidth& width);
// The value ruler's label decimals for its range: 0, 1, 2 or 3.
int ValueLabelDecimals(double vmin, double vmax);

}  // namespace fxgraph
