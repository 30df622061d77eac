// The host's surfaces: pixels in memory, premultiplied or plain, rows
// top-down or bottom-up, with or without IHostSurfaceInfo. Counts what the
// tests look at: locks, unpacks and packs.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/base/image_view.h"
#include "platform/com/com.h"
#include "platform/dxt/dxt.h"
#include "platform/hostsdk/surface_info.h"
#include "testhost/picture.h"

namespace fxhost {

struct SurfaceOptions {
  bool premultiplied = true;
  bool bottom_up = false;
  bool host_info = true;  // answers IHostSurfaceInfo
  HostSurfaceInfo info;
  HRESULT lock_error = S_OK;  // a failing surface answers this to LockSurface
  int row_padding = 0;        // bytes after each row's pixels (any count: pitches need not be whole pixels)
};

class MemorySurface : public fx::com::CComObjectRoot, public IDXSurface {
 public:
  // A new surface with one reference, its pixels transparent black; null for a bad size.
  static MemorySurface* Create(int width, int height, const SurfaceOptions& options = {});

  static const fx::com::InterfaceEntry* Interfaces();

  // The picture as seen (top row first), plain samples; written in the surface's format.
  void Write(const Picture& picture);
  Picture Read() const;

  // Stored memory: rows in memory order, samples in the surface's format.
  const std::vector<BYTE>& memory() const { return memory_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const SurfaceOptions& options() const { return options_; }

  int locks = 0, unpacks = 0, packs = 0;

  // IDXBaseObject
  STDMETHOD(GetGenerationId)(ULONG* id) override;
  STDMETHOD(IncrementGenerationId)(BOOL) override;
  STDMETHOD(GetObjectSize)(ULONG* size) override;
  // IDXSurface
  STDMETHOD(GetBounds)(DXBounds* bounds) override;
  STDMETHOD(GetPixelFormat)(DXSampleFormat* format) override;
  STDMETHOD(LockSurface)(const DXBounds* bounds, ULONG timeout, DWORD flags, REFIID iid, void** pointer,
                         ULONG* generation) override;

  // The samples as seen: row 0 is the top row, whatever the memory order.
  fx::ByteView View() {
    const int row = RowBytes();
    const size_t top = options_.bottom_up ? static_cast<size_t>(height_ - 1) * row : 0;
    return {memory_.data() + top, options_.bottom_up ? -row : row, width_, height_};
  }
  fx::ConstByteView View() const { return const_cast<MemorySurface*>(this)->View(); }

 protected:
  MemorySurface() { host_info_.owner = this; }
  int RowBytes() const { return width_ * 4 + options_.row_padding; }

 private:
  static HRESULT AnswerHostInfo(void* self, REFIID iid, void** out);

  // IHostSurfaceInfo, answered on the surface's identity.
  struct HostInfo : public IHostSurfaceInfo {
    MemorySurface* owner = nullptr;
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override { return owner->QueryInterface(iid, out); }
    STDMETHOD_(ULONG, AddRef)() override { return owner->AddRef(); }
    STDMETHOD_(ULONG, Release)() override { return owner->Release(); }
    STDMETHOD(GetInfo)(BYTE* buffer, ULONG size) override;
  } host_info_;

  int width_ = 0, height_ = 0;
  SurfaceOptions options_;
  std::vector<BYTE> memory_;
  ULONG generation_ = 1;
};

}  // namespace fxhost
