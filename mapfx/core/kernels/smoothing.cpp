/*
 * Smooths each row or column by running an exponential filter along it in both directions and
 * averaging the two results. The wrappers fix sample type, channel count and state scale, and
 * Smooth packs the arguments into SmoothParams, picks a kernel and hands it to RunBands with the
 * number of lines as extent. SmoothKernel handles one line at a time, while StripSmoothKernel
 * takes neighbouring columns together and must keep the same arithmetic. Each band allocates its
 * own scratch and writes only its own lines, so bands share nothing but the read-only parameters.
 */
#include "mapfx/core/kernels/smoothing.h"

#include <algorithm>
#include <cstdlib>

#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/lines.h"
#include "mapfx/core/kernels/pixel.h"

namespace {

struct SmoothParams {
  fxlines::LineBuffers buf;
  float rates[4];
};

// T the sample type, C channels a pixel, Scale the state scale.
template <typename T, int C, int Scale, bool Columns>
unsigned SmoothKernel(BandWork* w) {
  const SmoothParams& p = *static_cast<const SmoothParams*>(w->params);
  const int n = fxlines::LineLength(p.buf, Columns);
  // Two int32_t runs of n * C entries: the forward states, then the backward states.
  int32_t* scratch = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * 2 * static_cast<size_t>(n) * C));
  if (!scratch) {
    // FinishBand is called on this path too, as on the normal one; a new early return has to do
    // the same.
    FinishBand(w);
    return 1;
  }
  int64_t k[C];
  // k is the share of the difference taken at each step, out of 256. Rate 0 gives 256, so the
  // state jumps to the sample; rate 256 gives 0, so it never leaves its starting value.
  for (int c = 0; c < C; ++c) k[c] = fxpix::TruncSat(256.0 - double{p.rates[c]}, 0, 256);
  // Removes the scale (8 bits for 256, 7 for 128) plus one more bit to halve the sum of the two
  // passes.
  const int outShift = Scale == 256 ? 9 : 8;
  int32_t* fwd = scratch;
  int32_t* bwd = scratch + static_cast<size_t>(n) * C;
  for (int line = w->first; line < w->end; ++line) {
    auto in = [&](int i) { return fxlines::Element<const T>(p.buf.src, p.buf.srcStride, Columns, line, i, C * sizeof(T)); };
    for (int c = 0; c < C; ++c) {
      // Each pass starts from the sample at its own end, not from zero, so a constant line comes
      // out unchanged and the edges do not darken.
      int64_t f = int64_t{in(0)[c]} * Scale, b = int64_t{in(n - 1)[c]} * Scale;
      for (int i = 0; i < n; ++i) {
        int j = n - 1 - i;
        // Samples 0 and 100 with k = 128 and scale 256 give forward states 0 and 12800 and
        // backward states 12800 and 25600, so the output is 25 and 75. The shift rounds down, also
        // for negative differences.
        f += ((int64_t{in(i)[c]} * Scale - f) * k[c]) >> 8;
        b += ((int64_t{in(j)[c]} * Scale - b) * k[c]) >> 8;
        fwd[i * C + c] = static_cast<int32_t>(f);
        bwd[j * C + c] = static_cast<int32_t>(b);
      }
    }
    // Writing starts only after both passes have read the whole line for every channel; that is
    // what allows one buffer for source and destination.
    for (int i = 0; i < n; ++i) {
      T* out = fxlines::Element<T>(p.buf.dst, p.buf.dstStride, Columns, line, i, C * sizeof(T));
      for (int c = 0; c < C; ++c)
        out[c] = static_cast<T>((int64_t{fwd[i * C + c]} + bwd[i * C + c]) >> outShift);
    }
  }
  std::free(scratch);
  FinishBand(w);
  return 0;
}

// The column members by strips of kStrip neighbouring columns, row by row
// along memory: the backward pass into a sum per sample of the strip, then
// the forward pass writing each row as it goes (each row is read before it
// is written, so in place is safe). The same steps as the per-line loop.
constexpr int kStrip = 16;

template <typename T, int C, int Scale>
unsigned StripSmoothKernel(BandWork* w) {
  const SmoothParams& p = *static_cast<const SmoothParams*>(w->params);
  const int n = p.buf.height;
  constexpr int kSpan = kStrip * C;
  constexpr size_t px = C * sizeof(T);
  // One row of kSpan sums for each image row, reused by every strip of the band. The row step
  // stays kSpan even when a strip is narrower.
  int32_t* bwd = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * static_cast<size_t>(n) * kSpan));
  if (!bwd) {
    FinishBand(w);
    return 1;
  }
  int64_t k[C];
  for (int c = 0; c < C; ++c) k[c] = fxpix::TruncSat(256.0 - double{p.rates[c]}, 0, 256);
  const int outShift = Scale == 256 ? 9 : 8;
  for (int l0 = w->first; l0 < w->end; l0 += kStrip) {
    // The last strip may be narrower: 20 columns of four channels are done as 64 and then 16
    // samples a row.
    const int span = std::min(kStrip, w->end - l0) * C;
    // Addresses column l0 in row i; indexes up to span - 1 run on into the neighbouring columns of
    // that row.
    auto in = [&](int i) { return fxlines::Element<const T>(p.buf.src, p.buf.srcStride, true, l0, i, px); };
    int64_t state[kSpan];
    for (int e = 0; e < span; ++e) state[e] = int64_t{in(n - 1)[e]} * Scale;
    // This pass must finish before the forward one starts, since that one overwrites the rows when
    // source and destination are the same.
    for (int i = n - 1; i >= 0; --i) {
      const T* row = in(i);
      int32_t* b = bwd + static_cast<size_t>(i) * kSpan;
      for (int e = 0; e < span; ++e) {
        state[e] += ((int64_t{row[e]} * Scale - state[e]) * k[e % C]) >> 8;
        b[e] = static_cast<int32_t>(state[e]);
      }
    }
    // The state array now serves the forward pass, so it is seeded again from row 0, which this
    // strip has not yet written.
    for (int e = 0; e < span; ++e) state[e] = int64_t{in(0)[e]} * Scale;
    for (int i = 0; i < n; ++i) {
      const T* row = in(i);
      T* out = fxlines::Element<T>(p.buf.dst, p.buf.dstStride, true, l0, i, px);
      const int32_t* b = bwd + static_cast<size_t>(i) * kSpan;
      for (int e = 0; e < span; ++e) {
        // e % C finds the channel, and with it the rate, of a sample within the strip.
        state[e] += ((int64_t{row[e]} * Scale - state[e]) * k[e % C]) >> 8;
        out[e] = static_cast<T>((int64_t{static_cast<int32_t>(state[e])} + b[e]) >> outShift);
      }
    }
  }
  std::free(bwd);
  FinishBand(w);
  return 0;
}

// P is the caller's pixel type and T the sample type the kernels see: ARGB arrives as uint32_t and
// is filtered as four bytes. Empty sizes and null buffers answer 0 without any work.
template <typename T, int C, int Scale, bool Columns, typename P>
int Smooth(int width, int height, const P* src, int srcStride, P* dst, int dstStride, const float* rates,
           bool plainLoop = false) {
  if (width <= 0 || height <= 0 || !src || !dst) return 0;
  // Single-channel callers pass the address of one float, so only rates[0] may be read when C is
  // 1; it then fills all four slots.
  SmoothParams p{{width, height, reinterpret_cast<const uint8_t*>(src), srcStride, reinterpret_cast<uint8_t*>(dst),
                  dstStride},
                 {rates[0], rates[C > 1 ? 1 : 0], rates[C > 1 ? 2 : 0], rates[C > 1 ? 3 : 0]}};
  const BandKernel kernel =
      Columns && !plainLoop ? StripSmoothKernel<T, C, Scale> : SmoothKernel<T, C, Scale, Columns>;
  // Bands split the lines, never a line itself, because each filter state depends on the whole
  // line.
  return RunBands(fxlines::LineCount(p.buf, Columns), kernel, &p);
}

}  // namespace

int SmoothRows8(int w, int h, const uint8_t* s, int ss, uint8_t* d, int ds, float rate) {
  return Smooth<uint8_t, 1, 256, false>(w, h, s, ss, d, ds, &rate);
}
int SmoothColumns8(int w, int h, const uint8_t* s, int ss, uint8_t* d, int ds, float rate) {
  return Smooth<uint8_t, 1, 256, true>(w, h, s, ss, d, ds, &rate);
}
int SmoothRows16(int w, int h, const int16_t* s, int ss, int16_t* d, int ds, float rate) {
  return Smooth<int16_t, 1, 256, false>(w, h, s, ss, d, ds, &rate);
}
int SmoothColumns16(int w, int h, const int16_t* s, int ss, int16_t* d, int ds, float rate) {
  return Smooth<int16_t, 1, 256, true>(w, h, s, ss, d, ds, &rate);
}
int SmoothRowsARGB(int w, int h, const uint32_t* s, int ss, uint32_t* d, int ds, float r0, float r1, float r2,
                   float r3) {
  const float r[4] = {r0, r1, r2, r3};
  return Smooth<uint8_t, 4, 256, false>(w, h, s, ss, d, ds, r);
}
int SmoothColumnsARGB(int w, int h, const uint32_t* s, int ss, uint32_t* d, int ds, float r0, float r1, float r2,
                      float r3) {
  const float r[4] = {r0, r1, r2, r3};
  return Smooth<uint8_t, 4, 256, true>(w, h, s, ss, d, ds, r);
}
int SmoothRows64(int w, int h, const uint16_t* s, int ss, uint16_t* d, int ds, float r0, float r1, float r2,
                 float r3) {
  const float r[4] = {r0, r1, r2, r3};
  // Scale 128 makes the kernels shift the summed passes by 8 instead of 9.
  return Smooth<uint16_t, 4, 128, false>(w, h, s, ss, d, ds, r);
}
int SmoothColumns64(int w, int h, const uint16_t* s, int ss, uint16_t* d, int ds, float r0, float r1, float r2,
                    float r3) {
  const float r[4] = {r0, r1, r2, r3};
  return Smooth<uint16_t, 4, 128, true>(w, h, s, ss, d, ds, r);
}

namespace smoothref {
int SmoothColumns8(int w, int h, const uint8_t* s, int ss, uint8_t* d, int ds, float rate) {
  // The final true keeps Smooth on SmoothKernel for columns; the arguments otherwise match those
  // of the strip version, so the results can be compared directly.
  return Smooth<uint8_t, 1, 256, true>(w, h, s, ss, d, ds, &rate, true);
}
int SmoothColumns16(int w, int h, const int16_t* s, int ss, int16_t* d, int ds, float rate) {
  return Smooth<int16_t, 1, 256, true>(w, h, s, ss, d, ds, &rate, true);
}
int SmoothColumnsARGB(int w, int h, const uint32_t* s, int ss, uint32_t* d, int ds, const float* rates) {
  return Smooth<uint8_t, 4, 256, true>(w, h, s, ss, d, ds, rates, true);
}
int SmoothColumns64(int w, int h, const uint16_t* s, int ss, uint16_t* d, int ds, const float* rates) {
  return Smooth<uint16_t, 4, 128, true>(w, h, s, ss, d, ds, rates, true);
}
}  // namespace smoothref
