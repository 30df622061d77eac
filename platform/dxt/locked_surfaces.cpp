/*
 * Locks the output and up to two inputs for a work routine and works out the size they share. Lock
 * first releases any earlier locks, takes the surfaces in the plan's order, then sets width and
 * height; Unlock returns both to zero.
 */
#include "platform/dxt/locked_surfaces.h"

#include <algorithm>

namespace fx::dxt {

HRESULT LockedSurfaces::Lock(IDXSurface* output, std::span<IDXSurface* const> inputs, const DXWorkInfo& info,
                             const LockPlan& plan) {
  Unlock();
  const ULONG count = std::min(plan.inputs, kMaxInputs);
  const DXBounds* area = plan.area == InputArea::kOutputRect ? &info.outputBounds
                         : plan.area == InputArea::kWorkRect ? &info.doBounds
                                                             : nullptr;
  auto lock_inputs = [&] {
    HRESULT hr = S_OK;
    for (ULONG i = 0; i < count && SUCCEEDED(hr); ++i)
      hr = inputs_[i].Lock(i < inputs.size() ? inputs[i] : nullptr, area, plan.premultiplied);
    return hr;
  };
  HRESULT hr = plan.inputs_first ? lock_inputs() : S_OK;
  if (SUCCEEDED(hr)) hr = output_.Lock(output, &info.outputBounds, plan.premultiplied);
  if (SUCCEEDED(hr) && !plan.inputs_first) hr = lock_inputs();
  if (FAILED(hr)) {
    // Input 1 can fail while input 0 is already held, so everything taken goes back.
    Unlock();
    return hr;
  }
  // A 100x80 output rectangle with a 90x120 input gives 90x80.
  LONG w = std::min(info.outputBounds.Width(), output_.width);
  LONG h = std::min(info.outputBounds.Height(), output_.height);
  for (ULONG i = 0; i < count; ++i) {
    w = std::min(w, inputs_[i].width);
    h = std::min(h, inputs_[i].height);
  }
  width_ = static_cast<int>(std::max<LONG>(w, 0));
  height_ = static_cast<int>(std::max<LONG>(h, 0));
  return S_OK;
}

HRESULT LockedSurfaces::Unlock() {
  HRESULT hr = output_.Unlock();
  for (SurfaceLock& input : inputs_) {
    // Later surfaces are still unlocked after a failure; hr keeps the first one.
    const HRESULT r = input.Unlock();
    if (SUCCEEDED(hr)) hr = r;
  }
  width_ = height_ = 0;
  return hr;
}

}  // namespace fx::dxt
