// What the motion filters read from the host's frame record, and the
// conversion of YUV frames around a render routine.
#pragma once

#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/protocol.h"

namespace effectlib::gaspeth {

using effectlib::FrameInfo;
using effectlib::IVideoHost;
using effectlib::VideoFrame;

constexpr int32_t kMaskTime = 0x02;
constexpr int32_t kMaskFrameRate = 0x08;
constexpr int32_t kMaskFrameNumber = 0x10;
constexpr int32_t kMaskFieldWord = 0x20;
// The longest clip time the shake and walk paths follow, in seconds: later
// times (and corrupt ones) stay at this end, so a path costs bounded steps.
constexpr double kLongestTime = 86400.0;

// The frame time in seconds, kept to 0 .. kLongestTime (NaN gives 0).
double ClipTime(const FrameInfo& info);
// Mask bit 0x20 with the word at offset 44 below 3: a row is two picture lines.
bool FieldDoubling(const FrameInfo& info);
// The phase 0..1 (signed by sp) of waves of speed sp: from the frame number and
// rate when the mask has both, else from the time when it has it, else 0.
double WavePhase(const FrameInfo& info, double sp);

// Source and destination frames as image buffers, with their common size.
struct FramePair {
  effectlib::ImageBuffer source, destination;
  int width = 0, height = 0;
  // False for a frame without pixels or of other than 4 bytes a pixel.
  bool Attach(const VideoFrame& source_frame, VideoFrame& destination_frame);
};

// The render routine of a filter that converts YUV frames.
using RenderRoutine = bool (*)(IVideoHost* host, const VideoFrame& source, VideoFrame& destination,
                               const FrameInfo* info);
// Calls `render` with source A itself, or, when `convert` and A is tagged YUV
// (2), with an RGB copy of it, and converts the rendered destination back to
// YUV. False for a null frame or when the copy cannot be allocated.
bool ProcessConvertingYuv(IVideoHost* host, const VideoFrame* source_a, VideoFrame* destination, const FrameInfo* info,
                          bool convert, RenderRoutine render);

}  // namespace effectlib::gaspeth
