// One frame handed to a library effect: the protocol's records built from the
// surface locks and the host's surface record, the eyedropper copy, and the
// call of a fresh effect.
#pragma once

#include <cstdint>

#include "effectlib/framework/protocol.h"

namespace effecthost {

using ::effectlib::FrameInfo;
using ::effectlib::IEffectLibrary;
using ::effectlib::IVideoHost;
using ::effectlib::VideoFrame;

// The record every library effect receives, zero-initialised: size 48, mask
// 31, the progress, time = units / 10,000,000 s, duration = time / progress
// (1.0 when progress is not above 0), the rate (0 when the host's is not a
// finite positive number), frame number = time x rate cut toward zero (held
// within int32), 3 at offset 44.
FrameInfo BuildFrameInfo(double progress, int64_t time_units, double rate);

// A locked rectangle as the protocol's frame: the pitch cut toward zero to
// whole pixels, 4 bytes a pixel, reserved words and tag 0.
VideoFrame MakeVideoFrame(uint8_t* first_row, int width, int height, int32_t pitch);

// The frame the eyedropper shows: B past progress 0.5, else A (always A without B).
const VideoFrame& BypassSource(const VideoFrame& a, const VideoFrame* b, double progress);
// destination's width x height pixels from `source`, row by row, each with
// its own stride.
void CopyFrame(const VideoFrame& source, const VideoFrame& destination);

// A fresh effect of `index` from `root` renders the frame (its answer is not
// used) and is released. Nothing happens without a root or an effect.
void ProcessWithFreshEffect(IEffectLibrary* root, int index, IVideoHost* host, const VideoFrame* a,
                            const VideoFrame* b, VideoFrame* destination, const FrameInfo& info);

// What one work-routine call hands over besides the frames.
struct FrameJob {
  IEffectLibrary* root;  // null without a library
  int index;             // the class's factory index
  IVideoHost* host;      // the object's parameter side
  bool bypass;           // the eyedropper is picking: copy a source instead
  double progress;
  int64_t time_units;    // the output surface's time, 100-ns units
  double rate;           // its frame rate
};

// The eyedropper copy (B past progress 0.5 where there is a B, else A), or
// the library renders the frame through a fresh effect. `b` is null for a
// one-input filter.
void HandOffFrame(const FrameJob& job, const VideoFrame& a, const VideoFrame* b, VideoFrame& destination);

// The process-wide eyedropper flag of this adapter module, set by its pages
// while a colour is picked and read by every work routine.
void SetEyedropperBypass(bool on);
bool EyedropperBypass();

}  // namespace effecthost
