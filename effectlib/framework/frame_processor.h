// The object behind IFrameProcessor: copies, resizes and 4:2:2 conversions of
// VideoFrames, through a 3-byte scratch buffer kept between calls (grown on
// demand, never shrunk). One thread at a time.
#pragma once

#include "effectlib/framework/image_buffer.h"
#include "effectlib/framework/protocol.h"
#include "platform/base/refcount.h"

namespace effectlib {

class FrameProcessor final : public IFrameProcessor {
 public:
  FrameProcessor() = default;
  ~FrameProcessor() override = default;

  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override;
  ULONG FXLIB_COM AddRef() override;
  ULONG FXLIB_COM Release() override;
  bool FXLIB_MEMBER Copy(const VideoFrame* source, VideoFrame* destination) override;
  bool FXLIB_MEMBER Resize(const VideoFrame* source, VideoFrame* destination, int mode) override;
  bool FXLIB_MEMBER Convert24To32(const VideoFrame* source, VideoFrame* destination, unsigned char alpha) override;
  bool FXLIB_MEMBER Convert32To24(const VideoFrame* source, VideoFrame* destination) override;

  const ImageBuffer& scratch() const { return scratch_; }

 private:
  bool GrowScratch(int width, int height);
  ImageBuffer ScratchView(int width, int height) const;

  fx::RefCount count_{1};
  ImageBuffer scratch_;
};

}  // namespace effectlib
