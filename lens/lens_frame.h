// The lens frame procedure on a plain surface view: the frame is turned into
// the renderers' work buffers, the lens is drawn, and the result is written
// back premultiplied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "lens/lens_params.h"
#include "platform/base/image_view.h"
#include "platform/base/wintypes.h"

namespace fx::lens {

// Width and height of the last frame any lens effect of the process rendered
// (0, 0 before the first). Each value is atomic; a reader may see the width
// of one frame and the height of another.
void StoreLastFrameSize(int width, int height);
void LoadLastFrameSize(int& width, int& height);

// The opaque source buffer of the renderers (alpha 255, red, green, blue,
// packed rows) from a surface of premultiplied 32-bit ARGB samples (bytes
// blue, green, red, alpha). The surface's own alpha is dropped. Surfaces are
// pixel views: a byte pitch is rounded toward zero to whole pixels (AsPixels).
void FillLensSource(const fx::ConstPixelView& surface, uint8_t* source);

// Writes a renderer output buffer (packed rows of the surface's size) back:
// each colour times alpha / 255, truncated; alpha as drawn.
void WriteLensOutput(const uint8_t* output, const fx::PixelView& surface);
// Both in bands of rows; these are the same one byte at a time (the
// references of the fast paths).
void FillLensSourcePlain(const fx::ConstPixelView& surface, uint8_t* source);
void WriteLensOutputPlain(const uint8_t* output, const fx::PixelView& surface);

// The source and destination work buffers of one frame, zero-filled, freed
// with the object.
class LensWorkBuffers {
 public:
  // False when either cannot be made (then neither is kept).
  bool Make(int width, int height);
  // Source fill, RenderLens (the block's antialias as the mode), write-back,
  // over a frame no larger than the one the buffers were made for.
  void Render(const fx::PixelView& surface, const tLENSPARAMS& block);

 private:
  std::unique_ptr<uint8_t[]> source_, output_;
  size_t bytes_ = 0;
};

// Make and Render: E_OUTOFMEMORY, with the surface untouched, when a work
// buffer cannot be made.
HRESULT RenderLensFrame(const fx::PixelView& surface, const tLENSPARAMS& block);

}  // namespace fx::lens
