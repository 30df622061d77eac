// Zarnick.dll through the transform host: registration with regsvr32,
// creation by CLSID, rendering, presets, records, keys and its page.
#include <gtest/gtest.h>
#include <windows.h>
#include <objsafe.h>

#include <cstring>
#include <string>
#include <vector>

#include "dxtplugins/zarnick/flip.h"
#include "dxtplugins/zarnick/win/ids.h"
#include "platform/picture/picture.h"
#include "testhost/transform/page_frame.h"
#include "testhost/transform/plugin_checks.h"
#include "testhost/transform/transform_host.h"

namespace fxhost {
namespace {

using fx::com::ComPtr;
using zarnick::tFLIPPROPS;

const std::string kEffect = "CLSID\\{B6742A8D-E1D6-4135-981B-FB4C72CFC2AF}";
// Registry key names ignore case, so this finds the key even where the registration spells the
// identifier with a lower-case letter.
const std::string kPage = "CLSID\\{FC85E59B-4B63-443D-9DEE-ED082127B9B8}";
const std::string kLib = "TypeLib\\{01CC14D5-47BA-4926-AD2A-953E47E119C1}";
const std::string kCategory = "\\Implemented Categories\\{C501EDBE-9E70-11D1-9053-00C04FD9189D}";

std::string DllPath() { return ModuleBesideTest("Zarnick.dll"); }

// Gives the bytes as they are stored: Record(0, 1) is four zero bytes followed by 1, 0, 0, 0.
std::vector<uint8_t> Record(int32_t vertical, int32_t horizontal) { return RecordBytes(tFLIPPROPS{vertical, horizontal}); }

// The picture as the flip should leave it.
Picture Flipped(const Picture& p, bool v, bool h) {
  Picture out(p.width, p.height);
  // FlipFrame is checked pixel by pixel in its own unit test, so it can serve here as the
  // reference for what the host renders.
  zarnick::FlipFrame(p.view(), out.view(), v, h);
  return out;
}

// A named array with static storage, because a string literal cannot be a template argument.
constexpr char kDll[] = "Zarnick.dll";
using Zarnick = PluginTest<kDll, &zarnick::CLSID_Plugin>;

TEST_F(Zarnick, Regsvr32WritesTheScriptsKeys) {
  ExpectRegistered({"Zarnick.dll", "Zarnick", "{B6742A8D-E1D6-4135-981B-FB4C72CFC2AF}", "Zarnick",
                    "{FC85E59B-4B63-443d-9DEE-ED082127B9B8}", "Main.Plugin", "{01CC14D5-47BA-4926-AD2A-953E47E119C1}",
                    "Main 1.0 Type Library"});
}

// Removal, run as regsvr32 /u runs it (DllUnregisterServer in the process),
// with HKEY_CLASSES_ROOT pointed at a scratch key so that tests running
// meanwhile keep their registration. The category manager writes past the
// redirection, so the real registration is made whole again at the end.
TEST(ZarnickRemoval, UnregisterRemovesWhatItWroteAndKeepsClsid) {
  ComApartment com;
  const char* scratch_path = "Software\\FxZarnickScratchClasses";
  // Clears what an interrupted earlier run may have left, so the checks below see only keys
  // written by this run.
  RegDeleteTreeA(HKEY_CURRENT_USER, scratch_path);
  HKEY scratch = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, scratch_path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &scratch, nullptr),
            ERROR_SUCCESS);
  // The redirection holds for this process alone. That is why the DLL is loaded and its exports
  // called here: a separate regsvr32 process would write to the real classes key.
  ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, scratch), ERROR_SUCCESS);
  HMODULE dll = LoadLibraryA(DllPath().c_str());
  ASSERT_NE(dll, nullptr);
  // Looks the export up by name and turns a missing one into E_FAIL, so the expectation fails
  // instead of the test calling through a null pointer.
  auto call = [&](const char* name) {
    auto f = reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
    return f ? f() : E_FAIL;
  };
  EXPECT_EQ(call("DllRegisterServer"), S_OK);
  // Proves that the registration landed in the scratch key before its removal is tested; otherwise
  // the checks for absent keys could pass with nothing ever written.
  EXPECT_EQ(ClassesText("Main.Plugin\\CurVer"), "Main.Plugin.1");  // in the scratch key
  EXPECT_TRUE(ClassesHas(kLib));
  EXPECT_EQ(call("DllUnregisterServer"), S_OK);
  for (const char* gone : {"Main.Plugin.1", "Main.Plugin", "Main.PluginPP.1", "Main.PluginPP"}) EXPECT_FALSE(ClassesHas(gone)) << gone;
  EXPECT_FALSE(ClassesHas(kEffect));
  EXPECT_FALSE(ClassesHas(kPage));
  EXPECT_FALSE(ClassesHas(kLib));
  // Every registered class lives under this parent key, so unregistering one server must remove
  // its own subkeys and leave the parent.
  EXPECT_TRUE(ClassesHas("CLSID"));  // kept
  // The redirection must be lifted before the scratch key is closed and deleted, and before the
  // last check, which has to read the real classes key again.
  RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
  FreeLibrary(dll);
  RegCloseKey(scratch);
  RegDeleteTreeA(HKEY_CURRENT_USER, scratch_path);
  RegDeleteKeyA(HKEY_CURRENT_USER, scratch_path);
  std::string error;
  EXPECT_TRUE(RunRegsvr32(DllPath(), false, error)) << error;
  EXPECT_TRUE(ClassesHas(kEffect + kCategory));
}

// Strings, dialog 106, registry scripts and type library in the module.
TEST(ZarnickResources, AreThereWithTheirTextsAndSizes) {
  // Mapping the module as a data file is enough to read resources and does not run its entry
  // point.
  HMODULE dll = LoadLibraryExA(DllPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(dll, nullptr);
  const struct {
    UINT id;
    const wchar_t* text;
  } strings[] = {{100, L"Zarnick"},
                 {102, L"Zarnick"},
                 {103, L"CHANGE_THIS_HELPFILE"},
                 {104, L"CHANGE_THIS_DOCSTRING"},
                 {10000, L"Vertical & Horizontal"},
                 {10001, L"Vertical Only"},
                 {10002, L"Horizontal Only"}};
  for (const auto& k : strings) {
    // Zeroed for each string, so a missing one leaves empty text and fails the comparison instead
    // of showing the previous string.
    wchar_t text[64] = {};
    LoadStringW(dll, k.id, text, 64);
    EXPECT_STREQ(text, k.text) << k.id;
  }
  for (const auto& [type, id] : {std::pair<const char*, int>{"REGISTRY", 101}, {"REGISTRY", 105}, {"TYPELIB", 1}})
    EXPECT_NE(FindResourceA(dll, MAKEINTRESOURCEA(id), type), nullptr) << type << " " << id;
  HRSRC res = FindResourceA(dll, MAKEINTRESOURCEA(106), MAKEINTRESOURCEA(5));  // RT_DIALOG
  ASSERT_NE(res, nullptr);
  const auto* t = static_cast<const uint8_t*>(LockResource(LoadResource(dll, res)));
  ASSERT_GE(SizeofResource(dll, res), 64u);
  // Reads a little-endian 16-bit value byte by byte, so alignment does not matter: bytes 0x0F,
  // 0x01 give 15 + 256 = 271, the width checked below.
  auto word = [&](size_t at) { return static_cast<unsigned>(t[at] | (t[at + 1] << 8)); };
  ASSERT_EQ(word(2), 0xFFFFu);  // extended template
  EXPECT_EQ(word(16), 3u);      // check boxes 201, 202 and static 203
  EXPECT_EQ(word(22), 271u);
  EXPECT_EQ(word(24), 105u);
  // Menu, class and caption have variable length. The fixed offsets 32 and 38 further down hold
  // only when each of the three is a single zero word, hence assertions rather than expectations.
  ASSERT_EQ(word(26), 0u);  // no menu, no class, no caption
  ASSERT_EQ(word(28), 0u);
  ASSERT_EQ(word(30), 0u);
  EXPECT_EQ(word(32), 8u);  // point size
  // The font's weight, italic flag and character set take bytes 34 to 37, so its name starts at
  // 38.
  EXPECT_STREQ(reinterpret_cast<const wchar_t*>(t + 38), L"MS Sans Serif");
  FreeLibrary(dll);
}

TEST_F(Zarnick, AnswersItsInterfacesAndIsAggregatable) {
  const IID* iids[] = {&__uuidof(ISfVideoPluginExtension), &__uuidof(IDXTSfAutomation), &__uuidof(IStaticFilterPreset),
                       &IID_IPersistStreamInit, &IID_ISfExchangeProps, &__uuidof(zarnick::IPlugin), &IID_IDispatch,
                       &IID_IMarshal, &__uuidof(IDXEffect), &IID_IObjectSafety, &IID_IPersistStorage,
                       &IID_ISpecifyPropertyPages, &IID_IPersistPropertyBag, &__uuidof(IDXTransform),
                       &__uuidof(IDXBaseObject), &IID_IObjectWithSite};
  for (const IID* iid : iids) {
    IUnknown* p = nullptr;
    EXPECT_EQ(host_.object()->QueryInterface(*iid, reinterpret_cast<void**>(&p)), S_OK) << ClsidText(*iid);
    // A successful query hands back a counted reference, which must be given back or the effect
    // would outlive the fixture.
    if (p) p->Release();
  }
  CLSID page{};
  ASSERT_TRUE(host_.PageClass(page));
  EXPECT_TRUE(IsEqualCLSID(page, zarnick::CLSID_PluginPP));
  EXPECT_EQ(host_.InputCount(), 1);
  PluginInfoBlock info;
  ComPtr<ISfVideoPluginExtension> ext;
  ASSERT_EQ(host_.object()->QueryInterface(__uuidof(ISfVideoPluginExtension), reinterpret_cast<void**>(&ext)), S_OK);
  ext->GetPluginInfo(reinterpret_cast<BYTE*>(&info), sizeof info);
  EXPECT_EQ(info.kind, 2);
  EXPECT_EQ(info.maxInputs, 1);
  EXPECT_EQ(info.flags, 0);

  // Created inside an outer object, only IUnknown may be asked for.
  class Outer : public IUnknown {
   public:
    // The outer object answers for IUnknown itself and passes other requests to the inner object's
    // own IUnknown, as aggregation requires.
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
      return IsEqualIID(iid, IID_IUnknown) ? (*out = this, S_OK) : inner->QueryInterface(iid, out);
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
    STDMETHOD_(ULONG, Release)() override { return --refs; }
    IUnknown* inner = nullptr;
    // Starts at 1 for the test's own hold. The object lives on the stack, so the count is only
    // observed and reaching zero would delete nothing.
    ULONG refs = 1;
  } outer;
  ASSERT_EQ(CoCreateInstance(zarnick::CLSID_Plugin, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&outer.inner)),
            S_OK);
  IDXEffect* effect = nullptr;
  ASSERT_EQ(outer.inner->QueryInterface(__uuidof(IDXEffect), reinterpret_cast<void**>(&effect)), S_OK);
  // An interface of an aggregated object counts on the outer one: handing out IDXEffect takes refs
  // from 1 to 2, and its Release takes it back to 1.
  EXPECT_EQ(outer.refs, 2u);
  effect->Release();
  // The inner IUnknown keeps a count of its own, so giving up this one reference must bring it to
  // 0 and end the inner object.
  EXPECT_EQ(outer.inner->Release(), 0u);
}

TEST_F(Zarnick, FlipsAsTheRecordSays) {
  const Picture card = MakeCardA(40, 30);
  struct Case {
    // The last case, {7, -1}, holds nonzero values that are not 1; neither may flip, so the card
    // must come back unchanged. The other cases vary row order in memory and premultiplied alpha,
    // which must not alter the picture.
    int32_t v, h;
    bool bottom_up, premultiplied;
  } cases[] = {{0, 0, false, true}, {1, 1, false, true}, {1, 0, false, true}, {0, 1, false, false},
               {1, 0, true, true},  {1, 1, true, false}, {7, -1, false, true}};
  for (const Case& c : cases) {
    ASSERT_EQ(host_.SetRecord(Record(c.v, c.h)), S_OK);
    SurfaceOptions o;
    o.bottom_up = c.bottom_up;
    o.premultiplied = c.premultiplied;
    Picture out;
    ASSERT_EQ(host_.Render({&card}, card.width, card.height, o, out), S_OK);
    EXPECT_EQ(out.bgra, Flipped(card, c.v == 1, c.h == 1).bgra) << c.v << "," << c.h << " bottom-up " << c.bottom_up;
  }
  // {1, 1} turns the picture by 180 degrees.
  ASSERT_EQ(host_.SetRecord(Record(1, 1)), S_OK);
  Picture turned;
  ASSERT_EQ(host_.Render({&card}, card.width, card.height, {}, turned), S_OK);
  // The top left output pixel must be the card's bottom right one: for 40 by 30 that is row 29,
  // byte offset 39 * 4 = 156.
  EXPECT_EQ(0, std::memcmp(turned.row(0), card.row(card.height - 1) + (card.width - 1) * 4, 4));
  // A frame one pixel wide is unchanged by the horizontal flip.
  const Picture narrow = MakeCardA(1, 9);
  ASSERT_EQ(host_.SetRecord(Record(0, 1)), S_OK);
  Picture same;
  ASSERT_EQ(host_.Render({&narrow}, 1, 9, {}, same), S_OK);
  EXPECT_EQ(same.bgra, narrow.bgra);
  // A lock that fails gives its error.
  EXPECT_EQ(host_.Render({&card}, card.width, card.height, FailingSurfaces(), same), E_ACCESSDENIED);
}

TEST_F(Zarnick, PresetsProgressDurationAndDispatch) {
  const std::vector<std::wstring> names = host_.PresetNames();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], L"Vertical & Horizontal");
  EXPECT_EQ(names[1], L"Vertical Only");
  EXPECT_EQ(names[2], L"Horizontal Only");
  const struct {
    int preset;
    std::vector<uint8_t> record;
  } presets[] = {{0, Record(1, 1)}, {1, Record(1, 0)}, {2, Record(0, 1)}};
  for (const auto& p : presets) {
    ASSERT_EQ(host_.ApplyPreset(p.preset), S_OK);
    std::vector<uint8_t> got;
    ASSERT_EQ(host_.GetRecord(got), S_OK);
    EXPECT_EQ(got, p.record) << p.preset;
  }
  // Valid indices are 0 to 2, so 3 and -1 test the first value outside each end.
  EXPECT_EQ(host_.ApplyPreset(3), E_INVALIDARG);
  EXPECT_EQ(host_.ApplyPreset(-1), E_INVALIDARG);

  EXPECT_EQ(host_.SetProgress(1.5f), E_INVALIDARG);
  EXPECT_EQ(host_.effect()->put_Duration(0.0f), E_INVALIDARG);
  // Still 0.5 after the refused zero, which shows that a rejected value leaves the old duration in
  // place.
  float d = 0;
  EXPECT_EQ(host_.effect()->get_Duration(&d), S_OK);
  EXPECT_EQ(d, 0.5f);

  // Through the type library: Duration by name.
  LPOLESTR name = const_cast<LPOLESTR>(L"Duration");
  DISPID id = 0;
  ASSERT_EQ(host_.effect()->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  ASSERT_EQ(host_.effect()->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_R4);
  EXPECT_EQ(result.fltVal, 0.5f);
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_R4;
  arg.fltVal = 2.0f;
  // A property put passes its value as a named argument with this reserved identifier, so the
  // block below counts one argument and one name.
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS one{&arg, &put, 1, 1};
  name = const_cast<LPOLESTR>(L"Progress");
  ASSERT_EQ(host_.effect()->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  EXCEPINFO ex{};
  // Invoke does not return the setter's failure directly: it reports an exception and leaves the
  // setter's code in ex.scode. The value 2.0 lies above the accepted progress range.
  EXPECT_EQ(host_.effect()->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &one, nullptr, &ex, nullptr),
            DISP_E_EXCEPTION);
  EXPECT_EQ(ex.scode, E_INVALIDARG);  // the method's own answer
  // The strings in the exception record belong to the caller; freeing a null one does nothing.
  SysFreeString(ex.bstrSource);
  SysFreeString(ex.bstrDescription);
  SysFreeString(ex.bstrHelpFile);
}

TEST_F(Zarnick, RecordsFromStreamsAndKeys) {
  const std::vector<uint8_t> odd = Record(0, 1);
  ASSERT_EQ(host_.SetRecord(odd), S_OK);
  std::vector<uint8_t> got;
  ASSERT_EQ(host_.GetRecord(got), S_OK);
  EXPECT_EQ(got, odd);  // save then load round-trips the bytes

  const struct {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> kept;
  } cases[] = {
      {{}, Record(1, 1)},                                                     // empty: preset 0
      {{0, 0, 0}, Record(1, 1)},                                              // short: preset 0
      {{0, 0, 0, 0, 1, 0, 0, 0, 9, 9, 9}, Record(0, 1)},                      // long: its first 8 bytes
      {{0xde, 0xad, 0xbe, 0xef, 0x12, 0x34, 0x56, 0x78}, {0xde, 0xad, 0xbe, 0xef, 0x12, 0x34, 0x56, 0x78}},  // garbage: raw
  };
  for (const auto& c : cases) {
    // Starts from {0, 1}, so when the empty and short records read back as {1, 1}, that must come
    // from the fallback to preset 0 and not from the record already there.
    host_.ApplyPreset(2);
    host_.SetRecord(c.bytes);
    ASSERT_EQ(host_.GetRecord(got), S_OK);
    EXPECT_EQ(got, c.kept) << c.bytes.size();
    Picture out;
    const Picture card = MakeCardA(8, 6);
    EXPECT_EQ(host_.Render({&card}, 8, 6, {}, out), S_OK);  // renders whatever came
  }

  // Animated: the interpolation takes key A unchanged.
  const Picture card = MakeCardA(16, 12);
  // At 0.9 a switch to the nearer key would already show {1, 1}, turned both ways; the unchanged
  // card proves that key A's {0, 0} was used.
  ASSERT_EQ(host_.SetKeys(Record(0, 0), Record(1, 1), 0.9), S_OK);
  Picture out;
  ASSERT_EQ(host_.Render({&card}, 16, 12, {}, out), S_OK);
  EXPECT_EQ(out.bgra, card.bgra);
  // A key that cannot be read: preset 0 everywhere.
  ASSERT_FALSE(SUCCEEDED(host_.SetKeys(Record(0, 0), {1, 2}, 0.5)));
  host_.automation()->SetAnimated(TRUE);
  ASSERT_EQ(host_.Render({&card}, 16, 12, {}, out), S_OK);
  EXPECT_EQ(out.bgra, Flipped(card, true, true).bgra);
}

// A property bag that holds nothing; the record travels by stream.
class EmptyBag : public IPropertyBag {
 public:
  STDMETHOD(QueryInterface)(REFIID, void** out) override {
    *out = nullptr;
    // Offers no other interface, so the effect can reach the bag only through the pointer it is
    // given.
    return E_NOINTERFACE;
  }
  // Fixed counts suffice because the bag is a local variable whose lifetime does not depend on
  // references.
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  // Fails for every name, yet loading from this bag must still return S_OK in the test below.
  STDMETHOD(Read)(LPCOLESTR, VARIANT*, IErrorLog*) override { return E_INVALIDARG; }
  STDMETHOD(Write)(LPCOLESTR, VARIANT*) override {
    ++writes;
    return S_OK;
  }
  int writes = 0;
};

TEST_F(Zarnick, PersistsThroughStorageAndPropertyBag) {
  ComPtr<ILockBytes> bytes;
  ComPtr<IStorage> storage;
  // The compound file lives in global memory, which TRUE ties to the byte array's lifetime, so
  // nothing touches the disk.
  ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
  ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
            S_OK);
  ComPtr<IPersistStorage> persist;
  ASSERT_EQ(host_.object()->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist)), S_OK);
  ASSERT_EQ(host_.SetRecord(Record(0, 1)), S_OK);
  ASSERT_EQ(persist->Save(storage.get(), FALSE), S_OK);
  // Replaces {0, 1} with {1, 1} and marks the object dirty, so the record read after Load can only
  // have come from the storage.
  host_.ApplyPreset(0);
  EXPECT_EQ(persist->IsDirty(), S_OK);
  ASSERT_EQ(persist->Load(storage.get()), S_OK);
  std::vector<uint8_t> got;
  host_.GetRecord(got);
  EXPECT_EQ(got, Record(0, 1));

  ComPtr<IPersistPropertyBag> bag_persist;
  ASSERT_EQ(host_.object()->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&bag_persist)), S_OK);
  // Makes the object dirty again; without this the S_FALSE after the save would not show that the
  // save cleared the flag.
  host_.ApplyPreset(1);
  EmptyBag bag;
  EXPECT_EQ(bag_persist->Save(&bag, TRUE, TRUE), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);  // the save cleared the dirty flag
  EXPECT_EQ(bag_persist->Load(&bag, nullptr), S_OK);
  CLSID id{};
  EXPECT_EQ(bag_persist->GetClassID(&id), S_OK);
  EXPECT_TRUE(IsEqualCLSID(id, zarnick::CLSID_Plugin));
}

TEST_F(Zarnick, PageAppliesItsCheckBoxesAndFollowsPresets) {
  PageFrame frame;
  std::string error;
  ASSERT_TRUE(frame.Open(zarnick::CLSID_PluginPP, host_.object(), "Zarnick", error)) << error;
  HWND page = frame.page_window();
  ASSERT_NE(page, nullptr);
  // Both boxes start checked because the untouched object holds preset 0, {1, 1}.
  EXPECT_EQ(IsDlgButtonChecked(page, 201), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(page, 202), BST_CHECKED);
  char text[128] = {};
  GetDlgItemTextA(page, 203, text, sizeof text);
  EXPECT_NE(std::string(text).find("1.0.1"), std::string::npos);

  // The click is sent, not posted, so the page has handled it on return and the record can be read
  // at once: {1, 1} becomes {0, 1}.
  SendDlgItemMessageA(page, 201, BM_CLICK, 0, 0);
  std::vector<uint8_t> got;
  host_.GetRecord(got);
  EXPECT_EQ(got, Record(0, 1));
  SendDlgItemMessageA(page, 202, BM_CLICK, 0, 0);
  host_.GetRecord(got);
  EXPECT_EQ(got, Record(0, 0));
  // The clicks have already changed the effect's record, so the page has nothing left to apply.
  EXPECT_EQ(frame.page()->IsPageDirty(), S_FALSE);

  ASSERT_EQ(host_.ApplyPreset(1), S_OK);  // posts the page's reload command
  // A posted command waits in the queue, so the check boxes follow the preset only once messages
  // are pumped.
  PumpMessages(50);
  EXPECT_EQ(IsDlgButtonChecked(page, 201), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(page, 202), BST_UNCHECKED);

  // Tries to clear the extended styles; the page must keep WS_EX_CONTROLPARENT, which lets the
  // dialog manager step into its child controls with the Tab key.
  SetWindowLongA(page, GWL_EXSTYLE, 0);
  EXPECT_TRUE(GetWindowLongA(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);

  PROPPAGEINFO info{};
  ASSERT_EQ(frame.page()->GetPageInfo(&info), S_OK);
  EXPECT_STREQ(info.pszTitle, L"Zarnick");
  EXPECT_STREQ(info.pszHelpFile, L"CHANGE_THIS_HELPFILE");
  EXPECT_STREQ(info.pszDocString, L"CHANGE_THIS_DOCSTRING");
  EXPECT_GT(info.size.cx, 200);
  // GetPageInfo allocates these strings for the caller, who must release them with the COM
  // allocator.
  CoTaskMemFree(info.pszTitle);
  CoTaskMemFree(info.pszHelpFile);
  CoTaskMemFree(info.pszDocString);

  const std::string shot = "zarnick_page_test.png";
  // The captured page is written out, read back and decoded, so the width check also proves that
  // the file is a readable PNG.
  ASSERT_TRUE(CaptureWindow(frame.frame(), shot, error)) << error;
  std::vector<uint8_t> png;
  ASSERT_EQ(fx::picture::ReadFileBytes(shot, png), fx::picture::Result::Ok);
  fx::picture::Image img;
  ASSERT_EQ(fx::picture::DecodePng(png.data(), png.size(), img), fx::picture::Result::Ok);
  EXPECT_GT(img.width, 200);
  frame.Close();
  // After the page has gone, presets post nothing to it.
  EXPECT_EQ(host_.ApplyPreset(0), S_OK);
}

}  // namespace
}  // namespace fxhost
