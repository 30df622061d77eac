/*
 * Implements the server side of COM for one binary: interface lookup through tables, class
 * factories and registration. A class request goes from the object map to a new factory, whose
 * CreateInstance calls the map entry's creator; objects answer QueryInterface through QueryTable.
 * Registration walks the same map, applying each class's registry script and categories before the
 * type library. Init must set the map, instance and library id first, since class lookup and
 * resource loading read them.
 */
#include <comcat.h>
#include <oleauto.h>

#include <vector>

#include "platform/com/com.h"
#include "platform/com/registrar.h"

namespace fx::com {

// A chained first entry is followed into the base's table with the pointer already adjusted to
// that base. The first entry needs a cast, so a delegate entry cannot stand there.
void* FirstInterface(void* self, const InterfaceEntry* table) {
  const InterfaceEntry& e = table[0];
  return e.chain ? FirstInterface(e.cast(self), e.chain()) : e.cast(self);
}

namespace {

HRESULT Find(void* self, const InterfaceEntry* table, REFIID iid, void** out) {
  for (const InterfaceEntry* e = table; e->iid || e->chain; ++e) {
    if (e->chain) {
      // A miss in the base table, like a delegate that refuses, does not end the search; later
      // entries may still answer.
      if (SUCCEEDED(Find(e->cast(self), e->chain(), iid, out))) return S_OK;
      continue;
    }
    if (!IsEqualIID(*e->iid, iid)) continue;
    if (e->delegate) {
      if (SUCCEEDED(e->delegate(self, iid, out))) return S_OK;
      continue;
    }
    auto* p = static_cast<IUnknown*>(e->cast(self));
    p->AddRef();
    *out = p;
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

// Hands out objects of one class; alive objects of it hold the module lock.
class CComClassFactory : public CComObjectRoot, public IClassFactory {
 public:
  explicit CComClassFactory(HRESULT (*create)(IUnknown*, REFIID, void**)) : create_(create) {}
  static const InterfaceEntry* Interfaces() {
    static const InterfaceEntry table[] = {Entry<CComClassFactory, IClassFactory>(), {}};
    return table;
  }
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** out) override { return create_(outer, iid, out); }
  STDMETHOD(LockServer)(BOOL lock) override {
    if (lock) ThisModule().Lock();
    else ThisModule().Unlock();
    return S_OK;
  }

 private:
  HRESULT (*create_)(IUnknown*, REFIID, void**);
};

// COM for the duration of a registration call (regsvr32 may not have started it).
class ComScope {
 public:
  ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    // S_FALSE, meaning COM was already started on this thread, also needs its CoUninitialize; a
    // failure such as RPC_E_CHANGED_MODE must not be balanced.
    if (SUCCEEDED(hr_)) CoUninitialize();
  }

 private:
  HRESULT hr_;
};

HRESULT Categories(const ObjectMapEntry& e, bool install) {
  const std::span<const CATID> cats = e.categories();
  if (cats.empty()) return S_OK;
  ICatRegister* reg = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                                reinterpret_cast<void**>(&reg));
  if (FAILED(hr)) return hr;
  std::vector<CATID> ids(cats.begin(), cats.end());
  hr = install ? reg->RegisterClassImplCategories(*e.clsid, static_cast<ULONG>(ids.size()), ids.data())
               : reg->UnRegisterClassImplCategories(*e.clsid, static_cast<ULONG>(ids.size()), ids.data());
  reg->Release();
  return hr;
}

}  // namespace

HRESULT QueryTable(void* self, const InterfaceEntry* table, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  // COM identity: each query for IUnknown must give the same pointer, so it bypasses Find and its
  // delegates.
  if (IsEqualIID(iid, IID_IUnknown)) {
    auto* p = static_cast<IUnknown*>(FirstInterface(self, table));
    p->AddRef();
    *out = p;
    return S_OK;
  }
  return Find(self, table, iid, out);
}

CComModule& ThisModule() {
  static CComModule module;
  return module;
}

void CComModule::Init(std::span<const ObjectMapEntry> map, HINSTANCE instance, const GUID* libid) {
  m_map = map;
  m_instance = instance;
  m_libid = libid;
}

void CComModule::Term() { m_map = {}; }

std::wstring CComModule::ModulePath() const {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(m_instance, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A result equal to the buffer size means truncation, so the buffer doubles: 260, 520 and on
    // to 33280, where a further truncation gives up with an empty path.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

HRESULT CComModule::GetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (const ObjectMapEntry& e : m_map) {
    if (!IsEqualCLSID(*e.clsid, clsid)) continue;
    CComObject<CComClassFactory>* f = nullptr;
    HRESULT hr = CComObject<CComClassFactory>::CreateInstance(&f, e.create);
    if (FAILED(hr)) return hr;
    // The query adds the caller's reference and Release drops the creation one; if the query
    // fails, that Release deletes the factory.
    hr = f->QueryInterface(iid, out);
    f->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CComModule::UpdateRegistryFromResource(UINT id, bool install) {
  HRSRC res = FindResourceW(m_instance, MAKEINTRESOURCEW(id), L"REGISTRY");
  HGLOBAL mem = res ? LoadResource(m_instance, res) : nullptr;
  const char* text = mem ? static_cast<const char*>(LockResource(mem)) : nullptr;
  if (!text) return HRESULT_FROM_WIN32(ERROR_RESOURCE_DATA_NOT_FOUND);
  const std::wstring path = ModulePath();
  if (path.empty()) return E_FAIL;
  // Resource text need not end in a null, so its length comes from the resource size.
  std::string script(text, SizeofResource(m_instance, res));
  // Other code pages pass through UTF-16 to reach UTF-8, the encoding of the MODULE path handed
  // over with the script.
  if (m_scriptCodePage != CP_UTF8) {
    const int n = MultiByteToWideChar(m_scriptCodePage, 0, script.data(), static_cast<int>(script.size()), nullptr, 0);
    if (n <= 0 && !script.empty()) return E_FAIL;
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(m_scriptCodePage, 0, script.data(), static_cast<int>(script.size()), wide.data(), n);
    script = Narrow(wide);
  }
  return ApplyRegistryScript(script, {{"MODULE", Narrow(path)}}, install);
}

HRESULT CComModule::RegisterTypeLib() { return RegisterTypeLibrary(ModulePath()); }

HRESULT CComModule::UnregisterTypeLib() { return UnregisterTypeLibrary(ModulePath()); }

HRESULT CComModule::RegisterServer(BOOL typelib) {
  ComScope com;
  for (const ObjectMapEntry& e : m_map) {
    HRESULT hr = e.registry_id ? UpdateRegistryFromResource(e.registry_id, true) : S_OK;
    if (SUCCEEDED(hr)) hr = Categories(e, true);
    // Stops at the first failure; classes registered before it stay registered.
    if (FAILED(hr)) return hr;
  }
  return typelib ? RegisterTypeLib() : S_OK;
}

// Carries on past failures so that one class cannot keep the rest registered, and returns the
// first script or type library failure. Category results are not reported.
HRESULT CComModule::UnregisterServer(BOOL typelib) {
  ComScope com;
  HRESULT result = S_OK;
  for (const ObjectMapEntry& e : m_map) {
    Categories(e, false);
    const HRESULT hr = e.registry_id ? UpdateRegistryFromResource(e.registry_id, false) : S_OK;
    if (FAILED(hr) && SUCCEEDED(result)) result = hr;
  }
  if (typelib) {
    const HRESULT hr = UnregisterTypeLib();
    if (FAILED(hr) && SUCCEEDED(result)) result = hr;
  }
  return result;
}

// The first call measures, the second converts. Lengths are explicit, so embedded nulls survive
// and no terminator is counted; empty input returns early because the API rejects length 0.
std::wstring Widen(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string Narrow(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

}  // namespace fx::com
