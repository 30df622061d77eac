// The random motion: a smooth curve through random knots, read at the
// frame's time, drives a flicker, a shake, a swing or a pulsing blur.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dxtplugins/singlefx/image_buffer.h"

namespace singlefx {

// The stored property record: 40 bytes, little-endian.
struct tRANDOMPROPS {
  double amount;       // 0..100
  double probability;  // 0..100: percent chance a knot leaves 0
  double speed;        // 0..100: max(25 speed, 4) knots over 3000 samples
  int32_t seed;
  int32_t style;  // 0 gamma, 1 x, 2 y, 3 x and y, 4 rotation, 5 blur; others change nothing
  int32_t renderSettings;
  int32_t padding;
};
static_assert(sizeof(tRANDOMPROPS) == 40);
static_assert(offsetof(tRANDOMPROPS, seed) == 24 && offsetof(tRANDOMPROPS, renderSettings) == 32);

constexpr int kRandomPresetCount = 7;
extern const tRANDOMPROPS kRandomPresets[kRandomPresetCount];
extern const char* const kRandomPresetNames[kRandomPresetCount];

void InterpolateRandom(tRANDOMPROPS& out, const tRANDOMPROPS& a, const tRANDOMPROPS& b, double t);
// The doubles in 0..100 (a larger speed would ask for millions of knots),
// NaN and infinities as the default preset's.
tRANDOMPROPS SanitizeRandom(const tRANDOMPROPS& stored);

// Not-a-knot cubic spline through n knots, sampled at whole positions.
class CCubicSpline {
 public:
  explicit CCubicSpline(int knots);
  void SetKnotX(int index, double value, double low, double high);
  void SetKnotY(int index, double value, double low, double high);
  // Results at first, first + 1, ..., first + count - 1, clamped to [low, high].
  void Sample(int count, int first, double low, double high);
  // The result at a position, 0 outside the samples.
  double GetSample(int position) const;
  int knots() const { return n_; }
  double knot_x(int i) const { return x_[i]; }
  double knot_y(int i) const { return y_[i]; }

  static void SolveTridiagonal(const std::vector<double>& lower, const std::vector<double>& diagonal,
                               const std::vector<double>& upper, std::vector<double>& rhs);

 private:
  std::vector<double> ComputeSlopes() const;
  void Evaluate();

  int n_;
  std::vector<double> x_, y_;
  int first_ = 0;
  std::vector<double> positions_, results_;
};

// The curve of a record at position 0..2999 of its 3000 samples (-100..100).
CCubicSpline MotionCurve(const tRANDOMPROPS& props);
// Position on the curve of a frame time in 100-ns units: wraps every 100 s; negative gives 0.
double MotionPosition(int64_t time_100ns);

// The style step on the frame loaded into `buffer`, at the frame's time.
void RenderRandom(CImageBuffer& buffer, const tRANDOMPROPS& props, int64_t time_100ns);
std::string RandomSettingsText(const tRANDOMPROPS& props);

}  // namespace singlefx
