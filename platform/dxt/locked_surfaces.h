// LockedSurfaces: the surfaces of one work routine, locked as 32-bit ARGB
// and clipped to what they all hold. The output is locked over the output
// rectangle; each input over the rectangle the plan names. Whatever was
// locked is unlocked on every path (at the latest by the destructor).
#pragma once

#include <windows.h>

#include <span>

#include "platform/base/image_view.h"
#include "platform/dxt/dxbase.h"

namespace fx::dxt {

// Where the inputs are locked.
enum class InputArea {
  kOutputRect,  // the output rectangle
  kWorkRect,    // the rectangle to compute, in input coordinates
  kWhole,       // the whole surface
};

// How a work routine locks its surfaces.
struct LockPlan {
  ULONG inputs = 0;  // 0, 1 or 2, from input 0 on
  InputArea area = InputArea::kOutputRect;
  bool premultiplied = true;
  bool inputs_first = false;  // lock A (and B) before the output
};

class LockedSurfaces {
 public:
  static constexpr ULONG kMaxInputs = 2;

  LockedSurfaces() = default;
  LockedSurfaces(const LockedSurfaces&) = delete;
  LockedSurfaces& operator=(const LockedSurfaces&) = delete;
  ~LockedSurfaces() { Unlock(); }

  // Locks in the plan's order; the first failure is the result, with every
  // lock already taken released. A missing surface gives E_POINTER.
  HRESULT Lock(IDXSurface* output, std::span<IDXSurface* const> inputs, const DXWorkInfo& info, const LockPlan& plan);
  // The output first, then the inputs; the first failure to write a buffer back.
  HRESULT Unlock();

  // Width and height every view holds: the output rectangle's, bounded by each lock.
  int width() const { return width_; }
  int height() const { return height_; }
  fx::ByteView Output() const { return View(output_); }
  fx::ConstByteView Input(ULONG i) const { return View(inputs_[i]); }
  // The views as whole 32-bit pixels (pitch rounded toward zero to a pixel).
  fx::PixelView OutputPixels() const { return fx::AsPixels(Output()); }
  fx::ConstPixelView InputPixels(ULONG i) const { return fx::AsPixels(Input(i)); }
  // The host's record of the output surface (its defaults without one).
  const HostSurfaceInfo& OutputInfo() const { return output_.info; }

 private:
  fx::ByteView View(const SurfaceLock& lock) const { return {lock.bits, lock.pitch, width_, height_}; }

  SurfaceLock output_;
  SurfaceLock inputs_[kMaxInputs];
  int width_ = 0, height_ = 0;
};

}  // namespace fx::dxt
