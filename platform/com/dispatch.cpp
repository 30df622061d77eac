/*
 * Loads an interface's type description from the type library embedded in the module, found
 * through the module's own path. The caller receives one reference on success and null on failure.
 */
#include "platform/com/dispatch.h"

namespace fx::com {

HRESULT LoadModuleTypeInfo(REFIID iid, ITypeInfo** out) {
  *out = nullptr;
  ITypeLib* lib = nullptr;
  HRESULT hr = LoadTypeLibEx(ThisModule().ModulePath().c_str(), REGKIND_NONE, &lib);
  if (FAILED(hr)) return hr;
  ITypeInfo* info = nullptr;
  hr = lib->GetTypeInfoOfGuid(iid, &info);
  lib->Release();
  if (FAILED(hr)) return hr;
  TYPEATTR* attr = nullptr;
  hr = info->GetTypeAttr(&attr);
  if (FAILED(hr)) {
    info->Release();
    return hr;
  }
  const bool dual_dispatch = attr->typekind == TKIND_DISPATCH && (attr->wTypeFlags & TYPEFLAG_FDUAL);
  info->ReleaseTypeAttr(attr);
  if (dual_dispatch) {
    HREFTYPE ref = 0;
    ITypeInfo* vtable = nullptr;
    // Index -1 asks a dual dispinterface for its vtable twin; the dispinterface itself is released
    // once that has been tried.
    hr = info->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref);
    if (SUCCEEDED(hr)) hr = info->GetRefTypeInfo(ref, &vtable);
    info->Release();
    if (FAILED(hr)) return hr;
    info = vtable;
  }
  *out = info;
  return S_OK;
}

}  // namespace fx::com
