/*
 * Resamples single-channel maps by walking the source in straight lines, with positions in 1/65536
 * of a sample. Plain and Rotated turn offset, angle and flags into a start position and two step
 * vectors, store them in a Placement and pass it to RunBands, which has PlaceKernel fill the
 * destination rows. That Placement is a local of the caller, so the bands must be finished when
 * RunBands returns. Mirroring and normalising are simple loops without bands. The public functions
 * choose the sample type and the inversion mask.
 */
#include "mapfx/core/vesker/placement.h"

#include <algorithm>
#include <cmath>

#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/procedural.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

template <typename T>
struct Placement {
  int sw, sh, sstride;
  const T* src;
  int dw, dh, dstride;
  T* dst;
  uint32_t invert;
  // Rotated sets this, as a turned window can reach past the map; Plain's window stays within the
  // source by its construction.
  bool clamped;
  // Sample position of destination (0, 0), steps along a row and from row to row.
  int64_t x0, y0, rowDx, rowDy, downDx, downDy;
};

uint32_t Sample(const Placement<uint8_t>& p, int32_t x, int32_t y) {
  return p.clamped ? SampleBilinear8Clamped(p.sw - 1, p.sh - 1, x, y, p.src, p.sstride)
                   : SampleBilinear8(p.sw - 1, p.sh - 1, x, y, p.src, p.sstride);
}
uint32_t Sample(const Placement<uint16_t>& p, int32_t x, int32_t y) {
  return p.clamped ? SampleBilinear16Clamped(p.sw - 1, p.sh - 1, x, y, p.src, p.sstride)
                   : SampleBilinear16(p.sw - 1, p.sh - 1, x, y, p.src, p.sstride);
}

// A row's start is computed from its number, not carried over from the row before, so the split
// into bands can't change the result. Positions are narrowed to 32 bits for the samplers, which
// leaves room for source coordinates below 32768.
template <typename T>
unsigned PlaceKernel(BandWork* work) {
  const auto& p = *static_cast<const Placement<T>*>(work->params);
  for (int r = work->first; r < work->end; ++r) {
    int64_t x = p.x0 + r * p.downDx, y = p.y0 + r * p.downDy;
    T* out = p.dst + static_cast<int64_t>(r) * p.dstride;
    for (int c = 0; c < p.dw; ++c, x += p.rowDx, y += p.rowDy)
      out[c] = static_cast<T>(Sample(p, static_cast<int32_t>(x), static_cast<int32_t>(y)) ^ p.invert);
  }
  FinishBand(work);
  return 0;
}

// (size - 1) * scale * 65536 / (dest - 1), or 0 for a one-sample destination.
double Step(int size, double scale, int dest) { return dest > 1 ? (size - 1) * scale * 65536 / (dest - 1) : 0; }

// Zooms in just enough for the larger offset, so that the shifted window still lies inside the
// map. Offsets (1, 0) give m = 1, a visible share s = 0.5 and a margin h = 0.25: the window starts
// at 0 across and at 0.25 down. A positive offset thus moves the window left and the picture
// right. Null buffers or empty sizes answer 1.
template <typename T>
int Plain(int sw, int sh, int sstride, const T* src, int dw, int dh, int dstride, T* dst, double ox_, double oy_,
          int flags, uint32_t invert) {
  if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return 1;
  if (!std::isfinite(ox_)) ox_ = 0;
  if (!std::isfinite(oy_)) oy_ = 0;
  const double m = std::max(std::fabs(ox_), std::fabs(oy_)), s = 1 / (1 + m), h = (1 - s) / 2;
  // No offset means no margin to share out, and the test keeps 0 / 0 from arising.
  double ox = m > 0 ? h * (1 - ox_ / m) : 0, oy = m > 0 ? h * (1 - oy_ / m) : 0, sx = s, sy = s;
  // Start and direction are mirrored together, as if the source were flipped first and then
  // panned: with ox = 0 and s = 0.5 the walk runs from 1 back to 0.5.
  if (flags & 1) ox = 1 - ox, sx = -s;
  if (flags & 2) oy = 1 - oy, sy = -s;
  Placement<T> p{sw, sh, sstride, src, dw, dh, dstride, dst, invert, false, 0, 0, 0, 0, 0, 0};
  // Fractions apply to the last index, not the size. For 5 samples into 9 at s = 1 the step is 4 *
  // 65536 / 8 = 32768, half a sample, and the ninth lands exactly on index 4.
  p.x0 = static_cast<int64_t>((sw - 1) * ox * 65536);
  p.y0 = static_cast<int64_t>((sh - 1) * oy * 65536);
  p.rowDx = static_cast<int64_t>(Step(sw, sx, dw));
  p.downDy = static_cast<int64_t>(Step(sh, sy, dh));
  return RunBands(dh, PlaceKernel<T>, &p);
}

// Same idea as Plain, with the window turned about its centre by `angle` degrees. The turning is
// done in pixels and then divided back into fractions, so a map that isn't square is not skewed.
template <typename T>
int Rotated(int sw, int sh, int sstride, const T* src, int dw, int dh, int dstride, T* dst, double offX, double offY,
            double angle, int fit, int flags, uint32_t invert) {
  if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return 1;
  if (!std::isfinite(angle)) angle = 0;
  if (!std::isfinite(offX)) offX = 0;
  if (!std::isfinite(offY)) offY = 0;
  const double W = sw, H = sh;
  double a = std::fmod(angle * kPi / 180, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  const double D = std::sqrt(W * W + H * H), beta = std::atan2(H / 2, W / 2);
  // Folds the angle into the first quadrant, because the height of a turned rectangle repeats
  // there: 120 degrees becomes 60, 200 becomes 20, 300 becomes 60.
  double phi;
  if (a > 0 && a <= kPi / 2)
    phi = a;
  else if (a > kPi / 2 && a <= kPi)
    phi = kPi - a;
  else if (a > kPi && a < 3 * kPi / 2)
    phi = a - kPi;
  else
    phi = 2 * kPi - a;
  // Whole-pixel half height, at least 1 for a one-row map.
  const double q = (D / 2) * std::sin(beta + phi) / std::max(1, sh / 2);
  const double c = std::cos(a), n = std::sin(a);
  // The pan is turned along with the window. For a 200 x 100 map at 90 degrees, offX = 0.1 becomes
  // ty = 200 * 0.1 / 100 = 0.2 and tx = 0.
  const double tx = (c * W * offX - n * H * offY) / W, ty = (n * W * offX + c * H * offY) / H;
  const double m = std::max(std::fabs(tx), std::fabs(ty));
  // With `fit` the zoom is the diagonal over the shorter side, 500 / 300 for a 300 x 400 map, so
  // without a pan the window stays inside at any angle. Otherwise it follows the turned height at
  // this angle.
  const double Z = fit ? D / std::min(W, H) : q;
  const double E = Z - 1 + m, s = 1 / (E + 1), h = (1 - s) / 2;
  // Window centre. E is the zoom beyond 1; at 0 there is no slack to shift within, and the centre
  // stays at 0.5.
  const double cx = E != 0 ? 0.5 - h * tx / E : 0.5, cy = E != 0 ? 0.5 - h * ty / E : 0.5;
  // First corner of the window: half its size back from the centre, turned by the angle.
  double P = cx + (-(s / 2) * W * c + (s / 2) * H * n) / W;
  double Q = cy + (-(s / 2) * W * n - (s / 2) * H * c) / H;
  double sx = s, sy = s, ar = a;
  // Mirroring one axis reverses the sense of the turn, hence the negated angle; with both flags
  // set it is negated twice and ends up unchanged.
  if (flags & 1) P = 1 - P, sx = -s, ar = -ar;
  if (flags & 2) Q = 1 - Q, sy = -s, ar = -ar;
  const double kx = Step(sw, sx, dw), ky = Step(sh, sy, dh), c2 = std::cos(ar), n2 = std::sin(ar);
  Placement<T> p{sw, sh, sstride, src, dw, dh, dstride, dst, invert, true, 0, 0, 0, 0, 0, 0};
  p.x0 = static_cast<int64_t>((W - 1) * P * 65536);
  p.y0 = static_cast<int64_t>((H - 1) * Q * 65536);
  p.rowDx = static_cast<int64_t>(c2 * kx);
  p.rowDy = static_cast<int64_t>(n2 * kx);
  // The downward step is the row direction turned by 90 degrees, so the minus sign belongs to the
  // x part.
  p.downDx = -static_cast<int64_t>(n2 * ky);
  p.downDy = static_cast<int64_t>(c2 * ky);
  return RunBands(dh, PlaceKernel<T>, &p);
}

// Finds the range first, then scales by a fixed-point factor. For 8-bit values 100..151, k = 255 /
// 51 * 255 = 1275, so 100 becomes 0 and 151 becomes 51 * 1275 >> 8 = 254.
template <typename T>
void Normalise(T* p, int width, int height, int rowStep, int full, int shift) {
  int lo = full, hi = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int v = p[static_cast<size_t>(y) * rowStep + x];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  // Also true for an empty map, where lo is still `full` and hi is 0; past this point the division
  // has a nonzero range.
  if (lo >= hi) return;
  const int64_t k = static_cast<int64_t>(static_cast<double>(full) / (hi - lo) * full);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      T& v = p[static_cast<size_t>(y) * rowStep + x];
      v = static_cast<T>(((v - lo) * k) >> shift);
    }
}

// Reads from the opposite end of the row or column, so with a mirror flag `dst` must not be `src`:
// samples still to be read would be overwritten.
template <typename T>
void MirrorCopy(const T* src, int sw, int sh, int sstep, T* dst, int dstep, int flags, T invert) {
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      const int sx = flags & 1 ? sw - 1 - x : x, sy = flags & 2 ? sh - 1 - y : y;
      dst[static_cast<size_t>(y) * dstep + x] = static_cast<T>(src[static_cast<size_t>(sy) * sstep + sx] ^ invert);
    }
}

}  // namespace

// Here `invert` is a switch that becomes the mask 255, whereas the 16-bit functions take the mask
// itself.
int PlaceMap8(int sw, int sh, int sstride, const uint8_t* src, int dw, int dh, int dstride, uint8_t* dst,
              float offsetX, float offsetY, int flags, int invert) {
  return Plain(sw, sh, sstride, src, dw, dh, dstride, dst, offsetX, offsetY, flags, invert ? 255u : 0u);
}

int PlaceMap16(int sw, int sh, int sstride, const uint16_t* src, int dw, int dh, int dstride, uint16_t* dst,
               float offsetX, float offsetY, int flags, uint16_t invert) {
  return Plain(sw, sh, sstride, src, dw, dh, dstride, dst, offsetX, offsetY, flags, invert);
}

int PlaceMapRotated8(int sw, int sh, int sstride, const uint8_t* src, int dw, int dh, int dstride, uint8_t* dst,
                     double offsetX, double offsetY, double angle, int fit, int flags, int invert) {
  return Rotated(sw, sh, sstride, src, dw, dh, dstride, dst, offsetX, offsetY, angle, fit, flags,
                 invert ? 255u : 0u);
}

int PlaceMapRotated16(int sw, int sh, int sstride, const uint16_t* src, int dw, int dh, int dstride, uint16_t* dst,
                      double offsetX, double offsetY, double angle, int fit, int flags, uint16_t invert) {
  return Rotated(sw, sh, sstride, src, dw, dh, dstride, dst, offsetX, offsetY, angle, fit, flags, invert);
}

void MirrorMap8(const uint8_t* src, int w, int h, int ss, uint8_t* dst, int ds, int flags, uint8_t invert) {
  MirrorCopy<uint8_t>(src, w, h, ss, dst, ds, flags, invert);
}
void MirrorMap16(const uint16_t* src, int w, int h, int ss, uint16_t* dst, int ds, int flags, uint16_t invert) {
  MirrorCopy<uint16_t>(src, w, h, ss, dst, ds, flags, invert);
}
void NormaliseMap8(uint8_t* map, int w, int h, int stride) { Normalise<uint8_t>(map, w, h, stride, 255, 8); }
// Scale and shift go together: 4095 * 4095 >> 12 gives 4094 at the top.
void NormaliseMap16(uint16_t* map, int w, int h, int stride) { Normalise<uint16_t>(map, w, h, stride, 4095, 12); }
