// Box mean of any box size at O(1) cost per pixel, shared by iplBlur and
// ippiFilterBox.
//
// Output pixel (x, y) = mean of the source over columns x − ax .. x − ax + bw − 1
// and rows y − ay .. y − ay + bh − 1. Source columns and rows are clamped to
// [bounds.x0, bounds.x1] and [bounds.y0, bounds.y1] (coordinates relative to
// src), which replicates the edge pixels; a caller whose source has real
// pixels around it passes bounds that never clamp.
// Rounding: (sum + n/2) / n for sums ≥ 0, −((−sum + n/2) / n) below; n = bw × bh.
// Refused (false, nothing written): a box area whose sum could exceed
// 32 bits, sizes below 1, anchors outside the box, 32-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/imaging/sample.h"

namespace fxi {

struct BoxBounds {
  int x0, x1, y0, y1;
};

struct BoxJob {
  Sample type;
  const uint8_t* src;
  ptrdiff_t srcStep;
  uint8_t* dst;
  ptrdiff_t dstStep;
  int width, height, channels;
  int boxW, boxH, anchorX, anchorY;
  BoxBounds bounds;
};

bool BoxMean(const BoxJob& job);
// The plain loop (window sum per pixel) the running sums are tested against.
bool BoxMeanReference(const BoxJob& job);

}  // namespace fxi
