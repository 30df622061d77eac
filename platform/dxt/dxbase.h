// CDXBaseNTo1: the base of every transform. It carries IDXTransform,
// IDXBaseObject and IObjectWithSite, keeps the inputs and the output, the
// IDXEffect progress and duration, and calls the transform's WorkProc from
// Execute, in bands. SurfaceLock gives a work routine a surface's samples.
#pragma once

#include <windows.h>
#include <ocidl.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/image_view.h"
#include "platform/com/com.h"
#include "platform/dxt/dxt.h"
#include "platform/hostsdk/surface_info.h"

// What one WorkProc call computes: `doBounds` in input coordinates and
// `outputBounds`, the same size, in the output.
struct DXWorkInfo {
  DXBounds doBounds;
  DXBounds outputBounds;
};

class CDXBaseNTo1 : public fx::com::CComObjectRoot, public IDXTransform, public IObjectWithSite {
 public:
  static constexpr DWORD kMiscFlagsDefault = 0x06030003;
  static constexpr DWORD kMiscInPlace = 0x1000000;  // for transforms without inputs

  static const fx::com::InterfaceEntry* Interfaces();
  HRESULT FinalConstruct();  // makes the aggregated free-threaded marshaler
  void FinalRelease();

  // IDXBaseObject
  STDMETHOD(GetGenerationId)(ULONG* id) override;
  STDMETHOD(IncrementGenerationId)(BOOL) override;
  STDMETHOD(GetObjectSize)(ULONG* size) override;
  // IDXTransform
  STDMETHOD(Setup)(IUnknown* const* inputs, ULONG input_count, IUnknown* const* outputs, ULONG output_count,
                   DWORD flags) override;
  STDMETHOD(Execute)(const GUID* request, const DXBounds* bounds, const DXPoint* placement) override;
  STDMETHOD(GetMiscFlags)(DWORD* flags) override;
  STDMETHOD(SetMiscFlags)(DWORD flags) override;
  // IObjectWithSite
  STDMETHOD(SetSite)(IUnknown* site) override;
  STDMETHOD(GetSite)(REFIID iid, void** site) override;

  // min(processors, limit, (width·height >> 12) + 1), and 1 below two processors.
  static ULONG BandCount(ULONG processors, ULONG limit, LONG width, LONG height);

  // IDXEffect, for FX_IDXEFFECT_METHODS: progress in [0, 1], duration above 0.
  HRESULT EffectGetProgress(float* p) const;
  HRESULT EffectPutProgress(float p);
  HRESULT EffectGetDuration(float* d) const;
  HRESULT EffectPutDuration(float d);

  // The aggregated free-threaded marshaler; the transform's table answers IMarshal with it.
  IUnknown* m_cpUnkMarshaler = nullptr;

 protected:
  CDXBaseNTo1();
  ~CDXBaseNTo1();

  // Computes one band; all bands of a call share the continue flag.
  virtual HRESULT WorkProc(const DXWorkInfo& info, BOOL* continue_flag) = 0;

  IDXSurface* InputSurface(ULONG i) const { return i < m_inputs.size() ? m_inputs[i] : nullptr; }
  IDXSurface* OutputSurface() const { return m_output; }
  ULONG InputCount() const { return static_cast<ULONG>(m_inputs.size()); }
  float Progress() const { return m_Progress; }

  // Settings of the transform's constructor.
  ULONG m_ulMaxInputs = 1;
  ULONG m_ulNumInRequired = 1;
  DWORD m_dwOptionFlags = 0;
  DWORD m_dwMiscFlags = kMiscFlagsDefault;
  float m_Duration = 1.0f;
  ULONG m_ulMaxImageBands = 4;


 private:
  HRESULT ExecuteBands(const GUID* request, const DXBounds* bounds, const DXPoint* placement);
  HRESULT CallWorkProc(const DXWorkInfo& info, BOOL* continue_flag) noexcept;
  void ReleaseSurfaces();

  std::mutex m_lock;  // Setup against Execute
  std::vector<IDXSurface*> m_inputs;
  IDXSurface* m_output = nullptr;
  IUnknown* m_site = nullptr;
  float m_Progress = 0.0f;
  ULONG m_generation = 1;
};

// IDXEffect's methods inside a class that derives CDXBaseNTo1 and an interface on IDXEffect.
#define FX_IDXEFFECT_METHODS(capabilities)                                                          \
  STDMETHOD(get_Capabilities)(LONG * p) override {                                                  \
    if (!p) return E_POINTER;                                                                       \
    *p = (capabilities);                                                                            \
    return S_OK;                                                                                    \
  }                                                                                                 \
  STDMETHOD(get_Progress)(float* p) override { return CDXBaseNTo1::EffectGetProgress(p); }          \
  STDMETHOD(put_Progress)(float p) override { return CDXBaseNTo1::EffectPutProgress(p); }           \
  STDMETHOD(get_StepResolution)(float* p) override {                                                \
    if (!p) return E_POINTER;                                                                       \
    *p = 0.0f;                                                                                      \
    return S_OK;                                                                                    \
  }                                                                                                 \
  STDMETHOD(get_Duration)(float* p) override { return CDXBaseNTo1::EffectGetDuration(p); }          \
  STDMETHOD(put_Duration)(float p) override { return CDXBaseNTo1::EffectPutDuration(p); }

// A surface's samples for a work routine: in place when the surface holds the
// asked kind (premultiplied or plain), else a width × 4-byte-row buffer filled
// by UnpackRect and written back by PackRect at Unlock.
class SurfaceLock {
 public:
  SurfaceLock() = default;
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  ~SurfaceLock() { Unlock(); }

  // `bounds` null: the whole surface. Fails with the surface's error, or
  // E_OUTOFMEMORY when the buffer cannot be had.
  HRESULT Lock(IDXSurface* surface, const DXBounds* bounds, bool premultiplied);
  // Packs a buffer back; answers the pack's error.
  HRESULT Unlock();

  fx::ByteView View() const { return {bits, pitch, width, height}; }
  bool InPlace() const { return !buffer_; }

  BYTE* bits = nullptr;  // first row
  LONG pitch = 0;        // bytes, negative for bottom-up rows
  LONG width = 0;
  LONG height = 0;
  HostSurfaceInfo info;

 private:
  IDXARGBReadWritePtr* ptr_ = nullptr;
  std::unique_ptr<BYTE[]> buffer_;
  bool premultiplied_ = false;
};
