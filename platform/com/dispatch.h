// IDispatch for a dual interface I, answered from the module's type library
// (TYPELIB resource 1 of the module): names, ids and Invoke go through oleaut32.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <mutex>

#include "platform/com/com.h"

namespace fx::com {

// The type information of interface `iid` in the module's type library; for a
// dual interface the vtable part, which Invoke needs. AddRef'd.
HRESULT LoadModuleTypeInfo(REFIID iid, ITypeInfo** out);

template <class I>
class IDispatchImpl : public I {
 public:
  STDMETHOD(GetTypeInfoCount)(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  STDMETHOD(GetTypeInfo)(UINT index, LCID, ITypeInfo** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    const HRESULT hr = EnsureTypeInfo();
    if (FAILED(hr)) return hr;
    m_typeInfo->AddRef();
    *out = m_typeInfo;
    return S_OK;
  }
  STDMETHOD(GetIDsOfNames)(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    const HRESULT hr = EnsureTypeInfo();
    return FAILED(hr) ? hr : m_typeInfo->GetIDsOfNames(names, count, ids);
  }
  STDMETHOD(Invoke)(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
                    UINT* arg_error) override {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    const HRESULT hr = EnsureTypeInfo();
    if (FAILED(hr)) return hr;
    return m_typeInfo->Invoke(static_cast<I*>(this), id, flags, params, result, info, arg_error);
  }

 protected:
  IDispatchImpl() = default;
  ~IDispatchImpl() {
    if (m_typeInfo) m_typeInfo->Release();
  }

 private:
  HRESULT EnsureTypeInfo() {
    std::call_once(m_once, [this] { m_loadResult = LoadModuleTypeInfo(IidOf<I>(), &m_typeInfo); });
    return m_loadResult;
  }
  std::once_flag m_once;
  HRESULT m_loadResult = E_FAIL;
  ITypeInfo* m_typeInfo = nullptr;
};

}  // namespace fx::com
