// Rows of the images an operation takes as arguments (maps, masks).
#pragma once

#include <cstddef>

#include "mapfx/core/image/image.h"
#include "mapfx/core/kernels/pixel.h"

namespace fxpix {

// Row y of an argument image, by its first row and destination row step.
template <typename T>
inline T* ArgRow(const CFxImage& img, int y) {
  return reinterpret_cast<T*>(img.GetFirstRow() + static_cast<ptrdiff_t>(y) * img.GetDestRowStep());
}

// Row y of a map read by its own row step.
template <typename T>
inline T* MapRow(const CFxImage& img, int y) {
  return reinterpret_cast<T*>(img.GetFirstRow() + static_cast<ptrdiff_t>(y) * img.GetRowStep());
}

// True when an argument image has pixels for width x rows of the given kind.
inline bool ArgCovers(const CFxImage* img, int width, int rows, int kind) {
  return img && img->GetFirstRow() && img->GetKind() == kind && img->GetWidth() >= width &&
         img->GetRows() >= rows && iplBytesPerSample(img->GetDepth()) != 0;
}

}  // namespace fxpix
