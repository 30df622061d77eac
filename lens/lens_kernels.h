// Pixel kernels of the lens renderers and the render state they share.
//
// Work buffers hold 4 bytes a pixel in the byte order alpha, red, green, blue
// (byte 0 alpha), rows top-down, `stride` bytes a row. Every double-to-int
// conversion truncates toward zero; a rounded value gets 0.5 added first.
// Channels are always computed in the order blue, red, green.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/base/saturate.h"

namespace fx::lens {

enum LensRenderMode : int {
  LensModeFiltered = 1,     // 4-tap samples and the edge-coverage pass
  LensModeNearest = 0,      // nearest samples, no edge smoothing
  LensModeSilhouette = -1,  // paint the glass colour itself (page preview)
  LensModeTintOnly = -2,    // the source pixel at the same place plus the tint
};

constexpr int kChannelAlpha = 0, kChannelRed = 1, kChannelGreen = 2, kChannelBlue = 3;

// Bytes a vector grows by are left unset (work buffers filled in bands).
template <class T>
struct UnsetAllocator : std::allocator<T> {
  UnsetAllocator() = default;
  template <class U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};
using LensBytes = std::vector<uint8_t, UnsetAllocator<uint8_t>>;

// rows x rowBytes bytes copied (or zeroed) in bands of rows on the band
// workers; call outside a band.
void CopyRowsInBands(uint8_t* dst, const uint8_t* src, int rows, size_t rowBytes);
void ZeroRowsInBands(uint8_t* dst, int rows, size_t rowBytes);

// One instance for the module (ModuleLensState), valid during one RenderLens
// call and used only under its render lock; tests may make their own.
struct LensRenderState {
  int renderMode = LensModeFiltered;
  bool supersample = true;
  double centerFracX = 0, centerFracY = 0;  // lens centre minus its truncation
  bool wholeRings = false;                  // trace every ring whole, with no miss test (the reference)
  bool sampleEveryRow = false;              // solids: sample every grid row, copy none (the reference)
  bool plainSampler = false;                // filtered samples one channel at a time (the reference)
  bool outerFirst = false;                  // flat shapes: rings drawn outer first, every pixel of each (the reference)
  int firstRingStride = 2;                  // rim masks: every n-th ring first, the rest where still needed
  LensBytes sourceCopy;                     // untouched source of the running renderer
  uint16_t coverageTable[256] = {};
  // The pass of a rim mask in which ring i of a shape's list is marked: 0
  // for every firstRingStride-th ring and every ring of the reference, else 1.
  int MaskPass(int i) const { return wholeRings || i % std::max(1, firstRingStride) == 0 ? 0 : 1; }
};
LensRenderState& ModuleLensState();

// Glass values of one ring: tint offsets and the magnification factors of
// blue, red and green about the lens centre (pixels). A factor below 1
// magnifies, above 1 shrinks. RefractPixel writes only rows rowFirst ..
// rowEnd - 1 (a band of the frame).
struct RefractArgs {
  int addR = 0, addG = 0, addB = 0;
  double kB = 1, kR = 1, kG = 1;
  double originX = 0, originY = 0;
  int rowFirst = INT_MIN, rowEnd = INT_MAX;
  // With rings drawn inner first: a bit a pixel of rows rowFirst .. rowEnd -
  // 1, set once the pixel is drawn; a drawn pixel is left as it is (the inner
  // ring wins). Null: every pixel is drawn.
  uint8_t* drawn = nullptr;
  int drawnRowBytes = 0;
};

// Writes dst[dstOffset + channel] from a 4-tap weighted read of src around
// (x, y); taps are clamped to the frame. Returns the base tap's byte offset.
int SampleSource8(double x, double y, int channel, int width, int height, int stride, uint8_t* dst,
                  const uint8_t* src, int dstOffset, int add);

// Computes destination pixel (x, y) of dst from the displaced source; pixels
// outside the frame or outside the rows of args are skipped. dst and src share width, height and stride.
void RefractPixel(const LensRenderState& state, const RefractArgs& args, int x, int y, int width, int height,
                  int stride, uint8_t* dst, const uint8_t* src);

// The face kernel of the solid shapes: destination pixel (x, y) sampled for
// source point (u, v), moved by a sub-pixel offset. The centre fraction is 0
// whenever it runs.
void RefractMeshPixel(const LensRenderState& state, const RefractArgs& args, double offsetX, double offsetY, int x,
                      int y, int u, int v, int dstWidth, int dstHeight, int dstStride, uint8_t* dst, int srcWidth,
                      int srcHeight, int srcStride, const uint8_t* src);

// RefractMeshPixel over supersampled columns from .. to (frame columns) of
// destination row y, in groups of four: the group's first column, x -
// windowX in dst, is sampled for source column (x / 4 + originU) + offsetU
// (saturating) and row v and copied to the group's other columns.
void RefractMeshGroups(const LensRenderState& state, const RefractArgs& args, double offsetX, double offsetY,
                       int from, int to, int windowX, double originU, double offsetU, int y, int v, int dstWidth,
                       int dstHeight, int dstStride, uint8_t* dst, int srcWidth, int srcHeight, int srcStride,
                       const uint8_t* src);

// The line walk from (x0, y0) to (x1, y1) along its major axis: start(x0,
// y0), then per step step(lineX, lineY, neighbourX, neighbourY, e, d) with
// the line pixel, its neighbour across the line, the accumulated minor error
// e and the major length d.
template <class Start, class Step>
void WalkLineSteps(int x0, int y0, int x1, int y1, Start&& start, Step&& step) {
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int sx = x1 - x0 >= 1 ? 1 : -1, sy = y1 - y0 >= 1 ? 1 : -1;
  start(x0, y0);
  // The same walk for both orientations: `a` is the axis stepped every time.
  auto walk = [&](int da, int db, int sa, int sb, int a, int b, auto&& put) {
    if (da < 1) return;
    int ba = b + sb, e = 0, f = 0, n;
    for (int s = 0; s < da; ++s) {
      a += sa;
      f += 2 * db;
      e += db;
      if (f > 0 && e - da >= 0) {
        b += sb;
        ba += sb;
        n = ba;
        e -= da;
        f -= 2 * da;
      } else if (f > 0 && f - da > 0) {
        n = b;
        b += sb;
        ba += sb;
        e -= da;
        f -= 2 * da;
      } else if (f > 0) {
        n = ba;
      } else {
        n = b - sb;
      }
      put(a, b, n, e, da);
    }
  };
  if (dx < dy)
    walk(dy, dx, sy, sx, y0, x0, [&](int y, int x, int nx, int e, int d) { step(x, y, nx, y, e, d); });
  else
    walk(dx, dy, sx, sy, x0, y0, [&](int x, int y, int ny, int e, int d) { step(x, y, x, ny, e, d); });
}

// Walks the two-pixel-wide line from (x0, y0) to (x1, y1): the start pixel,
// then each step the line pixel's neighbour across the line and the line
// pixel, so that outlines drawn one pixel apart leave no holes.
template <class Plot>
void WalkTwoPixelLine(int x0, int y0, int x1, int y1, Plot&& plot) {
  WalkLineSteps(x0, y0, x1, y1, plot, [&](int lx, int ly, int nx, int ny, int, int) {
    plot(nx, ny);
    plot(lx, ly);
  });
}

// lineCode >= 0: every line pixel through RefractPixel; lineCode < 0: every
// line pixel marked in the edge mask `dst` (width = its bytes a row, height =
// its rows).
void DrawRefractedLine(const LensRenderState& state, const RefractArgs& args, uint8_t* dst, const uint8_t* src,
                       int width, int height, int stride, int x0, int y0, int x1, int y1, int lineCode);

// Lens math helpers.
// Round to nearest with halves toward zero: 2.5 -> 2, -2.5 -> -2, 2.6 -> 3.
int LensRound(double v);
// Direction from (x0, y0) to (x1, y1) in radians, in (0, 2 pi]; 0 for a zero
// vector; a vector along +x gives 2 pi.
double LensDirection(double x0, double y0, double x1, double y1);

// Truncation toward zero that saturates at the int range (NaN -> INT_MIN),
// for values read from outside.
inline int SaturatingTrunc(double v) { return fx::TruncSat<int>(v); }

}  // namespace fx::lens
