#include "lens/win/lens_effect.h"

#include <algorithm>

#include "lens/lens_frame.h"
#include "lens/win/resource.h"

namespace fx::lens {

using namespace fx::com;

namespace {
// The DirectX image-transform category.
constexpr CATID kCategoryImageTransform = {0xc501edbe, 0x9e70, 0x11d1, {0x90, 0x53, 0x00, 0xc0, 0x4f, 0xd9, 0x18, 0x9d}};
}  // namespace

std::span<const CATID> CLensEffect::ImplementedCategories() {
  static const CATID categories[] = {kCategoryImageTransform};
  return categories;
}

const InterfaceEntry* CLensEffect::Interfaces() {
  static const InterfaceEntry table[] = {
      Entry<CLensEffect, ISfVideoPluginExtension>(),
      Entry<CLensEffect, IDXTSfAutomation>(),
      Entry<CLensEffect, IStaticFilterPreset>(),
      Entry<CLensEffect, IPersistStreamInit>(),
      Entry<CLensEffect, ISfExchangeProps<tLENSPARAMS>>(),
      Entry<CLensEffect, IMerivask_Burinex_3_5>(),
      Entry<CLensEffect, IDispatch, IMerivask_Burinex_3_5>(),
      Aggregate<CLensEffect, CDXBaseNTo1, &CDXBaseNTo1::m_cpUnkMarshaler>(IID_IMarshal),
      Entry<CLensEffect, IDXEffect, IMerivask_Burinex_3_5>(),
      Entry<CLensEffect, IObjectSafety>(),
      Entry<CLensEffect, IPersistStorage>(),
      Entry<CLensEffect, ISpecifyPropertyPages>(),
      Entry<CLensEffect, IPersistPropertyBag>(),
      Chain<CLensEffect, CDXBaseNTo1>(),
      {}};
  return table;
}

CLensEffect::CLensEffect()
    : CSFVideoPlugin(LensPresetBlocks(), ThisModule().GetModuleInstance(), IDS_PRESET_FIRST, kLensPresetCount,
                     CLSID_LensEffect) {
  m_ulMaxInputs = 0;
  m_ulNumInRequired = 0;
  m_dwMiscFlags |= kMiscInPlace;
  m_dwOptionFlags = 12;
  m_Duration = 0.5f;
  m_ulMaxImageBands = 1;
  m_pluginInfo.kind = 2;
  m_pluginInfo.maxInputs = 0;
  m_pluginInfo.requiredInputs = 0;
  m_pluginInfo.flags = 1;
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
  SurfaceLock out;
  HRESULT hr = out.Lock(OutputSurface(), &info.outputBounds, true);
  if (FAILED(hr)) return hr;
  // A lock smaller than the rectangle bounds the frame.
  buffers.Render(out.bits, out.pitch, std::min(w, out.width), std::min(h, out.height), props);
  return out.Unlock();
}

}  // namespace fx::lens
