/*
 * Wraps the caller's VideoFrames as ImageBuffers and passes them to the image operations, refusing
 * null frames first. The two format conversions run in two steps through scratch_, and the second
 * step runs only if the first succeeded. The scratch pixels are working space with no meaning
 * between calls, but sharing them rules out overlapping conversions on one object. The object's
 * life is counted from one and ends in the Release that reaches zero.
 */
#include "effectlib/framework/frame_processor.h"

#include "effectlib/framework/image_operations.h"

namespace effectlib {

HRESULT FrameProcessor::QueryInterface(REFIID iid, void** out) {
  return QueryOwnInterface(this, kIidFrameProcessor, iid, out);
}

ULONG FrameProcessor::AddRef() { return static_cast<ULONG>(count_.Increment()); }

ULONG FrameProcessor::Release() {
  // Kept in a local because count_ is gone once the object deletes itself.
  const int32_t left = count_.Decrement();
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

bool FrameProcessor::Copy(const VideoFrame* source, VideoFrame* destination) {
  if (source == nullptr || destination == nullptr) return false;
  ImageBuffer s, d;
  s.Attach(source->data, source->width, source->height, source->stride, source->bytes_per_pixel, 0);
  d.Attach(destination->data, destination->width, destination->height, destination->stride,
           destination->bytes_per_pixel, 0);
  return CopyImage(s, d);
}

bool FrameProcessor::Resize(const VideoFrame* source, VideoFrame* destination, int mode) {
  if (source == nullptr || destination == nullptr || source->data == nullptr || destination->data == nullptr) {
    return false;
  }
  ImageBuffer s, d;
  s.AttachFrame(*source);
  d.AttachFrame(*destination);
  return ResizeImage(s, d, mode);
}

bool FrameProcessor::GrowScratch(int width, int height) {
  // Both dimensions must fit, since a larger area alone would not guarantee long enough rows. On
  // failure the conversions return before touching the destination.
  if (scratch_.pixels != nullptr && scratch_.width >= width && scratch_.height >= height) return true;
  return scratch_.Allocate(width, height, 3, nullptr, 0);
}

// The scratch pixels seen at the frame's size, so that no stale row of a
// larger earlier frame is read.
ImageBuffer FrameProcessor::ScratchView(int width, int height) const {
  // The view keeps the scratch stride, so a 320-pixel frame in a 640-pixel scratch steps over
  // full-width rows.
  ImageBuffer view;
  view.Attach(scratch_.pixels, width, height, scratch_.stride, 3, 0);
  return view;
}

bool FrameProcessor::Convert24To32(const VideoFrame* source, VideoFrame* destination, unsigned char alpha) {
  if (source == nullptr || destination == nullptr) return false;
  if (!GrowScratch(source->width, source->height)) return false;
  ImageBuffer s, d;
  s.AttachFrame(*source);
  d.AttachFrame(*destination);
  // Must follow GrowScratch, as the view copies the pixel pointer and a new allocation would leave
  // an earlier view pointing at old memory.
  ImageBuffer rgb = ScratchView(source->width, source->height);
  return Ycbcr422ToRgb(s, rgb) && Expand24To32(rgb, d, alpha);
}

bool FrameProcessor::Convert32To24(const VideoFrame* source, VideoFrame* destination) {
  if (source == nullptr || destination == nullptr) return false;
  // Sized by the destination here and by the source in Convert24To32: in both cases the 4:2:2
  // frame sets the scratch size.
  if (!GrowScratch(destination->width, destination->height)) return false;
  ImageBuffer s, d;
  s.AttachFrame(*source);
  d.AttachFrame(*destination);
  ImageBuffer rgb = ScratchView(destination->width, destination->height);
  return Pack32To24(s, rgb) && RgbToYcbcr422(rgb, d);
}

}  // namespace effectlib
