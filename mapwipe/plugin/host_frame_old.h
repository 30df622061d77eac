// FxHostFrameOld: the host frame record of the wipe's ProcessFrame, laid out
// by the host's adapter. Little-endian; addresses are 32-bit in the product
// (the native build keeps the order and lets them widen). The plug-in reads
// only the named fields and never writes the record.
#pragma once

#include <cstddef>
#include <cstdint>

struct FxHostFrameOld {
  int32_t reserved0[2];
  int32_t frameCount;    // negative: the effect's frame count stays
  int32_t currentFrame;  // 0 .. frameCount - 1
  int32_t reserved16[4];
  int32_t bottomUp;  // nonzero: the three buffers hold their rows bottom-up
  int32_t reserved36;
  int32_t mode;  // the effect's editor mode word; 3: no source A is supplied
  int32_t width;
  int32_t height;
  int32_t strideA;  // in pixels (4 bytes)
  int32_t strideB;
  int32_t strideDst;
  void* pixelsA;  // 32-bit pixels, alpha in the top byte
  void* pixelsB;
  void* pixelsDst;
  int32_t reserved76;
  void* paramBlock;  // FxParamBlock, or null
  int32_t reserved84[5];
  double pixelAspect;  // held within 0.1..10 by the effect
};

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(FxHostFrameOld, frameCount) == 8);
static_assert(offsetof(FxHostFrameOld, currentFrame) == 12);
static_assert(offsetof(FxHostFrameOld, bottomUp) == 32);
static_assert(offsetof(FxHostFrameOld, mode) == 40);
static_assert(offsetof(FxHostFrameOld, width) == 44);
static_assert(offsetof(FxHostFrameOld, height) == 48);
static_assert(offsetof(FxHostFrameOld, strideA) == 52);
static_assert(offsetof(FxHostFrameOld, strideB) == 56);
static_assert(offsetof(FxHostFrameOld, strideDst) == 60);
static_assert(offsetof(FxHostFrameOld, pixelsA) == 64);
static_assert(offsetof(FxHostFrameOld, pixelsB) == 68);
static_assert(offsetof(FxHostFrameOld, pixelsDst) == 72);
static_assert(offsetof(FxHostFrameOld, paramBlock) == 80);
static_assert(offsetof(FxHostFrameOld, pixelAspect) == 104);
static_assert(sizeof(FxHostFrameOld) == 112);
#endif
