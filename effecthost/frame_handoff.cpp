/*
 * Turns one work-routine call into either a plain copy of a source frame or a render by a library
 * effect. HandOffFrame chooses by the job's own bypass field, not by the process-wide flag kept at
 * the end. The render path builds the timing record first, then creates, runs and releases an
 * effect for this frame alone.
 */
#include "effecthost/frame_handoff.h"

#include <atomic>
#include <cmath>
#include <limits>

#include "platform/base/image_view.h"

namespace effecthost {

FrameInfo BuildFrameInfo(double progress, int64_t time_units, double rate) {
  FrameInfo info;
  std::memset(&info, 0, sizeof info);
  info.size = 48;
  info.valid_mask = 31;
  info.progress = progress;
  info.time = static_cast<double>(time_units) / 10000000.0;
  // Progress is elapsed time over the whole, so dividing recovers the whole: 5,000,000 units are
  // 0.5 s, and at progress 0.25 the duration is 2 s.
  info.duration = progress > 0.0 ? info.time / progress : 1.0;
  info.frame_rate = std::isfinite(rate) && rate > 0.0 ? rate : 0.0;
  const double frame = std::trunc(info.time * info.frame_rate);
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // Casting a double outside int32 is undefined, so the limits come first, even for an infinite
  // product. 3 s at 29.97 gives 89.91, frame 89.
  info.frame_number = static_cast<int32_t>(frame < lo ? lo : frame > hi ? hi : frame);
  info.closing = 3;
  return info;
}

VideoFrame MakeVideoFrame(uint8_t* first_row, int width, int height, int32_t pitch) {
  VideoFrame f;
  std::memset(&f, 0, sizeof f);
  f.data = first_row;
  f.width = width;
  f.height = height;
  // Dividing first drops a partial pixel and keeps the sign: a pitch of -642 becomes -640.
  f.stride = pitch / 4 * 4;
  f.bytes_per_pixel = 4;
  return f;
}

const VideoFrame& BypassSource(const VideoFrame& a, const VideoFrame* b, double progress) {
  return b && progress > 0.5 ? *b : a;
}

void CopyFrame(const VideoFrame& source, const VideoFrame& destination) {
  if (!source.data || !destination.data) return;
  fx::CopyPixels({reinterpret_cast<const uint32_t*>(source.data), source.stride, source.width, source.height},
                 {reinterpret_cast<uint32_t*>(destination.data), destination.stride, destination.width,
                  destination.height});
}

void ProcessWithFreshEffect(IEffectLibrary* root, int index, IVideoHost* host, const VideoFrame* a,
                            const VideoFrame* b, VideoFrame* destination, const FrameInfo& info) {
  if (!root) return;
  ::effectlib::IVideoEffect* effect = root->CreateEffect(index);
  if (!effect) return;
  effect->Process(host, a, b, destination, &info);
  effect->Release();
}

void HandOffFrame(const FrameJob& job, const VideoFrame& a, const VideoFrame* b, VideoFrame& destination) {
  if (job.bypass) {
    CopyFrame(BypassSource(a, b, job.progress), destination);
    return;
  }
  const FrameInfo info = BuildFrameInfo(job.progress, job.time_units, job.rate);
  ProcessWithFreshEffect(job.root, job.index, job.host, &a, b, &destination, info);
}

namespace {
std::atomic<bool> g_eyedropper_bypass{false};
}  // namespace

// Relaxed order makes the flag itself atomic but orders no other memory, so readers must not rely
// on data written beside it.
void SetEyedropperBypass(bool on) { g_eyedropper_bypass.store(on, std::memory_order_relaxed); }
bool EyedropperBypass() { return g_eyedropper_bypass.load(std::memory_order_relaxed); }

}  // namespace effecthost
