// What the host tells about a surface (IHostSurfaceInfo) and the plug-in
// information block. Records cross the DLL boundary: layouts are fixed.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <cstddef>
#include <cstdint>

// 24 bytes; the defaults stand when a surface does not answer IHostSurfaceInfo.
struct HostSurfaceInfo {
  double pixelAspect = 1.0;
  double frameRate = 0.0;
  int64_t time = 0;  // 100-ns units
};
static_assert(sizeof(HostSurfaceInfo) == 24);
static_assert(offsetof(HostSurfaceInfo, frameRate) == 8 && offsetof(HostSurfaceInfo, time) == 16);

// 32 bytes, set by each plug-in.
struct PluginInfoBlock {
  int32_t kind = 2;  // 2 filter, 5 transition
  int32_t reserved0 = 0;
  double one = 1.0;
  int32_t maxInputs = 1;
  int32_t requiredInputs = 1;
  int32_t flags = 0;
  int32_t reserved1 = 0;
};
static_assert(sizeof(PluginInfoBlock) == 32);
static_assert(offsetof(PluginInfoBlock, one) == 8 && offsetof(PluginInfoBlock, maxInputs) == 16 &&
              offsetof(PluginInfoBlock, flags) == 24);

// {709BA0D6-F965-11D1-9AA9-00A0C99B12C5}
struct IHostSurfaceInfo : public IUnknown {
  // Fills a HostSurfaceInfo; `size` must be at least 24.
  virtual HRESULT STDMETHODCALLTYPE GetInfo(BYTE* buffer, ULONG size) = 0;
};
__CRT_UUID_DECL(IHostSurfaceInfo, 0x709ba0d6, 0xf965, 0x11d1, 0x9a, 0xa9, 0x00, 0xa0, 0xc9, 0x9b, 0x12, 0xc5)
