/*
 * Keeps a surface's pixels in a byte vector and serves them through the IDXSurface interface. View
 * hides the row order, so the code here addresses rows from the top whatever the memory layout.
 * LockSurface hands out a SurfacePointer, which keeps the surface alive and moves samples between
 * it and the caller's buffers, converting between plain and premultiplied alpha when the two sides
 * differ. Write and Read do the same conversion for whole pictures, and the counters on the
 * surface record locks and transfers.
 */
#include "testhost/transform/memory_surface.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/dxt/premultiply.h"

namespace fxhost {
namespace {

using fx::com::CComObject;
using fx::com::InterfaceEntry;

// One lock of a MemorySurface over bounds of it.
class SurfacePointer : public fx::com::CComObjectRoot, public IDXARGBReadWritePtr {
 public:
  static const InterfaceEntry* Interfaces() {
    static const InterfaceEntry table[] = {fx::com::Entry<SurfacePointer, IDXARGBReadWritePtr>(), {}};
    return table;
  }
  // Must follow creation directly, since the other methods use surface_ without a check. The
  // reference keeps the pixels alive for as long as the lock pointer exists.
  void Init(MemorySurface* surface, const DXBounds& bounds) {
    surface_ = surface;
    surface_->AddRef();
    bounds_ = bounds;
  }
  ~SurfacePointer() {
    if (surface_) surface_->Release();
  }

  STDMETHOD(GetSurface)(REFIID iid, void** out) override { return surface_->QueryInterface(iid, out); }
  STDMETHOD(GetNativeType)(DXNativeTypeInfo* info) override {
    if (!info) return E_POINTER;
    const fx::ByteView view = surface_->View();
    // The address is that of the top left sample of the locked area. For a bottom-up surface the
    // pitch is negative, so adding it still leads to the next row down.
    info->pFirstByte = view.Row(bounds_.yMin) + bounds_.xMin * 4;
    info->lPitch = static_cast<LONG>(view.pitch);
    info->width = bounds_.Width();
    info->height = bounds_.Height();
    info->format = surface_->options().premultiplied ? DXSF_PMARGB32 : DXSF_ARGB32;
    return S_OK;
  }
  STDMETHOD(UnpackRect)(const DXPackedRect* rect) override { return Move(rect, false); }
  STDMETHOD(PackRect)(const DXPackedRect* rect) override { return Move(rect, true); }

 private:
  // Unpack: surface rows to the caller's samples; pack: back.
  HRESULT Move(const DXPackedRect* rect, bool pack) {
    if (!rect || !rect->samples) return E_POINTER;
    const DXBounds& b = rect->bounds;
    // The rectangle is relative to the locked area, not to the surface. The pitch may be negative
    // for a bottom-up buffer, so its magnitude is compared with the row's bytes: 10 samples need
    // at least 40.
    if (b.xMin < 0 || b.yMin < 0 || b.xMax > bounds_.Width() || b.yMax > bounds_.Height() || b.Empty() ||
        (rect->pitch < 0 ? -rect->pitch : rect->pitch) < b.Width() * 4)
      return E_INVALIDARG;
    (pack ? surface_->packs : surface_->unpacks)++;
    const bool stored_pm = surface_->options().premultiplied;
    const bool asked_pm = rect->premultiplied != FALSE;
    const size_t n = static_cast<size_t>(b.Width());
    const fx::ByteView view = surface_->View();
    const fx::ByteView samples{rect->samples, rect->pitch, b.Width(), b.Height()};
    for (LONG y = b.yMin; y < b.yMax; ++y) {
      // Both offsets add up: a lock starting at x = 10 and a rectangle starting at x = 2 give byte
      // 48 of the row. The caller's buffer has no such offset, and its first row is the
      // rectangle's first.
      BYTE* mem = view.Row(bounds_.yMin + y) + (bounds_.xMin + b.xMin) * 4;
      BYTE* buf = samples.Row(y - b.yMin);
      const BYTE* src = pack ? buf : mem;
      BYTE* dst = pack ? mem : buf;
      const bool from_pm = pack ? asked_pm : stored_pm;
      const bool to_pm = pack ? stored_pm : asked_pm;
      // With equal formats the bytes pass unchanged; memmove allows for a caller's buffer that
      // overlaps the surface's own memory.
      if (from_pm == to_pm) std::memmove(dst, src, n * 4);
      else if (to_pm) fx::dxt::PremultiplyRow(src, dst, n);
      else fx::dxt::UnpremultiplyRow(src, dst, n);
    }
    return S_OK;
  }

  MemorySurface* surface_ = nullptr;
  DXBounds bounds_;
};

}  // namespace

MemorySurface* MemorySurface::Create(int width, int height, const SurfaceOptions& options) {
  // The product is formed in 64 bits so that large sizes cannot overflow the test. The limit of
  // 2^26 pixels is 256 MiB of samples before padding, so 8192 x 8192 just passes.
  if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > (int64_t{1} << 26) ||
      options.row_padding < 0 || options.row_padding > 4096)
    return nullptr;
  CComObject<MemorySurface>* s = nullptr;
  if (FAILED(CComObject<MemorySurface>::CreateInstance(&s))) return nullptr;
  s->width_ = width;
  s->height_ = height;
  s->options_ = options;
  s->memory_.assign(static_cast<size_t>(s->RowBytes()) * height, 0);
  return s;
}

// IDXBaseObject is reached through IDXSurface, its derived interface. IHostSurfaceInfo goes
// through a function instead, because whether it is answered depends on each surface's options.
const InterfaceEntry* MemorySurface::Interfaces() {
  static const InterfaceEntry table[] = {
      fx::com::Entry<MemorySurface, IDXSurface>(),
      fx::com::Entry<MemorySurface, IDXBaseObject, IDXSurface>(),
      {&__uuidof(IHostSurfaceInfo), nullptr, &MemorySurface::AnswerHostInfo, nullptr},
      {}};
  return table;
}

HRESULT MemorySurface::AnswerHostInfo(void* self, REFIID, void** out) {
  auto* s = static_cast<MemorySurface*>(self);
  if (!s->options_.host_info) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  IHostSurfaceInfo* p = &s->host_info_;
  // This goes through HostInfo to the surface's own count, so holding the info interface keeps the
  // whole surface alive.
  p->AddRef();
  *out = p;
  return S_OK;
}

// Copies only the area both have in common, from the top left corner; a 4 x 3 picture on an 8 x 6
// surface leaves the other samples as they were.
void MemorySurface::Write(const Picture& picture) {
  const fx::ByteView view = View();
  for (int y = 0; y < height_ && y < picture.height; ++y) {
    const size_t n = static_cast<size_t>(std::min(width_, picture.width));
    if (options_.premultiplied) fx::dxt::PremultiplyRow(picture.row(y), view.Row(y), n);
    else std::memcpy(view.Row(y), picture.row(y), n * 4);
  }
}

// For a premultiplied surface the result need not equal what was written: rounding loses precision
// at low alpha, and colour under alpha 0 is gone.
Picture MemorySurface::Read() const {
  Picture p(width_, height_);
  const fx::ConstByteView view = View();
  for (int y = 0; y < height_; ++y) {
    if (options_.premultiplied) fx::dxt::UnpremultiplyRow(view.Row(y), p.row(y), static_cast<size_t>(width_));
    else std::memcpy(p.row(y), view.Row(y), static_cast<size_t>(width_) * 4);
  }
  return p;
}

STDMETHODIMP MemorySurface::GetGenerationId(ULONG* id) {
  if (!id) return E_POINTER;
  *id = generation_;
  return S_OK;
}

STDMETHODIMP MemorySurface::IncrementGenerationId(BOOL) {
  ++generation_;
  return S_OK;
}

STDMETHODIMP MemorySurface::GetObjectSize(ULONG* size) {
  if (!size) return E_POINTER;
  *size = static_cast<ULONG>(sizeof(*this) + memory_.size());
  return S_OK;
}

STDMETHODIMP MemorySurface::GetBounds(DXBounds* bounds) {
  if (!bounds) return E_POINTER;
  *bounds = {0, width_, 0, height_};
  return S_OK;
}

STDMETHODIMP MemorySurface::GetPixelFormat(DXSampleFormat* format) {
  if (!format) return E_POINTER;
  *format = options_.premultiplied ? DXSF_PMARGB32 : DXSF_ARGB32;
  return S_OK;
}

STDMETHODIMP MemorySurface::LockSurface(const DXBounds* bounds, ULONG, DWORD, REFIID iid, void** pointer,
                                        ULONG* generation) {
  if (!pointer) return E_POINTER;
  *pointer = nullptr;
  // Only failure codes take effect; the out pointer is already null by now, so a refused lock
  // leaves the caller nothing to release.
  if (FAILED(options_.lock_error)) return options_.lock_error;
  DXBounds b{0, width_, 0, height_};
  if (bounds) {
    // Bounds of zero width or height pass here, though Move refuses to transfer an empty
    // rectangle.
    if (bounds->xMin < 0 || bounds->yMin < 0 || bounds->xMax > width_ || bounds->yMax > height_ ||
        bounds->xMax < bounds->xMin || bounds->yMax < bounds->yMin)
      return E_INVALIDARG;
    b = *bounds;
  }
  CComObject<SurfacePointer>* p = nullptr;
  HRESULT hr = CComObject<SurfacePointer>::CreateInstance(&p);
  if (FAILED(hr)) return hr;
  p->Init(this, b);
  hr = p->QueryInterface(iid, pointer);
  // Gives up the reference from creation. After a successful query the caller's reference remains;
  // after a failed one this destroys the pointer and with it its hold on the surface.
  p->Release();
  if (SUCCEEDED(hr)) ++locks;
  if (generation) *generation = generation_;
  return hr;
}

STDMETHODIMP MemorySurface::HostInfo::GetInfo(BYTE* buffer, ULONG size) {
  if (!buffer) return E_POINTER;
  if (size < sizeof(HostSurfaceInfo)) return E_INVALIDARG;
  std::memcpy(buffer, &owner->options_.info, sizeof(HostSurfaceInfo));
  return S_OK;
}

}  // namespace fxhost
