// Checks the host tests of the minimal transform plug-ins share: the module
// beside the test program, the registry facts of its two classes, its
// information block and its lock count.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <ocidl.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/com/registrar.h"
#include "testhost/transform/transform_host.h"

namespace fxhost {

inline std::string ModuleBesideTest(const std::string& dll) {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string p = exe;
  return p.substr(0, p.find_last_of('\\') + 1) + dll;
}

inline std::string ClassesText(const std::string& path, const std::string& name = "") {
  std::string v;
  return fx::com::ReadRegistryString(HKEY_CLASSES_ROOT, path, name, v) ? v : "<missing>";
}
inline bool ClassesHas(const std::string& path) { return fx::com::RegistryKeyExists(HKEY_CLASSES_ROOT, path); }

// What registration writes for one plug-in DLL.
struct PluginFacts {
  std::string dll;  // file name
  std::string effect_name, effect_clsid;
  std::string page_name, page_clsid;
  std::string progid;  // the effect's
  std::string libid, lib_help;
  std::string page_progid = "";  // empty: the effect's with PP behind it ("Main.PluginPP")
};

// Every key and value of both registry scripts, the category and the type library.
inline void ExpectRegistered(const PluginFacts& f) {
  const std::string path = ModuleBesideTest(f.dll);
  const std::string effect = "CLSID\\" + f.effect_clsid, page = "CLSID\\" + f.page_clsid;
  const std::string page_progid = f.page_progid.empty() ? f.progid + "PP" : f.page_progid;
  const std::string category = "\\Implemented Categories\\{C501EDBE-9E70-11D1-9053-00C04FD9189D}";
  const struct {
    std::string key, name, value;
  } keys[] = {
      {f.progid + ".1", "", f.effect_name},
      {f.progid + ".1\\CLSID", "", f.effect_clsid},
      {f.progid, "", f.effect_name},
      {f.progid + "\\CLSID", "", f.effect_clsid},
      {f.progid + "\\CurVer", "", f.progid + ".1"},
      {effect, "", f.effect_name},
      {effect + "\\ProgID", "", f.progid + ".1"},
      {effect + "\\VersionIndependentProgID", "", f.progid},
      {effect + "\\InprocServer32", "ThreadingModel", "Both"},
      {effect + "\\TypeLib", "", f.libid},
      {page_progid + ".1", "", f.page_name},
      {page_progid + ".1\\CLSID", "", f.page_clsid},
      {page_progid, "", f.page_name},
      {page_progid + "\\CLSID", "", f.page_clsid},
      {page_progid + "\\CurVer", "", page_progid + ".1"},
      {page, "", f.page_name},
      {page + "\\InprocServer32", "ThreadingModel", "Both"},
      {"TypeLib\\" + f.libid + "\\1.0", "", f.lib_help},
  };
  for (const auto& k : keys) EXPECT_EQ(ClassesText(k.key, k.name), k.value) << k.key << " " << k.name;
  EXPECT_EQ(lstrcmpiA(ClassesText(effect + "\\InprocServer32").c_str(), path.c_str()), 0);
  EXPECT_EQ(lstrcmpiA(ClassesText(page + "\\InprocServer32").c_str(), path.c_str()), 0);
  EXPECT_TRUE(ClassesHas(effect + "\\Programmable"));
  EXPECT_TRUE(ClassesHas(page + "\\Programmable"));
  EXPECT_TRUE(ClassesHas(effect + category));
  EXPECT_FALSE(ClassesHas(page + category));
  for (const char* absent : {"\\ProgID", "\\VersionIndependentProgID", "\\TypeLib"})
    EXPECT_FALSE(ClassesHas(page + absent)) << absent;
}

inline PluginInfoBlock InfoOf(const TransformHost& host) {
  PluginInfoBlock info{};
  fx::com::ComPtr<ISfVideoPluginExtension> ext;
  if (host.object() &&
      SUCCEEDED(host.object()->QueryInterface(__uuidof(ISfVideoPluginExtension), reinterpret_cast<void**>(&ext))))
    ext->GetPluginInfo(reinterpret_cast<BYTE*>(&info), sizeof info);
  return info;
}

// What an effect class's constructor sets, as the host reads it back.
struct PluginSettings {
  int inputs;  // maximum and required
  int32_t kind;
  int32_t flags;
  float duration;
};
inline void ExpectSettings(const TransformHost& host, const PluginSettings& s) {
  EXPECT_EQ(host.InputCount(), s.inputs);
  const PluginInfoBlock info = InfoOf(host);
  EXPECT_EQ(info.kind, s.kind);
  EXPECT_EQ(info.maxInputs, s.inputs);
  EXPECT_EQ(info.requiredInputs, s.inputs);
  EXPECT_EQ(info.flags, s.flags);
  float d = 0;
  host.effect()->get_Duration(&d);
  EXPECT_EQ(d, s.duration);
  DWORD misc = 0;
  ASSERT_EQ(host.transform()->GetMiscFlags(&misc), S_OK);
  EXPECT_EQ((misc & 0x1000000) != 0, s.inputs == 0);  // in place without inputs
}

// The module holds no lock once every reference is given back.
inline void ExpectCanUnload(const char* dll) {
  HMODULE module = GetModuleHandleA(dll);
  ASSERT_NE(module, nullptr) << dll;
  auto can_unload =
      reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
  ASSERT_NE(can_unload, nullptr);
  EXPECT_EQ(can_unload(), S_OK) << dll;
}

// String id -> text of the module's table, and its registry scripts (101 and
// 105 unless said) and type library 1.
inline void ExpectStrings(const std::string& dll, std::initializer_list<std::pair<UINT, const wchar_t*>> strings,
                          std::pair<int, int> scripts = {101, 105}) {
  HMODULE module = LoadLibraryExA(ModuleBesideTest(dll).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  for (const auto& [id, text] : strings) {
    wchar_t got[128] = {};
    LoadStringW(module, id, got, 128);
    EXPECT_STREQ(got, text) << id;
  }
  for (const auto& [type, id] :
       {std::pair<const char*, int>{"REGISTRY", scripts.first}, {"REGISTRY", scripts.second}, {"TYPELIB", 1}})
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(id), type), nullptr) << type << " " << id;
  FreeLibrary(module);
}

// Width and height in dialog units of dialog `id` (an extended template).
inline SIZE DialogUnits(const std::string& dll, int id) {
  SIZE s{0, 0};
  HMODULE module = LoadLibraryExA(ModuleBesideTest(dll).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return s;
  if (HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5))) {
    const auto* t = static_cast<const uint8_t*>(LockResource(LoadResource(module, res)));
    if (t && SizeofResource(module, res) >= 26) {
      s.cx = t[22] | (t[23] << 8);
      s.cy = t[24] | (t[25] << 8);
    }
  }
  FreeLibrary(module);
  return s;
}

inline void ExpectDialogUnits(const std::string& dll, int id, LONG cx, LONG cy) {
  const SIZE du = DialogUnits(dll, id);
  EXPECT_EQ(du.cx, cx) << dll << " dialog " << id;
  EXPECT_EQ(du.cy, cy) << dll << " dialog " << id;
}

// A record's raw bytes, and the object's static record read back (zero when it cannot be read).
template <class T>
std::vector<uint8_t> RecordBytes(const T& record) {
  std::vector<uint8_t> r(sizeof record);
  std::memcpy(r.data(), &record, sizeof record);
  return r;
}
template <class T>
T CurrentRecord(const TransformHost& host) {
  std::vector<uint8_t> got;
  T record{};
  if (SUCCEEDED(host.GetRecord(got)) && got.size() == sizeof record) std::memcpy(&record, got.data(), sizeof record);
  return record;
}

// Every preset applies as the table holds it; the one past the last is refused.
template <class T>
void ExpectPresets(TransformHost& host, const T* presets, int count) {
  EXPECT_EQ(host.PresetNames().size(), static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(host.ApplyPreset(i), S_OK);
    EXPECT_EQ(RecordBytes(CurrentRecord<T>(host)), RecordBytes(presets[i])) << "preset " << i;
  }
  EXPECT_EQ(host.ApplyPreset(count), E_INVALIDARG);
}

// Surfaces of one render case.
inline SurfaceOptions Surfaces(bool premultiplied, bool bottom_up, double aspect = 1.0) {
  SurfaceOptions o;
  o.premultiplied = premultiplied;
  o.bottom_up = bottom_up;
  o.info.pixelAspect = aspect;
  return o;
}
// Surfaces whose locks fail with `error`.
inline SurfaceOptions FailingSurfaces(HRESULT error = E_ACCESSDENIED) {
  SurfaceOptions o;
  o.lock_error = error;
  return o;
}

// The page's information strings.
inline void ExpectPageInfo(IPropertyPage* page, const wchar_t* title, const wchar_t* help, const wchar_t* doc) {
  PROPPAGEINFO info{};
  ASSERT_EQ(page->GetPageInfo(&info), S_OK);
  EXPECT_STREQ(info.pszTitle, title);
  EXPECT_STREQ(info.pszHelpFile, help);
  EXPECT_STREQ(info.pszDocString, doc);
  CoTaskMemFree(info.pszTitle);
  CoTaskMemFree(info.pszHelpFile);
  CoTaskMemFree(info.pszDocString);
}

// A test of one plug-in DLL, kDll beside the test program: registered once
// with regsvr32, one object of kClsid per test, and (unless kKeepsLocks) no
// module lock left after it.
template <const char* kDll, const CLSID* kClsid, bool kKeepsLocks = false>
class PluginTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(RunRegsvr32(ModuleBesideTest(kDll), false, error)) << error;
  }
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(host_.Create(*kClsid, error)) << error;
  }
  void TearDown() override {
    host_.Release();
    if constexpr (!kKeepsLocks) ExpectCanUnload(kDll);
  }
  ComApartment com_;
  TransformHost host_;
};

}  // namespace fxhost
