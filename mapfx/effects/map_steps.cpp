/*
 * Builds gray work images and the tables applied to them. The table builders only fill
 * caller-owned arrays, of kCurveSize or 256 entries, and LookUp or LookUp8 then puts such a table
 * through an image in place. The image steps overwrite what they are given, so a map needed again
 * has to be copied with CopyOf first.
 */
#include "mapfx/effects/map_steps.h"

#include <cmath>

#include "mapfx/core/kernels/mix.h"
#include "mapfx/core/kernels/procedural.h"

namespace fxeffects {
namespace {

constexpr double kLevelScale = 0.0002442002442002442;  // 1 / 4095

template <typename T>
T* Row0(const CFxImage& image) {
  return reinterpret_cast<T*>(image.GetFirstRow());
}

// 1234 x i in 32 bits, i the whole part of n held to the int range.
int NoiseSeed(double whole) {
  // The product is taken unsigned, so a large n wraps instead of overflowing a signed int; the
  // step through int64 keeps a negative n defined.
  return static_cast<int>(1234u * static_cast<uint32_t>(static_cast<int64_t>(whole)));
}

}  // namespace

void CopyOf(CFxImage& to, CFxImage& from) {
  to.CopyFormat(&from);
  to.SetSource(&from);
  to.CopyPixels();
}

void LookUp(CFxImage& image, const uint16_t* table) {
  if (!image.GetFirstRow() || image.GetDepth() != 16) return;
  WrapLookup16(image.GetWidth(), image.GetRows(), image.GetRowStep(), Row0<uint16_t>(image), image.GetRowStep(),
               Row0<uint16_t>(image), table, 0, 4095);
}

void LookUp8(CFxImage& image, const uint8_t* table) {
  if (!image.GetFirstRow() || image.GetDepth() != 8) return;
  Lookup8(image.GetWidth(), image.GetRows(), image.GetRowStep(), Row0<uint8_t>(image), image.GetRowStep(),
          Row0<uint8_t>(image), table);
}

void BlurMap(CFxImage& image, double sx, double sy, double soft) {
  const float rows = static_cast<float>(sx * soft / 3), columns = static_cast<float>(sy * soft / 3);
  const float rowSizes[4] = {rows, rows, rows, rows}, columnSizes[4] = {columns, columns, columns, columns};
  image.GaussianBlurRows(rowSizes, 1.0f);
  image.GaussianBlurColumns(columnSizes, 1.0f);
}

// Each call overwrites its own image, so x and y must be separate images.
void GradientVectors(CFxImage& x, CFxImage& y, double sx, double sy) {
  x.DirectionalGradientGrid(static_cast<float>(sx / 3), 0.0f, 1);
  y.DirectionalGradientGrid(static_cast<float>(sy / 3), 0.25f, 1);
}

void BuildStrengthCurve(uint16_t* curve, double progress, double spread, double ramp, double rise, double fall) {
  BuildSoftnessCurve(progress, spread, spread, curve);
  for (int i = 0; i < kCurveSize; ++i) {
    const int e = curve[i];
    if (e == 0 || e >= 4095) {
      curve[i] = 0;
      continue;
    }
    const double x = e * kLevelScale;
    // Here e is 1..4094, so x lies strictly between 0 and 1, and a ramp of 0 or 1 never reaches
    // the branch that would divide by zero. With ramp 0.5 and rise 0.5 the exponent is 1, and
    // level 1024 comes out near 2048.
    const double s =
        x < ramp ? std::pow(x / ramp, rise * 1.5 + 0.25) : std::pow((1 - x) / (1 - ramp), fall * 1.5 + 0.25);
    curve[i] = static_cast<uint16_t>(static_cast<int>(s * 4095));
  }
}

bool AnimatedNoise(CFxImage& t, int width, int rows, int frames, double motion, bool field) {
  t.Create(width, rows, CFxImage::Gray, 0, 8);
  if (!t.Fill(0)) return false;
  double n = frames * motion * 0.01;
  if (field) n *= 0.5;
  if (!(n > -2147483647.0)) n = 0;  // NaN and the far negative side
  if (n > 2147483646.0) n = 2147483646.0;
  const double whole = std::trunc(n), fraction = n - whole;
  t.AddNoise(1, NoiseSeed(whole), 0, 255);
  if (n > 0.001) {
    CFxImage t2;
    t2.Create(width, rows, CFxImage::Gray, 0, 8);
    // Without the second field the noise still stands, unmixed, so this counts as success.
    if (!t2.Fill(0)) return true;
    t2.AddNoise(1, NoiseSeed(whole + 1), 0, 255);
    // The weights are square roots, so their squares sum to about one and the grain keeps its
    // contrast between seeds. For n = 2.25 the seeds are 2468 and 3702, the weights 221 and 128.
    MixAroundPivot8(width, rows, Row0<uint8_t>(t), t.GetRowStep(), Row0<uint8_t>(t2), t2.GetRowStep(),
                    Row0<uint8_t>(t), t.GetRowStep(), static_cast<int>(std::sqrt(1 - fraction) * 256),
                    static_cast<int>(std::sqrt(fraction) * 256), 128);
  }
  return true;
}

void ContrastTable(uint8_t* table, double e) {
  for (int j = 0; j < 256; ++j) {
    const double x = j / 255.0;
    // Exponent 0.5 takes 191 to 217, exponent 2 takes it to 159.
    const double v = x > 0.5 ? 0.5 + 0.5 * std::pow((x - 0.5) * 2, e) : 0.5 - 0.5 * std::pow((0.5 - x) * 2, e);
    table[j] = static_cast<uint8_t>(static_cast<int>(v * 255) & 255);
  }
}

}  // namespace fxeffects
