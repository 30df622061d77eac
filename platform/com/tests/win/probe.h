// The probe server's identifiers and interface, shared by the server and its test.
#pragma once

#include <windows.h>
#include <oaidl.h>

// {2260EB17-3EB9-4D5B-959C-C6612CAE5EA3}
inline constexpr CLSID CLSID_FxProbe = {0x2260eb17, 0x3eb9, 0x4d5b, {0x95, 0x9c, 0xc6, 0x61, 0x2c, 0xae, 0x5e, 0xa3}};
// {900FA2A2-9199-44EF-92FF-BC96B8A270DD}
inline constexpr GUID LIBID_FxProbeLib = {0x900fa2a2, 0x9199, 0x44ef, {0x92, 0xff, 0xbc, 0x96, 0xb8, 0xa2, 0x70, 0xdd}};
// An implemented category of our own for the probe.
inline constexpr CATID CATID_FxProbe = {0x217599d8, 0x9d48, 0x4baf, {0x8d, 0x7a, 0x29, 0xf1, 0x70, 0xe0, 0xa4, 0x1c}};

struct IFxProbe : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Value(LONG* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Value(LONG value) = 0;
};
__CRT_UUID_DECL(IFxProbe, 0x9723eb36, 0xdc17, 0x453e, 0x8a, 0x14, 0xe4, 0xe8, 0xbc, 0x54, 0xb5, 0x67)
