#include "mapwipe/plugin/exports.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "mapfx/core/kernels/bands.h"
#include "mapfx/editor/panel/host_chain.h"
#include "mapwipe/editor/panel_rules.h"
#include "mapwipe/effect/wipe.h"
#include "mapwipe/plugin/app.h"
#include "mapwipe/plugin/texture_mask.h"

namespace mapwipe {
namespace {

// Open effect handles; the band workers end with the last, so that none is
// left running when the host unloads the library.
std::atomic<int> g_openEffects{0};

constexpr int64_t kMaxBytes = int64_t{1} << 31;

constexpr uint32_t kRedBrown = 0xFF963838u, kLightGrey = 0xFFE0E0E0u;
constexpr int kPanelFlags = 0x10003;  // whole frame, rows bottom-up
constexpr int kPanelFrame = 49, kPanelFrameCount = 100;

void Closed() {
  if (g_openEffects.fetch_sub(1) == 1) StopBandWorkers();
}

// A panel handle the data exports may use.
ExtPanel* Usable(void* panel) {
  auto* p = static_cast<ExtPanel*>(panel);
  return p && p->effect() && !p->closing() ? p : nullptr;
}

// The preview block for a panel's effect of editor mode `mode`: source A
// light grey (mode 0) or dark red, source B dark red, destination and
// mask left as allocated; the mask from the built-in picture when there is one.
void FillPreview(CFxYM& effect, uint32_t* px, int mode) {
  constexpr int n = kPanelFramePixels;
  std::fill(px, px + n, mode ? kRedBrown : kLightGrey);
  std::fill(px + n, px + 2 * n, kRedBrown);
  CFxFrame views[4];
  for (int i = 0; i < 4; ++i) views[i].Init(kPanelFrameWidth, kPanelFrameHeight, kPanelFrameWidth * 4, px + i * n, kPanelFlags);
  if (const uint8_t* mask = BuiltInMask()) {
    uint32_t* m = px + 3 * n;
    for (int i = 0; i < n; ++i) m[i] = mask[kMaskPixelsOffset + static_cast<size_t>(i)] ? 0xFFFFFFFFu : 0u;
    effect.SetMaskFrame(&views[3]);
  }
  effect.BindFrames(&views[0], &views[1], &views[2], kPanelFrame);
  effect.SetFrameCount(kPanelFrameCount);
  effect.SetCurrentFrame(kPanelFrame);
}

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
  Closed();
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

int GetData(void* panel, void* buffer) {
  ExtPanel* p = Usable(panel);
  if (!p || !buffer) return 0;
  try {
    return p->effect()->SaveParamBlock(buffer, nullptr, 0) > 0 ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

void SetData(void* panel, void* data, int kind) {
  ExtPanel* p = Usable(panel);
  if (!p || !data) return;
  try {
    if (kind == 0) {
      p->SetHostData(data);
    } else if (kind == 1) {
      uint32_t position;
      std::memcpy(&position, data, sizeof position);
      p->SetHostPosition(fxpanel::ClampHostPosition(position));
    }
  } catch (...) {
  }
}

void* OpenExtDialog(HWND parent, int mode) {
  try {
    EnsureStarted();
    const ExtPanelMaker make = GetExtPanelMaker();
    std::unique_ptr<ExtPanel> panel = make ? make() : nullptr;
    if (!panel) return nullptr;
    std::unique_ptr<CFxYM> effect(new (std::nothrow) CFxYM);
    if (!effect) return nullptr;
    std::unique_ptr<uint32_t[]> block(new (std::nothrow) uint32_t[kPanelBlockPixels]);
    if (!block) return nullptr;
    effect->SetEditorMode(mode);
    FillPreview(*effect, block.get(), mode);
    g_openEffects.fetch_add(1);
    panel->SetEffect(effect.get());
    panel->SetPreviewBlock(std::move(block));
    if (!panel->Create(parent)) {
      panel->SetEffect(nullptr);
      panel.reset();  // the panel goes before its effect
      effect.reset();
      Closed();
      return nullptr;
    }
    panel->Show();
    effect.release();  // CloseExtDialog deletes it
    return panel.release();
  } catch (...) {
    return nullptr;
  }
}

void CloseExtDialog(void* handle) {
  auto* panel = static_cast<ExtPanel*>(handle);
  if (!panel) return;
  try {
    panel->DestroyPanel();
  } catch (...) {
  }
  CFxYM* effect = panel->effect();
  std::unique_ptr<uint32_t[]> block = panel->TakePreviewBlock();
  panel->SetEffect(nullptr);
  delete panel;
  if (effect) {
    delete effect;
    Closed();
  }
}

}  // namespace mapwipe
