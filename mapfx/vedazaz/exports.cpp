/*
 * Turns the host's plain C calls into work on CFxEffect objects. The handle from OpenEffect is the
 * effect pointer itself; it goes through ProcessFrame once per frame and ends in CloseEffect. The
 * rendering path and the editor binding both check the record's geometry first, then wrap the
 * host's pixel buffers in views and bind those to the effect.
 */
#include "mapfx/vedazaz/exports.h"

#include <atomic>
#include <cstdint>
#include <new>

#include "mapfx/core/kernels/bands.h"
#include "mapfx/vedazaz/effect_types.h"

namespace {

// Open effect handles; when the last closes, the band workers end, so that
// none is left running when the host unloads the library.
std::atomic<int> g_openEffects{0};

}  // namespace

bool FxRecordUsable(const FxHostFrame& r) {
  if (r.width <= 0 || r.height <= 0) return false;
  // Bytes in a row: 4 per pixel, or 8 with the 16-bit flag. The 64-bit product matters: a width of
  // 0x40000000 gives 4294967296 here, where 32 bits would wrap to 0 and let any stride pass.
  int64_t row = int64_t{r.width} * ((r.fieldFlags & FxFrame16Bit) ? 8 : 4);
  for (int32_t s : {r.strideA, r.strideB, r.strideDst}) {
    int64_t bytes = int64_t{s} * 4;
    // Strides count 4-byte units and may be negative; a stride of -8 serves a width of 8 as well
    // as 8 does.
    if ((bytes < 0 ? -bytes : bytes) < row) return false;
  }
  return true;
}

extern "C" void* OpenEffect(unsigned type) {
  CFxEffect* e = FxCreateEffect(type);
  if (e) g_openEffects.fetch_add(1);
  return e;
}

extern "C" void CloseEffect(void* effect, unsigned type) {
  // A type above 12 leaves the effect alive and the open count unchanged.
  if (type > kFxLastEffectType || !effect) return;
  delete static_cast<CFxEffect*>(effect);
  // fetch_sub answers the count before the subtraction, so 1 means this was the last open handle.
  if (g_openEffects.fetch_sub(1) == 1) StopBandWorkers();
}

extern "C" void ProcessFrame(void* effect, const FxHostFrame* record) {
  if (!effect || !record) return;
  CFxEffect* e = static_cast<CFxEffect*>(effect);
  const FxHostFrame& r = *record;
  if (!FxRecordUsable(r)) return;
  CFxFrame a, b, d;
  // Settings are loaded again on each call, so the host's block wins over values left in the
  // effect by the previous frame.
  if (r.paramBlock)
    e->LoadParamBlock(r.paramBlock, nullptr, 0);
  else
    e->LoadDefaultSettings(nullptr, 0);
  e->SetHostValue(r.hostValue);
  e->SetHostMode(r.hostMode);
  e->SetPixelAspect(r.pixelAspect);
  int flags = r.fieldFlags, frame = r.currentFrame;
  // Both field bits set means whole frames, and the effect's field options are then replaced by 0.
  // Otherwise they can change the field drawn and the frame number, as when frame 6 becomes 7.
  if ((r.fieldFlags & 3) != 3)
    FxFieldViewFlags(r.fieldFlags, r.lowerFieldFirst, e->GetFieldOptions(), flags, frame);
  else
    FxFieldViewFlags(r.fieldFlags, r.lowerFieldFirst, 0, flags, frame);
  a.Init(r.width, r.height, r.strideA * 4, r.pixelsA, flags);
  b.Init(r.width, r.height, r.strideB * 4, r.pixelsB, flags);
  d.Init(r.width, r.height, r.strideDst * 4, r.pixelsDst, flags);
  e->BindFrames(&a, &b, &d, frame);
  e->SetFrameCount(r.frameCount);
  e->SetCurrentFrame(frame);
  e->SetFrameCallback(r.frameRequest, r.callbackContext);
  e->SetHostFlags(r.hostFlags & 0xff00);
  e->Render(flags & 3);
  if (r.paramBlock && e->IsModified()) e->SaveParamBlock(r.paramBlock, nullptr, 0);
}

// The effect is given pointers to the caller's views, so these must outlive its use of them.
// Without a block the effect keeps its present values, whereas ProcessFrame would load the
// defaults.
bool FxBindEditorEffect(CFxEffect& e, const FxHostFrame& r, CFxFrame views[3]) {
  if (!FxRecordUsable(r)) return false;
  if (r.paramBlock) {
    e.LoadParamBlock(r.paramBlock, nullptr, 0);
    e.SetHostBlock(r.paramBlock);
  }
  e.SetHostValue(r.hostValue);
  // Whole frames; the 16-bit flag of the host frame is kept.
  const int flags = (r.lowerFieldFirst ? 0x10003 : 3) | (r.fieldFlags & FxFrame16Bit);
  views[0].Init(r.width, r.height, r.strideA * 4, r.pixelsA, flags);
  views[1].Init(r.width, r.height, r.strideB * 4, r.pixelsB, flags);
  views[2].Init(r.width, r.height, r.strideDst * 4, r.pixelsDst, flags);
  e.BindFrames(&views[0], &views[1], &views[2], r.currentFrame);
  e.SetFrameCount(r.frameCount);
  e.SetCurrentFrame(r.currentFrame);
  e.SetFrameRate(r.frameRate);
  e.SetHostMode(r.hostMode);
  e.SetPixelAspect(r.pixelAspect);
  e.SetFrameCallback(r.frameRequest, r.callbackContext);
  e.SetPreviewCallbackA(r.previewCallbackA, r.callbackContext);
  e.SetPreviewCallbackB(r.previewCallbackB, r.callbackContext);
  e.SetHostFlags(1);
  return true;
}

extern "C" int GetDefaultData(void* buffer, unsigned type) {
  if (!buffer || type > kFxLastEffectType) return 0;
  CFxEffect* e = FxCreateEffect(type);
  if (!e) return 0;
  e->SaveParamBlock(buffer, nullptr, 0);
  delete e;
  return 1;
}

#ifndef _WIN32
// Without windows there is no editor: the editor exports answer their failure results.
extern "C" void* OpenExtDialog(HWND, int, unsigned) { return nullptr; }
extern "C" void CloseExtDialog(void*) {}
extern "C" int GetData(void*, void*) { return 0; }
extern "C" void SetData(void*, void*, int) {}
extern "C" int DoExtDialog(void*, const FxHostFrame*, unsigned) { return 0; }
#endif
