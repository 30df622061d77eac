// The host frame record that ProcessFrame and DoExtDialog receive, and the
// frame views through which effects see the host's buffers.
#pragma once

#include <cstddef>
#include <cstdint>

// Frame-request callback: (0, frame index, effect handle, callback context),
// C calling convention; after it returns the three buffers hold that frame.
// Its result is not used.
using FxFrameRequest = int (*)(int32_t zero, int32_t frame, void* effect, void* context);
// Preview callbacks of the modal editor; stored, never called by the plug-in.
using FxPreviewCallback = int (*)(void*);

// Laid out by the host-side adapter; all words 32-bit, pointers 32-bit in the
// product. Reserved words are neither read nor written by the plug-in.
struct FxHostFrame {
  int32_t reserved0;
  int32_t frameRate;     // frames per second
  int32_t frameCount;    // frames in the effect's duration
  int32_t currentFrame;  // 0 .. frameCount - 1
  int32_t reserved16;
  int32_t fieldFlags;  // bits 0-1 FxFieldMode; 0x100 16-bit samples
  int32_t reserved24[3];
  int32_t lowerFieldFirst;  // nonzero: the lower field is first in time
  int32_t hostFlags;        // bits 8-15 used
  int32_t width;
  int32_t height;
  int32_t strideA;  // strides in units of 4 bytes
  int32_t strideB;
  int32_t strideDst;
  int32_t hostValue;
  int32_t hostMode;
  int32_t reserved72[2];
  double pixelAspect;  // kept within 0.1..10 by the effect
  void* pixelsA;
  void* pixelsB;
  void* pixelsDst;
  int32_t reserved100;
  void* paramBlock;  // room for 0x8000 bytes, or null
  int32_t reserved108;
  void* callbackContext;
  FxFrameRequest frameRequest;
  int32_t reserved120;
  FxPreviewCallback previewCallbackA;
  int32_t reserved128;
  FxPreviewCallback previewCallbackB;
};

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(FxHostFrame, reserved0) == 0);
static_assert(offsetof(FxHostFrame, frameRate) == 4);
static_assert(offsetof(FxHostFrame, frameCount) == 8);
static_assert(offsetof(FxHostFrame, currentFrame) == 12);
static_assert(offsetof(FxHostFrame, reserved16) == 16);
static_assert(offsetof(FxHostFrame, fieldFlags) == 20);
static_assert(offsetof(FxHostFrame, reserved24) == 24);
static_assert(offsetof(FxHostFrame, lowerFieldFirst) == 36);
static_assert(offsetof(FxHostFrame, hostFlags) == 40);
static_assert(offsetof(FxHostFrame, width) == 44);
static_assert(offsetof(FxHostFrame, height) == 48);
static_assert(offsetof(FxHostFrame, strideA) == 52);
static_assert(offsetof(FxHostFrame, strideB) == 56);
static_assert(offsetof(FxHostFrame, strideDst) == 60);
static_assert(offsetof(FxHostFrame, hostValue) == 64);
static_assert(offsetof(FxHostFrame, hostMode) == 68);
static_assert(offsetof(FxHostFrame, reserved72) == 72);
static_assert(offsetof(FxHostFrame, pixelAspect) == 80);
static_assert(offsetof(FxHostFrame, pixelsA) == 88);
static_assert(offsetof(FxHostFrame, pixelsB) == 92);
static_assert(offsetof(FxHostFrame, pixelsDst) == 96);
static_assert(offsetof(FxHostFrame, reserved100) == 100);
static_assert(offsetof(FxHostFrame, paramBlock) == 104);
static_assert(offsetof(FxHostFrame, reserved108) == 108);
static_assert(offsetof(FxHostFrame, callbackContext) == 112);
static_assert(offsetof(FxHostFrame, frameRequest) == 116);
static_assert(offsetof(FxHostFrame, reserved120) == 120);
static_assert(offsetof(FxHostFrame, previewCallbackA) == 124);
static_assert(offsetof(FxHostFrame, reserved128) == 128);
static_assert(offsetof(FxHostFrame, previewCallbackB) == 132);
static_assert(sizeof(FxHostFrame) == 136);
#endif

// Field mode of a buffer or a render request.
enum FxFieldMode : int { FxFieldFirst = 1, FxFieldSecond = 2, FxFieldWhole = 3 };

// View flags beyond the field mode.
enum : int { FxFrame16Bit = 0x100, FxFrameLowerFirst = 0x10000 };

// Effect field options (CFxEffect::GetFieldOptions).
enum : int { FxFieldSwapOrder = 1, FxFieldAware = 2, FxFieldRenderOther = 4 };

// View flags and frame index for a record's fieldFlags, lowerFieldFirst and
// currentFrame given the effect's field options. Bit 8 (16-bit samples) is
// always carried into the flags.
void FxFieldViewFlags(int fieldFlags, int lowerFieldFirst, int fieldOptions, int& viewFlags, int& frame);

// A view of a frame buffer; owns no pixels.
class CFxFrame {
 public:
  CFxFrame() = default;
  virtual ~CFxFrame() = default;
  CFxFrame(const CFxFrame&) = default;
  CFxFrame& operator=(const CFxFrame&) = default;

  bool Init(int width, int height, int stride, void* pixels, int flags);
  bool IsValid(int mode) const;
  // The rows of field mode & 3 as a plain raster. Answers true only for the
  // whole-frame case; field cases fill the outputs and answer false.
  bool GetFieldView(int mode, int& width, int& height, int& stride, uint8_t*& firstRow) const;
  bool IsLowerFieldFirst() const { return (flags_ & FxFrameLowerFirst) != 0; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetStride() const { return stride_; }
  int GetFlags() const { return flags_; }
  uint8_t* GetPixels() const { return pixels_; }

 private:
  uint8_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  int flags_ = 0;
};
