// Gradient rasteriser: a description drawn as a grayscale map of any size.
//
// All work happens on a map of doubles (0..1), cleared to 0 first, in double
// precision on the calling thread. Conversion clamps each value to 0..1
// (NaN as 0) and truncates v * 255 or v * 4095, so only 1.0 reaches full
// scale. Sizes: width and height 1..32768 with width * height at most 2^27;
// the row step at least the width. A null pointer, a bad size or no memory
// leaves the output untouched. The aspect value reaches the shapes and the
// grain unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mapfx/core/vesker/vkg_format.h"

// Row step in bytes.
void VkgRasterize8(int width, int height, int rowStep, const VkgDescription* d, uint8_t* out, double aspect);
// Row step in 16-bit samples; values 0..4095.
void VkgRasterize12(int width, int height, int rowStep, const VkgDescription* d, uint16_t* out, double aspect);

// A rectangle of the work map: row y starts at p + y * step.
struct VkgArea {
  double* p;
  int w, h;
  ptrdiff_t step;
  double& at(int x, int y) const { return p[y * step + x]; }
};

// Renders the root node with its tiling into the area (already cleared).
void VkgRenderTiled(const VkgTree& tree, const VkgArea& area, double aspect);

// Whole-area operations of every node level.
void VkgApplyPower(const VkgArea& a, double power);
void VkgFold(const VkgArea& a, double scale, double offset);
void VkgNormalize(const VkgArea& a);
// first = (1 - w) * second + w * first.
void VkgBlend(const VkgArea& first, const VkgArea& second, double w);
// first = first op second for modes 1..4; other modes leave first unchanged.
void VkgCombine(const VkgArea& first, const VkgArea& second, int mode);

// Leaves and grain (vkg_shapes.cpp).
void VkgRenderShape(const VkgArea& a, const VkgShape& shape, double aspect);
void VkgAddGrain(const VkgArea& a, const VkgGrain& grain, double aspect);
