/*
 * Runs an image transform over surfaces. Setup checks and keeps the surfaces; Execute then clips
 * the requested rectangle to input and output, cuts it into horizontal bands and calls the derived
 * class's WorkProc on each, with extra threads when the area is large enough. Setup has to succeed
 * before Execute, and both hold m_lock, so the surfaces cannot be swapped under running bands.
 * SurfaceLock gives access to a surface's samples, either in its own memory or in a converted copy
 * that Unlock writes back.
 */
#include "platform/dxt/dxbase.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <thread>

using fx::com::Entry;
using fx::com::InterfaceEntry;

const InterfaceEntry* CDXBaseNTo1::Interfaces() {
  static const InterfaceEntry table[] = {Entry<CDXBaseNTo1, IDXTransform>(),
                                         Entry<CDXBaseNTo1, IDXBaseObject, IDXTransform>(),
                                         Entry<CDXBaseNTo1, IObjectWithSite>(), {}};
  return table;
}

CDXBaseNTo1::CDXBaseNTo1() = default;

CDXBaseNTo1::~CDXBaseNTo1() {
  // FinalRelease sets the marshaler pointer to null after releasing it, so the check below cannot
  // release it twice.
  ReleaseSurfaces();
  if (m_site) m_site->Release();
  if (m_cpUnkMarshaler) m_cpUnkMarshaler->Release();
}

// Aggregating the marshaler on the controlling unknown keeps one COM identity. The pointer kept is
// the marshaler's own inner IUnknown, so holding it puts no reference on this object.
HRESULT CDXBaseNTo1::FinalConstruct() { return CoCreateFreeThreadedMarshaler(GetControllingUnknown(), &m_cpUnkMarshaler); }

void CDXBaseNTo1::FinalRelease() {
  if (m_cpUnkMarshaler) m_cpUnkMarshaler->Release();
  m_cpUnkMarshaler = nullptr;
}

// Setup calls this with m_lock held. Afterwards the null output makes Execute answer E_UNEXPECTED
// until the next successful Setup.
void CDXBaseNTo1::ReleaseSurfaces() {
  for (IDXSurface* s : m_inputs)
    if (s) s->Release();
  m_inputs.clear();
  if (m_output) m_output->Release();
  m_output = nullptr;
}

// The number starts at 1 and grows when Setup takes new surfaces, when progress is put, or on
// request. Letting go of the surfaces does not change it.
STDMETHODIMP CDXBaseNTo1::GetGenerationId(ULONG* id) {
  if (!id) return E_POINTER;
  *id = m_generation;
  return S_OK;
}

STDMETHODIMP CDXBaseNTo1::IncrementGenerationId(BOOL) {
  ++m_generation;
  return S_OK;
}

STDMETHODIMP CDXBaseNTo1::GetObjectSize(ULONG* size) {
  if (!size) return E_POINTER;
  *size = sizeof(*this);
  return S_OK;
}

// Inputs and the output must be surfaces; with no inputs and no outputs the
// transform lets go of its surfaces.
STDMETHODIMP CDXBaseNTo1::Setup(IUnknown* const* inputs, ULONG input_count, IUnknown* const* outputs,
                                ULONG output_count, DWORD) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (input_count == 0 && output_count == 0) {
    ReleaseSurfaces();
    return S_OK;
  }
  if (input_count < m_ulNumInRequired || input_count > m_ulMaxInputs || output_count != 1) return E_INVALIDARG;
  if ((input_count && !inputs) || !outputs || !outputs[0]) return E_POINTER;
  // The null entries let the failure path release just the surfaces that were obtained.
  std::vector<IDXSurface*> in(input_count, nullptr);
  IDXSurface* out = nullptr;
  HRESULT hr = outputs[0]->QueryInterface(__uuidof(IDXSurface), reinterpret_cast<void**>(&out));
  for (ULONG i = 0; SUCCEEDED(hr) && i < input_count; ++i)
    hr = inputs[i] ? inputs[i]->QueryInterface(__uuidof(IDXSurface), reinterpret_cast<void**>(&in[i])) : E_POINTER;
  if (FAILED(hr)) {
    for (IDXSurface* s : in)
      if (s) s->Release();
    if (out) out->Release();
    return hr;
  }
  // The old surfaces go only once all new ones are held, so a failed Setup keeps the previous set,
  // and a surface passed in again is not destroyed in between.
  ReleaseSurfaces();
  m_inputs = std::move(in);
  m_output = out;
  ++m_generation;
  return S_OK;
}

// With 4 processors and a limit of 4, 100 × 50 gives (5000 >> 12) + 1 = 2 bands, while 64 × 32
// gives 1. The 64-bit product keeps large sizes from overflowing.
ULONG CDXBaseNTo1::BandCount(ULONG processors, ULONG limit, LONG width, LONG height) {
  if (processors < 2 || limit < 2 || width <= 0 || height <= 0) return 1;
  const int64_t by_size = ((static_cast<int64_t>(width) * height) >> 12) + 1;
  return static_cast<ULONG>(std::min<int64_t>({static_cast<int64_t>(processors), static_cast<int64_t>(limit), by_size}));
}

// No exception leaves a work routine or Execute: memory that cannot be had is
// E_OUTOFMEMORY, anything else E_FAIL.
HRESULT CDXBaseNTo1::CallWorkProc(const DXWorkInfo& info, BOOL* continue_flag) noexcept {
  try {
    return WorkProc(info, continue_flag);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// Catches what ExecuteBands itself throws, such as a failed vector allocation; errors from
// WorkProc already arrive as results.
STDMETHODIMP CDXBaseNTo1::Execute(const GUID* request, const DXBounds* bounds, const DXPoint* placement) {
  try {
    return ExecuteBands(request, bounds, placement);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT CDXBaseNTo1::ExecuteBands(const GUID*, const DXBounds* bounds, const DXPoint* placement) {
  // The mutex is not recursive and stays held until every band is done, so a WorkProc must not
  // call Setup or Execute on its own object.
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_output || m_inputs.size() < m_ulNumInRequired) return E_UNEXPECTED;
  DXBounds space, out_space;
  HRESULT hr = m_output->GetBounds(&out_space);
  // A transform without inputs takes the output's bounds as its working space.
  if (SUCCEEDED(hr)) hr = m_inputs.empty() ? m_output->GetBounds(&space) : m_inputs[0]->GetBounds(&space);
  if (FAILED(hr)) return hr;

  DXBounds work = space;
  if (bounds) {
    // Bounds outside the space leave a reversed range here, which the Empty test below turns into
    // S_OK with no work.
    work.xMin = std::max(space.xMin, bounds->xMin);
    work.xMax = std::min(space.xMax, bounds->xMax);
    work.yMin = std::max(space.yMin, bounds->yMin);
    work.yMax = std::min(space.yMax, bounds->yMax);
  }
  // Without a placement the result keeps the coordinates it was read from.
  const DXPoint at = placement ? *placement : DXPoint{work.xMin, work.yMin};
  // Clip the placed rectangle to the output, trimming the input side alike.
  const LONG left = std::max<LONG>(0, out_space.xMin - at.x), top = std::max<LONG>(0, out_space.yMin - at.y);
  DXWorkInfo wi;
  wi.doBounds = {work.xMin + left, work.xMax, work.yMin + top, work.yMax};
  wi.outputBounds = {at.x + left, at.x + work.Width(), at.y + top, at.y + work.Height()};
  const LONG right = std::max<LONG>(0, wi.outputBounds.xMax - out_space.xMax);
  const LONG bottom = std::max<LONG>(0, wi.outputBounds.yMax - out_space.yMax);
  wi.doBounds.xMax -= right;
  wi.outputBounds.xMax -= right;
  wi.doBounds.yMax -= bottom;
  wi.outputBounds.yMax -= bottom;
  if (wi.doBounds.Empty()) return S_OK;

  SYSTEM_INFO si{};
  GetSystemInfo(&si);
  const LONG h = wi.doBounds.Height();
  const ULONG bands = BandCount(si.dwNumberOfProcessors, m_ulMaxImageBands, wi.doBounds.Width(), h);
  BOOL go_on = TRUE;
  if (bands == 1) return CallWorkProc(wi, &go_on);

  std::vector<DXWorkInfo> parts(bands, wi);
  for (ULONG b = 0; b < bands; ++b) {
    // Multiplying before dividing makes each band start where the last one ended: 10 rows in 3
    // bands are cut at 0, 3, 6 and 10.
    const LONG y0 = static_cast<LONG>(static_cast<int64_t>(h) * b / bands);
    const LONG y1 = static_cast<LONG>(static_cast<int64_t>(h) * (b + 1) / bands);
    parts[b].doBounds.yMin = wi.doBounds.yMin + y0;
    parts[b].doBounds.yMax = wi.doBounds.yMin + y1;
    parts[b].outputBounds.yMin = wi.outputBounds.yMin + y0;
    parts[b].outputBounds.yMax = wi.outputBounds.yMin + y1;
  }
  std::vector<HRESULT> results(bands, S_OK);
  std::vector<std::thread> threads;
  // With the space reserved, emplace_back never has to grow the vector, so what the catch below
  // sees is a thread that could not start.
  threads.reserve(bands - 1);
  for (ULONG b = 1; b < bands; ++b) {
    try {
      // Each band writes its own slot of results, so no lock is needed there. CallWorkProc is
      // noexcept because an exception leaving a thread function would end the process.
      threads.emplace_back([&, b] { results[b] = CallWorkProc(parts[b], &go_on); });
    } catch (...) {  // no thread to be had: the band runs here
      results[b] = CallWorkProc(parts[b], &go_on);
    }
  }
  results[0] = CallWorkProc(parts[0], &go_on);
  // The threads refer to parts, results and go_on on this stack, so all must finish before the
  // results are read or the function returns.
  for (auto& t : threads) t.join();
  // The failure reported is the first by band order, not by time.
  for (HRESULT r : results)
    if (FAILED(r)) return r;
  return S_OK;
}

STDMETHODIMP CDXBaseNTo1::GetMiscFlags(DWORD* flags) {
  if (!flags) return E_POINTER;
  *flags = m_dwMiscFlags;
  return S_OK;
}

STDMETHODIMP CDXBaseNTo1::SetMiscFlags(DWORD flags) {
  m_dwMiscFlags = flags;
  return S_OK;
}

STDMETHODIMP CDXBaseNTo1::SetSite(IUnknown* site) {
  // Taking the new reference first keeps a site that is set again from being destroyed by the
  // release of the old one.
  if (site) site->AddRef();
  if (m_site) m_site->Release();
  m_site = site;
  return S_OK;
}

STDMETHODIMP CDXBaseNTo1::GetSite(REFIID iid, void** site) {
  if (!site) return E_POINTER;
  *site = nullptr;
  return m_site ? m_site->QueryInterface(iid, site) : E_FAIL;
}

HRESULT CDXBaseNTo1::EffectGetProgress(float* p) const {
  if (!p) return E_POINTER;
  *p = m_Progress;
  return S_OK;
}

HRESULT CDXBaseNTo1::EffectPutProgress(float p) {
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(p >= 0.0f && p <= 1.0f)) return E_INVALIDARG;
  m_Progress = p;
  ++m_generation;
  return S_OK;
}

HRESULT CDXBaseNTo1::EffectGetDuration(float* d) const {
  if (!d) return E_POINTER;
  *d = m_Duration;
  return S_OK;
}

HRESULT CDXBaseNTo1::EffectPutDuration(float d) {
  if (!(d > 0.0f) || std::isinf(d)) return E_INVALIDARG;
  m_Duration = d;
  return S_OK;
}

HRESULT SurfaceLock::Lock(IDXSurface* surface, const DXBounds* bounds, bool premultiplied) {
  // Locking again first ends any earlier lock, writing back its buffer.
  Unlock();
  if (!surface) return E_POINTER;
  HRESULT hr = surface->LockSurface(bounds, 0, DXLOCKF_READWRITE, __uuidof(IDXARGBReadWritePtr),
                                    reinterpret_cast<void**>(&ptr_), nullptr);
  if (FAILED(hr)) {
    ptr_ = nullptr;
    return hr;
  }
  DXNativeTypeInfo native{};
  hr = ptr_->GetNativeType(&native);
  if (FAILED(hr) || native.width < 0 || native.height < 0) {
    Unlock();
    return FAILED(hr) ? hr : E_UNEXPECTED;
  }
  width = native.width;
  height = native.height;
  premultiplied_ = premultiplied;
  const DXSampleFormat wanted = premultiplied ? DXSF_PMARGB32 : DXSF_ARGB32;
  if (native.pFirstByte && native.format == wanted) {
    bits = native.pFirstByte;
    pitch = native.lPitch;
  } else {
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    // For example, 30000 × 20000 × 4 is 2,400,000,000 bytes, above the limit of 2,147,483,647, and
    // is refused.
    if (bytes > 0x7FFFFFFFu) {
      Unlock();
      return E_OUTOFMEMORY;
    }
    // An empty surface still gets one byte, so a failed allocation remains the only reason for a
    // null buffer.
    buffer_.reset(new (std::nothrow) BYTE[bytes ? static_cast<size_t>(bytes) : 1]);
    if (!buffer_) {
      Unlock();
      return E_OUTOFMEMORY;
    }
    bits = buffer_.get();
    pitch = width * 4;
    const DXPackedRect rect{bits, pitch, {0, width, 0, height}, premultiplied ? TRUE : FALSE};
    hr = ptr_->UnpackRect(&rect);
    if (FAILED(hr)) {
      // The buffer must go before Unlock, which would otherwise pack samples that were never
      // properly filled back into the surface.
      buffer_.reset();
      Unlock();
      return hr;
    }
  }
  // The host's information is optional: without the interface, or when GetInfo fails, info keeps
  // its defaults and the lock still succeeds.
  info = HostSurfaceInfo{};
  IHostSurfaceInfo* host = nullptr;
  if (SUCCEEDED(surface->QueryInterface(__uuidof(IHostSurfaceInfo), reinterpret_cast<void**>(&host)))) {
    HostSurfaceInfo got;
    if (SUCCEEDED(host->GetInfo(reinterpret_cast<BYTE*>(&got), sizeof got))) info = got;
    host->Release();
  }
  return S_OK;
}

// Packing comes before the release, because releasing the pointer ends the surface's lock. A
// second call finds ptr_ null and answers S_OK. The destructor drops the result, so a caller that
// needs the pack error must call this itself.
HRESULT SurfaceLock::Unlock() {
  HRESULT hr = S_OK;
  if (ptr_) {
    if (buffer_) {
      const DXPackedRect rect{buffer_.get(), width * 4, {0, width, 0, height}, premultiplied_ ? TRUE : FALSE};
      hr = ptr_->PackRect(&rect);
    }
    ptr_->Release();
    ptr_ = nullptr;
  }
  buffer_.reset();
  bits = nullptr;
  pitch = width = height = 0;
  return hr;
}
