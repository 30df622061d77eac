/*
 * Reads the host's frame record for the motion filters and wraps a render routine in YUV
 * conversion. A routine joins its two frames through a FramePair and takes its place in time from
 * ClipTime or WavePhase. ProcessConvertingYuv hands that routine an RGB copy of a YUV source and
 * turns the destination back once the routine has succeeded.
 */
#include "effectlib/motion/frame_handling.h"

#include <algorithm>
#include <cmath>

#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/image_operations.h"
#include "effectlib/framework/memory_allocator.h"

namespace effectlib::gaspeth {

bool FramePair::Attach(const VideoFrame& source_frame, VideoFrame& destination_frame) {
  source.AttachFrame(source_frame);
  destination.AttachFrame(destination_frame);
  if (source.pixels == nullptr || destination.pixels == nullptr || source.bytes_per_pixel != 4 ||
      destination.bytes_per_pixel != 4) {
    return false;
  }
  width = std::min(source.width, destination.width);
  height = std::min(source.height, destination.height);
  return width > 0 && height > 0;
}

double ClipTime(const FrameInfo& info) {
  const double t = info.time;
  if (!(t > 0.0)) return 0.0;
  return t < kLongestTime ? t : kLongestTime;
}

bool FieldDoubling(const FrameInfo& info) { return (info.valid_mask & kMaskFieldWord) != 0 && info.closing < 3; }

double WavePhase(const FrameInfo& info, double sp) {
  if (sp == 0.0) return 0.0;
  // The period in seconds: speed 0.5 gives 3, and from 0.975 up it stays at 0.15, so the divisions
  // by m never meet zero.
  double m = std::max(0.15, 6.0 * (1.0 - std::fabs(sp)));
  double phase = 0.0;
  const int32_t both = kMaskFrameNumber | kMaskFrameRate;
  if ((info.valid_mask & both) == both) {
    const double r = info.frame_rate;
    if (r > 0.0) {
      // A period lasts at least ten frames: at 25 frames a second, 0.4 s or more.
      m = std::max(m, 10.0 / r);
      const double tau = info.frame_number / r;
      // Frame 100 at 25 a second is 4 s; with a period of 3 s the phase is 1/3.
      phase = (tau - m * std::trunc(tau / m)) / m;
    }
  } else if ((info.valid_mask & kMaskTime) != 0) {
    const double t = info.time;
    phase = (t - m * std::trunc(t / m)) / m;
  }
  if (!std::isfinite(phase)) phase = 0.0;
  return sp < 0.0 ? -phase : phase;
}

bool ProcessConvertingYuv(IVideoHost* host, const VideoFrame* source_a, VideoFrame* destination, const FrameInfo* info,
                          bool convert, RenderRoutine render) {
  if (source_a == nullptr || destination == nullptr || info == nullptr) return false;
  effectlib::MemoryAllocator allocator(host);
  if (!convert || source_a->tag != 2) return render(host, *source_a, *destination, info);
  effectlib::ImageBuffer source, scratch;
  if (!source.AttachFrame(*source_a) ||
      !scratch.Allocate(source.width, source.height, source.bytes_per_pixel, &allocator, 0)) {
    return false;
  }
  // The conversion runs on the copy, so the host's source frame stays in YUV.
  effectlib::CopyImage(source, scratch);
  effectlib::YuvToRgb(scratch, scratch);
  VideoFrame rgb{};
  rgb.data = scratch.pixels;
  rgb.width = scratch.width;
  rgb.height = scratch.height;
  rgb.stride = scratch.stride;
  rgb.bytes_per_pixel = scratch.bytes_per_pixel;
  const bool rendered = render(host, rgb, *destination, info);
  if (rendered) {
    effectlib::ImageBuffer out;
    if (out.AttachFrame(*destination)) effectlib::RgbToYuv(out, out);
  }
  return rendered;
}

}  // namespace effectlib::gaspeth
