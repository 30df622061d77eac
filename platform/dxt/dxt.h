// The DirectX Transform interfaces our transforms expose and use.
//
// IDXEffect's identifier is the platform's; the identifiers, method orders
// and records of IDXBaseObject, IDXTransform, IDXSurface and
// IDXARGBReadWritePtr are this project's own (a real host needs the real ones).
// Samples are 32-bit: blue, green, red, alpha in memory.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstddef>

// Discrete bounds: x in [xMin, xMax), y in [yMin, yMax).
struct DXBounds {
  LONG xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  LONG Width() const { return xMax - xMin; }
  LONG Height() const { return yMax - yMin; }
  bool Empty() const { return xMax <= xMin || yMax <= yMin; }
};
static_assert(sizeof(DXBounds) == 16);

struct DXPoint {
  LONG x = 0, y = 0;
};

enum DXSampleFormat : DWORD {
  DXSF_ARGB32 = 1,    // plain 32-bit ARGB
  DXSF_PMARGB32 = 2,  // premultiplied 32-bit ARGB
};

constexpr DWORD DXLOCKF_READWRITE = 1;

// A lock's memory: the first row of the locked bounds, the signed pitch in
// bytes (negative for bottom-up rows), its size and sample format.
struct DXNativeTypeInfo {
  BYTE* pFirstByte;
  LONG lPitch;
  LONG width;
  LONG height;
  DXSampleFormat format;
};
static_assert(sizeof(void*) != 4 || sizeof(DXNativeTypeInfo) == 20);
static_assert(offsetof(DXNativeTypeInfo, lPitch) == sizeof(void*) && offsetof(DXNativeTypeInfo, format) == sizeof(void*) + 12);

// Samples to or from a lock: `bounds` relative to the lock, rows of `pitch` bytes.
struct DXPackedRect {
  BYTE* samples;
  LONG pitch;
  DXBounds bounds;
  BOOL premultiplied;
};
static_assert(sizeof(void*) != 4 || sizeof(DXPackedRect) == 28);
static_assert(offsetof(DXPackedRect, bounds) == sizeof(void*) + 4);

struct IDXBaseObject : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetGenerationId(ULONG* id) = 0;
  virtual HRESULT STDMETHODCALLTYPE IncrementGenerationId(BOOL refresh_children) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetObjectSize(ULONG* size) = 0;
};
__CRT_UUID_DECL(IDXBaseObject, 0x12767d8c, 0xe544, 0x431d, 0xb5, 0xe7, 0xe9, 0x3a, 0x7c, 0x9f, 0x2f, 0xa9)

struct IDXTransform : public IDXBaseObject {
  virtual HRESULT STDMETHODCALLTYPE Setup(IUnknown* const* inputs, ULONG input_count, IUnknown* const* outputs,
                                          ULONG output_count, DWORD flags) = 0;
  // Computes `bounds` of the input space (all of it when null) into the
  // output at `placement` (the origin when null).
  virtual HRESULT STDMETHODCALLTYPE Execute(const GUID* request, const DXBounds* bounds, const DXPoint* placement) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetMiscFlags(DWORD* flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetMiscFlags(DWORD flags) = 0;
};
__CRT_UUID_DECL(IDXTransform, 0x99219864, 0x1c9f, 0x4461, 0x80, 0x2a, 0xd4, 0xcd, 0x06, 0xbb, 0xdf, 0xf2)

struct IDXSurface : public IDXBaseObject {
  virtual HRESULT STDMETHODCALLTYPE GetBounds(DXBounds* bounds) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPixelFormat(DXSampleFormat* format) = 0;
  // `bounds` null: the whole surface. Answers an IDXARGBReadWritePtr.
  virtual HRESULT STDMETHODCALLTYPE LockSurface(const DXBounds* bounds, ULONG timeout, DWORD flags, REFIID iid,
                                                void** pointer, ULONG* generation) = 0;
};
__CRT_UUID_DECL(IDXSurface, 0x411c9cde, 0xe079, 0x4925, 0x9a, 0xf2, 0xc7, 0x47, 0x23, 0xa6, 0x96, 0x98)

// A lock: released, it unlocks. Unpack converts the surface's samples to the
// asked kind; pack converts back.
struct IDXARGBReadWritePtr : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSurface(REFIID iid, void** surface) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetNativeType(DXNativeTypeInfo* info) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnpackRect(const DXPackedRect* rect) = 0;
  virtual HRESULT STDMETHODCALLTYPE PackRect(const DXPackedRect* rect) = 0;
};
__CRT_UUID_DECL(IDXARGBReadWritePtr, 0xdc8b6ed4, 0xebf4, 0x4ab0, 0x91, 0xc0, 0x07, 0x74, 0xd8, 0x9f, 0x48, 0x6c)

// {E31FB81B-1335-11D1-8189-0000F87557DB}; dispatch ids of our own IDL (dxeffect.idl).
struct IDXEffect : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Capabilities(LONG* capabilities) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Progress(float* progress) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Progress(float progress) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_StepResolution(float* step) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Duration(float* duration) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Duration(float duration) = 0;
};
__CRT_UUID_DECL(IDXEffect, 0xe31fb81b, 0x1335, 0x11d1, 0x81, 0x89, 0x00, 0x00, 0xf8, 0x75, 0x57, 0xdb)

// Interfaces are a table pointer and nothing else.
static_assert(sizeof(IDXBaseObject) == sizeof(void*) && sizeof(IDXTransform) == sizeof(void*) &&
              sizeof(IDXSurface) == sizeof(void*) && sizeof(IDXARGBReadWritePtr) == sizeof(void*) &&
              sizeof(IDXEffect) == sizeof(void*));
