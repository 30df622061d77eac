// What Ripple and Rolling Waves share: a height map of circular or straight
// waves displaces every pixel (towards the centre, or along the wave
// direction), sampled from the picture in HSV, shaded on value and saturation
// by the height, optionally warped further by the brightness of a blurred
// copy, and converted back to RGB.
#pragma once

#include "effectlib/motion/filters.h"

namespace effectlib::gaspeth {

struct WaveSettings {
  bool circular;     // Ripple; else Rolling Waves
  float amp, fq, sh, warp;
  float cx, cy, fade;  // Ripple
  float d;             // Rolling Waves: direction in turns
  double sp;
};

// The square root by five Newton steps from (q + 1) / 2, in single precision.
float NewtonSqrt(float q);
// The unit step towards the centre, for i < n, of a pixel dxs[i] across and
// dy below it: (dx, dy) / d for d = NewtonSqrt(dx dx + dy dy), or the step
// itself where d is not above 0.00001; four or eight at a time where the
// processor has them, the same bits (tested).
void CentreUnitSteps(const float* dxs, float dy, float* ux, float* uy, int n);
// root[i] = NewtonSqrt(columns[i] + yy) and angle[i] = turn + 10 root[i],
// for i < n; lanes as CentreUnitSteps.
void RippleRoots(const float* columns, float yy, float turn, float* root, float* angle, int n);

// sine[i] = SineTable(angle[i]) for i < n, the angle first brought into
// [0, 2 pi] where it lies outside (the plain loop's steps); four at a time
// where SSE2 is there, the same bits (tested).
void WrappedSinesPlain(const float* angle, float* sine, int n);
void WrappedSines(const float* angle, float* sine, int n);

// The ripple map's bytes from the roots (a tenth of the distance) and the
// looked-up sines, for i < n: the sine faded by 1 - k dist (not below 0)
// where `fade` is above 0, then taken from -1..1 to 0..255, rounded. Four
// at a time where SSE2 is there, the same bits (tested).
void RippleBytesPlain(const float* root, const float* sine, int n, float fade, float k, uint8_t* out);
void RippleBytes(const float* root, const float* sine, int n, float fade, float k, uint8_t* out);

// Byte 2 of each of n 4-byte pixels set to the largest of its bytes 0..2;
// four pixels at a time where SSE2 is there, the same bytes (tested).
void LargestIntoByte2Plain(uint8_t* pixels, int n);
void LargestIntoByte2(uint8_t* pixels, int n);

// The straight waves' map bytes from the looked-up sines, for i < n: the
// sine taken from -1..1 to 0..255, cut. Four at a time where SSE2 is there,
// the same bits (tested).
void WaveBytesPlain(const float* sine, int n, uint8_t* out);
void WaveBytes(const float* sine, int n, uint8_t* out);

// What the sampling of a row reads besides the row's own map and blur bytes.
struct WaveSampling {
  bool circular, warped, shaded;
  float cx, cy, unit, right, bottom, step_u;
  // Per height: the travel, and for straight waves the displacement; per
  // blurred value: the warp's lift.
  const float *travel, *along_x, *along_y, *lift;
  const uint8_t* hsv;  // the picture in HSV
  intptr_t hsv_stride;
  int hsv_pixels;
  const uint8_t* shades;  // the shading rows, where shaded
  intptr_t shade_stride;
  const float* centre_dx;  // circular waves, for SampleWaveRow: CentreColumns of the row
};

// dx[x] = cx - u for x < w, u running from 0 by step_u: each column's offset
// from the centre as the plain sampling loop sums it.
void CentreColumns(float cx, float step_u, int w, float* dx);

// Row y (v = y / h as the running sum gives it) of w pixels into out: each
// pixel displaced by its height (map[x]) and, where warped, the blurred
// value (blur[4x + 2]), sampled bilinearly from the HSV picture, shaded.
void SampleWaveRowPlain(const WaveSampling& s, int y, float v, const uint8_t* map, const uint8_t* blur, uint8_t* out,
                        int w);
// The same bytes (tested) with the coordinates and weights four at a time
// where SSE2 is there, and the shading on the sampled word.
void SampleWaveRow(const WaveSampling& s, int y, float v, const uint8_t* map, const uint8_t* blur, uint8_t* out,
                   int w);

// Renders the waves of `c` from source A into the destination; false for
// frames it cannot attach or scratch it cannot allocate.
bool RenderWaves(IVideoHost* host, const VideoFrame* source_a, VideoFrame* destination_frame, const FrameInfo& info,
                 const WaveSettings& c);

}  // namespace effectlib::gaspeth
