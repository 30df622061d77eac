// Rows of the images the wipe's image operations take as arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mapwipe/core/image.h"

namespace mapwipe {

// Row y of an argument image by its own first row and row step.
template <typename T>
inline T* ArgRow(const CFxImage& img, int y) {
  return reinterpret_cast<T*>(img.GetFirstRow() + static_cast<ptrdiff_t>(y) * img.GetRowStep());
}

// An argument image of the kind with pixels for width x rows.
inline bool ArgCovers(const CFxImage* img, int width, int rows, int kind) {
  return img && img->GetFirstRow() && img->GetKind() == kind && img->GetWidth() >= width && img->GetRows() >= rows &&
         iplBytesPerSample(img->GetDepth()) != 0;
}

inline bool Is8(int depth) { return depth == IPL_DEPTH_8U || depth == IPL_DEPTH_8S; }
inline bool Is16(int depth) { return depth == IPL_DEPTH_16U || depth == IPL_DEPTH_16S; }

}  // namespace mapwipe
