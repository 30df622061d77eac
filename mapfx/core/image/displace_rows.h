// The rows of the plain and smearing displacements (CFxImage::Displace,
// DisplaceSmearTwoSided, DisplaceSmear): a job on header views with the
// amounts already turned into integers, run in bands of rows. 8-bit colour
// takes a fast loop (SSE2, with 256-bit vectors where the processor allows);
// every other combination, and the tests, the plain per-pixel loop. All give
// the same bits.
#pragma once

#include <cstdint>

#include "mapfx/core/image/image.h"

namespace fxdisplace {

enum class Form { Plain, TwoSided, OneSided };

struct Job {
  Form form;
  const IplImage* src;  // 4 channels of 8 or 16 bits, or 8-bit gray; never the destination's pixels
  const IplImage* dst;  // as src; rows 0..rows-1, columns 0..width-1 written
  int width, rows;      // of the operation: the source is sampled over them
  int mapBytes;  // 2: signed 16-bit maps; 1: 8-bit maps read with offX, offY
  const CFxImage* mapX;
  const CFxImage* mapY;
  const CFxImage* mask;  // 8-bit gray, or null
  int64_t kx, ky;        // displacement per map unit, 16.16
  int64_t offX, offY;    // added to 8-bit map samples
};

// Rows first..end-1 of the job, by the fast loop where it applies.
void DisplaceRows(const Job& job, int first, int end);
// Rows 0..rows-1 on the band workers; answers 0.
int DisplaceInBands(const Job& job);

// The tapered form (CFxImage::DisplaceTapered): each pixel samples the
// source, then blends toward its left neighbour's result and the result
// above it where the sample positions tear apart.
struct TaperJob {
  const IplImage* src;  // 4 channels of `bytes` bytes; never the destination's pixels
  const IplImage* dst;
  int width, rows, bytes;
  int mapBytes;                 // 2: signed 16-bit maps; 1: 8-bit maps read with offX, offY
  const CFxImage* mapX;
  const CFxImage* mapY;
  const CFxImage* mask;         // gray of `bytes` bytes, or null
  const int* columnTaper;       // width entries, 256 full strength
  const int* rowTaper;          // rows entries
  int64_t kx, ky, ox, oy;       // per map unit, 16.16; ox, oy subtracted from 16-bit map samples
  int64_t offX, offY;           // added to 8-bit map samples
  uint32_t strength;            // of the blend, 256 = 1
};

// The samples in bands of rows, then the blends in bands that follow the
// band above them a block of columns behind; `weights`
// holds 2 x width x rows entries.
void TaperedRows(const TaperJob& job, uint16_t* weights);

namespace reference {
// Rows first..end-1 by the plain per-pixel loop.
void DisplaceRows(const Job& job, int first, int end);
// The whole tapered form by the plain per-pixel loop.
void TaperedRows(const TaperJob& job);
}  // namespace reference

}  // namespace fxdisplace
