// COM objects for our in-process servers: interface tables, reference counts,
// aggregation, class factories and the module with its object map.
//
// A class derives from CComObjectRoot, its interfaces and CComCoClass, and
// gives its table:
//
//   static const fx::com::InterfaceEntry* Interfaces() {
//     static const fx::com::InterfaceEntry table[] = {
//         fx::com::Entry<CThing, IThing>(), fx::com::Chain<CThing, CBase>(), {}};
//     return table;
//   }
//
// QueryInterface answers in table order; IUnknown is the first entry.
// CComObject (stand-alone) and CComAggObject (inside an outer object) supply
// IUnknown; the class never implements it.
#pragma once

#include <windows.h>
#include <unknwn.h>
#include <comcat.h>

#include <atomic>
#include <climits>
#include <new>
#include <span>
#include <string>
#include <utility>

namespace fx::com {

// The identifier of an interface type; specialise for interface templates.
template <class I>
struct Iid {
  static const IID& Get() { return __uuidof(I); }
};
template <class I>
const IID& IidOf() {
  return Iid<I>::Get();
}

struct InterfaceEntry {
  const IID* iid = nullptr;                                  // null with chain null: end of the table
  void* (*cast)(void* self) = nullptr;                       // the interface (or, with chain, the base)
  HRESULT (*delegate)(void* self, REFIID, void**) = nullptr;  // an aggregated inner object answers
  const InterfaceEntry* (*chain)() = nullptr;                // a base class's table
};

template <class T, class I, class Via = I>
void* CastTo(void* self) {
  return static_cast<I*>(static_cast<Via*>(static_cast<T*>(self)));
}
// Interface I of T (reached through Via where I is an ambiguous base).
template <class T, class I, class Via = I>
InterfaceEntry Entry() {
  return {&IidOf<I>(), &CastTo<T, I, Via>, nullptr, nullptr};
}
template <class T, class Owner, IUnknown* Owner::*inner>
HRESULT DelegateTo(void* self, REFIID iid, void** out) {
  IUnknown* p = static_cast<Owner*>(static_cast<T*>(self))->*inner;
  if (!p) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  return p->QueryInterface(iid, out);
}
// Interface `iid` answered by the inner object held in Owner::*inner.
template <class T, class Owner, IUnknown* Owner::*inner>
InterfaceEntry Aggregate(const IID& iid) {
  return {&iid, nullptr, &DelegateTo<T, Owner, inner>, nullptr};
}
template <class T, class Base>
InterfaceEntry Chain() {
  return {nullptr, &CastTo<T, Base>, nullptr, &Base::Interfaces};
}

// Looks `iid` up in a table (IUnknown: the first entry) and AddRefs the answer.
HRESULT QueryTable(void* self, const InterfaceEntry* table, REFIID iid, void** out);
// The first interface of a table: the object's identity.
void* FirstInterface(void* self, const InterfaceEntry* table);

// State every object shares: its reference count and its controlling unknown
// (the outer object when aggregated, else the object's own IUnknown).
class CComObjectRoot {
 public:
  HRESULT FinalConstruct() { return S_OK; }
  void FinalRelease() {}
  IUnknown* GetControllingUnknown() const { return m_pControlling; }
  void SetControllingUnknown(IUnknown* u) { m_pControlling = u; }

 protected:
  CComObjectRoot() = default;
  CComObjectRoot(const CComObjectRoot&) = delete;
  CComObjectRoot& operator=(const CComObjectRoot&) = delete;
  ULONG InternalAddRef() { return static_cast<ULONG>(++m_ref); }
  ULONG InternalRelease() { return static_cast<ULONG>(--m_ref); }

  std::atomic<LONG> m_ref{0};
  IUnknown* m_pControlling = nullptr;

  template <class>
  friend class CComObject;
  template <class>
  friend class CComContainedObject;
  template <class>
  friend class CComAggObject;
};

// The module: instance, LIBID, object map and lock count. One per DLL or EXE.
struct ObjectMapEntry {
  const CLSID* clsid;
  HRESULT (*create)(IUnknown* outer, REFIID iid, void** out);
  UINT registry_id;  // REGISTRY resource of the class; 0 for none
  std::span<const CATID> (*categories)();  // implemented categories
};

class CComModule {
 public:
  void Init(std::span<const ObjectMapEntry> map, HINSTANCE instance, const GUID* libid);
  void Term();
  LONG Lock() { return ++m_locks; }
  LONG Unlock() { return --m_locks; }
  LONG GetLockCount() const { return m_locks; }
  HINSTANCE GetModuleInstance() const { return m_instance; }
  HINSTANCE GetResourceInstance() const { return m_instance; }
  const GUID* Libid() const { return m_libid; }
  std::wstring ModulePath() const;

  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out);
  // Runs each class's script and categories in map order, then the type library.
  HRESULT RegisterServer(BOOL typelib);
  HRESULT UnregisterServer(BOOL typelib);
  HRESULT UpdateRegistryFromResource(UINT id, bool install);
  // The code page the module's registry scripts are written in (UTF-8 unless set).
  void SetScriptCodePage(UINT code_page) { m_scriptCodePage = code_page; }
  HRESULT RegisterTypeLib();
  HRESULT UnregisterTypeLib();

 private:
  std::span<const ObjectMapEntry> m_map;
  HINSTANCE m_instance = nullptr;
  const GUID* m_libid = nullptr;
  UINT m_scriptCodePage = CP_UTF8;
  std::atomic<LONG> m_locks{0};
};

// The module of the binary this code is linked into.
CComModule& ThisModule();

// A stand-alone object: T's IUnknown, counted in the module's lock count.
template <class T>
class CComObject final : public T {
 public:
  template <class... A>
  explicit CComObject(A&&... args) : T(std::forward<A>(args)...) {
    this->SetControllingUnknown(static_cast<IUnknown*>(CastFirst()));
    ThisModule().Lock();
  }
  ~CComObject() {
    this->m_ref = LONG_MIN / 2;  // a stray AddRef/Release in FinalRelease cannot delete twice
    this->FinalRelease();
    ThisModule().Unlock();
  }
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override { return QueryTable(this, T::Interfaces(), iid, out); }
  STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
  STDMETHOD_(ULONG, Release)() override {
    const ULONG n = this->InternalRelease();
    if (n == 0) delete this;
    return n;
  }

  // New object with one reference, after FinalConstruct; null on failure.
  template <class... A>
  static HRESULT CreateInstance(CComObject** out, A&&... args) {
    *out = nullptr;
    auto* p = new (std::nothrow) CComObject(std::forward<A>(args)...);
    if (!p) return E_OUTOFMEMORY;
    p->AddRef();
    const HRESULT hr = p->FinalConstruct();
    if (FAILED(hr)) {
      p->Release();
      return hr;
    }
    *out = p;
    return S_OK;
  }

 private:
  void* CastFirst() { return FirstInterface(static_cast<T*>(this), T::Interfaces()); }
};

// T inside an outer object: its IUnknown calls go to the outer object.
template <class T>
class CComContainedObject final : public T {
 public:
  explicit CComContainedObject(IUnknown* outer) { this->SetControllingUnknown(outer); }
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    return this->m_pControlling->QueryInterface(iid, out);
  }
  STDMETHOD_(ULONG, AddRef)() override { return this->m_pControlling->AddRef(); }
  STDMETHOD_(ULONG, Release)() override { return this->m_pControlling->Release(); }
};

// The non-delegating unknown the outer object holds.
template <class T>
class CComAggObject final : public IUnknown {
 public:
  explicit CComAggObject(IUnknown* outer) : m_contained(outer) { ThisModule().Lock(); }
  virtual ~CComAggObject() {
    m_ref = LONG_MIN / 2;
    m_contained.FinalRelease();
    ThisModule().Unlock();
  }
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown)) {
      *out = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    return QueryTable(static_cast<T*>(&m_contained), T::Interfaces(), iid, out);
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++m_ref); }
  STDMETHOD_(ULONG, Release)() override {
    const LONG n = --m_ref;
    if (n == 0) delete this;
    return static_cast<ULONG>(n);
  }
  T& Contained() { return m_contained; }

 private:
  CComContainedObject<T> m_contained;
  std::atomic<LONG> m_ref{0};
};

// Creation by class: stand-alone or aggregated (then only IUnknown may be asked).
template <class T, const CLSID* clsid>
class CComCoClass {
 public:
  static const CLSID& GetObjectCLSID() { return *clsid; }
  static std::span<const CATID> ImplementedCategories() { return {}; }

  static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!outer) {
      CComObject<T>* p = nullptr;
      HRESULT hr = CComObject<T>::CreateInstance(&p);
      if (FAILED(hr)) return hr;
      hr = p->QueryInterface(iid, out);
      p->Release();
      return hr;
    }
    if (!IsEqualIID(iid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    auto* p = new (std::nothrow) CComAggObject<T>(outer);
    if (!p) return E_OUTOFMEMORY;
    p->AddRef();
    HRESULT hr = p->Contained().FinalConstruct();
    if (SUCCEEDED(hr)) hr = p->QueryInterface(iid, out);
    p->Release();
    return hr;
  }
};

template <class T>
ObjectMapEntry ObjectEntry() {
  return {&T::GetObjectCLSID(), &T::CreateInstance, T::kRegistryId, &T::ImplementedCategories};
}

// Keeps one reference to an interface and releases it.
template <class I>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() { Reset(); }
  void Reset(I* p = nullptr) {
    if (p_) p_->Release();
    p_ = p;
  }
  I** operator&() {
    Reset();
    return &p_;
  }
  I* operator->() const { return p_; }
  I* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  template <class J>
  HRESULT As(ComPtr<J>& out) const {
    return p_ ? p_->QueryInterface(IidOf<J>(), reinterpret_cast<void**>(&out)) : E_POINTER;
  }

 private:
  I* p_ = nullptr;
};

// UTF-8 to UTF-16 and back (invalid bytes become U+FFFD).
std::wstring Widen(const std::string& s);
std::string Narrow(const std::wstring& s);

}  // namespace fx::com
