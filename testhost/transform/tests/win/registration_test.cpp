// Every built COM server registered and removed side by side, in several
// orders. After each step the keys the servers write are compared with what
// the registered set should hold, worked out from what each server writes
// alone: every registered server complete, nothing of a removed one left. The
// whole registry (HKLM and HKEY_USERS) is compared before each test, with all
// servers registered, and around each server registered alone, so a write
// anywhere else is caught too; walking all of it at every step is too slow
// under Wine.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/com/com.h"
#include "testhost/transform/plugin_checks.h"
#include "testhost/transform/transform_host.h"

namespace fxhost {
namespace {

using fx::com::ComPtr;
using fx::com::Narrow;

// Entry path (lower case) -> value; a key is an entry of its own with "".
using Registry = std::map<std::string, std::string>;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void Walk(HKEY key, const std::string& path, Registry& out) {
  out[path] = "";
  DWORD keys = 0, key_len = 0, values = 0, name_len = 0, data_len = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &keys, &key_len, nullptr, &values, &name_len, &data_len,
                       nullptr, nullptr) != ERROR_SUCCESS)
    return;
  std::vector<wchar_t> name(std::max(key_len, name_len) + 2);
  std::vector<BYTE> data(data_len + 2);
  for (DWORD i = 0; i < values; ++i) {
    DWORD n = static_cast<DWORD>(name.size()), size = static_cast<DWORD>(data.size()), type = 0;
    if (RegEnumValueW(key, i, name.data(), &n, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) continue;
    std::string v = std::to_string(type) + ":";
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
      const auto* w = reinterpret_cast<const wchar_t*>(data.data());
      v += Narrow(std::wstring(w, wcsnlen(w, size / sizeof(wchar_t))));
    } else {
      static const char digits[] = "0123456789abcdef";
      for (DWORD b = 0; b < size; ++b) (v += digits[data[b] >> 4]) += digits[data[b] & 15];
    }
    out[path + "|" + Lower(Narrow(std::wstring(name.data(), n)))] = v;
  }
  std::vector<std::wstring> subkeys;
  for (DWORD i = 0; i < keys; ++i) {
    DWORD n = static_cast<DWORD>(name.size());
    if (RegEnumKeyExW(key, i, name.data(), &n, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
      subkeys.emplace_back(name.data(), n);
  }
  for (const std::wstring& s : subkeys) {
    HKEY sub = nullptr;
    if (RegOpenKeyExW(key, s.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
    Walk(sub, path + "\\" + Lower(Narrow(s)), out);
    RegCloseKey(sub);
  }
}

Registry Snapshot() {
  Registry r;
  Walk(HKEY_LOCAL_MACHINE, "hklm", r);
  Walk(HKEY_USERS, "hku", r);
  return r;
}

// The subtrees under HKLM named by roots ("hklm\\..."), those that exist.
Registry Snapshot(const std::set<std::string>& roots) {
  Registry r;
  for (const std::string& root : roots) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, fx::com::Widen(root.substr(5)).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
      continue;
    Walk(key, root, r);
    RegCloseKey(key);
  }
  return r;
}

bool Under(const std::string& entry, const std::string& root) {
  return entry.rfind(root, 0) == 0 &&
         (entry.size() == root.size() || entry[root.size()] == '\\' || entry[root.size()] == '|');
}

Registry Within(const Registry& r, const std::set<std::string>& roots) {
  Registry out;
  for (const auto& [k, v] : r)
    for (const std::string& root : roots)
      if (Under(k, root)) {
        out[k] = v;
        break;
      }
  return out;
}

// Differences, one a line: + unexpected, - missing, ~ changed.
std::string Diff(const Registry& want, const Registry& got) {
  std::string out;
  int lines = 0;
  auto line = [&](const std::string& s) {
    if (++lines <= 60) out += s + "\n";
  };
  for (const auto& [k, v] : want) {
    const auto it = got.find(k);
    if (it == got.end()) line("- " + k + " = " + v);
    else if (it->second != v) line("~ " + k + ": want " + v + ", got " + it->second);
  }
  for (const auto& [k, v] : got)
    if (!want.count(k)) line("+ " + k + " = " + v);
  if (lines > 60) out += "... " + std::to_string(lines - 60) + " more\n";
  return out;
}

constexpr char kClasses[] = "hklm\\software\\classes\\";
constexpr char kPlatformEffect[] = "{e31fb81b-1335-11d1-8189-0000f87557db}";  // IDXEffect

std::string GuidKey(const GUID& g) { return Lower(ClsidText(g)); }

// A built server and what it writes registered alone.
struct Server {
  std::string dll;
  HMODULE module = nullptr;
  std::set<std::string> classes;  // coclass CLSIDs
  std::string libid;
  std::set<std::string> interfaces;  // defined in its type library
  Registry delta;                    // entries registration sets, over the base
};

void ReadTypeLib(Server& s) {
  ComPtr<ITypeLib> lib;
  ASSERT_EQ(LoadTypeLibEx(fx::com::Widen(ModuleBesideTest(s.dll)).c_str(), REGKIND_NONE, &lib), S_OK) << s.dll;
  TLIBATTR* la = nullptr;
  ASSERT_EQ(lib->GetLibAttr(&la), S_OK);
  s.libid = GuidKey(la->guid);
  lib->ReleaseTLibAttr(la);
  for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
    ComPtr<ITypeInfo> info;
    TYPEATTR* ta = nullptr;
    if (FAILED(lib->GetTypeInfo(i, &info)) || FAILED(info->GetTypeAttr(&ta))) continue;
    if (ta->typekind == TKIND_COCLASS) s.classes.insert(GuidKey(ta->guid));
    else if (ta->typekind == TKIND_INTERFACE || ta->typekind == TKIND_DISPATCH) s.interfaces.insert(GuidKey(ta->guid));
    info->ReleaseTypeAttr(ta);
  }
}

// ProgIDs that several servers write belong to the server registered last;
// everything else a server writes stays while any server writing it is registered.
bool IsProgId(const std::string& entry) {
  if (entry.rfind(kClasses, 0) != 0) return false;
  const std::string top = entry.substr(sizeof kClasses - 1, entry.find_first_of("\\|", sizeof kClasses - 1) -
                                                                 (sizeof kClasses - 1));
  return top != "clsid" && top != "typelib" && top != "interface";
}

class Registration : public ::testing::Test {
 protected:
  static constexpr const char* kDlls[] = {
      "Zarnick.dll",         "Quenlor.dll",      "Brimsel.dll",       "Hadrune.dll",     "Vostrel.dll",
      "Ball.dll",            "Pimlask.dll",      "Calvora_Letterbox.dll", "Calvora_Random.dll",
      "Calvora_Grain.dll",   "Calvora_Glow.dll", "Calvora_Blur.dll",  "Burinex.dll",
      "KelvoranHost.dll",    "PictovaHost.dll"};
  static constexpr int kCount = sizeof kDlls / sizeof kDlls[0];

  static void SetUpTestSuite() {
    com_ = new ComApartment;
    servers_ = new std::vector<Server>(kCount);
    for (int i = 0; i < kCount; ++i) {
      Server& s = (*servers_)[i];
      s.dll = kDlls[i];
      ReadTypeLib(s);
      s.module = LoadLibraryA(ModuleBesideTest(s.dll).c_str());
      ASSERT_NE(s.module, nullptr) << s.dll;
    }
    // Start from none of them registered (other tests leave theirs).
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(Call(i, "DllUnregisterServer"), S_OK) << kDlls[i];
    base_ = new Registry(Snapshot());
    // Each alone, through regsvr32: what it writes, and that removal restores the base.
    removal_diffs_ = new std::vector<std::string>(kCount);
    for (int i = 0; i < kCount; ++i) {
      Server& s = (*servers_)[i];
      std::string error;
      ASSERT_TRUE(RunRegsvr32(ModuleBesideTest(s.dll), false, error)) << error;
      const Registry after = Snapshot();
      for (const auto& [k, v] : after) {
        const auto it = base_->find(k);
        if (it == base_->end() || it->second != v) s.delta[k] = v;
      }
      ASSERT_TRUE(RunRegsvr32(ModuleBesideTest(s.dll), true, error)) << error;
      (*removal_diffs_)[i] = Diff(*base_, Snapshot());
      for (const auto& [k, v] : *base_)
        if (!after.count(k)) (*removal_diffs_)[i] += "registration removed " + k + "\n";
    }
    // The keys a step can touch: each class, type library and interface key and
    // each ProgID that some server writes.
    roots_ = new std::set<std::string>;
    for (const Server& s : *servers_)
      for (const auto& [entry, v] : s.delta) {
        if (entry.rfind(kClasses, 0) != 0) continue;
        const std::string rest = entry.substr(sizeof kClasses - 1);
        const std::string top = rest.substr(0, rest.find_first_of("\\|"));
        const bool guid_keyed = top == "clsid" || top == "typelib" || top == "interface";
        if (guid_keyed && rest.size() < top.size() + 1 + 38) continue;
        roots_->insert(kClasses + (guid_keyed ? rest.substr(0, top.size() + 1 + 38) : top));
      }
  }

  static void TearDownTestSuite() {
    for (int i = 0; i < kCount; ++i) Call(i, "DllUnregisterServer");
    for (Server& s : *servers_) FreeLibrary(s.module);
    delete roots_;
    delete removal_diffs_;
    delete base_;
    delete servers_;
    delete com_;
  }

  static HRESULT Call(int i, const char* name) {
    auto f = reinterpret_cast<HRESULT(WINAPI*)()>(
        reinterpret_cast<void*>(GetProcAddress((*servers_)[i].module, name)));
    return f ? f() : E_NOTIMPL;
  }

  // What the registry should hold: the base, each ProgID as the server that
  // wrote it last left it (gone once that server is removed), and every other
  // entry of a registered server as the last registered of its writers wrote it.
  Registry Expected() const {
    Registry r = *base_;
    for (const auto& [entry, writer] : last_writer_)
      if (IsProgId(entry) && Registered(writer)) r[entry] = (*servers_)[writer].delta.at(entry);
    for (int i : registered_)
      for (const auto& [entry, v] : (*servers_)[i].delta)
        if (!IsProgId(entry)) r[entry] = v;
    return r;
  }

  bool Registered(int i) const { return std::find(registered_.begin(), registered_.end(), i) != registered_.end(); }

  // Registers or removes server i, in process or through regsvr32, then compares.
  void Step(int i, bool install, bool regsvr32 = false) {
    const std::string what = std::string(install ? "register " : "unregister ") + kDlls[i];
    if (regsvr32) {
      std::string error;
      ASSERT_TRUE(RunRegsvr32(ModuleBesideTest(kDlls[i]), !install, error)) << error;
    } else {
      ASSERT_EQ(Call(i, install ? "DllRegisterServer" : "DllUnregisterServer"), S_OK) << what;
    }
    registered_.erase(std::remove(registered_.begin(), registered_.end(), i), registered_.end());
    if (install) {
      registered_.push_back(i);
      for (const auto& entry : (*servers_)[i].delta) last_writer_[entry.first] = i;
    }
    const std::string diff = Diff(Within(Expected(), *roots_), Snapshot(*roots_));
    ASSERT_TRUE(diff.empty()) << "after " << what << ":\n" << diff;
  }

  // The whole registry against what the registered set should hold.
  void CheckWhole(const char* when) {
    const std::string diff = Diff(Expected(), Snapshot());
    ASSERT_TRUE(diff.empty()) << when << ":\n" << diff;
  }

  void SetUp() override { ASSERT_EQ(Diff(*base_, Snapshot()), ""); }
  void TearDown() override {
    for (int i : registered_) Call(i, "DllUnregisterServer");
  }

  static ComApartment* com_;
  static std::vector<Server>* servers_;
  static Registry* base_;
  static std::vector<std::string>* removal_diffs_;
  static std::set<std::string>* roots_;
  std::vector<int> registered_;         // in registration order
  std::map<std::string, int> last_writer_;  // entry -> server that wrote it last
};

ComApartment* Registration::com_ = nullptr;
std::vector<Server>* Registration::servers_ = nullptr;
Registry* Registration::base_ = nullptr;
std::vector<std::string>* Registration::removal_diffs_ = nullptr;
std::set<std::string>* Registration::roots_ = nullptr;

// Alone, a server writes only keys of its own classes, type library and
// interfaces (never the platform's IDXEffect), and removal takes all of it back.
TEST_F(Registration, EachServerAloneWritesOnlyItsOwnKeys) {
  for (int i = 0; i < kCount; ++i) {
    const Server& s = (*servers_)[i];
    EXPECT_EQ((*removal_diffs_)[i], "") << s.dll;
    EXPECT_FALSE(s.delta.empty()) << s.dll;
    for (const auto& [entry, v] : s.delta) {
      ASSERT_EQ(entry.rfind(kClasses, 0), 0u) << s.dll << ": " << entry;
      const std::string rest = entry.substr(sizeof kClasses - 1);
      const std::string top = rest.substr(0, rest.find_first_of("\\|"));
      const std::string next = rest.substr(std::min(rest.size(), top.size() + 1), 38);
      bool own = false;
      if (top == "clsid") own = s.classes.count(next) > 0;
      else if (top == "typelib") own = next == s.libid;
      else if (top == "interface") own = s.interfaces.count(next) > 0 && next != kPlatformEffect;
      else {  // a ProgID naming one of its classes
        const auto c = s.delta.find(kClasses + top + "\\clsid|");
        own = c != s.delta.end() && s.classes.count(Lower(c->second.substr(c->second.find(':') + 1))) > 0;
      }
      EXPECT_TRUE(own) << s.dll << " writes " << entry << " = " << v;
    }
  }
}

TEST_F(Registration, AllThenRemovedInTheSameOrder) {
  for (int i = 0; i < kCount; ++i) Step(i, true);
  CheckWhole("all registered");
  for (int i = 0; i < kCount; ++i) Step(i, false);
}

TEST_F(Registration, AllThenRemovedInTheReverseOrderThroughRegsvr32) {
  for (int i = 0; i < kCount; ++i) Step(i, true, true);
  CheckWhole("all registered through regsvr32");
  for (int i = kCount - 1; i >= 0; --i) Step(i, false, true);
}

// The shared ProgIDs, the shared type library of Hadrune (3) and Pimlask (6),
// then every server toggled in a fixed shuffled order.
TEST_F(Registration, Interleaved) {
  const int zarnick = 0, hadrune = 3, ball = 5, pimlask = 6;
  Step(zarnick, true);
  Step(ball, true);
  Step(zarnick, false);
  Step(pimlask, true);
  Step(hadrune, true);
  Step(ball, false);
  Step(pimlask, false);
  Step(pimlask, true);
  Step(hadrune, false);
  Step(zarnick, true);
  uint32_t seed = 38;
  for (int n = 0; n < 3 * kCount; ++n) {
    seed = seed * 214013 + 2531011;
    const int i = static_cast<int>((seed >> 16) % kCount);
    Step(i, !Registered(i));
  }
  CheckWhole("after the shuffle");
}

}  // namespace
}  // namespace fxhost
