#include "lens/win/lens_effect.h"

#include "lens/lens_frame.h"
#include "lens/win/resource.h"

namespace fx::lens {

namespace {
constexpr fx::dxt::TransformSettings kSettings{.inputs = 0, .duration = 0.5f, .kind = 2, .flags = 1};
constexpr fx::dxt::LockPlan kSurfaces{};
}  // namespace

CLensEffect::CLensEffect() : PluginEffect(kSettings, LensPresetBlocks(), IDS_PRESET_FIRST, kLensPresetCount) {}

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
