// Safety and persistence interfaces our objects answer, and the page list.
//
// T supplies: GetObjectCLSID(); GetPropertyPageClsid() (for the page list);
// SetDirty(BOOL) (property-bag saves clear it); and IPersistStreamInit, to
// which storage persistence delegates through a stream named "Contents".
#pragma once

#include <windows.h>
#include <objsafe.h>
#include <ocidl.h>

#include "platform/com/com.h"

namespace fx::com {

// objsafe.h declares no __uuidof for it.
template <>
struct Iid<IObjectSafety> {
  static const IID& Get() { return IID_IObjectSafety; }
};

// Both safety options supported; the enabled ones are kept as set.
class IObjectSafetyImpl2 : public IObjectSafety {
 public:
  static constexpr DWORD kSupported = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

  STDMETHOD(GetInterfaceSafetyOptions)(REFIID iid, DWORD* supported, DWORD* enabled) override {
    if (!supported || !enabled) return E_POINTER;
    if (!Answers(iid)) {
      *supported = *enabled = 0;
      return E_NOINTERFACE;
    }
    *supported = kSupported;
    *enabled = m_dwCurrentSafety;
    return S_OK;
  }
  STDMETHOD(SetInterfaceSafetyOptions)(REFIID iid, DWORD mask, DWORD enabled) override {
    if (mask & ~kSupported) return E_FAIL;
    if (!Answers(iid)) return E_NOINTERFACE;
    m_dwCurrentSafety = (m_dwCurrentSafety & ~mask) | (enabled & mask);
    return S_OK;
  }

 protected:
  DWORD m_dwCurrentSafety = 0;

 private:
  bool Answers(REFIID iid) {
    IUnknown* p = nullptr;
    if (FAILED(QueryInterface(iid, reinterpret_cast<void**>(&p)))) return false;
    p->Release();
    return true;
  }
};

HRESULT StoragePersist(IPersistStreamInit* stream, IStorage* storage, bool save);

template <class T>
class IPersistStorageImpl : public IPersistStorage {
 public:
  STDMETHOD(GetClassID)(CLSID* out) override {
    if (!out) return E_POINTER;
    *out = T::GetObjectCLSID();
    return S_OK;
  }
  STDMETHOD(IsDirty)() override { return Stream()->IsDirty(); }
  STDMETHOD(InitNew)(IStorage*) override { return Stream()->InitNew(); }
  STDMETHOD(Load)(IStorage* storage) override { return StoragePersist(Stream(), storage, false); }
  STDMETHOD(Save)(IStorage* storage, BOOL) override { return StoragePersist(Stream(), storage, true); }
  STDMETHOD(SaveCompleted)(IStorage*) override { return S_OK; }
  STDMETHOD(HandsOffStorage)() override { return S_OK; }

 private:
  IPersistStreamInit* Stream() { return static_cast<IPersistStreamInit*>(static_cast<T*>(this)); }
};

// The record travels by stream; a property bag holds no properties of it.
template <class T>
class IPersistPropertyBagImpl : public IPersistPropertyBag {
 public:
  STDMETHOD(GetClassID)(CLSID* out) override {
    if (!out) return E_POINTER;
    *out = T::GetObjectCLSID();
    return S_OK;
  }
  STDMETHOD(InitNew)() override { return S_OK; }
  STDMETHOD(Load)(IPropertyBag* bag, IErrorLog*) override { return bag ? S_OK : E_POINTER; }
  STDMETHOD(Save)(IPropertyBag* bag, BOOL clear_dirty, BOOL) override {
    if (!bag) return E_POINTER;
    if (clear_dirty) static_cast<T*>(this)->SetDirty(FALSE);
    return S_OK;
  }
};

// One page: T::GetPropertyPageClsid().
template <class T>
class ISpecifyPropertyPagesImpl : public ISpecifyPropertyPages {
 public:
  STDMETHOD(GetPages)(CAUUID* pages) override {
    if (!pages) return E_POINTER;
    pages->cElems = 0;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pages->pElems) return E_OUTOFMEMORY;
    pages->pElems[0] = T::GetPropertyPageClsid();
    pages->cElems = 1;
    return S_OK;
  }
};

}  // namespace fx::com
