/*
 * Checks the start-up values without a real disk or registry. Disk answers the existence probes
 * and logs them in order, while the fixture points the registry reader at a memory backend.
 * FolderFromLibrary is tested alone first, then StartUp is run repeatedly over changing values,
 * which also shows that each run replaces the folder left by the one before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "mapfx/core/kernels/bands.h"
#include "mapwipe/effect/program.h"
#include "mapwipe/effect/wipe.h"
#include "mapwipe/plugin/app.h"
#include "platform/regvalues/reg_values.h"

namespace mapwipe {
namespace {

struct Disk {
  std::set<std::string> entries;
  std::vector<std::string> asked;
  // The returned function holds this Disk's address, so the Disk must outlive the facts that carry
  // it.
  std::function<bool(const std::string&)> Exists() {
    return [this](const std::string& p) {
      asked.push_back(p);
      return entries.count(p) != 0;
    };
  }
};

TEST(WipeStartUp, ProgramFolderBesideTheLibrary) {
  Disk d;
  d.entries = {"c:\\pf\\vuriroz\\vovivazo 2.5"};
  EXPECT_EQ(FolderFromLibrary("C:\\PF\\Vid\\Plug\\Fx.HLP", "", d.Exists()), "c:\\pf\\vuriroz\\vovivazo 2.5");
  // The folder two levels above the help file is tried first, then its parent.
  EXPECT_EQ(d.asked, (std::vector<std::string>{"c:\\pf\\vid\\vuriroz\\vovivazo 2.5", "c:\\pf\\vuriroz\\vovivazo 2.5"}));
  d.asked.clear();
  // c:\a\b: its last backslash stands at index 4, so nothing is cut further.
  EXPECT_EQ(FolderFromLibrary("c:\\a\\b\\c\\plug.hlp", "D:\\Tools\\Zadure\\Zadure.exe", d.Exists()), "d:\\tools\\zadure");
  EXPECT_EQ(d.asked, std::vector<std::string>{"c:\\a\\b\\vuriroz\\vovivazo 2.5"});
  d.asked.clear();
  // The backslash at index 2 empties the text on the first cut, so no probe is made.
  EXPECT_EQ(FolderFromLibrary("c:\\x.hlp", "", d.Exists()), "");
  EXPECT_TRUE(d.asked.empty());
}

class WipeStartUpRegistry : public ::testing::Test {
 protected:
  void SetUp() override { fx::regvalues::Configure(kWipeRegistryKey, &registry); }
  // These values are process-wide and would otherwise leak into later tests.
  void TearDown() override {
    fx::regvalues::Configure(nullptr, nullptr);
    ProgramFolder.clear();
    LibraryProgramPath.clear();
    FxWorkerCount.store(saved_);
  }
  void Text(const char* name, const char* text) {
    // The stored size counts the terminating zero.
    registry.Set(kWipeRegistryKey, name, fx::regvalues::kRegSz, text, static_cast<uint32_t>(std::strlen(text) + 1));
  }
  void Dword(const char* name, uint32_t v) { registry.Set(kWipeRegistryKey, name, fx::regvalues::kRegDword, &v, 4); }
  StartUpFacts Facts(Disk& d, bool keyOpens = true) {
    StartUpFacts f;
    f.helpPath = "c:\\plug\\x.hlp";
    f.keyOpens = keyOpens;
    f.exists = d.Exists();
    return f;
  }
  fx::regvalues::MemoryBackend registry;
  int saved_ = FxWorkerCount.load();
};

TEST_F(WipeStartUpRegistry, LibraryProgramThenExternalAndLocation) {
  Disk d;
  d.entries = {"D:\\Tools\\Zadure\\Zadure.exe", "E:\\Data\\Wipe"};
  Text("EP", "D:\\Tools\\Zadure\\Zadure.exe");
  StartUp(Facts(d));
  EXPECT_EQ(LibraryProgramPath, "D:\\Tools\\Zadure\\Zadure.exe");
  // Cutting "c:\plug\x.hlp" twice leaves nothing, so the folder comes from "EP", lowered and
  // without its file name.
  EXPECT_EQ(ProgramFolder, "d:\\tools\\zadure");  // the algorithm's result
  Dword("External", 1);
  Text("Location", "E:\\Data\\Wipe");
  StartUp(Facts(d));
  EXPECT_EQ(ProgramFolder, "e:\\data\\wipe");
  // An empty Location is no fallback, and External still discards the "EP" folder.
  registry.Set(kWipeRegistryKey, "Location", fx::regvalues::kRegSz, "", 1);
  StartUp(Facts(d));
  EXPECT_EQ(ProgramFolder, "");
  // Without the key nothing is read from it but External and Location.
  Text("Location", "E:\\Data\\Wipe");
  StartUp(Facts(d, false));
  EXPECT_EQ(LibraryProgramPath, "");
  EXPECT_EQ(ProgramFolder, "e:\\data\\wipe");
}

TEST_F(WipeStartUpRegistry, WorkersAndTheMask) {
  Disk d;
  StartUpFacts f = Facts(d);
  // One byte is enough because StartUp stores the pointer without reading the picture.
  const uint8_t mask[1] = {0};
  f.mask = mask;
  for (auto [cpus, workers] : {std::pair{16L, 8}, std::pair{0L, 1}, std::pair{3L, 3}}) {
    f.processors = cpus;
    StartUp(f);
    EXPECT_EQ(FxWorkerCount.load(), workers) << cpus;
  }
  EXPECT_EQ(BuiltInMask(), mask);
  EXPECT_EQ(HelpFilePath, "c:\\plug\\x.hlp");
  // HP is taken without an existence check: the Disk here is empty.
  Text("HP", "c:\\help\\wipe.chm");
  StartUp(f);
  EXPECT_EQ(HelpFilePath, "c:\\help\\wipe.chm");
}

}  // namespace
}  // namespace mapwipe
