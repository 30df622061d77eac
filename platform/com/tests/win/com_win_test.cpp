// The COM layer through a server DLL of our own, loaded by path.
#include <gtest/gtest.h>
#include <windows.h>
#include <objsafe.h>

#include <string>

#include "platform/com/com.h"
#include "platform/com/registrar.h"
#include "platform/com/tests/win/probe.h"

namespace fx::com {
namespace {

const char* kClsidKey = "CLSID\\{2260EB17-3EB9-4D5B-959C-C6612CAE5EA3}";

// Folds a failed read into the text "<missing>", so one comparison covers both an absent value and
// a wrong one.
std::string Read(const std::string& path, const std::string& name = "") {
  std::string v;
  return ReadRegistryString(HKEY_CLASSES_ROOT, path, name, v) ? v : "<missing>";
}

// Each test gets the DLL loaded and registered afresh. TearDown does not unregister, so the keys
// outlast a test that does not call DllUnregisterServer itself, and the next SetUp registers over
// them.
class ProbeServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // SUCCEEDED also accepts S_FALSE, the answer when the thread is already in such an apartment;
    // either answer has to be balanced by one CoUninitialize.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    dll_ = LoadLibraryA("fx_com_probe.dll");
    ASSERT_NE(dll_, nullptr);
    char path[MAX_PATH];
    GetModuleFileNameA(dll_, path, MAX_PATH);
    path_ = path;
    Call("DllRegisterServer");
  }
  void TearDown() override {
    // COM holds its own load of the DLL from CoCreateInstance, apart from dll_. This lets COM drop
    // it, if the server agrees, while the apartment still exists.
    CoFreeUnusedLibraries();
    // googletest runs TearDown even after a fatal failure in SetUp, so dll_ may still be null
    // here.
    if (dll_) FreeLibrary(dll_);
    CoUninitialize();
  }
  // Calls an export that takes no arguments and returns an HRESULT; no other shape fits the cast.
  // A missing export becomes E_FAIL instead of a call through null.
  HRESULT Call(const char* name) {
    auto f = reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(dll_, name)));
    return f ? f() : E_FAIL;
  }
  HMODULE dll_ = nullptr;
  std::string path_;
};

TEST_F(ProbeServer, RegistersAndUnregistersByTheScript) {
  EXPECT_EQ(Read("FxTest.Probe.1"), "Fx Probe");
  EXPECT_EQ(Read("FxTest.Probe.1\\CLSID"), "{2260EB17-3EB9-4D5B-959C-C6612CAE5EA3}");
  EXPECT_EQ(Read("FxTest.Probe\\CurVer"), "FxTest.Probe.1");
  const std::string cls = kClsidKey;
  EXPECT_EQ(Read(cls), "Fx Probe");
  // The registered path must equal what the loader reports for this very module, since COM will
  // load the server from that value.
  EXPECT_EQ(Read(cls + "\\InprocServer32"), path_);
  EXPECT_EQ(Read(cls + "\\InprocServer32", "ThreadingModel"), "Both");
  EXPECT_TRUE(RegistryKeyExists(HKEY_CLASSES_ROOT, cls + "\\Programmable"));
  EXPECT_TRUE(RegistryKeyExists(HKEY_CLASSES_ROOT, cls + "\\Implemented Categories\\{217599D8-9D48-4BAF-8D7A-29F170E0A41C}"));
  EXPECT_NE(Read("TypeLib\\{900FA2A2-9199-44EF-92FF-BC96B8A270DD}\\1.0\\0\\win32"), "<missing>");

  // Registering again over a stale key replaces the class key whole.
  RegSetValueA(HKEY_CLASSES_ROOT, (cls + "\\Stale").c_str(), REG_SZ, "x", 1);
  ASSERT_EQ(Call("DllRegisterServer"), S_OK);
  EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, cls + "\\Stale"));

  ASSERT_EQ(Call("DllUnregisterServer"), S_OK);
  EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, "FxTest.Probe.1"));
  EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, "FxTest.Probe"));
  EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, cls));
  // Removal has to stop at the class's own key: the CLSID parent is shared with every other
  // registered class.
  EXPECT_TRUE(RegistryKeyExists(HKEY_CLASSES_ROOT, "CLSID"));
  EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, "TypeLib\\{900FA2A2-9199-44EF-92FF-BC96B8A270DD}"));
  EXPECT_EQ(Call("DllUnregisterServer"), S_OK);  // twice is harmless
}

TEST_F(ProbeServer, CreatesByClsidAndDispatchesFromTheTypeLibrary) {
  IFxProbe* probe = nullptr;
  // COM finds the server through the keys SetUp wrote, not through dll_. As the registered path
  // names the module already loaded, both share one set of globals, and Call sees the lock count
  // this object raises.
  ASSERT_EQ(CoCreateInstance(CLSID_FxProbe, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IFxProbe),
                             reinterpret_cast<void**>(&probe)),
            S_OK);
  EXPECT_EQ(Call("DllCanUnloadNow"), S_FALSE);
  EXPECT_EQ(probe->put_Value(41), S_OK);

  // GetIDsOfNames takes an array of non-const strings, hence the cast; the name itself is only
  // read.
  LPOLESTR name = const_cast<LPOLESTR>(L"Value");
  DISPID id = 0;
  ASSERT_EQ(probe->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 1);
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_I4;
  arg.lVal = 42;
  // Automation wants the new value of a property put passed as a named argument with this id, so
  // put_params carries one argument and one name for it.
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS put_params{&arg, &put, 1, 1};
  EXPECT_EQ(probe->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put_params, nullptr, nullptr, nullptr), S_OK);
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  ASSERT_EQ(probe->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  // The direct call stored 41, so reading 42 shows that the put through Invoke reached the same
  // field.
  EXPECT_EQ(result.lVal, 42);
  UINT count = 0;
  EXPECT_EQ(probe->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);

  IObjectSafety* safety = nullptr;
  ASSERT_EQ(probe->QueryInterface(IID_IObjectSafety, reinterpret_cast<void**>(&safety)), S_OK);
  DWORD supported = 0, enabled = 0;
  // The first flag is the mask and the second the new setting, so only the caller bit is switched
  // on. The checks below therefore see both bits supported but one enabled.
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                                              INTERFACESAFE_FOR_UNTRUSTED_CALLER),
            S_OK);
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
  EXPECT_EQ(supported, DWORD{INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA});
  EXPECT_EQ(enabled, DWORD{INTERFACESAFE_FOR_UNTRUSTED_CALLER});
  // Safety options are asked per interface, and one the object does not implement is refused.
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IClassFactory, &supported, &enabled), E_NOINTERFACE);
  safety->Release();

  // Identity: IUnknown is the same pointer from every interface.
  IUnknown *a = nullptr, *b = nullptr;
  IDispatch* disp = nullptr;
  ASSERT_EQ(probe->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp)), S_OK);
  probe->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
  disp->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
  EXPECT_EQ(a, b);
  // Starting from a non-null value makes it visible that a failed QueryInterface clears the out
  // pointer.
  void* none_itf = reinterpret_cast<void*>(1);
  EXPECT_EQ(probe->QueryInterface(IID_IPersist, &none_itf), E_NOINTERFACE);
  EXPECT_EQ(none_itf, nullptr);
  a->Release();
  b->Release();
  disp->Release();
  // The references from safety, a, b and disp have all been given back, so zero here means none
  // leaked. The object's end also lowers the module count, which lets the DLL unload.
  EXPECT_EQ(probe->Release(), 0u);
  EXPECT_EQ(Call("DllCanUnloadNow"), S_OK);
}

// An outer object that counts the references its inner object forwards.
class Outer : public IUnknown {
 public:
  // Keeps IUnknown for itself and passes other requests to the inner object. While inner is still
  // null, during creation, those requests get E_NOINTERFACE.
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    return inner ? inner->QueryInterface(iid, out) : E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  // Does not delete at zero, because the object lives on the test's stack; the initial count of 1
  // stands for that owner.
  STDMETHOD_(ULONG, Release)() override { return --refs; }
  IUnknown* inner = nullptr;
  ULONG refs = 1;
};

TEST_F(ProbeServer, AggregatesUnderAnOuterObject) {
  Outer outer;
  void* p = nullptr;
  // An aggregated object may be created only through IUnknown, since that pointer is the one that
  // counts for the inner object alone. Any other interface must be refused.
  EXPECT_EQ(CoCreateInstance(CLSID_FxProbe, &outer, CLSCTX_INPROC_SERVER, __uuidof(IFxProbe), &p),
            CLASS_E_NOAGGREGATION);
  ASSERT_EQ(CoCreateInstance(CLSID_FxProbe, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&outer.inner)),
            S_OK);
  // The inner object takes no counted reference on its outer one; that would form a cycle neither
  // could leave.
  EXPECT_EQ(outer.refs, 1u);
  IFxProbe* probe = nullptr;
  ASSERT_EQ(outer.QueryInterface(__uuidof(IFxProbe), reinterpret_cast<void**>(&probe)), S_OK);
  EXPECT_EQ(outer.refs, 2u);  // the inner interface counts on the outer object
  IUnknown* identity = nullptr;
  // The count on the outer object runs 1, 2 for probe, 3 for identity, then back to 1 after the
  // two releases.
  probe->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
  identity->Release();
  probe->Release();
  EXPECT_EQ(outer.refs, 1u);
  // This pointer uses the inner object's own count, so its release destroys the inner object and
  // leaves outer.refs alone.
  EXPECT_EQ(outer.inner->Release(), 0u);
  EXPECT_EQ(Call("DllCanUnloadNow"), S_OK);
}

TEST_F(ProbeServer, ClassFactoryAnswersOnlyItsClass) {
  // Calls the export directly, so the answers come from the server without COM's activation in
  // between.
  auto get = reinterpret_cast<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>(
      reinterpret_cast<void*>(GetProcAddress(dll_, "DllGetClassObject")));
  IClassFactory* f = nullptr;
  // IID_IUnknown serves here as a class id that the server's object map does not hold.
  EXPECT_EQ(get(IID_IUnknown, IID_IClassFactory, reinterpret_cast<void**>(&f)), CLASS_E_CLASSNOTAVAILABLE);
  ASSERT_EQ(get(CLSID_FxProbe, IID_IClassFactory, reinterpret_cast<void**>(&f)), S_OK);
  EXPECT_EQ(f->LockServer(TRUE), S_OK);
  EXPECT_EQ(f->Release(), 0u);
  EXPECT_EQ(Call("DllCanUnloadNow"), S_FALSE);  // the server lock holds
  // A second factory undoes the lock taken through the first, so the lock count has to belong to
  // the module and not to one factory.
  ASSERT_EQ(get(CLSID_FxProbe, IID_IClassFactory, reinterpret_cast<void**>(&f)), S_OK);
  f->LockServer(FALSE);
  f->Release();
  EXPECT_EQ(Call("DllCanUnloadNow"), S_OK);
}

// Removal rules on a script of our own under HKCU.
TEST(Registrar, KeepsNoRemoveAndForeignKeysRemovesTheRest) {
  const std::string script = R"(HKCU
{
	NoRemove Software
	{
		NoRemove FxRegistrarTest
		{
			Plain = s 'p' { val Extra = d 3 }
			Shared = s 's' { Sub = s 'x' }
			Taken = s 't' { Sub = s 'y' }
			ForceRemove Whole = s 'w' { Deep { Deeper = s 'd' } }
		}
	}
})";
  // The last argument picks the direction: true writes the script's keys, false takes them away.
  ASSERT_EQ(ApplyRegistryScript(script, {}, true), S_OK);
  const std::string base = "Software\\FxRegistrarTest\\";
  std::string v;
  ASSERT_TRUE(ReadRegistryString(HKEY_CURRENT_USER, base + "Whole\\Deep\\Deeper", "", v));
  EXPECT_EQ(v, "d");
  // Someone else's key under Shared, and under the Whole subtree.
  RegSetValueA(HKEY_CURRENT_USER, (base + "Shared\\Foreign").c_str(), REG_SZ, "f", 1);
  // RegSetValueA creates the subkey when it is absent and sets its default value, so one call
  // plants a whole foreign key.
  RegSetValueA(HKEY_CURRENT_USER, (base + "Whole\\Foreign").c_str(), REG_SZ, "f", 1);
  // A key another registration wrote over since (a shared ProgID) is left whole.
  RegSetValueA(HKEY_CURRENT_USER, (base + "Taken").c_str(), REG_SZ, "other", 5);
  // Plain goes with its value, and Whole goes with everything below it, foreign key included.
  // Shared loses Sub but stays because Foreign is inside. Taken no longer holds the script's 't',
  // so it and its Sub are left.
  ASSERT_EQ(ApplyRegistryScript(script, {}, false), S_OK);
  EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, base + "Plain"));
  EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, base + "Whole"));
  EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, base + "Shared\\Sub"));
  EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, base + "Shared\\Foreign"));
  EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, base + "Taken\\Sub"));
  EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, "Software\\FxRegistrarTest"));
  // NoRemove left the test's root key in place, so the test clears it itself.
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\FxRegistrarTest");
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\FxRegistrarTest");
  // The text ends inside an open block, which must be reported as an error.
  EXPECT_EQ(ApplyRegistryScript("HKCU { Bad ", {}, true), E_UNEXPECTED);
}

}  // namespace
}  // namespace fx::com
