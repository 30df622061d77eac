#include "mapwipe/plugin/exports.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "mapfx/core/kernels/bands.h"
#include "mapwipe/effect/wipe.h"
#include "mapwipe/plugin/app.h"

namespace mapwipe {
namespace {

// Open effect handles; the band workers end with the last, so that none is
// left running when the host unloads the library.
std::atomic<int> g_openEffects{0};

constexpr int64_t kMaxBytes = int64_t{1} << 31;

}  // namespace

bool RecordUsable(const FxHostFrameOld& r) {
  if (r.width <= 0 || r.height <= 0) return false;
  for (int32_t s : {r.strideA, r.strideB, r.strideDst}) {
    const int64_t pixels = s < 0 ? -int64_t{s} : int64_t{s};
    if (pixels < r.width || pixels * 4 * r.height >= kMaxBytes) return false;
  }
  return true;
}

void* OpenEffect() {
  try {
    EnsureStarted();
    CFxYM* e = new CFxYM;
    g_openEffects.fetch_add(1);
    return e;
  } catch (...) {
    return nullptr;
  }
}

void CloseEffect(void* effect) {
  if (!effect) return;
  delete static_cast<CFxYM*>(effect);
  if (g_openEffects.fetch_sub(1) == 1) StopBandWorkers();
}

void ProcessFrame(void* effect, const FxHostFrameOld* record) {
  if (!effect || !record) return;
  const FxHostFrameOld& r = *record;
  if (!RecordUsable(r)) return;
  try {
    EnsureStarted();
    auto* e = static_cast<CFxYM*>(effect);
    CFxFrame a, b, d;
    e->LoadParamBlock(r.paramBlock, nullptr, 0);
    e->SetHostRender(1);
    void* pixelsA = r.pixelsA;
    std::unique_ptr<uint8_t, decltype(&std::free)> blank(nullptr, &std::free);
    if (r.mode == 3) {
      // No source A: transparent black in its place, for this call only.
      const int64_t bytes = (r.strideA < 0 ? -int64_t{r.strideA} : int64_t{r.strideA}) * 4 * r.height;
      blank.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1)));
      if (!blank) return;
      pixelsA = blank.get();
      e->SetEditorMode(0);
    } else {
      e->SetEditorMode(r.mode);
    }
    const int flags = r.bottomUp ? 0x10003 : 3;
    a.Init(r.width, r.height, r.strideA * 4, pixelsA, flags);
    b.Init(r.width, r.height, r.strideB * 4, r.pixelsB, flags);
    d.Init(r.width, r.height, r.strideDst * 4, r.pixelsDst, flags);
    e->SetHostAspect(r.pixelAspect);
    e->BindFrames(&a, &b, &d, r.currentFrame);
    e->SetFrameCount(r.frameCount);
    e->SetCurrentFrame(r.currentFrame);
    e->Render(3);
  } catch (...) {
    // Nothing crosses the library's boundary; the destination keeps what it holds.
  }
}

// The panel exports answer their failure results until the editor exists.
int GetData(void*, void*) { return 0; }
void SetData(void*, void*, int) {}
void* OpenExtDialog(HWND, int) { return nullptr; }
void CloseExtDialog(void*) {}

}  // namespace mapwipe
