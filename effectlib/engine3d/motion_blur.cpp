/*
 * Renders one transition several times at nearby progress values and averages the results into a
 * trail. Sources in YUV are first copied to RGB, so rendering and blending both work in RGB, and
 * the destination is converted back once at the end. Each render goes to a work image before it is
 * blended, which keeps the accumulated picture apart from the render's own output.
 */
#include "effectlib/engine3d/motion_blur.h"

#include "effectlib/engine3d/base_effect.h"
#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/image_operations.h"

namespace effectlib::engine3d {
namespace {

// The frame borrows the image's pixels, so the image must outlive it.
VideoFrame FrameOver(const ImageBuffer& image) {
  return VideoFrame{image.pixels, image.width, image.height, image.stride, image.bytes_per_pixel, {0, 0}, 0};
}

// An RGB copy of a YUV frame.
bool RgbCopy(const VideoFrame* frame, MemoryAllocator* allocator, ImageBuffer& copy) {
  if (frame == nullptr) return false;
  ImageBuffer view;
  if (!view.AttachFrame(*frame)) return false;
  // Converting a copy leaves the caller's source frame unchanged.
  if (!copy.Allocate(view.width, view.height, view.bytes_per_pixel, allocator, 0)) return false;
  return CopyImage(view, copy) && YuvToRgb(copy, copy);
}

}  // namespace

bool MotionBlurEffect::Apply(IVideoHost* host, const VideoFrame* source_a, const VideoFrame* source_b,
                             VideoFrame* destination, double progress, MemoryAllocator* allocator) const {
  if (effect == nullptr) return false;
  // A trailCount of 1 gives 6 renders; 0.1 gives trunc(1.5) = 1, which means no blur.
  const int n = static_cast<int>(5 * trailCount + 1);
  const double spread = 0.5 * trailSpacing * (progress <= 0.5 ? progress : 1 - progress);
  // This path runs before any conversion, so the effect receives the original frames, and a null
  // destination is left for it to handle.
  if (progress <= 0 || progress >= 1 || n <= 1 || destination == nullptr)
    return effect->Render(host, source_a, source_b, destination, progress, allocator);
  // At progress 0.3 with trailSpacing 1, spread is 0.15 and six renders are 0.025 apart, from
  // 0.175 up to 0.3.
  const double step = spread / n;

  ImageBuffer out;
  out.AttachFrame(*destination);
  // The first source's tag decides for both frames.
  const bool yuv = source_a != nullptr && source_a->tag == 2;
  ImageBuffer rgb_a, rgb_b;
  VideoFrame frame_a, frame_b;
  if (yuv) {
    if (!RgbCopy(source_a, allocator, rgb_a) || !RgbCopy(source_b, allocator, rgb_b)) return false;
    frame_a = FrameOver(rgb_a);
    frame_b = FrameOver(rgb_b);
    source_a = &frame_a;
    source_b = &frame_b;
  }
  ImageBuffer work;
  if (!work.Allocate(out.width, out.height, out.bytes_per_pixel, allocator, 0)) return false;
  VideoFrame work_frame = FrameOver(work);
  for (int e = n - 1; e >= 0; --e) {
    const double t = progress - e * step;
    if (!(t >= 0 && t < 1)) continue;
    // A render that fails (frames it cannot use) fails the blur, before
    // anything reaches the destination.
    if (!effect->Render(host, source_a, source_b, &work_frame, t, allocator)) return false;
    // The first render replaces the old contents; later ones halve what is there. Three renders
    // end with weights 1/4, 1/4 and 1/2, so the current progress counts most.
    if (e == n - 1)
      CopyImage(work, out);
    else
      BlendImages(work, out, out, 0.5f, 0.5f);
  }
  if (yuv) RgbToYuv(out, out);
  return true;
}

}  // namespace effectlib::engine3d
