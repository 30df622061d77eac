// The wipe's tests: the plug-in's registry in memory under its fixed key, a
// program folder of their own, and helpers that set a parameter's value.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mapwipe/effect/program.h"
#include "mapwipe/effect/wipe.h"
#include "platform/base/le.h"
#include "platform/regvalues/reg_values.h"

namespace mapwipe {

class WipeTest : public ::testing::Test {
 protected:
  // The order matters to the tests: a CFxYM reads the registry and copies ProgramFolder while it
  // is being constructed, so both must stand before a test makes one. LiteDirection is
  // process-wide and a wipe's constructor may overwrite it, so it goes back to 1 here.
  void SetUp() override {
    fx::regvalues::Configure(kWipeRegistryKey, &registry);
    namespace fs = std::filesystem;
    folder_ = fs::temp_directory_path() / ("wipe_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    ProgramFolder = folder_.string();
    LiteDirection.store(1);
  }
  void TearDown() override {
    // The backend is a member of this fixture, so it is detached before the fixture is destroyed.
    fx::regvalues::Configure(nullptr, nullptr);
    ProgramFolder.clear();
    std::filesystem::remove_all(folder_);
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  void Dword(const char* name, uint32_t v) { registry.Set(kWipeRegistryKey, name, fx::regvalues::kRegDword, &v, 4); }

  // One static key of the value, the parameter's flags bit 2 kept.
  static void Set(CFxYM& e, int id, double v) {
    CFxParam* p = e.FindParam(id);
    // A failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_TRUE(p && p->SetKeyMode(4));
    if (p->GetType() == FxTypeDouble)
      fx::le::PutF64(p->GetKeyValuePtr(0), v);
    else
      fx::le::PutI32(p->GetKeyValuePtr(0), static_cast<int32_t>(v));
    p->SyncCurrentValue(true);
  }
  static void SetText(CFxYM& e, int id, const std::string& text) {
    CFxParam* p = e.FindParam(id);
    ASSERT_TRUE(p && text.size() < 261);
    // Clearing 262 bytes for at most 260 characters removes any longer old text and leaves the
    // closing NUL.
    std::memset(p->GetKeyValuePtr(0), 0, 262);
    std::memcpy(p->GetKeyValuePtr(0), text.data(), text.size());
    p->SyncCurrentValue(true);
  }
  static double Get(CFxYM& e, int id) {
    // Eight bytes hold a double or an integer, so this serves number parameters only.
    uint8_t v[8] = {};
    e.GetParamValue(id, 0, v);
    return e.GetParamType(id) == FxTypeDouble ? fx::le::F64(v) : fx::le::I32(v);
  }

  fx::regvalues::MemoryBackend registry;
  std::filesystem::path folder_;
};

}  // namespace mapwipe
