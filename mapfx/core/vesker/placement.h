// Map placement kernels: a vesker map resampled from its own size into the
// frame's, zoomed as far as the pan offset needs, slid by it, optionally
// turned about the centre, mirrored (flags bit 0 across, bit 1 down) and
// inverted. Source and destination are different buffers; strides in
// samples. Each answers the result of RunBands (rows of the destination).
// A destination dimension of 1 samples only the origin along that axis; a
// source of one row or column gives a step of 0 along it.
#pragma once

#include <cstdint>

int PlaceMap8(int sw, int sh, int sstride, const uint8_t* src, int dw, int dh, int dstride, uint8_t* dst,
              float offsetX, float offsetY, int flags, int invert);
// invert: the value every sample is XORed with (4095 or 0 for 12-bit maps).
int PlaceMap16(int sw, int sh, int sstride, const uint16_t* src, int dw, int dh, int dstride, uint16_t* dst,
               float offsetX, float offsetY, int flags, uint16_t invert);
int PlaceMapRotated8(int sw, int sh, int sstride, const uint8_t* src, int dw, int dh, int dstride, uint8_t* dst,
                     double offsetX, double offsetY, double angle, int fit, int flags, int invert);
int PlaceMapRotated16(int sw, int sh, int sstride, const uint16_t* src, int dw, int dh, int dstride, uint16_t* dst,
                      double offsetX, double offsetY, double angle, int fit, int flags, uint16_t invert);

// A placed map mirrored (flags bit 0 across, bit 1 down), every sample XORed
// with `invert`; the same size in and out.
void MirrorMap8(const uint8_t* src, int w, int h, int sstride, uint8_t* dst, int dstride, int flags, uint8_t invert);
void MirrorMap16(const uint16_t* src, int w, int h, int sstride, uint16_t* dst, int dstride, int flags,
                 uint16_t invert);
// A map stretched to the full range in place (255, or 4095 for 12-bit maps);
// the top lands one step below full scale. A flat map stays as it is.
void NormaliseMap8(uint8_t* map, int w, int h, int stride);
void NormaliseMap16(uint16_t* map, int w, int h, int stride);
