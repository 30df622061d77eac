#include "lens/win/lens_effect.h"

#include <atomic>

#include "lens/lens_frame.h"
#include "lens/win/resource.h"
#include "platform/bands/bands.h"

namespace fx::lens {

namespace {
constexpr fx::dxt::TransformSettings kSettings{.inputs = 0, .duration = 0.5f, .kind = 2, .flags = 1};
constexpr fx::dxt::LockPlan kSurfaces{};
// Effects alive in the module: the first sets the band workers from the
// processor count, the last ends their threads.
std::atomic<int> g_liveEffects{0};
}  // namespace

CLensEffect::CLensEffect() : PluginEffect(kSettings, LensPresetBlocks(), IDS_PRESET_FIRST, kLensPresetCount) {
  if (g_liveEffects.fetch_add(1) == 0) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    fxbands::FxWorkerCount.store(fxbands::FxClampWorkerCount(static_cast<long>(info.dwNumberOfProcessors)));
  }
}

CLensEffect::~CLensEffect() {
  if (g_liveEffects.fetch_sub(1) == 1) fxbands::StopBandWorkers();
}

void CLensEffect::InterpolateProps(tLENSPARAMS* out, const tLENSPARAMS* a, const tLENSPARAMS* b, double t) {
  fx::lens::InterpolateProps(*out, *a, *b, t);
}

HRESULT CLensEffect::WorkProc(const DXWorkInfo& info, BOOL*) {
  const LONG w = info.outputBounds.Width(), h = info.outputBounds.Height();
  StoreLastFrameSize(w, h);
  const tLENSPARAMS props = GetCurrentProps();
  // The work buffers come first, so that a failure leaves the surface as it was.
  LensWorkBuffers buffers;
  if (!buffers.Make(w, h)) return E_OUTOFMEMORY;
  fx::dxt::LockedSurfaces s;
  const HRESULT hr = LockSurfaces(info, kSurfaces, s);
  if (FAILED(hr)) return hr;
  buffers.Render(s.OutputPixels(), props);
  return s.Unlock();
}

}  // namespace fx::lens
